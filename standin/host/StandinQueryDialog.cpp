// The stand-in host's answers to the import dialogs' questions about characters and
// their meshes.
#include "host/StandinQuery.h"

namespace standin {

namespace {

// The object whose children hold pObject; null for a top-level object.
CHostObject* FindParent(const CHostScene& kScene, const CHostObject* pObject)
{
    // The search runs downwards through the child lists of all scene objects, so each step up the
    // tree costs one pass over the scene.
    for (const CRefPtr<CHostObject>& pCandidate : kScene.GetObjects()) {
        for (const CHostObject* pChild : pCandidate->m_kChildren) {
            if (pChild == pObject)
                return pCandidate.Get();
        }
    }
    return nullptr;
}

} // namespace

std::wstring CStandinQuery::GetMeshNameById(KT::CHandle* pMesh)
{
    m_kLog.Record("Query()->GetMeshNameById", {DescribeObject(pMesh)});
    CHostObject* pHostObject = FindHostObject(pMesh);
    return pHostObject ? pHostObject->m_strName : std::wstring();
}

KT::Result CStandinQuery::GetEyeElement(KT::CHandle* pOwner, KT::CHandle*& pElement)
{
    m_kLog.Record("Query()->GetEyeElement", {DescribeObject(pOwner)});
    // Cleared before the handle is checked, so the rejected and the injected failure paths leave
    // null as well.
    pElement = nullptr;
    CHostObject* pHostObject = FindHostObject(pOwner);
    if (!pHostObject)
        return KTE_INVALIDARG;
    KT_RETURN_IF_FAILED(pHostObject->m_kExport.FailureOf("GetEyeElement"));
    // The walk starts at the owner itself, then goes up: for a mesh under a character, where only
    // the character has a generation, the second step finds it. Running out of parents still gives
    // KTS_OK, so callers must test pElement for null.
    for (CHostObject* p = pHostObject; p; p = FindParent(m_kScene, p)) {
        if (!p->m_strGeneration.empty()) {
            pElement = p;
            break;
        }
    }
    return KTS_OK;
}

std::wstring CStandinQuery::GetEyeElementState(KT::CHandle* pElement)
{
    m_kLog.Record("Query()->GetEyeElementState", {DescribeObject(pElement)});
    CHostObject* pHostObject = FindHostObject(pElement);
    // This is the field GetEyeElement tests for being non-empty, so an empty answer means an
    // unknown handle or an object without a generation.
    return pHostObject ? pHostObject->m_strGeneration : std::wstring();
}

KT::Result CStandinQuery::GetSubObjects(KT::CHandle* pObject, QV::ENodeType eType, int32_t nOption,
                                        KT::CArrayList<KT::CHandle*>& kObjects)
{
    m_kLog.Record("Query()->GetSubObjects",
                  {DescribeObject(pObject), QString::number(int32_t(eType)), QString::number(nOption)});
    CHostObject* pHostObject = FindHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    // Works through a growing queue, level by level, while AppendChildren goes depth first. With
    // children A and C, and B under A, the order is A, C, B. nOption is recorded but does not
    // affect the result.
    std::vector<CHostObject*> kPending(pHostObject->m_kChildren.begin(), pHostObject->m_kChildren.end());
    for (size_t i = 0; i < kPending.size(); ++i) {
        if (kPending[i]->m_eNodeType == eType)
            KT_RETURN_IF_FAILED(kObjects.Add(kPending[i]));
        // Inserting can reallocate kPending, which is why the loop uses an index and rereads
        // size() instead of holding iterators. The inserted range belongs to the child's own list,
        // so it stays valid.
        kPending.insert(kPending.end(), kPending[i]->m_kChildren.begin(), kPending[i]->m_kChildren.end());
    }
    return KTS_OK;
}

} // namespace standin
