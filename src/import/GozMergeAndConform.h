#pragma once

// Two scene operations the import asks of the host after objects were created or
// updated: merging props into one, and re-conforming what is fitted to a character.

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/Result.h"

namespace QV {
class CQuorvaneInterface;
}

// Merges kProps (borrowed handles, taken by value) into the one with the smallest
// order value (Query()->GetObjectOrder, read once per prop; props whose value the
// host cannot give go after the others): Edit()->MergeObjectsPrepare with the other
// props in ascending order, then Edit()->MergeObjects for each of them, the target
// passed by reference so a new target reaches the next call. Fewer than two props:
// nothing is merged. KTS_OK; the first failing merge call's code (props merged before
// it stay merged); KTE_OUTOFMEMORY.
KT::Result MergeProps(QV::CQuorvaneInterface& kApp, KT::CArrayList<KT::CHandle*> kProps);

// Rebuilds the conform data of pCharacter for kObjects (Character()->RebuildConform
// with mode 0), then re-conforms one by one each listed object whose related object
// (selector 0) has node type 52, 53 or 54 (UI()->Conform()->ReConform, then
// IConformTask::Rebuild(0)); results of that second step are passed over. KTS_OK;
// RebuildConform's code; KTE_OUTOFMEMORY.
KT::Result RebuildConform(QV::CQuorvaneInterface& kApp, KT::CHandle* pCharacter,
                          const KT::CArrayList<KT::CHandle*>& kObjects);
