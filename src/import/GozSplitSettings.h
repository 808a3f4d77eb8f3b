#pragma once

// Which body-split settings file describes the body parts ZBrush returned: the host
// data folder's "QVGoZBrush\GoZSplit_v1.ini" (older) or "QVGoZBrush\GoZSplit_v2.ini".

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

#include <cstdint>
#include <string>

namespace QV {
class CQuorvaneInterface;
}

// The count of the mesh data of pMesh (UI()->Conform()->GetMeshDataAccess): with
// bMeasured IMeshDataAccess::QueryCount, or GetCount when that query fails; otherwise
// GetCount. The accessor is released. KTE_OUTOFMEMORY when the host gives none; the
// host's code.
KT::Result GetMeshDataCount(QV::CQuorvaneInterface& kApp, KT::CHandle* pMesh, bool bMeasured, uint64_t& nCount);

// Tries the settings files of kSplitIniPaths from the last to the first: a file is
// chosen when every returned name of kNames whose title contains a split part name
// (the first such of kSplitPartNames) and whose part the host's
// File()->ReadGoZObjectInfo marks (non-zero) has the measured mesh-data count that
// Query()->ResolveGoZSplitNames expects for that part under the file; a part the
// host's counts lack is a mismatch. strChosen is each file tried, so the first of the
// list stays when none matches (empty for an empty list). Every loaded file is
// released on every way out. The host's codes; KTE_OUTOFMEMORY.
KT::Result ChooseSplitIniPath(QV::CQuorvaneInterface& kApp, KT::CHandle* pAvatar,
                              const KT::CArrayList<std::wstring>& kNames,
                              const KT::CArrayList<std::wstring>& kSplitPartNames,
                              const KT::CArrayList<std::wstring>& kSplitIniPaths, std::wstring& strChosen);
