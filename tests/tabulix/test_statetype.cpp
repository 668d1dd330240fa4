// State operations, rotation matrices and the Chebyshev kernels of the library.
#include "chebyshev.h"
#include "errorcapture.h"
#include "longdoublenear.h"
#include "statetype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace tabulix_impl;
using tabulixtest::ErrorCapture;

stateType numbered(int order)
{
    stateType s;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            s.v[k][i] = 1.0 + 3 * k + i;
    s.order = order;
    return s;
}

// The inline truncation of the records' time arguments against std::trunc, bit for
// bit: zeros of both signs, fractions of both signs, the ends of the integer road and
// the values beyond it, the numbers that are not finite.
TEST(Chebyshev, TruncationIsTheLibrarysOwnBitForBit)
{
    const double cases[] = {0.0, -0.0, 0.25, -0.25, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 0x1p-1074, -0x1p-1074,
                            std::nextafter(1.0, 0.0), -std::nextafter(1.0, 0.0), 86400.0 * 9131.4,
                            -86400.0 * 9131.4, 0x1p52 - 0.5, -(0x1p52 - 0.5), 0x1p52, -0x1p52, 0x1p52 + 1.0,
                            0x1p63, -0x1p63, 0x1p64, 1e300, -1e300, INFINITY, -INFINITY, NAN, -NAN};
    for (const double x : cases) {
        const double expected = std::trunc(x), got = tabulix_truncated(x);
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x;
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-4e9, 4e9);
    for (int i = 0; i < 10000; ++i) {
        const double x = spread(random), expected = std::trunc(x), got = tabulix_truncated(x);
        ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x;
    }
}

TEST(stateType, TimeScalingTouchesTheRatesUpToTheOrder)
{
    stateType s = numbered(0);
    tabulix_stateType_mul_time(s, 2.0);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.v[k][i], 1.0 + 3 * k + i);
    s = numbered(3);
    tabulix_stateType_mul_time(s, 2.0);
    const double factors[4] = {1, 2, 4, 8};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.v[k][i], (1.0 + 3 * k + i) * factors[k]);
    tabulix_stateType_div_time(s, 2.0);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.v[k][i], 1.0 + 3 * k + i);
    s = numbered(1);
    tabulix_stateType_mul_scale(s, 10.0);
    EXPECT_EQ(s.v[1][2], 60.0);
    EXPECT_EQ(s.v[2][0], 7.0);  // above the order: untouched
}

TEST(stateType, OutputArrayOperations)
{
    double PV[12];
    for (double& v : PV)
        v = 99.0;
    tabulix_PV_set_0(PV, 2);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(PV[i], 0.0);
    EXPECT_EQ(PV[9], 99.0);

    stateType zero;
    tabulix_stateType_set_0(zero, 1);
    tabulix_PV_neg_stateType(PV, zero);
    EXPECT_TRUE(std::signbit(PV[0]));
    EXPECT_TRUE(std::signbit(PV[5]));

    const stateType s = numbered(1);
    tabulix_PV_set_stateType(PV, s);
    tabulix_PV_fma_stateType(PV, 2.0, s);
    EXPECT_EQ(PV[4], 15.0);
    tabulix_PV_fms_stateType(PV, 1.0, s);
    EXPECT_EQ(PV[4], 10.0);
    tabulix_PV_sub_stateType(PV, s);
    EXPECT_EQ(PV[4], 5.0);
    EXPECT_EQ(PV[6], 0.0); // order 2 value from tabulix_PV_set_0, untouched by order-1 operations
}

TEST(Matrices, ElementaryRotationsAndProducts)
{
    Matrix3 R1, R2, R3;
    tabulix_txtfk_creatematrix_axes1(R1, 0.3);
    tabulix_txtfk_creatematrix_axes2(R2, 0.3);
    tabulix_txtfk_creatematrix_axes3(R3, 0.3);
    const double c = std::cos(0.3), s = std::sin(0.3);
    EXPECT_EQ(R1[1][2], s);
    EXPECT_EQ(R1[2][1], -s);
    EXPECT_EQ(R2[0][2], -s);
    EXPECT_EQ(R2[2][0], s);
    EXPECT_EQ(R3[0][1], s);
    EXPECT_EQ(R3[1][0], -s);
    EXPECT_EQ(R3[1][1], c);
    Matrix3 M = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    EXPECT_EQ(tabulix_txtfk_creatematrix_axesk(M, 4, 0.3), 0);
    EXPECT_EQ(M[0][0], 7.0);
    EXPECT_EQ(tabulix_txtfk_creatematrix_axesk(M, 2, 0.3), 1);
    EXPECT_EQ(M[2][0], s);
    // R3(a) R3(b) = R3(a + b).
    Matrix3 A, B, C, D;
    tabulix_txtfk_creatematrix_axes3(A, 0.2);
    tabulix_txtfk_creatematrix_axes3(B, 0.5);
    tabulix_matrix3x3_prod(C, A, B);
    tabulix_txtfk_creatematrix_axes3(D, 0.7);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(C[i][j], D[i][j], 1e-16);
    const double angles[3] = {0.1, 0.2, 0.3};
    const int badAxes[3] = {3, 0, 3};
    EXPECT_EQ(tabulix_txtfk_creatematrix_eulerangles(M, angles, badAxes), 0);
}

// The 3-1-3 angles of R3(a) R1(b) R3(c) rebuild the matrix, also at the poles b = 0, pi.
TEST(Matrices, EulerAnglesRebuildTheirMatrix)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI), tilt(0.0, M_PI);
    const int axes[3] = {3, 1, 3};
    for (int n = 0; n < 500; ++n) {
        double a[3] = {angle(random), n % 50 == 0 ? 0.0 : (n % 50 == 1 ? M_PI : tilt(random)), angle(random)};
        Matrix3 M, back;
        ASSERT_EQ(tabulix_txtfk_creatematrix_eulerangles(M, a, axes), 1);
        double b[3];
        ASSERT_EQ(tabulix_txtfk_createeulerangles_matrix(b, M), 1);
        ASSERT_EQ(tabulix_txtfk_creatematrix_eulerangles(back, b, axes), 1);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(back[i][j], M[i][j], 1e-14) << n;
    }
}

TEST(stateType, RotationsOfVectorsAndOfEulerAngles)
{
    const Matrix3 identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    stateType s = numbered(3);
    tabulix_stateType_rotate_PV(s, identity);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.v[k][i], 1.0 + 3 * k + i);
    Matrix3 R3;
    tabulix_txtfk_creatematrix_axes3(R3, M_PI / 2);
    s = numbered(0);
    tabulix_stateType_rotate_PV(s, R3);
    EXPECT_NEAR(s.v[0][0], 2.0, 1e-15);
    EXPECT_NEAR(s.v[0][1], -1.0, 1e-15);

    // Euler angles through the identity: the same rotation.
    stateType e;
    tabulix_stateType_set_0(e, 0);
    e.v[0][0] = 0.4;
    e.v[0][1] = 1.1;
    e.v[0][2] = -2.0;
    ASSERT_EQ(tabulix_stateType_rotate_eulerangles(e, identity), 1);
    EXPECT_NEAR(e.v[0][0], 0.4, 1e-14);
    EXPECT_NEAR(e.v[0][1], 1.1, 1e-14);
    EXPECT_NEAR(e.v[0][2], -2.0, 1e-14);
    ErrorCapture capture;
    e.order = 1;
    EXPECT_EQ(tabulix_stateType_rotate_eulerangles(e, identity), 0);
    EXPECT_EQ(capture.take(), "Derivatives (or higher) are not computed with a non ICRF frame\n");
}

// Each Chebyshev polynomial T_i and its first three derivatives against its monomial
// expansion (integer coefficients, exact in long double), for i up to 15.
TEST(Chebyshev, PolynomialsAndDerivativesMatchTheirMonomialExpansions)
{
    constexpr int n = 16;
    long double mono[n][n] = {};  // mono[i][m]: coefficient of x^m in T_i
    mono[0][0] = 1;
    mono[1][1] = 1;
    for (int i = 2; i < n; ++i)
        for (int m = 0; m < n; ++m)
            mono[i][m] = (m > 0 ? 2 * mono[i - 1][m - 1] : 0) - mono[i - 2][m];
    const auto derivative = [&](int i, int k, long double x) {
        long double sum = 0;
        for (int m = k; m < n; ++m) {
            long double factor = 1;
            for (int d = 0; d < k; ++d)
                factor *= m - d;
            sum += mono[i][m] * factor * std::pow(x, static_cast<long double>(m - k));
        }
        return sum;
    };
    const double scale = 0.37;
    for (double x : {-1.0, -0.73, 0.0, 0.21, 0.999, 1.0})
        for (int i = 0; i < n; ++i) {
            double coeffs[n] = {};
            coeffs[i] = 1.0;
            stateType s;
            tabulix_interpol_PV_lowlevel(s, coeffs, x, scale, n, 1, 3);
            const long double tolerance = 1e-15L * std::pow(static_cast<long double>(i + 1), 6);
            EXPECT_NEAR_LD(s.v[0][0], derivative(i, 0, x), tolerance) << i << " " << x;
            EXPECT_NEAR_LD(s.v[1][0], scale * derivative(i, 1, x), tolerance) << i << " " << x;
            EXPECT_NEAR_LD(s.v[2][0], scale * scale * derivative(i, 2, x), tolerance) << i << " " << x;
            EXPECT_NEAR_LD(s.v[3][0], scale * scale * scale * derivative(i, 3, x), tolerance)
                << i << " " << x;
            EXPECT_EQ(s.v[0][1], 0.0);
            EXPECT_EQ(s.v[3][2], 0.0);
        }
}

// Three position series at orders 0 and 1 (the one-pass road of the records read most)
// give, bit for bit, the position and velocity of the same series at orders 2 and 3
// (the tables and sums of the general road), with zeros above the order; the series
// lengths of the kernels (11, 13) and the short ones, the ends of the interval.
TEST(Chebyshev, ThreePositionSeriesAtLowOrdersAreThoseOfTheGeneralRoad)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coefficient(-1e8, 1e8), argument(-1.0, 1.0);
    for (const int n : {1, 2, 3, 4, 7, 11, 13, 18}) {
        std::vector<double> coeffs(3 * static_cast<std::size_t>(n));
        for (int trial = 0; trial < 20; ++trial) {
            for (double& c : coeffs)
                c = coefficient(random);
            const double x = trial == 0 ? -1.0 : trial == 1 ? 1.0 : trial == 2 ? 0.0 : argument(random);
            const double scale = 1.0 / (86400.0 * (1 + trial % 16));
            for (const int order : {0, 1}) {
                stateType low, general;
                tabulix_interpol_PV_lowlevel(low, coeffs.data(), x, scale, n, 3, order);
                tabulix_interpol_PV_lowlevel(general, coeffs.data(), x, scale, n, 3, order + 2);
                EXPECT_EQ(low.order, order);
                for (int k = 0; k < 4; ++k)
                    for (int i = 0; i < 3; ++i) {
                        const double expected = k <= order ? general.v[k][i] : 0.0;
                        EXPECT_EQ(std::memcmp(&low.v[k][i], &expected, sizeof expected), 0)
                            << "n " << n << " x " << x << " order " << order << " vector " << k << " component " << i;
                    }
            }
        }
    }
}

// Six components: the velocity is the velocity series itself, acceleration and jerk its
// derivatives.
TEST(Chebyshev, SixComponentsTakeTheVelocitySeries)
{
    const int n = 5;
    double coeffs[6 * n] = {};
    for (int j = 0; j < 6; ++j)
        coeffs[j * n + 2] = j + 1.0;  // T_2 = 2x^2 - 1, T_2' = 4x, T_2'' = 4
    stateType s;
    const double x = 0.3, scale = 2.0;
    tabulix_interpol_PV_lowlevel(s, coeffs, x, scale, n, 6, 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(s.v[0][j], (j + 1.0) * (2 * x * x - 1));
        EXPECT_DOUBLE_EQ(s.v[1][j], (j + 4.0) * (2 * x * x - 1));
        EXPECT_DOUBLE_EQ(s.v[2][j], scale * (j + 4.0) * 4 * x);
        EXPECT_DOUBLE_EQ(s.v[3][j], scale * scale * (j + 4.0) * 4);
    }
}

} // namespace
