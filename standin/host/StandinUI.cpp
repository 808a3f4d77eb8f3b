/*
 * Answers the host's UI calls without any window: a call is written to the log, then answered from
 * values a test has set beforehand. Selection is the one call here that changes the scene, and it
 * can raise the host's signal through the event sender. Conform() hands out this same object, so
 * the conform calls share its log and settings; it leaves no entry of its own, but the calls made
 * through it name it in theirs.
 */
#include "host/StandinUI.h"

#include "QVPluginQt/EventSender.h"

namespace standin {

CStandinUI::CStandinUI(CHostScene& kScene, CHostCallLog& kLog, QV::CEventSender& kEventSender)
    : m_kScene(kScene), m_kLog(kLog), m_kEventSender(kEventSender)
{}

KT::Result CStandinUI::RefreshView(int32_t nMode)
{
    m_kLog.Record("UI()->RefreshView", {QString::number(nMode)});
    return KTS_OK;
}

KT::Result CStandinUI::SelectObjects(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nMode, bool bNotify)
{
    QStringList kArguments;
    std::vector<CHostObject*> kSelection;
    // Names and casts are gathered in one pass before anything is judged, so a call with a bad
    // handle is still logged with all its arguments.
    for (KT::CHandle* pObject : kObjects) {
        kArguments.append(DescribeObject(pObject));
        kSelection.push_back(dynamic_cast<CHostObject*>(pObject));
    }
    kArguments << QString::number(nMode) << (bNotify ? "true" : "false");
    m_kLog.Record("UI()->SelectObjects", kArguments);
    // The whole list is checked before the scene is touched; one handle that fails the cast
    // rejects the call and no partial selection can arise.
    for (CHostObject* pObject : kSelection) {
        if (!pObject)
            return KTE_INVALIDARG;
    }
    // The selection must be stored before the signal, since directly connected slots run inside
    // the emit and may read it.
    m_kScene.m_kSelection = kSelection;
    if (bNotify)
        emit m_kEventSender.ObjectSelectionChanged();
    return KTS_OK;
}

int32_t CStandinUI::MessageBox(const QString& strText, const QString& strTitle, int32_t nReserved, int32_t nIcon,
                               int32_t nButtons, int32_t nDefaultButton, const QString& strDetail)
{
    // The button values are logged in base 16 and the other numbers in base 10: a nButtons of 1024
    // appears as "400".
    m_kLog.Record("UI()->MessageBox", {strText, strTitle, QString::number(nReserved), QString::number(nIcon),
                                       QString::number(nButtons, 16), QString::number(nDefaultButton, 16), strDetail});
    if (m_kMessageBoxAnswers.empty())
        return BUTTON_OK;
    const int32_t nAnswer = m_kMessageBoxAnswers.front();
    m_kMessageBoxAnswers.pop_front();
    return nAnswer;
}

bool CStandinUI::CanRunCommand(int32_t nCommand, bool bInteractive)
{
    m_kLog.Record("UI()->CanRunCommand", {QString::number(nCommand), bInteractive ? "true" : "false"});
    return m_kScene.m_kExport.m_bCanRunCommand;
}

QV::IConformService* CStandinUI::Conform()
{
    return this;
}

KT::Result CStandinUI::ReportStep(const std::string& strStep, const std::wstring& strText, const std::wstring& strTime)
{
    m_kLog.Record("UI()->ReportStep", {QString::fromStdString(strStep), QString::fromStdWString(strText),
                                       QString::fromStdWString(strTime)});
    return KTS_OK;
}

ISubstanceGraph* CStandinUI::PrepareSubstance(KT::CHandle* pArchive)
{
    auto* pHostArchive = dynamic_cast<CHostSubstanceArchive*>(pArchive);
    // Recorded before the checks, so refused calls show up as well; an archive of another type is
    // logged as "?".
    m_kLog.Record("UI()->Conform()->PrepareSubstance",
                  {pHostArchive ? QString::fromStdWString(pHostArchive->m_strPath) : QString("?")});
    if (!pHostArchive || m_bNoGraph)
        return nullptr;
    auto* pGraph = new CHostSubstanceGraph(m_kSubstanceInputs, m_kLog);
    // The flag is copied when the graph is made; changing m_bNoOutput later affects only graphs
    // prepared afterwards.
    pGraph->m_bNoOutput = m_bNoOutput;
    return pGraph;
}

} // namespace standin
