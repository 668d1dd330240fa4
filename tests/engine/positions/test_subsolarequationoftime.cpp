// The sub-solar point of the Earth against the Sun rebuilt with ERFA (light
// time iterated on the SPK, eraAb, the terrestrial matrix from ERFA's
// rotations); the equation of time over 2000 against Skyfield's GAST and
// apparent right ascension of date; the air mass towards a target at dates.
#include "positionsupport.h"

#include "engine/airmass.h"
#include "engine/equationoftime.h"
#include "engine/subsolarpointmodel.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/modelfamilies.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ambrix::test {
namespace {

// One milliarcsecond, pi / (180 * 3600 * 1000).
constexpr double mas = 4.84813681109536e-9;          // radians
// A millisecond of time as an angle, with a full turn for 86400 s: about 7.27e-8 rad, or 15 mas.
constexpr double msOfTime = 1e-3 * 2 * M_PI / 86400; // radians
// A full turn has 1440 minutes of time, hence 2 pi / 1440.
constexpr double minuteOfTime = M_PI / 720;          // radians

// A TT date in two parts and the expected equation of time e in radians, mean minus apparent.
struct EquationOfTimeRow {
    double jd1, jd2, e;
};
const EquationOfTimeRow kEquationOfTime[] = {
#include "reference/equationoftimereference.inc"
};

// The text begins with a comma and has no outer braces, because it continues a list of JSON
// entries instead of being a document of its own.
const char* kModels = R"(,
    "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
    "Aberration-LightDeflection-Relativity1": {},
    "Aberration-ProperDirection-Relativity1": {},
    "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
    "AirMass-Pickering2002": {},
    "SubSolarPoint-Center": {},
    "EquationOfTime-Hughes1989": {})";

const std::vector<std::string> kApparent = {"Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                            "Aberration-ProperDirection-Relativity1"};

// The first list is taken by value, so appending to it leaves the shared kApparent unchanged.
std::vector<std::string> plus(std::vector<std::string> names, const std::vector<std::string>& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

class SubSolarAndEquationOfTime : public ::testing::Test {
protected:
    // One engine serves the whole suite and is owned through the raw pointer until
    // TearDownTestSuite deletes it. Tests differ only in the models they pick from it.
    static void SetUpTestSuite() { engine = makeEngine(true, kModels).release(); }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    static Ambrix* engine;
};
Ambrix* SubSolarAndEquationOfTime::engine = nullptr;

// The planetocentric longitude and latitude of the Sun seen from the Earth's
// centre at the TT date, in the terrestrial frame, built with ERFA; apparent
// adds the light time and the aberration (the Sun deflects nothing towards
// itself).
std::pair<double, double> erfaSubSolar(Ambrix& engine, const AppliedModel& models, const JulianDay<double, TT>& tt,
                                       bool apparent)
{
    // The ephemeris queries below take TDB, so the TT date is converted once here.
    const JulianDay<double, TDB> date = convertTimeScale(tt, TDB(), models.getSafeGeocentricTTmTDB());
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    const double c = 299792.458;
    // The Earth stays at the date of observation; only the Sun is moved back by the light time in
    // the loop.
    const PosCartesian<double, Km> e = engine.getPosGeometric(date, Place(NaifIdBody(399)), barycentre, Km(), models);
    double p[3] = {0, 0, 0};
    double tau = 0;
    // The first pass has tau = 0, so the single geometric pass leaves the Sun at the date itself.
    // Later passes use the tau of the pass before, and it settles quickly because the Sun moves
    // very slowly about the barycentre. Twelve passes are ample.
    for (int k = 0; k < (apparent ? 12 : 1); ++k) {
        const PosCartesian<double, Km> s = engine.getPosGeometric(
            date - ScalarQuantity<double, Day>(tau, Day()), Place(NaifIdBody(10)), barycentre, Km(), models);
        p[0] = s.x() - e.x();
        p[1] = s.y() - e.y();
        p[2] = s.z() - e.z();
        // Kilometres over km/s give seconds, and 86400 turns them into days for the date
        // subtraction: 1 au gives about 499 s, or 0.00578 day.
        tau = eraPm(p) / c / 86400;
    }
    double pn[3], r;
    eraPn(p, &r, pn);
    double direction[3];
    // The geometric case keeps this plain unit vector; with apparent set, eraAb overwrites it.
    eraCp(pn, direction);
    if (apparent) {
        const VelCartesian<double, Km, Second> v =
            engine.getVelGeometric(date, NaifIdBody(399), barycentre, Km(), Second(), models);
        // eraAb expects the observer's velocity in units of c, here about 1e-4 for the Earth's 30
        // km/s.
        double vc[3] = {v.vx() / c, v.vy() / c, v.vz() / c};
        // The third argument is the distance to the Sun in au. At 1e30 the term for the Sun's
        // gravitational potential vanishes, leaving pure special-relativistic aberration. The
        // fourth is the reciprocal of the Lorentz factor.
        eraAb(pn, vc, 1e30, std::sqrt(1 - eraPdp(vc, vc)), direction);
    }
    double rc2t[3][3], d[3];
    // The rotation is taken at the date of observation, not at the earlier date when the light
    // left the Sun.
    erfaTerrestrialAt(engine, models, date, rc2t);
    eraRxp(rc2t, direction, d);
    // Latitude is the angle from the equatorial plane at the Earth's centre, not the geodetic one.
    // Longitude comes out between -pi and pi.
    return {std::atan2(d[1], d[0]), std::atan2(d[2], std::hypot(d[0], d[1]))};
}

TEST_F(SubSolarAndEquationOfTime, ModelsAreRegistered)
{
    // The cast checks the class as well as the name: a model of another type registered under this
    // name would give a null pointer.
    EXPECT_NE(std::dynamic_pointer_cast<const SubSolarPointCenter>(engine->getModel("SubSolarPoint-Center").get()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<const EquationOfTimeHughes1989>(engine->getModel("EquationOfTime-Hughes1989").get()),
              nullptr);
}

TEST_F(SubSolarAndEquationOfTime, SubSolarPointOfTheEarthAgainstErfa)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // Equatorial radius and flattening in km; b comes to about 6356.752. They bound the distance
    // of the point from the centre.
    const double a = 6378.137, b = a * (1 - 0.0033528106647474805);
    struct Case {
        const char* name;
        std::vector<std::string> models;
        bool apparent;
    };
    // Each case pairs a model list with the matching switch of erfaSubSolar. The two must agree,
    // or the reference would hold corrections that the model leaves out.
    const Case cases[] = {{"apparent", plus(kApparent, {"SubSolarPoint-Center"}), true},
                          {"geometric", {"SubSolarPoint-Center"}, false}};
    for (const Case& c : cases) {
        const AppliedModel models = modelsOf(*engine, c.models);
        const SubSolarPointModel& model = models.getSafeSubSolarPoint();
        int checked = 0;
        double worst = 0;
        // Twenty-five dates, from 2444000 to 2461592, each 0.21 day after noon TT.
        for (double jd = 2444000.0; jd < 2462000.0; jd += 733.0) {
            const JulianDay<double, TT> tt({jd, 0.21}, TT());
            const auto [lon, lat] = erfaSubSolar(*engine, models, tt, c.apparent);
            const ResultSubSolarPoint<double> got = model.compute(tt, NaifIdBody(399), geocentre, *engine, models);
            // The remainder folds the difference into -pi to pi, so longitudes on either side of
            // the cut compare as close: 3.14 against -3.14 gives -0.003, not 6.28.
            EXPECT_NEAR(std::remainder(got.point.cvalue<0>() - lon, 2 * M_PI), 0.0, 1 * mas) << c.name << " " << jd;
            EXPECT_NEAR(got.point.cvalue<1>() - lat, 0.0, 1 * mas) << c.name << " " << jd;
            worst = std::max({worst, std::fabs(std::remainder(got.point.cvalue<0>() - lon, 2 * M_PI)),
                              std::fabs(got.point.cvalue<1>() - lat)});
            // The third coordinate is the distance from the centre in km, so a point on the
            // ellipsoid lies between the polar and the equatorial radius.
            EXPECT_GE(got.point.cvalue<2>(), b);
            EXPECT_LE(got.point.cvalue<2>(), a);
            // Seen from its own centre the Earth has no light time.
            EXPECT_EQ(got.date.date1(), tt.date1());
            EXPECT_EQ(got.date.date2(), tt.date2());

            // The same date in long double must agree to a microarcsecond, a thousand times
            // tighter than the comparison with ERFA.
            const ResultSubSolarPoint<long double> wide = model.compute(
                JulianDay<long double, TT>({jd, 0.21L}, TT()), NaifIdBody(399), geocentre, *engine, models);
            EXPECT_NEAR(double(wide.point.cvalue<0>()), got.point.cvalue<0>(), 1e-3 * mas);
            EXPECT_NEAR(double(wide.point.cvalue<1>()), got.point.cvalue<1>(), 1e-3 * mas);
            ++checked;
        }
        // Guards against a loop that checks next to nothing after a change to the range or step.
        EXPECT_GT(checked, 20);
        RecordProperty(std::string("worstMicroarcseconds_") + c.name, std::to_string(worst / mas * 1000));
    }
}

TEST_F(SubSolarAndEquationOfTime, SubSolarPointLightTimeAndFailures)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, plus(kApparent, {"SubSolarPoint-Center"}));
    const JulianDay<double, TT> tt({2451545.0, 0.25}, TT());
    // The Earth seen from Mars: the returned date is t less the light time
    // from the Earth's centre to Mars.
    const Observer mars(NaifIdBody(499), Frame(BCRF{}));
    const ResultSubSolarPoint<double> seen =
        models.getSafeSubSolarPoint().compute(tt, NaifIdBody(399), mars, *engine, models);
    const double tau = engine->getLightTimeFrom(tt, NaifIdBody(399), mars, models).data() / 86400;
    // Both sides are in days; 1e-12 day is just under a tenth of a microsecond.
    EXPECT_NEAR((tt - seen.date).data(), tau, 1e-12);
    // And the point is the Earth's sub-solar point at that date.
    const ResultSubSolarPoint<double> then = models.getSafeSubSolarPoint().compute(
        seen.date, NaifIdBody(399), Observer(NaifIdBody(399), Frame(BCRF{})), *engine, models);
    // Exact equality holds only if the view from Mars is computed at precisely the returned date,
    // with nothing else depending on the observer.
    EXPECT_EQ(seen.point.cvalue<0>(), then.point.cvalue<0>());
    EXPECT_EQ(seen.point.cvalue<1>(), then.point.cvalue<1>());
    // 0.005 day is 432 s, so a result that ignored the light time could not pass unnoticed.
    EXPECT_GT(tau, 0.005);

    // A light-time model needs the geocentric TT-TDB model.
    const AppliedModel noTTmTDB(engine->getModels(plus(kApparent, {"SubSolarPoint-Center", kEarthModel})));
    ASSERT_FALSE(noTTmTDB.find<GeocentricTTmTDBModel>());
    {
        EXPECT_EQ(messageOf<std::runtime_error>([&] {
                      noTTmTDB.getSafeSubSolarPoint().compute(tt, NaifIdBody(399), mars, *engine, noTTmTDB);
                  }),
                  "A TimeScale-GeocentricTTmTDB model should be provided.");
    }
}

TEST_F(SubSolarAndEquationOfTime, EquationOfTimeOver2000AgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, plus(kApparent, {"EquationOfTime-Hughes1989"}));
    const EquationOfTime& model = models.getSafeEquationOfTime();
    const Observer geocentre(NaifIdBody(399), Frame(GCRF{}));
    // The starting values lie far outside the real range of about 0.07 rad either way, so the
    // first row replaces both extremes.
    double largest = -1, smallest = 1, worst = 0;
    double largestJd = 0, smallestJd = 0;
    for (const EquationOfTimeRow& row : kEquationOfTime) {
        const JulianDay<double, TT> tt({row.jd1, row.jd2}, TT());
        const double e = model.compute(tt, geocentre, *engine, models).data();
        // The result is an angle reduced to the half-open range from -pi up to but not including
        // pi.
        EXPECT_GE(e, -M_PI);
        EXPECT_LT(e, M_PI);
        EXPECT_NEAR(e, row.e, 1 * msOfTime) << row.jd1 << " " << row.jd2;
        worst = std::max(worst, std::fabs(e - row.e));
        if (e > largest) {
            largest = e;
            largestJd = row.jd1 + row.jd2;
        }
        if (e < smallest) {
            smallest = e;
            smallestJd = row.jd1 + row.jd2;
        }
        const double wide =
            double(model.compute(JulianDay<long double, TT>({row.jd1, row.jd2}, TT()), geocentre, *engine, models).data());
        // The wide date is made from the same two doubles, so only the arithmetic differs; 1e-8
        // rad is about 0.14 ms of time.
        EXPECT_NEAR(wide, e, 1e-8);
    }
    RecordProperty("worstMicroseconds", std::to_string(worst / msOfTime * 1000));
    // Mean minus apparent: +14.2 min on 11 February, -16.4 min on 3 November.
    EXPECT_NEAR(largest / minuteOfTime, 14.2, 0.1);
    // The value is held to 0.1 minute but its date only to two days, since the curve is flat at an
    // extreme and neighbouring rows differ very little.
    EXPECT_NEAR(smallest / minuteOfTime, -16.4, 0.1);
    EXPECT_NEAR(largestJd, 2451586.0, 2.0);   // 2000-02-11 12h
    EXPECT_NEAR(smallestJd, 2451851.6, 2.0);  // 2000-11-03
}

TEST_F(SubSolarAndEquationOfTime, EquationOfTimeObserverAndFailures)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(*engine, plus(kApparent, {"EquationOfTime-Hughes1989"}));
    const EquationOfTime& model = models.getSafeEquationOfTime();
    const JulianDay<double, TT> tt({2451586.0, 0.0}, TT());
    const Place site(earthPlace<double>(2.0, 48.0, 0.1));
    const double local = model.compute(tt, Observer(site, Frame(LocalCelestiodeticENU{})), *engine, models).data();
    const double gcrf = model.compute(tt, Observer(site, Frame(GCRF{})), *engine, models).data();
    const double geocentric = model.compute(tt, Observer(NaifIdBody(399), Frame(GCRF{})), *engine, models).data();
    // The observer's frame must not affect the result, not even in the last bit; only the place
    // counts, as the next check shows.
    EXPECT_EQ(local, gcrf);
    EXPECT_NE(local, geocentric);
    // The Sun's horizontal parallax is about 8.8 arcseconds, or 4.3e-5 rad, which fits under this
    // bound.
    EXPECT_NEAR(local, geocentric, 1e-4); // the Sun's parallax in right ascension
    // 0.062 rad is 14.2 minutes of time, the February maximum found in the test over 2000.
    EXPECT_NEAR(geocentric, 0.062, 0.001);

    // Each of the two lists drops one correction and keeps the other, so each message can be put
    // down to a single absent model.
    const AppliedModel noAberration =
        modelsOf(*engine, {"Aberration-LightTime-Newton", "EquationOfTime-Hughes1989"});
    EXPECT_EQ(messageOf<std::runtime_error>([&] { model.compute(tt, Observer(site, GCRF{}), *engine, noAberration); }),
              "A Light Aberration model is required for the equation of time.");
    const AppliedModel noLightTime =
        modelsOf(*engine, {"Aberration-ProperDirection-Relativity1", "EquationOfTime-Hughes1989"});
    EXPECT_EQ(messageOf<std::runtime_error>([&] { model.compute(tt, Observer(site, GCRF{}), *engine, noLightTime); }),
              "A light-Time Model is required for the Light Aberration model");
}

TEST_F(SubSolarAndEquationOfTime, AirMassTowardsATarget)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Place site(earthPlace<double>(2.0, 48.0, 0.1));
    const Observer enu(site, Frame(LocalCelestiodeticENU{}));
    const AppliedModel models =
        modelsOf(*engine, plus(kApparent, {"Refraction-Bennett-G", "AirMass-Pickering2002"}));
    std::vector<JulianDay<double, TT>> dates;
    // A quarter-hour grid over one day, long enough for the Moon to be both above and below the
    // horizon at the site.
    for (int k = 0; k < 96; ++k)
        dates.emplace_back(std::array<double, 2>{2451545.0, k / 96.0}, TT());
    const std::vector<double> list = engine->getAirMass(dates, NaifIdBody(301), enu, models);
    // An ASSERT, because the loop below indexes list by the positions in dates.
    ASSERT_EQ(list.size(), dates.size());
    int above = 0, below = 0;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        engine->getPos(dates[k], NaifIdBody(301), enu, models, azEl);
        // The altitude goes to zenith distance and back to degrees. The results are compared bit
        // for bit, so a shorter route could round differently and fail.
        const double z = 1.5707963267948966 - azEl.cvalue<1>();
        const double h = 90 - 57.29577951308232 * z;
        // The formula with h in degrees: h = 30 adds about 0.114 degrees and gives an air mass
        // near 1.993. For negative h the power 1.1 is NaN, which is how a target below the horizon
        // shows up.
        const double want = 1 / std::sin((h + 244 / (165 + 47 * std::pow(h, 1.1))) * 0.017453292519943295);
        const double one = engine->getAirMass(dates[k], NaifIdBody(301), enu, models);
        // NaN never equals itself, so these dates need isnan where the others use exact equality.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(one));
            EXPECT_TRUE(std::isnan(list[k]));
            ++below;
        } else {
            EXPECT_EQ(one, want);
            EXPECT_EQ(list[k], want);
            EXPECT_GE(one, 1.0);
            ++above;
        }
    }
    // Both branches must have run on more than ten of the 96 dates, or one side of the horizon
    // would go almost untested.
    EXPECT_GT(above, 10);
    EXPECT_GT(below, 10);
    // An empty list of dates gives an empty result and no exception.
    EXPECT_TRUE(engine->getAirMass(std::vector<JulianDay<double, TT>>{}, NaifIdBody(301), enu, models).empty());

    const AppliedModel noAirMass = modelsOf(*engine, plus(kApparent, {"Refraction-Bennett-G"}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getAirMass(dates[0], NaifIdBody(301), enu, noAirMass); }),
              "A AirMass model should be provided.");
    // The opposite gap: the air-mass model is present and its refraction model is not. This goes
    // through the list form, the case before through the single date.
    const AppliedModel noRefraction = modelsOf(*engine, plus(kApparent, {"AirMass-Pickering2002"}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getAirMass(dates, NaifIdBody(301), enu, noRefraction); }),
              "The model AirMass-Pickering2002 requires a refraction model");
    // A failing position query is reported before the missing air-mass model.
    const AppliedModel none(engine->getModels({kEarthModel, kUT1mTT}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine->getAirMass(dates[0], NaifIdBody(301), enu, none); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
}

} // namespace
} // namespace ambrix::test
