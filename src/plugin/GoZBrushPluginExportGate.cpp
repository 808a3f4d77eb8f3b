#include "plugin/GoZBrushPlugin.h"

namespace QV {

// The gate does not open the export dialog yet: nothing happens, KTS_OK.
KT::Result CGoZBrushPlugin::CheckExportGozObject(bool)
{
    return KTS_OK;
}

} // namespace QV
