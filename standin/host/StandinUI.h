#pragma once

#include "host/HostCallLog.h"
#include "host/HostScene.h"
#include "host/HostSubstance.h"

#include "Quorvane/UIService.h"

#include <deque>

namespace QV {
class CEventSender;
}

namespace standin {

// UI() of the stand-in host. Message boxes never show or block: each records its
// arguments and answers the next scripted answer (Ok when none is left).
class CStandinUI : public QV::IUIService, public QV::IConformService
{
public:
    CStandinUI(CHostScene& kScene, CHostCallLog& kLog, QV::CEventSender& kEventSender);

    // Replaces the selection with the scene objects of kObjects; with bNotify the
    // host's selection signal follows. KTE_INVALIDARG for a handle that is not a
    // scene object (the selection unchanged).
    KT::Result SelectObjects(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nMode, bool bNotify) override;
    int32_t MessageBox(const QString& strText, const QString& strTitle, int32_t nReserved, int32_t nIcon,
                       int32_t nButtons, int32_t nDefaultButton, const QString& strDetail) override;
    // The scene's scripted answer.
    bool CanRunCommand(int32_t nCommand, bool bInteractive) override;

    QV::IConformService* Conform() override;
    // Recorded only.
    KT::Result RefreshView(int32_t nMode) override;
    KT::Result ReportStep(const std::string& strStep, const std::wstring& strText,
                          const std::wstring& strTime) override;
    // A new stand-in normal-to-height graph for an archive of the stand-in's.
    ISubstanceGraph* PrepareSubstance(KT::CHandle* pArchive) override;
    // A new accessor of a stand-in object: GetCount is its GoZ mesh's face count, and
    // QueryCount answers the same or the object's m_rQueryCount. None for an object
    // with m_bNoMeshDataAccess; KTE_INVALIDARG for a handle that is not a stand-in
    // object (StandinConformImport.cpp).
    KT::Result GetMeshDataAccess(QV::IMeshDataAccess*& pAccess, KT::CHandle* pMesh) override;
    // The import run's conform tasks (StandinUIRun.cpp), recorded: a
    // new task of a scene object (null for another handle) whose Execute and Rebuild
    // are recorded; Execute answers the object's injected "ConformExecute" failure.
    QV::IConformTask* UpdateObject(KT::CHandle* pAvatar) override;
    QV::IConformTask* ReConform(KT::CHandle* pObject) override;

    // The inputs of the graphs the conform service prepares; a test may set
    // m_bNoGraph to have it prepare none, or m_bNoOutput to have each graph render
    // no output image.
    CSubstanceInputs m_kSubstanceInputs;
    bool m_bNoGraph = false;
    bool m_bNoOutput = false;

    // The answers of the next message boxes, in order.
    std::deque<int32_t> m_kMessageBoxAnswers;

private:
    CHostScene& m_kScene;
    CHostCallLog& m_kLog;
    QV::CEventSender& m_kEventSender;
};

} // namespace standin
