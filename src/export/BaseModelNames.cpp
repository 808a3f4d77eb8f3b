/*
 * Sorts base models by comparing the whole name with fixed literals, six in a table and one on its
 * own. The two sets share no name, so no model counts as both.
 */
#include "export/BaseModelNames.h"

bool IsOlderBaseModel(const std::wstring& strBaseModel)
{
    static const wchar_t* const s_kOlder[] = {L"KT_W6_Standard_Series",
                                              L"KT_Figmora_Base_Std_W3",
                                              L"KT_Figmora_Base_Game_W1_One_UV",
                                              L"KT_Figmora_Base_Game_W1_Multi_UV",
                                              L"KT_Figmora_Base_Game_W1_Divide_Eyelash_UV",
                                              L"KT_Figmora_Base_Game_W1_Multi_UV_StdBone"};
    // An empty name, or a listed name with anything added, matches no entry and ends in false.
    for (const wchar_t* pOlder : s_kOlder)
        if (strBaseModel == pOlder)
            return true;
    return false;
}

bool IsPlusBaseModel(const std::wstring& strBaseModel)
{
    return strBaseModel == L"KT_FG3_Plus";
}
