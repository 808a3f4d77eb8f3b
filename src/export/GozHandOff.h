#pragma once

// The files that tell ZBrush's GoZ exchange what to load, and the start of ZBrush.
// Folders are Qt strings in Windows form ending in a separator; the GoZ application
// folder A is the Pixologic folder + "GoZApps/Figmora/".
//
// Object list file (A + the "GOZ_OBJECT_LIST" value of A + "GoZ_Info.txt"): 8-bit text,
// one line per GoZ name, Pixologic folder + "GoZProjects/Default/" + name with every
// '/' turned into '\', then "\n". Lines hold no white space; readers split on it and
// add ".GoZ" to each token.

#include "foundation/Containers.h"
#include "foundation/Result.h"

#include <QString>

#include <string>

namespace QV {
class CQuorvaneInterface;
}

// A value of "GoZ_Info.txt" taken as a path inside the GoZ application folder
// strFolder: strPath = strFolder + the value. KTE_INVALIDARG (strPath unchanged) for a
// value that is absolute (a leading separator, or a ':' anywhere) or whose ".."
// components climb out of the folder.
KT::Result ResolveInApplicationFolder(const std::wstring& strFolder, const std::wstring& strValue,
                                      std::wstring& strPath);

class CGozHandOff
{
public:
    // pApp is lent for the object's lifetime. strPluginDataFolder holds
    // "GoZCommand.zsc"; bExpressionMode starts the GoZ program instead of ZBrush.
    CGozHandOff(QV::CQuorvaneInterface* pApp, QString strPixologicFolder, QString strPluginDataFolder,
                bool bExpressionMode);

    // The GoZ application folder A (Windows form, ends in '/').
    std::wstring GetApplicationFolder() const;

    // Writes the "PATH" key of A + "GoZ_Config.txt" (the host program of the registry
    // value HKLM\SOFTWARE\Kestaran\Figmora\4.0 "Main Program", in double quotes),
    // Pixologic + "GoZBrush/GoZ_Application.txt" ("Figmora", no line end) and the
    // object list (kSortedNames in the order given), then starts the
    // "MAKEOBJECTPATH_COMMAND" program of A and, in normal mode,
    // strZBrushFolder + "/ZBrush.exe" with the one argument plug-in data folder +
    // "GoZCommand.zsc", in expression mode the "GOZBRUSH_COMMAND" program of A.
    // Programs start detached with an argument list; nothing waits for them.
    // KTE_INVALIDARG before anything is written or started when one of the three
    // "GoZ_Info.txt" values is refused by ResolveInApplicationFolder or an object-list
    // line would hold white space. KTE_FAIL when "GOZ_OBJECT_LIST" is missing (nothing
    // written), when "GoZ_Config.txt" is missing, a file cannot be opened, a key of the
    // two programs is missing, or the program to start last does not exist (all files
    // are written then); the registry read's code. Files written before a failure stay.
    KT::Result WriteGoZInfoAndLaunchZBrush(const KT::CArrayList<std::wstring>& kSortedNames,
                                           const std::wstring& strZBrushFolder) const;

    // Appends one entry per white-space-separated token of the object list, ".GoZ"
    // appended. KTE_FAIL when "GOZ_OBJECT_LIST" is missing or the list cannot be
    // opened; KTE_INVALIDARG when its value is refused as above; KTE_INVALIDDATA when a
    // token holds a NUL byte (the entries of the tokens before it stay); an add's code.
    KT::Result ReadGoZObjectList(KT::CArrayList<std::wstring>& kObjectList) const;

private:
    // The raw result of the profile read and the value (empty when none).
    KT::Result ReadInfoKey(const wchar_t* pszKey, std::wstring& strValue) const;
    // ReadInfoKey, then the value resolved in A when the key is there.
    KT::Result ReadInfoPath(const wchar_t* pszKey, std::wstring& strPath) const;

    QV::CQuorvaneInterface* m_pApp;
    QString m_strPixologicFolder;
    QString m_strPluginDataFolder;
    bool m_bExpressionMode;
};
