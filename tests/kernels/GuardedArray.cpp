/*
 * Maps whole pages for the data plus one inaccessible page, and places the data directly against
 * that page.
 */
#include "GuardedArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

GuardedBuffer::GuardedBuffer(size_t bytes, GuardedEnd guarded)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (bytes + page - 1) / page;
    m_nMappingBytes = (dataPages + 1) * page;
    m_pMapping = mmap(nullptr, m_nMappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_pMapping == MAP_FAILED)
        throw std::runtime_error("mmap failed");
    char* mapping = static_cast<char*>(m_pMapping);
    char* guard = guarded == GuardedEnd::After ? mapping + dataPages * page : mapping;
    if (mprotect(guard, page, PROT_NONE) != 0)
        throw std::runtime_error("mprotect failed");
    // With 4096-byte pages, 100 bytes guarded after start at offset 3996 of the mapping; guarded
    // before, they start at offset 4096.
    m_pData = guarded == GuardedEnd::After ? guard - bytes : guard + page;
}

GuardedBuffer::~GuardedBuffer()
{
    munmap(m_pMapping, m_nMappingBytes);
}
