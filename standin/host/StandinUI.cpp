#include "host/StandinUI.h"

#include "QVPluginQt/EventSender.h"

namespace standin {

CStandinUI::CStandinUI(CHostScene& kScene, CHostCallLog& kLog, QV::CEventSender& kEventSender)
    : m_kScene(kScene), m_kLog(kLog), m_kEventSender(kEventSender)
{
}

KT::Result CStandinUI::SelectObjects(const KT::CArrayList<KT::CHandle*>& kObjects, int32_t nMode, bool bNotify)
{
    QStringList kArguments;
    std::vector<CHostObject*> kSelection;
    for (KT::CHandle* pObject : kObjects) {
        kArguments.append(DescribeObject(pObject));
        kSelection.push_back(dynamic_cast<CHostObject*>(pObject));
    }
    kArguments << QString::number(nMode) << (bNotify ? "true" : "false");
    m_kLog.Record("UI()->SelectObjects", kArguments);
    for (CHostObject* pObject : kSelection) {
        if (!pObject)
            return KTE_INVALIDARG;
    }
    m_kScene.m_kSelection = kSelection;
    if (bNotify)
        emit m_kEventSender.ObjectSelectionChanged();
    return KTS_OK;
}

int32_t CStandinUI::MessageBox(const QString& strText, const QString& strTitle, int32_t nReserved, int32_t nIcon,
                               int32_t nButtons, int32_t nDefaultButton, const QString& strDetail)
{
    m_kLog.Record("UI()->MessageBox", {strText, strTitle, QString::number(nReserved), QString::number(nIcon),
                                       QString::number(nButtons, 16), QString::number(nDefaultButton, 16), strDetail});
    if (m_kMessageBoxAnswers.empty())
        return BUTTON_OK;
    const int32_t nAnswer = m_kMessageBoxAnswers.front();
    m_kMessageBoxAnswers.pop_front();
    return nAnswer;
}

} // namespace standin
