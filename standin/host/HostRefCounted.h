#pragma once

#include <cstdint>

namespace standin {

// The reference count of a stand-in host object: TBase is the host interface the
// object implements (a KT::CHandle, whose destructor is virtual). Created with no
// reference; deleted when the last one is released.
template <typename TBase>
class CHostRefCounted : public TBase
{
public:
    int32_t AddRef() override { return ++m_nRefCount; }
    int32_t Release() override
    {
        const int32_t nCount = --m_nRefCount;
        if (nCount == 0)
            delete this;
        return nCount;
    }

private:
    int32_t m_nRefCount = 0;
};

} // namespace standin
