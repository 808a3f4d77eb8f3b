// The export run behind the GoZ button.
#include "export/FGToZBrushDlg.h"

namespace QV {

// The run itself (exchange folders, meshes, textures, hand-off files, ZBrush) is not
// part of this build yet: the button does nothing.
void FGToZBrushDlg::OnGoZ() {}

} // namespace QV
