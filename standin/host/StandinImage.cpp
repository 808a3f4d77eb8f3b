/*
 * Answers whether a scene object has a material image, using the export facts stored on that
 * object. The flags are copied into the new material image, which passes its own on to the
 * attached object it makes, so later changes to the facts do not reach images already handed out.
 */
#include "host/StandinImage.h"

#include "host/HostObject.h"
#include "host/RefCounted.h"

namespace standin {

namespace {

class CStandinAttachedObject : public CRefCounted<QV::IAttachedObject>
{
public:
    explicit CStandinAttachedObject(bool bFlag) : m_bFlag(bFlag) {}
    bool GetFlag() override { return m_bFlag; }

private:
    bool m_bFlag;
};

class CStandinMaterialImage : public CRefCounted<QV::IMaterialImage>
{
public:
    CStandinMaterialImage(bool bAttached, bool bFlag) : m_bAttached(bAttached), m_bFlag(bFlag) {}
    KT::Result GetAttachedObject(QV::IAttachedObject*& pAttached) override
    {
        // Each call makes a new object; null with KTS_OK means that nothing is attached.
        pAttached = m_bAttached ? new CStandinAttachedObject(m_bFlag) : nullptr;
        return KTS_OK;
    }
    // The export's material images carry no channel images.
    KT::Result AssignImage(KT::CHandle*, int32_t, int32_t, KT::CHandle*, bool, bool, bool) override
    {
        return KTE_NOTIMPL;
    }

private:
    bool m_bAttached;
    bool m_bFlag;
};

} // namespace

CStandinImage::CStandinImage(CHostCallLog& kLog) : m_kLog(kLog) {}

KT::Result CStandinImage::GetMaterialImage(QV::IMaterialImage*& pImage, KT::CHandle* pObject, int32_t nOption)
{
    m_kLog.Record("Image()->GetMaterialImage", {DescribeObject(pObject), QString::number(nOption)});
    pImage = nullptr;
    CHostObject* pHostObject = FindHostObject(pObject);
    // A foreign handle is an error, whereas an object without a material image is a success with a
    // null pImage.
    if (!pHostObject)
        return KTE_INVALIDARG;
    const CHostExportFacts& kFacts = pHostObject->m_kExport;
    if (kFacts.m_bMaterialImage)
        pImage = new CStandinMaterialImage(kFacts.m_bAttachedObject, kFacts.m_bWrinkleFlag);
    return KTS_OK;
}

} // namespace standin
