// The world update over a scene of 100,000 nodes in 20 levels, serial against TBB-parallel
// levels, with the parallel speed-up on this machine's cores, printed beside the speed-up
// of a plain TBB loop doing the same per-node work over an array of the same levels: what
// this machine allows for work of this grain.

#include "framework/AffineDecomposition.h"
#include "framework/CloneByCopy.h"
#include "framework/Spatial.h"
#include "framework/WorldUpdate.h"

#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>

#include <algorithm>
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
                m_kNodes.push_back(std::move(spNode));
            }
        }
        // The level lists are built from the finished scene, as a caller collects them;
        // list cells made between the nodes would scatter each level's list over the
        // whole scene's memory.
        for (int n = 0; n < kNodeCount; ++n)
            m_kLevels[n / nPerLevel].push_back(static_cast<KT::CSpatial*>(m_kNodes[static_cast<size_t>(n)].get()));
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

// The per-node work of CBenchNode on a plain array: node i of level k > 0 has node i of
// level k - 1 as its parent.
struct CPlainNode
{
    D3DXMATRIX m_kLocal{};
    D3DXMATRIX m_kWorld{};
    KT::CBound m_kLocalBound;
    KT::CBound m_kWorldBound;
    KT::CTransform m_kDecomposed;
};

class CPlainScene
{
public:
    CPlainScene() : m_kNodes(kNodeCount)
    {
        for (int n = 0; n < kNodeCount; ++n) {
            CPlainNode& kNode = m_kNodes[static_cast<size_t>(n)];
            const int i = n % kPerLevel;
            D3DXMatrixIdentity(&kNode.m_kLocal);
            kNode.m_kLocal.m[3][0] = static_cast<float>(i % 7);
            kNode.m_kLocal.m[0][1] = 0.01f * static_cast<float>(i % 5);
            const KT::CVector3<float> kCorners[] = {{-1, -1, -1}, {1, 1, 1}};
            kNode.m_kLocalBound.FromPoints(2, kCorners);
        }
    }

    void Update(size_t nIndex, bool bDecompose)
    {
        CPlainNode& kNode = m_kNodes[nIndex];
        if (nIndex >= static_cast<size_t>(kPerLevel))
            D3DXMatrixMultiply(&kNode.m_kWorld, &kNode.m_kLocal, &m_kNodes[nIndex - kPerLevel].m_kWorld);
        else
            kNode.m_kWorld = kNode.m_kLocal;
        kNode.m_kWorldBound = kNode.m_kLocalBound.Transform(kNode.m_kWorld);
        if (bDecompose)
            DecomposeAffine(&kNode.m_kWorld.m[0][0], kNode.m_kDecomposed);
    }

    static constexpr int kPerLevel = kNodeCount / kLevelCount;

private:
    std::vector<CPlainNode> m_kNodes;
};

CPlainScene& GetPlainScene()
{
    static CPlainScene s_kScene;
    return s_kScene;
}

void BM_PlainLoopSerial(benchmark::State& kState)
{
    const bool bDecompose = kState.range(0) != 0;
    CPlainScene& kScene = GetPlainScene();
    for (auto _ : kState) {
        for (size_t n = 0; n < static_cast<size_t>(kNodeCount); ++n)
            kScene.Update(n, bDecompose);
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kNodeCount);
}

void BM_PlainLoopParallel(benchmark::State& kState)
{
    const bool bDecompose = kState.range(0) != 0;
    CPlainScene& kScene = GetPlainScene();
    for (auto _ : kState) {
        for (size_t nLevel = 0; nLevel < static_cast<size_t>(kLevelCount); ++nLevel) {
            const size_t nFirst = nLevel * CPlainScene::kPerLevel;
            tbb::parallel_for(tbb::blocked_range<size_t>(nFirst, nFirst + CPlainScene::kPerLevel),
                              [&](const tbb::blocked_range<size_t>& kRange) {
                                  for (size_t n = kRange.begin(); n != kRange.end(); ++n)
                                      kScene.Update(n, bDecompose);
                              });
        }
        benchmark::ClobberMemory();
    }
    kState.SetItemsProcessed(kState.iterations() * kNodeCount);
}

void BM_WorldUpdateSerial(benchmark::State& kState)
{
    Run(kState, WorldRtsUpdateSerial);
}
void BM_WorldUpdateParallel(benchmark::State& kState)
{
    Run(kState, WorldRtsUpdateParallel);
}

// Argument 0: matrix and bound per node; 1: also the decomposition.
BENCHMARK(BM_WorldUpdateSerial)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldUpdateParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopSerial)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time per iteration of each benchmark (every repetition) for the figures
// printed at the end, which take the median of the repetitions.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& kRuns) override
    {
        for (const Run& kRun : kRuns)
            if (kRun.run_type == Run::RT_Iteration)
                m_kTimes[kRun.run_name.function_name + "/" + kRun.run_name.args].push_back(kRun.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(kRuns);
    }

    // The median real time of the benchmark with that name and argument, or 0 when it did
    // not run.
    double Median(const std::string& strName, const char* pArgument) const
    {
        const auto it = m_kTimes.find(strName + "/" + pArgument);
        if (it == m_kTimes.end() || it->second.empty())
            return 0.0;
        std::vector<double> kTimes = it->second;
        std::sort(kTimes.begin(), kTimes.end());
        const size_t n = kTimes.size();
        return n % 2 ? kTimes[n / 2] : 0.5 * (kTimes[n / 2 - 1] + kTimes[n / 2]);
    }

private:
    std::map<std::string, std::vector<double>> m_kTimes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter kReporter;
    benchmark::RunSpecifiedBenchmarks(&kReporter);
    for (const char* pArgument : {"0", "1"}) {
        const double dSerial = kReporter.Median("BM_WorldUpdateSerial", pArgument);
        const double dParallel = kReporter.Median("BM_WorldUpdateParallel", pArgument);
        const double dPlainSerial = kReporter.Median("BM_PlainLoopSerial", pArgument);
        const double dPlainParallel = kReporter.Median("BM_PlainLoopParallel", pArgument);
        if (dSerial <= 0 || dParallel <= 0 || dPlainSerial <= 0 || dPlainParallel <= 0)
            continue;
        const double dSpeedUp = dSerial / dParallel;
        const double dPlainSpeedUp = dPlainSerial / dPlainParallel;
        std::printf("world update of %d nodes in %d levels (%s) on %d cores: serial %.2f ms, parallel %.2f ms, "
                    "speed-up %.2fx; plain TBB loop: serial %.2f ms, parallel %.2f ms, speed-up %.2fx; "
                    "world update : plain loop = %.2f\n",
                    kNodeCount, kLevelCount, *pArgument == '0' ? "matrix and bound" : "with decomposition",
                    tbb::info::default_concurrency(), dSerial, dParallel, dSpeedUp, dPlainSerial, dPlainParallel,
                    dPlainSpeedUp, dSpeedUp / dPlainSpeedUp);
    }
    benchmark::Shutdown();
    return 0;
}
