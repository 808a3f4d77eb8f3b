#pragma once

#include <cstdint>

namespace standin {

// Reference counting for the stand-in host's own objects that it hands out with one
// reference for the caller: TBase is the host interface, the object deletes itself
// when the last reference goes. Counts every live object of the kind, so that tests
// can see that the plug-in released each.
template <typename TBase>
class CRefCounted : public TBase
{
public:
    CRefCounted() { ++LiveCount(); }
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;
    ~CRefCounted() override { --LiveCount(); }

    int32_t AddRef() override { return ++m_nRefCount; }
    int32_t Release() override
    {
        const int32_t nCount = --m_nRefCount;
        if (nCount == 0)
            delete this;
        return nCount;
    }

    static int& LiveCount()
    {
        static int s_nLive = 0;
        return s_nLive;
    }

private:
    int32_t m_nRefCount = 1;
};

} // namespace standin
