/*
 * Carries out one GoZ export, from the user's warnings to the launch of ZBrush. Run resets the
 * per-run state and calls RunSteps, which finds the ZBrush version, empties the exchange folders,
 * exports each record's objects under their GoZ names and hands the names over. In normal mode
 * meshes go to the exchange folder first and are copied to the project folder at the end; in
 * expression mode they go straight to the project folder, without textures, settings or progress.
 * Files replaced by a relink are kept aside until the new ones are in place, and scope guards undo
 * or close things on early returns.
 */
#include "export/GozExportRun.h"

#include "plugin/PublicFolder.h"

#include "export/GozExchangeFolders.h"
#include "export/GozHandOff.h"
#include "export/GozPoseMotion.h"
#include "export/GozRelinkBackup.h"
#include "export/GozSettingsFile.h"
#include "export/GozSplit.h"
#include "export/GozTextureExport.h"
#include "export/GozPoseReceiver.h"
#include "plugin/GoZPackageInstall.h"
#include "plugin/ZBrushDiscovery.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/DateTimeStamp.h"
#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/ProgressAdapter.h"
#include "foundation/ScopeExit.h"

#include <algorithm>
#include <utility>

using namespace QV;

namespace {

// Differs from KTS_OK, which is what RunSteps compares with, so a cancelled warning ends the run
// before anything is changed.
constexpr KT::Result CANCELLED_AT_WARNING = KTS_FALSE;
constexpr KT::Result EXCHANGE_BUSY = KTS_ABORTED;

const wchar_t kZBrushProgram[] = L"ZBrush.exe";

// Removes the busy marker, a folder (with whatever it holds, no link followed) or a
// file; true when it is gone.
bool RemoveStaleMarker(const std::wstring& strMarker)
{
    // The marker may be a folder or a file, so the second call covers what the first could not
    // remove. Both results may be ignored because the existence check below decides.
    if (!KTOK(RemoveFolder(strMarker, true)))
        (void)DeleteFile(strMarker, false);
    return !IsFileExist(strMarker);
}

// Compares whole names exactly; an empty list on either side gives false.
bool SharesAName(const KT::CArrayList<std::wstring>& kNames, const KT::CArrayList<std::wstring>& kTaken)
{
    for (const std::wstring& strName : kNames)
        if (std::find(kTaken.begin(), kTaken.end(), strName) != kTaken.end())
            return true;
    return false;
}

} // namespace

// Checks the pointers that RunSteps later dereferences without a test, so it has to come before
// those steps.
KT::Result CGozExportRun::Validate() const
{
    if (!m_pApp || !m_pNormalToHeight)
        return KTE_INVALIDARG;
    // The run hands the pose to the receiver and asks it for the split settings.
    if (!m_pPoseReceiver)
        return KTE_INVALIDDATA;
    return KTS_OK;
}

KT::Result CGozExportRun::ConfirmExportWarnings() const
{
    // RunSteps asks the warnings before it calls Validate, so this method needs its own check.
    if (!m_pApp)
        return KTE_INVALIDARG;
    return KT::Guarded([&]() -> KT::Result {
        const QString strCaption = QStringLiteral("Vellux");
        const int32_t nButtons = IUIService::BUTTON_OK | IUIService::BUTTON_CANCEL;
        if (m_bMaterialWithoutDiffuse) {
            const int32_t nAnswer = m_pApp->UI()->MessageBox(
                tr("[QVGOZBursh] Some material has no diffuse, which may cause different visual result in zbrush."),
                strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, QString());
            // Any answer but OK counts as a cancel, and the second question is then not asked.
            if (nAnswer != IUIService::BUTTON_OK)
                return CANCELLED_AT_WARNING;
        }
        if (!m_kUvOutOfRangeMeshes.IsEmpty()) {
            QStringList kNames;
            // The names are joined with commas into the last argument of the message box, so the
            // user can see which meshes are meant.
            for (const QString& strName : m_kUvOutOfRangeMeshes)
                kNames.append(strName);
            const int32_t nAnswer = m_pApp->UI()->MessageBox(
                tr("[QVGOZBursh] Some meshes have uv out of range 0~1, which may cause unexpected result after zbrush "
                   "bake polypaint to diffuse."),
                strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, kNames.join(","));
            if (nAnswer != IUIService::BUTTON_OK)
                return CANCELLED_AT_WARNING;
        }
        return KTS_OK;
    });
}

KT::Result CGozExportRun::RemoveLodMeshes() const
{
    return KT::Guarded([&]() -> KT::Result {
        // The objects are gathered first and deleted in one call after the loop, so no query runs
        // while the scene is changing. The message box offers only OK: it informs the user but
        // cannot stop the removal.
        KT::CArrayList<KT::CHandle*> kRemove;
        for (const CGozExportMeshInfo& kRecord : m_kRecords) {
            KT::CArrayList<KT::CHandle*> kLods;
            KT_RETURN_IF_FAILED(m_pApp->Query()->GetLodMeshes(kRecord.m_pObject, kLods));
            if (!kLods.IsEmpty())
                KT_RETURN_IF_FAILED(kRemove.Add(kRecord.m_pObject));
        }
        if (kRemove.IsEmpty())
            return KTS_OK;
        (void)m_pApp->UI()->MessageBox(tr("[QVGoZBursh] Lod mesh will remove."), QString(), 0, IUIService::ICON_WARNING,
                                       IUIService::BUTTON_OK, 0, QString());
        return m_pApp->Edit()->DeleteObjects(kRemove, true, true, true);
    });
}

void CGozExportRun::RemoveSkippedMeshInfos(CGozExportMeshInfoList& kRecords)
{
    // Runs backwards because RemoveAt moves later records down: going forwards, removing record 1
    // would put record 2 in its place and step over it. Testing before the decrement also ends the
    // loop at once for an empty list, where the unsigned count is 0.
    for (size_t i = kRecords.GetCount(); i-- > 0;) {
        if (kRecords[i].GetActiveAction() == EGozExportAction::Skip)
            (void)kRecords.RemoveAt(i);
    }
}

KT::Result CGozExportRun::PrepareSplitAndPose(CQuorvaneInterface* pApp, const CGozExportChoices& kChoices,
                                              CGozSplitNames& kSplit, int32_t& ePose)
{
    return KT::Guarded([&]() -> KT::Result {
        KT::CHandle* pAvatar = pApp->Avatar()->GetCurrentAvatar();
        // Without a current avatar the body stays null and ExportPose gives NoPose, while the part
        // and teeth names are still fetched.
        KT::CHandle* pBody = pAvatar ? pApp->Query()->GetAvatarBody(pAvatar) : nullptr;
        KT::CArrayList<std::wstring> kPartNames;
        KT_RETURN_IF_FAILED(pApp->Avatar()->GetSplitPartNames(kPartNames, kChoices.nSplitMask));
        KT::CArrayList<std::wstring> kTeethNames;
        KT_RETURN_IF_FAILED(pApp->Avatar()->GetTeethMeshNames(kTeethNames));
        // The outputs are assigned only after both name queries have succeeded, so a failing query
        // leaves the caller's split data and pose as they were. The field receives the avatar's
        // body, not the avatar itself.
        kSplit.pSplitAvatar = pBody;
        kSplit.nSplitState = kChoices.nSplitMask;
        kSplit.kSplitPartNames = std::move(kPartNames);
        kSplit.kTeethMeshNames = std::move(kTeethNames);
        ePose = ExportPose(kChoices, pAvatar != nullptr);
        return KTS_OK;
    });
}

KT::Result CGozExportRun::Run()
{
    // The cache belongs to one run: a failed run never hands its pose to the next.
    m_strPoseMotionPath.clear();
    // Becomes true once RunSteps has filled m_kSplit and m_ePose, so false means that those two
    // may not belong to this run.
    m_bSplitAndPose = false;
    // Becomes true when RunSteps has already told the user that no ZBrush was found.
    m_bFailureShown = false;
    return KT::Guarded([&] { return RunSteps(); });
}

KT::Result CGozExportRun::RunSteps()
{
    KT::Result r = ConfirmExportWarnings();
    if (r != KTS_OK)
        return r;
    KT_RETURN_IF_FAILED(Validate());

    // File paths below are made by appending the name directly, so this folder has to end in a
    // separator.
    const std::wstring strProjectFolder = GoZProjectFolder(m_kInstallation.strPixologicFolder);

    std::wstring strZBrushFolder = m_kInstallation.strZBrushFolder;
    std::wstring strVersionTag = m_kInstallation.strZBrushVersion;
    // One missing value is enough to look up both, since the folder and the version tag must
    // describe the same installation. The ZBrush configured for GoZ is tried first, then the
    // newest one.
    if (strZBrushFolder.empty() || strVersionTag.empty()) {
        r = GetGoZConfiguredZBrush(strZBrushFolder, strVersionTag);
        if (!KTOK(r))
            r = GetNewestZBrush(strZBrushFolder, strVersionTag);
        if (!KTOK(r)) {
            (void)m_pApp->UI()->MessageBox(NoZBrushMessage(), QStringLiteral("Vellux"), 0, IUIService::ICON_WARNING,
                                           IUIService::BUTTON_OK, 0, QString());
            m_bFailureShown = true;
            return r;
        }
    }
    // The version tag is part of the folder path, so this can only be built once the installation
    // is known.
    const CGozExchangeFolders kExchange(strVersionTag);

    // A marker that no running ZBrush holds was left by one that ended without its GoZ
    // run's end (a crash): it is removed and the run goes on.
    if (!m_bExpressionMode && IsFileExist(kExchange.m_strBusyMarker) &&
        (IsProcessRunning(kZBrushProgram) || !RemoveStaleMarker(kExchange.m_strBusyMarker))) {
        (void)m_pApp->UI()->MessageBox(tr("[QVGOZBursh] ZBrush still running GoZ, please wait."), QString(), 0,
                                       IUIService::ICON_WARNING, IUIService::BUTTON_OK, 0, QString());
        // While ZBrush runs, the marker is left untouched, because the || skips RemoveStaleMarker.
        // The other way here is a stale marker that could not be removed.
        return EXCHANGE_BUSY;
    }

    // The result is remembered so that the guard below closes only a progress display that this
    // run opened.
    const bool bProgressShown = !m_bExpressionMode && m_pApp->Query()->ShowProgress(true, 0, true);
    KT::CProgress* pProgress = m_pApp->Query()->GetProgress();
    KT::CProgressAdapter kProgress(pProgress);
    // GetProgress may give null, and then no step is shown through the pointer.
    const bool bShowSteps = !m_bExpressionMode && pProgress;
    if (bShowSteps) {
        (void)pProgress->SetValue(0.1f);
        kProgress.SetText(tr("[QVGOZBursh] Preparing data info for goz.").toStdWString());
    }
    // Closes the display on each later return, failing or not; the returns above it have nothing
    // to close.
    const CScopeExit kCloseProgress([&] {
        if (bProgressShown)
            (void)m_pApp->Query()->ShowProgress(false, 0, true);
        if (bShowSteps)
            (void)pProgress->Step(true);
    });
    const auto Announce = [&](float fAmount, const QString& strText) {
        if (m_bExpressionMode)
            return;
        (void)kProgress.SetProgress(fAmount);
        kProgress.SetText(strText.toStdWString());
    };

    // Comes before the GoZ names are collected, since it deletes objects from the host's scene.
    KT_RETURN_IF_FAILED(RemoveLodMeshes());
    KT_RETURN_IF_FAILED(PrepareSplitAndPose(m_pApp, m_kChoices, m_kSplit, m_ePose));
    m_bSplitAndPose = true;
    // Collected while the skipped records are still in the list; they are dropped right after, so
    // the export loop does not meet them.
    KT::CArrayList<std::wstring> kTakenNames;
    KT_RETURN_IF_FAILED(CollectGoZNames(m_pApp, m_kGozProjectFiles, m_kRecords, m_kSplit, kTakenNames));
    RemoveSkippedMeshInfos(m_kRecords);

    Announce(0.1f, tr("[QVGOZBursh] Finding zbrush exe."));
    // Empties the export folder so that the copy at the end takes only this run's meshes to the
    // project folder.
    KT_RETURN_IF_FAILED(kExchange.Recreate());

    const bool bPoseMotion = m_pApp->Avatar()->GetCurrentAvatar() && m_kChoices.bCurrentPose;
    const CGozHandOff kHandOff(m_pApp, m_kInstallation.strPixologicFolder, m_kInstallation.strPluginDataFolder,
                               m_bExpressionMode);
    // Captures kHandOff by reference, which holds because both live until the end of this method.
    const GozObjectListReader fnReadObjectList = [&](KT::CArrayList<std::wstring>& kList) {
        return kHandOff.ReadGoZObjectList(kList);
    };
    CGozTextureExport kTextures(m_pApp, *m_pNormalToHeight, m_kChoices.bConvertWrinkleDetail);
    CGozPoseMotion kPoseMotion(m_pApp, m_kInstallation.strPixologicFolder, m_pPoseReceiver->GetSaveMotionPlusEnum(),
                               m_strPoseMotionPath);
    CGozSettingsFile kSettings;
    // Serves two purposes: it shows which names this run has already exported, and it becomes the
    // list handed to ZBrush.
    KT::CArrayList<std::wstring> kAllNames;
    // The user's files of relinked names stay aside until their replacements exist.
    CGozRelinkBackup kBackup;
    bool bReplaced = false;
    // Declared after kBackup and bReplaced, so it is destroyed before them and can still use both.
    // A return anywhere in the loop or the copy step brings the user's files back.
    const CScopeExit kRestoreOnFailure([&] {
        if (!bReplaced)
            kBackup.Restore();
    });
    const float fRecords = static_cast<float>(m_kRecords.GetCount());

    for (CGozExportMeshInfo& kRecord : m_kRecords) {
        // Each object announces this amount three times in normal mode. With 2 records, one of 4
        // objects gets 0.2 / 4 / 2 = 0.025 per call, so a record totals 0.3 and both 0.6; the
        // fixed 0.1, 0.1 and 0.2 outside the loop bring the sum to 1. An empty object list divides
        // by zero in floating point, but the value is then not used.
        const float fAmount = 0.2f / static_cast<float>(kRecord.m_kObjectList.GetCount()) / fRecords;
        for (KT::CHandle* pHandle : kRecord.m_kObjectList) {
            const QString strName = QString::fromStdWString(m_pApp->Query()->HandleName(pHandle));
            Announce(fAmount, tr("[QVGOZBursh] Checking goz mesh name:\n%1").arg(strName));

            KT::CArrayList<std::wstring> kGozNames;
            KT_RETURN_IF_FAILED(
                GetGozNamesOfHandle(m_pApp, kRecord, pHandle, m_kSplit, fnReadObjectList, kTakenNames, kGozNames));
            bool bRelink = kRecord.GetActiveAction() == EGozExportAction::Relink;
            // With two Relink rows named Body, the first exports as Body and the second finds that
            // name in kAllNames, so it gets new names here.
            if (bRelink && SharesAName(kGozNames, kAllNames)) {
                // Two rows never export to one GoZ file: a later row of a name that is
                // out already goes under a unique name, as a Create row does.
                CGozExportMeshInfo kAsCreate = kRecord;
                // Works on a copy, so the record itself keeps its Relink action. Setting the pair
                // does not activate it, hence the SelectAction that follows.
                KT_RETURN_IF_FAILED(
                    kAsCreate.SetActiveAction(EGozExportAction::Create, EGozExportActionInfo::SameNameMesh));
                kAsCreate.SelectAction(static_cast<int>(EGozExportAction::Create));
                (void)kGozNames.RemoveAll();
                KT_RETURN_IF_FAILED(GetGozNamesOfHandle(m_pApp, kAsCreate, pHandle, m_kSplit, fnReadObjectList,
                                                        kTakenNames, kGozNames));
                // Without this, the block below would move aside the files that the earlier row
                // has just exported in expression mode.
                bRelink = false;
            }
            if (bRelink) {
                // For a name Body this moves Body.GoZ, Body.qMotionPlus and Body.ktMotion. It has
                // to precede the export, because expression mode writes straight into the same
                // folder.
                for (const std::wstring& strGozName : kGozNames) {
                    for (const wchar_t* pszExtension : {L".GoZ", L".qMotionPlus", L".ktMotion"})
                        KT_RETURN_IF_FAILED(kBackup.MoveAside(strProjectFolder + strGozName + pszExtension));
                }
            }

            CGozExportOption kOption;
            kOption.m_kGozNames = kGozNames;
            kOption.m_nSplit = 0;
            kOption.m_nPose = m_ePose;
            kOption.m_bScaleRatio = m_kChoices.bScaleRatio;
            kOption.m_strSplitIniPath = m_pPoseReceiver->GetSplitIniPath();
            // The body takes the whole split mask, and this test comes before the teeth test; an
            // object that is neither keeps 0.
            if (m_kSplit.IsSplitAvatar(pHandle))
                kOption.m_nSplit = m_kSplit.nSplitState;
            else if (kRecord.m_bTeethMesh)
                kOption.m_nSplit = EGozSplit::TeethMesh;

            if (m_bExpressionMode) {
                KT_RETURN_IF_FAILED(m_pApp->File()->ExportGoZ(pHandle, strProjectFolder, kOption));
            } else {
                kOption.m_bRelinkDefaultPolygroup = m_kChoices.bRelinkDefaultPolygroup;
                // Replaces the receiver's path set above, which therefore applies in expression
                // mode only.
                kOption.m_strSplitIniPath =
                    m_pApp->Query()->GetFolderPath(IQueryService::FOLDER_HOST_DATA) + L"QVGoZBrush\\GoZSplit_v2.ini";
                Announce(fAmount, tr("[QVGOZBursh] Exporting image:\n%1").arg(strName));
                // A folder is filled in only for a texture kind the record exports; the other
                // keeps its default.
                CGozImageFolders kFolders;
                if (kRecord.m_bExportDiffuse)
                    kFolders.m_strDiffuseFolder = kExchange.m_strDiffuse;
                if (kRecord.m_bExportDisplacement)
                    kFolders.m_strDisplacementFolder = kExchange.m_strDisplacement;
                KT_RETURN_IF_FAILED(kTextures.ExportGoZImages(pHandle, kGozNames, kFolders, kRecord));
                Announce(fAmount, tr("[QVGOZBursh] Exporting mesh:\n%1").arg(strName));
                KT_RETURN_IF_FAILED(m_pApp->File()->ExportGoZ(pHandle, kExchange.m_strExport, kOption));
                // One object can have several GoZ names, and each gets its own entry in the
                // settings, with the options of the same record.
                for (const std::wstring& strGozName : kGozNames)
                    KT_RETURN_IF_FAILED(kSettings.SetMesh(strGozName, kRecord, m_kChoices.bScaleRatio));
            }

            // Added only after the export has succeeded, so the duplicate check for the following
            // objects sees just names that are really out.
            KT_RETURN_IF_FAILED(kAllNames.Append(kGozNames));
            if (bPoseMotion) {
                for (const std::wstring& strGozName : kGozNames)
                    KT_RETURN_IF_FAILED(kPoseMotion.SaveGozPoseMotion(strGozName));
            }
        }
    }

    // The meshes reach the project folder before the settings file is written, so a failed copy
    // leaves no settings for them. Expression mode has already written its meshes there.
    if (!m_bExpressionMode) {
        KT_RETURN_IF_FAILED(kSettings.SetLayers(m_kChoices.bVellux, m_kChoices.bCreateInNewLayer));
        Announce(0.2f, tr("[QVGOZBursh] Writing goz setting"));
        KT_RETURN_IF_FAILED(CopyFolderFiles(kExchange.m_strExport, strProjectFolder, true));
        KT_RETURN_IF_FAILED(kSettings.Save(kExchange.m_strSettingsFile));
    }
    // From here on the new files stay: a failure in the hand-off below no longer restores the old
    // ones.
    kBackup.Discard();
    bReplaced = true;

    (void)m_pApp->UI()->ReportStep("AP-Step41", std::wstring(), GetDateTimeStamp().toStdWString());
    // Set only after the export is complete, so a run that failed earlier does not change the
    // receiver's pose.
    m_pPoseReceiver->SetUiPoseOption(ReceiverPose(m_kChoices));

    // Makes the order independent of the rows in the dialog. It compares character by character,
    // so Body10 comes before Body2.
    std::sort(kAllNames.begin(), kAllNames.end());
    KT_RETURN_IF_FAILED(kHandOff.WriteGoZInfoAndLaunchZBrush(kAllNames, strZBrushFolder));
    // The marker is created only after the hand-off has succeeded, so a failed launch does not
    // leave one that would block the next run. Expression mode neither checks nor creates it.
    if (!m_bExpressionMode)
        KT_RETURN_IF_FAILED(CreateFolder(kExchange.m_strBusyMarker));
    m_strPoseMotionPath.clear();
    return KTS_OK;
}
