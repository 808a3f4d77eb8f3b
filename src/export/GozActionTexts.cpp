/*
 * Provides the single definition of the two shared text lists.
 */
#include "export/GozActionTexts.h"

KT::CArrayList<std::wstring> g_kGozActionNames;
KT::CArrayList<std::wstring> g_kGozActionInfoTexts;
