// Elementary rotations about the x and z axes, the bricks of every rotation
// matrix of the engine.
//
// Both are active rotations: matrixRx(a) and matrixRz(a) turn a vector
// counter-clockwise by a (radians) about their axis. As a change of frame, the
// frame turned by +alpha about z is reached with matrixRz(-alpha), which is the
// matrix of SOFA's rz(alpha); likewise matrixRx(-alpha) is SOFA's rx(alpha).
//
//   matrixRx(a) = [[1, 0, 0], [0, cos a, -sin a], [0, sin a, cos a]]
//   matrixRz(a) = [[cos a, -sin a, 0], [sin a, cos a, 0], [0, 0, 1]]
//
// sin a and cos a come from one joint evaluation in the precision of T; -sin a
// is the negation of that sine; the constant entries are exactly 0 and 1 (so
// matrixRz(0) holds -0 where -sin 0 stands). Pure functions, no failure.
#pragma once

#include "base/matrix.h"
#include "base/posforms.h"

#include <cmath>
#include <type_traits>

namespace ambrix {

// sin a and cos a of one argument, in the precision of T.
template <class T>
inline void sinCos(T a, T& s, T& c)
{
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, long double>, "double or long double");
#if defined(__GLIBC__)
    if constexpr (std::is_same_v<T, double>)
        ::sincos(a, &s, &c);
    else
        ::sincosl(a, &s, &c);
#else
    s = std::sin(a);
    c = std::cos(a);
#endif
}

template <class T>
MatrixMN<T, 3, 3> matrixRx(T a)
{
    T s, c;
    sinCos(a, s, c);
    return MatrixMN<T, 3, 3>{{{{T(1), T(0), T(0)}, {T(0), c, -s}, {T(0), s, c}}}};
}

template <class T>
MatrixMN<T, 3, 3> matrixRz(T a)
{
    T s, c;
    sinCos(a, s, c);
    return MatrixMN<T, 3, 3>{{{{c, -s, T(0)}, {s, c, T(0)}, {T(0), T(0), T(1)}}}};
}

// The position rotated: x' = ((0 + m00 x) + m01 y) + m02 z, and likewise y', z'.
// The unit is copied unchanged; no unit conversion takes place.
template <class T, class U>
PosCartesian<T, U> operator*(MatrixMN<T, 3, 3> m, const PosCartesian<T, U>& p)
{
    const std::array<T, 3>& v = p.vector();
    std::array<T, 3> r{};
    for (std::size_t i = 0; i < 3; ++i)
        r[i] = ((T(0) + m.rows[i][0] * v[0]) + m.rows[i][1] * v[1]) + m.rows[i][2] * v[2];
    return PosCartesian<T, U>(r[0], r[1], r[2], p.getUnit());
}

} // namespace ambrix
