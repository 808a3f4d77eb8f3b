// The export run behind the GoZ button.
#include "export/FGToZBrushDlg.h"

#include "export/GozExchangeFolders.h"
#include "export/GozHandOff.h"
#include "export/GozMeshNames.h"
#include "export/GozPoseMotion.h"
#include "export/GozSettingsFile.h"
#include "export/GozSplit.h"
#include "export/GozTextureExport.h"
#include "import/ZBrushToFG.h"
#include "plugin/ZBrushDiscovery.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/DateTimeStamp.h"
#include "foundation/FileOperations.h"
#include "foundation/PathUtils.h"
#include "foundation/ProgressAdapter.h"
#include "foundation/ScopeExit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>

#include <algorithm>

namespace QV {

namespace {

constexpr KT::Result CANCELLED_AT_WARNING{1};
constexpr KT::Result EXCHANGE_BUSY{2};

std::wstring Tr(const char* pszText)
{
    return FGToZBrushDlg::tr(pszText).toStdWString();
}

std::wstring TrName(const char* pszText, const std::wstring& strName)
{
    return FGToZBrushDlg::tr(pszText).arg(QString::fromStdWString(strName)).toStdWString();
}

} // namespace

KT::Result FGToZBrushDlg::ConfirmExportWarnings()
try {
    const QString strCaption = QStringLiteral("Vellux");
    const int32_t nButtons = IUIService::BUTTON_OK | IUIService::BUTTON_CANCEL;
    if (m_bMaterialWithoutDiffuse) {
        const int32_t nAnswer = m_pApp->UI()->MessageBox(
            tr("[QVGOZBursh] Some material has no diffuse, which may cause different visual result in zbrush."),
            strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, QString());
        if (nAnswer != IUIService::BUTTON_OK)
            return CANCELLED_AT_WARNING;
    }
    if (!m_kUvOutOfRangeMeshes.IsEmpty()) {
        QStringList kNames;
        for (const QString& strName : m_kUvOutOfRangeMeshes)
            kNames.append(strName);
        const int32_t nAnswer = m_pApp->UI()->MessageBox(
            tr("[QVGOZBursh] Some meshes have uv out of range 0~1, which may cause unexpected result after zbrush bake "
               "polypaint to diffuse."),
            strCaption, 0, IUIService::ICON_WARNING, nButtons, IUIService::BUTTON_OK, kNames.join(","));
        if (nAnswer != IUIService::BUTTON_OK)
            return CANCELLED_AT_WARNING;
    }
    return KTS_OK;
}
catch (...)
{
    return KTE_OUTOFMEMORY;
}

KT::Result FGToZBrushDlg::RemoveLodMeshes()
try {
    KT::CArrayList<KT::CHandle*> kRemove;
    for (const CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        KT::CArrayList<KT::CHandle*> kLods;
        KT::Result r = m_pApp->Query()->GetLodMeshes(kRecord.m_pObject, kLods);
        if (!KTOK(r))
            return r;
        if (!kLods.IsEmpty()) {
            r = kRemove.Add(kRecord.m_pObject);
            if (!KTOK(r))
                return r;
        }
    }
    if (kRemove.IsEmpty())
        return KTS_OK;
    (void)m_pApp->UI()->MessageBox(tr("[QVGoZBursh] Lod mesh will remove."), QString(), 0, IUIService::ICON_WARNING,
                                   IUIService::BUTTON_OK, 0, QString());
    return m_pApp->Edit()->DeleteObjects(kRemove, true, true, true);
} catch (...) {
    return KTE_OUTOFMEMORY;
}

void FGToZBrushDlg::RemoveSkippedMeshInfos(CGozExportMeshInfoList& kRecords)
{
    for (size_t i = kRecords.GetCount(); i-- > 0;) {
        if (kRecords[i].GetActiveAction() == EGozExportAction::Skip)
            (void)kRecords.RemoveAt(i);
    }
}

KT::Result FGToZBrushDlg::OnGoZ()
{
    // The cache belongs to one run: a failed run never hands its pose to the next.
    m_strPoseMotionPath.clear();
    try {
        return RunExport();
    } catch (...) {
        return KTE_OUTOFMEMORY;
    }
}

KT::Result FGToZBrushDlg::RunExport()
{
    KT::Result r = ConfirmExportWarnings();
    if (r != KTS_OK)
        return r;
    // The run hands the pose to the receiver and asks it for the split settings; without
    // one it stops before it touches a file or a host object.
    if (!m_pPoseReceiver)
        return KTE_INVALIDDATA;

    const std::wstring strProjectFolder = AddTrailingBackslash((m_strPixologicFolder + "GoZProjects/Default/").toStdWString());

    std::wstring strZBrushFolder = m_strZBrushFolder;
    std::wstring strVersionTag = m_strZBrushVersion;
    if (strZBrushFolder.empty() || strVersionTag.empty()) {
        r = GetGoZConfiguredZBrush(strZBrushFolder, strVersionTag);
        if (!KTOK(r))
            r = GetNewestZBrush(strZBrushFolder, strVersionTag);
        if (!KTOK(r))
            return r;
    }
    const CGozExchangeFolders kExchange(strVersionTag);

    if (!m_bExpressionMode && IsFileExist(kExchange.m_strBusyMarker)) {
        (void)m_pApp->UI()->MessageBox(tr("[QVGOZBursh] ZBrush still running GoZ, please wait."), QString(), 0,
                                       IUIService::ICON_WARNING, IUIService::BUTTON_OK, 0, QString());
        return EXCHANGE_BUSY;
    }

    const bool bProgressShown = !m_bExpressionMode && m_pApp->Query()->ShowProgress(true, 0, true);
    KT::CProgress* pProgress = m_pApp->Query()->GetProgress();
    KT::CProgressAdapter kProgress(pProgress);
    const bool bShowSteps = !m_bExpressionMode && pProgress;
    if (bShowSteps) {
        (void)pProgress->SetValue(0.1f);
        kProgress.SetText(Tr("[QVGOZBursh] Preparing data info for goz."));
    }
    const CScopeExit kCloseProgress([&] {
        if (bProgressShown)
            (void)m_pApp->Query()->ShowProgress(false, 0, true);
        if (bShowSteps)
            (void)pProgress->Step(true);
    });
    const auto Announce = [&](float fAmount, const std::wstring& strText) {
        if (m_bExpressionMode)
            return;
        (void)kProgress.SetProgress(fAmount);
        kProgress.SetText(strText);
    };

    r = RemoveLodMeshes();
    if (!KTOK(r))
        return r;
    r = PrepareSplitAndPose();
    if (!KTOK(r))
        return r;
    CGozSplitNames kSplit;
    kSplit.pSplitAvatar = m_pSplitAvatar;
    kSplit.nSplitState = m_nSplitState;
    kSplit.kSplitPartNames = m_kSplitPartNames;
    kSplit.kTeethMeshNames = m_kTeethMeshNames;
    KT::CArrayList<std::wstring> kTakenNames;
    r = CollectGoZNames(m_pApp, m_kGozProjectFiles, m_kMeshInfos, kSplit, kTakenNames);
    if (!KTOK(r))
        return r;
    RemoveSkippedMeshInfos(m_kMeshInfos);

    Announce(0.1f, Tr("[QVGOZBursh] Finding zbrush exe."));
    r = kExchange.Recreate();
    if (!KTOK(r))
        return r;

    const bool bPoseMotion = m_pApp->Avatar()->GetCurrentAvatar() && m_kUi.qtCurrentPoseRadioButton->isChecked();
    const bool bScaleRatio = m_kUi.qtScaleRatioCheckBox->isChecked();
    const CGozHandOff kHandOff(m_pApp, m_strPixologicFolder, m_strPluginDataFolder, m_bExpressionMode);
    const GozObjectListReader fnReadObjectList = [&](KT::CArrayList<std::wstring>& kList) {
        return kHandOff.ReadGoZObjectList(kList);
    };
    CGozTextureExport kTextures(m_pApp, m_kNormalToHeight, m_kUi.qtConvertWrinkleDetailCheckBox->isChecked());
    CGozPoseMotion kPoseMotion(m_pApp, m_strPixologicFolder, m_pPoseReceiver->GetSaveMotionPlusEnum(),
                               m_strPoseMotionPath);
    CGozSettingsFile kSettings;
    KT::CArrayList<std::wstring> kAllNames;
    const float fRecords = static_cast<float>(m_kMeshInfos.GetCount());

    for (CGozExportMeshInfo& kRecord : m_kMeshInfos) {
        const float fAmount = 0.2f / static_cast<float>(kRecord.m_kObjectList.GetCount()) / fRecords;
        for (KT::CHandle* pHandle : kRecord.m_kObjectList) {
            const std::wstring strName = m_pApp->Query()->HandleName(pHandle);
            Announce(fAmount, TrName("[QVGOZBursh] Checking goz mesh name:\n%1", strName));

            KT::CArrayList<std::wstring> kGozNames;
            r = GetGozNamesOfHandle(m_pApp, kRecord, pHandle, kSplit, fnReadObjectList, kTakenNames, kGozNames);
            if (!KTOK(r))
                return r;
            if (kRecord.GetActiveAction() == EGozExportAction::Relink) {
                for (const std::wstring& strGozName : kGozNames) {
                    for (const wchar_t* pszExtension : {L".GoZ", L".qMotionPlus", L".ktMotion"})
                        (void)DeleteFile(strProjectFolder + strGozName + pszExtension, false);
                }
            }

            CGozExportOption kOption;
            kOption.m_kGozNames = kGozNames;
            kOption.m_nSplit = 0;
            kOption.m_nPose = m_ePoseOption;
            kOption.m_bScaleRatio = bScaleRatio;
            kOption.m_strSplitIniPath = m_pPoseReceiver->GetSplitIniPath();
            if (IsSplitAvatar(pHandle))
                kOption.m_nSplit = m_nSplitState;
            else if (kRecord.m_bTeethMesh)
                kOption.m_nSplit = EGozSplit::TeethMesh;

            if (m_bExpressionMode) {
                r = m_pApp->File()->ExportGoZ(pHandle, strProjectFolder, kOption);
                if (!KTOK(r))
                    return r;
            } else {
                kOption.m_bRelinkDefaultPolygroup = m_kUi.qtRelinkDefaultPolygroupCheckBox->isChecked();
                kOption.m_strSplitIniPath = m_pApp->Query()->GetFolderPath(8) + L"QVGoZBrush\\GoZSplit_v2.ini";
                Announce(fAmount, TrName("[QVGOZBursh] Exporting image:\n%1", strName));
                CGozImageFolders kFolders;
                if (kRecord.m_bExportDiffuse)
                    kFolders.m_strDiffuseFolder = kExchange.m_strDiffuse;
                if (kRecord.m_bExportDisplacement)
                    kFolders.m_strDisplacementFolder = kExchange.m_strDisplacement;
                r = kTextures.ExportGoZImages(pHandle, kGozNames, kFolders, kRecord);
                if (!KTOK(r))
                    return r;
                Announce(fAmount, TrName("[QVGOZBursh] Exporting mesh:\n%1", strName));
                r = m_pApp->File()->ExportGoZ(pHandle, kExchange.m_strExport, kOption);
                if (!KTOK(r))
                    return r;
                for (const std::wstring& strGozName : kGozNames) {
                    r = kSettings.SetMesh(strGozName, kRecord, bScaleRatio);
                    if (!KTOK(r))
                        return r;
                }
            }

            r = kAllNames.Append(kGozNames);
            if (!KTOK(r))
                return r;
            if (bPoseMotion) {
                for (const std::wstring& strGozName : kGozNames) {
                    r = kPoseMotion.SaveGozPoseMotion(strGozName);
                    if (!KTOK(r))
                        return r;
                }
            }
        }
    }

    if (!m_bExpressionMode) {
        r = kSettings.SetLayers(m_kUi.qtVelluxCheckBox->isChecked(), m_kUi.qtCreateinNewLayerCheckBox->isChecked());
        if (!KTOK(r))
            return r;
        Announce(0.2f, Tr("[QVGOZBursh] Writing goz setting"));
        r = CopyFolderFiles(kExchange.m_strExport, strProjectFolder, true);
        if (!KTOK(r))
            return r;
        r = kSettings.Save(kExchange.m_strSettingsFile);
        if (!KTOK(r))
            return r;
    }

    (void)m_pApp->UI()->ReportStep("AP-Step41", std::wstring(), GetDateTimeStamp().toStdWString());

    int32_t ePose = EGozPoseOption::NoPose;
    if (m_kUi.qtTPoseRadioButton->isChecked())
        ePose = EGozPoseOption::TPose;
    else if (m_kUi.qtBindPoseRadioButton->isChecked())
        ePose = EGozPoseOption::BindPose;
    else if (m_kUi.qtCurrentPoseRadioButton->isChecked())
        ePose = EGozPoseOption::CurrentPose;
    m_pPoseReceiver->SetUiPoseOption(ePose);

    std::sort(kAllNames.begin(), kAllNames.end());
    r = kHandOff.WriteGoZInfoAndLaunchZBrush(kAllNames, strZBrushFolder);
    if (!KTOK(r))
        return r;
    if (!m_bExpressionMode) {
        r = CreateFolder(kExchange.m_strBusyMarker);
        if (!KTOK(r))
            return r;
    }
    m_strPoseMotionPath.clear();
    hide();
    return KTS_OK;
}

} // namespace QV
