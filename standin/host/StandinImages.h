#pragma once

#include "host/HostCallLog.h"

#include "host/StandinImage.h"

#include "Quorvane/MaterialService.h"
#include "Quorvane/MeshMaterialService.h"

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

    bool m_bNoCopies = false;

private:
    CHostCallLog& m_kLog;
};

} // namespace standin
