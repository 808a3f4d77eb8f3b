#pragma once

namespace KT {

class CBase;

// Receives the references of an object from ForEachReference, null ones included.
class IReferenceCallback
{
public:
    virtual ~IReferenceCallback() = default;
    // pObject may be null. Every framework class passes true as bFlag.
    virtual void OnReference(CBase* pObject, bool bFlag) = 0;
};

} // namespace KT
