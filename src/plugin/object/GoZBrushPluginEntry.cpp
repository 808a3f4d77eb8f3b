// The Qt plug-in entry (qt_plugin_instance, qt_plugin_query_metadata) and the static
// metadata block that the host's plug-in loader reads without running code. The
// block is the release form (architecture byte 0) in every build, so this unit is
// compiled with QT_NO_DEBUG and never with instruction-set flags.
#include "moc_GoZBrushPlugin.cpp"
