/*
 * Runs a return dialog from ZBrush's signal to the shown table. Initialize loads the form and
 * connects its widgets, so it must succeed before a return can be handled. GoZDataUpdated checks
 * the marker and the host's state, has the base class refresh the rows, and passes them to
 * ShowReturnedRows, which sets up the widgets and opens the dialog. ReadImportChoices later turns
 * the state of the widgets into plain values for the import.
 */
#include "import/ZBrushToFGDlg.h"

#include "import/GozVelluxMarker.h"

#include "plugin/PublicFolder.h"
#include "plugin/ZBrushDiscovery.h"

#include "QVPluginQt/NodeType.h"
#include "Quorvane/QuorvaneInterface.h"

#include "foundation/Guarded.h"
#include "foundation/RefPtr.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace QV {

namespace {

// Shows or hides entry nIndex of the combo's list view.
void SetEntryVisible(QComboBox* pCombo, int nIndex, bool bVisible)
{
    // Hides the row in the popup list only. The entry stays in the combo box, so the other indices
    // do not shift and code can still select it. A view that is not a QListView is left alone.
    if (auto* pView = pCombo ? qobject_cast<QListView*>(pCombo->view()) : nullptr)
        pView->setRowHidden(nIndex, !bVisible);
}

} // namespace

ZBrushToFGDlg::ZBrushToFGDlg(QWidget* pParent) : CPluginDialog(pParent, Qt::WindowFlags()) {}

ZBrushToFGDlg::~ZBrushToFGDlg() = default;

KT::Result ZBrushToFGDlg::Initialize(const QString& strPluginFolder, const QString& strHostArgument,
                                     CQuorvaneInterface* pApp)
{
    if (!pApp)
        return KTE_INVALIDARG;
    // The host pointer exists twice, in CCoreBase and in ZBrushToFG. This sets the first;
    // InitializeDialog sets the second through the base Initialize.
    CCoreBase::m_pApp = pApp;
    m_strHostArgument = strHostArgument;
    m_strPluginFolder = strPluginFolder;
    KT_RETURN_IF_FAILED(InitializeDialog(*this, m_kWidgetBuilder, m_kUi, ":/plugin/QVGoZBrush/ZBrushToFGDlg.ui",
                                         strHostArgument, pApp));
    return KT::Guarded([&]() -> KT::Result {
        m_strPublicFolder = PublicFolder();
        // With the public folder "C:\Users\Public" this gives "C:\Users\Public\Pixologic\".
        m_strPixologicFolder = QString(QString::fromStdWString(m_strPublicFolder) + "/Pixologic/").replace('/', '\\');

        ConnectReturnDialog(*this, m_kUi.qtImportButton, m_kUi.qtCancelButton);
        if (m_kUi.qtCurrentPoseRadioButton)
            connect(m_kUi.qtCurrentPoseRadioButton, &QRadioButton::clicked, this, [this] {
                // Unticked as well as disabled, so the box does not show a choice that
                // ReadImportChoices would ignore. The other two pose buttons work out its state
                // again from the rows.
                if (m_kUi.qtDoAutoRigBox) {
                    m_kUi.qtDoAutoRigBox->setChecked(false);
                    m_kUi.qtDoAutoRigBox->setEnabled(false);
                }
            });
        for (QRadioButton* pButton : {m_kUi.qtTPoseRadioButton, m_kUi.qtBindPoseRadioButton}) {
            if (pButton)
                connect(pButton, &QRadioButton::clicked, this, [this] { (void)IsAutoRigCheckBoxEnable(m_kMeshInfos); });
        }
        if (m_kUi.qtMeshAndTextureTemplateComboBox)
            connect(m_kUi.qtMeshAndTextureTemplateComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int nIndex) { (void)ResetTemplateCheckBox(nIndex); });
        if (m_kUi.qtActionTemplateComboBox)
            connect(m_kUi.qtActionTemplateComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int nIndex) { (void)OnActionTemplateChanged(nIndex); });
        return KTS_OK;
    });
}

KT::Result ZBrushToFGDlg::GoZDataUpdated()
{
    if (!ZBrushToFG::m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        std::wstring strLocation;
        CGozVelluxMarker kMarker;
        // The version tag names the marker folder. Without a known ZBrush there is nothing to look
        // for, and the refresh ends before any row changes.
        if (!KTOK(GetGoZConfiguredZBrush(strLocation, kMarker.m_strVersionTag)) &&
            !KTOK(GetNewestZBrush(strLocation, kMarker.m_strVersionTag)))
            return KT::Result(2);
        // A marker that is found is removed here, before the later checks. Leaving early further
        // down does not bring it back.
        KT_RETURN_IF_FAILED(kMarker.Run());
        if (!kMarker.m_bFound) {
            const int32_t nAnswer =
                ShowMessage(tr("[QVGOZBursh] GoZ Update is triggered, instead of Vellux Update, this may cause "
                               "polypaint and normal not baking automatically."),
                            "Vellux", 0x400400, 0x400);
            // Any answer but 0x400 ends the return with the old rows and table untouched.
            if (nAnswer != 0x400)
                return KTS_FALSE;
        }
        CQuorvaneInterface* pApp = ZBrushToFG::m_pApp;
        const CRefPtr<KT::CHandle> pAvatar = pApp->Avatar()->GetCurrentAvatar();
        // Has to come before the base refresh, which replaces the rows the table was built from.
        if (pAvatar && pApp->Query()->IsEditingExpression(pAvatar.Get()))
            return KTS_FALSE;

        KT_RETURN_IF_FAILED(ZBrushToFG::GoZDataUpdated());
        // The rows are new from here on; a table still showing the last return's rows
        // must not outlive a failure.
        const KT::Result r = ShowReturnedRows();
        // KTS_FALSE is tested by name because ShowReturnedRows uses it for a motion of the wrong
        // type, which is no error code but must close the dialog too.
        if (!KTOK(r) || r == KTS_FALSE) {
            ClearTable();
            hide();
        }
        return r;
    });
}

KT::Result ZBrushToFGDlg::ShowReturnedRows()
{
    FindGoZMotionFile(m_kMeshInfos);
    if (!m_strMotionFile.empty()) {
        // "Hero.qMotionPlus" gives "qMotionPlus". The npos case needs its own branch, since npos +
        // 1 wraps to 0 and substr would return the whole path.
        const size_t nDot = m_strMotionFile.rfind(L'.');
        const std::wstring strExtension =
            nDot == std::wstring::npos ? std::wstring() : m_strMotionFile.substr(nDot + 1);
        // Only this extension is checked against the dialog's data type; a ktMotion file passes
        // without the question.
        if (strExtension == L"qMotionPlus" && !IsMotionDataMatch())
            return KTS_FALSE;
    }
    KT_RETURN_IF_FAILED(SetEyeElementCheckBoxState(m_kMeshInfos));
    KT_RETURN_IF_FAILED(CheckPoseSectionVisible(m_kMeshInfos));
    // After the pose section, so that the auto-rig box follows the pose it chose.
    KT_RETURN_IF_FAILED(IsAutoRigCheckBoxEnable(m_kMeshInfos));

    const bool bTextureSizes = CheckTextureComboBoxVisible(m_kMeshInfos);
    // Entries 1 and 3 are offered only when the rows can take a texture size; the end of this
    // method moves the selection off them.
    SetEntryVisible(m_kUi.qtMeshAndTextureTemplateComboBox, 1, bTextureSizes);
    SetEntryVisible(m_kUi.qtMeshAndTextureTemplateComboBox, 3, bTextureSizes);

    CreateTable(m_kMeshInfos);
    SetActionTemplateOptionVisible(m_kMeshInfos);
    UpdateTemplateUI();
    UpdateActionTemplateUI();
    UpdatePoseOptionUI();
    // Both boxes are set afresh for each return, so a choice made for an earlier one does not
    // carry over.
    if (m_kUi.qtScaleRatioCheckBox)
        m_kUi.qtScaleRatioCheckBox->setChecked(false);
    if (m_kUi.qtMergeAllPropsCheckBox)
        m_kUi.qtMergeAllPropsCheckBox->setChecked(true);
    // Comes after the template update, so that no hidden entry stays selected. If the index
    // changes, the signal connected in Initialize also calls ResetTemplateCheckBox with 2.
    if (!bTextureSizes && m_kUi.qtMeshAndTextureTemplateComboBox)
        m_kUi.qtMeshAndTextureTemplateComboBox->setCurrentIndex(2);
    // Qt applies modality when the window is shown, so this must precede show(). That call returns
    // at once, and the method ends while the dialog is still open.
    setModal(true);
    show();
    return KTS_OK;
}

CGozImportChoices ZBrushToFGDlg::ReadImportChoices() const
{
    // A ticked box counts only while it is enabled and not hidden. isHidden() is used because
    // isVisible() would also be false for a box whose dialog is closed.
    const auto IsOn = [](const QCheckBox* pBox) {
        return pBox && pBox->isChecked() && pBox->isEnabled() && !pBox->isHidden();
    };
    CGozImportChoices kChoices;
    kChoices.m_ePose = GetPoseOption();
    // This box and the merge box count by their tick alone, even when disabled or hidden.
    kChoices.m_bKeepScaleRatio = m_kUi.qtScaleRatioCheckBox && m_kUi.qtScaleRatioCheckBox->isChecked();
    kChoices.m_bMergeAllProps = m_kUi.qtMergeAllPropsCheckBox && m_kUi.qtMergeAllPropsCheckBox->isChecked();
    kChoices.m_bAutoRig = IsOn(m_kUi.qtDoAutoRigBox);
    kChoices.m_bAdjustEyeOcclusion = IsOn(m_kUi.qtAdjustEyeOcclusionCheckBox);
    kChoices.m_bAdjustTearline = IsOn(m_kUi.qtAdjustTearlineCheckBox);
    return kChoices;
}

} // namespace QV
