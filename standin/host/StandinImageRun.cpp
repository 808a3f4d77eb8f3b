// The stand-in host's image and material operations of the image import.
#include "host/StandinImages.h"

#include "host/HostImage.h"
#include "host/HostMaterial.h"
#include "host/RefCounted.h"
#include "host/StandinRunCommon.h"

namespace standin {

namespace {

QString MaterialName(KT::CHandle* pMaterial)
{
    // Null and foreign handles both give "?", so callers can log a handle before they check it.
    auto* pHostMaterial = dynamic_cast<CHostMaterial*>(pMaterial);
    return pHostMaterial ? QString::fromStdWString(pHostMaterial->m_strName) : QString("?");
}

// The material image of one stand-in material: assigning puts the image into the
// material's channel.
class CHostMaterialImage : public CRefCounted<QV::IMaterialImage>
{
public:
    // Holds a reference to the material, which therefore lives at least as long as this image. The
    // log is a plain reference and must outlive it.
    CHostMaterialImage(CHostCallLog& kLog, CHostMaterial& kMaterial) : m_kLog(kLog), m_pMaterial(&kMaterial) {}

    KT::Result GetAttachedObject(QV::IAttachedObject*& pAttached) override
    {
        pAttached = nullptr;
        return KTS_OK;
    }
    // Channel 2 sets the normal image and any other number the diffuse one, replacing what was
    // there. The material index and the three flags are only logged.
    KT::Result AssignImage(KT::CHandle* pMesh, int32_t nMaterialIndex, int32_t nChannel, KT::CHandle* pImage,
                           bool bFirst, bool bSecond, bool bThird) override
    {
        auto* pHostImage = dynamic_cast<CHostImage*>(pImage);
        KT::Result r;
        // Logs the call, finds the mesh's scene object and puts the mesh's injected failure, if
        // there is one, into r.
        CHostObject* pHostMesh =
            RecordOn(m_kLog, "IMaterialImage::AssignImage", "AssignImage", pMesh, r,
                     {QString::fromStdWString(m_pMaterial->m_strName), QString::number(nMaterialIndex),
                      QString::number(nChannel), pHostImage ? pHostImage->m_strName : "?", RunFlag(bFirst),
                      RunFlag(bSecond), RunFlag(bThird)});
        // Bad handles are answered ahead of an injected failure.
        if (!pHostMesh || !pHostImage)
            return KTE_INVALIDARG;
        if (!KTOK(r))
            return r;
        // The material keeps a copy, as a host takes the pixels over.
        CRefPtr<CHostImage> pCopy = new CHostImage(pHostImage->m_strName, pHostImage->m_kImage, &m_kLog);
        // A new image starts with one reference and the CRefPtr adds a second. Dropping the first
        // leaves pCopy as sole owner, 1 to 2 to 1; without it the copy would never be freed.
        pCopy->Release();
        (nChannel == 2 ? m_pMaterial->m_pNormal : m_pMaterial->m_pDiffuse) = pCopy;
        return KTS_OK;
    }

private:
    CHostCallLog& m_kLog;
    CRefPtr<CHostMaterial> m_pMaterial;
};

class CHostImageObject : public CRefCounted<QV::IImageObject>
{
public:
    CHostImageObject(CHostCallLog& kLog, QString strName) : m_kLog(kLog), m_strName(std::move(strName)) {}
    KT::Result Reload() override
    {
        m_kLog.Record("IImageObject::Reload", {m_strName});
        return KTS_OK;
    }

private:
    CHostCallLog& m_kLog;
    QString m_strName;
};

} // namespace

KT::Result CStandinImage::GetMaterialImage(KT::CHandle* pTexture, KT::CHandle* pTarget, QV::IMaterialImage*& pImage)
{
    // The object RecordOn finds is dropped, as only the injected failure in r is needed here. It
    // is looked at after the material check, so a wrong texture handle gives KTE_INVALIDARG in
    // either case.
    KT::Result r;
    (void)RecordOn(m_kLog, "Image()->GetMaterialImage", "GetMaterialImage", pTarget, r, {MaterialName(pTexture)});
    pImage = nullptr;
    auto* pMaterial = dynamic_cast<CHostMaterial*>(pTexture);
    if (!pMaterial)
        return KTE_INVALIDARG;
    if (!KTOK(r))
        return r;
    // The caller receives the reference the new image was created with.
    pImage = new CHostMaterialImage(m_kLog, *pMaterial);
    return KTS_OK;
}

QV::IImageObject* CStandinImage::GetImageObject(KT::CHandle* pObject)
{
    m_kLog.Record("Image()->GetImageObject", {DescribeObject(pObject)});
    // The description is taken now, so Reload logs the object as it was at this call.
    return FindHostObject(pObject) ? new CHostImageObject(m_kLog, DescribeObject(pObject)) : nullptr;
}

KT::Result CStandinImages::GetDefaultValueTable(KT::CMap<int32_t, float>& kValues)
{
    m_kLog.Record("Material()->GetDefaultValueTable");
    // The first failed insert ends the copying, and the values inserted before it stay in kValues.
    for (const auto& [nChannel, fValue] : m_kDefaultValues)
        KT_RETURN_IF_FAILED(kValues.Insert(nChannel, fValue, true));
    return KTS_OK;
}

KT::Result CStandinImages::SetChannelTexture(KT::CHandle* pMaterial, int32_t nChannel)
{
    m_kLog.Record("Material()->SetChannelTexture", {MaterialName(pMaterial), QString::number(nChannel)});
    if (!dynamic_cast<CHostMaterial*>(pMaterial))
        return KTE_INVALIDARG;
    return m_rSetChannelTexture;
}

KT::Result CStandinImages::SetChannelImage(KT::CHandle* pMaterial, int32_t nChannel)
{
    m_kLog.Record("Material()->SetChannelImage", {MaterialName(pMaterial), QString::number(nChannel)});
    // Checks the kind of handle and stores nothing in the material.
    return dynamic_cast<CHostMaterial*>(pMaterial) ? KTS_OK : KTE_INVALIDARG;
}

} // namespace standin
