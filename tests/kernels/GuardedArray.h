#pragma once

#include <cstddef>

// Memory whose last byte is followed by an inaccessible page (mmap + PROT_NONE), so
// that any access at or after the end faults at once. An empty buffer points at the
// guard page itself.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t bytes);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    void* Data() const { return m_pData; }

private:
    void* m_pMapping = nullptr;
    size_t m_nMappingBytes = 0;
    void* m_pData = nullptr;
};

// `count` elements of T that end right before a guard page.
template <typename T>
class GuardedArray
{
public:
    explicit GuardedArray(size_t count) : m_buffer(count * sizeof(T)), m_nCount(count) {}

    T* data() const { return static_cast<T*>(m_buffer.Data()); }
    size_t size() const { return m_nCount; }
    T& operator[](size_t i) const { return data()[i]; }
    T* begin() const { return data(); }
    T* end() const { return data() + m_nCount; }

private:
    GuardedBuffer m_buffer;
    size_t m_nCount;
};
