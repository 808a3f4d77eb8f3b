/*
 * Copies, merges and resets one set of vertex buffers held in memory. The copy constructor cannot
 * report a buffer it failed to allocate, so Clone compares element counts afterwards, while CopyTo
 * passes on the result of each buffer copy. Append grows positions, normals and colours and leaves
 * everything derived from them as it was. A caller that needs the derived data current then runs
 * UpdateBound, ResizeXYZMtlID and ResetVertexMaps, which take their sizes or their presence tests
 * from the buffers as they stand at that moment.
 */
#include "framework/GeometryData.h"

#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/CloneByCopy.h"
#include "framework/TransformMatrix.h"

namespace KT {

CGeometryData::CGeometryData() = default;

// CRenderResHolder is default-constructed rather than copied, so the two objects do not share a
// render resource. The loaded vertex count is not listed either and starts at 0 in the copy.
CGeometryData::CGeometryData(const CGeometryData& kSource)
    : CNerith(kSource), CRenderResHolder(), XYZ(kSource.XYZ), Normal(kSource.Normal), Color(kSource.Color),
      XYZMtlID(kSource.XYZMtlID), VertexXYZMap(kSource.VertexXYZMap), VertexNormalMap(kSource.VertexNormalMap),
      VertexColorMap(kSource.VertexColorMap), VertexSmoothNormalMap(kSource.VertexSmoothNormalMap),
      VertexSmoothNormalFlag(kSource.VertexSmoothNormalFlag), Bound(kSource.Bound)
{}

CGeometryData::~CGeometryData()
{
    // Runs while the buffers still exist, since members are destroyed after the destructor body.
    ReleaseRenderResource();
}

const ClassInfo* CGeometryData::GetClassInfo() const
{
    return &g_kCGeometryDataInfo;
}

int32_t CGeometryData::GetClassVersion() const
{
    return g_kCGeometryDataInfo.GetVersion();
}

// Compares lengths and not contents, which is enough to spot a buffer that came out empty in a
// copy.
bool CGeometryData::HasBufferCountsOf(const CGeometryData& kSource) const
{
    return XYZ.GetCount() == kSource.XYZ.GetCount() && Normal.GetCount() == kSource.Normal.GetCount() &&
           Color.GetCount() == kSource.Color.GetCount() && XYZMtlID.GetCount() == kSource.XYZMtlID.GetCount() &&
           VertexXYZMap.GetCount() == kSource.VertexXYZMap.GetCount() &&
           VertexNormalMap.GetCount() == kSource.VertexNormalMap.GetCount() &&
           VertexColorMap.GetCount() == kSource.VertexColorMap.GetCount() &&
           VertexSmoothNormalMap.GetCount() == kSource.VertexSmoothNormalMap.GetCount() &&
           VertexSmoothNormalFlag.GetCount() == kSource.VertexSmoothNormalFlag.GetCount();
}

Result CGeometryData::Clone(CRefPtr<CBase>& spOut)
{
    const Result r = CloneByCopy(*this, spOut);
    // The result is tested first, so spOut is dereferenced after a success alone. If this object
    // has 300 positions and the copy has 0, the copy is dropped instead of being handed out
    // incomplete.
    if (KTOK(r) && !static_cast<CGeometryData*>(spOut.Get())->HasBufferCountsOf(*this)) {
        spOut = nullptr;
        return KTE_OUTOFMEMORY;
    }
    return r;
}

Result CGeometryData::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CNerith::CopyTo(pTarget, kReplaced, pOption));
    // Must come before the static_cast, which checks nothing at run time. The CNerith part has
    // already been copied when this rejects a target.
    if (!IsKindOf(pTarget, g_kCGeometryDataInfo))
        return KTE_INVALIDDATA;
    auto* pData = static_cast<CGeometryData*>(pTarget);
    KT_RETURN_IF_FAILED(CopyBuffer(XYZ, pData->XYZ));
    KT_RETURN_IF_FAILED(CopyBuffer(XYZMtlID, pData->XYZMtlID));
    KT_RETURN_IF_FAILED(CopyBuffer(Normal, pData->Normal));
    KT_RETURN_IF_FAILED(CopyBuffer(Color, pData->Color));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexXYZMap, pData->VertexXYZMap));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexNormalMap, pData->VertexNormalMap));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexColorMap, pData->VertexColorMap));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexSmoothNormalMap, pData->VertexSmoothNormalMap));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexSmoothNormalFlag, pData->VertexSmoothNormalFlag));
    // Set after all nine buffers, so a copy that stops early leaves the target's old bound in
    // place.
    pData->Bound = Bound;
    return KTS_OK;
}

Result CGeometryData::Append(CGeometryData* pOther, const CTransform* pTransform)
{
    if (!pOther || !pTransform)
        return KTE_INVALIDARG;
    // Copies first: pOther may be this object.
    CBuffer<CVector3<float>> kPoints;
    KT_RETURN_IF_FAILED(kPoints.Set(pOther->XYZ.GetCount(), pOther->XYZ.GetData()));
    TransformPoints(kPoints, *pTransform);
    KT_RETURN_IF_FAILED(AppendBufferData(XYZ, kPoints));

    D3DXMATRIX kMatrix;
    MakeMatrixFromTransform(*pTransform, kMatrix);
    // Normals need the inverse transpose to stay perpendicular to their surface: if x is stretched
    // by 2, the direction (1, 1, 0) has to become (0.5, 1, 0) before it is renormalised.
    float afNormal[3][3];
    MakeNormalMatrix(kMatrix, afNormal);
    // Taken before the append so that the loop touches the new entries alone. With 4 normals here
    // and 4 appended, it transforms indices 4 to 7, which also keeps the originals intact when
    // pOther is this object.
    const uint64_t nFirstNormal = Normal.GetCount();
    KT_RETURN_IF_FAILED(AppendBufferData(Normal, pOther->Normal));
    for (uint64_t i = nFirstNormal; i < Normal.GetCount(); ++i)
        TransformNormal(afNormal, Normal[i]);

    KT_RETURN_IF_FAILED(AppendBufferData(Color, pOther->Color));
    SetModified(true);
    return KTS_OK;
}

// Even an object compared with itself gives false, so the result cannot be used to detect
// identity.
bool CGeometryData::IsEqual(const CGeometryData* pOther) const
{
    static_cast<void>(pOther);
    return false;
}

// Has to be called again after XYZ changes; Append does not do it.
void CGeometryData::UpdateBound()
{
    Bound.FromPoints(XYZ.GetCount(), XYZ.GetData());
}

Result CGeometryData::ResizeXYZMtlID()
{
    // The null source requests zeros, so earlier ids are replaced and not carried over.
    return XYZMtlID.Set(XYZ.GetCount(), nullptr);
}

Result CGeometryData::ResetVertexMaps(uint64_t nCount)
{
    // All five are emptied before the first allocation, so a failure below cannot leave a map of
    // the old length beside one of the new length.
    for (CBuffer<unsigned int>* pMap :
         {&VertexXYZMap, &VertexNormalMap, &VertexColorMap, &VertexSmoothNormalMap, &VertexSmoothNormalFlag})
        pMap->Clear();
    // With nCount 36 and no colours, VertexXYZMap and VertexNormalMap get 36 zeros and
    // VertexColorMap stays empty. The smooth-normal maps stay empty in every case.
    if (XYZ.GetData())
        KT_RETURN_IF_FAILED(VertexXYZMap.Set(nCount, nullptr));
    if (Normal.GetData())
        KT_RETURN_IF_FAILED(VertexNormalMap.Set(nCount, nullptr));
    if (Color.GetData())
        KT_RETURN_IF_FAILED(VertexColorMap.Set(nCount, nullptr));
    return KTS_OK;
}

} // namespace KT
