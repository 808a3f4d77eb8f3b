#pragma once

#include "host/HostCallLog.h"

#include "host/StandinImage.h"

#include "Quorvane/MaterialService.h"
#include "Quorvane/MeshMaterialService.h"

#include <map>

namespace standin {

// Image(), Material() and MeshMaterial() of the stand-in host: the material images of
// CStandinImage, image copies and the materials of scene objects. Every call is
// recorded.
class CStandinImages : public CStandinImage, public QV::IMaterialService, public QV::IMeshMaterialService
{
public:
    explicit CStandinImages(CHostCallLog& kLog);

    // A copy of a stand-in image (named as it, with "copy" appended); null for
    // anything else or when m_bNoCopies is set.
    IGozImage* CreateFromImage(IGozImage* pImage) override;
    // The texture's own image with a reference; null when it is not a stand-in image.
    IGozImage* GetTextureImage(KT::CHandle* pTexture) override;
    KT::Result GetChannelTexture(KT::CHandle* pMaterial, bool& bChannelTexture) override;
    KT::Result GetMaterials(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kMaterials) override;
    // The image import's material operations (StandinImageRun.cpp), each recorded.
    //
    // m_kDefaultValues.
    KT::Result GetDefaultValueTable(KT::CMap<int32_t, float>& kValues) override;
    // m_rSetChannelTexture, KTE_INVALIDARG for a handle that is not a stand-in material.
    KT::Result SetChannelTexture(KT::CHandle* pMaterial, int32_t nChannel) override;
    KT::Result SetChannelImage(KT::CHandle* pMaterial, int32_t nChannel) override;

    bool m_bNoCopies = false;
    std::map<int32_t, float> m_kDefaultValues{{0, 1.0f}};
    KT::Result m_rSetChannelTexture = KTS_OK;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
