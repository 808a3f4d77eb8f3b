#pragma once

#include "host/HostCallLog.h"
#include "host/HostObject.h"

namespace standin {

// Gives the object a unit quad (UVs in the unit square, so its tile is 1001) and one
// material "<object name>_Mat" with a diffuse and a normal-map image of nImageSize
// pixels square. Image saves are recorded in pLog (may be null).
void AddTexturedQuad(CHostObject& kObject, CHostCallLog* pLog, int nImageSize = 4);

} // namespace standin
