// The world update over a scene of 100,000 nodes in 20 levels, serial against TBB-parallel
// levels, with the parallel speed-up on this machine's cores.

#include "framework/AffineDecomposition.h"
#include "framework/CloneByCopy.h"
#include "framework/Spatial.h"
#include "framework/WorldUpdate.h"

#include <benchmark/benchmark.h>
#include <tbb/info.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNodeCount = 100000;
constexpr int kLevelCount = 20;

// A node whose RTS update composes its world matrix from its local matrix and its parent's
// world matrix and transforms its bound, as a transform controller would; with m_bDecompose
// it also decomposes the world matrix, the heavier update of a node that shows its
// world transform.
class CBenchNode : public KT::CSpatial
{
public:
    KT::Result Clone(CRefPtr<KT::CBase>& spOut) override { return KT::CloneByCopy(*this, spOut); }
    KT::Result GetWorldBoundingBox() override { return KTS_OK; }
    KT::Result UpdateRTS(KTTime nTime) override
    {
        const KT::Result r = KT::CSpatial::UpdateRTS(nTime);
        if (!KTOK(r))
            return r;
        if (KT::CSpatial* pParent = GetParent())
            D3DXMatrixMultiply(&WorldMatrix, &m_kLocal, &pParent->WorldMatrix);
        else
            WorldMatrix = m_kLocal;
        WorldBound = m_kLocalBound.Transform(WorldMatrix);
        if (m_bDecompose)
            DecomposeAffine(&WorldMatrix.m[0][0], Local);
        return KTS_OK;
    }

    bool m_bDecompose = false;
    D3DXMATRIX m_kLocal{};
    KT::CBound m_kLocalBound;
};

// Level k holds the nodes whose parents are in level k - 1.
class CBenchScene
{
public:
    CBenchScene()
    {
        const int nPerLevel = kNodeCount / kLevelCount;
        m_kNodes.reserve(kNodeCount);
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
            for (int i = 0; i < nPerLevel; ++i) {
                auto spNode = std::make_unique<CBenchNode>();
                D3DXMatrixIdentity(&spNode->m_kLocal);
                spNode->m_kLocal.m[3][0] = static_cast<float>(i % 7);
                spNode->m_kLocal.m[0][1] = 0.01f * static_cast<float>(i % 5);
                const KT::CVector3<float> kCorners[] = {{-1, -1, -1}, {1, 1, 1}};
                spNode->m_kLocalBound.FromPoints(2, kCorners);
                if (nLevel > 0)
                    spNode->SetParent(m_kNodes[static_cast<size_t>((nLevel - 1) * nPerLevel + i)].get());
                m_kLevels[nLevel].push_back(static_cast<KT::CSpatial*>(spNode.get()));
                m_kNodes.push_back(std::move(spNode));
            }
        }
    }

    const WorldUpdateLevelMap& GetLevels() const { return m_kLevels; }
    void SetDecompose(bool bDecompose)
    {
        for (const auto& spNode : m_kNodes)
            spNode->m_bDecompose = bDecompose;
    }

private:
    std::vector<std::unique_ptr<CBenchNode>> m_kNodes;
    WorldUpdateLevelMap m_kLevels;
};

CBenchScene& GetScene()
{
    static CBenchScene s_kScene;
    return s_kScene;
}

void Run(benchmark::State& kState, KT::Result (*pfnBody)(KTTime, const WorldUpdateLevelMap&, bool))
{
    GetScene().SetDecompose(kState.range(0) != 0);
    const WorldUpdateLevelMap& kLevels = GetScene().GetLevels();
    KTTime nTime = 0;
    for (auto _ : kState) {
        const KT::Result r = pfnBody(++nTime, kLevels, false);
        benchmark::DoNotOptimize(r);
    }
    kState.SetItemsProcessed(kState.iterations() * kNodeCount);
}

void BM_WorldUpdateSerial(benchmark::State& kState) { Run(kState, WorldRtsUpdateSerial); }
void BM_WorldUpdateParallel(benchmark::State& kState) { Run(kState, WorldRtsUpdateParallel); }

// Argument 0: matrix and bound per node; 1: also the decomposition.
BENCHMARK(BM_WorldUpdateSerial)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldUpdateParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time per iteration of each benchmark for the ratio printed at the end.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& kRuns) override
    {
        for (const Run& kRun : kRuns)
            if (kRun.run_type == Run::RT_Iteration)
                m_kTimes[kRun.benchmark_name()] = kRun.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(kRuns);
    }
    std::map<std::string, double> m_kTimes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter kReporter;
    benchmark::RunSpecifiedBenchmarks(&kReporter);
    for (const char* pArgument : {"0", "1"}) {
        const auto itSerial = kReporter.m_kTimes.find(std::string("BM_WorldUpdateSerial/") + pArgument + "/real_time");
        const auto itParallel =
            kReporter.m_kTimes.find(std::string("BM_WorldUpdateParallel/") + pArgument + "/real_time");
        if (itSerial == kReporter.m_kTimes.end() || itParallel == kReporter.m_kTimes.end() || itParallel->second <= 0)
            continue;
        std::printf("world update of %d nodes in %d levels (%s): parallel speed-up %.2fx on %d cores\n", kNodeCount,
                    kLevelCount, *pArgument == '0' ? "matrix and bound" : "with decomposition",
                    itSerial->second / itParallel->second, tbb::info::default_concurrency());
    }
    benchmark::Shutdown();
    return 0;
}
