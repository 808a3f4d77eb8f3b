#pragma once

#include "Quorvane/CharacterService.h"
#include "Quorvane/ImageEditService.h"

namespace standin {

// The services the plug-in does not call yet, in one object.
class CStandinEmptyServices : public QV::IImageEditService, public QV::ICharacterService
{
};

} // namespace standin
