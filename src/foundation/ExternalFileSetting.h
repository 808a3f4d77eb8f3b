#pragma once

#include "foundation/InternalSettings.h"

#include <string>

namespace KT {

// Switches of the external-file search, section "ExternalFileManager". The settings
// interface is not a public base: hosts reach the object only through the registry.
class CExternalFileSetting : private CInternalSettingInterface
{
public:
    CExternalFileSetting() = default;

    // Reads, in this order and each with the field's current value as default:
    // "ExportSearchProcess" (bool), "ExportFile" (string), "EnableOptimizePathSearch"
    // (bool), "RecordFoundPathFromSearchFile" (bool).
    void Load(ISettingReader& kReader) override;

    bool ExportSearchProcess = false;
    std::wstring ExportFile = L"D:\\ExternalFileSearchProcess.txt";
    bool EnableOptimizePathSearch = true;
    bool RecordFoundPathFromSearchFile = true;
};

// The library's one instance, made when the library loads and registered then.
extern CExternalFileSetting g_ExternalFileSetting;

} // namespace KT
