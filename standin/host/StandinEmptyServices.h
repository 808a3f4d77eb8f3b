#pragma once

#include "Quorvane/ImageEditService.h"

namespace standin {

// The services the plug-in does not call yet, in one object.
class CStandinEmptyServices : public QV::IImageEditService
{
};

} // namespace standin
