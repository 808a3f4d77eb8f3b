#pragma once

#include "host/RefCounted.h"
#include "host/HostImage.h"

#include "foundation/Handle.h"
#include "foundation/RefPtr.h"
#include "foundation/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One material of a stand-in object, handed to the plug-in as the material handle:
// its UV islands (what the UV-range query answers), its tile index and its diffuse
// and normal channel images.
class CHostMaterial : public CRefCounted<KT::CHandle>
{
public:
    explicit CHostMaterial(std::wstring strName);
    ~CHostMaterial() override;

    std::wstring m_strName;
    std::vector<std::vector<KT::CVector3<float>>> m_kUvIslands;
    int32_t m_nTileIndex = 0;
    CRefPtr<CHostImage> m_pDiffuse;
    CRefPtr<CHostImage> m_pNormal;
    // What the channel query reports with the normal image.
    bool m_bNormalMap = true;
    // What Material()->GetChannelTexture answers.
    bool m_bChannelTexture = false;
};

} // namespace standin
