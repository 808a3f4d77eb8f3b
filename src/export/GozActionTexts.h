#pragma once

#include "foundation/Containers.h"

#include <string>

// The translated action names in EGozExportAction order (Create, Relink; Skip has
// none) and the translated remarks in EGozExportActionInfo order (the first empty).
// Empty from load until the export dialog's Initialize fills them once; read-only
// afterwards.
extern KT::CArrayList<std::wstring> g_kGozActionNames;
extern KT::CArrayList<std::wstring> g_kGozActionInfoTexts;
