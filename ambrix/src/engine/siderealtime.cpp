// Earth rotation angle, equations of the origins and of the equinoxes, mean,
// apparent and local sidereal times and nutation angles (Ambrix::getEarth...,
// get...SiderealTime, getNutationAngle). The astronomy is the applied Earth
// orientation model's (with the IAU models: SOFA era00, gst00a / gst00b /
// gst06a, gmst00 / gmst06, ee00a / ee00b / ee06a, nut00a / nut00b / nut06a);
// here only the dates, their time scales and the reductions.
#include "engine/ambrix.h"

#include "base/place.h"
#include "config/appliedmodel.h"
#include "data/placeposition.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"
#include "units/anglereduction.h"
#include "units/convertunitdyntostatic.h"

#include <utility>

namespace ambrix {

namespace {

constexpr double kTwoPi = 6.283185307179586;

using Radians = ScalarQuantity<double, Radian>;

Radians radians(double value) { return Radians(value, Radian()); }

// The UT1 date of the TT date t: the date checked, then shifted by the
// applied UT1-TT model's value at t.
JulianDay<double, UT1> ut1Of(const JulianDay<double, TT>& t, const AppliedModel& models)
{
    const UT1mTTModel& ut1MinusTT = models.getSafeUT1mTT();
    ensureWellFormated(t.data());
    return convertTimeScale(t, UT1(), ut1MinusTT);
}

// The Earth orientation model, after the check of the date (for the queries
// at TT alone).
const OrientationBodyEarth& earthAt(const JulianDay<double, TT>& t, const AppliedModel& models)
{
    const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
    ensureWellFormated(t.data());
    return earth;
}

double greenwichApparent(const JulianDay<double, TT>& t, const AppliedModel& models)
{
    const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
    return earth.computeGreenwichApparentSiderealTime(ut1Of(t, models), t);
}

} // namespace

Radians SiderealTimeQueries::getEarthRotationAngle(JulianDay<double, TT> date, const AppliedModel& models) const
{
    const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
    return radians(earth.computeEarthRotationAngle(ut1Of(date, models)));
}

std::vector<Radians> SiderealTimeQueries::getEarthRotationAngle(std::vector<JulianDay<double, TT>> dates,
                                                                const AppliedModel& models) const
{
    return engine().transformVector(
        dates, [this, &models](const JulianDay<double, TT>& t) { return getEarthRotationAngle(t, models); });
}

std::vector<Radians> SiderealTimeQueries::getEquationOfTheOrigins(std::vector<JulianDay<double, TT>> dates,
                                                                  const AppliedModel& models) const
{
    return engine().transformVector(dates, [&models](const JulianDay<double, TT>& t) {
        const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
        const JulianDay<double, UT1> u = ut1Of(t, models);
        const double difference =
            earth.computeEarthRotationAngle(u) - earth.computeGreenwichApparentSiderealTime(u, t);
        return radians(reduceIntoCenteredRange(difference, kTwoPi));
    });
}

std::vector<Radians> SiderealTimeQueries::getEquationOfTheEquinoxes(std::vector<JulianDay<double, TT>> dates, Radian,
                                                                    const AppliedModel& models) const
{
    return engine().transformVector(dates, [&models](const JulianDay<double, TT>& t) {
        return radians(earthAt(t, models).computeEquationOfTheEquinoxes(t));
    });
}

std::vector<Radians> SiderealTimeQueries::getGreenwichMeanSiderealTime(std::vector<JulianDay<double, TT>> dates, Radian,
                                                                       const AppliedModel& models) const
{
    return engine().transformVector(dates, [&models](const JulianDay<double, TT>& t) {
        const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
        return radians(earth.computeGreenwichMeanSiderealTime(ut1Of(t, models), t));
    });
}

Radians SiderealTimeQueries::getGreenwichApparentSiderealTime(JulianDay<double, TT> date, Radian,
                                                              const AppliedModel& models) const
{
    return radians(greenwichApparent(date, models));
}

std::vector<Radians> SiderealTimeQueries::getGreenwichApparentSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                           Radian, const AppliedModel& models) const
{
    return engine().transformVector(
        dates, [&models](const JulianDay<double, TT>& t) { return radians(greenwichApparent(t, models)); });
}

std::vector<Radians> SiderealTimeQueries::getLocalApparentSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                       Observer observer, Radian,
                                                                       const AppliedModel& models) const
{
    return engine().transformVector(dates, [this, &observer, &models](const JulianDay<double, TT>& t) {
        const double g = greenwichApparent(t, models);
        const Place place = observer.getPlace();
        PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> held;
        getPosCelestiodetic(place, engine().getDataManager(), held);
        const Angle<double> east = held.getLongitude();
        double longitude = 0;
        Radian tag;
        convertUnitDynToStatic<double, Radian>(longitude, tag, east.getValue(), east.getUnit());
        // Exact whole-turn steps, without the loop (a huge longitude cannot hang).
        return radians(reduceIntoPositiveRange(g + longitude, kTwoPi));
    });
}

std::vector<std::tuple<Radians, Radians>> SiderealTimeQueries::getNutationAngle(
    std::vector<JulianDay<double, TT>> dates, Radian, const AppliedModel& models) const
{
    return engine().transformVector(dates, [&models](const JulianDay<double, TT>& t) {
        const auto [dpsi, deps] = earthAt(t, models).computeNutationAngle(t);
        return std::tuple<Radians, Radians>(radians(dpsi), radians(deps));
    });
}

} // namespace ambrix
