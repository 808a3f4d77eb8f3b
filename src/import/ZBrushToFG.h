#pragma once

namespace QV {

// The part both return dialogs share: it takes back what ZBrush returns and receives
// the pose of each export from the export dialog. Lives only as part of its dialog.
class ZBrushToFG
{
protected:
    ZBrushToFG() = default;
    ~ZBrushToFG() = default;
};

} // namespace QV
