#include "host/StandinQuery.h"

namespace standin {

namespace {

CHostObject* AsHostObject(KT::CHandle* pObject)
{
    return dynamic_cast<CHostObject*>(pObject);
}

KT::Result AppendChildren(const CHostObject& kObject, QV::ENodeType eType, bool bRecursive,
                          KT::CArrayList<KT::CHandle*>& kChildren)
{
    for (CHostObject* pChild : kObject.m_kChildren) {
        if (pChild->m_eNodeType == eType) {
            const KT::Result r = kChildren.Add(pChild);
            if (!KTOK(r))
                return r;
        }
        if (bRecursive) {
            const KT::Result r = AppendChildren(*pChild, eType, bRecursive, kChildren);
            if (!KTOK(r))
                return r;
        }
    }
    return KTS_OK;
}

} // namespace

CStandinQuery::CStandinQuery(CHostScene& kScene, CHostCallLog& kLog, QWidget* pMainWindow)
    : m_kScene(kScene), m_kLog(kLog), m_pMainWindow(pMainWindow)
{
}

QWidget* CStandinQuery::GetMainWindow()
{
    m_kLog.Record("Query()->GetMainWindow");
    return m_pMainWindow;
}

KT::Result CStandinQuery::GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption)
{
    m_kLog.Record("Query()->GetPickedObjects", {bOption ? "true" : "false"});
    for (CHostObject* pObject : m_kScene.m_kSelection) {
        const KT::Result r = kObjects.Add(pObject);
        if (!KTOK(r))
            return r;
    }
    return KTS_OK;
}

KT::Result CStandinQuery::GetObjectType(KT::CHandle* pObject, int32_t& nType)
{
    m_kLog.Record("Query()->GetObjectType", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    nType = pHostObject->m_nObjectType;
    return KTS_OK;
}

KT::Result CStandinQuery::GetNodeType(KT::CHandle* pObject, QV::ENodeType& eType)
{
    m_kLog.Record("Query()->GetNodeType", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    if (KTOK(pHostObject->m_rNodeTypeResult))
        eType = pHostObject->m_eNodeType;
    return pHostObject->m_rNodeTypeResult;
}

bool CStandinQuery::IsGoZSupportedObject(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->IsGoZSupportedObject", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    return pHostObject && pHostObject->m_bGoZSupported;
}

bool CStandinQuery::IsEditingExpression(KT::CHandle* pObject)
{
    m_kLog.Record("Query()->IsEditingExpression", {DescribeObject(pObject)});
    CHostObject* pHostObject = AsHostObject(pObject);
    return pHostObject && pHostObject->m_bEditingExpression;
}

bool CStandinQuery::IsPlaying()
{
    m_kLog.Record("Query()->IsPlaying");
    return m_kScene.m_bPlaying;
}

KT::Result CStandinQuery::GetChildrenByNodeType(KT::CHandle* pObject, QV::ENodeType eType, bool bRecursive,
                                                KT::CArrayList<KT::CHandle*>& kChildren)
{
    m_kLog.Record("Query()->GetChildrenByNodeType", {DescribeObject(pObject), QString::number(int32_t(eType)),
                                                      bRecursive ? "true" : "false"});
    CHostObject* pHostObject = AsHostObject(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    return AppendChildren(*pHostObject, eType, bRecursive, kChildren);
}

} // namespace standin
