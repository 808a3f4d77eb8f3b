/*
 * Folds class names into 64-bit ids and holds the shared tables of names and records. Each table
 * is a function-local static, so start-up code in other files can fill it whatever the
 * initialisation order. The accessors return references to the live tables, without locking later
 * access.
 */
#include "framework/ClassRegistry.h"

#include "foundation/StringUtils.h"

#include <cstring>
#include <limits>
#include <locale>
#include <string>

namespace KT {

namespace {

constexpr size_t kMaxFoldedLength = 12;

bool IsVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

} // namespace

int64_t MakeClassId(const char* pName, int32_t nKind)
{
    std::string strLower = ToLowerA(pName, std::locale::classic());
    const uint64_t nLength = strLower.size();

    size_t nLast = 0;
    if (strLower.size() > kMaxFoldedLength) {
        size_t nPos = 1;
        while (nPos < kMaxFoldedLength && strLower.size() > kMaxFoldedLength) {
            // nPos stays put after an erase because the next character has moved into its place.
            if (IsVowel(strLower[nPos]))
                strLower.erase(nPos, 1);
            else
                ++nPos;
        }
        nLast = kMaxFoldedLength - 1;
    } else if (!strLower.empty()) {
        nLast = strLower.size() - 1;
    }

    uint64_t nCode = 0;
    // "cbase" folds e, s, a, b as 4, 18, 0, 1 into 82473. A name of one character or none skips
    // the loop and leaves the code 0.
    for (size_t k = nLast; k >= 1; --k) {
        const int64_t nDigit = static_cast<int64_t>(static_cast<signed char>(strLower[k])) - 'a';
        nCode = nCode * 26u + static_cast<uint64_t>(nDigit);
    }

    // An nKind of 0 to 15 fits the low four bits; other values alter the length bits above.
    const uint64_t nId = ((nLength + (nCode << 8)) << 4) + static_cast<uint64_t>(static_cast<int64_t>(nKind));
    return static_cast<int64_t>(nId);
}

bool RegisterClassId(const char* pName, int64_t nClassId)
{
    if (nClassId == std::numeric_limits<int64_t>::max())
        return false;
    return GetClassNameMap().emplace(static_cast<uint64_t>(nClassId), pName).second;
}

std::map<uint64_t, const char*>& GetClassNameMap()
{
    static std::map<uint64_t, const char*> s_kMap;
    return s_kMap;
}

std::map<int64_t, const ClassInfo*>& GetClassInfoMap()
{
    static std::map<int64_t, const ClassInfo*> s_kMap;
    return s_kMap;
}

CArrayList<const ClassInfo*>& GetRegisteredClassList()
{
    static CArrayList<const ClassInfo*> s_kList;
    return s_kList;
}

} // namespace KT
