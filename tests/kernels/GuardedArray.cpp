#include "GuardedArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

GuardedBuffer::GuardedBuffer(size_t bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (bytes + page - 1) / page;
    m_nMappingBytes = (dataPages + 1) * page;
    m_pMapping = mmap(nullptr, m_nMappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_pMapping == MAP_FAILED)
        throw std::runtime_error("mmap failed");
    char* guard = static_cast<char*>(m_pMapping) + dataPages * page;
    if (mprotect(guard, page, PROT_NONE) != 0)
        throw std::runtime_error("mprotect failed");
    m_pData = guard - bytes;
}

GuardedBuffer::~GuardedBuffer()
{
    munmap(m_pMapping, m_nMappingBytes);
}
