#pragma once

// The public folder, the one well-known folder that both the GoZ exchange and the
// Pixologic files live under: the process environment value "public".

#include <QString>

#include <string>

// The public folder: the "public" value, "C:\Users\Public" when it is not set.
std::wstring PublicFolder();

// The public Pixologic folder: the "public" value, "C:\users\public" when it is not
// set, followed by "/Pixologic/". The lower-case default is the spelling the GoZ
// project paths (object list lines) have always carried; Windows compares both
// spellings as one folder.
QString PublicPixologicFolder();

// The GoZ project folder of a Pixologic folder (as PublicPixologicFolder gives it):
// strPixologicFolder + "GoZProjects/Default/" (so it ends in a separator), where the meshes handed to ZBrush and
// those it returns lie.
std::wstring GoZProjectFolder(const QString& strPixologicFolder);
