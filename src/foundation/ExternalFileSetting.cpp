/*
 * Defines the one settings object and fills it from a reader. A repeated Load passes the values
 * left by the former one as defaults, not the initial values of the header.
 */
#include "foundation/ExternalFileSetting.h"

namespace KT {

CExternalFileSetting g_ExternalFileSetting;

void CExternalFileSetting::Load(ISettingReader& kReader)
{
    static const std::wstring s_strSection = L"ExternalFileManager";
    ExportSearchProcess = kReader.ReadBool(s_strSection, L"ExportSearchProcess", ExportSearchProcess);
    ExportFile = kReader.ReadString(s_strSection, L"ExportFile", ExportFile);
    EnableOptimizePathSearch = kReader.ReadBool(s_strSection, L"EnableOptimizePathSearch", EnableOptimizePathSearch);
    RecordFoundPathFromSearchFile =
        kReader.ReadBool(s_strSection, L"RecordFoundPathFromSearchFile", RecordFoundPathFromSearchFile);
}

} // namespace KT
