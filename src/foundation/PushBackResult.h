#pragma once

#include "foundation/Containers.h"

// Appends the pointer to the list. KTS_OK, or KTE_OUTOFMEMORY with the list unchanged.
template <typename T>
KT::Result PushBackResult(KT::CArrayList<T*>& kList, T* pItem)
{
    return kList.Add(pItem);
}
