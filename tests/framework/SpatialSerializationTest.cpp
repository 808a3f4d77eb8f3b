/*
 * Checks how CSpatial records are saved, loaded and resolved in three layouts: the current one at
 * file version 302, the legacy one from 200 to 301 and the one below 200. Helpers write record
 * bytes by hand from a StoredNode, leaving out fields that a class version lacks, so loading is
 * tested without relying on Save. The bytes go either straight into Load, for a single body, or
 * into LoadFile, which creates, loads and resolves whole objects. Load appends object ids to the
 * LoadContext and resolving takes them back in that order, so both must agree on the ids each
 * version stores.
 */
#include "framework/fixtures/MemoryObjectStream.h"
#include "framework/fixtures/RecordBytes.h"
#include "framework/fixtures/RecordingMemberVisitor.h"
#include "framework/fixtures/SpatialTestObjects.h"
#include "framework/fixtures/TestFactory.h"

#include "framework/ClassRecords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace KTTest;

namespace {

CBytes& Floats(CBytes& kBytes, std::initializer_list<float> kValues)
{
    for (float f : kValues)
        F32(kBytes, f);
    return kBytes;
}

// Fifteen floats, 60 bytes: sign, scale, scale rotation, rotation, translation, with w last in
// both quaternions. Save must produce this exact order.
CBytes& Transform(CBytes& kBytes, const KT::CTransform& t)
{
    return Floats(kBytes, {t.Sign, t.Scale[0], t.Scale[1], t.Scale[2], t.ScaleRotation.x, t.ScaleRotation.y,
                           t.ScaleRotation.z, t.ScaleRotation.w, t.Rotation.x, t.Rotation.y, t.Rotation.z, t.Rotation.w,
                           t.Translation[0], t.Translation[1], t.Translation[2]});
}

// Passed to LoadFile as its factory: a CSpatial id gets the test subclass, which is what lets the
// tests cast loaded objects to CTestSpatial; other ids go on to CreateTestObject.
CRefPtr<KT::CBase> CreateObject(int64_t nClassId)
{
    if (nClassId == KT::g_kCSpatialInfo.classId)
        return new CTestSpatial();
    return CreateTestObject(nClassId);
}

// What a stored spatial part holds.
struct StoredNode
{
    uint64_t nId = 0;
    std::string strName;
    uint64_t nAttachment1 = 0;
    uint64_t nAttachment2 = 0;
    uint64_t nAttachment0 = 0;
    // From here on every default differs from what a new CTestSpatial holds, so a field that was
    // read can be told from one left alone.
    uint32_t nInherited = 0x11;
    bool bActive = false;
    bool bHide = true;
    bool bFreeze = true;
    int32_t nRenderState = KT::RS_XRay;
    bool bPlaying = false;
    std::string strPath = "/World/Prim";
};

// Only one scale and one translation component leave the identity; the 2 on the first axis and the
// 7 on the third reveal swapped axes.
KT::CTransform StoredBasis()
{
    KT::CTransform t;
    t.Scale[0] = 2;
    t.Translation[2] = 7;
    return t;
}

// The record body of the current layout for stored CSpatial class version nVersion.
std::vector<uint8_t> CurrentBody(const StoredNode& n, int32_t nVersion)
{
    // The current layout carries no version in the body; a test hands it to the stream with
    // SetStoredClassVersion.
    CBytes b;
    b.U64(n.nId).WideString(n.strName).U64(0); // CBase
    b.U64(0).U64(0);                           // CNerith
    Transform(b, StoredBasis());
    b.U32(n.nInherited).U64(n.nAttachment1).U64(n.nAttachment2);
    b.U8(n.bActive).U8(n.bHide).U8(n.bFreeze).I32(n.nRenderState).U64(n.nAttachment0);
    // Versions 208 and 210, but not 209, hold one more byte here. No field is checked against it,
    // yet Load must consume it for the record size to match.
    if (nVersion == 208 || nVersion == 210)
        b.U8(0xEE);
    if (nVersion >= 211)
        b.U8(n.bPlaying);
    if (nVersion >= 212)
        b.NarrowString(n.strPath);
    return b;
}

// A plain CNerith record of the current layout under the saved id.
std::vector<uint8_t> CurrentNerithRecord(uint64_t nId)
{
    return Record(KT::g_kCNerithInfo.classId, CBytes().U64(nId).WideString("x").U64(0).U64(0).U64(0));
}

// The legacy base transform stored for nVersion, and the transform it loads as.
void LegacyTransform(CBytes& b, int32_t nVersion)
{
    // All three forms describe StoredBasis. Below 200 it is a 4x4 matrix with the scale on the
    // diagonal and the translation in the last row, 64 bytes where the other two forms take 60, so
    // confusing it with one of them shifts all fields after it.
    if (nVersion >= 206)
        Transform(b, StoredBasis());
    else if (nVersion >= 200)
        Floats(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 7, 2, 1, 1}); // rows, translation, row scales
    else
        Floats(b, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 7, 1});
}

// The record body of the legacy layout (file version 200 to 301) for class version nVersion.
std::vector<uint8_t> LegacyBody(const StoredNode& n, int32_t nVersion)
{
    // Each class part starts with its own version record, and three ids follow the second one,
    // while the current layout stores the first of them with CBase.
    CBytes b;
    b.I32(2).I32(2).U64(n.nId).WideString(n.strName); // CBase 2.02
    b.I32(2).I32(2).U64(0).U64(0).U64(0);             // CNerith 2.02
    // Split as the reader joins it: 206 becomes 2 and 6, 150 becomes 1 and 50.
    b.I32(nVersion / 100).I32(nVersion % 100);
    LegacyTransform(b, nVersion);
    if (nVersion >= 200)
        b.U32(n.nInherited);
    // Attachment ids are 64 bits wide from 204 and 32 bits from 200 to 203; below 200 there are
    // none.
    if (nVersion >= 204)
        b.U64(n.nAttachment1).U64(n.nAttachment2);
    else if (nVersion >= 200)
        b.U32(static_cast<uint32_t>(n.nAttachment1)).U32(static_cast<uint32_t>(n.nAttachment2));
    b.U8(n.bActive);
    if (nVersion < 200)
        b.U32(2).U32(0xAAAA).U32(0xBBBB);
    if (nVersion >= 202)
        b.U8(n.bHide);
    if (nVersion >= 205)
        b.U8(n.bFreeze);
    if (nVersion >= 203)
        b.I32(n.nRenderState);
    // The last field for later versions too: the legacy layout has no extra byte, PlayingUpdate or
    // path, even at 208 to 212.
    if (nVersion >= 207)
        b.U64(n.nAttachment0);
    return b;
}

// A plain CNerith record of the legacy layout (file version 200 to 301).
std::vector<uint8_t> LegacyNerithRecord(uint64_t nId)
{
    return Record(KT::g_kCNerithInfo.classId,
                  CBytes().I32(2).I32(2).U64(nId).WideString("x").I32(2).I32(2).U64(0).U64(0).U64(0));
}

// Scale and rotation get a tolerance because the older forms have to be split into them by
// arithmetic; sign and translation must match exactly.
void ExpectStoredBasis(const KT::CTransform& t)
{
    EXPECT_NEAR(t.Scale[0], 2.0f, 1e-6f);
    EXPECT_NEAR(t.Scale[1], 1.0f, 1e-6f);
    EXPECT_NEAR(t.Scale[2], 1.0f, 1e-6f);
    EXPECT_EQ(t.Sign, 1.0f);
    EXPECT_NEAR(t.Rotation.w, 1.0f, 1e-6f);
    EXPECT_EQ(t.Translation[0], 0.0f);
    EXPECT_EQ(t.Translation[2], 7.0f);
}

std::vector<uint64_t> Ids(const KT::LoadContext& kContext)
{
    return std::vector<uint64_t>(kContext.ids.begin(), kContext.ids.end());
}

} // namespace

TEST(SpatialSerialization, SavesADefaultNodeByteForByte)
{
    CTestSpatial kNode(L"n");
    CMemoryObjectStream kStream;
    ASSERT_EQ(kNode.Save(&kStream), KTS_OK);
    CBytes kBody;
    // The unique id is given at run time, so it is taken from the node instead of being written as
    // a constant.
    kBody.U64(kNode.GetUniqueId()).WideString("n").U64(0).U64(0).U64(0);
    Floats(kBody, {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // Inherited, Attachment1, Attachment2, Active, IsHide, Freeze, RenderState, Attachment0,
    // PlayingUpdate, then an empty path, which is just its length 0.
    kBody.U32(0).U64(0).U64(0).U8(1).U8(0).U8(0).I32(2).U64(0).U8(1).U32(0);
    EXPECT_EQ(kStream.GetBytes(), Record(KT::g_kCSpatialInfo.classId, kBody));
    EXPECT_EQ(kNode.GetSaveSize(), kStream.GetBytes().size());
    // 34 is the 12-byte header, 8 for the id, 4 + 2 for the name and 8 for the custom-data id; 16
    // is the two controller ids; 100 is 60 for the transform, then 4, 16, 3, 4, 8 and 1 for the
    // fields in turn, and 4 for the path length.
    EXPECT_EQ(kNode.GetSaveSize(), 34u + 16 + 100);
}

TEST(SpatialSerialization, RoundTripOfTheStoredFields)
{
    CTestSpatial kNode(L"node");
    kNode.Basis = StoredBasis();
    kNode.Inherited = 0x1234;
    kNode.Active = false;
    kNode.IsHide = true;
    kNode.Freeze = true;
    kNode.RenderState = KT::RS_BoundingMesh;
    kNode.PlayingUpdate = false;
    kNode.UsdPrimPath = "/World/Prim";
    // This and the next three lines set state that Save leaves out; the unusual values show that
    // the loaded object does not receive them.
    kNode.ForceCull = true;
    kNode.CurrLod = 3;
    kNode.Local.Scale[0] = 5;
    kNode.WorldMatrix.m[3][1] = 4;
    CRefPtr<CTestNerith> spAttachment0 = new CTestNerith(L"a0");
    CRefPtr<CTestNerith> spAttachment1 = new CTestNerith(L"a1");
    CRefPtr<CTestNerith> spAttachment2 = new CTestNerith(L"a2");
    kNode.Attachment0 = spAttachment0.Get();
    kNode.Attachment1 = spAttachment1.Get();
    kNode.Attachment2 = spAttachment2.Get();

    CMemoryObjectStream kStream;
    ASSERT_EQ(SaveObjects(kStream, {&kNode}), KTS_OK);
    // The node comes first, then its attachments in stored order 1, 2, 0. The records follow this
    // order, which fixes the indexes into kFile.objects below.
    const std::vector<KT::CBase*> kCollected = {&kNode, spAttachment1.Get(), spAttachment2.Get(), spAttachment0.Get()};
    EXPECT_EQ(kStream.GetAddedObjects(), kCollected);
    // The stream already has the node, so collecting it again is no error but reports KTS_FALSE.
    EXPECT_EQ(kNode.CollectForSave(&kStream, nullptr), KTS_FALSE);

    CMemoryObjectStream kLoad(302, kStream.GetBytes());
    LoadedFile kFile = LoadFile(kLoad, CreateObject);
    ASSERT_EQ(kFile.result, KTS_OK);
    ASSERT_EQ(kFile.objects.size(), 4u);
    auto* pLoaded = static_cast<CTestSpatial*>(kFile.objects[0].Get());
    EXPECT_EQ(pLoaded->Name, L"node");
    ExpectStoredBasis(pLoaded->Basis);
    EXPECT_EQ(pLoaded->Inherited, 0x1234u);
    EXPECT_FALSE(pLoaded->Active);
    EXPECT_TRUE(pLoaded->IsHide);
    EXPECT_TRUE(pLoaded->Freeze);
    EXPECT_EQ(pLoaded->RenderState, KT::RS_BoundingMesh);
    EXPECT_FALSE(pLoaded->PlayingUpdate);
    EXPECT_EQ(pLoaded->UsdPrimPath, "/World/Prim");
    EXPECT_EQ(pLoaded->Attachment1.Get(), kFile.objects[1].Get());
    EXPECT_EQ(pLoaded->Attachment2.Get(), kFile.objects[2].Get());
    EXPECT_EQ(pLoaded->Attachment0.Get(), kFile.objects[3].Get());
    EXPECT_EQ(pLoaded->Attachment0->Name, L"a0");
    // Not stored: the constructor's values.
    EXPECT_FALSE(pLoaded->ForceCull);
    EXPECT_EQ(pLoaded->CurrLod, 0u);
    EXPECT_EQ(pLoaded->Local.Scale[0], 1.0f);
    EXPECT_EQ(pLoaded->WorldMatrix.m[3][1], 0.0f);
    EXPECT_EQ(kFile.consumed[0], kFile.recordSizes[0]);
    EXPECT_EQ(kNode.GetSaveSize(), 12 + kFile.recordSizes[0]);
}

TEST(SpatialSerialization, EveryFailedWriteEndsTheSave)
{
    CTestSpatial kNode(L"n");
    // A path with a character in it makes Save write the text as well as its length.
    kNode.UsdPrimPath = "p";
    CMemoryObjectStream kCount;
    ASSERT_EQ(kNode.Save(&kCount), KTS_OK);
    for (uint64_t nWrite = 0; nWrite < kCount.GetWriteCount(); ++nWrite) {
        SCOPED_TRACE(nWrite);
        CMemoryObjectStream kStream;
        kStream.FailWriteAt(nWrite, KTE_ACCESSDENIED);
        EXPECT_EQ(kNode.Save(&kStream), KTE_ACCESSDENIED);
        // The failing write counts too, so nWrite + 1 means that no write was tried after it.
        EXPECT_EQ(kStream.GetWriteCount(), nWrite + 1);
    }
}

TEST(SpatialSerialization, LoadsEveryCurrentVersionWithAlignedIds)
{
    for (int32_t nVersion = 207; nVersion <= 212; ++nVersion) {
        SCOPED_TRACE(nVersion);
        StoredNode kFirst;
        kFirst.nId = 11;
        kFirst.strName = "first";
        // Both nodes name the same object but through different slots, so one id too many or too
        // few for the first node puts the second node's references in the wrong slot.
        kFirst.nAttachment1 = 100;
        StoredNode kSecond;
        kSecond.nId = 12;
        kSecond.strName = "second";
        kSecond.nAttachment2 = 100;
        kSecond.nAttachment0 = 100;
        CBytes kFileBytes;
        kFileBytes.Append(CurrentNerithRecord(100))
            .Append(Record(KT::g_kCSpatialInfo.classId, CurrentBody(kFirst, nVersion)))
            .Append(Record(KT::g_kCSpatialInfo.classId, CurrentBody(kSecond, nVersion)));
        CMemoryObjectStream kStream(302, kFileBytes);
        kStream.SetStoredClassVersion(KT::g_kCSpatialInfo, nVersion);
        LoadedFile kFile = LoadFile(kStream, CreateObject);
        ASSERT_EQ(kFile.result, KTS_OK);
        ASSERT_EQ(kFile.objects.size(), 3u);
        for (size_t i = 1; i < 3; ++i)
            EXPECT_EQ(kFile.consumed[i], kFile.recordSizes[i]);
        KT::CBase* pShared = kFile.objects[0].Get();
        auto* pFirst = static_cast<CTestSpatial*>(kFile.objects[1].Get());
        auto* pSecond = static_cast<CTestSpatial*>(kFile.objects[2].Get());
        EXPECT_EQ(pFirst->Attachment1.Get(), pShared);
        EXPECT_EQ(pFirst->Attachment2.Get(), nullptr);
        EXPECT_EQ(pFirst->Attachment0.Get(), nullptr);
        EXPECT_EQ(pSecond->Attachment1.Get(), nullptr);
        EXPECT_EQ(pSecond->Attachment2.Get(), pShared);
        EXPECT_EQ(pSecond->Attachment0.Get(), pShared);
        EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
        ExpectStoredBasis(pSecond->Basis);
        EXPECT_EQ(pSecond->Inherited, 0x11u);
        EXPECT_FALSE(pSecond->Active);
        EXPECT_TRUE(pSecond->IsHide);
        EXPECT_TRUE(pSecond->Freeze);
        EXPECT_EQ(pSecond->RenderState, KT::RS_XRay);
        // Below 211 the flag is not stored and the constructor's true remains, although StoredNode
        // asks for false.
        EXPECT_EQ(pSecond->PlayingUpdate, nVersion < 211);
        EXPECT_EQ(pSecond->UsdPrimPath, nVersion >= 212 ? "/World/Prim" : "");
    }
}

TEST(SpatialSerialization, LoadsEveryLegacyVersion)
{
    struct Row
    {
        int32_t nVersion;
        uint32_t nInherited;
        uint32_t nExpectedInherited;
    };
    // In version 200 an Inherited of exactly 0x200 loads as 0, but 0x201 is kept whole, so the
    // full value counts and not the single bit. Versions 201 and 206 keep 0x200. Version 150 does
    // not store the field.
    const Row rows[] = {
        {150, 0x200, 0},     {200, 0x200, 0},   {200, 0x201, 0x201}, {201, 0x200, 0x200},
        {202, 0x11, 0x11},   {203, 0x11, 0x11}, {204, 0x11, 0x11},   {205, 0x11, 0x11},
        {206, 0x200, 0x200}, {207, 0x11, 0x11}, {210, 0x11, 0x11},   {212, 0x11, 0x11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        const int32_t v = row.nVersion;
        StoredNode kNode;
        kNode.nId = 21;
        kNode.strName = "legacy";
        kNode.nInherited = row.nInherited;
        // The largest 32-bit id has its top bit set: versions 200 to 203 must widen it to
        // 0x00000000FFFFFFFF without extending the sign.
        kNode.nAttachment1 = 0xFFFFFFFF;
        kNode.nAttachment2 = 5;
        kNode.nAttachment0 = 6;
        const std::vector<uint8_t> kBody = LegacyBody(kNode, v);
        // File version 250 picks the legacy layout for each row; the class version comes from the
        // record in the body, even for 150.
        CMemoryObjectStream kStream(250, kBody);
        CTestSpatial kLoaded;
        KT::LoadContext kContext;
        ASSERT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), KTS_OK);
        EXPECT_EQ(kStream.GetReadPosition(), kBody.size());
        EXPECT_EQ(kStream.GetClassVersion(&KT::g_kCSpatialInfo), v);
        EXPECT_EQ(kLoaded.Name, L"legacy");
        ExpectStoredBasis(kLoaded.Basis);
        EXPECT_EQ(kLoaded.Inherited, v >= 200 ? row.nExpectedInherited : 0u);
        EXPECT_FALSE(kLoaded.Active);
        EXPECT_EQ(kLoaded.IsHide, v >= 202);
        EXPECT_EQ(kLoaded.Freeze, v >= 205);
        EXPECT_EQ(kLoaded.RenderState, v >= 203 ? KT::RS_XRay : KT::RS_Normal);
        EXPECT_TRUE(kLoaded.PlayingUpdate);
        // CNerith's three ids, then the attachments the version stores.
        std::vector<uint64_t> kExpected = {0, 0, 0};
        if (v >= 200) {
            kExpected.push_back(0x00000000FFFFFFFFull);
            kExpected.push_back(5);
        }
        if (v >= 207)
            kExpected.push_back(6);
        EXPECT_EQ(Ids(kContext), kExpected);
    }
}

TEST(SpatialSerialization, LegacyIdsStayAlignedAcrossNodes)
{
    // One version per way of storing attachment ids: none, 32-bit, 64-bit, and 64-bit with
    // Attachment0.
    for (int32_t nVersion : {150, 203, 206, 207}) {
        SCOPED_TRACE(nVersion);
        StoredNode kFirst;
        kFirst.nId = 11;
        kFirst.nAttachment1 = 100;
        kFirst.nAttachment0 = 100;
        StoredNode kSecond;
        kSecond.nId = 12;
        kSecond.nAttachment2 = 100;
        CBytes kFileBytes;
        kFileBytes.Append(LegacyNerithRecord(100))
            .Append(Record(KT::g_kCSpatialInfo.classId, LegacyBody(kFirst, nVersion)))
            .Append(Record(KT::g_kCSpatialInfo.classId, LegacyBody(kSecond, nVersion)))
            .Append(LegacyNerithRecord(101));
        CMemoryObjectStream kStream(250, kFileBytes);
        LoadedFile kFile = LoadFile(kStream, CreateObject);
        ASSERT_EQ(kFile.result, KTS_OK);
        ASSERT_EQ(kFile.objects.size(), 4u);
        auto* pFirst = static_cast<CTestSpatial*>(kFile.objects[1].Get());
        auto* pSecond = static_cast<CTestSpatial*>(kFile.objects[2].Get());
        KT::CBase* pShared = kFile.objects[0].Get();
        EXPECT_EQ(pFirst->Attachment1.Get(), nVersion >= 200 ? pShared : nullptr);
        // Below 207 Load records no id for Attachment0, so resolving must not take one. At 206 the
        // four records give 3 + 5 + 5 + 3 = 16 ids, at 207 they give 3 + 6 + 6 + 3 = 18; an extra
        // take in the first node would shift the second.
        EXPECT_EQ(pFirst->Attachment0.Get(), nVersion >= 207 ? pShared : nullptr);
        EXPECT_EQ(pSecond->Attachment2.Get(), nVersion >= 200 ? pShared : nullptr);
        EXPECT_EQ(pSecond->Attachment1.Get(), nullptr);
        EXPECT_EQ(kFile.context.readIndex, kFile.context.ids.GetCount());
    }
}

TEST(SpatialSerialization, FileVersionBelow200)
{
    // No class part carries a version record here; the file version 150 serves as the class
    // version.
    CBytes b;
    b.U32(21).NarrowString("old"); // CBase: 32-bit id, 8-bit name
    b.U32(0).U32(0).U32(0);        // CNerith: three 32-bit ids
    LegacyTransform(b, 150);
    b.U8(1).U32(3).U32(1).U32(2).U32(3); // Active, then a skipped list
    CMemoryObjectStream kStream(150, b);
    CTestSpatial kLoaded;
    KT::LoadContext kContext;
    ASSERT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kStream.GetReadPosition(), b.Get().size());
    EXPECT_EQ(kLoaded.Name, L"old");
    ExpectStoredBasis(kLoaded.Basis);
    EXPECT_TRUE(kLoaded.Active);
    EXPECT_EQ(kStream.GetClassVersion(&KT::g_kCSpatialInfo), 150);
    // At version 150 resolving stops after CNerith's three ids; asking for an attachment id would
    // fail, as none is left.
    EXPECT_EQ(kLoaded.ResolveReferences(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kContext.readIndex, 3u);
}

TEST(SpatialSerialization, LegacyTransformPartsWithTranslation)
{
    CBytes b;
    // All three class versions are 202, which selects the form with rows, translation and scales,
    // and 32-bit attachment ids.
    b.I32(2).I32(2).U64(1).WideString("").I32(2).I32(2).U64(0).U64(0).U64(0).I32(2).I32(2);
    Floats(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3, 1, 1, 1});
    b.U32(0).U32(0).U32(0).U8(1).U8(0);
    CMemoryObjectStream kStream(250, b);
    CTestSpatial kLoaded;
    KT::LoadContext kContext;
    ASSERT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), KTS_OK);
    EXPECT_EQ(kLoaded.Basis.Translation[0], 1.0f);
    EXPECT_EQ(kLoaded.Basis.Translation[1], 2.0f);
    EXPECT_EQ(kLoaded.Basis.Translation[2], 3.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(kLoaded.Basis.Scale[i], 1.0f, 1e-6f);
    EXPECT_NEAR(kLoaded.Basis.Rotation.w, 1.0f, 1e-6f);
}

TEST(SpatialSerialization, NewerLegacyClassVersionIsRefused)
{
    StoredNode kNode;
    // 213 is one above 212, the highest version these tests load; the body is otherwise complete,
    // so only the version can cause the refusal.
    CMemoryObjectStream kStream(250, LegacyBody(kNode, 213));
    CTestSpatial kLoaded;
    KT::LoadContext kContext;
    EXPECT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), KTE_NEWERVERSION);
}

TEST(SpatialSerialization, EveryTruncationFailsCleanly)
{
    struct Row
    {
        const char* name;
        int32_t nFileVersion;
        // 0 for the legacy rows, whose version is in the body.
        int32_t nClassVersion;
        std::vector<uint8_t> kBody;
    };
    StoredNode kNode;
    kNode.strName = "n";
    const Row rows[] = {
        {"current 212", 302, 212, CurrentBody(kNode, 212)},
        {"current 208", 302, 208, CurrentBody(kNode, 208)},
        {"legacy 205", 250, 0, LegacyBody(kNode, 205)},
        {"legacy 150", 250, 0, LegacyBody(kNode, 150)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t nCut = 0; nCut < row.kBody.size(); ++nCut) {
            SCOPED_TRACE(nCut);
            // A fresh allocation of exactly the cut length, so that an over-read is seen.
            CMemoryObjectStream kStream(row.nFileVersion,
                                        std::vector<uint8_t>(row.kBody.begin(), row.kBody.begin() + nCut));
            if (row.nClassVersion)
                kStream.SetStoredClassVersion(KT::g_kCSpatialInfo, row.nClassVersion);
            CTestSpatial kLoaded;
            KT::LoadContext kContext;
            // The stream's own result must come through unchanged at every cut, whichever class
            // part was being read.
            EXPECT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), CMemoryObjectStream::kShortRead);
        }
    }
}

TEST(SpatialSerialization, CorruptLengthsFailAtTheShortRead)
{
    StoredNode kNode;
    // A 211 body ends right where the path of 212 begins, so appending a length makes a 212 body
    // with a corrupt path: 0xFFFFFFF0 characters claimed, two present.
    const std::vector<uint8_t> kHugePath = CBytes().Append(CurrentBody(kNode, 211)).U32(0xFFFFFFF0u).U8('a').U8('b');
    CMemoryObjectStream kStream(302, kHugePath);
    kStream.SetStoredClassVersion(KT::g_kCSpatialInfo, 212);
    CTestSpatial kLoaded;
    KT::LoadContext kContext;
    EXPECT_EQ(kLoaded.Load(&kStream, &kContext, nullptr), CMemoryObjectStream::kShortRead);
    EXPECT_EQ(kLoaded.UsdPrimPath, "");

    CBytes b;
    b.I32(2).I32(2).U64(1).WideString("").I32(2).I32(2).U64(0).U64(0).U64(0).I32(1).I32(50);
    LegacyTransform(b, 150);
    // The list to be skipped claims 0xFFFFFFFF entries and holds one; skipping has to hit the end
    // of the data and report it.
    b.U8(1).U32(0xFFFFFFFFu).U32(1);
    CMemoryObjectStream kList(250, b);
    CTestSpatial kLegacy;
    KT::LoadContext kLegacyContext;
    EXPECT_EQ(kLegacy.Load(&kList, &kLegacyContext, nullptr), CMemoryObjectStream::kShortRead);
}

TEST(SpatialSerialization, DescribesItsMembers)
{
    CTestSpatial kParent(L"parent");
    CTestSpatial kNode(L"node");
    kNode.SetParent(&kParent);
    CRecordingMemberVisitor kVisitor;
    kNode.DescribeMembers(&kVisitor);
    // The order is part of the check, since lines are compared by index; the CNerith group opens
    // only after CSpatial's Leave.
    const std::vector<std::wstring> kExpected = {
        L"BeginGroup CSpatial Member",
        L"Enter",
        L"AddText Parent parent",
        L"AddUInt Inherited rw",
        L"AddTransform Basis rw",
        L"AddTransform Local rw",
        L"AddBound WorldBound ro",
        L"AddMatrix3 WorldScale rw",
        L"AddMatrix3 WorldRotate rw",
        L"AddMatrix4 WorldMatrix rw",
        L"AddTransform WorldInTransform rw",
        L"AddBool Active rw",
        L"AddBool IsHide rw",
        L"AddBool ForceCull ro",
        L"AddBool Freeze rw",
        L"AddEnumMap RenderState rw",
        L"AddBool Sticky.Enable ro",
        L"AddTime Sticky.Start ro",
        L"AddTime Sticky.End ro",
        L"AddSize CurrLod ro",
        L"AddBool PlayingUpdate rw",
        L"AddLong SelfDepth ro",
        L"AddTime RtsUpdateTime ro",
        L"AddString UsdPrimPath ro",
        L"Leave",
        L"BeginGroup CNerith Member",
    };
    // More lines may follow from the CNerith group and are not listed. This is an ASSERT because
    // the loop below indexes up to the expected count.
    ASSERT_GE(kVisitor.GetLines().size(), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        // The enumeration line carries its names after the member name.
        EXPECT_EQ(kVisitor.GetLines()[i].substr(0, kExpected[i].size()), kExpected[i]) << i;
    }
    EXPECT_EQ(kVisitor.FieldOf(L"AddTransform Basis"), &kNode.Basis);
    EXPECT_EQ(kVisitor.FieldOf(L"AddMatrix4 WorldMatrix"), &kNode.WorldMatrix);
    EXPECT_EQ(kVisitor.FieldOf(L"AddString UsdPrimPath"), &kNode.UsdPrimPath);

    // A root has no "Parent" line; the world transform record is shared and overwritten.
    CTestSpatial kRoot(L"root");
    kRoot.WorldMatrix.m[0][0] = 3;
    kRoot.WorldMatrix.m[3][2] = 8;
    CRecordingMemberVisitor kRootVisitor;
    kRoot.DescribeMembers(&kRootVisitor);
    EXPECT_EQ(kRootVisitor.GetLines()[2], L"AddUInt Inherited rw");
    // Both nodes hand out the same record, so it holds the values of whichever node was described
    // last.
    const void* pFirstWorld = kVisitor.FieldOf(L"AddTransform WorldInTransform");
    EXPECT_EQ(kRootVisitor.FieldOf(L"AddTransform WorldInTransform"), pFirstWorld);
    const auto* pWorld = static_cast<const KT::CTransform*>(pFirstWorld);
    // Read through the first visitor's pointer, yet it shows the root's matrix: 3 on the diagonal
    // as scale, 8 from m[3][2] as translation.
    EXPECT_NEAR(pWorld->Scale[0], 3.0f, 1e-6f);
    EXPECT_EQ(pWorld->Translation[2], 8.0f);
}
