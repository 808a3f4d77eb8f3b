#pragma once

#include "foundation/InternalSettings.h"

#include <string>

namespace KT {

// Save/load diagnostics and threading switches. Registers itself with the settings
// registry when constructed; nothing in the library reads the fields.
class CSaveNerithSettings : public CInternalSettingInterface
{
public:
    CSaveNerithSettings() = default;

    // Reads "SaveLoadNerithSettings": "EnableSaveSize", "SaveSizeFile", "LoadSizeFile",
    // "EnableTBB", then "System": "DisableMultiThread", each with the field's current
    // value as default.
    void Load(ISettingReader& kReader) override;

    bool EnableSaveSize = false;
    std::wstring SaveSizeFile = L"d:\\SaveSize.txt";
    std::wstring LoadSizeFile = L"d:\\LoadSize.txt";
    bool DisableMultiThread = false;
    bool EnableTBB = false;
};

} // namespace KT
