// "OrientationBody-Tabulixprovider": the orientation of any body from the three
// Euler angles (a0, a1, a2) that the engine's ephemeris provider interpolates
// from the ephemeris files at a TDB date (a z-x-z sequence: the axes turned by
// a0 about z, then a1 about the new x, then a2 about the new z):
//   BCRF to body-fixed: Rz(-a2) Rx(-a1) Rz(-a0)
//   body-fixed to BCRF: Rz(a0) Rx(a1) Rz(a2)
// multiplied left to right. The long double forms ask the provider at the date
// parts rounded to double and widen the angles; only the rotations and
// products are long double. No configuration; the applied models are not read.
// Failures: no ephemeris provider, "No available provider
// (DataManager::getProvider)" (looked up at every call, before the date is
// used); the provider's own errors pass unchanged.
#pragma once

#include "frames/orientationbody.h"

namespace ambrix {

class OrientationBodyTabulix : public OrientationBodyChild<OrientationBodyTabulix> {
public:
    template <class T>
    MatrixMN<T, 3, 3> computeCoordinateTransformationMatrixTmpl(const BCRF& from, const BodyFixed& to,
                                                                const JulianDay<T, TDB>& date, NaifIdBody body,
                                                                Ambrix& ambrix, const AppliedModel& models) const;
    template <class T>
    MatrixMN<T, 3, 3> computeCoordinateTransformationMatrixTmpl(const BodyFixed& from, const BCRF& to,
                                                                const JulianDay<T, TDB>& date, NaifIdBody body,
                                                                Ambrix& ambrix, const AppliedModel& models) const;
};

} // namespace ambrix
