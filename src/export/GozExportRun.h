#pragma once

// The export run behind the GoZ button: exports every record's objects with their
// textures and settings into the exchange folders of the chosen ZBrush version,
// copies the meshes into the GoZ project folder P (Pixologic folder +
// "GoZProjects/Default/"), hands the pose to the return side, writes the GoZ hand-off
// files, starts ZBrush and, in normal mode, creates the busy marker. The caller fills
// the input fields, then calls Run; the run reads no widget. Expression mode writes
// the meshes straight into P and skips images, settings file, progress display and
// busy marker. Runs on the host's user-interface thread.

#include "export/GozExportChoices.h"
#include "export/GozExportMeshInfo.h"
#include "export/GozMeshNames.h"

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <string>

namespace QV {
class CQuorvaneInterface;
class IGozPoseReceiver;
} // namespace QV
class CNormalToHeight;

// Where the run finds ZBrush and the plug-in's files.
struct CGozExportInstallation
{
    // The public Pixologic folder, ending in "/Pixologic/": base of P and of the GoZ
    // application folder.
    QString strPixologicFolder;
    // The plug-in data folder, ending in a separator: holds "GoZCommand.zsc".
    QString strPluginDataFolder;
    // The ZBrush folder and version tag chosen by the export gate; when either is
    // empty the run looks ZBrush up (GoZ's configured one, else the newest).
    std::wstring strZBrushFolder;
    std::wstring strZBrushVersion;
};

class CGozExportRun
{
    Q_DECLARE_TR_FUNCTIONS(QV::FGToZBrushDlg)

public:
    // Inputs, set before Run.
    //
    // The host; lent, not null.
    QV::CQuorvaneInterface* m_pApp = nullptr;
    // The export records in table order; the run removes those whose action is Skip
    // and leaves each exported record's udim flag as its texture export set it.
    CGozExportMeshInfoList m_kRecords;
    // The plain files of P that the records' actions were derived from.
    QStringList m_kGozProjectFiles;
    // The record build met a material without a diffuse texture: warn first.
    bool m_bMaterialWithoutDiffuse = false;
    // The meshes with UVs beyond 1 that the record build met (warned with their names).
    KT::CArrayList<QString> m_kUvOutOfRangeMeshes;
    // The user's choices.
    CGozExportChoices m_kChoices;
    // Expression mode (a character in blend-shape editing) instead of the round trip.
    bool m_bExpressionMode = false;
    // Where ZBrush and the plug-in's files are.
    CGozExportInstallation m_kInstallation;
    // Gives the split-settings path and the motion-plus data type and takes the pose
    // for the way back; lent, not null.
    QV::IGozPoseReceiver* m_pPoseReceiver = nullptr;
    // The normal-to-height graph of the texture export; lent, not null.
    CNormalToHeight* m_pNormalToHeight = nullptr;

    // The checks of the inputs, made after the warnings and before any file or host
    // object is touched: KTE_INVALIDARG without a host or a normal-to-height graph;
    // KTE_INVALIDDATA without a pose receiver; else KTS_OK.
    KT::Result Validate() const;

    // The run. KTS_OK when done; KTS_FALSE (1) when the user cancelled at a warning;
    // KTS_ABORTED (2) when the exchange is still busy (after the busy message): the busy
    // marker exists while ZBrush runs (a marker without a running ZBrush is stale and
    // removed) or cannot be removed; the code
    // of Validate; the ZBrush lookup's code when no ZBrush is found (after a message
    // that says so); otherwise the first
    // failing step's code. Nothing is rolled back but the files of relinked names in P:
    // they are kept aside until the meshes are in P and get their old contents back
    // when the run fails before. May be run again with new inputs.
    KT::Result Run();

    // The two warnings before an export: materials without a diffuse texture and
    // meshes with UVs beyond 1 (their names joined with "," as detail text), each only
    // when the inputs hold it. KTS_OK to go on; KTS_FALSE when the user answered
    // anything but Ok; KTE_INVALIDARG without a host.
    KT::Result ConfirmExportWarnings() const;
    // Asks the host for each record's level-of-detail meshes and has the host delete
    // them for the records that have some (after a message). The first failing query's
    // or the deletion's code.
    KT::Result RemoveLodMeshes() const;
    // Removes the records whose active action is Skip, from the last to the first.
    static void RemoveSkippedMeshInfos(CGozExportMeshInfoList& kRecords);
    // The split object (the current character's body), the split mask of kChoices,
    // the part names of that mask and the teeth names into kSplit, and the export pose
    // (ExportPose) into ePose. The failure code of the host's part or teeth names, with
    // kSplit and ePose unchanged.
    static KT::Result PrepareSplitAndPose(QV::CQuorvaneInterface* pApp, const CGozExportChoices& kChoices,
                                          CGozSplitNames& kSplit, int32_t& ePose);

    // What the last run left.
    //
    // Whether the last run prepared its split and pose (then the two below hold them).
    bool HasSplitAndPose() const { return m_bSplitAndPose; }
    const CGozSplitNames& GetSplit() const { return m_kSplit; }
    int32_t GetPose() const { return m_ePose; }
    // The motion-file cache: the first pose file the run saved; cleared at the start
    // and at the successful end of every run.
    const QString& GetPoseMotionPath() const { return m_strPoseMotionPath; }
    // Whether the last run's failure was told to the user already.
    bool IsFailureShown() const { return m_bFailureShown; }

private:
    KT::Result RunSteps();

    bool m_bSplitAndPose = false;
    bool m_bFailureShown = false;
    CGozSplitNames m_kSplit;
    int32_t m_ePose = 0;
    QString m_strPoseMotionPath;
};
