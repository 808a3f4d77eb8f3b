#pragma once

#include <cmath>

namespace KT {

// Three components x, y, z and nothing else: the element of position and normal
// buffers, so arrays of it are packed.
template <typename T>
struct CVector3
{
    T x{}, y{}, z{};

    CVector3() = default;
    CVector3(T fX, T fY, T fZ) : x(fX), y(fY), z(fZ) {}

    // Scales the vector to length 1 in place and returns its former length: the square
    // root, taken in double precision, of the sum x*x + y*y + z*z formed in T. A zero
    // length leaves the vector as it is and returns 0; otherwise every component is
    // multiplied by the reciprocal 1 / length, formed once in T.
    T Normalize()
    {
        const T fSum = x * x + y * y + z * z;
        const T fLength = static_cast<T>(std::sqrt(static_cast<double>(fSum)));
        if (fLength != T(0)) {
            const T fInverse = T(1) / fLength;
            x *= fInverse;
            y *= fInverse;
            z *= fInverse;
        }
        return fLength;
    }

    friend bool operator==(const CVector3& a, const CVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend bool operator!=(const CVector3& a, const CVector3& b) { return !(a == b); }
};

static_assert(sizeof(CVector3<float>) == 3 * sizeof(float), "packed element of vertex buffers");

} // namespace KT
