#pragma once

#include "import/ZBrushToFGDlgUiComponent.h"

#include "import/GozImportChoices.h"
#include "import/ZBrushToFG.h"

#include "QVPluginQt/CoreBase.h"
#include "QVPluginQt/PluginDialog.h"

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;

namespace QV {

class CQuorvaneInterface;

// The mesh return dialog: when ZBrush returns it checks the extended round trip's
// marker, leaves a character in blend-shape editing to the expression dialog, builds
// one row per returned mesh (the return base) and shows them in its table with the
// template, pose and option controls; Import runs the mesh import, Cancel hides it.
// The plug-in object creates the one instance and initialises it once. The table's
// rows mirror the base's rows index for index: every cell handler writes its record
// at once, and the refresh functions set the widgets from the records. Runs on the
// host's user-interface thread only.
class ZBrushToFGDlg : public CPluginDialog, public CCoreBase, public ZBrushToFG
{
    Q_OBJECT
public:
    explicit ZBrushToFGDlg(QWidget* pParent = nullptr);
    ~ZBrushToFGDlg() override;

    // Loads the form ":/plugin/QVGoZBrush/ZBrushToFGDlg.ui" and binds it, sets the
    // folders and makes the connections. strPluginFolder is the plug-in folder,
    // strHostArgument the host's text, pApp the host (kept, not owned).
    // KTE_INVALIDARG for a null host; the widget builder's code when the form does
    // not load (nothing connected then).
    KT::Result Initialize(const QString& strPluginFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);

    // The reaction to the host's GoZ-data-updated signal: the Vellux marker (removed
    // when present; else the user is warned and may stop), the expression case, the
    // base refresh, an expression motion, then the controls and the table are set and
    // the dialog is shown modal without waiting. KTS_OK when shown; 2 without a ZBrush
    // installation; KTS_FALSE when the user declined, the character is in expression
    // editing or the return carries expression motion; KTE_IOFAIL when the marker
    // cannot be removed; the base refresh's and the controls' codes. After a failure
    // past the base refresh the table is cleared and the dialog hidden.
    KT::Result GoZDataUpdated() override;
    // 17, the character pose.
    EMotionPlusData GetSaveMotionPlusEnum() override { return EMotionPlusData::CharacterPose; }
    // Checks the radio button of EGozPoseOption ePose (1 T-pose, 2 bind pose, 3
    // current pose) with the buttons' signals blocked; other values change nothing.
    void SetUiPoseOption(int32_t ePose) override;
    // The Import button (ZBrushToFGDlgImport.cpp): a CGozImportRun over a copy of the
    // rows, the folders and ReadImportChoices, which checks the targets, applies the
    // rows and shows its own messages; the dialog hides when the run went to its end.
    // KTE_INVALIDARG before Initialize; else the run's result (GozImportRun.h).
    KT::Result ImportGoZMesh() override;
    // The returned images of strFolder (ending in a separator) for a copy of the rows:
    // a CGozImageImport with the folders and the name table of the last refresh;
    // pProgress may be null. The files stay where they are. KTE_INVALIDARG before
    // Initialize; else the image import's result (GozImageImport.h).
    KT::Result ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress) override;

    // The user's choices as the widgets show them now.
    CGozImportChoices ReadImportChoices() const;
    // The pose the import uses: 0 without a current character; else 2 for the bind
    // pose, 1 for the T-pose, 3 for the current pose, 1 when none is checked.
    int32_t GetPoseOption() const;
    // The first teeth object (node type 37) of the character; null when none (lent).
    KT::CHandle* GetAvatarTeeth(KT::CHandle* pAvatar) const;

    // Table (ZBrushToFGDlgTable.cpp): one table row per record of m_kMeshInfos.
    //
    // Rebuilds the table from kRows and empties the texture-check memory.
    void CreateTable(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Sets the widgets of nRow from its record after a change in nChangedRow, with
    // their signals blocked; a box the refresh forces takes its record's flag along.
    void UpdateTableWidgetUI(int nChangedRow, int nRow);
    // The cell handlers of columns 1, 2, 3, 5 and 6; a row without a record is ignored.
    void SwitchActionComboBox(int nRow);
    void SwitchTargetComboBox(int nRow);
    void ToggleMeshCheckBox(int nRow);
    void ToggleTextureCheckBox(int nRow);
    void SwitchTextureSizeComboBox(int nRow);
    // The action code of an action text ("Update" 0 ... "None" 4); -1 for another text.
    static int GetActionOption(const std::wstring& strText);
    // The text of an action code; empty outside 0 to 4.
    static std::wstring GetStringByActionOption(const EActionOption& eAction);
    // "Custom" for 0x7FFFFFFF, "<n> x <n>" for n above 0, else "Original".
    static std::wstring GetTextureOptionName(int nValue);
    // Whether the record has texture options (a texture-size index not -1).
    static bool GetTextureEnable(CZBrushToFGMeshInfo kRow) { return kRow.m_nTextureSizeIndex != -1; }

    // Template, pose and option controls (ZBrushToFGDlgControls.cpp).
    //
    // Handler of qtMeshAndTextureTemplateComboBox: 1 mesh and texture, 2 mesh only,
    // 3 texture only (Update rows), other indexes nothing; the boxes' own handlers
    // run. KTS_OK.
    KT::Result ResetTemplateCheckBox(int nIndex);
    // Sets qtMeshAndTextureTemplateComboBox and qtImportButton from the records.
    void UpdateTemplateUI();
    // Handler of qtActionTemplateComboBox: every row offering the entry's action
    // takes it (the rows' handlers run); 4 changes nothing. IsAutoRigCheckBoxEnable's
    // code.
    KT::Result OnActionTemplateChanged(int nIndex);
    // Hides the action-template entries 0 to 3 that no row's action combo offers.
    void SetActionTemplateOptionVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Sets qtActionTemplateComboBox to the action all records share, else 4.
    void UpdateActionTemplateUI();
    // Shows the pose section for targets of node type 1, 2 or 4 and decides from the
    // first targeted update row whether the bind pose is offered. The host's codes.
    KT::Result CheckPoseSectionVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Disables the pose section when every row shows "Create Acc" or "Create Prop".
    void UpdatePoseOptionUI();
    // Whether some record offers texture sizes.
    static bool CheckTextureComboBoxVisible(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Shows and enables the eye-element boxes for a targeted character of the
    // BaseName6 generation, disabling the one whose object came back as a row. The
    // host's codes.
    KT::Result SetEyeElementCheckBoxState(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Shows qtDoAutoRigBox for a standard character and enables it when an updated
    // target is one of the character's objects and the current pose is not chosen.
    // The host's codes.
    KT::Result IsAutoRigCheckBoxEnable(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);

    CZBrushToFGDlgUiComponent m_kUi;
    // Last texture-check state of each table row that offers a texture.
    KT::CMap<uint64_t, bool> m_kTextureCheckMemory;
    // The public Pixologic folder in backslash form ("C:\Users\Public\Pixologic\").
    QString m_strPixologicFolder;
    // The public folder itself ("C:\Users\Public").
    std::wstring m_strPublicFolder;

private:
    // The steps of GoZDataUpdated after the base refresh; any failure is its code.
    KT::Result ShowReturnedRows();
    // Empties the table and the texture-check memory.
    void ClearTable();
    // The record of table row nRow; null when the table row has no record.
    CZBrushToFGMeshInfo* RecordOfRow(int nRow);
    template <typename TWidget>
    TWidget* CellOf(int nRow, int nColumn) const;
    // The candidate the table's count test picks for the record: the first candidate
    // whose non-zero geometry count equals the record's source count; -1 for none.
    int FindCountMatchingCandidate(const CZBrushToFGMeshInfo& kRow) const;
    // Fills the target combo of the record (the matching candidates, or all when it
    // has none), each entry carrying its candidate index, and selects the record's
    // target or appends and selects "[QVGoZBursh] Please Select".
    void FillTargetEntries(QComboBox& kCombo, const CZBrushToFGMeshInfo& kRow) const;
    // The texts of the action template's entries 0 to 3.
    static std::wstring TemplateActionText(int nIndex);
};

} // namespace QV
