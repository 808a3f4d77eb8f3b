/*
 * Creates the scene's objects and finds them again by name or address. Children go into the same
 * list as their parents, so both searches cover the whole tree without recursion.
 */
#include "host/HostScene.h"

namespace standin {

CHostScene::CHostScene() = default;

CHostScene::~CHostScene() = default;

CHostObject* CHostScene::CreateObject(const std::wstring& strName, int32_t nObjectType, QV::ENodeType eNodeType,
                                      CHostObject* pParent)
{
    auto* pObject = new CHostObject(strName, nObjectType, eNodeType);
    // The new object starts with a count of zero; this list keeps it alive, while the parent's
    // child list holds just a plain pointer.
    m_kObjects.emplace_back(pObject);
    if (pParent)
        pParent->m_kChildren.push_back(pObject);
    return pObject;
}

CHostObject* CHostScene::CreateCharacter(const std::wstring& strName, const std::wstring& strGeneration)
{
    CHostObject* pCharacter = CreateObject(strName, 1, QV::ENodeType::CHARACTER_STANDARD_SERIES);
    pCharacter->m_strGeneration = strGeneration;
    return pCharacter;
}

CHostObject* CHostScene::FindObject(const std::wstring& strName) const
{
    // With duplicate names the object created first is returned.
    for (const CRefPtr<CHostObject>& pObject : m_kObjects) {
        if (pObject->m_strName == strName)
            return pObject.Get();
    }
    return nullptr;
}

bool CHostScene::Owns(const CHostObject* pObject) const
{
    // Compares addresses only and does not dereference pObject.
    for (const CRefPtr<CHostObject>& pOwned : m_kObjects) {
        if (pOwned.Get() == pObject)
            return true;
    }
    return false;
}

} // namespace standin
