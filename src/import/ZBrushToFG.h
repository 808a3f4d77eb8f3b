#pragma once

#include "export/GozPoseReceiver.h"

#include "import/GoZNameTable.h"
#include "import/ZBrushToFGMeshInfo.h"

#include "QVPluginQt/SaveFileOption.h"

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <vector>
#include <string>

namespace KT {
class CProgress;
}

class CUiComponent;
class QAbstractButton;
class QDialog;

// Whether returned meshes keep their scale ratio (the import record's flag).
extern bool g_bImportScaleRatio;

namespace QV {

class CQuorvaneInterface;
class CWidgetBuilder;

// The part both return dialogs share: reads what ZBrush sent back (the GoZ object
// list and the returned ".GoZ" files), chooses the body-split settings file, keeps the
// GoZ name table and one row per returned mesh, finds and loads the pose motion the
// export saved, and updates a scene mesh from a returned one. Lives only as part of
// its dialog, which derives from it; not destroyed through this class.
class ZBrushToFG
{
public:
    // The base refresh, run first by each dialog's override when ZBrush returned:
    // a CGozReturnRefresh over this object's host, folders and split settings paths.
    // On success the rows are replaced; on failure they stay as they were, while the
    // split part and teeth names, the name table and the chosen split settings path
    // keep what the refresh got to. KTE_INVALIDARG before Initialize; the refresh's
    // codes (GozReturnRefresh.h).
    virtual KT::Result GoZDataUpdated();
    // Applies the rows (the dialog's Import).
    virtual KT::Result ImportGoZMesh() = 0;
    // Takes in the returned images of strFolder; pProgress may be null.
    virtual KT::Result ImportGoZImage(const std::wstring& strFolder, KT::CProgress* pProgress) = 0;
    // The motion-plus data type of this dialog's pose files.
    virtual EMotionPlusData GetSaveMotionPlusEnum() = 0;
    // Takes the EGozPoseOption the export went out with, for the way back.
    virtual void SetUiPoseOption(int32_t ePose) = 0;

    // Keeps the host (lent), sets the name table's owner, the Pixologic folder (the
    // "public" environment value, default "C:\users\public", + "/Pixologic/") and the
    // split settings paths: host data folder (folder id 8, a backslash added when it
    // lacks a separator) + "QVGoZBrush\GoZSplit_v1.ini" and "...\GoZSplit_v2.ini",
    // the v2 path chosen. A host without a data folder gets no paths.
    // KTE_INVALIDARG for a null host, nothing changed.
    KT::Result Initialize(CQuorvaneInterface* pApp);

    // Appends the confined returned names of the GoZ object list
    // (ReadReturnedObjectList). KTE_INVALIDARG before Initialize; its codes.
    KT::Result ReadGoZObjectList(KT::CArrayList<std::wstring>& kNames) const;
    // The last of the split settings paths (the v2 path); empty when there are none.
    std::wstring GetSplitIniPath() const;

    // Appends the full paths of the project folder's (Pixologic + "GoZProjects/
    // Default/") "*.qMotionPlus" files, then of its "*.ktMotion" files, without
    // descending. The search's codes.
    KT::Result FindGoZMotionFiles(KT::CArrayList<std::wstring>& kPaths) const;
    // m_strMotionFile = the first found motion file whose title equals (case-sensitive)
    // the file title of one of the rows; empty when none.
    void FindGoZMotionFile(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);
    // Whether the host says m_strMotionFile holds this dialog's motion data type.
    bool IsMotionDataMatch();
    // Loads m_strMotionFile onto the current character (type 13 for the extension
    // "ktMotion", exactly, else 33) after announcing it and setting the motion range.
    // Nothing with an empty file or without a current character. Always KTS_OK.
    KT::Result LoadGoZMotion();

    // The UDIM tile text of a material of pMesh (GetReturnedTile, GozReturnTile.h).
    // KTE_INVALIDARG before Initialize; its codes.
    KT::Result GetUdim(KT::CHandle* pMesh, const std::wstring& strMaterial, bool bTileOffset, bool bSingle,
                       std::wstring& strTile) const;

    // Has the host replace the row's selected scene mesh with the returned file
    // strName (an object-list entry with ".GoZ"), or with the files of its body or
    // teeth group (split mask 2047 or EGozSplit::TeethMesh) unless the target's node
    // type is 5 or 6, through File()->ImportGoZMesh with a CImportGoZMeshOption of the
    // row's flags, texture size (0 for none, -1, the custom size or an index out of
    // range), g_bImportScaleRatio and ePose, and the chosen split settings path. An
    // owner of object type 19 gets Edit()->ReplaceMesh first. bChanged goes to the
    // host. KTE_INVALIDARG before any host call for a row without a target, a name
    // outside the GoZ project folder (IsInProjectFolder) or before Initialize; the
    // host's codes.
    KT::Result ImportGoZFile(const CZBrushToFGMeshInfo& kRow, const std::wstring& strName, int32_t ePose,
                             bool& bChanged);

    // This return part as the export run sees it: answers through the virtuals above
    // and GetSplitIniPath. Lives as long as this object.
    IGozPoseReceiver* GetPoseReceiver() { return &m_kPoseReceiver; }
    // Whether the Import may run: false when some row is an Update without a selected
    // target; true otherwise, also for no rows. The first form asks it of this
    // object's rows, the second of kRows (the import run's copy).
    bool CheckUiStateCanGoz() const { return CheckUiStateCanGoz(m_kMeshInfos); }
    static bool CheckUiStateCanGoz(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows);

    // What the import run (CGozImportRun) works with: the name table, which it builds
    // again, and the split settings path the last refresh chose.
    CGoZNameTable& GetNameTable() { return m_kNameTable; }
    const std::wstring& GetChosenSplitIniPath() const { return m_strSplitIniPath; }

protected:
    ZBrushToFG() = default;
    ~ZBrushToFG() = default;
    ZBrushToFG(const ZBrushToFG&) = delete;
    ZBrushToFG& operator=(const ZBrushToFG&) = delete;

    CGoZNameTable m_kNameTable;
    KT::CArrayList<CZBrushToFGMeshInfo> m_kMeshInfos;
    // Full path of the returned pose motion that belongs to the rows; empty when none.
    std::wstring m_strMotionFile;
    // The chosen body-split settings path.
    std::wstring m_strSplitIniPath;
    CQuorvaneInterface* m_pApp = nullptr;
    // Ends in "/Pixologic/"; empty until Initialize.
    QString m_strPixologicFolder;
    KT::CArrayList<std::wstring> m_kSplitPartNames;
    KT::CArrayList<std::wstring> m_kTeethMeshNames;
    // The body-split settings paths, older first.
    KT::CArrayList<std::wstring> m_kSplitIniPaths;

    // What both return dialogs do alike (ZBrushToFGDialog.cpp).
    //
    // The first part of each dialog's Initialize after the dialog kept the host and
    // its texts: KTE_INVALIDARG for a null host; else this base is initialised (its
    // result not examined) and the form strFormPath is loaded into kDialog through
    // kBuilder and bound to kUi (LoadDialogForm; its codes).
    KT::Result InitializeDialog(QDialog& kDialog, CWidgetBuilder& kBuilder, CUiComponent& kUi,
                                const QString& strFormPath, const QString& strHostArgument, CQuorvaneInterface* pApp);
    // Connects the host's GoZDataUpdated to GoZDataUpdated, a click on pImport to
    // ImportGoZMesh and one on pCancel to hiding kDialog (null buttons are skipped).
    void ConnectReturnDialog(QDialog& kDialog, QAbstractButton* pImport, QAbstractButton* pCancel);
    // Shows strText (already translated) in the host's message box: caption
    // strCaption, the warning icon, nButtons with nDefault as default; the answer.
    int32_t ShowMessage(const QString& strText, const QString& strCaption = QString(), int32_t nButtons = 0x400,
                        int32_t nDefault = 0) const;
    // The name of the only scene object of node type eType; empty when the host lists
    // none or more than one (or fails).
    std::wstring GetMeshName(ENodeType eType) const;
    // The character base name behind a row's target: the target's owner, that
    // owner's eye element (its character), and its state text. The host's codes of
    // the first two; KTE_INVALIDARG for a row without a target.
    KT::Result GetTargetBaseName(const CZBrushToFGMeshInfo& kRow, std::wstring& strBaseName) const;
    // The first returned name whose group host name, or its title when it has none,
    // equals the row name exactly; null when none does.
    const std::wstring* FindReturnedName(const KT::CArrayList<std::wstring>& kNames,
                                         const CZBrushToFGMeshInfo& kRow) const;

private:
    // Forwards the export run's questions to the owning return part.
    class CPoseReceiver final : public IGozPoseReceiver
    {
    public:
        explicit CPoseReceiver(ZBrushToFG& kOwner) : m_kOwner(kOwner) {}
        std::wstring GetSplitIniPath() const override { return m_kOwner.GetSplitIniPath(); }
        EMotionPlusData GetSaveMotionPlusEnum() override { return m_kOwner.GetSaveMotionPlusEnum(); }
        void SetUiPoseOption(int32_t ePose) override { m_kOwner.SetUiPoseOption(ePose); }

    private:
        ZBrushToFG& m_kOwner;
    };

    // The host data folder with a trailing separator; empty when the host has none.
    std::wstring GetHostDataFolder() const;

    CPoseReceiver m_kPoseReceiver{*this};
};

} // namespace QV
