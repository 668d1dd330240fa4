/*
 * Carries out the arithmetic on states and on the rotation matrices that turn them. In an output
 * array the vector of derivative k takes the places 3k to 3k + 2, and the loops run from the
 * highest order down to 0. The matrix functions build on one another: an elementary rotation is
 * chosen by axis, three of them are multiplied into an Euler matrix, and the inverse function
 * recovers the angles. Re-expressing the angles of a state chains all of these. The functions that
 * return int give 1 on success and 0 on failure.
 */
#include "statetype.h"

#include "errorreport.h"

#include <cmath>
#include <cstdio>

namespace tabulix_impl {

void tabulix_PV_set_0(double* PV, int order)
{
    for (int k = order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            PV[3 * k + i] = 0.0;
}

void tabulix_PV_neg_stateType(double* PV, const stateType& s)
{
    // The order of s decides how much of PV is written: a state of order 3 fills 12 values, so PV
    // must be sized for s and not for what the caller wants to use.
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            PV[3 * k + i] = -s.v[k][i];
}

void tabulix_PV_sub_stateType(double* PV, const stateType& s)
{
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            PV[3 * k + i] = PV[3 * k + i] - s.v[k][i];
}

void tabulix_PV_fma_stateType(double* PV, double x, const stateType& s)
{
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            PV[3 * k + i] = s.v[k][i] * x + PV[3 * k + i];
}

void tabulix_PV_fms_stateType(double* PV, double x, const stateType& s)
{
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            PV[3 * k + i] = PV[3 * k + i] - s.v[k][i] * x;
}

void tabulix_stateType_mul_scale(stateType& s, double x)
{
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            s.v[k][i] *= x;
}

// Divides each value directly, since multiplying by a rounded 1 / x would round twice.
void tabulix_stateType_div_scale(stateType& s, double x)
{
    for (int k = s.order; k >= 0; --k)
        for (int i = 0; i < 3; ++i)
            s.v[k][i] /= x;
}


// Changes the time unit of the derivatives and leaves vector 0 alone. With x = 86400, a velocity
// per day becomes one per second, and an acceleration is divided by 86400^2 = 7464960000.
void tabulix_stateType_div_time(stateType& s, double x)
{
    double powers[4];
    tabulix_time_powers(x, powers);
    for (int k = s.order; k >= 1; --k)
        for (int i = 0; i < 3; ++i)
            s.v[k][i] /= powers[k];
}

// The same M is applied to each vector, so it is treated as constant in time: no term for a
// changing M enters the velocity.
void tabulix_stateType_rotate_PV(stateType& s, const Matrix3& M)
{
    for (int k = s.order; k >= 0; --k) {
        // The three components are copied first because the loop overwrites them while later rows
        // still need them.
        const double x = s.v[k][0], y = s.v[k][1], z = s.v[k][2];
        for (int i = 0; i < 3; ++i)
            s.v[k][i] = (M[i][0] * x + y * M[i][1]) + z * M[i][2];
    }
}

int tabulix_stateType_rotate_eulerangles(stateType& s, const Matrix3& M)
{
    // Negating the angles gives the transpose of R3(v2) x R1(v1) x R3(v0), where v0, v1, v2 are
    // the angles of s. After the product with M and the transposition, T is the transpose of M
    // times that matrix.
    const double angles[3] = {-s.v[0][0], -s.v[0][1], -s.v[0][2]};
    const int axes[3] = {3, 1, 3};
    Matrix3 E;
    tabulix_txtfk_creatematrix_eulerangles(E, angles, axes);
    Matrix3 P;
    tabulix_matrix3x3_prod(P, E, M);
    Matrix3 T;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            T[i][j] = P[j][i];
    double b[3];
    tabulix_txtfk_createeulerangles_matrix(b, T);
    // The extraction returns the angles in the order of the factors, left to right, while the
    // state keeps the rightmost factor's angle first, hence the reversal.
    s.v[0][0] = b[2];
    s.v[0][1] = b[1];
    s.v[0][2] = b[0];
    if (s.order > 0) {
        tabulix_fatalerror("Derivatives (or higher) are not computed with a non ICRF frame\n");
        return 0;
    }
    return 1;
}

void tabulix_stateType_debug(const stateType& s)
{
    std::printf("order = %d\n", s.order);
    // One row for each component, with position, velocity, acceleration and jerk as columns.
    for (int i = 0; i < 3; ++i)
        std::printf("%23.16E %23.16E %23.16E %23.16E\n", s.v[0][i], s.v[1][i], s.v[2][i], s.v[3][i]);
    const double distance = std::sqrt(s.v[0][0] * s.v[0][0] + s.v[0][1] * s.v[0][1] + s.v[0][2] * s.v[0][2]);
    std::printf("distance to center = %23.16E\n", distance);
}

int tabulix_txtfk_creatematrix_axes1(Matrix3& M, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    M[0][0] = 1.0; M[0][1] = 0.0; M[0][2] = 0.0;
    M[1][0] = 0.0; M[1][1] = c;   M[1][2] = s;
    M[2][0] = 0.0; M[2][1] = -s;  M[2][2] = c;
    return 1;
}

int tabulix_txtfk_creatematrix_axes2(Matrix3& M, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    M[0][0] = c;   M[0][1] = 0.0; M[0][2] = -s;
    M[1][0] = 0.0; M[1][1] = 1.0; M[1][2] = 0.0;
    M[2][0] = s;   M[2][1] = 0.0; M[2][2] = c;
    return 1;
}

// The sign convention turns the axes and not the vector: for theta = pi / 2, M takes (1, 0, 0) to
// (0, -1, 0).
int tabulix_txtfk_creatematrix_axes3(Matrix3& M, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    M[0][0] = c;   M[0][1] = s;   M[0][2] = 0.0;
    M[1][0] = -s;  M[1][1] = c;   M[1][2] = 0.0;
    M[2][0] = 0.0; M[2][1] = 0.0; M[2][2] = 1.0;
    return 1;
}

int tabulix_txtfk_creatematrix_axesk(Matrix3& M, int axis, double theta)
{
    switch (axis) {
    case 1: return tabulix_txtfk_creatematrix_axes1(M, theta);
    case 2: return tabulix_txtfk_creatematrix_axes2(M, theta);
    case 3: return tabulix_txtfk_creatematrix_axes3(M, theta);
    default: return 0;
    }
}

// C is filled while A and B are still being read, so passing the same matrix twice would mix old
// and new values.
void tabulix_matrix3x3_prod(Matrix3& C, const Matrix3& A, const Matrix3& B)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            C[i][j] = (A[i][0] * B[0][j] + B[1][j] * A[i][1]) + B[2][j] * A[i][2];
}

int tabulix_txtfk_creatematrix_eulerangles(Matrix3& M, const double angles[3], const int axes[3])
{
    // The numbers in these names are places in the product, not axes. M is written only once all
    // three rotations are built, so an invalid axis leaves it unchanged.
    Matrix3 R1, R2, R3;
    if (!tabulix_txtfk_creatematrix_axesk(R1, axes[0], angles[0]) ||
        !tabulix_txtfk_creatematrix_axesk(R2, axes[1], angles[1]) ||
        !tabulix_txtfk_creatematrix_axesk(R3, axes[2], angles[2]))
        return 0;
    Matrix3 R23;
    tabulix_matrix3x3_prod(R23, R2, R3);
    tabulix_matrix3x3_prod(M, R1, R23);
    return 1;
}

int tabulix_txtfk_createeulerangles_matrix(double angles[3], const Matrix3& M)
{
    // M = R3(a) R1(b) R3(c): M[2][2] = cos b, (M[0][2], M[1][2]) = sin b (sin a, cos a),
    // (M[2][0], M[2][1]) = sin b (sin c, -cos c).
    const double cb = M[2][2] > 1.0 ? 1.0 : (M[2][2] < -1.0 ? -1.0 : M[2][2]);
    // The hypotenuse keeps its precision near the poles, where 1 - cb^2 would lose its digits.
    // When it is tiny, the arguments of the two arctangents are mostly rounding noise, so the
    // degenerate cases take over.
    const double sb = std::hypot(M[0][2], M[1][2]);
    if (sb > 1e-15) {
        angles[0] = std::atan2(M[0][2], M[1][2]);
        // The clamped cosine matters here: a rounded value just above 1 would make acos return
        // NaN.
        angles[1] = std::acos(cb);
        angles[2] = std::atan2(M[2][0], -M[2][1]);
    } else if (cb > 0.0) {
        // b = 0: M = R3(a + c); M[0][0] = cos(a + c), M[0][1] = sin(a + c).
        angles[0] = 0.0;
        angles[1] = 0.0;
        // Only the sum of the two angles can be known here: a = 0.5 and c = 0.2 come back as 0 and
        // 0.7.
        angles[2] = std::atan2(M[0][1], M[0][0]);
    } else {
        // b = pi: M = R3(a) R1(pi) R3(c) gives M[0][0] = cos(a - c), M[0][1] = -sin(a - c).
        angles[0] = 0.0;
        angles[1] = M_PI;
        // Only the difference is known here, and with a set to 0 the arctangent yields c - a: 0.5
        // and 0.2 come back as 0 and -0.3.
        angles[2] = std::atan2(M[0][1], M[0][0]);
    }
    return 1;
}

} // namespace tabulix_impl
