#pragma once

#include <cstdint>

// The instruction-set variants behind the entry points of Kernels.h, with the same
// arguments and contracts. A variant may only run where GetSystemIsaLevel() reports at
// least its level: _avx2 needs IsaLevel::Avx2, _avx IsaLevel::Avx, _sse4 IsaLevel::Sse4
// and _sse2 runs everywhere. Outside the kernels only tests and benchmarks call them.

void NormalizeVectors_avx2(float* vectors, int32_t count);
void NormalizeVectors_avx(float* vectors, int32_t count);
void NormalizeVectors_sse4(float* vectors, int32_t count);
void NormalizeVectors_sse2(float* vectors, int32_t count);

void ComputeFaceNormals_avx2(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);
void ComputeFaceNormals_avx(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);
void ComputeFaceNormals_sse4(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);
void ComputeFaceNormals_sse2(float* faceNormals, const float* positions, const uint32_t* indices, int32_t faceCount);

void AccumulateFaceNormals_avx2(float* normals, const float* positions, const uint32_t* positionIndices,
                                const uint32_t* normalIndices, int32_t faceCount);
void AccumulateFaceNormals_avx(float* normals, const float* positions, const uint32_t* positionIndices,
                               const uint32_t* normalIndices, int32_t faceCount);
void AccumulateFaceNormals_sse4(float* normals, const float* positions, const uint32_t* positionIndices,
                                const uint32_t* normalIndices, int32_t faceCount);
void AccumulateFaceNormals_sse2(float* normals, const float* positions, const uint32_t* positionIndices,
                                const uint32_t* normalIndices, int32_t faceCount);

float BlendMatrices_avx2(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                         float* blended);
float BlendMatrices_avx(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                        float* blended);
float BlendMatrices_sse4(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                         float* blended);
float BlendMatrices_sse2(const int32_t* matrixIndices, const float* weights, int32_t count, const float* matrices,
                         float* blended);
