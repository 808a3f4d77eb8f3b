#pragma once

#include "foundation/Result.h"
#include "foundation/Vector3.h"
#include "framework/Buffer.h"

namespace KT {

// Selects the vectorised path of ComputeVertexNormals (the face-normal and normalisation
// kernels). Starts false; nothing in the system sets it.
extern bool UseSimdVertexNormals;

// Vertex normals from triangles, for a mesh node's world buffers: kNormals is zeroed, the
// unnormalised face normal (p1 - p0) x (p2 - p0) of every triangle t (corners 3t to 3t + 2
// of kPositionIndices) is added to the normals that kNormalIndices names for its corners,
// then every non-zero sum is scaled to length 1 (scalar path: times the reciprocal of its
// length; vectorised path: divided by it, with the kernels' rounding). Checked before
// anything is written: KTE_INVALIDDATA for index buffers of unequal length or an index out
// of range (positions: also not below the kernels' limit of 178,956,970), or more
// triangles or normals than a 32-bit count on the vectorised path; KTE_OUTOFMEMORY when
// the vectorised path's face-normal array cannot be allocated. Else KTS_OK.
// Not CTriMeshData::ComputeVertexNormals, which works on a data object's own buffers.
Result ComputeVertexNormals(const CBuffer<CVector3<float>>& kPositions, CBuffer<CVector3<float>>& kNormals,
                            const CBuffer<unsigned int>& kPositionIndices, const CBuffer<unsigned int>& kNormalIndices);

} // namespace KT
