// The Earth orientation models "OrientationBody-Earth-IAU2000A", "-IAU2000B"
// and "-IAU2006A": the rotation between BCRF and the Earth's terrestrial frame
// (BodyFixed of body 399) after one IAU precession-nutation theory, optionally
// corrected with the Earth orientation parameters of the EOP provider: the
// celestial pole offsets dX, dY added to the CIP ("celestialPoleOffset") and
// the polar motion x, y in the terrestrial matrix ("polarMotion"). The model
// owns its Earth base functions and hands them out to the frame links.
//
// BCRF to BodyFixed at the TDB date tau: t = tau converted to TT with the
// applied TT-TDB model, u = t converted to UT1 with the applied UT1-TT model,
// the EOP at t, then the base functions' terrestrial matrix at t and u; the
// reverse is its transpose. With both flags false the matrix is the plain IAU
// model with zero polar motion (the TIO locator is applied in every case), and
// no EOP provider is needed. Outside the EOP table the parameters are 0.
// The double matrix goes through the calling thread's evaluation memo
// (base/evaluationmemo.h), keyed by the TDB date and the memo identities of
// this model and of the applied TT-TDB and UT1-TT models.
// Sidereal times, ERA, equation of the equinoxes, nutation and CIO locator
// never take the EOP into account; the CIP does (with the offsets).
//
// Failures (std::runtime_error): a matrix for a body other than 399,
// "OrientationBody-Earth-IAU... should be associated only to the body 399"
// (tested first); missing TT-TDB or UT1-TT models, "A <family> model should be
// provided."; finishConfig with a flag set and no EOP provider, "No available
// provider  (DataManager::getProvider)"; the EOP evaluator's own errors.
#pragma once

#include "frames/orientationbody.h"
#include "frames/referenceframebasefunctions_iau.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <memory>

namespace ambrix {

class ConfigReader;
class ConfigWriter;
class EopEvaluator;

struct OrientationBodyEarthIAUConfigData {
    bool celestialPoleOffset = false;
    bool polarMotion = false;
};

// "polarMotion" then "celestialPoleOffset", each only when present (booleans).
ConfigReader& operator>>(ConfigReader& reader, OrientationBodyEarthIAUConfigData& data);
// "polarMotion" then "celestialPoleOffset".
ConfigWriter& operator<<(ConfigWriter& writer, const OrientationBodyEarthIAUConfigData& data);

template <class B>
class OrientationBodyEarthIAU : public OrientationBodyEarth {
public:
    void loadConfig(ConfigReader& reader) override;
    void finishConfig(Ambrix& engine) override;
    void saveConfig(ConfigWriter& writer) const override;

    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed& from, const BCRF& to,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody body,
                                                                 Ambrix& ambrix,
                                                                 const AppliedModel& models) const override;
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed& from, const BCRF& to,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody body, Ambrix& ambrix,
                                                                      const AppliedModel& models) const override;
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BCRF& from, const BodyFixed& to,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody body,
                                                                 Ambrix& ambrix,
                                                                 const AppliedModel& models) const override;
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BCRF& from, const BodyFixed& to,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody body, Ambrix& ambrix,
                                                                      const AppliedModel& models) const override;

    void computeCIP(JulianDay<double, TT> date, double& x, double& y) const override;
    void computeCIP(JulianDay<long double, TT> date, long double& x, long double& y) const override;
    double computeCIO(JulianDay<double, TT> date, double x, double y) const override;
    long double computeCIO(JulianDay<long double, TT> date, long double x, long double y) const override;
    double computeGreenwichApparentSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const override;
    long double computeGreenwichApparentSiderealTime(JulianDay<long double, UT1> ut1,
                                                     JulianDay<long double, TT> tt) const override;
    double computeGreenwichMeanSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const override;
    long double computeGreenwichMeanSiderealTime(JulianDay<long double, UT1> ut1,
                                                 JulianDay<long double, TT> tt) const override;
    double computeEarthRotationAngle(JulianDay<double, UT1> ut1) const override;
    long double computeEarthRotationAngle(JulianDay<long double, UT1> ut1) const override;
    double computeEquationOfTheEquinoxes(JulianDay<double, TT> tt) const override;
    long double computeEquationOfTheEquinoxes(JulianDay<long double, TT> tt) const override;
    std::tuple<double, double> computeNutationAngle(JulianDay<double, TT> tt) const override;
    std::tuple<long double, long double> computeNutationAngle(JulianDay<long double, TT> tt) const override;

    const ReferenceFrameBaseFunctions& getEarthFrameBaseFunctions() const override { return baseFunctions_; }

    // The Earth's matrices (the other bodies are refused).
    std::uint64_t memoId(NaifIdBody body) const override { return body.getCode() == 399 ? memoId_ : 0; }

    // The EOP at a TT date as configured, in radians (arcseconds times
    // pi / 648000): x, y with polarMotion, dX, dY with celestialPoleOffset, 0
    // otherwise; both groups come from one request to the evaluator. The long
    // double form asks at the date narrowed to double.
    template <class T>
    void computeEOP(JulianDay<T, TT> date, ScalarQuantity<T, Radian>& xp, ScalarQuantity<T, Radian>& yp,
                    ScalarQuantity<T, Radian>& dX, ScalarQuantity<T, Radian>& dY) const;

    const OrientationBodyEarthIAUConfigData& getConfigData() const { return config_; }

private:
    template <class T>
    MatrixMN<T, 3, 3> bcrfToTerrestrial(const JulianDay<T, TDB>& date, NaifIdBody body,
                                        const AppliedModel& models) const;

    B baseFunctions_;
    OrientationBodyEarthIAUConfigData config_;
    std::shared_ptr<const EopEvaluator> eop_;
    // Renewed by loadConfig and finishConfig (base/evaluationmemo.h).
    std::uint64_t memoId_ = 0;
};

using OrientationBodyEarthIAU2000A = OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000A>>;
using OrientationBodyEarthIAU2000B = OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000B>>;
using OrientationBodyEarthIAU2006A = OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2006A>>;

extern template class OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000A>>;
extern template class OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000B>>;
extern template class OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2006A>>;

} // namespace ambrix
