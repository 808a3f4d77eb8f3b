// Each kernel variant that this processor can run, the plain scalar loop of the same
// computation and a memcpy moving as many bytes as the kernel reads and writes, at a
// size that fits the caches and at one far beyond the last-level cache.
#include "RatioReporter.h"

#include "kernels/IsaLevel.h"
#include "kernels/KernelVariantTable.h"
#include "kernels/reference/ReferenceKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The plain scalar loops of the reference, with the rounding of the AVX, SSE4 and SSE2
// variants, in the form of a variant table entry.
const KernelVariant kScalarLoop = {
    "scalar",
    IsaLevel::Sse2,
    [](float* vectors, int32_t count) { ReferenceNormalizeVectors(vectors, count, Rounding::Separate); },
    [](float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount) {
        ReferenceComputeFaceNormals(faceNormals, positions, indices, faceCount, Rounding::Separate);
    },
    [](float* normals, const float* positions, const uint32_t* positionIndices, const uint32_t* normalIndices,
       int32_t faceCount) {
        ReferenceAccumulateFaceNormals(normals, positions, positionIndices, normalIndices, faceCount,
                                       Rounding::Separate);
    },
    [](const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices, float* blended) {
        return ReferenceBlendMatrices(matrixIndices, weights, count, matrices, blended, 1, Rounding::Separate,
                                      LaneTree::Adjacent);
    },
};

struct Size
{
    const char* name;
    int vectors;  // NormalizeVectors
    int gridSide; // the face kernels: a grid of gridSide x gridSide vertices
    int pairs;    // BlendMatrices
};

// In cache: a few tens of kilobytes. Beyond: 96 MB of vectors, a 1536 x 1536 grid
// (about 170 MB of positions, indices and normals), 64 MB of blend pairs, for a
// last-level cache of up to 32 MB; scaled up with a larger one (up to 16 times), so
// that the runs stay well beyond the largest cache this machine reports.
std::vector<Size> Sizes()
{
    int largestCache = 0;
    for (const benchmark::CPUInfo::CacheInfo& cache : benchmark::CPUInfo::Get().caches)
        largestCache = std::max(largestCache, cache.size);
    const double scale = std::clamp(largestCache / double(32 << 20), 1.0, 16.0);
    return {
        {"in-cache", 2048, 32, 2048},
        {"beyond-cache", int(scale * (8 << 20)), int(std::sqrt(scale) * 1536), int(scale * (8 << 20))},
    };
}

std::vector<float> RandomFloats(size_t n, float low, float high, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(low, high);
    std::vector<float> values(n);
    for (float& v : values)
        v = value(random);
    return values;
}

// A height field over a square grid, two triangles per cell, numbered row by row as a
// mesh exporter does.
struct Mesh
{
    explicit Mesh(int side)
    {
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                positions.insert(positions.end(), {float(c), float(r), std::sin(0.1f * c) * std::cos(0.07f * r)});
        for (int r = 0; r + 1 < side; ++r) {
            for (int c = 0; c + 1 < side; ++c) {
                const uint32_t v = r * side + c;
                indices.insert(indices.end(), {v, v + 1, v + side, v + 1, v + side + 1, v + side});
            }
        }
        faceCount = static_cast<int32_t>(indices.size() / 3);
        normalIndices = indices;
        faceNormals.assign(indices.size(), 0.0f);
        normals.assign(positions.size(), 0.0f);
    }

    size_t Bytes(const std::vector<float>& v) const { return v.size() * sizeof(float); }
    size_t Bytes(const std::vector<uint32_t>& v) const { return v.size() * sizeof(uint32_t); }

    std::vector<float> positions;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> normalIndices;
    std::vector<float> faceNormals;
    std::vector<float> normals;
    int32_t faceCount = 0;
};

struct BlendPairs
{
    explicit BlendPairs(int count)
        : weights(RandomFloats(count, 0.0f, 1.0f, 3)), matrices(RandomFloats(16 * kMatrices, -1.0f, 1.0f, 4))
    {
        std::mt19937 random(5);
        std::uniform_int_distribution<int32_t> index(0, kMatrices - 1);
        for (int i = 0; i < count; ++i)
            indices.push_back(index(random));
    }

    static constexpr int kMatrices = 256;
    std::vector<int32_t> indices;
    std::vector<float> weights;
    std::vector<float> matrices;
    float blended[16] = {};
};

// Every run is repeated, the repetitions of all runs interleaved at random (see main),
// and the fastest repetition counts: other work on the machine only ever slows a run.
// Many short repetitions give a shared machine more chances of a quiet moment than a
// few long ones.
void Measured(benchmark::internal::Benchmark* b)
{
    b->UseRealTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.02)
        ->Repetitions(30)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); });
}

// Registers one run per runnable variant and the scalar loop, all doing `run`, and a
// memcpy of `copyBytes` bytes, which reads and writes as much as the kernel does when
// copyBytes is half of the kernel's reads and writes.
void RegisterGroup(const std::string& group, size_t copyBytes, const std::function<void(const KernelVariant&)>& run)
{
    std::vector<const KernelVariant*> variants;
    for (const KernelVariant& variant : kKernelVariants)
        variants.push_back(&variant);
    variants.push_back(&kScalarLoop);
    for (const KernelVariant* pVariant : variants) {
        const KernelVariant& variant = *pVariant;
        if (variant.level > GetSystemIsaLevel()) {
            std::printf("%s/%s: not supported by this processor, left out\n", group.c_str(), variant.name);
            continue;
        }
        benchmark::RegisterBenchmark((group + "/" + variant.name).c_str(), [run, &variant](benchmark::State& state) {
            for (auto _ : state) {
                run(variant);
                benchmark::ClobberMemory();
            }
        })->Apply(Measured);
    }
    auto buffers = std::make_shared<std::vector<char>>(2 * copyBytes, 1);
    benchmark::RegisterBenchmark((group + "/memcpy").c_str(), [buffers, copyBytes](benchmark::State& state) {
        for (auto _ : state) {
            std::memcpy(buffers->data() + copyBytes, buffers->data(), copyBytes);
            benchmark::ClobberMemory();
        }
    })->Apply(Measured);
}

void RegisterAll()
{
    for (const Size& size : Sizes()) {
        const std::string suffix = std::string("/") + size.name;

        auto vectors = std::make_shared<std::vector<float>>(RandomFloats(3 * size.vectors, -10.0f, 10.0f, 1));
        RegisterGroup("NormalizeVectors" + suffix, vectors->size() * sizeof(float), [vectors](const KernelVariant& v) {
            v.normalizeVectors(vectors->data(), static_cast<int32_t>(vectors->size() / 3));
        });

        auto mesh = std::make_shared<Mesh>(size.gridSide);
        const size_t computeBytes =
            mesh->Bytes(mesh->positions) + mesh->Bytes(mesh->indices) + mesh->Bytes(mesh->faceNormals);
        RegisterGroup("ComputeFaceNormals" + suffix, computeBytes / 2, [mesh](const KernelVariant& v) {
            v.computeFaceNormals(mesh->faceNormals.data(), mesh->positions.data(), mesh->indices.data(),
                                 mesh->faceCount);
        });
        const size_t accumulateBytes = mesh->Bytes(mesh->positions) + mesh->Bytes(mesh->indices) +
                                       mesh->Bytes(mesh->normalIndices) + 2 * mesh->Bytes(mesh->normals);
        RegisterGroup("AccumulateFaceNormals" + suffix, accumulateBytes / 2, [mesh](const KernelVariant& v) {
            v.accumulateFaceNormals(mesh->normals.data(), mesh->positions.data(), mesh->indices.data(),
                                    mesh->normalIndices.data(), mesh->faceCount);
        });

        auto pairs = std::make_shared<BlendPairs>(size.pairs);
        const size_t blendBytes = pairs->indices.size() * sizeof(int32_t) + pairs->weights.size() * sizeof(float);
        RegisterGroup("BlendMatrices" + suffix, blendBytes / 2, [pairs](const KernelVariant& v) {
            benchmark::DoNotOptimize(v.blendMatrices(pairs->indices.data(), pairs->weights.data(),
                                                     static_cast<int32_t>(pairs->indices.size()),
                                                     pairs->matrices.data(), pairs->blended));
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    std::printf("instruction-set level of this machine: %d\n", static_cast<int>(GetSystemIsaLevel()));
    RegisterAll();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
