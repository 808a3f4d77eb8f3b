/*
 * Fills the save, load and threading switches from a settings reader; each read hands in the
 * field's own value as the default, so a repeated Load starts from the previous result.
 */
#include "framework/SaveNerithSettings.h"

namespace KT {

void CSaveNerithSettings::Load(ISettingReader& kReader)
{
    const std::wstring strSection = L"SaveLoadNerithSettings";
    EnableSaveSize = kReader.ReadBool(strSection, L"EnableSaveSize", EnableSaveSize);
    SaveSizeFile = kReader.ReadString(strSection, L"SaveSizeFile", SaveSizeFile);
    LoadSizeFile = kReader.ReadString(strSection, L"LoadSizeFile", LoadSizeFile);
    EnableTBB = kReader.ReadBool(strSection, L"EnableTBB", EnableTBB);
    DisableMultiThread = kReader.ReadBool(L"System", L"DisableMultiThread", DisableMultiThread);
}

} // namespace KT
