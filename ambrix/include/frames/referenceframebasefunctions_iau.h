// The three variant policies of the Earth base functions and their instances.
//
// | operation                  | IAU 2000A          | IAU 2000B          | IAU 2006A          |
// | BPN matrix                 | pnm00a             | pnm00b             | pnm06a             |
// | CIP X, Y                   | bpn2xy of pnm00a   | bpn2xy of pnm00b   | xy06               |
// | CIO locator                | s00                | s00                | s06                |
// | GMST / GAST                | gmst00 / gst00a    | gmst00 / gst00b    | gmst06 / gst06a    |
// | equation of the equinoxes  | ee00a              | ee00b              | ee06a              |
// | nutation                   | nut00a             | nut00b             | nut06a             |
// | BPN of nutation angles     | pn00               | pn00               | fw2m of pfw06      |
// | frame bias B               | B2000              | B2000              | B2006              |
// | J2000 obliquity e0         | 84381.448"         | 84381.448"         | 84381.406"         |
// | mean ecliptic of date      | Rx(-epsA) pmat00   | Rx(-epsA) pmat00   | ecm06              |
// ERA is era00 and the TIO locator sp00 for all three; the IAU 2000B GAST
// depends on the UT1 date alone.
//
// B2000 = Rx(depsB) Ry(-dpsiB sin e0) Rz(-dalpha0), the frame bias of SOFA bp00
// (dpsiB = -0.041775", depsB = -0.0068192", dalpha0 = -0.0146");
// B2006 = Rx(epsA0) Rz(psiB) Rx(-phiB) Rz(-gammaB), the Fukushima-Williams form
// of SOFA fw2m at J2000 (gammaB = -0.052928", phiB = 84381.412819",
// psiB = -0.041775", epsA0 = 84381.406"), the frame bias of SOFA bp06.
// MeanJ2000 to EclipticJ2000 is Rx(-e0); BCRF to EclipticJ2000 is Rx(-e0) B,
// which for IAU 2006A reduces to Rz(psiB) Rx(-phiB) Rz(-gammaB).
// For IAU 2000A and 2000B, epsA = obl80(t) - 0.02524" T, T in Julian centuries
// of TT from J2000 (the IAU 2000 precession-rate correction, as SOFA pn00).
// The constant matrices are built once; the long double ones from long double
// trigonometry of the same angles.
#pragma once

#include "frames/referenceframebasefunctions.h"

namespace ambrix {

// The theory a policy computes.
enum class IAUTheory { IAU2000A, IAU2000B, IAU2006A };

// The policy of one theory: the operations of the table above.
template <IAUTheory V>
struct ReferenceFrameBaseFunctions_IAU {
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFMeanJ2000() const;
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixMeanJ2000EclipticJ2000() const;
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFEclipticJ2000() const;
    template <class T>
    MatrixMN<T, 3, 3> computeMatrixBCRFEclipticMeanOfDate(const JulianDay<T, TT>& date) const;

    static void pnm(double d1, double d2, double rbpn[3][3]);
    static void cip(double d1, double d2, double& x, double& y);
    static double s(double d1, double d2, double x, double y);
    static double gmst(double u1, double u2, double t1, double t2);
    static double gst(double u1, double u2, double t1, double t2);
    static double ee(double d1, double d2);
    static void nut(double d1, double d2, double& dpsi, double& deps);
    // nut for the nodes of its Chebyshev segments: the 2000A and 2006A series
    // evaluated over whole argument arrays (frames/nutation2000aseries.h),
    // within 5e-19 rad of nut; the 2000B series is nut itself.
    static void nutSeries(double d1, double d2, double& dpsi, double& deps);
    // The BPN matrix of the theory for given nutation angles (radians).
    static void pnmOfNutation(double d1, double d2, double dpsi, double deps, double rbpn[3][3]);
};

using ReferenceFrameBaseFunctions_IAU2000A = ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2000A>;
using ReferenceFrameBaseFunctions_IAU2000B = ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2000B>;
using ReferenceFrameBaseFunctions_IAU2006A = ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2006A>;

extern template struct ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2000A>;
extern template struct ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2000B>;
extern template struct ReferenceFrameBaseFunctions_IAU<IAUTheory::IAU2006A>;
extern template class ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000A>;
extern template class ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000B>;
extern template class ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2006A>;

} // namespace ambrix
