#include "frames/referenceframebasefunctions.h"

#include "base/chebyshevsegments.h"
#include "base/evaluationmemo.h"
#include "frames/cipsegmentstable.h"
#include "frames/matrixrotation.h"
#include "frames/nutation2000aseries.h"
#include "frames/nutationsegmentstable.h"
#include "frames/referenceframebasefunctions_iau.h"

#include <erfa.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

namespace ambrix {

namespace {

// One arcsecond in radians, in the precision of T.
template <class T>
constexpr T arcsecond()
{
    return std::numbers::pi_v<T> / T(648000);
}

// The bias and obliquity angles in radians. The double values are those of the
// arcseconds times 4.84813681109536e-6; the long double ones the same
// arcseconds in long double.
template <class T>
struct BiasAngles;

template <>
struct BiasAngles<double> {
    static constexpr double dalpha0 = -7.078279744199226e-8; // -0.0146"
    static constexpr double xi0 = -8.056217146976134e-8;     // -0.041775" sin(e0)
    static constexpr double eta0 = -3.3060414542221477e-8;   // -0.0068192"
    static constexpr double eps0 = 0.40909280422232897;      // 84381.448"
    static constexpr double gammaB = -2.5660218513765524e-7; // -0.052928"
    static constexpr double phiB = 0.4090926336600278;       // 84381.412819"
    static constexpr double psiB = -2.0253091528350866e-7;   // -0.041775"
    static constexpr double epsA0 = 0.4090926006005829;      // 84381.406"
    static constexpr double obliquityRate = -1.2236697311204688e-7; // -0.02524" per century
};

template <>
struct BiasAngles<long double> {
    // -0.041775" sin(e0)
    static long double xi0Value() { return -0.041775L * arcsecond<long double>() * std::sin(84381.448L * arcsecond<long double>()); }
    static constexpr long double as = arcsecond<long double>();
    static constexpr long double eps0 = 84381.448L * as;
    static constexpr long double dalpha0 = -0.0146L * as;
    static constexpr long double eta0 = -0.0068192L * as;
    static constexpr long double gammaB = -0.052928L * as;
    static constexpr long double phiB = 84381.412819L * as;
    static constexpr long double psiB = -0.041775L * as;
    static constexpr long double epsA0 = 84381.406L * as;
    static constexpr long double obliquityRate = -0.02524L * as;
};

// Ry(a) = [[cos a, 0, sin a], [0, 1, 0], [-sin a, 0, cos a]].
template <class T>
MatrixMN<T, 3, 3> matrixRyFrom(T s, T c)
{
    return MatrixMN<T, 3, 3>{{{{c, T(0), s}, {T(0), T(1), T(0)}, {-s, T(0), c}}}};
}

template <class T>
MatrixMN<T, 3, 3> matrixRy(T a)
{
    T s, c;
    sinCos(a, s, c);
    return matrixRyFrom(s, c);
}

// Rx(-e) = [[1, 0, 0], [0, cos e, sin e], [0, -sin e, cos e]] from stored values.
template <class T>
MatrixMN<T, 3, 3> eclipticFrom(T c, T s)
{
    return MatrixMN<T, 3, 3>{{{{T(1), T(0), T(0)}, {T(0), c, s}, {T(0), -s, c}}}};
}

template <class T>
MatrixMN<T, 3, 3> widen(const double m[3][3])
{
    MatrixMN<T, 3, 3> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = static_cast<T>(m[i][j]);
    return r;
}

template <class T, class TS>
double part1(const JulianDay<T, TS>& jd)
{
    return static_cast<double>(jd.date1());
}
template <class T, class TS>
double part2(const JulianDay<T, TS>& jd)
{
    return static_cast<double>(jd.date2());
}

// ---- IAU 2000 frame bias and J2000 ecliptic ----

template <class T>
MatrixMN<T, 3, 3> bias2000()
{
    using A = BiasAngles<T>;
    if constexpr (std::is_same_v<T, double>) {
        // Rx(depsB) Ry(-xi0) from stored sines and cosines, then Rz(-dalpha0).
        static const MatrixMN<double, 3, 3> xy =
            matrixRx(A::eta0) * matrixRyFrom(-A::xi0, 0.9999999999999968);
        return xy * matrixRz(-A::dalpha0);
    } else {
        static const MatrixMN<T, 3, 3> b = (matrixRx(A::eta0) * matrixRy(-A::xi0Value())) * matrixRz(-A::dalpha0);
        return b;
    }
}

template <class T>
MatrixMN<T, 3, 3> ecliptic2000()
{
    if constexpr (std::is_same_v<T, double>)
        return eclipticFrom(0.9174820620691818, 0.3977771559319137);
    else
        return matrixRx(-BiasAngles<T>::eps0);
}

template <class T>
MatrixMN<T, 3, 3> bcrfEcliptic2000()
{
    using A = BiasAngles<T>;
    if constexpr (std::is_same_v<T, double>) {
        // R3(dalpha0) and R1(-eta0) through the rotations, R2(xi0) stored, then R1(e0).
        static const MatrixMN<double, 3, 3> r =
            matrixRx(-A::eps0) *
            ((matrixRx(A::eta0) * matrixRyFrom(-A::xi0, 0.9999999999999968)) * matrixRz(-A::dalpha0));
        return r;
    } else {
        static const MatrixMN<T, 3, 3> r = matrixRx(-A::eps0) * bias2000<T>();
        return r;
    }
}

template <class T>
MatrixMN<T, 3, 3> meanEclipticOfDate2000(const JulianDay<T, TT>& date)
{
    const double d1 = part1(date), d2 = part2(date);
    double p[3][3];
    eraPmat00(d1, d2, p);
    const T t = ((date.date1() - T(2451545)) + date.date2()) / T(36525);
    const T epsA = static_cast<T>(eraObl80(d1, d2)) + t * BiasAngles<T>::obliquityRate;
    return matrixRx(-epsA) * widen<T>(p);
}

} // namespace

// ---- policies ----

template <IAUTheory V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAU<V>::computeMatrixBCRFMeanJ2000() const
{
    if constexpr (V == IAUTheory::IAU2006A) {
        using A = BiasAngles<T>;
        static const MatrixMN<T, 3, 3> b =
            ((matrixRx(A::epsA0) * matrixRz(A::psiB)) * matrixRx(-A::phiB)) * matrixRz(-A::gammaB);
        return b;
    } else {
        return bias2000<T>();
    }
}
template <IAUTheory V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAU<V>::computeMatrixMeanJ2000EclipticJ2000() const
{
    if constexpr (V == IAUTheory::IAU2006A) {
        if constexpr (std::is_same_v<T, double>)
            return eclipticFrom(0.9174821430652418, 0.397776969112606);
        else
            return matrixRx(-BiasAngles<T>::epsA0);
    } else {
        return ecliptic2000<T>();
    }
}
template <IAUTheory V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAU<V>::computeMatrixBCRFEclipticJ2000() const
{
    if constexpr (V == IAUTheory::IAU2006A) {
        using A = BiasAngles<T>;
        if constexpr (std::is_same_v<T, double>) {
            // Rz(psiB) times Rx(-phiB) Rz(-gammaB) from stored values of phiB.
            static const MatrixMN<double, 3, 3> xz =
                MatrixMN<double, 3, 3>{{{{1, 0, 0},
                                         {0, 0.9174821299149556, 0.39777699944405615},
                                         {0, -0.39777699944405615, 0.9174821299149556}}}} *
                matrixRz(-A::gammaB);
            return matrixRz(A::psiB) * xz;
        } else {
            static const MatrixMN<T, 3, 3> r = (matrixRz(A::psiB) * matrixRx(-A::phiB)) * matrixRz(-A::gammaB);
            return r;
        }
    } else {
        return bcrfEcliptic2000<T>();
    }
}
template <IAUTheory V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAU<V>::computeMatrixBCRFEclipticMeanOfDate(
    const JulianDay<T, TT>& date) const
{
    const auto compute = [&] {
        if constexpr (V == IAUTheory::IAU2006A) {
            double e[3][3];
            eraEcm06(part1(date), part2(date), e);
            return widen<T>(e);
        } else {
            return meanEclipticOfDate2000(date);
        }
    };
    if constexpr (std::is_same_v<T, double>) {
        // A function of the TT date alone for the theory V, asked for each
        // body of a pair at one date and again under the true ecliptic: the
        // calling thread's memo keyed by the date.
        thread_local EvaluationMemo<std::array<std::uint64_t, 2>, MatrixMN<double, 3, 3>> memo;
        return memoised(memo, true, {memoBits(date.date1()), memoBits(date.date2())}, compute);
    } else {
        return compute();
    }
}
template <IAUTheory V>
void ReferenceFrameBaseFunctions_IAU<V>::pnm(double d1, double d2, double rbpn[3][3])
{
    if constexpr (V == IAUTheory::IAU2000A)
        eraPnm00a(d1, d2, rbpn);
    else if constexpr (V == IAUTheory::IAU2000B)
        eraPnm00b(d1, d2, rbpn);
    else
        eraPnm06a(d1, d2, rbpn);
}
template <IAUTheory V>
void ReferenceFrameBaseFunctions_IAU<V>::cip(double d1, double d2, double& x, double& y)
{
    if constexpr (V == IAUTheory::IAU2006A) {
        eraXy06(d1, d2, &x, &y);
    } else {
        double rbpn[3][3];
        pnm(d1, d2, rbpn);
        eraBpn2xy(rbpn, &x, &y);
    }
}
template <IAUTheory V>
double ReferenceFrameBaseFunctions_IAU<V>::s(double d1, double d2, double x, double y)
{
    if constexpr (V == IAUTheory::IAU2006A)
        return eraS06(d1, d2, x, y);
    else
        return eraS00(d1, d2, x, y);
}
template <IAUTheory V>
double ReferenceFrameBaseFunctions_IAU<V>::gmst(double u1, double u2, double t1, double t2)
{
    if constexpr (V == IAUTheory::IAU2006A)
        return eraGmst06(u1, u2, t1, t2);
    else
        return eraGmst00(u1, u2, t1, t2);
}
template <IAUTheory V>
double ReferenceFrameBaseFunctions_IAU<V>::gst(double u1, double u2, double t1, double t2)
{
    if constexpr (V == IAUTheory::IAU2000A)
        return eraGst00a(u1, u2, t1, t2);
    else if constexpr (V == IAUTheory::IAU2000B)
        return eraGst00b(u1, u2); // a function of UT1 alone
    else
        return eraGst06a(u1, u2, t1, t2);
}
template <IAUTheory V>
double ReferenceFrameBaseFunctions_IAU<V>::ee(double d1, double d2)
{
    if constexpr (V == IAUTheory::IAU2000A)
        return eraEe00a(d1, d2);
    else if constexpr (V == IAUTheory::IAU2000B)
        return eraEe00b(d1, d2);
    else
        return eraEe06a(d1, d2);
}
template <IAUTheory V>
void ReferenceFrameBaseFunctions_IAU<V>::nut(double d1, double d2, double& dpsi, double& deps)
{
    if constexpr (V == IAUTheory::IAU2000A)
        eraNut00a(d1, d2, &dpsi, &deps);
    else if constexpr (V == IAUTheory::IAU2000B)
        eraNut00b(d1, d2, &dpsi, &deps);
    else
        eraNut06a(d1, d2, &dpsi, &deps);
}
template <IAUTheory V>
void ReferenceFrameBaseFunctions_IAU<V>::nutSeries(double d1, double d2, double& dpsi, double& deps)
{
    if constexpr (V == IAUTheory::IAU2000A)
        internal::nutation2000A(d1, d2, dpsi, deps);
    else if constexpr (V == IAUTheory::IAU2000B)
        eraNut00b(d1, d2, &dpsi, &deps);
    else
        internal::nutation2006A(d1, d2, dpsi, deps);
}
template <IAUTheory V>
void ReferenceFrameBaseFunctions_IAU<V>::pnmOfNutation(double d1, double d2, double dpsi, double deps,
                                                       double rbpn[3][3])
{
    if constexpr (V == IAUTheory::IAU2006A) {
        double gamb, phib, psib, epsa;
        eraPfw06(d1, d2, &gamb, &phib, &psib, &epsa);
        eraFw2m(gamb, phib, psib + dpsi, epsa + deps, rbpn);
    } else {
        double epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
        eraPn00(d1, d2, dpsi, deps, &epsa, rb, rp, rbp, rn, rbpn);
    }
}

// ---- common operations ----

// The CIP X, Y and the CIO series S = s + XY/2 of the theory V at the TT date
// (parts as double), functions of the date alone: with the evaluation memo
// switch on, from the theory's Chebyshev segments (base/chebyshevsegments.h),
// as the rotations of a table reach dates close together many times over;
// off, the series themselves. The IAU 2006/2000A segments of 1900-2100 are
// those computed when the program was built (frames/cipsegmentstable.h).
template <class V>
std::array<double, 3> cipSegmentsOf(double t1, double t2)
{
    static const std::uint64_t id = nextEvaluationMemoId();
    if constexpr (std::is_same_v<V, ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2006A>>) {
        static constinit ChebyshevSegments<3> segments(internal::kCip2006APresetCoefficients, internal::kCip2006APresetFirst,
                                             internal::kCip2006APresetCount);
        return segments.evaluate(id, t1, t2, internal::cip2006ASeries);
    } else {
        static constinit ChebyshevSegments<3> segments;
        return segments.evaluate(id, t1, t2, [](double e1, double e2, std::array<double, 3>& v) {
            V::cip(e1, e2, v[0], v[1]);
            v[2] = V::s(e1, e2, 0.0, 0.0);
        });
    }
}

template <class V>
void cipOf(double t1, double t2, double& x, double& y)
{
    if (!isEvaluationMemoEnabled()) {
        V::cip(t1, t2, x, y);
        return;
    }
    const std::array<double, 3> v = cipSegmentsOf<V>(t1, t2);
    x = v[0];
    y = v[1];
}

// The CIO locator s for the CIP X, Y (pole offsets included): S - XY/2 from
// the segments, or the theory's s.
template <class V>
double cioOf(double t1, double t2, double x, double y)
{
    if (!isEvaluationMemoEnabled())
        return V::s(t1, t2, x, y);
    return cipSegmentsOf<V>(t1, t2)[2] - x * y / 2.0;
}

// The nutation angles of the theory V, from its segments or its series. The
// IAU 2006A segments of 1900-2100 are those computed when the program was
// built (frames/nutationsegmentstable.h): a search over a century reaches a
// few dates in each of thousands of segments, which built at run time cost
// 17 evaluations of the series each.
template <class V>
void nutationOf(double t1, double t2, double& dpsi, double& deps)
{
    if (!isEvaluationMemoEnabled()) {
        V::nut(t1, t2, dpsi, deps);
        return;
    }
    static const std::uint64_t id = nextEvaluationMemoId();
    std::array<double, 2> v;
    if constexpr (std::is_same_v<V, ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2006A>>) {
        static constinit ChebyshevSegments<2> segments(internal::kNutation2006APresetCoefficients,
                                             internal::kNutation2006APresetFirst,
                                             internal::kNutation2006APresetCount);
        v = segments.evaluate(id, t1, t2, internal::nutation2006ASeries);
    } else {
        static constinit ChebyshevSegments<2> segments;
        v = segments.evaluate(id, t1, t2, [](double e1, double e2, std::array<double, 2>& out) {
            V::nutSeries(e1, e2, out[0], out[1]);
        });
    }
    dpsi = v[0];
    deps = v[1];
}

// The bias-precession-nutation matrix of the theory V: with the switch on,
// the theory's precession with the nutation angles of its segments.
template <class V>
void pnmOf(double t1, double t2, double rbpn[3][3])
{
    if (!isEvaluationMemoEnabled()) {
        V::pnm(t1, t2, rbpn);
        return;
    }
    double dpsi, deps;
    nutationOf<V>(t1, t2, dpsi, deps);
    V::pnmOfNutation(t1, t2, dpsi, deps, rbpn);
}

// The Greenwich apparent sidereal time of the theory V (radians in [0, 2 pi)).
// With the switch on, ERFA's own composition of it from the nutation angles
// and the CIO series of the segments: for IAU 2006A gst06 (ERA less the
// equation of the origins of the BPN matrix of those angles), for IAU 2000A
// gmst00 plus ee00 (the IAU 2000 mean obliquity and the nutation in
// longitude). Off, and for IAU 2000B (a function of UT1 whose short series
// costs little), the theory's gst itself.
template <class V>
double gstOf(double u1, double u2, double t1, double t2)
{
    if (!isEvaluationMemoEnabled() || std::is_same_v<V, ReferenceFrameBaseFunctions_IAU2000B>)
        return V::gst(u1, u2, t1, t2);
    double dpsi, deps;
    nutationOf<V>(t1, t2, dpsi, deps);
    if constexpr (std::is_same_v<V, ReferenceFrameBaseFunctions_IAU2006A>) {
        double rnpb[3][3];
        V::pnmOfNutation(t1, t2, dpsi, deps, rnpb);
        double x, y;
        eraBpn2xy(rnpb, &x, &y);
        const double s = cipSegmentsOf<V>(t1, t2)[2] - x * y / 2.0;
        return eraAnp(eraEra00(u1, u2) - eraEors(rnpb, s));
    } else {
        double dpsipr, depspr;
        eraPr00(t1, t2, &dpsipr, &depspr);
        const double epsa = eraObl80(t1, t2) + depspr;
        return eraAnp(V::gmst(u1, u2, t1, t2) + eraEe00(t1, t2, epsa, dpsi));
    }
}

template <class T>
MatrixMN<T, 3, 3> transformBCRFGTRF(T X, T Y, T s, T sp, T xp, T yp, T era)
{
    const T r2 = X * X + Y * Y;
    const T z = std::sqrt(T(1) - r2);
    const T a = T(1) / (T(1) + z);
    const MatrixMN<T, 3, 3> q{{{{T(1) - a * X * X, -a * X * Y, -X}, {-a * X * Y, T(1) - a * Y * Y, -Y},
                                {X, Y, T(1) - a * r2}}}};
    return ((matrixRx(yp) * matrixRy(xp)) * matrixRz((s - sp) - era)) * q;
}

template MatrixMN<double, 3, 3> transformBCRFGTRF<double>(double, double, double, double, double, double, double);
template MatrixMN<long double, 3, 3> transformBCRFGTRF<long double>(long double, long double, long double,
                                                                    long double, long double, long double,
                                                                    long double);

template <class V>
template <class T>
void ReferenceFrameBaseFunctions_IAUxx<V>::computeCIPTmpl(JulianDay<T, TT> date, T& x, T& y) const
{
    double dx, dy;
    cipOf<V>(part1(date), part2(date), dx, dy);
    x = static_cast<T>(dx);
    y = static_cast<T>(dy);
}

template <class V>
template <class T>
T ReferenceFrameBaseFunctions_IAUxx<V>::computeCIOTmpl(JulianDay<T, TT> date, T x, T y) const
{
    return static_cast<T>(cioOf<V>(part1(date), part2(date), static_cast<double>(x), static_cast<double>(y)));
}

template <class V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAUxx<V>::computeMatrixBPNTmpl(JulianDay<T, TT> date) const
{
    const auto compute = [&] {
        double rbpn[3][3];
        pnmOf<V>(part1(date), part2(date), rbpn);
        return widen<T>(rbpn);
    };
    if constexpr (std::is_same_v<T, double>) {
        // A function of the TT date alone for the theory V: the calling
        // thread's memo (base/evaluationmemo.h) keyed by the date.
        thread_local EvaluationMemo<std::array<std::uint64_t, 2>, MatrixMN<double, 3, 3>> memo;
        return memoised(memo, true, {memoBits(date.date1()), memoBits(date.date2())}, compute);
    } else {
        return compute();
    }
}

template <class V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAUxx<V>::computeMatrixBCRFEclipticTrueOfDateModel(
    const JulianDay<T, TT>& date) const
{
    const auto compute = [&] {
        double dpsi, deps;
        nutationOf<V>(part1(date), part2(date), dpsi, deps);
        return matrixRz(static_cast<T>(dpsi)) * V().template computeMatrixBCRFEclipticMeanOfDate<T>(date);
    };
    if constexpr (std::is_same_v<T, double>) {
        // Asked once per body at one date (a difference of two longitudes):
        // the calling thread's memo keyed by the date.
        thread_local EvaluationMemo<std::array<std::uint64_t, 2>, MatrixMN<double, 3, 3>> memo;
        return memoised(memo, true, {memoBits(date.date1()), memoBits(date.date2())}, compute);
    } else {
        return compute();
    }
}

template <class V>
template <class T>
MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAUxx<V>::computeMatrixBCRFGTRFModel(
    const JulianDay<T, TT>& tt, const JulianDay<T, UT1>& ut1, ScalarQuantity<T, Radian> xp,
    ScalarQuantity<T, Radian> yp, ScalarQuantity<T, Radian> dX, ScalarQuantity<T, Radian> dY) const
{
    const double t1 = part1(tt), t2 = part2(tt);
    // One look at the segments gives X, Y and the CIO series together.
    const bool segments = isEvaluationMemoEnabled();
    std::array<double, 3> v{};
    if (segments)
        v = cipSegmentsOf<V>(t1, t2);
    else
        V::cip(t1, t2, v[0], v[1]);
    const T X = static_cast<T>(v[0]) + dX.data();
    const T Y = static_cast<T>(v[1]) + dY.data();
    const double xd = static_cast<double>(X), yd = static_cast<double>(Y);
    const T s = static_cast<T>(segments ? v[2] - xd * yd / 2.0 : V::s(t1, t2, xd, yd));
    const T era = static_cast<T>(eraEra00(part1(ut1), part2(ut1)));
    const T sp = static_cast<T>(eraSp00(t1, t2));
    return transformBCRFGTRF<T>(X, Y, s, sp, xp.data(), yp.data(), era);
}

template <class V>
template <class T>
T ReferenceFrameBaseFunctions_IAUxx<V>::computeGreenwichApparentSiderealTimeTmpl(JulianDay<T, UT1> ut1,
                                                                                 JulianDay<T, TT> tt) const
{
    return static_cast<T>(gstOf<V>(part1(ut1), part2(ut1), part1(tt), part2(tt)));
}

template <class V>
template <class T>
T ReferenceFrameBaseFunctions_IAUxx<V>::computeGreenwichMeanSiderealTimeTmpl(JulianDay<T, UT1> ut1,
                                                                             JulianDay<T, TT> tt) const
{
    return static_cast<T>(V::gmst(part1(ut1), part2(ut1), part1(tt), part2(tt)));
}

template <class V>
template <class T>
T ReferenceFrameBaseFunctions_IAUxx<V>::computeEarthRotationAngleTmpl(JulianDay<T, UT1> ut1) const
{
    return static_cast<T>(eraEra00(part1(ut1), part2(ut1)));
}

template <class V>
template <class T>
T ReferenceFrameBaseFunctions_IAUxx<V>::computeEquationOfTheEquinoxesTmpl(JulianDay<T, TT> tt) const
{
    return static_cast<T>(V::ee(part1(tt), part2(tt)));
}

template <class V>
template <class T>
std::tuple<T, T> ReferenceFrameBaseFunctions_IAUxx<V>::computeNutationAngleTmpl(JulianDay<T, TT> tt) const
{
    double dpsi, deps;
    nutationOf<V>(part1(tt), part2(tt), dpsi, deps);
    return {static_cast<T>(dpsi), static_cast<T>(deps)};
}

// ---- instances ----

#define AMBRIX_POLICY_INSTANCES(P, T)                                                                          \
    template MatrixMN<T, 3, 3> P::computeMatrixBCRFMeanJ2000<T>() const;                                       \
    template MatrixMN<T, 3, 3> P::computeMatrixMeanJ2000EclipticJ2000<T>() const;                              \
    template MatrixMN<T, 3, 3> P::computeMatrixBCRFEclipticJ2000<T>() const;                                   \
    template MatrixMN<T, 3, 3> P::computeMatrixBCRFEclipticMeanOfDate<T>(const JulianDay<T, TT>&) const;

#define AMBRIX_IAUXX_INSTANCES(P, T)                                                                           \
    template void ReferenceFrameBaseFunctions_IAUxx<P>::computeCIPTmpl<T>(JulianDay<T, TT>, T&, T&) const;     \
    template T ReferenceFrameBaseFunctions_IAUxx<P>::computeCIOTmpl<T>(JulianDay<T, TT>, T, T) const;          \
    template MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAUxx<P>::computeMatrixBPNTmpl<T>(JulianDay<T, TT>) \
        const;                                                                                                 \
    template MatrixMN<T, 3, 3>                                                                                 \
    ReferenceFrameBaseFunctions_IAUxx<P>::computeMatrixBCRFEclipticTrueOfDateModel<T>(const JulianDay<T, TT>&) \
        const;                                                                                                 \
    template MatrixMN<T, 3, 3> ReferenceFrameBaseFunctions_IAUxx<P>::computeMatrixBCRFGTRFModel<T>(            \
        const JulianDay<T, TT>&, const JulianDay<T, UT1>&, ScalarQuantity<T, Radian>, ScalarQuantity<T, Radian>, \
        ScalarQuantity<T, Radian>, ScalarQuantity<T, Radian>) const;                                           \
    template T ReferenceFrameBaseFunctions_IAUxx<P>::computeGreenwichApparentSiderealTimeTmpl<T>(              \
        JulianDay<T, UT1>, JulianDay<T, TT>) const;                                                            \
    template T ReferenceFrameBaseFunctions_IAUxx<P>::computeGreenwichMeanSiderealTimeTmpl<T>(JulianDay<T, UT1>, \
                                                                                            JulianDay<T, TT>)  \
        const;                                                                                                 \
    template T ReferenceFrameBaseFunctions_IAUxx<P>::computeEarthRotationAngleTmpl<T>(JulianDay<T, UT1>) const; \
    template T ReferenceFrameBaseFunctions_IAUxx<P>::computeEquationOfTheEquinoxesTmpl<T>(JulianDay<T, TT>)    \
        const;                                                                                                 \
    template std::tuple<T, T> ReferenceFrameBaseFunctions_IAUxx<P>::computeNutationAngleTmpl<T>(               \
        JulianDay<T, TT>) const;

#define AMBRIX_ALL_INSTANCES(P)                                                                                \
    template struct ReferenceFrameBaseFunctions_IAU<IAUTheory::P>;                                             \
    AMBRIX_POLICY_INSTANCES(ReferenceFrameBaseFunctions_##P, double)                                           \
    AMBRIX_POLICY_INSTANCES(ReferenceFrameBaseFunctions_##P, long double)                                      \
    template class ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_##P>;                         \
    AMBRIX_IAUXX_INSTANCES(ReferenceFrameBaseFunctions_##P, double)                                            \
    AMBRIX_IAUXX_INSTANCES(ReferenceFrameBaseFunctions_##P, long double)

AMBRIX_ALL_INSTANCES(IAU2000A)
AMBRIX_ALL_INSTANCES(IAU2000B)
AMBRIX_ALL_INSTANCES(IAU2006A)

#undef AMBRIX_ALL_INSTANCES
#undef AMBRIX_IAUXX_INSTANCES
#undef AMBRIX_POLICY_INSTANCES

} // namespace ambrix
