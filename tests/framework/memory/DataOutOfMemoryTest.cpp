/*
 * Checks that loading, copying and cloning of geometry data report a failed allocation as
 * KTE_OUTOFMEMORY and let no exception out. One helper repeats an operation and fails its first
 * allocation, then its second and so on, until a run gets through without a failure. For loads, an
 * object is filled and saved once, and its bytes are loaded into a new object on each run. Copies
 * and clones reuse one source and get new targets.
 */
#include "framework/fixtures/GeometryTestObjects.h"
#include "framework/fixtures/MemoryObjectStream.h"
#include "common/AllocationFault.h"

#include "foundation/ScopeExit.h"
#include "framework/TriMesh.h"
#include "framework/TriMeshData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KTTest;

namespace {

using Operation = std::function<KT::Result()>;

// For every n until none is left to fail: fnPrepare builds the operation and its inputs,
// then the operation runs with its n-th allocation failing. It must answer
// KTE_OUTOFMEMORY when an allocation failed and a success otherwise, and never throw.
void ExpectOutOfMemoryReported(const std::function<Operation()>& fnPrepare)
{
    // An operation with three allocations runs four times: nCall 0, 1 and 2 each hit one, and
    // nCall 3 finds none left, which clears bFired and ends the loop. The limit of 2000 stops an
    // operation that would never run clean.
    bool bFired = true;
    for (int nCall = 0; bFired && nCall < 2000; ++nCall) {
        SCOPED_TRACE(nCall);
        KT::Result r = KTS_OK;
        // Built before the fault is armed, so the allocations of the inputs are neither counted
        // nor failed.
        const Operation fnOperation = fnPrepare();
        {
            // Disarms at the end of this block, after Fired has been read and before the checks
            // below, which may allocate themselves.
            CScopeExit kDisarm(allocation_fault::Disarm);
            allocation_fault::Arm(nCall, allocation_fault::Failing::OneThrowingCall);
            EXPECT_NO_THROW(r = fnOperation());
            bFired = allocation_fault::Fired();
        }
        // Success codes other than KTS_OK are folded into it, so a clean run may answer with any
        // of them.
        EXPECT_EQ(bFired ? KTE_OUTOFMEMORY : KTS_OK, KTOK(r) ? KTS_OK : r);
    }
    // Still true only if the loop stopped at its limit, in which case the later allocations were
    // not tested.
    EXPECT_FALSE(bFired);
}

// Leaves out the first 12 bytes of the record, since LoadAndResolve calls Load directly and that
// reads only the body.
std::vector<uint8_t> Saved(KT::CBase& kObject)
{
    CMemoryObjectStream kStream;
    EXPECT_EQ(kObject.Save(&kStream), KTS_OK);
    return std::vector<uint8_t>(kStream.GetBytes().begin() + 12, kStream.GetBytes().end());
}

// A stream that records nothing, so that the only allocations of a load are the loader's.
class CQuietStream : public CMemoryObjectStream
{
public:
    using CMemoryObjectStream::CMemoryObjectStream;
    // Accepts the id without storing anything.
    bool CheckId(uint64_t, KT::LoadContext*) override { return true; }
};

// Loading and resolving kBody into a new T.
template <typename T>
std::function<Operation()> LoadAndResolve(const std::vector<uint8_t>& kBody)
{
    return [kBody] {
        struct State
        {
            explicit State(const std::vector<uint8_t>& kBytes) : stream(302, kBytes) {}
            CQuietStream stream;
            CRefPtr<T> object = new T();
            KT::LoadContext context;
        };
        // New stream, object and context for each run, as a failed load may leave them half used.
        // The shared pointer keeps them alive in the operation, which std::function has to be able
        // to copy.
        auto spState = std::make_shared<State>(kBody);
        return Operation([spState] {
            // Returns at once on failure, so references are resolved only after a complete load.
            KT_RETURN_IF_FAILED(spState->object->Load(&spState->stream, &spState->context, nullptr));
            return spState->object->ResolveReferences(&spState->stream, &spState->context, nullptr);
        });
    };
}

TEST(DataOutOfMemory, LoadsReportFailedAllocations)
{
    // The objects in this test get entries in many of their arrays and lists, because a load
    // allocates for a list only if the record has something to put in it.
    CTestGeometry kNode(L"node");
    ASSERT_EQ(kNode.SetData(MakeGeometryData(5).Get()), KTS_OK);
    kNode.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kNode});
    kNode.ObjectIndexLists[&kNode] = {1, 2, 3};
    const std::vector<uint8_t> kGeometry = Saved(kNode);
    ExpectOutOfMemoryReported(LoadAndResolve<CTestGeometry>(kGeometry));

    KT::CTriMeshData kData;
    ASSERT_EQ(kData.XYZ.Set(3, nullptr), KTS_OK);
    ASSERT_EQ(kData.VertexXYZMap.Set(3, nullptr), KTS_OK);
    ASSERT_EQ(kData.SetTriangleQuantity(1), KTS_OK);
    ASSERT_EQ(kData.TangentIndex.Set(3, nullptr), KTS_OK);
    ASSERT_EQ(kData.AddUvwMap(new KT::CUvwMap()), KTS_OK);
    ASSERT_EQ(kData.AttributeRanges.Add({1, 0, 1}), KTS_OK);
    const std::vector<uint8_t> kTriangles = Saved(kData);
    ExpectOutOfMemoryReported(LoadAndResolve<KT::CTriMeshData>(kTriangles));

    KT::CUvwMapData kTopology;
    ASSERT_EQ(kTopology.SetTriangleCount(2), KTS_OK);
    KT::CArrayList<uint32_t> kPolygon;
    ASSERT_EQ(kPolygon.Add(4), KTS_OK);
    ASSERT_EQ(KT::PushBackIndexListResult(kTopology.Polygons, kPolygon), KTS_OK);
    const std::vector<uint8_t> kTopologyBody = Saved(kTopology);
    ExpectOutOfMemoryReported(LoadAndResolve<KT::CUvwMapData>(kTopologyBody));

    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    ASSERT_EQ(spMesh->SetData(new KT::CTriMeshData()), KTS_OK);
    ASSERT_EQ(spMesh->DataAttributes[0].Add(CRefPtr<KT::CBase>(new CTestNerith(L"attribute"))), KTS_OK);
    ASSERT_EQ(spMesh->AuxUIntBuffer.Set(3, nullptr), KTS_OK);
    ASSERT_EQ(spMesh->ActiveAttributeRanges.Add({1, 0, 1}), KTS_OK);
    const std::vector<uint8_t> kMesh = Saved(*spMesh);
    ExpectOutOfMemoryReported(LoadAndResolve<KT::CTriMesh>(kMesh));

    KT::CUvwMap kChannel;
    ASSERT_EQ(kChannel.UVW.Set(4, nullptr), KTS_OK);
    const std::vector<uint8_t> kChannelBody = Saved(kChannel);
    ExpectOutOfMemoryReported(LoadAndResolve<KT::CUvwMap>(kChannelBody));
}

// The sources are captured by reference and serve all runs, so a failed copy or clone must leave
// them fit for the next one.
TEST(DataOutOfMemory, CopiesAndClonesReportFailedAllocations)
{
    CTestGeometry kSource(L"source");
    ASSERT_EQ(kSource.SetData(MakeGeometryData(5).Get()), KTS_OK);
    kSource.GeometryAttachment = new CTestNerith(L"attachment");
    kSource.DynamicBoundingBoxes.push_back({new CTestBox(L"box"), &kSource});
    kSource.ObjectIndexLists[&kSource] = {1};
    ExpectOutOfMemoryReported([&] {
        auto spTarget = std::make_shared<CTestGeometry>(L"target");
        auto spReplaced = std::make_shared<KT::ReplacedList>();
        // Room for eight entries is taken before the fault is armed, so adding up to that many
        // does not allocate during the copy.
        static_cast<void>(spReplaced->Reserve(8));
        return Operation(
            [&kSource, spTarget, spReplaced] { return kSource.CopyTo(spTarget.get(), *spReplaced, nullptr); });
    });
    ExpectOutOfMemoryReported([&] {
        // A new map for each run: entries left from an earlier one could make the clone reuse
        // objects and skip their allocations.
        auto spMap = std::make_shared<KT::CloneMap>();
        auto spClone = std::make_shared<CRefPtr<KT::CBase>>();
        return Operation([&kSource, spMap, spClone] { return kSource.CloneWithMap(*spClone, *spMap, nullptr); });
    });

    KT::CTriMeshData kData;
    ASSERT_EQ(kData.AddUvwMap(new KT::CUvwMap()), KTS_OK);
    ASSERT_EQ(kData.AttributeRanges.Add({1, 0, 1}), KTS_OK);
    ExpectOutOfMemoryReported([&] {
        auto spTarget = std::make_shared<KT::CTriMeshData>();
        auto spReplaced = std::make_shared<KT::ReplacedList>();
        return Operation([&kData, spTarget, spReplaced] { return kData.CopyTo(spTarget.get(), *spReplaced, nullptr); });
    });
}

} // namespace
