/*
 * Extends the geometry class with lists of attribute objects and takes them through searching,
 * marking, cloning, copying and update collection. DataAttributes is kept parallel to the
 * geometry's data list, one list for each entry, so the methods that set or add data let CGeometry
 * act first and then adjust the lists. The walks over attributes combine their own result with
 * that of the CGeometry method they override. Level selection and the simple-render test only read
 * this state or set the current level.
 */
#include "framework/TriMesh.h"

#include "KTFramework/LodSelector.h"
#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/ClassRecords.h"

#include <algorithm>

namespace KT {

// Shared by all meshes; while it is false, IsSimpleRenderable is false for each of them.
bool CTriMesh::s_EnableSimpleRender = false;

CTriMesh::CTriMesh() = default;

// AuxUIntBuffer, ActiveAttributeRanges and DataAttributes are not copied here, since filling them
// can fail and a constructor returns no Result. Clone copies the first two afterwards, and
// CloneWithMap fills DataAttributes.
CTriMesh::CTriMesh(const CTriMesh& kSource)
    : CGeometry(kSource), LodParam0(kSource.LodParam0), LodParam1(kSource.LodParam1), ShowEdge(kSource.ShowEdge),
      ShowNormal(kSource.ShowNormal), CastGI(kSource.CastGI), SubdivisionSettings(kSource.SubdivisionSettings),
      SmoothMesh(kSource.SmoothMesh)
{}

// A destructor cannot report failure, so the results are dropped explicitly.
CTriMesh::~CTriMesh()
{
    static_cast<void>(ActiveAttributeRanges.RemoveAll());
    AuxUIntBuffer.Clear();
    static_cast<void>(DataAttributes.RemoveAll());
}

// The geometry's own objects take precedence; after them the first match in list order wins.
CBase* CTriMesh::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                            bool bIncludeDerived, bool bMarkedOnly)
{
    if (CBase* pFound = CGeometry::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
        return pFound;
    for (const auto& kList : DataAttributes) {
        for (const auto& spObject : kList) {
            if (!spObject)
                continue;
            if (CBase* pFound = spObject->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
                return pFound;
        }
    }
    return nullptr;
}

void CTriMesh::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                           const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    CGeometry::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            if (spObject)
                spObject->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CTriMesh::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    bool bMarked = CGeometry::MarkByUniqueId(kIds);
    // The call stands to the left of || so that it runs for every object. The other way round, the
    // first hit would stop the marking of all later ones.
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            if (spObject)
                bMarked = spObject->MarkByUniqueId(kIds) || bMarked;
    // The mesh counts as marked as soon as the geometry part or one attribute object is.
    Marked = bMarked;
    return Marked;
}

void CTriMesh::ClearMark()
{
    CGeometry::ClearMark();
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            if (spObject)
                spObject->ClearMark();
}

Result CTriMesh::PropagateContext(void* pContext)
{
    if (!pContext)
        return KTE_INVALIDARG;
    // Attributes come before the geometry, so a failing attribute object ends the call before the
    // geometry receives the context.
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            if (spObject)
                KT_RETURN_IF_FAILED(spObject->PropagateContext(pContext));
    return CGeometry::PropagateContext(pContext);
}

const ClassInfo* CTriMesh::GetClassInfo() const
{
    return &g_kCTriMeshInfo;
}

int32_t CTriMesh::GetClassVersion() const
{
    return g_kCTriMeshInfo.GetVersion();
}

// If the allocation fails, spOut is null. After that point spOut already holds the clone, so a
// later error leaves an incomplete mesh in it and the caller has to go by the Result.
Result CTriMesh::Clone(CRefPtr<CBase>& spOut)
{
    CRefPtr<CTriMesh> spClone;
    // The copy constructor allocates and may throw; Guarded turns the exception into a Result.
    const Result rNew = Guarded([&] {
        spClone = new CTriMesh(*this);
        return KTS_OK;
    });
    if (!KTOK(rNew)) {
        spOut = nullptr;
        return rNew;
    }
    spOut = spClone.Get();
    KT_RETURN_IF_FAILED(CopyBuffer(AuxUIntBuffer, spClone->AuxUIntBuffer));
    KT_RETURN_IF_FAILED(spClone->ActiveAttributeRanges.Append(ActiveAttributeRanges));
    // The world buffers of the geometry copy are checked as well: their copy has no result.
    if (spClone->WorldXYZ.GetCount() != WorldXYZ.GetCount() ||
        spClone->WorldNormal.GetCount() != WorldNormal.GetCount())
        return KTE_OUTOFMEMORY;
    return KTS_OK;
}

// The geometry creates the clone, and this method adds clones of the attribute objects. KTS_FALSE
// from the geometry is handed back before the attributes are touched.
Result CTriMesh::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    const Result r = CGeometry::CloneWithMap(spOut, kMap, pOption);
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    // The cast below is valid only if the object really is a mesh, so its class is tested first.
    if (!IsKindOf(spOut.Get(), g_kCTriMeshInfo))
        return KTE_INVALIDDATA;
    auto* pClone = static_cast<CTriMesh*>(spOut.Get());
    // The clone needs as many lists as the source before the loop can index them.
    KT_RETURN_IF_FAILED(pClone->ResetAttributeLists(DataAttributes.GetCount()));
    for (size_t i = 0; i < DataAttributes.GetCount(); ++i) {
        for (const auto& spObject : DataAttributes[i]) {
            // Empty entries are left out, so positions inside a list can shift: A, null, B becomes
            // two entries.
            if (!spObject)
                continue;
            CRefPtr<CBase> spCloned;
            KT_RETURN_IF_FAILED(spObject->CloneWithMap(spCloned, kMap, pOption));
            KT_RETURN_IF_FAILED(pClone->DataAttributes[i].Add(spCloned));
        }
    }
    return KTS_OK;
}

Result CTriMesh::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CGeometry::CopyTo(pTarget, kReplaced, pOption));
    if (!IsKindOf(pTarget, g_kCTriMeshInfo))
        return KTE_INVALIDDATA;
    auto* pMesh = static_cast<CTriMesh*>(pTarget);
    // The new lists are built aside and moved in only when complete, so a failed Append leaves the
    // target's lists intact. The objects themselves are shared with the source, not cloned.
    // Copying onto itself skips this step.
    if (pMesh != this) {
        AttributeLists kLists;
        KT_RETURN_IF_FAILED(kLists.Append(DataAttributes));
        pMesh->DataAttributes = std::move(kLists);
    }
    pMesh->LodParam0 = LodParam0;
    pMesh->LodParam1 = LodParam1;
    pMesh->CastGI = CastGI;
    KT_RETURN_IF_FAILED(CopyBuffer(AuxUIntBuffer, pMesh->AuxUIntBuffer));
    if (pMesh != this) {
        CArrayList<AttributeRange> kRanges;
        KT_RETURN_IF_FAILED(kRanges.Append(ActiveAttributeRanges));
        pMesh->ActiveAttributeRanges = std::move(kRanges);
    }
    pMesh->SubdivisionSettings = SubdivisionSettings;
    pMesh->SmoothMesh = SmoothMesh;
    return KTS_OK;
}

void CTriMesh::ForEachReference(IReferenceCallback* pCallback)
{
    // Empty entries are reported too, so the callback must accept a null object.
    for (const auto& kList : DataAttributes)
        for (const auto& spObject : kList)
            pCallback->OnReference(spObject.Get(), true);
    CGeometry::ForEachReference(pCallback);
}

// A list that holds nothing but empty entries still counts as having references.
bool CTriMesh::HasReferences() const
{
    return std::any_of(DataAttributes.begin(), DataAttributes.end(),
                       [](const auto& kList) { return !kList.IsEmpty(); }) ||
           CGeometry::HasReferences();
}

Result CTriMesh::CollectDataUpdate(DataUpdateSet& kSet, KTTime nTime, bool bForce, bool bResetDirtyWhenSkipped,
                                   bool bFlag)
{
    // The test is made here as well because the base result is discarded and could not tell
    // whether the geometry was skipped.
    if (!bForce && !NeedsDataUpdate(nTime))
        return KTS_OK;
    static_cast<void>(CGeometry::CollectDataUpdate(kSet, nTime, bForce, bResetDirtyWhenSkipped, bFlag));
    for (const auto& kList : DataAttributes) {
        for (const auto& spObject : kList) {
            // Attributes may be of any CBase class, but only those derived from CNerith can be
            // collected, and the cast relies on this test.
            if (!IsKindOf(spObject.Get(), g_kCNerithInfo))
                continue;
            KT_RETURN_IF_FAILED(CollectDataObjectUpdate(static_cast<CNerith*>(spObject.Get()), kSet, nTime, bForce,
                                                        bResetDirtyWhenSkipped, bFlag));
        }
    }
    return KTS_OK;
}

Result CTriMesh::SelectLod(ILodSelector* pSelector)
{
    // With fewer than two levels there is nothing to choose, and CurrLod stays as it is. The check
    // also keeps size() - 1 below from wrapping around.
    if (!pSelector || DataList.size() < 2)
        return KTS_FALSE;
    // A level beyond the end is limited to the last entry: with 3 entries, level 7 becomes 2.
    CurrLod = std::min<uint64_t>(pSelector->SelectLevel(this), DataList.size() - 1);
    return KTS_OK;
}

// Everything is removed first, because resizing alone would keep the old attributes in the
// remaining lists.
Result CTriMesh::ResetAttributeLists(size_t nLists)
{
    KT_RETURN_IF_FAILED(DataAttributes.RemoveAll());
    return DataAttributes.SetCount(nLists);
}

// The data list is replaced by a single entry, so one empty list remains and earlier attributes
// are dropped.
Result CTriMesh::SetData(CGeometryData* pData)
{
    KT_RETURN_IF_FAILED(CGeometry::SetData(pData));
    KT_RETURN_IF_FAILED(ResetAttributeLists(1));
    return KTS_OK;
}

Result CTriMesh::SetDataListCopy(std::vector<CGeometryData*> kList)
{
    KT_RETURN_IF_FAILED(CGeometry::SetDataListCopy(std::move(kList)));
    // The count comes from DataList, as kList has been moved from by now.
    KT_RETURN_IF_FAILED(ResetAttributeLists(DataList.size()));
    return KTS_OK;
}

Result CTriMesh::SetDataList(const std::vector<CGeometryData*>& kList)
{
    KT_RETURN_IF_FAILED(CGeometry::SetDataList(kList));
    KT_RETURN_IF_FAILED(ResetAttributeLists(DataList.size()));
    return KTS_OK;
}

// The new entry gets an empty list of its own, and the attributes of the existing entries stay.
Result CTriMesh::AddData(CGeometryData* pData)
{
    KT_RETURN_IF_FAILED(CGeometry::AddData(pData));
    return DataAttributes.Add(CArrayList<CRefPtr<CBase>>());
}

// The number of entries does not change, so the attribute lists are left alone and the new data
// takes over those at its index.
Result CTriMesh::ReplaceData(CGeometryData* pOld, CGeometryData* pNew)
{
    KT_RETURN_IF_FAILED(CGeometry::ReplaceData(pOld, pNew));
    return KTS_OK;
}

Result CTriMesh::SetDataAtIndex(uint32_t nIndex, CGeometryData* pData)
{
    KT_RETURN_IF_FAILED(SetDataAt(nIndex, pData));
    return KTS_OK;
}

// Subdivision rules out simple rendering only when SmoothMesh and SubdivisionEnable are both set;
// either one alone does not.
bool CTriMesh::IsSimpleRenderable() const
{
    return s_EnableSimpleRender && RenderResource && !(SmoothMesh && SubdivisionSettings.SubdivisionEnable) &&
           !ClothSimulating && !NonSimpleFlag1 && !NonSimpleFlag2 && !NonSimpleFlag3;
}

} // namespace KT
