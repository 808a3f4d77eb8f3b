/*
 * Connects GoZ export to the host application: it sets up the plug-in's menus, tool bars and
 * dialogs, and keeps its actions enabled only when they can be used. Initialize must succeed
 * first, since the later handlers use m_pApp and the form's actions that it prepares. After that,
 * selection, playback and blend shape signals lead to UpdateUi, which works out the state of both
 * action pairs afresh from the host. An expression export first replaces the selection with the
 * avatar and some of its parts, then takes the same export path as the ordinary action.
 */
#include "plugin/object/GoZBrushPlugin.h"

#include "export/FGToZBrushDlg.h"
#include "import/ExpressionZBrushToFGDlg.h"
#include "import/ZBrushToFGDlg.h"
#include "plugin/GoZZBrushVersionDlg.h"
#include "plugin/PublicFolder.h"

#include "QVPluginQt/EditBlendShapeEvent.h"
#include "QVPluginQt/EventSender.h"
#include "QVPluginQt/FigmoraEventSender.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"

#include <QAction>
#include <QtGlobal>

#include <new>

namespace QV {

namespace {

// Object types GoZ takes as they are: 1, 2, 3, 14 and 18, one bit each.
constexpr uint32_t GOZ_OBJECT_TYPES = 0x4400E;
constexpr int32_t GOZ_AVATAR_USAGE = 4;

bool IsGoZObjectType(int32_t nType)
{
    // The range test comes first because a shift by a negative or too large count is undefined.
    // Type 14 shifts the mask to 0x11, whose lowest bit is set, so it passes; type 4 gives 0x4400
    // and fails.
    return nType >= 0 && nType <= 18 && ((GOZ_OBJECT_TYPES >> nType) & 1u) != 0;
}

bool IsBasicNodeType(ENodeType eType)
{
    return eType == ENodeType(1) || eType == ENodeType(2) || eType == ENodeType(3);
}

template <typename T>
void AppendGuarded(QList<T*>& kTarget, const KT::CArrayList<QPointer<T>>& kSource)
{
    kTarget.reserve(kTarget.size() + static_cast<int>(kSource.GetCount()));
    // Entries are added after those the caller's list already holds. A guarded pointer whose
    // object has been destroyed adds a null entry.
    for (const QPointer<T>& pObject : kSource)
        kTarget.append(pObject.data());
}

} // namespace

CGoZBrushPlugin::CGoZBrushPlugin() : QWidget(nullptr, Qt::WindowFlags()) {}

CGoZBrushPlugin::~CGoZBrushPlugin()
{
    // These dialogs are children of the main window and may already have been deleted with it; the
    // guarded pointer is then null. Deletion is left to the event loop.
    if (m_pZBrushToFGDlg)
        m_pZBrushToFGDlg->deleteLater();
    if (m_pExpressionZBrushToFGDlg)
        m_pExpressionZBrushToFGDlg->deleteLater();
    delete m_pVersionDlg;
}

KT::Result CGoZBrushPlugin::Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                                       CQuorvaneInterface* pApp)
{
    return KT::Guarded([&] { return InitializeSteps(strPluginFolder, strHostArgument, pApp); });
}

KT::Result CGoZBrushPlugin::InitializeSteps(const QString& strPluginFolder, const QString& strHostArgument,
                                            CQuorvaneInterface* pApp)
{
    // A null host is refused before any member changes.
    if (!pApp)
        return KTE_INVALIDARG;
    m_strHostArgument = strHostArgument;

    // The resource comes before the forms, whose paths below start with ":/plugin/QVGoZBrush/".
    KT_RETURN_IF_FAILED(InitResource(strPluginFolder, "QVGoZBrush.rcc", strHostArgument, pApp));

    m_kWidgetBuilder.SetUiPath(":/plugin/QVGoZBrush/QVGoZPlugin.ui");
    m_kWidgetBuilder.SetHostArgument(strHostArgument);
    KT_RETURN_IF_FAILED(m_kWidgetBuilder.InitToolbarAndMenuUi(&m_kUi, m_kToolBars, m_kMenus, m_pApp));

    // Having the main window as parent keeps the dialogs above it and ties their lifetime to it.
    QWidget* pParent = m_pApp->Query()->GetMainWindow();
    KT_RETURN_IF_FAILED(CreateDialog(m_pZBrushToFGDlg, pParent, strPluginFolder, strHostArgument, m_pApp));
    m_strPluginFolder = strPluginFolder;
    KT_RETURN_IF_FAILED(CreateDialog(m_pExpressionZBrushToFGDlg, pParent, strPluginFolder, strHostArgument, m_pApp));
    KT_RETURN_IF_FAILED(CreateDialog(m_pFGToZBrushDlg, pParent, strPluginFolder, strHostArgument, m_pApp));

    m_strPixologicFolder = PublicPixologicFolder();
    (void)ForceCopyRequiredFilesForFirstTime();
    // Connecting last means no signal reaches a handler before the actions and dialogs exist, and
    // a setup that failed earlier leaves nothing connected.
    ConnectSignals();
    return KTS_OK;
}

// Allocates the dialog without throwing (KTE_INVALIDDATA when that fails) and
// initialises it; the dialog's own result is not looked at.
template <typename TDialog>
KT::Result CGoZBrushPlugin::CreateDialog(QPointer<TDialog>& pDialog, QWidget* pParent, const QString& strPluginFolder,
                                         const QString& strHostArgument, CQuorvaneInterface* pApp)
{
    pDialog = new (std::nothrow) TDialog(pParent);
    if (!pDialog)
        return KTE_INVALIDDATA;
    (void)pDialog->Initialize(strPluginFolder, strHostArgument, pApp);
    return KTS_OK;
}

void CGoZBrushPlugin::ConnectSignals()
{
    // The menu's "File > Export to" entries are twins of the tool-bar actions.
    for (QAction* pGoZ : {m_kUi.qtGoZAction, m_kUi.qtGoZAction_2})
        if (pGoZ)
            connect(pGoZ, &QAction::triggered, this, &CGoZBrushPlugin::CheckExportGozObject);
    for (QAction* pExpression : {m_kUi.qtExpressionGoZAction, m_kUi.qtExpressionGoZAction_2})
        if (pExpression)
            connect(pExpression, &QAction::triggered, this, &CGoZBrushPlugin::OnExpressionGoz);
    // The host's signals drive the enabled state, so nothing here polls for changes in the
    // selection.
    connect(m_pApp->GetEventSender(), &CEventSender::ObjectSelectionChanged, this, &CGoZBrushPlugin::UpdateUi);
    connect(m_pApp->GetEventSender(), &CEventSender::ObjectDataChanged2, this, &CGoZBrushPlugin::OnObjectDataChanged2);
    connect(m_pApp->GetFigmoraEventSender(), &CFigmoraEventSender::ExpressionGoZBrushDialog, this,
            &CGoZBrushPlugin::OnExpressionGoz);
    // The plug-in object is the context of these function objects, so that a signal
    // after the plug-in is gone reaches nothing.
    connect(
        m_pApp->GetEventSender(), &CEventSender::Played, this, [this] { OnPlaybackChanged(); }, Qt::DirectConnection);
    connect(
        m_pApp->GetEventSender(), &CEventSender::Stopped, this, [this] { OnPlaybackChanged(); }, Qt::DirectConnection);
    CPluginInterface* pThisPlugin = this;
    (void)m_pApp->AutoTest()->RegisterPlugin(pThisPlugin, m_pApp->File()->GetPluginTestName(pThisPlugin));
    connect(
        m_pApp->GetEventSender(), &CEventSender::RunAutoTestForPlugins, this,
        [this](const CAutoTestRequest& kRequest, const QString& strHostPath) {
            OnRunAutoTestForPlugins(kRequest, strHostPath);
        },
        Qt::DirectConnection);
}

KT::Result CGoZBrushPlugin::Finalize()
{
    // KTS_FALSE reports that there was nothing to do. The list getters below that answer the same
    // leave the caller's list untouched.
    return KTS_FALSE;
}

KT::Result CGoZBrushPlugin::GetDockWidgetList(QList<QDockWidget*>&)
{
    return KTS_FALSE;
}

KT::Result CGoZBrushPlugin::GetSectionList(QList<CSectionInterface*>&)
{
    return KTS_FALSE;
}

KT::Result CGoZBrushPlugin::GetContextList(QList<QAction*>& kActions)
{
    AppendGuarded(kActions, m_kContextActions);
    return KTS_OK;
}

KT::Result CGoZBrushPlugin::GetMenusList(QList<QMenu*>& kMenus)
{
    AppendGuarded(kMenus, m_kMenus);
    return KTS_OK;
}

KT::Result CGoZBrushPlugin::GetToolBarsList(QList<QToolBar*>& kToolBars)
{
    AppendGuarded(kToolBars, m_kToolBars);
    return KTS_OK;
}

bool CGoZBrushPlugin::IsValid(CQuorvaneInterface* pApp)
{
    // The null test must stay first, as the host is dereferenced right after it.
    return pApp && pApp->Environment()->IsValid();
}

ECompatibleApp CGoZBrushPlugin::GetCompatibleApps()
{
    return ECompatibleApp(COMPATIBLE_APP_0 | COMPATIBLE_APP_1 | COMPATIBLE_APP_2 | COMPATIBLE_APP_23 |
                          COMPATIBLE_APP_24);
}

KT::Result CGoZBrushPlugin::UpdateUi()
{
    return KT::Guarded([&] { return UpdateUiSteps(); });
}

KT::Result CGoZBrushPlugin::UpdateUiSteps()
{
    IQueryService* pQuery = m_pApp->Query();
    KT::CArrayList<KT::CHandle*> kPicked;
    (void)pQuery->GetPickedObjects(kPicked, true);
    for (KT::CHandle* pObject : kPicked) {
        // The start value 0 is not an accepted type, so an object whose type is not filled in does
        // not pass the type test.
        int32_t nType = 0;
        (void)pQuery->GetObjectType(pObject, nType);
        bool bAcceptable = IsGoZObjectType(nType);
        ENodeType eNodeType = ENodeType::NONE;
        // A failed query returns at once and leaves the actions in their previous state.
        KT_RETURN_IF_FAILED(pQuery->GetNodeType(pObject, eNodeType));
        // For supported objects the node type can overrule the type test either way. A standard
        // series character depends solely on its generation, even if its type passed; a basic node
        // is accepted even if its type, say 5, did not. Other node types keep the earlier answer.
        if (pQuery->IsGoZSupportedObject(pObject)) {
            if (eNodeType == ENodeType::CHARACTER_STANDARD_SERIES) {
                std::wstring strGeneration;
                KT_RETURN_IF_FAILED(m_pApp->Content()->GetCharacterGeneration(pObject, strGeneration));
                bAcceptable = m_pApp->Avatar()->IsSupportedAvatar(strGeneration, GOZ_AVATAR_USAGE);
            } else if (IsBasicNodeType(eNodeType)) {
                bAcceptable = true;
            }
        }
        // One unsuitable object is enough to disable both pairs, expression export included, and
        // the remaining objects are not looked at.
        if (!bAcceptable) {
            SetActionsEnabled(false, false);
            return KTS_OK;
        }
    }
    KT::CHandle* pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
    const bool bEditing = pAvatar && pQuery->IsEditingExpression(pAvatar);
    // Nothing goes to ZBrush while the timeline plays.
    const bool bPlaying = pQuery->IsPlaying();
    // The two pairs are never enabled together, since one needs bEditing false and the other true.
    // An empty selection passes the loop unchecked, so the ordinary action tests for it here;
    // expression export works without a selection.
    SetActionsEnabled(!bPlaying && !bEditing && !kPicked.IsEmpty(), !bPlaying && bEditing);
    return KTS_OK;
}

void CGoZBrushPlugin::SetActionsEnabled(bool bGoZ, bool bExpressionGoZ)
{
    // Each action has a twin that must change with it, and either may be null if the form lacks
    // it.
    for (QAction* pGoZ : {m_kUi.qtGoZAction, m_kUi.qtGoZAction_2})
        if (pGoZ)
            pGoZ->setEnabled(bGoZ);
    for (QAction* pExpression : {m_kUi.qtExpressionGoZAction, m_kUi.qtExpressionGoZAction_2})
        if (pExpression)
            pExpression->setEnabled(bExpressionGoZ);
}

void CGoZBrushPlugin::OnPlaybackChanged()
{
    // Starting playback disables everything without examining the selection; stopping needs the
    // full check, because the selection may have changed meanwhile.
    if (m_pApp->Query()->IsPlaying())
        SetActionsEnabled(false, false);
    else
        (void)UpdateUi();
}

void CGoZBrushPlugin::OnObjectDataChanged2(CBaseEvent* pEvent)
{
    // The prototype serves only for comparing kinds, so one instance is built on first use and
    // kept. Events of other kinds are ignored.
    static const CEditBlendShapeEvent s_kPrototype;
    if (pEvent && pEvent->IsKindOf(s_kPrototype))
        (void)UpdateUi();
}

void CGoZBrushPlugin::OnExpressionGoz()
{
    KT::CHandle* pAvatar = m_pApp->Avatar()->GetCurrentAvatar();
    if (!pAvatar)
        return;
    KT::CArrayList<KT::CHandle*> kSelection;
    // The avatar goes in first, and if it cannot be added the handler stops before the user's
    // selection is touched.
    if (!KTOK(kSelection.Add(pAvatar)))
        return;
    // A part that is not found does not stop the export. The collected objects must be selected
    // before CheckExportGozObject is called.
    for (ENodeType eType : {ENodeType::EyeElement50, ENodeType::EyeElement51, ENodeType::Eye36, ENodeType::Teeth37})
        (void)m_pApp->Query()->GetChildrenByNodeType(pAvatar, eType, true, kSelection);
    (void)m_pApp->UI()->SelectObjects(kSelection, 0, true);
    (void)CheckExportGozObject(true);
}

} // namespace QV
