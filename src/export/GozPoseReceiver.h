#pragma once

#include "QVPluginQt/SaveFileOption.h"

#include <cstdint>
#include <string>

namespace QV {

// What the export run asks of the return side that will take the export back: the
// split settings file of the host's part export, the motion-plus data type of the
// pose files it saves, and the pose the export went out with. The return dialogs
// provide it; the export side knows nothing else of them. Not destroyed through this
// interface.
class IGozPoseReceiver
{
public:
    // The split settings file handed to the host with each split mesh; may be empty.
    virtual std::wstring GetSplitIniPath() const = 0;
    // The motion-plus data type of the pose files the run saves for the way back.
    virtual EMotionPlusData GetSaveMotionPlusEnum() = 0;
    // Takes the pose (EGozPoseOption) the export went out with.
    virtual void SetUiPoseOption(int32_t ePose) = 0;

protected:
    ~IGozPoseReceiver() = default;
};

} // namespace QV
