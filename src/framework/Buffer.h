#pragma once

#include "foundation/Result.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

namespace KT {

// Counted heap array of plain records (positions, normals, indices, tangent records).
// Embedded by value in its owner; reports failures as results and never throws.
// Invariants: an empty buffer has count 0 and no array; otherwise the array holds exactly
// count elements. Not synchronised: the owner serialises access.
template <typename T>
class CBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "CBuffer holds plain records only");

public:
    CBuffer() = default;

    // Copies every element of the source. A source with count 0 gives an empty buffer.
    // The copy has no result to report through: when its array cannot be allocated it
    // stays empty.
    CBuffer(const CBuffer& kSource)
    {
        if (kSource.m_nCount == 0)
            return;
        m_pData = Allocate(kSource.m_nCount);
        if (!m_pData)
            return;
        m_nCount = kSource.m_nCount;
        std::copy_n(kSource.m_pData, m_nCount, m_pData);
    }

    // Owners copy buffers with Set, which reports allocation failures.
    CBuffer& operator=(const CBuffer&) = delete;

    virtual ~CBuffer() { Free(); }

    // Resizes the buffer to nCount elements and fills it: copies nCount elements from
    // pSource (which must hold that many and must not point into this buffer's array,
    // except at its start with the count unchanged), or zero-fills when pSource is null.
    // The array is reallocated only when the count changes.
    // KTS_FALSE: nCount is 0; the buffer is left exactly as it was.
    // KTE_OUTOFMEMORY: the new array cannot be allocated (also when nCount elements
    // exceed the address space); the buffer is then empty.
    virtual Result Set(uint64_t nCount, const T* pSource)
    {
        if (nCount == 0)
            return KTS_FALSE;
        if (nCount > kMaxCount) {
            Free();
            return KTE_OUTOFMEMORY;
        }
        if (nCount != m_nCount) {
            Free();
            m_pData = Allocate(nCount);
            if (!m_pData)
                return KTE_OUTOFMEMORY;
            m_nCount = nCount;
        }
        if (!pSource)
            std::fill_n(m_pData, m_nCount, T{});
        else if (pSource != m_pData)
            std::copy_n(pSource, m_nCount, m_pData);
        return KTS_OK;
    }

    // Frees the array; the buffer becomes empty. An empty buffer stays empty.
    virtual void Clear() { Free(); }

    uint64_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    // The array, or null when the buffer is empty.
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }
    // Unchecked access; the index must be below GetCount().
    T& operator[](uint64_t nIndex) { return m_pData[nIndex]; }
    const T& operator[](uint64_t nIndex) const { return m_pData[nIndex]; }
    // Size of the element array in bytes.
    uint64_t GetByteSize() const { return ByteSize(m_nCount); }

private:
    // The largest count whose byte size an array can have.
    static constexpr uint64_t kMaxCount = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T);

    static constexpr uint64_t ByteSize(uint64_t nCount) { return nCount * sizeof(T); }

    // A zero-filled array of nCount elements, or null when it cannot be allocated.
    static T* Allocate(uint64_t nCount)
    {
        if (nCount > kMaxCount)
            return nullptr;
        return new (std::nothrow) T[static_cast<size_t>(nCount)]();
    }

    void Free()
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_nCount = 0;
    }

    uint64_t m_nCount = 0;
    T* m_pData = nullptr;
};

} // namespace KT
