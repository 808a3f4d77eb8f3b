#include "framework/AffineDecomposition.h"

#include "foundation/Quaternion.h"

#include <cmath>

// The stretch D(u)^T * diag(k) * D(u) has the rows of D(u) as its axes. Row a of D(u * p)
// is row a of D(p) times D(u), so a p whose matrix permutes the axes (with signs) only
// relabels them, and the factors follow the same permutation. Among all admissible p the
// one whose product u * p has the largest |w| is the rotation closest to none.

namespace {

constexpr float kHalf = 0.5f;
constexpr float kRootHalf = 0.70710678118654752f;

// The 24 rotations that map the coordinate axes onto themselves (x, y, z, w), the
// identity first so that it wins every tie.
constexpr KT::CQuaternion kAxisRotations[24] = {
    {0, 0, 0, 1},
    {kRootHalf, 0, 0, kRootHalf},
    {1, 0, 0, 0},
    {-kRootHalf, 0, 0, kRootHalf},
    {0, kRootHalf, 0, kRootHalf},
    {0, 1, 0, 0},
    {0, -kRootHalf, 0, kRootHalf},
    {0, 0, kRootHalf, kRootHalf},
    {0, 0, 1, 0},
    {0, 0, -kRootHalf, kRootHalf},
    {kRootHalf, kRootHalf, 0, 0},
    {kRootHalf, -kRootHalf, 0, 0},
    {kRootHalf, 0, kRootHalf, 0},
    {kRootHalf, 0, -kRootHalf, 0},
    {0, kRootHalf, kRootHalf, 0},
    {0, kRootHalf, -kRootHalf, 0},
    {kHalf, kHalf, kHalf, kHalf},
    {-kHalf, kHalf, kHalf, kHalf},
    {kHalf, -kHalf, kHalf, kHalf},
    {kHalf, kHalf, -kHalf, kHalf},
    {-kHalf, -kHalf, kHalf, kHalf},
    {-kHalf, kHalf, -kHalf, kHalf},
    {kHalf, -kHalf, -kHalf, kHalf},
    {-kHalf, -kHalf, -kHalf, kHalf},
};

// w of the Hamilton product a * b, in double.
double ProductW(const KT::CQuaternion& a, const KT::CQuaternion& b)
{
    return static_cast<double>(a.w) * b.w - static_cast<double>(a.x) * b.x - static_cast<double>(a.y) * b.y -
           static_cast<double>(a.z) * b.z;
}

KT::CQuaternion Conjugate(const KT::CQuaternion& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

int IndexOfLargest(const float* v)
{
    int nBest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(static_cast<double>(v[i])) > std::fabs(static_cast<double>(v[nBest])))
            nBest = i;
    return nBest;
}

// Three different factors: the best axis permutation; the factors follow it.
KT::CQuaternion PermuteAxes(const KT::CQuaternion& u, float* pK)
{
    int nBest = 0;
    double fBestW = -1.0;
    for (int i = 0; i < 24; ++i) {
        const double fW = std::fabs(ProductW(u, kAxisRotations[i]));
        if (fW > fBestW) {
            fBestW = fW;
            nBest = i;
        }
    }
    float d[9];
    KT::QuaternionToRotationMatrix(kAxisRotations[nBest], d);
    const float k[3] = {pK[0], pK[1], pK[2]};
    for (int a = 0; a < 3; ++a)
        pK[a] = k[IndexOfLargest(&d[3 * a])];
    return kAxisRotations[nBest];
}

// Two equal factors: only the axis e of the distinct factor matters. The rotation closest
// to none that puts a coordinate axis onto +-e is the shortest arc from the axis nearest
// to e; p turns u into it.
KT::CQuaternion AlignDistinctAxis(const KT::CQuaternion& u, float* pK, int nDistinct)
{
    float d[9];
    KT::QuaternionToRotationMatrix(u, d);
    const float* e = &d[3 * nDistinct];
    const int a = IndexOfLargest(e);
    const double fSign = e[a] < 0.0f ? -1.0 : 1.0;
    const double b[3] = {fSign * e[0], fSign * e[1], fSign * e[2]};
    // Shortest arc from the unit axis a to b: (axis x b, 1 + axis . b), normalised.
    double q[4] = {0.0, 0.0, 0.0, 1.0 + b[a]};
    const int a1 = (a + 1) % 3;
    const int a2 = (a + 2) % 3;
    q[a1] = -b[a2];
    q[a2] = b[a1];
    const double fLength = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const KT::CQuaternion kArc{static_cast<float>(q[0] / fLength), static_cast<float>(q[1] / fLength),
                               static_cast<float>(q[2] / fLength), static_cast<float>(q[3] / fLength)};

    const float fDistinct = pK[nDistinct];
    const float fShared = pK[(nDistinct + 1) % 3];
    for (int i = 0; i < 3; ++i)
        pK[i] = i == a ? fDistinct : fShared;

    KT::CQuaternion p = Conjugate(u);
    return KT::QuaternionMultiply(p, kArc);
}

} // namespace

KT::CQuaternion Snuggle(const KT::CQuaternion& u, float* pK)
{
    const bool b01 = pK[0] == pK[1];
    const bool b12 = pK[1] == pK[2];
    const bool b02 = pK[0] == pK[2];
    if (b01 && b12)
        return Conjugate(u);
    if (b01)
        return AlignDistinctAxis(u, pK, 2);
    if (b12)
        return AlignDistinctAxis(u, pK, 0);
    if (b02)
        return AlignDistinctAxis(u, pK, 1);
    return PermuteAxes(u, pK);
}
