#pragma once

#include "foundation/Containers.h"
#include "framework/ClassInfo.h"

#include <cstdint>
#include <map>

namespace KT {

// The class id of a class name: the name lower-cased; names longer than 12 characters lose
// vowels from position 1 on until 12 remain or position 12 is reached; the characters from
// position 11 (or the last) down to 1 folded as base-26 digits (c - 'a', signed 8-bit, so
// digits and '_' give negative digits) in wrapping 64-bit arithmetic; then
// ((L + (code << 8)) << 4) + nKind with L the length before shortening. The first character
// never counts. Pure; pName must not be null. "CBase" gives 337809488.
int64_t MakeClassId(const char* pName, int32_t nKind);

// Enters nClassId -> pName into the class-name map. False, map unchanged, when the id is
// there already (the first name stays) or equals INT64_MAX; true after inserting.
bool RegisterClassId(const char* pName, int64_t nClassId);

// The class-name map filled by RegisterClassId (class id as unsigned key). Created on first use.
std::map<uint64_t, const char*>& GetClassNameMap();

// The class-record map: class id -> record, the first record registered under an id.
// Created empty on first use.
std::map<int64_t, const ClassInfo*>& GetClassInfoMap();

// The records the start-up lists: CGeometry, CCustomDataHP, CControl, CBoundingMesh, CGroupData.
CArrayList<const ClassInfo*>& GetRegisteredClassList();

} // namespace KT
