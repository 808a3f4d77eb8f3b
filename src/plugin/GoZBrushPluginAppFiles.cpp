#include "plugin/GoZBrushPlugin.h"

namespace QV {

// No GoZ application files are deployed yet: nothing to do, KTS_FALSE.
KT::Result CGoZBrushPlugin::ForceCopyRequiredFilesForFirstTime()
{
    return KTS_FALSE;
}

} // namespace QV
