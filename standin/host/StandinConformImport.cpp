// The stand-in host's mesh-data accessors.
#include "host/StandinUI.h"

#include "host/HostObject.h"
#include "host/RefCounted.h"

namespace standin {

namespace {

// Holds the face count as it was when the object was made; later changes to the mesh do not show.
// A scripted rQuery failure affects QueryCount only, while GetCount still answers.
class CHostMeshDataAccess : public CRefCounted<QV::IMeshDataAccess>
{
public:
    CHostMeshDataAccess(uint64_t nCount, KT::Result rQuery) : m_nCount(nCount), m_rQuery(rQuery) {}

    uint64_t GetCount() override { return m_nCount; }
    KT::Result QueryCount(uint64_t& nCount) override
    {
        if (KTOK(m_rQuery))
            nCount = m_nCount;
        return m_rQuery;
    }

private:
    uint64_t m_nCount;
    KT::Result m_rQuery;
};

} // namespace

KT::Result CStandinUI::GetMeshDataAccess(QV::IMeshDataAccess*& pAccess, KT::CHandle* pMesh)
{
    m_kLog.Record("UI()->Conform()->GetMeshDataAccess", {DescribeObject(pMesh)});
    // Cleared first, so the caller never keeps an old pointer. A mesh marked as having no access
    // returns success with null, so callers must check the pointer as well as the result.
    pAccess = nullptr;
    CHostObject* pHostObject = FindHostObject(pMesh);
    if (!pHostObject)
        return KTE_INVALIDARG;
    if (pHostObject->m_kImport.m_bNoMeshDataAccess)
        return KTS_OK;
    // Made with the one reference the caller takes over.
    pAccess = new CHostMeshDataAccess(pHostObject->m_kMesh.kFaces.size(), pHostObject->m_kImport.m_rQueryCount);
    return KTS_OK;
}

} // namespace standin
