#pragma once

#include <string>

namespace standin {

// The sizes the stand-in host offers for returned textures.
inline constexpr int kHostTextureSizes[] = {1024, 2048, 4096};

// Writes the host data folder's files that the plug-in reads:
// "QVGoZBrush\GoZTextureSize.ini" with section "GoZTextureSize", "Count" and
// "Size0".. of kHostTextureSizes. strHostDataFolder ends in a separator (Windows
// form). False when a file cannot be written.
bool WriteHostDataFiles(const std::wstring& strHostDataFolder);

} // namespace standin
