#pragma once

#include "foundation/Result.h"

#include <cstdint>

namespace KT {

class CBase;
struct ClassInfo;
struct LoadContext;

// The host's binary object stream, handed to Load, LoadLegacy, ResolveReferences,
// CollectForSave and Save. Integers in the stream are little-endian.
class IObjectStream
{
public:
    virtual ~IObjectStream() = default;

    // Stores nBytes bytes at pDestination, which holds nCapacity bytes (callers pass the
    // same number twice). A negative result ends the load with that result.
    virtual Result Read(void* pDestination, uint64_t nCapacity, uint64_t nBytes) = 0;
    // Appends nBytes bytes from pSource. A negative result ends the save.
    virtual Result Write(const void* pSource, uint64_t nBytes) = 0;
    // The version of the file being read: below 200 8-bit strings and no class-version
    // records, 200 to 301 legacy layout with class-version records, above 301 current layout.
    virtual int32_t GetFileVersion() = 0;
    // With a context (loading): whether the saved unique id of the object being read is
    // accepted. Without one (collecting for a save): true the first time an id is offered.
    virtual bool CheckId(uint64_t nUniqueId, LoadContext* pContext) = 0;
    // The object loaded under a saved unique id, or null; no reference is taken.
    virtual CBase* FindObject(uint64_t nSavedId) = 0;
    // Registers an object for writing.
    virtual void AddObject(CBase* pObject) = 0;
    // The class version (major * 100 + minor) of that class's part in the file.
    virtual int32_t GetClassVersion(const ClassInfo* pClass) = 0;
    // GetClassVersion answers nVersion for the class from now on.
    virtual Result SetClassVersion(const ClassInfo* pClass, int32_t nVersion) = 0;
    // Called when FindObject gave null for a non-zero id: the stream makes the reference
    // from pReferrer once the object under nSavedId exists.
    virtual void AddPendingReference(uint64_t nSavedId, CBase* pReferrer) = 0;
};

} // namespace KT
