#include "host/StandinImages.h"

#include "host/HostImage.h"
#include "host/HostObject.h"

namespace standin {

CStandinImages::CStandinImages(CHostCallLog& kLog) : CStandinImage(kLog), m_kLog(kLog) {}

IGozImage* CStandinImages::CreateFromImage(IGozImage* pImage)
{
    auto* pHostImage = dynamic_cast<CHostImage*>(pImage);
    m_kLog.Record("Image()->CreateFromImage", {pHostImage ? pHostImage->m_strName : "?"});
    if (!pHostImage || m_bNoCopies)
        return nullptr;
    auto* pCopy = new CHostImage(pHostImage->m_strName + " copy", pHostImage->m_kImage, &m_kLog);
    // The constructor call passes no detail normal, so it is assigned here for the copy to have
    // the source's.
    pCopy->m_pDetailNormal = pHostImage->m_pDetailNormal;
    return pCopy;
}

IGozImage* CStandinImages::GetTextureImage(KT::CHandle* pTexture)
{
    auto* pHostImage = dynamic_cast<CHostImage*>(pTexture);
    m_kLog.Record("Image()->GetTextureImage", {pHostImage ? pHostImage->m_strName : "?"});
    // The cast gives null for a foreign handle, so the reference is taken only for a real image.
    if (pHostImage)
        pHostImage->AddRef();
    return pHostImage;
}

KT::Result CStandinImages::GetChannelTexture(KT::CHandle* pMaterial, bool& bChannelTexture)
{
    auto* pHostMaterial = dynamic_cast<CHostMaterial*>(pMaterial);
    m_kLog.Record("Material()->GetChannelTexture",
                  {pHostMaterial ? QString::fromStdWString(pHostMaterial->m_strName) : "?"});
    if (!pHostMaterial)
        return KTE_INVALIDARG;
    bChannelTexture = pHostMaterial->m_bChannelTexture;
    return KTS_OK;
}

KT::Result CStandinImages::GetMaterials(KT::CHandle* pObject, KT::CArrayList<std::wstring>& kMaterials)
{
    m_kLog.Record("MeshMaterial()->GetMaterials", {DescribeObject(pObject)});
    auto* pHostObject = dynamic_cast<CHostObject*>(pObject);
    if (!pHostObject)
        return KTE_INVALIDARG;
    for (const CRefPtr<CHostMaterial>& pMaterial : pHostObject->m_kMaterials) {
        KT_RETURN_IF_FAILED(kMaterials.Add(pMaterial->m_strName));
    }
    return KTS_OK;
}

} // namespace standin
