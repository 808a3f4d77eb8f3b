/*
 * Checks the class registry: how a name becomes a 64-bit id, how ids and class records enter the
 * shared maps, and how a record's base chain answers type questions. Ids link the parts, since the
 * name map and the record map are both looked up by the id computed from the class name. The maps
 * live for the whole process and are filled at startup, so a test that adds an entry removes it
 * again before it ends.
 */
#include "framework/ClassRecords.h"
#include "framework/ClassRegistry.h"
#include "framework/Control.h"
#include "framework/CustomDataHP.h"
#include "framework/DataControl.h"
#include "framework/InterpolationTypeNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

struct ClassIdCase
{
    const char* label;
    const char* name;
    int32_t kind;
    int64_t expected;
};

// The ids follow kind + 16 * length + 4096 * N, where N reads the letters after the first as base
// 26 digits, a = 0, with the earliest letter lowest. For CBase, N = 1 + 0 * 26 + 18 * 676 + 4 *
// 17576 = 82473, and 82473 * 4096 + 80 = 337809488. These values are fixed, so a change in the
// formula shows up here.
TEST(MakeClassId, GivesTheStoredIds)
{
    // Names over 12 characters lose vowels from position 1 on until 12 remain, but the length term
    // keeps the full length: CGeometryData is hashed as CGometryData with 13 * 16 = 208. With no
    // vowels left to drop, the name is cut at 12. Large sums wrap around in 64 bits, which is
    // where negative ids come from.
    const ClassIdCase kCases[] = {
        {"worked value CBase", "CBase", 0, 337809488},
        {"worked value CGeometryData (one vowel dropped)", "CGeometryData", 0, 422675620062896336},
        {"lower case equals mixed case", "cbase", 0, 337809488},
        {"capitals equal mixed case", "CBASE", 0, 337809488},
        {"first character never counts", "DBase", 0, 337809488},
        {"empty name gives the kind", "", 0, 0},
        {"empty name with kind 5", "", 5, 5},
        {"one character gives 16 plus kind", "X", 0, 16},
        {"two characters", "Ab", 0, 4128},
        {"kind is added in the low bits", "CBase", 3, 337809491},
        {"negative kind is sign-extended", "CBase", -1, 337809487},
        {"twelve characters keep their vowels", "Abcdefghijkl", 0, 6590787678598926528},
        {"twelve characters may wrap negative", "CTwelveChars", 0, -7660476191726473024},
        {"thirteen characters drop a vowel", "Abcdefghijklm", 0, 7192136919344124112},
        {"vowels dropped from position 1 until 12 remain", "Aeiouaeiouaeiou", 0, -6564010700273598224},
        {"no vowels: cut at 12, length still counts", "Bcdfghjklmnpq", 0, 8973055822692630736},
        {"vowels behind position 12 stay", "Bcdfghjklmnpqa", 0, 8973055822692630752},
        {"long name, length term is the full length", "Bcdfghjklmnpqaaaa", 0, 8973055822692630800},
        {"long name with many vowels", "CVeryLongClassNameForTesting", 0, 7932933087478903232},
        {"a digit gives a negative digit", "CMesh2", 0, -87419109280},
        {"an underscore gives a large digit", "C_Mesh", 0, 14410604640},
    };
    for (const ClassIdCase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        EXPECT_EQ(KT::MakeClassId(kCase.name, kCase.kind), kCase.expected);
    }
}

TEST(RegisterClassId, RefusesDuplicatesAndTheReservedId)
{
    // This is a reference to the live map, so the registrations below are visible through it.
    auto& kNames = KT::GetClassNameMap();
    const int64_t nId = KT::MakeClassId("CRegistryTestOnly", 0);
    // The id must be free beforehand, or the first registration below would fail for the wrong
    // reason.
    ASSERT_EQ(kNames.count(static_cast<uint64_t>(nId)), 0u);

    EXPECT_TRUE(KT::RegisterClassId("CRegistryTestOnly", nId));
    // The first character does not count, so this name really has the same id as the one before.
    // The refusal must leave the first name in place.
    EXPECT_FALSE(KT::RegisterClassId("DRegistryTestOnly", nId));
    EXPECT_STREQ(kNames.at(static_cast<uint64_t>(nId)), "CRegistryTestOnly");

    const size_t nCount = kNames.size();
    // The largest int64 value is reserved, and refusing it must not add an entry either.
    EXPECT_FALSE(KT::RegisterClassId("CMax", std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(kNames.size(), nCount);
    // Without this the entry would outlive the test, and a repeated run in the same process would
    // stop at the check that the id is free.
    kNames.erase(static_cast<uint64_t>(nId));
}

struct RecordCase
{
    const KT::ClassInfo* record;
    const char* name;
    // Null marks the root class, which has no base record.
    const char* base;
    int32_t version;
};

TEST(ClassRegistry, AfterStartupHoldsEveryFrameworkClass)
{
    const RecordCase kCases[] = {
        {&KT::g_kCBaseInfo, "CBase", nullptr, 202},
        {&KT::g_kCNerithInfo, "CNerith", "CBase", 202},
        {&KT::g_kCSpatialInfo, "CSpatial", "CNerith", 212},
        {&KT::g_kCGeometryInfo, "CGeometry", "CSpatial", 208},
        {&KT::g_kCTriMeshInfo, "CTriMesh", "CGeometry", 214},
        {&KT::g_kCGeometryDataInfo, "CGeometryData", "CNerith", 101},
        {&KT::g_kCTriMeshDataInfo, "CTriMeshData", "CGeometryData", 101},
        {&KT::g_kCUvwMapInfo, "CUvwMap", "CNerith", 201},
        {&KT::g_kCUvwMapDataInfo, "CUvwMapData", "CNerith", 102},
        {&KT::g_kCPolyMeshDataInfo, "CPolyMeshData", "CTriMeshData", 105},
        {&KT::g_kCControlInfo, "CControl", "CNerith", 207},
        {&KT::g_kCDataControlInfo, "CDataControl", "CControl", 201},
        {&KT::g_kCNodeInfo, "CNode", "CSpatial", 211},
        {&KT::g_kCBoundingMeshInfo, "CBoundingMesh", "CNerith", 203},
        {&KT::g_kCGroupDataInfo, "CGroupData", "CNerith", 100},
        {&KT::GetCCustomDataInfo(), "CCustomData", "CBase", 203},
        {&KT::GetCCustomDataHPInfo(), "CCustomDataHP", "CCustomData", 100},
    };
    const auto& kRecords = KT::GetClassInfoMap();
    const auto& kNames = KT::GetClassNameMap();
    // Equal counts here, together with the lookup of each row below, show that the map holds these
    // records and no others. A new framework class therefore needs a row in the table.
    EXPECT_EQ(kRecords.size(), std::size(kCases));
    for (const RecordCase& kCase : kCases) {
        SCOPED_TRACE(kCase.name);
        const KT::ClassInfo& kRecord = *kCase.record;
        EXPECT_STREQ(kRecord.name, kCase.name);
        if (kCase.base)
            EXPECT_STREQ(kRecord.base->name, kCase.base);
        else
            EXPECT_EQ(kRecord.base, nullptr);
        EXPECT_EQ(kRecord.GetVersion(), kCase.version);
        // The stored id has to match the one computed from the name with kind 0.
        EXPECT_EQ(kRecord.classId, KT::MakeClassId(kCase.name, 0));
        // Fatal on purpose, since at() below throws when the id is missing.
        ASSERT_EQ(kRecords.count(kRecord.classId), 1u);
        // Compares addresses, so the map must point to the record itself and not to an equal copy.
        EXPECT_EQ(kRecords.at(kRecord.classId), &kRecord);
        ASSERT_EQ(kNames.count(static_cast<uint64_t>(kRecord.classId)), 1u);
        EXPECT_STREQ(kNames.at(static_cast<uint64_t>(kRecord.classId)), kCase.name);
    }
}

TEST(ClassRegistry, ListsTheFiveRegisteredClassesInOrder)
{
    const auto& kList = KT::GetRegisteredClassList();
    const char* kExpected[] = {"CGeometry", "CCustomDataHP", "CControl", "CBoundingMesh", "CGroupData"};
    // Fatal on a mismatch, because the loop indexes the expected names by the list's own count.
    ASSERT_EQ(kList.GetCount(), std::size(kExpected));
    for (size_t i = 0; i < kList.GetCount(); ++i)
        EXPECT_STREQ(kList[i]->name, kExpected[i]) << i;
}

// Samples both ends and two positions between them, so a missing or shifted name is likely to show
// without repeating the whole table.
TEST(ClassRegistry, BuildsTheInterpolationTypeNames)
{
    const auto& kNames = KT::GetInterpolationTypeNames();
    EXPECT_EQ(kNames.front(), L"TT_LINEAR");
    EXPECT_EQ(kNames[5], L"TT_EASE_IN_OUT");
    EXPECT_EQ(kNames[20], L"TT_EASE_IN_OUT_QUINT");
    EXPECT_EQ(kNames.back(), L"TT_EASE_IN_OUT_BOUNCE");
}

TEST(ClassInfo, KeepsTheFirstRecordOfAnIdInTheMap)
{
    const int64_t nId = KT::MakeClassId("CRecordTestOnly", 0);
    const KT::ClassInfo kFirst("CRecordTestOnly", &KT::g_kCBaseInfo, 1, 0, nId);
    // Constructing a record enters it in the map by its id. This second one finds the id taken: it
    // keeps its own id but does not replace the first.
    const KT::ClassInfo kSecond("DRecordTestOnly", &KT::g_kCBaseInfo, 1, 0, nId);
    auto& kRecords = KT::GetClassInfoMap();
    EXPECT_EQ(kRecords.at(nId), &kFirst);
    EXPECT_EQ(kSecond.classId, nId);
    // The map holds the address of a local record, so the entry must go before the record is
    // destroyed.
    kRecords.erase(nId);
}

struct IsACase
{
    const char* label;
    const KT::ClassInfo* record;
    const KT::ClassInfo* wanted;
    bool exact;
    bool kindOf;
};

// The walk starts at the record itself and follows the base pointers: CTriMesh, CGeometry,
// CSpatial, CNerith, CBase. It goes upward only, so a base is not of its derived kind, and classes
// that merely share a base do not match. A null record answers false to both questions.
TEST(ClassInfo, IsATestsWalkTheBaseRecords)
{
    const IsACase kCases[] = {
        {"same class", &KT::g_kCTriMeshInfo, &KT::g_kCTriMeshInfo, true, true},
        {"direct base", &KT::g_kCTriMeshInfo, &KT::g_kCGeometryInfo, false, true},
        {"root", &KT::g_kCTriMeshInfo, &KT::g_kCBaseInfo, false, true},
        {"derived is not a base", &KT::g_kCNerithInfo, &KT::g_kCSpatialInfo, false, false},
        {"sibling", &KT::g_kCUvwMapInfo, &KT::g_kCUvwMapDataInfo, false, false},
        {"custom data is a CBase", &KT::GetCCustomDataHPInfo(), &KT::g_kCBaseInfo, false, true},
        {"custom data is not a CNerith", &KT::GetCCustomDataHPInfo(), &KT::g_kCNerithInfo, false, false},
        {"null record", nullptr, &KT::g_kCBaseInfo, false, false},
    };
    for (const IsACase& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        EXPECT_EQ(KT::IsExactClass(kCase.record, *kCase.wanted), kCase.exact);
        EXPECT_EQ(KT::IsKindOfClass(kCase.record, *kCase.wanted), kCase.kindOf);
    }
}

TEST(ClassInfo, HostClassesReportTheirRecords)
{
    KT::CControl kControl;
    KT::CDataControl kDataControl(1);
    KT::CCustomData kData;
    KT::CCustomDataHP kDataHP;
    struct Case
    {
        const char* label;
        // The call goes through the base pointer, so the answer has to come from the object's real
        // class.
        const KT::CBase* object;
        const KT::ClassInfo* record;
        int32_t version;
    };
    const Case kCases[] = {
        {"controller", &kControl, &KT::g_kCControlInfo, 207},
        {"data control", &kDataControl, &KT::g_kCDataControlInfo, 201},
        {"custom data", &kData, &KT::GetCCustomDataInfo(), 203},
        {"custom data with owner", &kDataHP, &KT::GetCCustomDataHPInfo(), 100},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.label);
        EXPECT_EQ(kCase.object->GetClassInfo(), kCase.record);
        EXPECT_EQ(kCase.object->GetClassVersion(), kCase.version);
    }
    // Here the question is put to an object instead of a record, and the direct base must match in
    // both class families.
    EXPECT_TRUE(KT::IsKindOf(&kDataControl, KT::g_kCControlInfo));
    EXPECT_TRUE(KT::IsKindOf(&kDataHP, KT::GetCCustomDataInfo()));
    EXPECT_EQ(kDataControl.GetKind(), 1);
}

} // namespace
