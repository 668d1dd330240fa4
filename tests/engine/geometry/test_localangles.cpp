// Elongation, zenith distance, parallactic angle and equation of time: the
// parallactic angle of the Sun and the Moon at three latitudes against
// eraHd2pa of the same direction and zenith (the zenith itself checked against
// ERFA's terrestrial rotation); the equation of time of 2000 against Skyfield.
#include "geometrysupport.h"

#include "engine/ambrix.h"
#include "engine/equationoftime.h"
#include "frames/coordinatetransformation.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ambrix::test {
namespace {

// One reference row: a TT date in two parts and the equation of time e in radians, the unit of the
// tolerance it is checked with. The table keeps its order in the test, so row k is compared with
// result k.
struct EquationOfTimeRow {
    double jd1, jd2, e;
};
const EquationOfTimeRow kEquationOfTime[] = {
#include "../positions/reference/equationoftimereference.inc"
};

using Dates = std::vector<JulianDay<double, TT>>;

class LocalAngles : public SuiteEngine<makeGeometryEngine> {};

// Each date is computed from k, so rounding does not build up along the list. Whole days go to the
// first part and the rest, in [0, 1), to the second: with hours = 1.7 and k = 15, f = 1.0625 gives
// whole + 1 and 0.0625. A count of zero gives an empty list.
Dates everyHours(double whole, double hours, int count)
{
    Dates dates;
    for (int k = 0; k < count; ++k) {
        const double f = k * hours / 24.0;
        dates.push_back(tt(whole + std::floor(f), f - std::floor(f)));
    }
    return dates;
}

double angleBetween(const double a[3], const double b[3])
{
    double c[3];
    eraPxp(const_cast<double*>(a), const_cast<double*>(b), c);
    // The arctangent of |a x b| over a.b needs no unit vectors and stays accurate near 0 and pi,
    // where an arccosine loses half its digits. The result lies in [0, pi].
    return std::atan2(eraPm(c), eraPdp(const_cast<double*>(a), const_cast<double*>(b)));
}

TEST_F(LocalAngles, ParallacticAngleAgainstEraHd2pa)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The tested call gets refraction while the expected angle is built from the airless set, so
    // agreement also requires that refraction leaves the parallactic angle unchanged.
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction});
    const AppliedModel air = models.selectAirlessModels();
    const AppliedModel earthModels = modelsOf(*engine);
    // The 60 dates span 59 * 1.7 = 100.3 hours, a little over four days, so each body is met at
    // many hour angles on both sides of the meridian.
    const Dates dates = everyHours(2456000.0, 1.7, 60);
    double worst = 0, worstZenith = 0;
    for (double latitude : {-35.2, 4.6, 61.3}) {
        const double longitude = 20.8;
        const Observer observer(Place(earthPlace<double>(longitude, latitude, 0.4)), Frame(TrueOfDate{}));
        for (int target : {10, 301}) {
            const auto angles = engine->getParallacticAngle(dates, NaifIdBody(target), observer, Radian(), models);
            // The loop below indexes angles by date, so a wrong size has to stop the test here.
            ASSERT_EQ(angles.size(), dates.size());
            bool west = false, east = false;
            for (std::size_t k = 0; k < dates.size(); ++k) {
                const MatrixMN<double, 3, 3> m =
                    engine->getCoordinateTransformationMatrix(dates[k], LocalCelestiodeticENU{}, observer, air);
                // The matrix takes east-north-up components to the observer's TrueOfDate frame, so
                // its third column is the local vertical expressed in that frame.
                double zenith[3] = {m(0, 2), m(1, 2), m(2, 2)};
                PosCartesian<double, Km> p;
                // The direction is taken from the geocentre although the angle belongs to a
                // surface observer. The Moon's parallax, up to about a degree, would break the
                // 1e-9 agreement if one side used the topocentric direction.
                engine->getPos(dates[k], Place(NaifIdBody(target)), Observer(NaifIdBody(399), Frame(TrueOfDate{})),
                               air, p);
                double raZ, decZ, raP, decP;
                eraC2s(zenith, &raZ, &decZ);
                raDec(p, raP, decP);
                // The zenith's right ascension is the local apparent sidereal time and its
                // declination the latitude, so raZ - raP is the hour angle and no separate
                // sidereal time is needed.
                const double expected = eraHd2pa(raZ - raP, decP, decZ);
                const double q = angles[k].data();
                // The remainder folds the difference into [-pi, pi], so values just either side of
                // the cut at pi count as close instead of 2 pi apart.
                EXPECT_NEAR(std::remainder(q - expected, 2 * M_PI), 0.0, 1e-9) << latitude << " " << target << " " << k;
                worst = std::max(worst, std::fabs(std::remainder(q - expected, 2 * M_PI)));
                EXPECT_GT(q, -M_PI);
                EXPECT_LE(q, M_PI);
                const double ha = std::remainder(raZ - raP, 2 * M_PI);
                (ha > 0 ? west : east) = true;
                // A sign check independent of eraHd2pa: the sine of the angle has the sign of
                // sin(ha), hence positive west of the meridian. Hour angles within 0.05 rad, some
                // 11 minutes of time, of either meridian passage are left out.
                if (ha > 0.05 && ha < M_PI - 0.05 && latitude < 50) {
                    EXPECT_GT(q, 0.0) << "west of the meridian " << latitude << " " << target << " " << k;
                }

                // The zenith from ERFA: the geodetic vertical through the
                // terrestrial rotation and the true equator and equinox of date.
                const JulianDay<double, TDB> tdb = convertTimeScale(dates[k], TDB(), air.getSafeGeocentricTTmTDB());
                double rc2t[3][3], npb[3][3], up[3], itrs[3], gcrs[3], tod[3];
                erfaTerrestrialAt(*engine, earthModels, tdb, rc2t);
                const double phi = latitude * M_PI / 180, lambda = longitude * M_PI / 180;
                // Unit normal of the ellipsoid at the geodetic longitude and latitude. Height
                // plays no part, since only the direction is compared.
                up[0] = std::cos(phi) * std::cos(lambda);
                up[1] = std::cos(phi) * std::sin(lambda);
                up[2] = std::sin(phi);
                eraCp(up, itrs);
                // rc2t goes from celestial to terrestrial axes. Multiplying by its transpose, the
                // inverse of a rotation, brings the vertical back to the GCRS, from where npb
                // takes it to the true equator and equinox of date.
                eraTrxp(rc2t, itrs, gcrs);
                eraPnm06a(dates[k].date1(), dates[k].date2(), npb);
                eraRxp(npb, gcrs, tod);
                const double dz = angleBetween(zenith, tod);
                EXPECT_LT(dz, 5 * kMas) << latitude << " " << k;
                worstZenith = std::max(worstZenith, dz);
            }
            // Without both signs of the hour angle among the dates, half of the sign convention
            // would go untested.
            EXPECT_TRUE(west && east) << latitude << " " << target;
        }
    }
    RecordProperty("worstRadians", formatted(worst));
    RecordProperty("worstZenithMas", formatted(worstZenith / kMas));
}

TEST_F(LocalAngles, ParallacticAngleNeedsTrueOfDate)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime});
    const Observer bcrf(Place(ObservatoryCode{"005"}), Frame(BCRF{}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getParallacticAngle(Dates{tt(2451545.0, 0.0)}, NaifIdBody(10), bcrf, Radian(), models);
              }),
              "Computation of the parallactic angle requires that the frame of the terrestrial observer is the frame "
              "TrueOfDate");
    // The same observer that throws above is accepted with an empty list: with no date to compute,
    // the frame is not rejected.
    EXPECT_TRUE(engine->getParallacticAngle(Dates{}, NaifIdBody(10), bcrf, Radian(), models).empty());
}

TEST_F(LocalAngles, ZenithDistance)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel airless = geometryModels(*engine, {kLightTime, kDeflection, kAberration});
    const AppliedModel refracted = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction});
    const Place place(earthPlace<double>(-70.4, -24.6, 2.6));
    const Observer enu(place, Frame(LocalCelestiodeticENU{}));
    const Observer tod(place, Frame(TrueOfDate{}));
    // Steps of a quarter hour over one day, so the Sun passes through the horizon at both rising
    // and setting.
    const Dates dates = everyHours(2455500.0, 0.25, 96);
    const auto plain = engine->getZenithDistance(dates, NaifIdBody(10), enu, Radian(), airless);
    const auto apparent = engine->getZenithDistance(dates, NaifIdBody(10), enu, Radian(), refracted);
    ASSERT_EQ(plain.size(), dates.size());
    int nearHorizon = 0;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        // Without refraction: the angle between the topocentric direction and the vertical.
        const MatrixMN<double, 3, 3> m =
            engine->getCoordinateTransformationMatrix(dates[k], LocalCelestiodeticENU{}, tod, airless);
        double zenith[3] = {m(0, 2), m(1, 2), m(2, 2)};
        PosCartesian<double, Km> p;
        engine->getPos(dates[k], Place(NaifIdBody(10)), tod, airless, p);
        double v[3] = {p.x(), p.y(), p.z()};
        // The engine works with an observer in local axes, the check with the same place in
        // TrueOfDate. A rotation keeps angles, so both must agree. Here the position is
        // topocentric, unlike in the parallactic angle test.
        EXPECT_NEAR(plain[k].data(), angleBetween(zenith, v), 1e-9) << k;
        EXPECT_GE(plain[k].data(), 0.0);
        EXPECT_LE(plain[k].data(), M_PI);
        // Refraction lifts a body near the horizon by some 0.2 to 0.6 degrees.
        if (plain[k].data() > 88 * M_PI / 180 && plain[k].data() < 90 * M_PI / 180) {
            ++nearHorizon;
            // Refraction raises the body and so shortens its zenith distance, which makes the lift
            // positive; it is converted to degrees for the bounds.
            const double lift = (plain[k].data() - apparent[k].data()) * 180 / M_PI;
            EXPECT_GT(lift, 0.15) << k;
            EXPECT_LT(lift, 0.65) << k;
        }
        // Higher than 30 degrees above the horizon the lift is under about two arcminutes, so only
        // its sign is checked.
        if (plain[k].data() < 60 * M_PI / 180) {
            EXPECT_LT(apparent[k].data(), plain[k].data());
        }
    }
    // The Sun can move up to 3.75 degrees in a quarter hour while the band is 2 degrees wide, so
    // the dates could step over it and the lift checks would never run.
    EXPECT_GT(nearHorizon, 0);
    // In another frame: the angle from the frame's z axis.
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const auto fromPole = engine->getZenithDistance(dates, NaifIdBody(301), geocentre, Radian(), refracted);
    for (std::size_t k = 0; k < dates.size(); k += 7) {
        PosCartesian<double, Km> p;
        engine->getPos(dates[k], Place(NaifIdBody(301)), geocentre, refracted, p);
        double ra, dec;
        raDec(p, ra, dec);
        // The angle from the z axis is the complement of the declination: dec = -0.4 gives 1.9708
        // rad.
        EXPECT_NEAR(fromPole[k].data(), M_PI / 2 - dec, 1e-12) << k;
    }
}

TEST_F(LocalAngles, ElongationEdgeCases)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction});
    // Within the span of the lunar PCK (the Moon's body-fixed axes).
    const JulianDay<double, TT> t = tt(2455000.0, 0.4);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // A place from itself: 0 without any position (Ceres is not in the SPK).
    const Place ceres{NaifIdBody(2000001)};
    // The exact zero must come without looking up a position, since the next check shows that
    // Ceres paired with the Sun fails.
    EXPECT_EQ(engine->getElongation(t, ceres, ceres, geocentre, Radian(), models).data(), 0.0);
    EXPECT_NE(errorOf([&] { engine->getElongation(t, ceres, Place(NaifIdBody(10)), geocentre, Radian(), models); }),
              "no error");
    // The same direction reached two ways: clamped, not NaN.
    const Place moon{NaifIdBody(301)};
    const Place moonCentre(Pos<double>(PosCartesian<double, Km>(0.0, 0.0, 0.0), Frame(BodyFixed{})), NaifIdBody(301));
    const double same = engine->getElongation(t, moon, moonCentre, geocentre, Radian(), models).data();
    EXPECT_FALSE(std::isnan(same));
    // An arccosine turns a cosine one rounding step below 1, by 1.1e-16, into sqrt(2.2e-16) =
    // 1.5e-8 rad, so an exact zero cannot be demanded; the bound leaves room for that step.
    EXPECT_LT(same, 2e-8);
    // A surface observer sees topocentric directions: the Moon's parallax.
    const Observer site(Place(ObservatoryCode{"005"}), Frame(LocalCelestiodeticENU{}));
    const double fromSite = engine->getElongation(t, moon, Place(NaifIdBody(10)), site, Radian(), models).data();
    const double fromCentre = engine->getElongation(t, moon, Place(NaifIdBody(10)), geocentre, Radian(), models).data();
    // The Sun's own parallax is at most about 4.3e-5 rad, so a difference above 1e-4 must include
    // the Moon's, which stays near 0.017 rad at most and thus under the upper bound.
    EXPECT_GT(std::fabs(fromSite - fromCentre), 1e-4);
    EXPECT_LT(std::fabs(fromSite - fromCentre), 0.02);
    // The list form is the one-date form per date.
    const Dates dates = everyHours(2455000.0, 5.0, 12);
    const auto list = engine->getElongation(dates, moon, Place(NaifIdBody(10)), site, Radian(), models);
    ASSERT_EQ(list.size(), dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k)
        EXPECT_EQ(list[k].data(),
                  engine->getElongation(dates[k], moon, Place(NaifIdBody(10)), site, Radian(), models).data());
}

TEST_F(LocalAngles, EquationOfTimeOver2000AgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models =
        geometryModels(*engine, {kLightTime, kDeflection, kAberration, "EquationOfTime-Hughes1989"});
    Dates dates;
    for (const EquationOfTimeRow& row : kEquationOfTime)
        dates.push_back(tt(row.jd1, row.jd2));
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    const auto values = engine->getEquationOfTime(dates, geocentre, models);
    ASSERT_EQ(values.size(), dates.size());
    // One millisecond of time as an angle: a day of 86400 s is 2 pi, so 1 ms is about 7.3e-8 rad.
    const double msOfTime = 1e-3 * 2 * M_PI / 86400;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        EXPECT_NEAR(values[k].data(), kEquationOfTime[k].e, 1 * msOfTime) << k;
        // Exact equality with a direct call of the model shows that the engine hands over date,
        // observer and models unchanged and adds nothing to the result.
        EXPECT_EQ(values[k].data(), models.getSafeEquationOfTime().compute(dates[k], geocentre, *engine, models).data());
    }
    // No model: the failure comes from the per-date body.
    const AppliedModel none = geometryModels(*engine, {kLightTime});
    // An empty list returns before the missing model is noticed, while one date with the same
    // models throws.
    EXPECT_TRUE(engine->getEquationOfTime(Dates{}, geocentre, none).empty());
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getEquationOfTime(Dates{dates[0]}, geocentre, none); }),
              "A EquationOfTime model should be provided.");
    // The model's own failure passes through.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  // This set has the equation of time model but no aberration, so the call gets
                  // past the engine's check for a model and fails inside the model itself.
                  engine->getEquationOfTime(Dates{dates[0]}, geocentre,
                                            geometryModels(*engine, {kLightTime, "EquationOfTime-Hughes1989"}));
              }),
              "A Light Aberration model is required for the equation of time.");
}

} // namespace
} // namespace ambrix::test
