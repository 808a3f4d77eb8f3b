/*
 * Enters start-up records into the shared map and compares classes by classId, alone or along the
 * base chain.
 */
#include "framework/ClassInfo.h"

#include "framework/ClassRegistry.h"

namespace KT {

ClassInfo::ClassInfo(const char* pName, const ClassInfo* pBase, int32_t nMajor, int32_t nMinor, int64_t nClassId)
    : name(pName), base(pBase), major(nMajor), minor(nMinor), classId(nClassId)
{
    GetClassInfoMap().emplace(nClassId, this);
}

bool IsExactClass(const ClassInfo* pRecord, const ClassInfo& kWanted)
{
    return pRecord && pRecord->classId == kWanted.classId;
}

bool IsKindOfClass(const ClassInfo* pRecord, const ClassInfo& kWanted)
{
    // The walk starts at pRecord itself, so a class is also a kind of itself.
    for (; pRecord; pRecord = pRecord->base) {
        if (pRecord->classId == kWanted.classId)
            return true;
    }
    return false;
}

} // namespace KT
