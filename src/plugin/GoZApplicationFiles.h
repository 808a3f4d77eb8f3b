#pragma once

// Deployment of the GoZ application files: the package's "Figmora/" folder (the return
// program "GoZBrushToFG.exe", "GoZ_Config.txt", "GoZ_Info.txt" and the other files
// ZBrush's GoZ starts) into the host's GoZ application folder "GoZApps/Figmora/" of
// the public Pixologic folder, with the "PATH" line of "GoZ_Config.txt" pointing at
// the running host program. Paths are in Windows form; folders end with a separator.

#include "foundation/Result.h"

#include <QString>

namespace QV {
class CQuorvaneInterface;
}

// Copies every regular file directly in strPluginFolder + "Figmora/" into
// strPixologicFolder + "GoZApps/Figmora/", creating that folder when missing.
// Files already there are kept, unless bForce is set or the deployed
// "GoZBrushToFG.exe" was last modified before 14 August 2018 (local time): then every
// file is replaced. "GoZ_Config.txt" is written line by line, each line whose text
// before its first "=" is "PATH" (blanks around it ignored) replaced by
// PATH = "<current folder>\Figmora.exe", every line ending with a line break.
// Nothing is done, with KTS_OK, when the Pixologic folder or ZBrush's
// "GoZBrush/GoZBrushFromApp.exe" is missing and messages are off.
// With pMessageHost (may be null: no messages) each failure is shown in the host's
// message box. KTS_OK, or KTE_FAIL when ZBrush's GoZ is missing (with messages), the
// folder cannot be created or a file cannot be copied or written; files deployed
// before a failure stay.
KT::Result DeployGoZApplicationFiles(const QString& strPluginFolder, const QString& strPixologicFolder, bool bForce,
                                     QV::CQuorvaneInterface* pMessageHost);

// The first-time deployment, once per user: when the user's Qt settings of the host
// (CRegistryInfo's company and product) hold no "FGGoz/ForceCopy", writes it (0) and
// deploys with every file replaced and no messages. KTS_OK when the flag was there or
// the deployment worked or had nothing to do; KTE_FAIL when it failed. The flag is
// written first, so a failed first deployment is not retried at later starts.
KT::Result DeployGoZApplicationFilesFirstTime(const QString& strPluginFolder, const QString& strPixologicFolder);
