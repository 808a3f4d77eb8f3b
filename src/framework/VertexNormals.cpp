/*
 * Sums face normals into the vertex normals their corners name, then scales the sums to unit
 * length. A flag picks a scalar loop or the vectorised kernels; both paths share the index checks
 * and the accumulation step. Every check and the only allocation come before the first write, so a
 * failed call leaves the normals as they were.
 */
#include "framework/VertexNormals.h"

#include "foundation/Guarded.h"
#include "framework/BufferOperations.h"
#include "framework/TriangleTests.h"
#include "kernels/Kernels.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace KT {

bool UseSimdVertexNormals = false;

namespace {

// The largest position index the face-normal kernel accepts, plus one.
constexpr uint64_t kKernelIndexLimit = 178956970;

// Accumulates, so the normals must have been zeroed first. The face normal arrives unnormalised,
// with a length of twice the triangle's area, which makes larger triangles weigh more in the sum.
void AddFaceNormal(CBuffer<CVector3<float>>& kNormals, const CBuffer<unsigned int>& kNormalIndices, uint64_t nFirst,
                   const CVector3<float>& kFace)
{
    for (uint64_t k = 0; k < 3; ++k) {
        CVector3<float>& v = kNormals[kNormalIndices[nFirst + k]];
        v = {v.x + kFace.x, v.y + kFace.y, v.z + kFace.z};
    }
}

} // namespace

Result ComputeVertexNormals(const CBuffer<CVector3<float>>& kPositions, CBuffer<CVector3<float>>& kNormals,
                            const CBuffer<unsigned int>& kPositionIndices, const CBuffer<unsigned int>& kNormalIndices)
{
    const uint64_t nCorners = kPositionIndices.GetCount();
    if (kNormalIndices.GetCount() != nCorners)
        return KTE_INVALIDDATA;
    // Integer division drops an incomplete last triangle: 8 corners give 2 triangles and nUsed 6,
    // so corners 6 and 7 are neither checked nor read.
    const uint64_t nTriangles = nCorners / 3;
    const uint64_t nUsed = 3 * nTriangles;
    const uint64_t nPositionLimit =
        UseSimdVertexNormals ? std::min(kPositions.GetCount(), kKernelIndexLimit) : kPositions.GetCount();
    if (!IndicesInRange(kPositionIndices, nUsed, nPositionLimit) ||
        !IndicesInRange(kNormalIndices, nUsed, kNormals.GetCount()))
        return KTE_INVALIDDATA;
    const auto nInt32Max = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    // The kernels take their counts as int32_t; this keeps the casts below from overflowing.
    if (UseSimdVertexNormals && (nTriangles > nInt32Max || kNormals.GetCount() > nInt32Max))
        return KTE_INVALIDDATA;

    std::vector<CVector3<float>> kFaces;
    if (UseSimdVertexNormals) {
        KT_RETURN_IF_FAILED(Guarded([&] {
            kFaces.resize(static_cast<size_t>(nTriangles));
            return KTS_OK;
        }));
    }
    // A normal that no triangle names stays zero.
    std::fill_n(kNormals.GetData(), kNormals.GetCount(), CVector3<float>{0.0f, 0.0f, 0.0f});

    if (!UseSimdVertexNormals) {
        for (uint64_t c = 0; c < nUsed; c += 3) {
            CVector3<float> kFace;
            ComputeFaceNormal(&kFace, kPositions[kPositionIndices[c]], kPositions[kPositionIndices[c + 1]],
                              kPositions[kPositionIndices[c + 2]], false);
            AddFaceNormal(kNormals, kNormalIndices, c, kFace);
        }
        for (uint64_t i = 0; i < kNormals.GetCount(); ++i)
            kNormals[i].Normalize();
        return KTS_OK;
    }

    // With no triangles kFaces is empty and kFaces[0] would be invalid.
    if (nTriangles != 0)
        ::ComputeFaceNormals(&kFaces[0].x, &kPositions.GetData()->x, kPositionIndices.GetData(),
                             static_cast<int32_t>(nTriangles));
    for (uint64_t t = 0; t < nTriangles; ++t)
        AddFaceNormal(kNormals, kNormalIndices, 3 * t, kFaces[static_cast<size_t>(t)]);
    if (kNormals.GetCount() != 0)
        ::NormalizeVectors(&kNormals.GetData()->x, static_cast<int32_t>(kNormals.GetCount()));
    return KTS_OK;
}

} // namespace KT
