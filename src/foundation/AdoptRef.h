#pragma once

#include "foundation/RefPtr.h"

// Takes over the one reference that a host operation handed out with the object, so
// the pointer releases it at its end. Null stays null.
template <typename T>
CRefPtr<T> AdoptRef(T* pObject)
{
    CRefPtr<T> pHeld(pObject);
    if (pObject)
        pObject->Release();
    return pHeld;
}
