#pragma once

#include <cstdint>

// The kernels' computations as plain loops, one vector or face at a time: the baseline
// the variants are measured against.

void ScalarNormalizeVectors(float* vectors, int32_t count);
void ScalarComputeFaceNormals(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);
void ScalarAccumulateFaceNormals(float* normals, const float* positions, const uint32_t* positionIndices,
                                 const uint32_t* normalIndices, int32_t faceCount);
float ScalarBlendMatrices(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                          float* blended);
