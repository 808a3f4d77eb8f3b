#pragma once

#include <cstddef>

// Which end of a guarded buffer an inaccessible page touches.
enum class GuardedEnd
{
    After,  // any access at or after the end faults
    Before, // any access before the first byte faults
};

// Memory with an inaccessible page (mmap + PROT_NONE) right after its last byte or
// right before its first, so that any access beyond that end faults at once. An empty
// buffer guarded after points at the guard page itself.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t bytes, GuardedEnd guarded = GuardedEnd::After);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    void* Data() const { return m_pData; }

private:
    void* m_pMapping = nullptr;
    size_t m_nMappingBytes = 0;
    void* m_pData = nullptr;
};

// `count` elements of T that end right before a guard page, or start right after one.
template <typename T>
class GuardedArray
{
public:
    explicit GuardedArray(size_t count, GuardedEnd guarded = GuardedEnd::After)
        : m_buffer(count * sizeof(T), guarded), m_nCount(count)
    {}

    T* data() const { return static_cast<T*>(m_buffer.Data()); }
    size_t size() const { return m_nCount; }
    T& operator[](size_t i) const { return data()[i]; }
    T* begin() const { return data(); }
    T* end() const { return data() + m_nCount; }

private:
    GuardedBuffer m_buffer;
    size_t m_nCount;
};
