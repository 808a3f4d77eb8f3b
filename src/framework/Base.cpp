/*
 * Implements the behaviour that framework objects inherit: identity, search, marking, cloning,
 * copying and the modified flag. The tree walks treat the object itself and then call the same
 * method on the head of its custom-data chain, which is the only owned object known at this level.
 * Cloning threads one CloneMap through the whole walk, and copying hands the displaced custom data
 * to the caller's list. Changes to the chain go through SetModified, which BlockModify can
 * silence.
 */
#include "framework/Base.h"

#include "KTFramework/MemberVisitor.h"
#include "KTFramework/ReferenceCallback.h"
#include "KTFramework/TalpinID.h"
#include "foundation/Guarded.h"
#include "framework/ClassRecords.h"
#include "framework/CustomDataHP.h"

#include <array>
#include <cassert>
#include <cinttypes>
#include <cstdio>

namespace KT {

namespace {

// The custom-data object that follows pObject in the chain, or null.
CBase* NextCustomData(CBase* pObject)
{
    // The cast is unchecked and relies on AddCustomData admitting only CCustomData objects to the
    // chain.
    return static_cast<CCustomData*>(pObject)->GetNext();
}

const std::array<std::wstring, 3>& GetBaseStateNames()
{
    // Static storage keeps the strings alive after the call, since DescribeMembers passes a
    // pointer to them to the visitor.
    static const std::array<std::wstring, 3> s_kNames = {L"None", L"ModifiedForUndoRedo", L"ChangedForClipLoop"};
    return s_kNames;
}

// Whether the object passes the filters of FindObject.
bool Matches(CBase* pObject, const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
             bool bIncludeDerived, bool bMarkedOnly)
{
    if (bMarkedOnly && !pObject->Marked)
        return false;
    if (pClass) {
        const ClassInfo* pRecord = pObject->GetClassInfo();
        if (bIncludeDerived ? !IsKindOfClass(pRecord, *pClass) : !IsExactClass(pRecord, *pClass))
            return false;
    }
    assert(!pName || pfnCompare);
    return !pName || pfnCompare(pObject->Name, std::wstring(pName));
}

} // namespace

CBase::CBase() : m_nUniqueId(QueryUniqueID()) {}

// The base part is default-constructed instead of copied, so nothing the source keeps there
// reaches the copy.
CBase::CBase(const CBase& kSource) : CDestoryWatchableObject(), Name(kSource.Name), m_nUniqueId(QueryUniqueID()) {}

// A pure virtual destructor still needs this body, because the destructors of derived classes call
// it.
CBase::~CBase()
{
    ReleaseUniqueID(m_nUniqueId);
}

Result CBase::RemapReferences(const CloneMap& kMap)
{
    static_cast<void>(kMap);
    return KTS_OK;
}

CBase* CBase::FindObject(const wchar_t* pName, NameCompareFunc pfnCompare, const ClassInfo* pClass,
                         bool bIncludeDerived, bool bMarkedOnly)
{
    if (Matches(this, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
        return this;
    if (!m_spCustomData)
        return nullptr;
    return m_spCustomData->FindObject(pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

// Unlike FindObject, a match does not end the walk, so an object and its custom data can both be
// appended.
void CBase::FindObjects(CArrayList<CBase*>& kFound, const wchar_t* pName, NameCompareFunc pfnCompare,
                        const ClassInfo* pClass, bool bIncludeDerived, bool bMarkedOnly)
{
    if (Matches(this, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly))
        static_cast<void>(kFound.Add(this));
    if (m_spCustomData)
        m_spCustomData->FindObjects(kFound, pName, pfnCompare, pClass, bIncludeDerived, bMarkedOnly);
}

bool CBase::MarkByUniqueId(const std::set<uint64_t>& kIds)
{
    const bool bOwn = kIds.count(m_nUniqueId) != 0;
    // Evaluated before the results are combined: a short circuit on bOwn would leave stale marks
    // in the custom data. With only id 7 listed, an object with id 5 whose custom data has id 7 is
    // marked along with it.
    const bool bSub = m_spCustomData && m_spCustomData->MarkByUniqueId(kIds);
    Marked = bOwn || bSub;
    return Marked;
}

void CBase::ClearMark()
{
    if (m_spCustomData)
        m_spCustomData->ClearMark();
    Marked = false;
}

Result CBase::PropagateContext(void* pContext)
{
    if (m_spCustomData) {
        KT_RETURN_IF_FAILED(m_spCustomData->PropagateContext(pContext));
    }
    return KTS_OK;
}

const ClassInfo* CBase::GetClassInfo() const
{
    return &g_kCBaseInfo;
}

Result CBase::AddCustomData(CBase* pObject, bool bBindOwner)
{
    // IsKindOf is false for null as well, so this one test covers both refusals.
    if (!IsKindOf(pObject, GetCCustomDataInfo()))
        return KTE_INVALIDARG;
    if (bBindOwner && IsKindOf(pObject, GetCCustomDataHPInfo()))
        static_cast<void>(static_cast<CCustomDataHP*>(pObject)->SetOwner(this));
    SetModified(true);
    if (!m_spCustomData) {
        m_spCustomData = pObject;
        return KTS_OK;
    }
    CBase* pLast = m_spCustomData.Get();
    for (;;) {
        // Each link including the last is compared before moving on, because linking an object
        // that is already present would close the chain into a loop.
        if (pLast == pObject)
            return KTE_INVALIDARG;
        CBase* pNext = NextCustomData(pLast);
        if (!pNext)
            break;
        pLast = pNext;
    }
    static_cast<CCustomData*>(pLast)->SetNext(pObject);
    // The former last object now has a new successor, so it counts as modified along with this
    // object.
    pLast->SetModified(true);
    return KTS_OK;
}

int32_t CBase::GetClassVersion() const
{
    return g_kCBaseInfo.GetVersion();
}

Result CBase::Clone(CRefPtr<CBase>& spOut)
{
    static_cast<void>(spOut);
    return KTE_INVALIDARG;
}

Result CBase::OnCloned(CBase* pSource)
{
    static_cast<void>(pSource);
    return KTS_OK;
}

Result CBase::CloneWithMap(CRefPtr<CBase>& spOut, CloneMap& kMap, void* pOption)
{
    const auto it = kMap.find(this);
    if (it != kMap.end()) {
        spOut = it->second;
        return KTS_FALSE;
    }
    const Result rClone = Clone(spOut);
    if (!KTOK(rClone))
        return rClone;
    // The clone is recorded before the custom data is visited, so a path leading back to this
    // object finds the clone instead of recursing without end. Guarded turns an allocation failure
    // of the map into a result code.
    KT_RETURN_IF_FAILED(Guarded([&] {
        kMap[this] = spOut.Get();
        return KTS_OK;
    }));
    if (m_spCustomData) {
        CRefPtr<CBase> spCustomData;
        KT_RETURN_IF_FAILED(m_spCustomData->CloneWithMap(spCustomData, kMap, pOption));
        // Passing false means that this call sets no owner on the cloned custom data.
        static_cast<void>(spOut->AddCustomData(spCustomData.Get(), false));
    }
    return rClone;
}

Result CBase::CopyTo(CBase* pTarget, ReplacedList& kReplaced, void* pOption)
{
    static_cast<void>(pOption);
    if (!pTarget)
        return KTE_INVALIDARG;
    if (pTarget->m_spCustomData) {
        // The list takes its reference before the pointer is overwritten; otherwise the assignment
        // below could destroy the old custom data during the copy.
        KT_RETURN_IF_FAILED(kReplaced.Add(pTarget->m_spCustomData));
    }
    if (pTarget->m_spCustomData != m_spCustomData)
        pTarget->m_spCustomData = m_spCustomData;
    if (pTarget != this) {
        // Assigning the name can allocate, so it runs under Guarded. By then the custom data has
        // already been switched.
        return Guarded([&] {
            pTarget->Name = Name;
            return KTS_OK;
        });
    }
    return KTS_OK;
}

Result CBase::ReservedLoadHook(void* pArgument)
{
    static_cast<void>(pArgument);
    return KTS_FALSE;
}

Result CBase::ReservedSaveHook(void* pArgument)
{
    static_cast<void>(pArgument);
    return KTS_OK;
}

void CBase::DescribeMembers(IMemberVisitor* pVisitor)
{
    assert(pVisitor);
    const auto& kStateNames = GetBaseStateNames();
    pVisitor->BeginGroup(L"CBase Member");
    pVisitor->Enter();
    pVisitor->AddBool(L"Marked", &Marked, true);
    pVisitor->AddName(L"Name", &Name, false);
    pVisitor->AddFlags(L"BaseState", &BaseState, kStateNames.data(), static_cast<int32_t>(kStateNames.size()), true);
    pVisitor->AddUniqueId(L"TalpinID", m_nUniqueId);
    pVisitor->AddBool(L"BlockModify", &BlockModify, true);
    pVisitor->Leave();
    pVisitor->BeginGroup(L"Debug");
    pVisitor->Enter();
    // Room for the prefix, the 16 hexadecimal digits of a 64-bit address and the terminator, 19
    // characters in all.
    char szAddress[32];
    std::snprintf(szAddress, sizeof(szAddress), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
    // Widening character by character is enough because the text is plain ASCII.
    pVisitor->AddText(L"Address", std::wstring(szAddress, szAddress + std::char_traits<char>::length(szAddress)));
    pVisitor->Leave();
}

std::wstring CBase::GetName() const
{
    return Name;
}

void CBase::ForEachReference(IReferenceCallback* pCallback)
{
    assert(pCallback);
    pCallback->OnReference(m_spCustomData.Get(), true);
}

uint64_t CBase::GetMemorySize() const
{
    // Counts 2 bytes per character whatever the size of wchar_t, so a name of 5 characters adds
    // 10.
    return sizeof(CBase) + 2 * static_cast<uint64_t>(Name.size());
}

bool CBase::HasReferences() const
{
    return static_cast<bool>(m_spCustomData);
}

bool CBase::IsModified() const
{
    return (BaseState & kModifiedForUndoRedo) != 0;
}

void CBase::OnModified(bool bModified)
{
    static_cast<void>(bModified);
}

void CBase::SetModified(bool bModified)
{
    if (BlockModify)
        return;
    // The hook runs before the bit changes, so an override can still read the previous state
    // through IsModified.
    OnModified(bModified);
    if (bModified)
        BaseState |= kModifiedForUndoRedo;
    else
        BaseState &= ~kModifiedForUndoRedo;
}

} // namespace KT
