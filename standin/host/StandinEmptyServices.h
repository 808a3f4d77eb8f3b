#pragma once

#include "Quorvane/CharacterService.h"
#include "Quorvane/EditService.h"
#include "Quorvane/ImageEditService.h"
#include "Quorvane/ImageService.h"
#include "Quorvane/MaterialService.h"
#include "Quorvane/MeshMaterialService.h"

namespace standin {

// The services the plug-in does not call yet, in one object.
class CStandinEmptyServices : public QV::IImageService,
                              public QV::IImageEditService,
                              public QV::IEditService,
                              public QV::ICharacterService,
                              public QV::IMaterialService,
                              public QV::IMeshMaterialService
{
};

} // namespace standin
