#pragma once

#include "host/HostCallLog.h"
#include "host/HostScene.h"

#include "Quorvane/QueryService.h"

namespace standin {

// Query() of the stand-in host: answers from the scene, records every call.
class CStandinQuery : public QV::IQueryService
{
public:
    CStandinQuery(CHostScene& kScene, CHostCallLog& kLog, QWidget* pMainWindow);

    QWidget* GetMainWindow() override;
    KT::Result GetPickedObjects(KT::CArrayList<KT::CHandle*>& kObjects, bool bOption) override;
    // KTE_INVALIDARG for a handle that is not a scene object.
    KT::Result GetObjectType(KT::CHandle* pObject, int32_t& nType) override;
    // The object's scripted node-type result; KTE_INVALIDARG as above.
    KT::Result GetNodeType(KT::CHandle* pObject, QV::ENodeType& eType) override;
    bool IsGoZSupportedObject(KT::CHandle* pObject) override;
    bool IsEditingExpression(KT::CHandle* pObject) override;
    bool IsPlaying() override;
    // Depth first, in child order; KTE_INVALIDARG as above.
    KT::Result GetChildrenByNodeType(KT::CHandle* pObject, QV::ENodeType eType, bool bRecursive,
                                     KT::CArrayList<KT::CHandle*>& kChildren) override;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
    QWidget* m_pMainWindow;
};

} // namespace standin
