/*
 * Loads a package's version file into a record and decides whether one record's version is newer
 * than another's. The file is read whole and parsed, then each key is fetched separately, so a
 * value of the wrong kind spoils only its own field. The comparison needs no validity check of its
 * own, because a list that could not be read is empty and compares like zeros.
 */
#include "plugin/GoZVersionInfo.h"

#include "foundation/FileOperations.h"
#include "foundation/Guarded.h"
#include "foundation/KTJson.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ReadInt(const json::Object& kRoot, const char* pKey)
{
    const json::UnknownElement* pElement = kRoot.Find(pKey);
    const json::Number* pNumber = pElement != nullptr ? pElement->As<json::Number>() : nullptr;
    if (pNumber == nullptr)
        return 0;
    // The clamp is done on the double because converting an out-of-range double to int is
    // undefined. For example, 2022.9 becomes 2022 and 1e12 becomes INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(pNumber->Value()), double(INT_MIN), double(INT_MAX)));
}

KT::Result ReadTextArray(const json::Object& kRoot, const char* pKey, KT::CArrayList<std::wstring>& kTexts)
{
    const json::UnknownElement* pElement = kRoot.Find(pKey);
    const json::Array* pArray = pElement != nullptr ? pElement->As<json::Array>() : nullptr;
    if (pArray == nullptr)
        return KTS_OK;
    for (const json::UnknownElement& kElement : *pArray) {
        const json::String* pText = kElement.As<json::String>();
        // Elements that are not strings are skipped, so the list can be shorter than the JSON
        // array and indexes need not match.
        if (pText == nullptr)
            continue;
        KT_RETURN_IF_FAILED(kTexts.Add(AnsiToWide(pText->Value())));
    }
    return KTS_OK;
}

int ElementOrZero(const KT::CArrayList<int>& kList, size_t nIndex)
{
    return nIndex < kList.GetCount() ? kList[nIndex] : 0;
}

} // namespace

KT::Result ReadGoZVersionJson(const std::wstring& strPath, GoZVersionInfo& kInfo)
{
    // Resetting before anything can fail keeps values of an earlier read from surviving an error.
    kInfo = GoZVersionInfo();
    return KT::Guarded([&] {
        std::string strText;
        const KT::Result rRead = ReadFileToString(strPath, strText);
        if (rRead == KTE_OUTOFMEMORY)
            return rRead;
        if (!KTOK(rRead))
            return KTE_FAIL;

        KT::CKTJson kDocument;
        if (kDocument.ParseString(strText) == KTE_OUTOFMEMORY)
            return KTE_OUTOFMEMORY;
        // A text that does not parse leaves the document empty: every key reads as
        // missing.
        const json::Object& kRoot = kDocument.GetRoot();
        KT::Result r = kDocument.ReadIntArray("CurrentVersion", kInfo.CurrentVersion);
        if (KTOK(r))
            r = kDocument.ReadIntArray("MinVersionRequired", kInfo.MinVersionRequired);
        // Each list is read only if the one before succeeded, so r keeps the first failure.
        if (KTOK(r))
            r = ReadTextArray(kRoot, "BetaZBrushVersion", kInfo.BetaZBrushVersion);
        kInfo.MaxZBrushVersion = ReadInt(kRoot, "MaxZBrushVersion");
        kInfo.MinZBrushVersion = ReadInt(kRoot, "MinZBrushVersion");
        return r;
    });
}

bool IsNewerGoZPackage(const GoZVersionInfo& kPackage, const GoZVersionInfo& kInstalled)
{
    const size_t nCount = std::max(kPackage.CurrentVersion.GetCount(), kInstalled.CurrentVersion.GetCount());
    // The first differing element decides: {1, 2} is newer than {1, 1, 9} at index 1, while {1, 0}
    // and {1} tie and give false.
    for (size_t i = 0; i < nCount; ++i) {
        const int nPackage = ElementOrZero(kPackage.CurrentVersion, i);
        const int nInstalled = ElementOrZero(kInstalled.CurrentVersion, i);
        if (nPackage != nInstalled)
            return nPackage > nInstalled;
    }
    return false;
}
