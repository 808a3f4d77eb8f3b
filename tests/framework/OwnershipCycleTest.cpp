// A stored file whose objects name themselves, or each other in a ring, as controller,
// custom data or attachment is refused at resolve: such objects would hold each other
// and never be freed.

#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/SpatialTestObjects.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

using namespace KTTest;

namespace {

CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCSpatialInfo.classId)
        return new CTestSpatial();
    return CreateTestObject(nClassId);
}

// One current-layout record: class id, record size, then the body.
CBytes Record(const KT::ClassInfo& kClass, const std::vector<uint8_t>& kBody)
{
    return CBytes().I64(kClass.classId).U32(static_cast<uint32_t>(kBody.size())).Append(kBody);
}

// The CBase part of a record (id, name, custom-data id), then the two controller ids.
std::vector<uint8_t> Control(uint64_t nId, uint64_t nFirst)
{
    return CBytes().U64(nId).WideString("c").U64(0).U64(nFirst).U64(0);
}

std::vector<uint8_t> CustomData(uint64_t nId, uint64_t nCustomData)
{
    return CBytes().U64(nId).WideString("d").U64(nCustomData);
}

// Counts the deaths of the objects it watches.
class CDeathCount : public KT::CDestroyWatcher
{
public:
    void OnObjectDestroyed(KT::CDestoryWatchableObject*) override { ++m_nDeaths; }
    size_t m_nDeaths = 0;
};

// Drops the file's objects and expects every one of them freed.
void ExpectAllFreed(LoadedFile& kFile)
{
    CDeathCount kDeaths;
    for (const CRefPtr<KT::CBase>& spObject : kFile.objects)
        ASSERT_EQ(kDeaths.Link(spObject.Get()), KTS_OK);
    const size_t nObjects = kFile.objects.size();
    kFile.objects.clear();
    EXPECT_EQ(kDeaths.m_nDeaths, nObjects) << "objects that hold each other are never freed";
}

TEST(OwnershipCycle, ResolveRefusesSelfAndCircularControllersAndCustomData)
{
    const struct
    {
        const char* pszCase;
        std::vector<uint8_t> kBytes;
    } kCases[] = {
        {"controller names itself", Record(KT::g_kCControlInfo, Control(5, 5))},
        {"two controllers hold each other", CBytes()
                                                .Append(Record(KT::g_kCControlInfo, Control(5, 6)))
                                                .Append(Record(KT::g_kCControlInfo, Control(6, 5)))},
        {"custom data names itself", Record(KT::GetCCustomDataInfo(), CustomData(7, 7))},
        {"three custom data in a ring", CBytes()
                                            .Append(Record(KT::GetCCustomDataInfo(), CustomData(7, 8)))
                                            .Append(Record(KT::GetCCustomDataInfo(), CustomData(8, 9)))
                                            .Append(Record(KT::GetCCustomDataInfo(), CustomData(9, 7)))},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pszCase);
        CMemoryObjectStream kStream(302, kCase.kBytes);
        LoadedFile kFile = LoadFile(kStream, CreateObject);
        EXPECT_EQ(kFile.result, KTE_INVALIDDATA);
        ExpectAllFreed(kFile);
    }

    // A chain that does not close is taken.
    CMemoryObjectStream kStream(
        302,
        CBytes().Append(Record(KT::g_kCControlInfo, Control(5, 6))).Append(Record(KT::g_kCControlInfo, Control(6, 0))));
    LoadedFile kFile = LoadFile(kStream, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    EXPECT_EQ(static_cast<KT::CNerith*>(kFile.objects[0].Get())->GetFirstController(), kFile.objects[1].Get());
    ExpectAllFreed(kFile);
}

TEST(OwnershipCycle, ResolveRefusesSelfAndCircularAttachments)
{
    // Saved from objects that hold each other; the ring is broken again after the save.
    CRefPtr<CTestSpatial> spA = new CTestSpatial(L"a");
    CRefPtr<CTestSpatial> spB = new CTestSpatial(L"b");
    for (const bool bSelf : {true, false}) {
        SCOPED_TRACE(bSelf ? "attachment names itself" : "two spatials attached to each other");
        spA->Attachment1 = bSelf ? spA.Get() : spB.Get();
        if (!bSelf)
            spB->Attachment0 = spA.Get();
        CMemoryObjectStream kOut;
        const KT::Result rSave = SaveObjects(kOut, {spA.Get()});
        spA->Attachment1 = nullptr;
        spB->Attachment0 = nullptr;
        ASSERT_EQ(rSave, KTS_OK);

        CMemoryObjectStream kIn(302, kOut.GetBytes());
        LoadedFile kFile = LoadFile(kIn, CreateObject);
        EXPECT_EQ(kFile.result, KTE_INVALIDDATA);
        ASSERT_EQ(kFile.objects.size(), bSelf ? 1u : 2u);
        ExpectAllFreed(kFile);
    }
}

} // namespace
