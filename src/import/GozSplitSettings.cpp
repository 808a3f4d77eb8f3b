/*
 * Finds the settings file whose expected part counts agree with the returned files.
 * ChooseSplitIniPath gathers a mask of the returned parts, then resolves the expected counts for
 * one path after another and has MatchesCounts load and measure the files. FindSplitPart ties
 * names to parts in both steps, so both judge the same parts.
 */
#include "import/GozSplitSettings.h"

#include "Quorvane/QuorvaneInterface.h"

#include "foundation/AdoptRef.h"
#include "foundation/Guarded.h"
#include "foundation/PathUtils.h"

namespace {

// The first split part name that the title of strName contains; null when none.
const std::wstring* FindSplitPart(const KT::CArrayList<std::wstring>& kSplitPartNames, const std::wstring& strName)
{
    const std::wstring strTitle = GetFileTitle(strName);
    for (const std::wstring& strPart : kSplitPartNames) {
        // The pointer refers into kSplitPartNames, so that list must stay unchanged while the
        // result is used. If a title contains several part names, the list order decides.
        if (strTitle.find(strPart) != std::wstring::npos)
            return &strPart;
    }
    return nullptr;
}

// Whether every marked part file of kNames has the count kCounts expects.
KT::Result MatchesCounts(QV::CQuorvaneInterface& kApp, const KT::CArrayList<std::wstring>& kNames,
                         const KT::CArrayList<std::wstring>& kSplitPartNames, const QV::CGoZSplitCounts& kCounts,
                         bool& bMatches)
{
    // Names without a part or with zero info are skipped, so when nothing is left to compare the
    // first file tried counts as a match.
    bMatches = true;
    for (const std::wstring& strName : kNames) {
        const std::wstring* pPart = FindSplitPart(kSplitPartNames, strName);
        if (!pPart)
            continue;
        int32_t nInfo = 0;
        KT_RETURN_IF_FAILED(kApp.File()->ReadGoZObjectInfo(*pPart, nInfo));
        if (nInfo == 0)
            continue;
        KT::CHandle* pLoaded = nullptr;
        const KT::Result r = kApp.File()->LoadGoZFile(pLoaded, strName);
        const CRefPtr<KT::CHandle> pObject = AdoptRef(pLoaded);
        KT_RETURN_IF_FAILED(r);
        uint64_t nActual = 0;
        KT_RETURN_IF_FAILED(GetMeshDataCount(kApp, pObject.Get(), true, nActual));
        const std::pair<uint64_t, uint64_t>* pExpected = kCounts.Find(*pPart);
        // A differing count is an answer, not an error: expected 1200 against measured 1180 clears
        // bMatches and still returns KTS_OK, so the caller tries the next file.
        if (!pExpected || pExpected->second != nActual) {
            bMatches = false;
            return KTS_OK;
        }
    }
    return KTS_OK;
}

} // namespace

KT::Result GetMeshDataCount(QV::CQuorvaneInterface& kApp, KT::CHandle* pMesh, bool bMeasured, uint64_t& nCount)
{
    QV::IMeshDataAccess* pAccess = nullptr;
    const KT::Result r = kApp.UI()->Conform()->GetMeshDataAccess(pAccess, pMesh);
    // Adopted before the code is checked, so the accessor is released on the failure path as well.
    const CRefPtr<QV::IMeshDataAccess> pHeld = AdoptRef(pAccess);
    KT_RETURN_IF_FAILED(r);
    if (!pHeld)
        return KTE_OUTOFMEMORY;
    // GetCount replaces whatever a failed QueryCount may have written to nCount.
    if (!bMeasured || !KTOK(pHeld->QueryCount(nCount)))
        nCount = pHeld->GetCount();
    return KTS_OK;
}

KT::Result ChooseSplitIniPath(QV::CQuorvaneInterface& kApp, KT::CHandle* pAvatar,
                              const KT::CArrayList<std::wstring>& kNames,
                              const KT::CArrayList<std::wstring>& kSplitPartNames,
                              const KT::CArrayList<std::wstring>& kSplitIniPaths, std::wstring& strChosen)
{
    return KT::Guarded([&]() -> KT::Result {
        strChosen.clear();
        if (kSplitIniPaths.IsEmpty())
            return KTS_OK;
        // The parts' mask is the same for every settings file tried.
        int32_t nMask = 0;
        for (const std::wstring& strName : kNames) {
            if (const std::wstring* pPart = FindSplitPart(kSplitPartNames, strName)) {
                int32_t nInfo = 0;
                KT_RETURN_IF_FAILED(kApp.File()->ReadGoZObjectInfo(*pPart, nInfo));
                // Each part adds its bits: infos 1 and 4 give the mask 5, and a part found twice
                // changes nothing.
                nMask |= nInfo;
            }
        }
        // The test runs before the decrement, so two paths are visited as 1 and then 0, and the
        // unsigned index is not used after it wraps.
        for (size_t i = kSplitIniPaths.GetCount(); i-- > 0;) {
            strChosen = kSplitIniPaths[i];
            QV::CGoZSplitCounts kCounts;
            KT_RETURN_IF_FAILED(kApp.Query()->ResolveGoZSplitNames(pAvatar, kCounts, nMask, strChosen));
            bool bMatches = false;
            KT_RETURN_IF_FAILED(MatchesCounts(kApp, kNames, kSplitPartNames, kCounts, bMatches));
            if (bMatches)
                return KTS_OK;
        }
        return KTS_OK;
    });
}
