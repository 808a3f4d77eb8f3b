#pragma once

#include "Quorvane/AutoTestService.h"
#include "Quorvane/AvatarService.h"
#include "Quorvane/CharacterService.h"
#include "Quorvane/ContentService.h"
#include "Quorvane/EditService.h"
#include "Quorvane/EnvironmentService.h"
#include "Quorvane/FileService.h"
#include "Quorvane/ImageEditService.h"
#include "Quorvane/ImageService.h"
#include "Quorvane/MaterialService.h"
#include "Quorvane/MeshMaterialService.h"
#include "Quorvane/QueryService.h"
#include "Quorvane/UIService.h"

namespace QV {

class CEventSender;
class CFigmoraEventSender;

// The host application as plug-ins reach it. The host owns this object and every
// service it hands out; callers ask for a service at each use and keep none.
class CQuorvaneInterface
{
public:
    virtual ~CQuorvaneInterface() = default;

    virtual CEventSender* GetEventSender() = 0;
    virtual IImageService* Image() = 0;
    virtual IImageEditService* ImageEdit() = 0;
    virtual IEditService* Edit() = 0;
    virtual IFileService* File() = 0;
    virtual IQueryService* Query() = 0;
    virtual IUIService* UI() = 0;
    virtual IContentService* Content() = 0;
    virtual ICharacterService* Character() = 0;
    virtual IAutoTestService* AutoTest() = 0;
    virtual IMaterialService* Material() = 0;
    virtual IAvatarService* Avatar() = 0;
    virtual CFigmoraEventSender* GetFigmoraEventSender() = 0;
    virtual IEnvironmentService* Environment() = 0;
    virtual IMeshMaterialService* MeshMaterial() = 0;
};

} // namespace QV
