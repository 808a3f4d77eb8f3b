/*
 * Brings the ZBrush-side package into the registered ZBrush installations that need it and lets
 * the user pick one of them. InstallSteps holds the sequence: read the package version, list the
 * installations, filter them into target folders, have a running ZBrush closed, copy, then show
 * the version dialog. Installations travel as two parallel lists, locations and versions, matched
 * by index. The public functions wrap the inner ones in KT::Guarded and hand out the name of the
 * failing file afterwards, whatever the result. The filter only reads, so nothing on disk changes
 * before the copy step.
 */
#include "plugin/GoZPackageInstall.h"

#include "plugin/GoZZBrushVersionDlg.h"
#include "plugin/ZBrushDiscovery.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

#include "win32/Process.h"

#include <QObject>

#include <cassert>
#include <new>

namespace {

// Neither constant has a separator at its ends; the code that builds a path adds them.
const wchar_t kPluginsSubFolder[] = L"ZStartup\\ZPlugs64";
const wchar_t kZBrushProgram[] = L"ZBrush.exe";

bool IsListed(const KT::CArrayList<std::wstring>& kList, const std::wstring& strText)
{
    // The match is exact, including letter case and blanks.
    for (const std::wstring& strEntry : kList)
        if (strEntry == strText)
            return true;
    return false;
}

// A listed beta is only let past the first test; its year must still lie in the range. Both bounds
// are included: with 2019 to 2022, the year 2022 passes and 2023 does not.
bool IsSupported(const std::wstring& strVersion, const GoZVersionInfo& kPackage)
{
    if (strVersion.find(L"Beta") != std::wstring::npos && !IsListed(kPackage.BetaZBrushVersion, strVersion))
        return false;
    const int nYear = VersionTagYear(NormalizeZBrushVersion(strVersion));
    return nYear >= kPackage.MinZBrushVersion && nYear <= kPackage.MaxZBrushVersion;
}

// Asks the user to close the running ZBrush, and again after each Yes while it still
// runs. False when the answer is anything but Yes.
bool WaitForZBrushClosed(QV::CQuorvaneInterface* pApp)
{
    // The caller has already seen ZBrush running, so the question comes before the first test
    // here. A Yes while it is still open brings the box back at once.
    do {
        const int32_t nAnswer = pApp->UI()->MessageBox(
            QObject::tr(
                "[QVGOZBursh] Going to install Vellux to ZBrush.\n Please close ZBrush to continue installation."),
            QStringLiteral("Vellux"), 0, QV::IUIService::ICON_WARNING,
            QV::IUIService::BUTTON_YES | QV::IUIService::BUTTON_NO, QV::IUIService::BUTTON_YES, QString());
        if (nAnswer != QV::IUIService::BUTTON_YES)
            return false;
    } while (IsProcessRunning(kZBrushProgram));
    return true;
}

// The plug-in's version dialog, created and set up on first use. A dialog whose form
// did not load is not kept: it would show nothing to choose from.
KT::Result PrepareVersionDialog(const QString& strPluginFolder, const QString& strHostArgument,
                                QV::CQuorvaneInterface* pApp, QV::CGoZZBrushVersionDlg*& pVersionDlg)
{
    // A dialog kept from an earlier call is reused as it is, so the folder and host argument
    // matter only until the first successful set-up.
    if (pVersionDlg != nullptr)
        return KTS_OK;
    QV::CGoZZBrushVersionDlg* pCreated = new (std::nothrow) QV::CGoZZBrushVersionDlg(nullptr);
    if (pCreated == nullptr)
        return KTE_INVALIDDATA;
    if (!KTOK(pCreated->Initialize(strPluginFolder, strHostArgument, pApp))) {
        // pVersionDlg is still null at this point, so the next installation tries to create the
        // dialog again.
        delete pCreated;
        return KTE_INVALIDDATA;
    }
    pVersionDlg = pCreated;
    return KTS_OK;
}

KT::Result InstallSteps(const QString& strPluginFolder, const QString& strHostArgument, QV::CQuorvaneInterface* pApp,
                        QV::CGoZZBrushVersionDlg*& pVersionDlg, std::pair<std::wstring, std::wstring>& kChosen,
                        std::wstring& strFailedFile)
{
    const std::wstring strPackage = strPluginFolder.toStdWString() + L"ZBScript\\";
    const std::wstring strVersionFile = strPackage + L"FGGoZData\\version.json";
    const std::wstring strScriptFile = strPackage + L"FGGoZ.zsc";
    const std::wstring strDataFolder = strPackage + L"FGGoZData\\";
    if (!IsPathExist(strVersionFile)) {
        strFailedFile = strVersionFile;
        return KTE_FAIL;
    }

    KT::CArrayList<std::wstring> kLocations, kVersions;
    if (!KTOK(EnumerateZBrushInstallations(kLocations, kVersions)))
        return KTE_FAIL;
    // The lists are matched by index from here on, so unequal lengths would pair a version with
    // the wrong folder.
    if (kLocations.IsEmpty() || kVersions.IsEmpty() || kLocations.GetCount() != kVersions.GetCount())
        return KTS_ABORTED;

    GoZVersionInfo kPackage;
    KT::Result r = ReadGoZVersionJson(strVersionFile, kPackage);
    if (!KTOK(r)) {
        strFailedFile = strVersionFile;
        return r;
    }
    KT::CArrayList<std::wstring> kTargets;
    r = FilterSupportedZBrushInstallations(strVersionFile, kLocations, kVersions, kPackage, kTargets, &strFailedFile);
    if (!KTOK(r))
        return r;
    // With nothing to install the user is neither asked to close ZBrush nor shown the dialog, and
    // kChosen stays as passed.
    if (kTargets.IsEmpty())
        return KTS_OK;

    std::wstring strConfiguredLocation, strConfiguredTag;
    if (!KTOK(GetGoZConfiguredZBrush(strConfiguredLocation, strConfiguredTag)) || strConfiguredLocation.empty())
        return KTE_FAIL;
    // The tests run from left to right, so the question appears only when ZBrush runs and the
    // configured year is high enough. Declining it leaves all installations untouched.
    if (IsProcessRunning(kZBrushProgram) && VersionTagYear(strConfiguredTag) >= kPackage.MinZBrushVersion &&
        !WaitForZBrushClosed(pApp))
        return KTS_FALSE;

    // Copying comes before the dialog, so cancelling the dialog does not undo the installation.
    KT_RETURN_IF_FAILED(CopyGoZPackageFiles(strScriptFile, strDataFolder, kTargets, &strFailedFile));

    KT_RETURN_IF_FAILED(PrepareVersionDialog(strPluginFolder, strHostArgument, pApp, pVersionDlg));
    // The dialog offers all registered versions, not just those that received the package.
    pVersionDlg->SetVersionList(kVersions);
    if (pVersionDlg->exec() == 0)
        return KTS_FALSE;

    std::wstring strSelected;
    pVersionDlg->GetSelectedVersion(strSelected);
    // If two installations carry the same version text, the first in the list is taken. A
    // selection that matches none leaves kChosen unchanged and still counts as done.
    for (size_t i = 0; i < kVersions.GetCount(); ++i) {
        if (kVersions[i] != strSelected)
            continue;
        // The folder is appended to what kChosen.first holds, which is why it must be passed in
        // empty: "" and C:\ZBrush give C:\ZBRUSH.
        kChosen.first = ToUpper(kChosen.first + kLocations[i], std::locale::classic());
        kChosen.second = NormalizeZBrushVersion(strSelected);
        break;
    }
    return KTS_OK;
}

KT::Result FilterTargets(const std::wstring& strPackageVersionFile, const KT::CArrayList<std::wstring>& kLocations,
                         const KT::CArrayList<std::wstring>& kVersions, const GoZVersionInfo& kPackage,
                         KT::CArrayList<std::wstring>& kTargets, std::wstring& strFailedFile)
{
    // Keeps the last folder and the file name: ...\ZBScript\FGGoZData\version.json becomes
    // FGGoZData\version.json, the same place below a plug-in folder.
    const std::wstring strInstalledVersionFile =
        GetFileName(GetFolderPart(strPackageVersionFile)) + L"\\" + GetFileName(strPackageVersionFile);
    // Stopping at the shorter list keeps both indexes valid where assert is compiled out.
    for (size_t k = 0; k < kLocations.GetCount() && k < kVersions.GetCount(); ++k) {
        if (!IsSupported(kVersions[k], kPackage))
            continue;
        const std::wstring strPlugins = kLocations[k] + L"\\" + kPluginsSubFolder;
        const std::wstring strInstalled = strPlugins + L"\\" + strInstalledVersionFile;
        bool bTarget = false;
        if (!IsPathExist(strInstalled)) {
            bTarget = IsFileExist(strPlugins) && IsPathExist(kLocations[k] + L"\\" + kZBrushProgram);
        } else {
            GoZVersionInfo kInstalled;
            const KT::Result r = ReadGoZVersionJson(strInstalled, kInstalled);
            if (!KTOK(r)) {
                // One unreadable installed file ends the whole pass. Folders found earlier remain
                // in kTargets, so the result must be checked before the list is used.
                strFailedFile = strInstalled;
                return r;
            }
            bTarget = IsNewerGoZPackage(kPackage, kInstalled);
        }
        if (bTarget) {
            KT_RETURN_IF_FAILED(kTargets.Add(strPlugins));
        }
    }
    return KTS_OK;
}

KT::Result CopyPackage(const std::wstring& strScriptFile, const std::wstring& strDataFolder,
                       const KT::CArrayList<std::wstring>& kTargets, std::wstring& strFailedFile)
{
    // Tested ahead of the loop, so that no target loses its installed copy when there is no script
    // to put in its place.
    if (!IsPathExist(strScriptFile)) {
        strFailedFile = strScriptFile;
        return KTE_FAIL;
    }
    const std::wstring strScriptName = GetFileName(strScriptFile);
    const std::wstring strDataName = GetFileName(RemoveTrailingSlash(strDataFolder));
    for (const std::wstring& strTarget : kTargets) {
        const std::wstring strInstalledScript = strTarget + L"\\" + strScriptName;
        // A failed deletion does not end the work here; the copy of the script below decides
        // whether this target fails.
        if (IsPathExist(strInstalledScript))
            (void)DeleteFile(strInstalledScript, false);
        const std::wstring strInstalledData = strTarget + L"\\" + strDataName + L"\\";
        KT::Result r = KTS_OK;
        // Removing the old folder first keeps files that the new package no longer has from
        // staying behind.
        if (IsPathExist(strInstalledData))
            r = RemoveFolder(strInstalledData, true);
        if (!KTOK(r)) {
            strFailedFile = strInstalledData;
            return r;
        }
        r = CopyFile(strScriptFile, strInstalledScript, true);
        if (!KTOK(r)) {
            strFailedFile = strInstalledScript;
            return r;
        }
        // The destination is the plug-in folder, not strInstalledData: the data folder arrives
        // there under its own name.
        r = CopyFolder(strDataFolder, strTarget, false);
        if (!KTOK(r)) {
            strFailedFile = strInstalledData;
            return r;
        }
    }
    return KTS_OK;
}

} // namespace

KT::Result FilterSupportedZBrushInstallations(const std::wstring& strPackageVersionFile,
                                              const KT::CArrayList<std::wstring>& kLocations,
                                              const KT::CArrayList<std::wstring>& kVersions,
                                              const GoZVersionInfo& kPackage, KT::CArrayList<std::wstring>& kTargets,
                                              std::wstring* pFailedFile)
{
    assert(kLocations.GetCount() == kVersions.GetCount());
    (void)kTargets.RemoveAll();
    // A local string collects the name, so pFailedFile may be null and a name from an earlier call
    // is overwritten with empty text on success.
    std::wstring strFailedFile;
    const KT::Result r = KT::Guarded(
        [&] { return FilterTargets(strPackageVersionFile, kLocations, kVersions, kPackage, kTargets, strFailedFile); });
    if (pFailedFile)
        *pFailedFile = strFailedFile;
    return r;
}

KT::Result CopyGoZPackageFiles(const std::wstring& strScriptFile, const std::wstring& strDataFolder,
                               const KT::CArrayList<std::wstring>& kTargets, std::wstring* pFailedFile)
{
    std::wstring strFailedFile;
    const KT::Result r =
        KT::Guarded([&] { return CopyPackage(strScriptFile, strDataFolder, kTargets, strFailedFile); });
    if (pFailedFile)
        *pFailedFile = strFailedFile;
    return r;
}

bool IsProcessRunning(const std::wstring& strProgram)
{
    // The win32 qualifier matters: without it this function would call itself.
    return win32::IsProcessRunning(strProgram);
}

KT::Result InstallGoZPackage(const QString& strPluginFolder, const QString& strHostArgument,
                             QV::CQuorvaneInterface* pApp, QV::CGoZZBrushVersionDlg*& pVersionDlg,
                             std::pair<std::wstring, std::wstring>& kChosen, std::wstring* pFailedFile)
{
    assert(pApp != nullptr);
    std::wstring strFailedFile;
    // pVersionDlg and kChosen go in by reference, so a dialog created before a later cancel is
    // kept for the next call.
    const KT::Result r = KT::Guarded(
        [&] { return InstallSteps(strPluginFolder, strHostArgument, pApp, pVersionDlg, kChosen, strFailedFile); });
    if (pFailedFile)
        *pFailedFile = strFailedFile;
    return r;
}
