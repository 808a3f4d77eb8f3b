/*
 * Keeps the state of a scene node and carries whole-object operations (search, marking, context,
 * clone, copy, reference listing) from the CNerith part on to the attachments. The walks differ in
 * order and coverage: PropagateContext and CopyTo leave Attachment0 out, and ForEachReference
 * visits it after the other two, so one walk is no pattern for the next. Attachments are held
 * through CRefPtr, while the parent is a plain pointer that SetParent and ClearParentIf maintain.
 * RtsChanged and DepthMapDirty are linked: SetRtsChanged turns a change of the first into a raised
 * second, and both constructors start with the first clear and the second raised.
 */
#include "framework/Spatial.h"

#include "KTFramework/AttachmentLink.h"
#include "KTFramework/ReferenceCallback.h"
#include "foundation/Guarded.h"
#include "framework/ClassRecords.h"
#include "framework/DataControl.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace KT {

bool CSpatial::s_ForceAllUpdates = false;

namespace {

// Whether pNode is pStart or one of its ancestors (the parents must not form a cycle yet).
[[maybe_unused]] bool IsOnParentChain(const CSpatial* pStart, const CSpatial* pNode)
{
    // A null pStart gives false at once, so detaching a node passes the assertion in SetParent.
    // The walk ends only at a null parent or a match.
    for (const CSpatial* p = pStart; p; p = p->GetParent())
        if (p == pNode)
            return true;
    return false;
}

} // namespace

CSpatial::CSpatial()
{
    SetDepthMapDirty(true);
    // Written directly because SetRtsChanged returns without storing while change tracking is
    // disabled, and a node built then must still start with the flag clear.
    RtsChanged = false;
}

// Fields missing from this list and from the body, such as ForceUpdate, SkipTimedUpdate, the
// depths, RtsUpdateTime and m_pParent, take their default initialisers from the class. A new
// member that copies should carry has to be added here and in CopyTo.
CSpatial::CSpatial(const CSpatial& kSource)
    : CNerith(kSource), Inherited(kSource.Inherited), Basis(kSource.Basis), Local(kSource.Local),
      WorldMatrix(kSource.WorldMatrix), WorldBound(kSource.WorldBound), Active(kSource.Active), IsHide(kSource.IsHide),
      ForceCull(kSource.ForceCull), Freeze(kSource.Freeze), RenderState(kSource.RenderState),
      PlayingUpdate(kSource.PlayingUpdate), CurrLod(kSource.CurrLod), UsdPrimPath(kSource.UsdPrimPath)
{
    // The two 3x3 matrices are raw arrays, which a member initialiser cannot copy from another
    // array.
    std::copy(std::begin(kSource.WorldScale), std::end(kSource.WorldScale), WorldScale);
    std::copy(std::begin(kSource.WorldRotate), std::end(kSource.WorldRotate), WorldRotate);
    Sticky.Enable = kSource.Sticky.Enable;
    SetDepthMapDirty(true);
    RtsChanged = false;
}

// Members go in reverse order of declaration: UsdPrimPath first, then Attachment2,
// Attachment1 and Attachment0.
CSpatial::~CSpatial() = default;

CBase* CSpatial::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                            bool bIncludeDerived, bool bMarkedOnly)
{
    CBase* pFound = CNerith::FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (CNerith* pAttachment : {Attachment0.Get(), Attachment1.Get(), Attachment2.Get()}) {
        // Tested before each attachment, so the first match in walk order is returned and later
        // attachments are not searched.
        if (pFound)
            break;
        if (pAttachment)
            pFound = pAttachment->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    }
    return pFound;
}

void CSpatial::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                           const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    // Matches are appended in walk order without a check for duplicates at this level.
    CNerith::FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
    for (CNerith* pAttachment : {Attachment0.Get(), Attachment1.Get(), Attachment2.Get()})
        if (pAttachment)
            pAttachment->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CSpatial::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    bool bMarked = CNerith::MarkByUniqueId(kIds);
    // The walk goes on after a match, because each attachment has to set its own marks. A match in
    // Attachment1 alone still marks this node, which leaves a marked path down to the object.
    for (CNerith* pAttachment : {Attachment0.Get(), Attachment1.Get(), Attachment2.Get()})
        if (pAttachment && pAttachment->MarkByUniqueId(kIds))
            bMarked = true;
    Marked = bMarked;
    return Marked;
}

void CSpatial::ClearMark()
{
    CNerith::ClearMark();
    for (CNerith* pAttachment : {Attachment0.Get(), Attachment1.Get(), Attachment2.Get()})
        if (pAttachment)
            pAttachment->ClearMark();
}

Result CSpatial::PropagateContext(void* pContext)
{
    if (!pContext)
        return KTE_INVALIDARG;
    for (CNerith* pAttachment : {Attachment1.Get(), Attachment2.Get()}) {
        if (!pAttachment)
            continue;
        // A failure here leaves the attachments visited earlier with the new context, and the
        // CNerith part without it.
        KT_RETURN_IF_FAILED(pAttachment->PropagateContext(pContext));
    }
    return CNerith::PropagateContext(pContext);
}

const ClassInfo* CSpatial::GetClassInfo() const
{
    return &g_kCSpatialInfo;
}

int32_t CSpatial::GetClassVersion() const
{
    return g_kCSpatialInfo.GetVersion();
}

Result CSpatial::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    Result r = CNerith::CloneWithMap(spOut, kMap, pOption);
    // KTS_FALSE from the CNerith part also ends the clone here, before any attachment is cloned.
    if (!KTOK(r) || r == KTS_FALSE)
        return r;
    // The cast is unchecked: it relies on the CNerith part having put a CSpatial into spOut.
    CSpatial* pClone = static_cast<CSpatial*>(spOut.Get());
    for (auto pSlots :
         {std::make_pair(&Attachment0, &pClone->Attachment0), std::make_pair(&Attachment1, &pClone->Attachment1)}) {
        if (!*pSlots.first)
            continue;
        CRefPtr<CBase> spAttachment;
        // The same kMap goes through every nested clone. A failure returns with the slots filled
        // so far still set on the clone.
        KT_RETURN_IF_FAILED((*pSlots.first)->CloneWithMap(spAttachment, kMap, pOption));
        *pSlots.second = static_cast<CNerith*>(spAttachment.Get());
    }
    if (Attachment2) {
        // Holds the new object while pNew is only a raw pointer, until a slot or a link has been
        // given it.
        CRefPtr<CBase> spAttachment;
        KT_RETURN_IF_FAILED(Attachment2->CloneWithMap(spAttachment, kMap, pOption));
        CNerith* pNew = static_cast<CNerith*>(spAttachment.Get());
        if (pNew) {
            pClone->SetModified(true);
            if (!pClone->Attachment2) {
                pClone->Attachment2 = pNew;
            } else {
                // Append behind the last object of the clone's chain.
                CNerith* pLast = pClone->Attachment2.Get();
                pLast->SetModified(true);
                auto* pLink = dynamic_cast<IAttachmentLink*>(pLast);
                // Stops at the object whose next is null. With a chain A, B on the clone, pLast
                // moves from A to B, and the new object is linked behind B, giving A, B, new. The
                // objects passed on the way are set modified too.
                while (pLink && pLink->GetNextAttachment()) {
                    pLast = pLink->GetNextAttachment();
                    pLast->SetModified(true);
                    pLink = dynamic_cast<IAttachmentLink*>(pLast);
                }
                if (pLink)
                    pLink->SetNextAttachment(pNew);
            }
        }
    }
    return KTS_OK;
}

Result CSpatial::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    KT_RETURN_IF_FAILED(CNerith::CopyTo(pTarget, kReplaced, pOption));
    // Tested after the CNerith copy, so a target of another class has already received that part
    // when the error is returned.
    if (!IsKindOf(pTarget, g_kCSpatialInfo))
        return KTE_INVALIDDATA;
    CSpatial* pSpatial = static_cast<CSpatial*>(pTarget);
    pSpatial->Inherited = Inherited;
    pSpatial->Basis = Basis;
    pSpatial->WorldBound = WorldBound;
    pSpatial->Local = Local;
    std::copy(std::begin(WorldScale), std::end(WorldScale), pSpatial->WorldScale);
    std::copy(std::begin(WorldRotate), std::end(WorldRotate), pSpatial->WorldRotate);
    pSpatial->WorldMatrix = WorldMatrix;
    pSpatial->Active = Active;
    pSpatial->IsHide = IsHide;
    pSpatial->ForceCull = ForceCull;
    pSpatial->Freeze = Freeze;
    pSpatial->RenderState = RenderState;
    pSpatial->CurrLod = CurrLod;
    pSpatial->PlayingUpdate = PlayingUpdate;
    // Assigning the string can throw on allocation. It runs before the attachments are exchanged,
    // so on failure the target still holds its own.
    KT_RETURN_IF_FAILED(Guarded([&] {
        pSpatial->UsdPrimPath = UsdPrimPath;
        return KTS_OK;
    }));
    // Here first is the target's slot and second the source's, the reverse of the pairs in
    // CloneWithMap.
    for (auto pSlots :
         {std::make_pair(&pSpatial->Attachment1, &Attachment1), std::make_pair(&pSpatial->Attachment2, &Attachment2)}) {
        if (*pSlots.first) {
            // Recorded before the assignment below drops the slot's reference. If recording
            // Attachment2 fails, Attachment1 has already been replaced.
            KT_RETURN_IF_FAILED(kReplaced.Add(CRefPtr<CBase>(pSlots.first->Get())));
        }
        *pSlots.first = *pSlots.second;
    }
    return KTS_OK;
}

void CSpatial::ForEachReference(IReferenceCallback* pCallback)
{
    for (CNerith* pAttachment : {Attachment1.Get(), Attachment2.Get(), Attachment0.Get()})
        pCallback->OnReference(pAttachment, true);
    CNerith::ForEachReference(pCallback);
}

bool CSpatial::HasReferences() const
{
    return Attachment1 || Attachment2 || Attachment0 || CNerith::HasReferences();
}

Result CSpatial::ConnectDataControl(CControl* pControl)
{
    if (!IsKindOf(pControl, g_kCDataControlInfo))
        return KTS_FALSE;
    CDataControl* pDataControl = static_cast<CDataControl*>(pControl);
    if (pDataControl->GetKind() != 1)
        return KTS_FALSE;
    return Guarded([&] {
        // The setter captures this as a raw pointer, so the node must outlive its use by the
        // control. It writes Active directly, so an override of SetActiveFlag does not run. The
        // getter works on the object passed in and answers false for one that is not a CSpatial.
        pDataControl->SetCallbacks(
            [this](bool bActive) {
                Active = bActive;
                return KTS_OK;
            },
            [](CBase* pObject) {
                return IsKindOf(pObject, g_kCSpatialInfo) && static_cast<CSpatial*>(pObject)->IsActive();
            });
        return KTS_OK;
    });
}

void CSpatial::SetRtsChanged(bool bChanged)
{
    if (s_DisableChangeTracking)
        return;
    // Must come before the store below, since it compares with the old value. The flag is only
    // ever raised here: going from false to true makes the map dirty, and a second true keeps it
    // dirty.
    SetDepthMapDirty(IsDepthMapDirty() || RtsChanged != bChanged);
    RtsChanged = bChanged;
}

bool CSpatial::IsPlayingUpdate() const
{
    return PlayingUpdate;
}

void CSpatial::SetForceUpdate(bool bForce)
{
    ForceUpdate = bForce;
}

bool CSpatial::IsForceUpdate() const
{
    return ForceUpdate;
}

bool CSpatial::IsGlobalForceUpdate() const
{
    return s_ForceAllUpdates;
}

void CSpatial::SetDepthMapDirty(bool bDirty)
{
    DepthMapDirty = bDirty;
}

bool CSpatial::IsDepthMapDirty() const
{
    return DepthMapDirty;
}

CBase* CSpatial::FindObjectFn(void* pExtra, const wchar_t* pName, NameCompareFunc pfnCompare,
                              std::function<bool(CBase*)> fnMatch, const ClassInfo* pClass, bool bIncludeDerived,
                              bool bMarkedOnly)
{
    static_cast<void>(pExtra);
    static_cast<void>(fnMatch);
    return FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

void CSpatial::FindObjectsFn(CArrayList<CBase*>& kFound, void* pExtra, const wchar_t* pName, NameCompareFunc pfnCompare,
                             const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    static_cast<void>(pExtra);
    FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

void CSpatial::SetActiveFlag(bool bActive)
{
    Active = bActive;
}

Result CSpatial::SelectLod(ILodSelector* pSelector)
{
    static_cast<void>(pSelector);
    return KTS_FALSE;
}

// Leaves kBound as the caller passed it, so the result has to be checked before the bound is used.
Result CSpatial::ComputeWorldBoundFromVertex(CBound& kBound, bool bSkipHidden)
{
    static_cast<void>(kBound);
    static_cast<void>(bSkipHidden);
    return KTS_FALSE;
}

CSpatial* CSpatial::GetParent() const
{
    return m_pParent;
}

bool CSpatial::IsRoot() const
{
    return m_pParent == nullptr;
}

bool CSpatial::IsParent(const CSpatial* pNode) const
{
    // A null pNode therefore answers true for a root.
    return m_pParent == pNode;
}

void CSpatial::SetParent(CSpatial* pNode)
{
    // Searches upwards from the new parent before the link is stored, while the chain still ends.
    // If C has parent B and B has parent A, giving A the parent C walks C, B, A and fails; a node
    // as its own parent fails on the first step.
    assert(!IsOnParentChain(pNode, this) && "the parents of a node must not form a cycle");
    m_pParent = pNode;
}

void CSpatial::ClearParentIf(const CSpatial* pNode)
{
    // The comparison lets a former parent call this late without cutting the link to a newer one.
    if (m_pParent == pNode)
        m_pParent = nullptr;
}

bool CSpatial::IsActive() const
{
    return Active;
}

void CSpatial::ResetDynamicFlags() {}

} // namespace KT
