#pragma once

#include "foundation/Guarded.h"
#include "foundation/RefPtr.h"
#include "foundation/Result.h"
#include "framework/Base.h"

#include <new>

namespace KT {

// The Clone of a concrete class: a new T copy-constructed from kSource is stored in spOut
// (reference taken, the old content released), then its OnCloned with kSource answers.
// KTE_OUTOFMEMORY when the allocation fails (spOut is then null).
template <typename T>
Result CloneByCopy(T& kSource, CRefPtr<CBase>& spOut)
{
    T* pClone = nullptr;
    const Result rNew = Guarded([&] {
        pClone = new T(kSource);
        return KTS_OK;
    });
    if (!KTOK(rNew)) {
        spOut = nullptr;
        return rNew;
    }
    spOut = pClone;
    return pClone->OnCloned(&kSource);
}

} // namespace KT
