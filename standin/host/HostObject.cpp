/*
 * Provides the reference counting of scene objects, their material lookup by name, and the steps
 * from a bare handle back to a scene object or a printable name.
 */
#include "host/HostObject.h"

#include <utility>

namespace standin {

CHostObject::CHostObject(std::wstring strName, int32_t nObjectType, QV::ENodeType eNodeType)
    : m_strName(std::move(strName)), m_nObjectType(nObjectType), m_eNodeType(eNodeType)
{}

CHostObject::~CHostObject() = default;

int32_t CHostObject::AddRef()
{
    return ++m_nRefCount;
}

int32_t CHostObject::Release()
{
    // The new count is kept in a local because the member no longer exists once the object has
    // deleted itself.
    const int32_t nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

CHostMaterial* CHostObject::FindMaterial(const std::wstring& strName) const
{
    // Names are compared exactly, and the first match in the host's order wins when two materials
    // share a name.
    for (const CRefPtr<CHostMaterial>& pMaterial : m_kMaterials) {
        if (pMaterial->m_strName == strName)
            return pMaterial.Get();
    }
    return nullptr;
}

} // namespace standin

namespace standin {

QString DescribeObject(KT::CHandle* pObject)
{
    if (!pObject)
        return "null";
    if (auto* pHostObject = dynamic_cast<CHostObject*>(pObject))
        return QString::fromStdWString(pHostObject->m_strName);
    if (auto* pMaterial = dynamic_cast<CHostMaterial*>(pObject))
        return QString::fromStdWString(pMaterial->m_strName);
    return "?";
}

CHostObject* FindHostObject(KT::CHandle* pObject)
{
    return dynamic_cast<CHostObject*>(pObject);
}

} // namespace standin
