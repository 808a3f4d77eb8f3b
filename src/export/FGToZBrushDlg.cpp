/*
 * Sets up the export dialog and brings its records up to date at each show. Initialize loads the
 * form, connects the widgets and host events and records its result, without which showEvent does
 * nothing. Host events only raise a flag; the next show then either collects the selection anew or
 * reuses the stored records, derives their actions from the GoZ files present, and fills the
 * table. On reuse, the user's row options are put back at the end.
 */
#include "export/FGToZBrushDlg.h"

#include "export/GozActionTexts.h"
#include "ui/DialogForm.h"
#include "plugin/PublicFolder.h"

#include "QVPluginQt/EventSender.h"
#include "Quorvane/QuorvaneInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtGlobal>

namespace QV {

namespace {

constexpr int kMinimumTableRows = 8;

} // namespace

FGToZBrushDlg::FGToZBrushDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

FGToZBrushDlg::~FGToZBrushDlg() = default;

KT::Result FGToZBrushDlg::Initialize(const QString& strPluginDataFolder, const QString& strHostArgument,
                                     CQuorvaneInterface* pApp)
{
    // Each way out stores its code in m_rInitialize as well, because showEvent checks it before
    // touching the form's widgets.
    if (!pApp)
        return m_rInitialize = KTE_INVALIDARG;
    m_pApp = pApp;
    m_strPluginDataFolder = strPluginDataFolder;
    m_kNormalToHeight.SetHost(pApp, strPluginDataFolder);
    // The form has to be loaded and bound before ConnectWidgets, which uses the widget pointers in
    // m_kUi.
    const KT::Result r =
        LoadDialogForm(m_kWidgetBuilder, this, m_kUi, ":/plugin/QVGoZBrush/FGtoZBrushDlg.ui", strHostArgument, pApp);
    if (!KTOK(r))
        return m_rInitialize = r;
    m_strPixologicFolder = PublicPixologicFolder();
    ConnectWidgets();
    QTableWidget& kTable = *m_kUi.qtFGGoZToZBrushTableWidget;
    kTable.horizontalHeader()->resizeSection(0, 120);
    kTable.horizontalHeader()->resizeSection(1, 120);
    // The table is what the user reads: at least eight rows of it, and the remark
    // column takes the width left over.
    kTable.horizontalHeader()->setStretchLastSection(true);
    // Adds up header, eight rows, the horizontal scroll bar and the frame on both edges. With a
    // header of 25, rows of 30, a scroll bar of 15 and a frame of 1, that is 25 + 240 + 15 + 2 =
    // 282 pixels.
    kTable.setMinimumHeight(kTable.horizontalHeader()->sizeHint().height() +
                            kMinimumTableRows * kTable.verticalHeader()->defaultSectionSize() +
                            kTable.horizontalScrollBar()->sizeHint().height() + 2 * kTable.frameWidth());
    // Appends to global lists, so a second successful Initialize would add every text again.
    InitActionTexts();
    return m_rInitialize = KTS_OK;
}

void FGToZBrushDlg::ConnectWidgets()
{
    CFGtoZBrushDlgUiComponent& ui = m_kUi;
    connect(ui.qtGoZButton, &QPushButton::clicked, this, [this] { (void)OnGoZ(); });
    // Only hides the dialog: the one instance keeps its records and options for the next show.
    connect(ui.qtCancelButton, &QPushButton::clicked, this, [this] { hide(); });
    connect(ui.qtTemplateComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FGToZBrushDlg::ResetTemplateCheckBox);
    connect(ui.qtPolypaintComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FGToZBrushDlg::OnPolypaintComboBoxChanged);
    connect(ui.qtNormalComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FGToZBrushDlg::OnNormalComboBoxChanged);
    connect(ui.qtSubdivComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FGToZBrushDlg::OnSubdivComboBoxChanged);
    // Wrinkle detail is available for the current pose only, so choosing the bind pose or T-pose
    // both disables and clears the box.
    const auto fnNoWrinkle = [this] {
        m_kUi.qtConvertWrinkleDetailCheckBox->setEnabled(false);
        m_kUi.qtConvertWrinkleDetailCheckBox->setChecked(false);
    };
    connect(ui.qtBindPoseRadioButton, &QRadioButton::clicked, this, fnNoWrinkle);
    connect(ui.qtTPoseRadioButton, &QRadioButton::clicked, this, fnNoWrinkle);
    // Enables the box only if all three conditions hold, and leaves it unchecked for the user to
    // decide. As the signal is clicked, setting the button from code does not run this.
    connect(ui.qtCurrentPoseRadioButton, &QRadioButton::clicked, this, [this] {
        m_kUi.qtConvertWrinkleDetailCheckBox->setEnabled(m_bPlusCharacterPicked && m_bWrinkleDetailAvailable &&
                                                         IsVelluxOn());
    });
    connect(ui.qtCreateinNewLayerCheckBox, &QCheckBox::clicked, this, &FGToZBrushDlg::OnCreateInNewLayerToggled);
    for (QCheckBox* pSplitBox :
         {ui.qtSkinHeadCheckBox, ui.qtSkinBodyCheckBox, ui.qtSkinArmCheckBox, ui.qtSkinLegCheckBox,
          ui.qtEyeSockerCheckBox, ui.qtEyewinkerCheckBox, ui.qtFingerNailsCheckBox, ui.qtToeNailsCheckBox,
          ui.qtMouthCheckBox, ui.qtTearDuctsCheckBox})
        connect(pSplitBox, &QCheckBox::clicked, this, [this] { (void)UpdateSubdivFromBaseModel(); });
    // Remembers the user's own choice; a change of the box from code emits no clicked and so does
    // not overwrite it.
    connect(ui.qtRelinkDefaultPolygroupCheckBox, &QCheckBox::clicked, this,
            [this] { m_bRelinkDefaultPolygroup = m_kUi.qtRelinkDefaultPolygroupCheckBox->isChecked(); });
    connect(ui.qtVelluxCheckBox, &QCheckBox::clicked, this, [this] { OnVelluxCheckBoxToggled(); });

    // A host event means that the records must be rebuilt at the next show; the flag
    // is set in whichever thread the host emits. The dialog is the context, so that an
    // event after the dialog is gone reaches nothing.
    const auto fnRebuild = [this] { m_bRebuildMeshInfo = true; };
    CEventSender* pSender = m_pApp->GetEventSender();
    connect(pSender, &CEventSender::FileLoaded, this, fnRebuild, Qt::DirectConnection);
    pSender = m_pApp->GetEventSender();
    connect(pSender, &CEventSender::ObjectSelectionChanged, this, fnRebuild, Qt::DirectConnection);
    pSender = m_pApp->GetEventSender();
    connect(pSender, &CEventSender::ProjectDataChanged, this, fnRebuild, Qt::DirectConnection);
    pSender = m_pApp->GetEventSender();
    connect(pSender, &CEventSender::UndoRedoDone, this, fnRebuild, Qt::DirectConnection);
}

// The order of the calls gives each text its index. In lists that start empty, Create is 0 and
// Relink 1, and the empty remark takes 0 so that the remark for an existing file is 1. Inserting
// or moving an entry shifts all those after it.
void FGToZBrushDlg::InitActionTexts()
{
    (void)g_kGozActionNames.Add(QObject::tr("[QVGoZBursh] Create", "export action").toStdWString());
    (void)g_kGozActionNames.Add(QObject::tr("[QVGoZBursh] Relink", "export action").toStdWString());
    (void)g_kGozActionInfoTexts.Add(std::wstring());
    (void)g_kGozActionInfoTexts.Add(
        QObject::tr("[QVGoZBursh] It will auto rename.", "export remark: GoZ file exists").toStdWString());
    (void)g_kGozActionInfoTexts.Add(QObject::tr("[QVGoZBursh] This content has some name mesh. It will auto rename.",
                                                "export remark: name used twice")
                                        .toStdWString());
    (void)g_kGozActionInfoTexts.Add(
        QObject::tr("[QVGoZBursh] Mesh contain polygon that side of numbers more than 4, goz does not support.",
                    "export remark: polygons")
            .toStdWString());
    (void)g_kGozActionInfoTexts.Add(
        QObject::tr("[QVGoZBursh] The mesh name is invalid. It will auto rename.", "export remark: invalid name")
            .toStdWString());
}

void FGToZBrushDlg::showEvent(QShowEvent* pEvent)
try {
    CPluginDialog::showEvent(pEvent);
    if (!m_pApp || !KTOK(m_rInitialize))
        return;
    CGozExportMeshInfoList kRecords;
    // A second show without a host event keeps each row's options; only the actions
    // are derived again.
    const bool bRebuild = m_bRebuildMeshInfo;
    // Stays empty on a rebuild, where rows may stand for other objects and old options would not
    // fit them.
    CGozExportMeshInfoList kKept;
    if (bRebuild) {
        KT::CArrayList<KT::CHandle*> kObjects;
        (void)CollectExportObjects(kObjects);
        (void)m_kUvOutOfRangeMeshes.RemoveAll();
        (void)BuildMeshInfo(kObjects, kRecords);
        if (m_pApp->Avatar()->GetCurrentAvatar()) {
            // Marks the records whose first mesh is the current character's teeth mesh;
            // GetGozAllMeshNameUnderObject then takes their names from the character.
            KT::CHandle* pTeeth = GetSingleChildMesh(m_pApp->Avatar()->GetCurrentAvatar());
            for (CGozExportMeshInfo& kRecord : kRecords)
                if (pTeeth && !kRecord.m_kObjectList.IsEmpty() && kRecord.m_kObjectList[0] == pTeeth)
                    kRecord.m_bTeethMesh = true;
        }
        // Cleared only after the records are built, so an exception on the way leaves the flag set
        // and the next show tries again.
        m_bRebuildMeshInfo = false;
    } else {
        // Two copies: kRecords gets new actions, while kKept preserves the row options that the
        // later steps may change.
        kRecords = m_kMeshInfos;
        kKept = m_kMeshInfos;
        // The map is emptied first, so that a Relink offered for a file that has since gone does
        // not survive.
        for (CGozExportMeshInfo& kRecord : kRecords) {
            (void)kRecord.m_kActionMap.RemoveAll();
            (void)kRecord.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::None);
            kRecord.SelectAction(static_cast<int>(EGozExportAction::Create));
        }
    }
    // The folder is read immediately before the actions are derived, because they depend on which
    // files exist now.
    ReadGozProjectFiles();
    (void)SetGozActionInfo(kRecords, m_kGozProjectFiles);
    // Stored before the table is filled, since row changes are looked up in m_kMeshInfos.
    m_kMeshInfos = kRecords;
    FillMeshTable(m_kMeshInfos);
    UpdateDialogState();
    (void)UpdateSubdivFromBaseModel();
    if (bRebuild)
        m_kUi.qtSubdivComboBox->setCurrentIndex(7);
    OnVelluxCheckBoxToggled();
    // Comes last, so that the automatic levels and global options set above do not override what
    // the user chose per row.
    if (!bRebuild)
        RestoreRowOptions(kKept);
} catch (...) {
    // Nothing may reach the host; the table keeps what was shown before.
}

void FGToZBrushDlg::RestoreRowOptions(const CGozExportMeshInfoList& kKept)
{
    // Rows are matched by position, which holds because both lists come from the same records; the
    // double bound covers lists of unequal length.
    for (size_t i = 0; i < m_kMeshInfos.GetCount() && i < kKept.GetCount(); ++i) {
        CGozExportMeshInfo& kRecord = m_kMeshInfos[i];
        const CGozExportMeshInfo& kOptions = kKept[i];
        kRecord.m_bExportDiffuse = kOptions.m_bExportDiffuse;
        kRecord.m_bExportDisplacement = kOptions.m_bExportDisplacement;
        kRecord.m_bSmooth = kOptions.m_bSmooth;
        // A locked row keeps the level just derived for it: with 3 kept and 1 derived, it stays at
        // 1, while an unlocked row goes back to 3.
        if (!kRecord.m_bSubdivLocked)
            kRecord.m_nSubdivLevel = kOptions.m_nSubdivLevel;
    }
    // Changing the records does not change the widgets, so the table is filled again, and then the
    // global controls are set from the restored rows.
    FillMeshTable(m_kMeshInfos);
    UpdateGlobalOptionUi();
}

} // namespace QV
