// Rotation primitives and the fixed-size matrix and vector types: exact entries
// of the elementary rotations, the summation order of products, transposition,
// the rotation of a Cartesian position; checked against ERFA's rx and rz.
#include "base/matrix.h"
#include "frames/matrixrotation.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ambrix {
namespace {

// Entries are narrowed to double before the comparison, so for long double matrices tol cannot
// resolve anything finer than double precision.
template <class T>
void expectMatrixNear(const MatrixMN<T, 3, 3>& a, const double (&b)[3][3], double tol)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(static_cast<double>(a(i, j)), b[i][j], tol) << "(" << i << "," << j << ")";
}

TEST(MatrixRotation, HalfTurnsKeepTheCosineResidue)
{
    // The double nearest to pi/2 is not pi/2 itself, so its cosine is about 6.1e-17 and not zero.
    // The rotation must keep that residue and not round it away.
    const double c = std::cos(std::numbers::pi / 2);
    ASSERT_EQ(c, 6.123233995736766e-17);
    const MatrixMN<double, 3, 3> plus = matrixRz(std::numbers::pi / 2);
    const MatrixMN<double, 3, 3> minus = matrixRz(-std::numbers::pi / 2);
    EXPECT_EQ(plus(0, 0), c);
    EXPECT_EQ(plus(1, 1), c);
    // For the angle -pi/2 the sine is -1, so entry (0,1), which is minus the sine, becomes 1 and
    // entry (1,0) becomes -1.
    const MatrixMN<double, 3, 3> expected{{{{c, 1, 0}, {-1, c, 0}, {0, 0, 1}}}};
    EXPECT_EQ(minus, expected);
}

TEST(MatrixRotation, ZeroAngleIsTheIdentityWithNegativeZeros)
{
    for (const MatrixMN<double, 3, 3>& m : {matrixRx(0.0), matrixRz(0.0)}) {
        EXPECT_EQ(m, (MatrixMN<double, 3, 3>::identity()));
    }
    // The comparison above treats -0 and +0 as equal, so the sign needs its own check. The entry
    // that holds minus the sine is -0 at angle zero, while its mirror entry stays +0.
    EXPECT_TRUE(std::signbit(matrixRx(0.0)(1, 2)));
    EXPECT_FALSE(std::signbit(matrixRx(0.0)(2, 1)));
    EXPECT_TRUE(std::signbit(matrixRz(0.0)(0, 1)));
    EXPECT_TRUE(std::signbit(matrixRz(0.0L)(0, 1)));
}

// ERFA's rx(a) and rz(a) are matrixRx(-a) and matrixRz(-a); the entries are
// the same sines and cosines, so they agree exactly.
TEST(MatrixRotation, OppositeOfErfaFrameRotations)
{
    const double angles[] = {0.3, -1.2, 2.9, 1e-9, -3.1};
    for (double a : angles) {
        double rx[3][3], rz[3][3];
        // eraRx and eraRz rotate the matrix they are given, so each one must start from the
        // identity to yield the bare rotation.
        eraIr(rx);
        eraRx(a, rx);
        eraIr(rz);
        eraRz(a, rz);
        const MatrixMN<double, 3, 3> mx = matrixRx(-a);
        const MatrixMN<double, 3, 3> mz = matrixRz(-a);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(mx(i, j), rx[i][j] + 0.0) << a;
                EXPECT_EQ(mz(i, j), rz[i][j] + 0.0) << a;
            }
    }
}

TEST(MatrixRotation, LongDoubleEntriesComeFromLongDoubleTrigonometry)
{
    const long double a = 0.7L;
    const MatrixMN<long double, 3, 3> m = matrixRz(a);
    EXPECT_EQ(m(0, 0), std::cos(a));
    EXPECT_EQ(m(1, 0), std::sin(a));
    EXPECT_EQ(m(0, 1), -std::sin(a));
    // Catches an implementation that computes in double and widens the result. It needs a platform
    // where long double is wider than double.
    EXPECT_NE(m(0, 0), static_cast<long double>(std::cos(0.7)));
    const MatrixMN<long double, 3, 3> x = matrixRx(a);
    EXPECT_EQ(x(2, 2), std::cos(a));
    EXPECT_EQ(x(2, 1), std::sin(a));
}

TEST(MatrixRotation, ActiveSense)
{
    // A quarter turn about z takes x to y; about x takes y to z.
    const VectorND<double, 3> ex{{1, 0, 0}}, ey{{0, 1, 0}};
    // The component that should vanish comes out as the cosine residue of about 6.1e-17, hence a
    // tolerance of 1e-16 and not equality.
    const VectorND<double, 3> rz = matrixRz(std::numbers::pi / 2) * ex;
    const VectorND<double, 3> rx = matrixRx(std::numbers::pi / 2) * ey;
    EXPECT_NEAR(rz.y(), 1.0, 1e-16);
    EXPECT_NEAR(rz.x(), 0.0, 1e-16);
    EXPECT_NEAR(rx.z(), 1.0, 1e-16);
    EXPECT_NEAR(rx.y(), 0.0, 1e-16);
}

TEST(MatrixRotation, TransposeIsTheOppositeAngleAndProductsCancel)
{
    for (double a : {0.25, -2.0, 3.0}) {
        // Changing the sign of the angle only flips the signs of the sines, so the transpose
        // matches bit for bit.
        EXPECT_EQ(transpose(matrixRz(a)), matrixRz(-a));
        EXPECT_EQ(transpose(matrixRx(a)), matrixRx(-a));
        const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        // Here the diagonal is a rounded sum of squared sine and cosine, so the identity is
        // reached only to about one double epsilon, 2.2e-16.
        expectMatrixNear(matrixRz(a) * matrixRz(-a), id, 2.3e-16);
        expectMatrixNear(matrixRx(a) * matrixRx(-a), id, 2.3e-16);
    }
}

TEST(MatrixProduct, AgreesWithErfaAndSumsFromZero)
{
    const MatrixMN<double, 3, 3> a = matrixRz(0.4) * matrixRx(-1.1);
    const MatrixMN<double, 3, 3> b = matrixRx(2.2) * matrixRz(0.9);
    double ea[3][3], eb[3][3], ec[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            ea[i][j] = a(i, j);
            eb[i][j] = b(i, j);
        }
    eraRxr(ea, eb, ec);
    const MatrixMN<double, 3, 3> c = a * b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // ERFA sums in the same order from zero.
            EXPECT_EQ(c(i, j), ec[i][j]);
            // Floating-point addition is not associative, so the parentheses fix the order: start
            // at zero, then add the terms for k = 0, 1, 2. Another order could change the last
            // bit.
            EXPECT_EQ(c(i, j), ((0.0 + a(i, 0) * b(0, j)) + a(i, 1) * b(1, j)) + a(i, 2) * b(2, j));
        }
    // The identity on the left turns -0 into +0 only.
    const MatrixMN<double, 3, 3> r = MatrixMN<double, 3, 3>::identity() * matrixRz(0.0);
    EXPECT_EQ(r, matrixRz(0.0));
    // Entry (0,1) is 0 + 1 * (-0) + 0 * 1 + 0 * 0, and adding -0 to +0 gives +0.
    EXPECT_FALSE(std::signbit(r(0, 1)));
}

TEST(MatrixProduct, RectangularShapes)
{
    const MatrixMN<double, 2, 3> a{{{{1, 2, 3}, {4, 5, 6}}}};
    const MatrixMN<double, 3, 1> b{{{{1}, {0}, {-1}}}};
    // Row one gives 1 * 1 + 2 * 0 + 3 * (-1) = -2, row two 4 - 6 = -2.
    const MatrixMN<double, 2, 1> c = a * b;
    EXPECT_EQ(c(0, 0), -2);
    EXPECT_EQ(c(1, 0), -2);
    const MatrixMN<double, 3, 2> t = transpose(a);
    // Entry (2,1) of the transpose is entry (1,2) of a, which is 6.
    EXPECT_EQ(t(2, 1), 6);
    EXPECT_EQ(t(0, 1), 4);
}

TEST(MatrixProduct, RotatesAPositionKeepingItsUnit)
{
    const MatrixMN<double, 3, 3> m = matrixRz(0.3) * matrixRx(0.5);
    const PosCartesian<double, Km> p(7000.0, -1200.0, 350.0);
    const PosCartesian<double, Km> r = m * p;
    double em[3][3], ep[3] = {7000.0, -1200.0, 350.0}, er[3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            em[i][j] = m(i, j);
    eraRxp(em, ep, er);
    EXPECT_EQ(r.x(), er[0]);
    EXPECT_EQ(r.y(), er[1]);
    EXPECT_EQ(r.z(), er[2]);

    // With UnitSignedDistance the unit is a run-time value and not part of the type, so the
    // product has to carry AU over to its result.
    const PosCartesian<double, UnitSignedDistance> au(1.0, 2.0, 3.0, UnitSignedDistance(Unit::eUnit::AU));
    const PosCartesian<double, UnitSignedDistance> rau = MatrixMN<double, 3, 3>::identity() * au;
    EXPECT_EQ(rau.getUnit().getUnit(), Unit::eUnit::AU);
    EXPECT_EQ(rau.z(), 3.0);
}

TEST(VectorND, DotAndCross)
{
    const VectorND<double, 3> a{{1, 2, 3}}, b{{-2, 0.5, 4}};
    double pa[3] = {1, 2, 3}, pb[3] = {-2, 0.5, 4}, pc[3];
    eraPxp(pa, pb, pc);
    const VectorND<double, 3> c = cross(a, b);
    EXPECT_EQ(c.x(), pc[0]);
    EXPECT_EQ(c.y(), pc[1]);
    EXPECT_EQ(c.z(), pc[2]);
    EXPECT_EQ(dot(a, b), eraPdp(pa, pb));
    // c is (6.5, -10, 4.5), so the sum is 6.5 - 20 + 13.5. All terms are exact in binary, which
    // allows a comparison with zero.
    EXPECT_EQ(dot(a, c), 0.0);
}

} // namespace
} // namespace ambrix
