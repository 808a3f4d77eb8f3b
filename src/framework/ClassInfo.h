#pragma once

#include <cstdint>

namespace KT {

// The static class record of a framework class. name, base, major and minor are constant
// data; classId is written once by the library's start-up (zero before that).
struct ClassInfo
{
    const char* name;      // class name without namespace, e.g. "CBase"
    const ClassInfo* base; // record of the direct base class; null for CBase
    int32_t major;
    int32_t minor;
    int64_t classId; // MakeClassId(name, 0)

    // A record of constant data; start-up sets classId.
    constexpr ClassInfo(const char* pName, const ClassInfo* pBase, int32_t nMajor, int32_t nMinor)
        : name(pName), base(pBase), major(nMajor), minor(nMinor), classId(0)
    {}

    // A record built at start-up: fills the five fields, then enters the record into the
    // class-record map (GetClassInfoMap) unless an entry for nClassId exists already.
    ClassInfo(const char* pName, const ClassInfo* pBase, int32_t nMajor, int32_t nMinor, int64_t nClassId);

    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // The class version: major * 100 + minor (2.14 is 214).
    constexpr int32_t GetVersion() const { return major * 100 + minor; }
};

// Exact class test: the records carry the same classId. pRecord may be null (false).
bool IsExactClass(const ClassInfo* pRecord, const ClassInfo& kWanted);

// Kind-of test: some record on the chain from pRecord through its base records carries the
// wanted classId. Records are compared by classId, not by address. pRecord may be null (false).
bool IsKindOfClass(const ClassInfo* pRecord, const ClassInfo& kWanted);

} // namespace KT
