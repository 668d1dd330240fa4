// The Earth's orientation in space under one IAU precession-nutation theory:
// bias-precession-nutation, CIP and CIO locator, frame bias, the J2000 and
// of-date ecliptics, the celestial-to-terrestrial matrix, Earth rotation angle,
// sidereal times, equation of the equinoxes and nutation.
//
// ReferenceFrameBaseFunctions is the interface the frame links and the Earth
// orientation models hold (by reference; the object lives inside its model).
// ReferenceFrameBaseFunctions_IAUxx<V> implements it for one variant policy V
// (referenceframebasefunctions_iau.h): IAU 2000A, IAU 2000B or IAU 2006/2000A.
//
// Every series is evaluated by the SOFA routines (ERFA). A two-part Julian day
// goes to them unchanged, element 0 first. The long double forms narrow each
// date part and argument to double for a routine and widen its results; what is
// computed outside the routines (sums, rotations, products) is done in long
// double, so the two precisions agree to about 1e-16.
//
// Conventions: a matrix from frame A to frame B gives v_B = M v_A; SOFA's
// R1(a), R3(a) are matrixRx(-a), matrixRz(-a). Angles are radians; X, Y and s
// are dimensionless; ERA, GMST and GAST lie in [0, 2 pi) as SOFA returns them.
// The objects are stateless, nothing fails, nothing allocates, and every
// operation may run on any number of threads.
#pragma once

#include "base/matrix.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>

namespace ambrix {

class ReferenceFrameBaseFunctions {
public:
    virtual ~ReferenceFrameBaseFunctions() = default;

    // X, Y of the celestial intermediate pole.
    virtual void computeCIP(JulianDay<double, TT> date, double& x, double& y) const = 0;
    virtual void computeCIP(JulianDay<long double, TT> date, long double& x, long double& y) const = 0;
    // The CIO locator s for the given X, Y.
    virtual double computeCIO(JulianDay<double, TT> date, double x, double y) const = 0;
    virtual long double computeCIO(JulianDay<long double, TT> date, long double x, long double y) const = 0;
    // BCRF (or GCRF) to TrueOfDate.
    virtual MatrixMN<double, 3, 3> computeMatrixBPN(JulianDay<double, TT> date) const = 0;
    virtual MatrixMN<long double, 3, 3> computeMatrixBPN(JulianDay<long double, TT> date) const = 0;
    // BCRF to MeanJ2000 (frame bias); constant.
    virtual MatrixMN<double, 3, 3>& computeMatrixBCRFMeanJ2000(MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixBCRFMeanJ2000(MatrixMN<long double, 3, 3>& out) const = 0;
    // MeanJ2000 to EclipticJ2000; constant.
    virtual MatrixMN<double, 3, 3>& computeMatrixMeanJ2000EclipticJ2000(MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixMeanJ2000EclipticJ2000(
        MatrixMN<long double, 3, 3>& out) const = 0;
    // BCRF to EclipticJ2000; constant.
    virtual MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticJ2000(MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticJ2000(MatrixMN<long double, 3, 3>& out) const = 0;
    // BCRF to EclipticMeanOfDate.
    virtual MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticMeanOfDate(const JulianDay<double, TT>& date,
                                                                        MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticMeanOfDate(
        const JulianDay<long double, TT>& date, MatrixMN<long double, 3, 3>& out) const = 0;
    // BCRF to EclipticTrueOfDate.
    virtual MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticTrueOfDate(const JulianDay<double, TT>& date,
                                                                        MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticTrueOfDate(
        const JulianDay<long double, TT>& date, MatrixMN<long double, 3, 3>& out) const = 0;
    // BCRF to the terrestrial frame, with polar motion xp, yp and celestial pole
    // offsets dX, dY (radians), and its transpose.
    virtual MatrixMN<double, 3, 3>& computeMatrixBCRFGTRF(const JulianDay<double, TT>& tt,
                                                          const JulianDay<double, UT1>& ut1,
                                                          ScalarQuantity<double, Radian> xp,
                                                          ScalarQuantity<double, Radian> yp,
                                                          ScalarQuantity<double, Radian> dX,
                                                          ScalarQuantity<double, Radian> dY,
                                                          MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixBCRFGTRF(const JulianDay<long double, TT>& tt,
                                                               const JulianDay<long double, UT1>& ut1,
                                                               ScalarQuantity<long double, Radian> xp,
                                                               ScalarQuantity<long double, Radian> yp,
                                                               ScalarQuantity<long double, Radian> dX,
                                                               ScalarQuantity<long double, Radian> dY,
                                                               MatrixMN<long double, 3, 3>& out) const = 0;
    virtual MatrixMN<double, 3, 3>& computeMatrixGTRFBCRF(const JulianDay<double, TT>& tt,
                                                          const JulianDay<double, UT1>& ut1,
                                                          ScalarQuantity<double, Radian> xp,
                                                          ScalarQuantity<double, Radian> yp,
                                                          ScalarQuantity<double, Radian> dX,
                                                          ScalarQuantity<double, Radian> dY,
                                                          MatrixMN<double, 3, 3>& out) const = 0;
    virtual MatrixMN<long double, 3, 3>& computeMatrixGTRFBCRF(const JulianDay<long double, TT>& tt,
                                                               const JulianDay<long double, UT1>& ut1,
                                                               ScalarQuantity<long double, Radian> xp,
                                                               ScalarQuantity<long double, Radian> yp,
                                                               ScalarQuantity<long double, Radian> dX,
                                                               ScalarQuantity<long double, Radian> dY,
                                                               MatrixMN<long double, 3, 3>& out) const = 0;
    // Greenwich apparent and mean sidereal times (UT1 date, then TT date).
    // With the evaluation memo switch on, the IAU 2000A and 2006A apparent
    // time takes its nutation and CIO series from the Chebyshev segments
    // (base/chebyshevsegments.h) and stays within 2e-15 rad of ERFA's gst00a /
    // gst06a; off, it is ERFA's, bit for bit.
    virtual double computeGreenwichApparentSiderealTime(JulianDay<double, UT1> ut1,
                                                        JulianDay<double, TT> tt) const = 0;
    virtual long double computeGreenwichApparentSiderealTime(JulianDay<long double, UT1> ut1,
                                                             JulianDay<long double, TT> tt) const = 0;
    virtual double computeGreenwichMeanSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const = 0;
    virtual long double computeGreenwichMeanSiderealTime(JulianDay<long double, UT1> ut1,
                                                         JulianDay<long double, TT> tt) const = 0;
    virtual double computeEarthRotationAngle(JulianDay<double, UT1> ut1) const = 0;
    virtual long double computeEarthRotationAngle(JulianDay<long double, UT1> ut1) const = 0;
    virtual double computeEquationOfTheEquinoxes(JulianDay<double, TT> tt) const = 0;
    virtual long double computeEquationOfTheEquinoxes(JulianDay<long double, TT> tt) const = 0;
    // Nutation in longitude (element 0) and in obliquity (element 1).
    virtual std::tuple<double, double> computeNutationAngle(JulianDay<double, TT> tt) const = 0;
    virtual std::tuple<long double, long double> computeNutationAngle(JulianDay<long double, TT> tt) const = 0;
};

// The celestial-to-terrestrial rotation of the CIO-based transformation (IERS
// Conventions 2010: W^T R^T Q^T) from the CIP X, Y, the CIO locator s, the TIO
// locator sp, the polar motion xp, yp and the Earth rotation angle era:
//   Rx(yp) Ry(xp) Rz((s - sp) - era) Q',
//   Q' = [[1 - a X^2, -a X Y, -X], [-a X Y, 1 - a Y^2, -Y], [X, Y, 1 - a r2]],
//   r2 = X^2 + Y^2, a = 1 / (1 + sqrt(1 - r2)).
// The three z rotations are merged into one angle; the result equals SOFA's
// c2tcio(c2ixys(X, Y, s), era, pom00(xp, yp, sp)) to rounding. r2 >= 1 gives
// NaN entries.
template <class T>
MatrixMN<T, 3, 3> transformBCRFGTRF(T X, T Y, T s, T sp, T xp, T yp, T era);

// Implements the interface by calling the member templates of Impl.
template <class Impl>
class ReferenceFrameBaseFunctionsChild : public ReferenceFrameBaseFunctions {
public:
    void computeCIP(JulianDay<double, TT> date, double& x, double& y) const override
    {
        impl().template computeCIPTmpl<double>(date, x, y);
    }
    void computeCIP(JulianDay<long double, TT> date, long double& x, long double& y) const override
    {
        impl().template computeCIPTmpl<long double>(date, x, y);
    }
    double computeCIO(JulianDay<double, TT> date, double x, double y) const override
    {
        return impl().template computeCIOTmpl<double>(date, x, y);
    }
    long double computeCIO(JulianDay<long double, TT> date, long double x, long double y) const override
    {
        return impl().template computeCIOTmpl<long double>(date, x, y);
    }
    MatrixMN<double, 3, 3> computeMatrixBPN(JulianDay<double, TT> date) const override
    {
        return impl().template computeMatrixBPNTmpl<double>(date);
    }
    MatrixMN<long double, 3, 3> computeMatrixBPN(JulianDay<long double, TT> date) const override
    {
        return impl().template computeMatrixBPNTmpl<long double>(date);
    }
    MatrixMN<double, 3, 3>& computeMatrixBCRFMeanJ2000(MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFMeanJ2000<double>();
    }
    MatrixMN<long double, 3, 3>& computeMatrixBCRFMeanJ2000(MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFMeanJ2000<long double>();
    }
    MatrixMN<double, 3, 3>& computeMatrixMeanJ2000EclipticJ2000(MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixMeanJ2000EclipticJ2000<double>();
    }
    MatrixMN<long double, 3, 3>& computeMatrixMeanJ2000EclipticJ2000(
        MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixMeanJ2000EclipticJ2000<long double>();
    }
    MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticJ2000(MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticJ2000<double>();
    }
    MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticJ2000(MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticJ2000<long double>();
    }
    MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticMeanOfDate(const JulianDay<double, TT>& date,
                                                                MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticMeanOfDate<double>(date);
    }
    MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticMeanOfDate(
        const JulianDay<long double, TT>& date, MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticMeanOfDate<long double>(date);
    }
    MatrixMN<double, 3, 3>& computeMatrixBCRFEclipticTrueOfDate(const JulianDay<double, TT>& date,
                                                                MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticTrueOfDateModel<double>(date);
    }
    MatrixMN<long double, 3, 3>& computeMatrixBCRFEclipticTrueOfDate(
        const JulianDay<long double, TT>& date, MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFEclipticTrueOfDateModel<long double>(date);
    }
    MatrixMN<double, 3, 3>& computeMatrixBCRFGTRF(const JulianDay<double, TT>& tt, const JulianDay<double, UT1>& ut1,
                                                  ScalarQuantity<double, Radian> xp,
                                                  ScalarQuantity<double, Radian> yp,
                                                  ScalarQuantity<double, Radian> dX,
                                                  ScalarQuantity<double, Radian> dY,
                                                  MatrixMN<double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFGTRFModel<double>(tt, ut1, xp, yp, dX, dY);
    }
    MatrixMN<long double, 3, 3>& computeMatrixBCRFGTRF(const JulianDay<long double, TT>& tt,
                                                       const JulianDay<long double, UT1>& ut1,
                                                       ScalarQuantity<long double, Radian> xp,
                                                       ScalarQuantity<long double, Radian> yp,
                                                       ScalarQuantity<long double, Radian> dX,
                                                       ScalarQuantity<long double, Radian> dY,
                                                       MatrixMN<long double, 3, 3>& out) const override
    {
        return out = impl().template computeMatrixBCRFGTRFModel<long double>(tt, ut1, xp, yp, dX, dY);
    }
    MatrixMN<double, 3, 3>& computeMatrixGTRFBCRF(const JulianDay<double, TT>& tt, const JulianDay<double, UT1>& ut1,
                                                  ScalarQuantity<double, Radian> xp,
                                                  ScalarQuantity<double, Radian> yp,
                                                  ScalarQuantity<double, Radian> dX,
                                                  ScalarQuantity<double, Radian> dY,
                                                  MatrixMN<double, 3, 3>& out) const override
    {
        return out = transpose(impl().template computeMatrixBCRFGTRFModel<double>(tt, ut1, xp, yp, dX, dY));
    }
    MatrixMN<long double, 3, 3>& computeMatrixGTRFBCRF(const JulianDay<long double, TT>& tt,
                                                       const JulianDay<long double, UT1>& ut1,
                                                       ScalarQuantity<long double, Radian> xp,
                                                       ScalarQuantity<long double, Radian> yp,
                                                       ScalarQuantity<long double, Radian> dX,
                                                       ScalarQuantity<long double, Radian> dY,
                                                       MatrixMN<long double, 3, 3>& out) const override
    {
        return out = transpose(impl().template computeMatrixBCRFGTRFModel<long double>(tt, ut1, xp, yp, dX, dY));
    }
    double computeGreenwichApparentSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const override
    {
        return impl().template computeGreenwichApparentSiderealTimeTmpl<double>(ut1, tt);
    }
    long double computeGreenwichApparentSiderealTime(JulianDay<long double, UT1> ut1,
                                                     JulianDay<long double, TT> tt) const override
    {
        return impl().template computeGreenwichApparentSiderealTimeTmpl<long double>(ut1, tt);
    }
    double computeGreenwichMeanSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const override
    {
        return impl().template computeGreenwichMeanSiderealTimeTmpl<double>(ut1, tt);
    }
    long double computeGreenwichMeanSiderealTime(JulianDay<long double, UT1> ut1,
                                                 JulianDay<long double, TT> tt) const override
    {
        return impl().template computeGreenwichMeanSiderealTimeTmpl<long double>(ut1, tt);
    }
    double computeEarthRotationAngle(JulianDay<double, UT1> ut1) const override
    {
        return impl().template computeEarthRotationAngleTmpl<double>(ut1);
    }
    long double computeEarthRotationAngle(JulianDay<long double, UT1> ut1) const override
    {
        return impl().template computeEarthRotationAngleTmpl<long double>(ut1);
    }
    double computeEquationOfTheEquinoxes(JulianDay<double, TT> tt) const override
    {
        return impl().template computeEquationOfTheEquinoxesTmpl<double>(tt);
    }
    long double computeEquationOfTheEquinoxes(JulianDay<long double, TT> tt) const override
    {
        return impl().template computeEquationOfTheEquinoxesTmpl<long double>(tt);
    }
    std::tuple<double, double> computeNutationAngle(JulianDay<double, TT> tt) const override
    {
        return impl().template computeNutationAngleTmpl<double>(tt);
    }
    std::tuple<long double, long double> computeNutationAngle(JulianDay<long double, TT> tt) const override
    {
        return impl().template computeNutationAngleTmpl<long double>(tt);
    }

private:
    const Impl& impl() const { return static_cast<const Impl&>(*this); }
};

// The operations of one variant. The frame-bias and ecliptic matrices come from
// the policy V; the rest is common and calls V's SOFA routines. The member
// templates are defined for T = double and long double only.
template <class V>
class ReferenceFrameBaseFunctions_IAUxx : public ReferenceFrameBaseFunctionsChild<ReferenceFrameBaseFunctions_IAUxx<V>> {
    using Child = ReferenceFrameBaseFunctionsChild<ReferenceFrameBaseFunctions_IAUxx<V>>;

public:
    using Policy = V;
    // The interface's operations of the same names stay visible beside the templates.
    using Child::computeMatrixBCRFEclipticJ2000;
    using Child::computeMatrixBCRFEclipticMeanOfDate;
    using Child::computeMatrixBCRFMeanJ2000;
    using Child::computeMatrixMeanJ2000EclipticJ2000;

    template <class T>
    void computeCIPTmpl(JulianDay<T, TT> date, T& x, T& y) const;
    template <class T>
    T computeCIOTmpl(JulianDay<T, TT> date, T x, T y) const;
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBPNTmpl(JulianDay<T, TT> date) const;

    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFMeanJ2000() const
    {
        return V().template computeMatrixBCRFMeanJ2000<T>();
    }
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixMeanJ2000EclipticJ2000() const
    {
        return V().template computeMatrixMeanJ2000EclipticJ2000<T>();
    }
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFEclipticJ2000() const
    {
        return V().template computeMatrixBCRFEclipticJ2000<T>();
    }
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFEclipticMeanOfDate(const JulianDay<T, TT>& date) const
    {
        return V().template computeMatrixBCRFEclipticMeanOfDate<T>(date);
    }

    // Rz(dpsi) times the mean ecliptic of date (SOFA's R3(-dpsi) E): the third
    // row is that of E; dpsi from the variant's nutation.
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFEclipticTrueOfDateModel(const JulianDay<T, TT>& date) const;

    // CIP of the variant plus dX, dY; s of the corrected pole; era00 of the
    // UT1 date; sp00; then transformBCRFGTRF.
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFGTRFModel(const JulianDay<T, TT>& tt, const JulianDay<T, UT1>& ut1,
                                                 ScalarQuantity<T, Radian> xp, ScalarQuantity<T, Radian> yp,
                                                 ScalarQuantity<T, Radian> dX, ScalarQuantity<T, Radian> dY) const;

    template <class T>
    T computeGreenwichApparentSiderealTimeTmpl(JulianDay<T, UT1> ut1, JulianDay<T, TT> tt) const;
    template <class T>
    T computeGreenwichMeanSiderealTimeTmpl(JulianDay<T, UT1> ut1, JulianDay<T, TT> tt) const;
    template <class T>
    T computeEarthRotationAngleTmpl(JulianDay<T, UT1> ut1) const;
    template <class T>
    T computeEquationOfTheEquinoxesTmpl(JulianDay<T, TT> tt) const;
    template <class T>
    std::tuple<T, T> computeNutationAngleTmpl(JulianDay<T, TT> tt) const;
};

} // namespace ambrix
