#pragma once

#include "export/FGtoZBrushDlgUiComponent.h"
#include "export/GozExportChoices.h"
#include "export/GozExportMeshInfo.h"
#include "export/GozMeshNames.h"
#include "export/NormalToHeight.h"

#include "QVPluginQt/PluginDialog.h"
#include "QVPluginQt/WidgetBuilder.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <string>
#include <utility>

class QShowEvent;

namespace QV {

class CQuorvaneInterface;
class IAvatarObject;
class IGozPoseReceiver;

// The export dialog: lists the selected objects as export records, one table row
// each, with the options that act on every row, the body split and the pose of a
// character, and starts the export with its GoZ button. The plug-in object creates
// the one instance with the host's main window as parent and initialises it once; the
// export gate hands over its four values (SetHandOver) and runs it modally. Each show rebuilds
// the records from the host's selection (after a host event) or re-derives their
// actions. Runs on the host's user-interface thread only.
class FGToZBrushDlg : public CPluginDialog
{
    Q_OBJECT
public:
    explicit FGToZBrushDlg(QWidget* pParent = nullptr);
    // Releases the cached normal-to-height graph with its member; nothing else is owned.
    ~FGToZBrushDlg() override;

    // Loads the dialog's form and binds it, makes the connections and fills the global
    // action texts. strPluginDataFolder is the plug-in data folder, strHostArgument the
    // host's text (handed to the widget builder), pApp the host (kept, not owned).
    // KTE_INVALIDARG for a null host; the widget builder's code when the form does not
    // load. After a failure nothing is connected and the dialog must not be shown.
    KT::Result Initialize(const QString& strPluginDataFolder, const QString& strHostArgument, CQuorvaneInterface* pApp);
    // The result of the last Initialize; KTE_FAIL before any.
    KT::Result GetInitializeResult() const { return m_rInitialize; }
    // Appends the action names and remarks to the global text lists, translated. To be
    // called once; append failures leave a list shorter.
    static void InitActionTexts();

    // Records (building the export records).
    //
    // Appends one record per export unit of each object, with the option preset of
    // its kind, the displacement strength of each material and the UV and diffuse
    // warnings. KTS_OK, or the first failing code of the unit-material, material-
    // channel or UV queries (records appended before stay).
    KT::Result BuildMeshInfo(const KT::CArrayList<KT::CHandle*>& kObjects, CGozExportMeshInfoList& kRecords);
    // The one unit of the single teeth child (node type 37) of pObject; null when there
    // is no single such child or it has no unit.
    KT::CHandle* GetSingleChildMesh(KT::CHandle* pObject);
    // One list of mesh names per record: the teeth names for a teeth record, else the
    // host names of its object list. The first failing host or append code.
    KT::Result GetGozAllMeshNameUnderObject(CGozExportMeshInfoList kRecords,
                                            KT::CArrayList<KT::CArrayList<std::wstring>>& kNames);
    // Gives the records their actions from the GoZ files present (kGozFiles), names
    // used twice, invalid names and unsupported polygons. The first failing
    // SetActiveAction code of those steps; KTS_OK otherwise.
    KT::Result SetGozActionInfo(CGozExportMeshInfoList& kRecords, const QStringList& kGozFiles);

    // Table.
    //
    // Rebuilds the table from kRecords (read when rows change through
    // m_kMeshInfos, which callers pass or are about to store).
    void FillMeshTable(const CGozExportMeshInfoList& kRecords);
    void OnRowActionChanged(int nRow);
    void OnRowSubdivChanged(int nRow);
    // Sets the automatic subdivision level of the record in row nRow of m_kMeshInfos.
    void DetectMeshSubdivLevel(int nRow);

    // Body split and pose.
    //
    // The EGozSplit mask of the ten split boxes; never 0.
    int32_t GetGozSplitState() const;
    void UpdateDialogState();
    void UpdatePoseAndSplitUi(KT::CHandle* pAvatar);
    // Stores the split object, mask, part and teeth names and the export pose of the
    // current choices (CGozExportRun::PrepareSplitAndPose). The failure code of the
    // host's part or teeth names (nothing stored).
    KT::Result PrepareSplitAndPose();
    bool IsSplitAvatar(KT::CHandle* pObject) const;
    bool IsCheckSplitBodyMesh() const;
    // True when no record of kRecords offers Relink (also for none).
    static bool IsHideRelinkTemplateComboBox(const CGozExportMeshInfoList& kRecords);

    // Global options.
    void ResetTemplateCheckBox(int nIndex);
    // Keeps the state of "qtCreateinNewLayerCheckBox".
    void OnCreateInNewLayerToggled(bool bChecked) { m_bCreateInNewLayer = bChecked; }
    void OnPolypaintComboBoxChanged(int nIndex);
    void OnNormalComboBoxChanged(int nIndex);
    void OnSubdivComboBoxChanged(int nIndex);
    void OnVelluxCheckBoxToggled();
    // KTE_INVALIDDATA without a current character (nothing changed), else KTS_OK.
    KT::Result UpdateSubdivFromBaseModel();
    void UpdateGlobalOptionUi();
    void UpdateSubdivComboBox();
    // KTE_INVALIDDATA without a current character (the box left disabled and
    // unchecked), else KTS_OK.
    KT::Result UpdateRelinkDefaultPolygroupCheckBox();
    // The level a row of node type eType must have to count as automatic.
    int GetAutoSubdivLevel(ENodeType eType, KT::CHandle* pObject, KT::CHandle* pUnit);

    // The GoZ button: the user's choices from the widgets (ChoicesFromUi) and the
    // export run (CGozExportRun) on a copy of the records, the warnings of the last
    // record build, the hand-over of the export gate and the dialog's folders. The
    // records stay as the table shows them; the split settings become what the run
    // prepared; a successful run hides the dialog, a failed one shows one message with
    // its code (not a cancel or the busy refusal). The run's codes: KTS_OK when done;
    // 1 when the user cancelled at a warning; 2 when the exchange is still busy;
    // KTE_INVALIDDATA without a pose receiver (after the warnings, before any file or
    // host object is touched); the ZBrush lookup's code when there is no ZBrush to use
    // (the run says so instead); otherwise the first failing step's code (the dialog
    // stays open; see CGozExportRun::Run for what is put back).
    KT::Result OnGoZ();
    // The user's choices, read from the widgets.
    CGozExportChoices ChoicesFromUi() const;

    // What the export gate hands over before each show: the mode, the pose receiver
    // (the import dialog's, or the expression dialog's in expression mode; lent) and
    // the ZBrush folder and version tag it chose (empty when none).
    struct CHandOver
    {
        bool bExpressionMode = false;
        IGozPoseReceiver* pPoseReceiver = nullptr;
        std::wstring strZBrushFolder;
        std::wstring strZBrushVersion;
    };
    void SetHandOver(CHandOver kHandOver) { m_kHandOver = std::move(kHandOver); }
    const CHandOver& GetHandOver() const { return m_kHandOver; }

    // The dialog's state, for the auto-test and the tests.
    //
    // The bound form; its widgets belong to the dialog.
    CFGtoZBrushDlgUiComponent& GetUi() { return m_kUi; }
    const CWidgetBuilder& GetWidgetBuilder() const { return m_kWidgetBuilder; }
    // The public Pixologic folder (ends in "/Pixologic/").
    const QString& GetPixologicFolder() const { return m_strPixologicFolder; }
    // The records behind the table rows. Setting them does not refill the table.
    const CGozExportMeshInfoList& GetMeshInfos() const { return m_kMeshInfos; }
    void SetMeshInfos(const CGozExportMeshInfoList& kRecords) { m_kMeshInfos = kRecords; }
    // The plain files of the GoZ project folder, as read at the last show.
    const QStringList& GetGozProjectFiles() const { return m_kGozProjectFiles; }
    // The two warnings the last record build met (BuildMeshInfo adds to them).
    bool IsMaterialWithoutDiffuse() const { return m_bMaterialWithoutDiffuse; }
    const KT::CArrayList<QString>& GetUvOutOfRangeMeshes() const { return m_kUvOutOfRangeMeshes; }
    void SetExportWarnings(bool bMaterialWithoutDiffuse, const KT::CArrayList<QString>& kUvOutOfRangeMeshes)
    {
        m_bMaterialWithoutDiffuse = bMaterialWithoutDiffuse;
        m_kUvOutOfRangeMeshes = kUvOutOfRangeMeshes;
    }
    // The split settings and export pose that PrepareSplitAndPose stored last.
    const CGozSplitNames& GetSplit() const { return m_kSplit; }
    int32_t GetPoseOption() const { return m_ePoseOption; }
    // Whether the next show rebuilds the records from the host's selection (set by host
    // events).
    bool IsRebuildMeshInfo() const { return m_bRebuildMeshInfo; }
    void SetRebuildMeshInfo(bool bRebuild) { m_bRebuildMeshInfo = bRebuild; }
    // The remembered states of "qtCreateinNewLayerCheckBox" and
    // "qtRelinkDefaultPolygroupCheckBox", restored when the boxes are enabled again.
    bool IsCreateInNewLayer() const { return m_bCreateInNewLayer; }
    bool IsRelinkDefaultPolygroup() const { return m_bRelinkDefaultPolygroup; }
    // Whether the records hold a plus character, and whether its material offers
    // wrinkle detail (both set at each show).
    bool IsPlusCharacterPicked() const { return m_bPlusCharacterPicked; }
    bool IsWrinkleDetailAvailable() const { return m_bWrinkleDetailAvailable; }
    void SetWrinkleDetailState(bool bPlusCharacterPicked, bool bWrinkleDetailAvailable)
    {
        m_bPlusCharacterPicked = bPlusCharacterPicked;
        m_bWrinkleDetailAvailable = bWrinkleDetailAvailable;
    }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void ConnectWidgets();
    // The objects to export from the host's selection: grouped, covered objects left
    // out, the first character and the first node-type-5 object expanded.
    KT::Result CollectExportObjects(KT::CArrayList<KT::CHandle*>& kObjects);
    // Gives the rows of m_kMeshInfos the export options of the same rows in kKept
    // (the level only to rows whose level is not locked), refills the table and sets
    // the global combos from the rows, signals blocked.
    void RestoreRowOptions(const CGozExportMeshInfoList& kKept);
    // Fills m_kGozProjectFiles with the plain files of the GoZ project folder.
    void ReadGozProjectFiles();
    // Whether a node-type-4 record without a tongue name takes part in a split that
    // is set at present (split state not exactly RestOfBody).
    bool IsSplitCharacterRecord(const CGozExportMeshInfo& kRecord) const;
    bool IsSomethingSplit() const;
    bool IsVelluxOn() const;
    // The locked rule of a Create row.
    bool IsLockedByRule(const CGozExportMeshInfo& kRecord) const;
    // The face count of the record at its subdivision level, as the table shows it.
    QString FaceCountText(const CGozExportMeshInfo& kRecord);
    // The name of the current character's avatar object; false without one.
    bool GetCurrentAvatarName(std::wstring& strName);
    // Whether the host name of pUnit is the name of the current character's avatar
    // object (false without a current character).
    bool IsCurrentAvatarUnit(KT::CHandle* pUnit);
    // The record of row nRow of m_kMeshInfos; null for a row without a record.
    CGozExportMeshInfo* RecordOfRow(int nRow);
    // The remark cell of a row: the text and tooltip of the active remark; empty for
    // records of node types 1 to 4, 36, 37, 50 and 51 when bAllRemarksOfCharacters or
    // the remark is AutoRename.
    void SetRemarkCell(int nRow, const CGozExportMeshInfo& kRecord, bool bAllRemarksOfCharacters);

    // The message of a failed export run, with its code in hexadecimal.
    void ShowExportFailed(KT::Result r);

    KT::Result m_rInitialize = KTE_FAIL;
    CWidgetBuilder m_kWidgetBuilder;
    QString m_strPluginDataFolder;
    CFGtoZBrushDlgUiComponent m_kUi;
    CQuorvaneInterface* m_pApp = nullptr;
    QString m_strPixologicFolder;
    CHandOver m_kHandOver;
    bool m_bPlusCharacterPicked = false;
    bool m_bWrinkleDetailAvailable = false;
    bool m_bRelinkDefaultPolygroup = true;
    bool m_bCreateInNewLayer = false;
    bool m_bMaterialWithoutDiffuse = false;
    KT::CArrayList<QString> m_kUvOutOfRangeMeshes;
    QStringList m_kGozProjectFiles;
    CGozExportMeshInfoList m_kMeshInfos;
    CGozSplitNames m_kSplit;
    int32_t m_ePoseOption = 0;
    // The normal-to-height graph, loaded once for the dialog's lifetime.
    CNormalToHeight m_kNormalToHeight;
    bool m_bRebuildMeshInfo = true;
};

} // namespace QV
