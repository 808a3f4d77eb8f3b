#pragma once

#include "host/ReceivedGoZMeshOption.h"

#include "foundation/Result.h"

#include <cstdint>
#include <map>
#include <string>

namespace standin {

class CHostObject;

// What the stand-in host answers about one object when the import run asks, and what
// the run did to it. Failures of single operations are injected through
// CHostExportFacts::m_kFailures by the operation's name ("GetObjectOrder",
// "MergeObjects", "AutoRig", ...).
struct CHostRunFacts
{
    // GetObjectOrder.
    uint32_t m_nOrder = 0;
    // MergeObjects: the prop this one was merged into; null while it stands alone.
    CHostObject* m_pMergedInto = nullptr;
    // ImportObject / ImportProp: the record an object created from a returned file
    // was made with.
    CReceivedGoZMeshOption m_kCreatedWith;
};

// What the stand-in host answers about its scene as a whole for the import run.
// Failures of scene-wide operations are injected through
// CSceneImportFacts::m_kFailures by name ("ImportObject", "RebuildConform", ...).
struct CSceneRunFacts
{
    // GetLastImportedObject.
    CHostObject* m_pLastImported = nullptr;
    // GetMotionEndTime.
    int32_t m_nMotionEndTime = 30;
    // The host folder of id 0 (GetFolderPath), where the run saves the pose motion.
    std::wstring m_strFolder0 = L"C:\\Users\\Standin\\Documents\\Figmora\\";
    // The order value the next imported prop gets.
    uint32_t m_nNextOrder = 100;
};

} // namespace standin
