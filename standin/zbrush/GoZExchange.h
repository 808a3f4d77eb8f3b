#pragma once

// What the stand-in ZBrush and the GoZ application programs know of the GoZ exchange:
// the public Pixologic folder (environment setting "public", default
// "C:\Users\Public", + "\Pixologic\"), the GoZ application folder of the host with its
// "GoZ_Info.txt", the object list, and the exchange folders below the public
// documents. Paths are in Windows form; the platform layer maps them.

#include <string>
#include <vector>

namespace zbrush {

std::wstring PublicFolder();
std::wstring PixologicFolder();
// PixologicFolder() + "GoZApps\Figmora\".
std::wstring ApplicationFolder();

// The value of a "KEY = VALUE" line of the file (blanks around both dropped); empty
// when the file or key is missing.
std::wstring ReadInfoValue(const std::wstring& strFile, const std::string& strKey);

// The object list's path (from "GOZ_OBJECT_LIST"), empty when unknown.
std::wstring ObjectListPath();
// The white-space-separated entries of the object list, without extension.
std::vector<std::wstring> ReadObjectList();
// Writes the entries, one per line.
bool WriteObjectList(const std::vector<std::wstring>& kEntries);

// The exchange folder (...\ZBrushData<tag>\Temp\FGGoZ) whose "GoZ.json" was written
// last; empty when there is none.
std::wstring FindExchangeFolder();

// The file bytes; empty when the file cannot be read.
std::string ReadBytes(const std::wstring& strPath);
bool WriteBytes(const std::wstring& strPath, const std::string& strBytes);

} // namespace zbrush
