/*
 * Implements the part of a geometry node that owns data: its level-of-detail list, attachment,
 * dynamic boxes and index lists. Searches and marks run through the CSpatial part first and then
 * fan out to the owned objects, skipping empty slots. Duplicating a node takes two steps:
 * CloneWithMap builds the copies and records them in the map, and RemapReferences then redirects
 * the uncounted pointers, which until then still name source objects. CopyTo instead makes the
 * target share the source's objects. The list setters check their input before touching DataList,
 * because the order of vertex counts along it must hold after each edit. World positions and
 * normals are only sized and flagged at this level.
 */
#include "framework/Geometry.h"

#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"

#include <algorithm>

namespace KT {

bool CGeometry::s_AlwaysWantDataUpdate = false;

namespace {

// Compares levels by position count alone; pData is dereferenced unchecked, so callers test for
// null first.
uint64_t VertexCount(const CGeometryData* pData)
{
    return pData->XYZ.GetCount();
}

// Compares whole strings, case included: "Arm" matches neither "arm" nor "Arm01". PropagateContext
// passes it as its name comparison.
bool ExactName(const std::wstring& strObjectName, const std::wstring& strWanted)
{
    return strObjectName == strWanted;
}

} // namespace

CGeometry::CGeometry() = default;

// The render resource holder is default-constructed so that the copy does not take over the
// source's resource. The atomic flags cannot be copied as objects, so each is loaded and its value
// stored. Members left out of the list start from their defaults in the class. The copied index
// lists still have the source's keys until RemapReferences runs.
CGeometry::CGeometry(const CGeometry& kSource)
    : CSpatial(kSource), CRenderResHolder(), WorldXYZ(kSource.WorldXYZ), WorldNormal(kSource.WorldNormal),
      ObjectIndexLists(kSource.ObjectIndexLists), IsBone(kSource.IsBone),
      UpdateDynamicWorldBoundFromVertex(kSource.UpdateDynamicWorldBoundFromVertex),
      NormalUpdated(kSource.NormalUpdated.load()), WorldXYZUpdated(kSource.WorldXYZUpdated.load()),
      UpdatersUpdated(kSource.UpdatersUpdated.load()), ReCalculateNormal(kSource.ReCalculateNormal),
      IsDynamic(kSource.IsDynamic), WorldDataFilled(kSource.WorldDataFilled)
{}

CGeometry::~CGeometry()
{
    // The render resource goes first, while the data objects and the attachment are still held by
    // this node.
    ReleaseRenderResource();
    DynamicBoundingBoxes.clear();
    DataList.clear();
    ObjectIndexLists.clear();
    GeometryAttachment = nullptr;
}

Result CGeometry::RemapReferences(const CloneMap& kMap)
{
    KT_RETURN_IF_FAILED(CSpatial::RemapReferences(kMap));
    for (DynamicBoundingBox& kBox : DynamicBoundingBoxes) {
        const auto it = kMap.find(kBox.TransformBy);
        // A node without an entry in the map keeps its pointer, so a clone can go on using a
        // transform node that was not cloned with it. The class check must come before the
        // downcast.
        if (it != kMap.end() && IsKindOf(it->second, g_kCSpatialInfo))
            kBox.TransformBy = static_cast<CSpatial*>(it->second);
    }
    return Guarded([&] {
        // The changes are collected first because re-keying the map while walking it could make
        // the loop visit keys it has just inserted.
        std::vector<std::pair<CBase*, CBase*>> kPairs;
        for (const auto& kEntry : ObjectIndexLists) {
            const auto it = kMap.find(kEntry.first);
            // A key mapped to itself must be skipped: the emplace below would find the key already
            // present and insert nothing, and the erase would then drop the list.
            if (it != kMap.end() && it->second != kEntry.first)
                kPairs.emplace_back(kEntry.first, it->second);
        }
        for (const auto& kPair : kPairs) {
            // Inserting into a std::map leaves its iterators valid, so itOld can still be erased
            // after the emplace.
            auto itOld = ObjectIndexLists.find(kPair.first);
            ObjectIndexLists.emplace(kPair.second, std::move(itOld->second));
            ObjectIndexLists.erase(itOld);
        }
        return KTS_OK;
    });
}

CBase* CGeometry::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                             bool bIncludeDerived, bool bMarkedOnly)
{
    // The first match ends the search, so when several objects match, the CSpatial part wins over
    // the attachment, then the lowest data level, then the boxes.
    if (CBase* pFound = CSpatial::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
        return pFound;
    if (GeometryAttachment) {
        if (CBase* pFound = GeometryAttachment->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
            return pFound;
    }
    for (const auto& spData : DataList) {
        if (!spData)
            continue;
        if (CBase* pFound = spData->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
            return pFound;
    }
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes) {
        if (!kBox.Box)
            continue;
        if (CBase* pFound = kBox.Box->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
            return pFound;
    }
    return nullptr;
}

void CGeometry::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                            const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    CSpatial::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    if (GeometryAttachment)
        GeometryAttachment->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (const auto& spData : DataList)
        if (spData)
            spData->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes)
        if (kBox.Box)
            kBox.Box->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CGeometry::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    bool bMarked = CSpatial::MarkByUniqueId(kIds);
    if (GeometryAttachment)
        bMarked = GeometryAttachment->MarkByUniqueId(kIds) || bMarked;
    for (const auto& spData : DataList)
        if (spData)
            bMarked = spData->MarkByUniqueId(kIds) || bMarked;
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes)
        if (kBox.Box)
            static_cast<void>(kBox.Box->MarkByUniqueId(kIds));
    // Overwrites what the CSpatial part stored, so the node also counts as marked when only its
    // attachment or a data object matched.
    Marked = bMarked;
    return Marked;
}

void CGeometry::ClearMark()
{
    CSpatial::ClearMark();
    if (GeometryAttachment)
        GeometryAttachment->ClearMark();
    for (const auto& spData : DataList)
        if (spData)
            spData->ClearMark();
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes)
        if (kBox.Box)
            kBox.Box->ClearMark();
}

Result CGeometry::PropagateContext(void* pContext)
{
    if (!pContext)
        return KTE_INVALIDARG;
    auto* pTree = static_cast<CBase*>(pContext);
    for (DynamicBoundingBox& kBox : DynamicBoundingBoxes) {
        if (!kBox.TransformBy)
            continue;
        // A name that the tree does not contain sets TransformBy to null. If several nodes share
        // the name, the one FindObject returns first is taken.
        CBase* pFound = pTree->FindObject(kBox.TransformBy->Name.c_str(), ExactName, &g_kCSpatialInfo, true, false);
        kBox.TransformBy = static_cast<CSpatial*>(pFound);
    }
    if (GeometryAttachment)
        KT_RETURN_IF_FAILED(GeometryAttachment->PropagateContext(pContext));
    for (const auto& spData : DataList)
        if (spData)
            KT_RETURN_IF_FAILED(spData->PropagateContext(pContext));
    return CSpatial::PropagateContext(pContext);
}

const ClassInfo* CGeometry::GetClassInfo() const
{
    return &g_kCGeometryInfo;
}

int32_t CGeometry::GetClassVersion() const
{
    return g_kCGeometryInfo.GetVersion();
}

Result CGeometry::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    Result r = CSpatial::CloneWithMap(spOut, kMap, pOption);
    // KTS_FALSE is a success code but ends the work here as well: the caller gets spOut as
    // CSpatial left it, and no owned objects are cloned into it.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    if (!IsKindOf(spOut.Get(), g_kCGeometryInfo))
        return KTE_INVALIDDATA;
    auto* pClone = static_cast<CGeometry*>(spOut.Get());
    if (GeometryAttachment) {
        CRefPtr<CBase> spAttachment;
        KT_RETURN_IF_FAILED(GeometryAttachment->CloneWithMap(spAttachment, kMap, pOption));
        pClone->GeometryAttachment =
            IsKindOf(spAttachment.Get(), g_kCNerithInfo) ? static_cast<CNerith*>(spAttachment.Get()) : nullptr;
        pClone->SetModified(true);
    }
    // Sizing the list up front keeps level numbers equal in source and clone; an empty source
    // entry leaves the same slot empty.
    KT_RETURN_IF_FAILED(GuardedResize(pClone->DataList, DataList.size()));
    for (size_t i = 0; i < DataList.size(); ++i) {
        if (!DataList[i])
            continue;
        CRefPtr<CBase> spData;
        KT_RETURN_IF_FAILED(DataList[i]->CloneWithMap(spData, kMap, pOption));
        pClone->DataList[i] =
            IsKindOf(spData.Get(), g_kCGeometryDataInfo) ? static_cast<CGeometryData*>(spData.Get()) : nullptr;
    }
    KT_RETURN_IF_FAILED(GuardedResize(pClone->DynamicBoundingBoxes, DynamicBoundingBoxes.size()));
    for (size_t i = 0; i < DynamicBoundingBoxes.size(); ++i) {
        const DynamicBoundingBox& kBox = DynamicBoundingBoxes[i];
        // Set before the test for a box, so an entry without a box still carries its transform
        // node over.
        pClone->DynamicBoundingBoxes[i].TransformBy = kBox.TransformBy;
        if (!kBox.Box)
            continue;
        CRefPtr<CBase> spBox;
        KT_RETURN_IF_FAILED(kBox.Box->CloneWithMap(spBox, kMap, pOption));
        pClone->DynamicBoundingBoxes[i].Box =
            IsKindOf(spBox.Get(), g_kCNerithInfo) ? static_cast<CNerith*>(spBox.Get()) : nullptr;
    }
    return KTS_OK;
}

Result CGeometry::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CSpatial::CopyTo(pTarget, kReplaced, pOption));
    if (!IsKindOf(pTarget, g_kCGeometryInfo))
        return KTE_INVALIDDATA;
    auto* pGeometry = static_cast<CGeometry*>(pTarget);
    KT_RETURN_IF_FAILED(CopyBuffer(WorldXYZ, pGeometry->WorldXYZ));
    KT_RETURN_IF_FAILED(CopyBuffer(WorldNormal, pGeometry->WorldNormal));
    pGeometry->IsBone = IsBone;
    pGeometry->UpdateDynamicWorldBoundFromVertex = UpdateDynamicWorldBoundFromVertex;
    // The target's old attachment is handed to kReplaced before it is overwritten, so the list
    // holds a reference to it when the target lets go. The data objects and boxes below follow the
    // same order.
    if (pGeometry->GeometryAttachment)
        KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(pGeometry->GeometryAttachment.Get())));
    pGeometry->GeometryAttachment = GeometryAttachment;

    KT_RETURN_IF_FAILED(GuardedResize(pGeometry->DataList, DataList.size()));
    for (size_t i = 0; i < DataList.size(); ++i) {
        if (pGeometry->DataList[i])
            KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(pGeometry->DataList[i].Get())));
        pGeometry->DataList[i] = DataList[i];
    }
    KT_RETURN_IF_FAILED(GuardedResize(pGeometry->DynamicBoundingBoxes, DynamicBoundingBoxes.size()));
    for (size_t i = 0; i < DynamicBoundingBoxes.size(); ++i) {
        DynamicBoundingBox& kTargetBox = pGeometry->DynamicBoundingBoxes[i];
        if (kTargetBox.Box)
            KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(kTargetBox.Box.Get())));
        kTargetBox.Box = DynamicBoundingBoxes[i].Box;
        kTargetBox.TransformBy = DynamicBoundingBoxes[i].TransformBy;
    }
    // Copying a node onto itself has no index lists to transfer, so the map assignment is skipped.
    if (pGeometry != this) {
        KT_RETURN_IF_FAILED(Guarded([&] {
            pGeometry->ObjectIndexLists = ObjectIndexLists;
            return KTS_OK;
        }));
    }
    return KTS_OK;
}

void CGeometry::ForEachReference(IReferenceCallback* pCallback)
{
    // Empty slots are reported too, so the callback must accept null. TransformBy nodes and
    // index-list keys are left out because this node holds no reference to them.
    pCallback->OnReference(GeometryAttachment.Get(), true);
    for (const auto& spData : DataList)
        pCallback->OnReference(spData.Get(), true);
    for (const DynamicBoundingBox& kBox : DynamicBoundingBoxes)
        pCallback->OnReference(kBox.Box.Get(), true);
    CSpatial::ForEachReference(pCallback);
}

bool CGeometry::HasReferences() const
{
    // DataList counts by its length, so a list holding only empty entries still answers true.
    return GeometryAttachment || !DataList.empty() || !ObjectIndexLists.empty() || CSpatial::HasReferences();
}

Result CGeometry::CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                    bool bFlag)
{
    if (!bForce && !NeedsDataUpdate(nTime))
        return KTS_OK;
    KT_RETURN_IF_FAILED(CSpatial::CollectDataUpdate(kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    for (const auto& spData : DataList)
        KT_RETURN_IF_FAILED(CollectDataObjectUpdate(spData.Get(), kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    KT_RETURN_IF_FAILED(
        CollectDataObjectUpdate(GeometryAttachment.Get(), kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    return KTS_OK;
}

bool CGeometry::IsDataUpdateWanted() const
{
    // A hidden node whose world buffers were never filled still answers true; once WorldDataFilled
    // is set, hiding it is enough to answer false unless the switch is on.
    return (IsActive() && !IsHide) || s_AlwaysWantDataUpdate || !WorldDataFilled;
}

// UpdateDynamicWorldBoundFromVertex, ClothSimulating and NonSimpleFlag3 are not part of the reset
// and keep their values.
void CGeometry::ResetDynamicFlags()
{
    IsDynamic = false;
    BoundFromData = false;
    BoundHeld = false;
    NonSimpleFlag1 = false;
    NonSimpleFlag2 = false;
    BoundFromVertex = false;
    AuxDynamicFlag = false;
}

void CGeometry::ReservedGeometryHook() {}

Result CGeometry::AppendGeometry(CGeometry* pOther, const CTransform* pTransform)
{
    if (!pOther || !pTransform)
        return KTE_INVALIDARG;
    CGeometryData* pData = GetFirstData();
    CGeometryData* pOtherData = pOther->GetFirstData();
    if (!pData || !pOtherData)
        return KTE_INVALIDDATA;
    // The data object grows before the world buffers are resized, so a failure in either resize
    // returns with the vertices already appended.
    KT_RETURN_IF_FAILED(pData->Append(pOtherData, pTransform));
    KT_RETURN_IF_FAILED(SetWorldXYZBuffer(pData->XYZ.GetCount()));
    KT_RETURN_IF_FAILED(SetWorldNormalBuffer(pData->Normal.GetCount()));
    SetModified(true);
    return KTS_OK;
}

void CGeometry::UpdateWorldNormal()
{
    NormalUpdated = true;
}

void CGeometry::UpdateWorldXYZ(bool bUpdatersOnly)
{
    // The argument makes no difference at this level; the cast only marks it as deliberately
    // unused.
    static_cast<void>(bUpdatersOnly);
    WorldXYZUpdated = true;
}

Result CGeometry::SetData(CGeometryData* pData)
{
    if (!pData)
        return KTE_INVALIDARG;
    KT_RETURN_IF_FAILED(GuardedResize(DataList, 1));
    DataList[0] = pData;
    SetModified(true);
    return KTS_OK;
}

Result CGeometry::SetDataListCopy(std::vector<CGeometryData*> kList)
{
    return SetDataList(kList);
}

Result CGeometry::SetDataList(const std::vector<CGeometryData*>& kList)
{
    if (kList.empty() || std::find(kList.begin(), kList.end(), nullptr) != kList.end())
        return KTE_INVALIDARG;
    // Equal neighbours pass: counts of 500, 200, 200 are accepted, while 500, 200, 300 fails at
    // the third entry with DataList still unchanged.
    for (size_t i = 1; i < kList.size(); ++i)
        if (VertexCount(kList[i]) > VertexCount(kList[i - 1]))
            return KTE_LODORDER;
    KT_RETURN_IF_FAILED(GuardedResize(DataList, kList.size()));
    for (size_t i = 0; i < kList.size(); ++i)
        DataList[i] = kList[i];
    SetModified(true);
    return KTS_OK;
}

Result CGeometry::AddData(CGeometryData* pData)
{
    if (!pData)
        return KTE_INVALIDARG;
    // An empty last entry has no count to compare with, so any object may follow it.
    if (!DataList.empty() && DataList.back() && VertexCount(pData) > VertexCount(DataList.back().Get()))
        return KTE_LODORDER;
    KT_RETURN_IF_FAILED(Guarded([&] {
        DataList.emplace_back(pData);
        return KTS_OK;
    }));
    SetModified(true);
    return KTS_OK;
}

Result CGeometry::ReplaceData(CGeometryData* pOld, CGeometryData* pNew)
{
    if (!pOld || !pNew)
        return KTE_INVALIDARG;
    // Matches by object identity, not content. If the same object fills several levels, only the
    // first is replaced.
    const auto it = std::find_if(DataList.begin(), DataList.end(),
                                 [pOld](const CRefPtr<CGeometryData>& sp) { return sp.Get() == pOld; });
    if (it == DataList.end())
        return KTS_FALSE;
    // The iterator's distance from the start is the level index, and SetDataAt applies its checks
    // against the neighbours to the new object.
    return SetDataAt(static_cast<uint64_t>(it - DataList.begin()), pNew);
}

Result CGeometry::SetDataAt(uint64_t nIndex, CGeometryData* pData)
{
    if (!pData || nIndex >= DataList.size())
        return KTE_INVALIDARG;
    const size_t i = static_cast<size_t>(nIndex);
    // With levels of 500, 200 and 50 vertices, index 1 accepts 51 to 500: 501 fails here and 50
    // fails at the next test. The first level has no upper limit and the last no lower one, and an
    // empty neighbour sets none either.
    if (i > 0 && DataList[i - 1] && VertexCount(pData) > VertexCount(DataList[i - 1].Get()))
        return KTE_LODORDER;
    if (i + 1 < DataList.size() && DataList[i + 1] && VertexCount(pData) <= VertexCount(DataList[i + 1].Get()))
        return KTE_LODORDER;
    DataList[i] = pData;
    SetModified(true);
    return KTS_OK;
}

bool CGeometry::IsSimpleRenderable() const
{
    return false;
}

Result CGeometry::SetWorldXYZBuffer(uint64_t nCount)
{
    // The null source asks for zero-filled elements instead of a copy. UpdateWorldNormal and
    // UpdateWorldXYZ do not size the buffers here, so AppendGeometry calls this pair itself.
    return WorldXYZ.Set(nCount, nullptr);
}

Result CGeometry::SetWorldNormalBuffer(uint64_t nCount)
{
    return WorldNormal.Set(nCount, nullptr);
}

} // namespace KT
