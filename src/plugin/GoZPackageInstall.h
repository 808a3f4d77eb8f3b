#pragma once

// Installation of the ZBrush-side package (the start-up script "FGGoZ.zsc" and its
// data folder "FGGoZData\" with "version.json", carried below the plug-in folder's
// "ZBScript\") into the start-up plug-in folder "ZStartup\ZPlugs64" of every
// supported ZBrush installation that lacks an up-to-date copy. Paths are in Windows
// form.

#include "plugin/GoZVersionInfo.h"

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QString>

#include <string>
#include <utility>

namespace QV {
class CGoZZBrushVersionDlg;
class CQuorvaneInterface;
} // namespace QV

// The start-up plug-in folders that receive the package, in registry order. For each
// installation k (kVersions[k] belongs to kLocations[k]; the lists must be of equal
// length): a beta ("Beta" in its Version) not listed exactly in kPackage's
// BetaZBrushVersion, or a year outside kPackage's MinZBrushVersion..MaxZBrushVersion,
// is skipped. Its folder P = location + "\ZStartup\ZPlugs64" is a target when P holds
// no installed version file (P + "\FGGoZData\version.json", the names taken from
// strPackageVersionFile) while P and location + "\ZBrush.exe" exist, or when the
// installed copy is older than the package (IsNewerGoZPackage). kTargets is emptied
// first. KTS_OK; the code of ReadGoZVersionJson when an installed version file cannot
// be read (nothing is installed then; *pFailedFile, when given, names it, and is
// emptied otherwise); KTE_OUTOFMEMORY.
KT::Result FilterSupportedZBrushInstallations(const std::wstring& strPackageVersionFile,
                                              const KT::CArrayList<std::wstring>& kLocations,
                                              const KT::CArrayList<std::wstring>& kVersions,
                                              const GoZVersionInfo& kPackage, KT::CArrayList<std::wstring>& kTargets,
                                              std::wstring* pFailedFile = nullptr);

// Replaces the package in every target folder T: deletes T's copy of the script file
// and removes T's copy of the data folder with everything in it, then copies the
// script file and the data folder into T. KTS_OK (also for no targets); KTE_FAIL
// when the script file is missing; the first removal or copy failure, targets done
// before it staying updated. On a failure *pFailedFile (when given) names the file or
// folder that failed (the script file when it is missing), else it is emptied.
KT::Result CopyGoZPackageFiles(const std::wstring& strScriptFile, const std::wstring& strDataFolder,
                               const KT::CArrayList<std::wstring>& kTargets, std::wstring* pFailedFile = nullptr);

// True when a process runs whose program file name equals strProgram without regard
// to letter case.
bool IsProcessRunning(const std::wstring& strProgram);

// The package installation before a normal export. strPluginFolder ends with a
// separator; pApp (not null) shows the messages; pVersionDlg is the plug-in's version dialog,
// created here on first use (the caller owns it and deletes it). When the package
// went into at least one installation, the user picks a registered version in the
// dialog and kChosen (passed empty) receives that installation's folder, upper-cased,
// and the year digits of its version. A running ZBrush of the GoZ-configured year,
// when that is not below the package's oldest year, must be closed first: the user
// is asked until it is closed or the answer is not Yes.
// KTS_OK: done (nothing needed installing, or installed; kChosen filled only when a
// registered version was picked). KTS_FALSE (1): the user declined to close ZBrush or
// cancelled the dialog. KTS_ABORTED (2): the registry lists no installations, or
// versions and locations do not pair up. KTE_FAIL: the package version file is
// missing, or no GoZ-configured ZBrush is registered. KTE_INVALIDDATA: the dialog
// could not be created or its form did not load (it is not shown; the package stays
// installed). Any other failure: the code of the reading or copying step.
// *pFailedFile (when given) names the package file that could not be read or
// installed (the package version file when it is missing or unreadable, an installed
// version file that cannot be read, else the first file or folder whose copy into a
// ZBrush failed); empty otherwise, so that
// KTE_FAIL with an empty name means that no GoZ-configured ZBrush was found.
KT::Result InstallGoZPackage(const QString& strPluginFolder, const QString& strHostArgument,
                             QV::CQuorvaneInterface* pApp, QV::CGoZZBrushVersionDlg*& pVersionDlg,
                             std::pair<std::wstring, std::wstring>& kChosen, std::wstring* pFailedFile = nullptr);
