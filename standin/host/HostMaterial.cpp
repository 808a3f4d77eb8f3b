#include "host/HostMaterial.h"

#include <utility>

namespace standin {

CHostMaterial::CHostMaterial(std::wstring strName) : m_strName(std::move(strName)) {}

CHostMaterial::~CHostMaterial() = default;

int32_t CHostMaterial::AddRef()
{
    return ++m_nRefCount;
}

int32_t CHostMaterial::Release()
{
    const int32_t nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

} // namespace standin
