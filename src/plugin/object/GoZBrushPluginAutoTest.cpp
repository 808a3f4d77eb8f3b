#include "plugin/object/GoZBrushPlugin.h"

namespace QV {

// The plug-in has no built-in test to run yet: every request is ignored.
void CGoZBrushPlugin::OnRunAutoTestForPlugins(const CAutoTestRequest&, const QString&) {}

} // namespace QV
