#pragma once

#include "QVPluginQt/SaveFileOption.h"

#include "foundation/Containers.h"

#include <cstdint>
#include <string>

namespace QV {

// The part both return dialogs share: it takes back what ZBrush returns and receives
// the pose of each export from the export dialog. Lives only as part of its dialog.
class ZBrushToFG
{
public:
    // The motion-plus data type of this dialog's pose files.
    virtual EMotionPlusData GetSaveMotionPlusEnum() = 0;
    // Takes the EGozPoseOption the export went out with, for the way back.
    virtual void SetUiPoseOption(int32_t ePose) = 0;
    // The body-split settings path: the last of m_kSplitIniPaths, empty when there is
    // none.
    std::wstring GetSplitIniPath() const { return m_kSplitIniPaths.IsEmpty() ? std::wstring() : m_kSplitIniPaths[m_kSplitIniPaths.GetCount() - 1]; }

protected:
    ZBrushToFG() = default;
    ~ZBrushToFG() = default;

    KT::CArrayList<std::wstring> m_kSplitIniPaths;
};

} // namespace QV
