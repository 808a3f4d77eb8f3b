/*
 * Keeps a mesh's triangles, their index buffers and the list of UV maps consistent while the
 * object is searched, cloned, copied, reset and given normals. The walks handle the geometry part
 * first and then go through UvwMaps, except ForEachReference and HasReferences, which begin with
 * the maps. Copying takes two forms: Clone leaves the maps out, while CloneWithMap and CopyTo also
 * deal with them, by cloning and by sharing. SetTriangleQuantity sizes buffers by the vertex
 * arrays already present, so those arrays have to be filled before it is called.
 */
#include "framework/TriMeshData.h"

#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"
#include "framework/CloneByCopy.h"
#include "framework/TriangleTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KT {

bool CTriMeshData::s_ShareDataOnClone = false;

namespace {

bool IsListed(const CArrayList<CRefPtr<CUvwMap>>& kMaps, const CUvwMap* pMap)
{
    // Maps are compared by address, so two separate maps with equal contents count as different. A
    // null pMap would match an empty entry, which is why AddUvwMap and SetUvwMap reject null
    // before asking.
    return std::any_of(kMaps.begin(), kMaps.end(), [pMap](const CRefPtr<CUvwMap>& sp) { return sp.Get() == pMap; });
}

} // namespace

CTriMeshData::CTriMeshData() = default;

// UvwMaps is left out on purpose of the copy: CloneWithMap and the self-append add the maps
// themselves and expect to start from an empty list.
CTriMeshData::CTriMeshData(const CTriMeshData& kSource)
    : CGeometryData(kSource), TriangleQuantity(kSource.TriangleQuantity), TriangleMtlID(kSource.TriangleMtlID),
      Smooth(kSource.Smooth), XYZTriIndex(kSource.XYZTriIndex), NormalTriIndex(kSource.NormalTriIndex),
      ColorTriIndex(kSource.ColorTriIndex), VertexTriIndex(kSource.VertexTriIndex),
      AttributeRanges(kSource.AttributeRanges), TangentIndex(kSource.TangentIndex)
{}

CTriMeshData::~CTriMeshData()
{
    ClearTriangles();
}

const ClassInfo* CTriMeshData::GetClassInfo() const
{
    return &g_kCTriMeshDataInfo;
}

CBase* CTriMeshData::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                                bool bIncludeDerived, bool bMarkedOnly)
{
    if (CBase* pFound = CGeometryData::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
        return pFound;
    for (const auto& spMap : UvwMaps) {
        if (!spMap)
            continue;
        if (CBase* pFound = spMap->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
            return pFound;
    }
    return nullptr;
}

void CTriMeshData::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                               const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    CGeometryData::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (const auto& spMap : UvwMaps)
        if (spMap)
            spMap->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CTriMeshData::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    bool bMarked = CGeometryData::MarkByUniqueId(kIds);
    // The map is asked before bMarked is looked at; with the operands swapped, short-circuiting
    // would skip the remaining maps after the first hit.
    for (const auto& spMap : UvwMaps)
        if (spMap)
            bMarked = spMap->MarkByUniqueId(kIds) || bMarked;
    // A hit in a UV map also marks this object, so the path from the mesh data down to the marked
    // map stays visible.
    Marked = bMarked;
    return Marked;
}

void CTriMeshData::ClearMark()
{
    CGeometryData::ClearMark();
    for (const auto& spMap : UvwMaps)
        if (spMap)
            spMap->ClearMark();
}

Result CTriMeshData::PropagateContext(void* pContext)
{
    KT_RETURN_IF_FAILED(CNerith::PropagateContext(pContext));
    for (const auto& spMap : UvwMaps)
        if (spMap)
            KT_RETURN_IF_FAILED(spMap->PropagateContext(pContext));
    return KTS_OK;
}

Result CTriMeshData::Clone(CRefPtr<CBase>& spOut)
{
    const Result r = CloneByCopy(*this, spOut);
    if (!KTOK(r))
        return r;
    const auto* pClone = static_cast<const CTriMeshData*>(spOut.Get());
    // A copy constructor has no result to return, so a buffer that could not be copied shows only
    // as a differing entry count. Comparing the counts turns that into KTE_OUTOFMEMORY instead of
    // handing out a partial clone.
    const bool bComplete =
        pClone->HasBufferCountsOf(*this) && pClone->TriangleMtlID.GetCount() == TriangleMtlID.GetCount() &&
        pClone->Smooth.GetCount() == Smooth.GetCount() && pClone->XYZTriIndex.GetCount() == XYZTriIndex.GetCount() &&
        pClone->NormalTriIndex.GetCount() == NormalTriIndex.GetCount() &&
        pClone->ColorTriIndex.GetCount() == ColorTriIndex.GetCount() &&
        pClone->VertexTriIndex.GetCount() == VertexTriIndex.GetCount() &&
        pClone->TangentIndex.GetCount() == TangentIndex.GetCount();
    if (!bComplete) {
        spOut = nullptr;
        return KTE_OUTOFMEMORY;
    }
    return r;
}

Result CTriMeshData::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    if (s_ShareDataOnClone) {
        spOut = this;
        // The object is entered as its own clone, so a later lookup in kMap finds the shared
        // object. The insertion can throw, hence Guarded.
        return Guarded([&] {
            kMap[this] = this;
            return KTS_OK;
        });
    }
    const Result r = CGeometryData::CloneWithMap(spOut, kMap, pOption);
    // On KTS_FALSE the UV maps are not visited, and spOut stays as the geometry part left it.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    if (!IsKindOf(spOut.Get(), g_kCTriMeshDataInfo))
        return KTE_INVALIDDATA;
    auto* pClone = static_cast<CTriMeshData*>(spOut.Get());
    for (const auto& spMap : UvwMaps) {
        if (!spMap)
            continue;
        CRefPtr<CBase> spMapClone;
        KT_RETURN_IF_FAILED(spMap->CloneWithMap(spMapClone, kMap, pOption));
        // Empty entries, clones of another class and repeated clones are dropped, so positions can
        // shift: a source list of A, empty, B gives a clone list of A', B'.
        if (!IsKindOf(spMapClone.Get(), g_kCUvwMapInfo))
            continue;
        auto* pMapClone = static_cast<CUvwMap*>(spMapClone.Get());
        if (!IsListed(pClone->UvwMaps, pMapClone)) {
            KT_RETURN_IF_FAILED(pClone->UvwMaps.Add(CRefPtr<CUvwMap>(pMapClone)));
            pClone->SetModified(true);
        }
    }
    return KTS_OK;
}

Result CTriMeshData::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometryData::CopyTo(pTarget, kReplaced, pOption));
    if (!IsKindOf(pTarget, g_kCTriMeshDataInfo))
        return KTE_INVALIDDATA;
    auto* pData = static_cast<CTriMeshData*>(pTarget);
    pData->TriangleQuantity = TriangleQuantity;
    KT_RETURN_IF_FAILED(CopyBuffer(XYZTriIndex, pData->XYZTriIndex));
    KT_RETURN_IF_FAILED(CopyBuffer(NormalTriIndex, pData->NormalTriIndex));
    KT_RETURN_IF_FAILED(CopyBuffer(ColorTriIndex, pData->ColorTriIndex));
    KT_RETURN_IF_FAILED(CopyBuffer(VertexTriIndex, pData->VertexTriIndex));
    KT_RETURN_IF_FAILED(CopyBuffer(TriangleMtlID, pData->TriangleMtlID));
    KT_RETURN_IF_FAILED(CopyBuffer(Smooth, pData->Smooth));
    KT_RETURN_IF_FAILED(CopyBuffer(TangentIndex, pData->TangentIndex));
    // Copying onto itself must skip this block; otherwise the maps still in use would be reported
    // as replaced.
    if (pData != this) {
        // The old maps go into kReplaced before the list is overwritten, so the references held
        // there keep them alive for the caller.
        for (const auto& spMap : pData->UvwMaps)
            if (spMap)
                KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(spMap.Get())));
        // Both lists are built aside and moved in only after each Append has succeeded, so running
        // out of memory here leaves the target's own maps and ranges in place.
        CArrayList<CRefPtr<CUvwMap>> kMaps;
        KT_RETURN_IF_FAILED(kMaps.Append(UvwMaps));
        CArrayList<AttributeRange> kRanges;
        KT_RETURN_IF_FAILED(kRanges.Append(AttributeRanges));
        pData->UvwMaps = std::move(kMaps);
        pData->AttributeRanges = std::move(kRanges);
    }
    return KTS_OK;
}

void CTriMeshData::ForEachReference(IReferenceCallback* pCallback)
{
    for (const auto& spMap : UvwMaps)
        pCallback->OnReference(spMap.Get(), true);
    CGeometryData::ForEachReference(pCallback);
}

bool CTriMeshData::HasReferences() const
{
    return std::any_of(UvwMaps.begin(), UvwMaps.end(), [](const CRefPtr<CUvwMap>& sp) { return bool(sp); }) ||
           CGeometryData::HasReferences();
}

Result CTriMeshData::CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                       bool bFlag)
{
    KT_RETURN_IF_FAILED(CNerith::CollectDataUpdate(kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    for (const auto& spMap : UvwMaps)
        KT_RETURN_IF_FAILED(CollectDataObjectUpdate(spMap.Get(), kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    return KTS_OK;
}

Result CTriMeshData::SetTriangleQuantity(uint32_t nTriangles)
{
    // The product is formed in 64 bits because 32 bits would wrap: 1431655765 triangles give
    // 4294967295 corners and just fit, while 1431655766 would wrap to 2 and pass unnoticed.
    const uint64_t nCorners = 3 * static_cast<uint64_t>(nTriangles);
    if (nTriangles == 0 || nCorners > std::numeric_limits<uint32_t>::max())
        return KTE_INVALIDARG;
    // This has to come before the assignment below, since ClearTriangles sets TriangleQuantity to
    // 0. It also releases the UV maps, so they must be added again afterwards.
    ClearTriangles();
    TriangleQuantity = nTriangles;
    // The new entries are zeros, so every corner refers to element 0 until the caller fills in
    // real indices. An absent vertex array gets no index buffer.
    if (XYZ.GetData())
        KT_RETURN_IF_FAILED(XYZTriIndex.Set(nCorners, nullptr));
    if (Normal.GetData())
        KT_RETURN_IF_FAILED(NormalTriIndex.Set(nCorners, nullptr));
    if (Color.GetData())
        KT_RETURN_IF_FAILED(ColorTriIndex.Set(nCorners, nullptr));
    return KTS_OK;
}

void CTriMeshData::ClearTriangles()
{
    TriangleQuantity = 0;
    for (CBuffer<unsigned int>* pBuffer :
         {&XYZTriIndex, &NormalTriIndex, &ColorTriIndex, &VertexTriIndex, &TriangleMtlID, &Smooth})
        pBuffer->Clear();
    TangentIndex.Clear();
    // The outcome is dropped because this method has no way to report it. Only this object's
    // references end here; a map held elsewhere lives on.
    static_cast<void>(UvwMaps.RemoveAll());
    SetModified(true);
}

Result CTriMeshData::AddUvwMap(CRefPtr<CUvwMap> spMap)
{
    if (!spMap)
        return KTE_INVALIDARG;
    if (IsListed(UvwMaps, spMap.Get()))
        return KTS_FALSE;
    KT_RETURN_IF_FAILED(UvwMaps.Add(spMap));
    SetModified(true);
    return KTS_OK;
}

Result CTriMeshData::SetUvwMap(uint32_t nIndex, CRefPtr<CUvwMap> spMap)
{
    if (nIndex >= UvwMaps.GetCount())
        return KTE_OUTOFRANGE;
    if (!spMap)
        return KTE_INVALIDARG;
    // The check covers entry nIndex too, so setting the map that is already there answers
    // KTS_FALSE and does not mark the object modified.
    if (IsListed(UvwMaps, spMap.Get()))
        return KTS_FALSE;
    UvwMaps[nIndex] = spMap;
    SetModified(true);
    return KTS_OK;
}

Result CTriMeshData::ComputeVertexNormals()
{
    if (!Normal.GetData())
        return KTS_FALSE;
    const uint64_t nCorners = 3 * static_cast<uint64_t>(TriangleQuantity);
    // All indices are checked before the normals are zeroed, so a refused mesh keeps its old
    // normals and the loops below can index without tests. With no triangles the check is skipped
    // and every normal becomes zero.
    if (nCorners != 0 && (!IndicesInRange(XYZTriIndex, nCorners, XYZ.GetCount()) ||
                          !IndicesInRange(NormalTriIndex, nCorners, Normal.GetCount())))
        return KTE_INVALIDDATA;
    std::fill_n(Normal.GetData(), Normal.GetCount(), CVector3<float>{0.0f, 0.0f, 0.0f});
    for (uint64_t nCorner = 0; nCorner < nCorners; nCorner += 3) {
        CVector3<float> kFace;
        // The face normal keeps its length, which grows with the triangle's area; normalising it
        // here would give small and large triangles equal weight in the sums.
        ComputeFaceNormal(&kFace, XYZ[XYZTriIndex[nCorner]], XYZ[XYZTriIndex[nCorner + 1]],
                          XYZ[XYZTriIndex[nCorner + 2]], false);
        // Sums are gathered by normal index, not by position, so corners at one position with
        // different normal indices keep separate normals and the edge between them stays sharp.
        for (uint64_t k = 0; k < 3; ++k) {
            CVector3<float>& kSum = Normal[NormalTriIndex[nCorner + k]];
            kSum = {kSum.x + kFace.x, kSum.y + kFace.y, kSum.z + kFace.z};
        }
    }
    // Division by the length, not multiplication by its reciprocal.
    for (uint64_t i = 0; i < Normal.GetCount(); ++i) {
        CVector3<float>& n = Normal[i];
        const float fLength = static_cast<float>(std::sqrt(static_cast<double>(n.x * n.x + n.y * n.y + n.z * n.z)));
        // A normal that no triangle uses, or whose faces cancel out, has length 0, and dividing by
        // it would produce NaN. Otherwise a sum of (0, 3, 4) has length 5 and becomes (0, 0.6,
        // 0.8).
        if (fLength != 0.0f)
            n = {n.x / fLength, n.y / fLength, n.z / fLength};
    }
    return KTS_OK;
}

} // namespace KT
