// A triangle mesh of about one million triangles: vertex normals by the scalar path, the
// kernel path and a plain loop; nearest-hit ray casting of 1,000 rays, serial against
// TBB-parallel against Embree 3 (whose scene build is timed apart). Prints the ratios of
// one run and the number of rays after which Embree's build pays off.

#include "framework/TriMesh.h"
#include "framework/VertexNormals.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <tbb/info.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using KT::CVector3;

// The 709 x 709 grid gives 502,681 vertices. The ray origins are drawn from a range derived from
// this constant, so they follow when it changes.
constexpr int kGrid = 709; // vertices per side: 2 * 708 * 708 = 1,002,528 triangles
// One iteration of each ray benchmark casts this whole set, so their times are per 1,000 rays;
// main divides by this count to get a time per ray.
constexpr int kRayCount = 1000;

// A wavy height field over a square grid, as one triangle data level of a mesh node.
struct BenchMesh
{
    CRefPtr<KT::CTriMesh> spMesh = new KT::CTriMesh();
    CRefPtr<KT::CTriMeshData> spData = new KT::CTriMeshData();
    std::vector<KT::Ray> kRays;

    // Builds everything in dependency order: positions, index storage, indices, the mesh's own
    // update, then the rays. The heights stay within -3 to 3, which the ray origins at z = 10 rely
    // on.
    BenchMesh()
    {
        std::vector<CVector3<float>> kPoints;
        kPoints.reserve(kGrid * kGrid);
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                kPoints.push_back({float(x), float(y), 3.0f * std::sin(0.05f * x) * std::cos(0.07f * y)});
        static_cast<void>(spData->XYZ.Set(kPoints.size(), kPoints.data()));
        // One normal slot per position, without source values. Positions and normals can then
        // share the same indices, and PlainVertexNormals takes its output size from this count.
        static_cast<void>(spData->Normal.Set(kPoints.size(), nullptr));
        // Must come before the index loop, which writes three entries per triangle, 3,007,584 in
        // each index array, and does not size the arrays itself.
        static_cast<void>(spData->SetTriangleQuantity(2 * (kGrid - 1) * (kGrid - 1)));
        uint64_t c = 0;
        for (int y = 0; y + 1 < kGrid; ++y) {
            for (int x = 0; x + 1 < kGrid; ++x) {
                const unsigned int v = static_cast<unsigned int>(y * kGrid + x);
                // Splits a cell into two triangles with the same winding, so both face +z, towards
                // the ray origins. For v = 0 the indices are 0, 1, 709 and 1, 710, 709.
                for (unsigned int n : {v, v + 1, v + kGrid, v + 1, v + kGrid + 1, v + kGrid}) {
                    spData->XYZTriIndex[c] = n;
                    spData->NormalTriIndex[c] = n;
                    ++c;
                }
            }
        }
        // The casts go through the mesh node, so it receives the data and is updated only after
        // positions and indices are complete.
        static_cast<void>(spMesh->SetData(spData.Get()));
        static_cast<void>(spMesh->DoUpdateData(0));
        spMesh->UpdateWorldXYZ(false);
        // The fixed seed gives the same rays in each run, so the serial, parallel and Embree casts
        // are compared on equal work.
        std::mt19937 kRandom(5);
        // Origins lie between 1 and 707 on a grid spanning 0 to 708. Falling from z = 10 to at
        // most -3, a ray drifts by no more than 0.13 in x and 0.26 in y, so it still meets the
        // surface inside the grid.
        std::uniform_real_distribution<float> kCoordinate(1.0f, kGrid - 2.0f);
        for (int i = 0; i < kRayCount; ++i)
            kRays.push_back({{kCoordinate(kRandom), kCoordinate(kRandom), 10.0f},
                             {0.01f, 0.02f, -1.0f},
                             0.0f,
                             std::numeric_limits<float>::max(),
                             0.0f});
    }
};

// The mesh is built on the first call and shared by all benchmarks; main makes that call before
// running them, which keeps the build out of their times.
BenchMesh& GetMesh()
{
    static BenchMesh s_kMesh;
    return s_kMesh;
}

// The baseline: the same sums written as one straightforward loop, normalised by 1 / length.
void PlainVertexNormals(const KT::CTriMeshData& kData, std::vector<CVector3<float>>& kNormals)
{
    // The loop below accumulates, so each call has to start from zero; a reused vector would
    // otherwise carry over the previous sums.
    kNormals.assign(kData.Normal.GetCount(), CVector3<float>{0, 0, 0});
    const CVector3<float>* p = kData.XYZ.GetData();
    const unsigned int* pI = kData.XYZTriIndex.GetData();
    const unsigned int* pJ = kData.NormalTriIndex.GetData();
    for (uint64_t c = 0; c < kData.XYZTriIndex.GetCount(); c += 3) {
        const CVector3<float>& a = p[pI[c]];
        const CVector3<float>& b = p[pI[c + 1]];
        const CVector3<float>& d = p[pI[c + 2]];
        const float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
        const float e2x = d.x - a.x, e2y = d.y - a.y, e2z = d.z - a.z;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the vertex sum. Edges (1,0,0) and (0,1,0) give (0,0,1).
        const CVector3<float> n{e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x};
        for (int k = 0; k < 3; ++k) {
            CVector3<float>& v = kNormals[pJ[c + k]];
            v = {v.x + n.x, v.y + n.y, v.z + n.z};
        }
    }
    for (CVector3<float>& v : kNormals)
        v.Normalize();
}

void BM_VertexNormalsScalar(benchmark::State& kState)
{
    KT::CTriMeshData& kData = *GetMesh().spData;
    // The path is chosen by a global switch, so it is set here rather than relying on which
    // benchmark ran before.
    KT::UseSimdVertexNormals = false;
    for (auto _ : kState)
        benchmark::DoNotOptimize(
            KT::ComputeVertexNormals(kData.XYZ, kData.Normal, kData.XYZTriIndex, kData.NormalTriIndex));
}

void BM_VertexNormalsKernels(benchmark::State& kState)
{
    KT::CTriMeshData& kData = *GetMesh().spData;
    KT::UseSimdVertexNormals = true;
    for (auto _ : kState)
        benchmark::DoNotOptimize(
            KT::ComputeVertexNormals(kData.XYZ, kData.Normal, kData.XYZTriIndex, kData.NormalTriIndex));
    // Puts the switch back to the scalar path for whatever runs next.
    KT::UseSimdVertexNormals = false;
}

void BM_VertexNormalsPlainLoop(benchmark::State& kState)
{
    // Kept outside the loop so that the storage is allocated once; later iterations only pay for
    // clearing and summing.
    std::vector<CVector3<float>> kNormals;
    for (auto _ : kState) {
        PlainVertexNormals(*GetMesh().spData, kNormals);
        benchmark::DoNotOptimize(kNormals.data());
    }
}

void BM_RayCastSerial(benchmark::State& kState)
{
    BenchMesh& kMesh = GetMesh();
    for (auto _ : kState) {
        for (const KT::Ray& kRay : kMesh.kRays) {
            uint32_t nTriangle = 0;
            float fDistance = 0;
            CVector3<float> kPoint;
            CVector3<float> kNormal;
            benchmark::DoNotOptimize(kMesh.spMesh->IntersectRayNearestSerial(
                kRay.Origin, kRay.Direction, false, nTriangle, fDistance, kPoint, kNormal, false));
        }
    }
}

void BM_RayCastParallel(benchmark::State& kState)
{
    BenchMesh& kMesh = GetMesh();
    for (auto _ : kState) {
        // Each ray is copied, so the shared list stays as built whatever the cast does with its
        // argument.
        for (KT::Ray kRay : kMesh.kRays) {
            KT::RayHit kHit;
            benchmark::DoNotOptimize(kMesh.spMesh->IntersectRayNearest(kRay, false, false, {}, kHit));
        }
    }
}

// Embree's scene over the same triangles; built once per run and timed apart.
struct EmbreeScene
{
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = nullptr;
    double buildSeconds = 0.0;

    // The mesh is fetched before the clock starts and the device is made by its member
    // initialiser, so buildSeconds covers the buffer copies and the commits only.
    EmbreeScene()
    {
        const KT::CTriMeshData& kData = *GetMesh().spData;
        const auto tStart = std::chrono::steady_clock::now();
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* pVertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, kData.XYZ.GetCount()));
        // Copies the positions as a flat float array, which requires CVector3<float> to be exactly
        // three packed floats, matching the 12-byte stride given above.
        std::copy_n(&kData.XYZ.GetData()->x, 3 * kData.XYZ.GetCount(), pVertices);
        auto* pIndices = static_cast<unsigned int*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, kData.TriangleQuantity));
        std::copy_n(kData.XYZTriIndex.GetData(), 3 * uint64_t(kData.TriangleQuantity), pIndices);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        // The scene holds its own reference after the attach, so the local one can be dropped.
        rtcReleaseGeometry(geometry);
        // This commit builds the acceleration structure; the scene can't be queried before it.
        rtcCommitScene(scene);
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
};

// The benchmark library may call a benchmark function several times while it settles the iteration
// count; the static keeps that to a single build.
EmbreeScene& GetEmbree()
{
    static EmbreeScene s_kScene;
    return s_kScene;
}

void BM_RayCastEmbree(benchmark::State& kState)
{
    BenchMesh& kMesh = GetMesh();
    EmbreeScene& kEmbree = GetEmbree();
    for (auto _ : kState) {
        for (const KT::Ray& kRay : kMesh.kRays) {
            RTCIntersectContext kContext;
            rtcInitIntersectContext(&kContext);
            // A fresh record is needed for each ray, because Embree writes the hit distance into
            // tfar and the hit into the same structure.
            RTCRayHit kHit{};
            kHit.ray.org_x = kRay.Origin.x;
            kHit.ray.org_y = kRay.Origin.y;
            kHit.ray.org_z = kRay.Origin.z;
            kHit.ray.dir_x = kRay.Direction.x;
            kHit.ray.dir_y = kRay.Direction.y;
            kHit.ray.dir_z = kRay.Direction.z;
            kHit.ray.tnear = 0.0f;
            kHit.ray.tfar = std::numeric_limits<float>::infinity();
            kHit.ray.mask = ~0u;
            // Embree requires this value on entry, and it remains in place when nothing is hit.
            kHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(kEmbree.scene, &kContext, &kHit);
            benchmark::DoNotOptimize(kHit.hit.primID);
        }
    }
}

BENCHMARK(BM_VertexNormalsScalar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VertexNormalsKernels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VertexNormalsPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
// The serial cast is timed over one pass and the parallel one over three, while the library picks
// the count for the others. Real time matters for the parallel cast, whose work is spread over
// several threads.
BENCHMARK(BM_RayCastSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RayCastParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RayCastEmbree)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time per iteration (milliseconds) of each benchmark for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keyed by the bare function name, since the full name also carries suffixes such as the
    // iteration count. Aggregates are skipped, and with repetitions the last one stays.
    void ReportRuns(const std::vector<Run>& kRuns) override
    {
        for (const Run& kRun : kRuns)
            if (kRun.run_type == Run::RT_Iteration)
                m_kTimes[kRun.run_name.function_name] = kRun.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(kRuns);
    }
    // Returns 0 for a benchmark that did not run, for instance when a filter left it out; main
    // tests for this before dividing.
    double Time(const char* pName) const
    {
        const auto it = m_kTimes.find(pName);
        return it == m_kTimes.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_kTimes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GetMesh();
    CRatioReporter kReporter;
    benchmark::RunSpecifiedBenchmarks(&kReporter);
    const double fScalar = kReporter.Time("BM_VertexNormalsScalar");
    const double fKernels = kReporter.Time("BM_VertexNormalsKernels");
    const double fPlain = kReporter.Time("BM_VertexNormalsPlainLoop");
    if (fKernels > 0)
        std::printf(
            "vertex normals of %u triangles: kernel path %.2fx the plain loop (goal 3x), %.2fx the scalar path\n",
            GetMesh().spData->TriangleQuantity, fPlain / fKernels, fScalar / fKernels);
    const double fSerial = kReporter.Time("BM_RayCastSerial");
    const double fParallel = kReporter.Time("BM_RayCastParallel");
    const double fEmbree = kReporter.Time("BM_RayCastEmbree");
    if (fParallel > 0 && fEmbree > 0) {
        std::printf("%d nearest-hit rays: parallel %.2fx the serial cast on %d cores (goal 10x on 15)\n", kRayCount,
                    fSerial / fParallel, tbb::info::default_concurrency());
        // A positive Embree time means its benchmark has run, so this reads the finished scene's
        // build time. Milliseconds match the unit the benchmarks are registered with.
        const double fBuildMs = 1000.0 * GetEmbree().buildSeconds;
        std::printf("Embree 3: scene build %.1f ms (apart), rays %.1fx faster than the parallel cast\n", fBuildMs,
                    fParallel / fEmbree);
        // Milliseconds saved per ray. With 21 ms parallel and 1 ms Embree, each ray saves 0.02 ms,
        // so a 100 ms build is recovered after 5,000 rays. Without a gain there is no such point
        // and nothing is printed.
        const double fGainPerRay = (fParallel - fEmbree) / kRayCount;
        if (fGainPerRay > 0)
            std::printf(
                "Embree's build pays off after %.0f rays against the parallel cast, %.0f against the serial one\n",
                fBuildMs / fGainPerRay, fBuildMs / ((fSerial - fEmbree) / kRayCount));
    }
    return 0;
}
