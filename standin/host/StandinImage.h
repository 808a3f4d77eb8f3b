#pragma once

#include "host/HostCallLog.h"

#include "Quorvane/ImageService.h"

namespace standin {

// Image() of the stand-in host: material images made from an object's export facts.
class CStandinImage : public QV::IImageService
{
public:
    explicit CStandinImage(CHostCallLog& kLog);

    // A new material image when the object's facts say it has one (with an attached
    // object and flag as they say); null otherwise. KTE_INVALIDARG for a handle that
    // is not a scene object.
    KT::Result GetMaterialImage(QV::IMaterialImage*& pImage, KT::CHandle* pObject, int32_t nOption) override;
    // The image import's material image of a stand-in material (StandinImageRun.cpp):
    // its AssignImage records and puts the image into the material's diffuse (0) or
    // normal (2) channel, or answers the mesh's injected "AssignImage" failure.
    // KTE_INVALIDARG for a handle that is not a stand-in material, the target's
    // injected "GetMaterialImage" failure.
    KT::Result GetMaterialImage(KT::CHandle* pTexture, KT::CHandle* pTarget, QV::IMaterialImage*& pImage) override;
    // A new image object of a scene object, whose Reload is recorded; null for
    // another handle.
    QV::IImageObject* GetImageObject(KT::CHandle* pObject) override;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
