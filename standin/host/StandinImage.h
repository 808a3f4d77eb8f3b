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

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
