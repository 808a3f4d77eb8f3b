/*
 * Resolves which scene mesh a row updates and keeps two Update rows from claiming the same one.
 * The selection is indirect: m_nSelectedTarget picks an entry of m_kTargetIndices, and that entry
 * picks an element of m_kTargets. GetSelectedCandidate follows both steps with range checks, and
 * the handle, name and comparison methods rely on it. SelectFreeTarget moves the selection until
 * it clashes with none of the given rows.
 */
#include "import/ZBrushToFGMeshInfo.h"

#include "foundation/Guarded.h"

const wchar_t* GetActionText(EActionOption eAction)
{
    switch (eAction) {
    case EActionOption::Update:
        return L"Update";
    case EActionOption::CreateAcc:
        return L"Create Acc";
    case EActionOption::CreateCloth:
        return L"Create Cloth";
    case EActionOption::CreateProp:
        return L"Create Prop";
    case EActionOption::None:
        return L"None";
    }
    return L"";
}

// The list is not cleared first, so a second call on the same row would leave ten texts.
KT::Result CZBrushToFGMeshInfo::InitActionOptions()
{
    return KT::Guarded([&]() -> KT::Result {
        for (EActionOption eAction : {EActionOption::Update, EActionOption::CreateAcc, EActionOption::CreateCloth,
                                      EActionOption::CreateProp, EActionOption::None})
            KT_RETURN_IF_FAILED(m_kActionTexts.Add(GetActionText(eAction)));
        return KTS_OK;
    });
}

// With m_kTargetIndices {4, 7} and selection 1 the candidate is 7, valid only if m_kTargets has at
// least eight elements. nCandidate may be written even when the result is false.
bool CZBrushToFGMeshInfo::GetSelectedCandidate(uint32_t& nCandidate) const
{
    const auto nSelected = static_cast<uint32_t>(m_nSelectedTarget);
    if (m_nSelectedTarget < 0 || nSelected >= m_kTargetIndices.GetCount())
        return false;
    nCandidate = m_kTargetIndices[nSelected];
    return nCandidate < m_kTargets.GetCount();
}

KT::CHandle* CZBrushToFGMeshInfo::GetTargetHandle() const
{
    uint32_t nCandidate = 0;
    return GetSelectedCandidate(nCandidate) ? m_kTargets[nCandidate].m_pMesh.Get() : nullptr;
}

std::wstring CZBrushToFGMeshInfo::GetTargetName() const
{
    uint32_t nCandidate = 0;
    return GetSelectedCandidate(nCandidate) ? m_kTargets[nCandidate].m_strName : std::wstring();
}

int32_t CZBrushToFGMeshInfo::GetChosenTextureSize() const
{
    const auto nIndex = static_cast<size_t>(m_nTextureSizeIndex);
    if (m_nTextureSizeIndex < 0 || nIndex >= m_kTextureSizes.GetCount())
        return 0;
    const int32_t nSize = m_kTextureSizes[nIndex];
    // The custom option is a marker, not a length, so it must not reach the host as a size: with
    // options {0, 1024, kTextureSizeCustom}, index 1 gives 1024 and index 2 gives 0.
    return nSize == kTextureSizeCustom || nSize < 0 ? 0 : nSize;
}

// Compares candidate indices, not m_nSelectedTarget, because match lists differ between rows:
// selection 0 of {4} and selection 1 of {2, 4} are the same mesh. This needs both rows to hold the
// same m_kTargets list.
bool CZBrushToFGMeshInfo::IsSameTarget(const CZBrushToFGMeshInfo& kOther) const
{
    uint32_t nMine = 0, nTheirs = 0;
    return IsUpdateAction() && kOther.IsUpdateAction() && GetSelectedCandidate(nMine) &&
           kOther.GetSelectedCandidate(nTheirs) && nMine == nTheirs;
}

// kRows must not contain this row itself: an Update row with a valid selection equals itself and
// would always conflict.
bool CZBrushToFGMeshInfo::ConflictsWith(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows) const
{
    for (const CZBrushToFGMeshInfo& kRow : kRows) {
        if (IsSameTarget(kRow))
            return true;
    }
    return false;
}

KT::Result CZBrushToFGMeshInfo::SelectFreeTarget(const KT::CArrayList<CZBrushToFGMeshInfo>& kRows)
{
    if (kRows.IsEmpty() || m_kTargetIndices.IsEmpty() || !ConflictsWith(kRows))
        return KTS_OK;
    // ConflictsWith reads m_nSelectedTarget, so each trial is written to the field. With {4, 7}
    // and another Update row on 4, selection 0 is rejected and 1 is kept.
    for (size_t i = 0; i < m_kTargetIndices.GetCount(); ++i) {
        m_nSelectedTarget = static_cast<int32_t>(i);
        if (!ConflictsWith(kRows))
            return KTS_OK;
    }
    m_nSelectedTarget = -1;
    return KTS_OK;
}
