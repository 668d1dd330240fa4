// Earth rotation angle, equations of the origins and of the equinoxes, mean,
// apparent and local sidereal times and nutation angles of the three IAU Earth
// models with UT1 from the C04 table, against the ERFA routines called here at
// the same TT and UT1 dates; the reduction of the equation of the origins and
// of the local sidereal time; the failures; the date lists with the parallel
// switch on and off.
#include "geometrytimesupport.h"

#include "base/observatorycode.h"
#include "base/place.h"
#include "base/posforms.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "data/filereadereop.h"
#include "timescale/converttimescalemodels.h"

#include "budgetscope.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kTwoPi = 6.283185307179586;
using Radians = ScalarQuantity<double, Radian>;
using TTDate = JulianDay<double, TT>;

class SiderealTime : public GeometryTimeEngines<true> {
protected:
    // The 50 dates: every 453rd row of the C04 table (1962-01-01 to
    // 2022-10-17) at its TT date, shifted by a varying time of day.
    std::vector<TTDate> fiftyDates() const
    {
        // The last index used is 453 * 49 = 22197, so the table needs at least 22198 rows. With a
        // shorter one, at() throws and does not read past the end.
        const auto& rows = engine->getDataManager().getPtrEopProvider()->getEvaluator()->getDatesTT();
        std::vector<TTDate> dates;
        for (int k = 0; k < 50; ++k) {
            // The shift stays below one day: k = 8 gives 1.1032 and so 0.1032. Most dates thus
            // fall between two table rows, and the comparisons also cover interpolated UT1 values.
            const double shift = std::fmod(0.1379 * k, 1.0);
            dates.push_back(rows.at(453 * static_cast<std::size_t>(k)) + ScalarQuantity<double, Day>(shift, Day()));
        }
        return dates;
    }
};

// Strips the unit, so that whole lists can be compared as vectors of doubles, which checks length
// and values in one step.
std::vector<double> values(const std::vector<Radians>& angles)
{
    std::vector<double> out;
    for (const Radians& a : angles)
        out.push_back(a.data());
    return out;
}

// Writes the pairs one after the other: (a, b), (c, d) becomes a, b, c, d. Equal vectors therefore
// mean that both angles agree at the same dates.
std::vector<double> values(const std::vector<std::tuple<Radians, Radians>>& pairs)
{
    std::vector<double> out;
    for (const auto& [first, second] : pairs) {
        out.push_back(first.data());
        out.push_back(second.data());
    }
    return out;
}

// ERFA's angles of one IAU variant at the TT date t and the UT1 date u.
struct ErfaAngles {
    // All angles are in radians: dpsi and deps are the nutation in longitude and in obliquity, ee
    // the equation of the equinoxes and eo the equation of the origins.
    double era, gmst, gast, ee, eo, dpsi, deps;
};

struct VariantCase {
    const char* model;
    // The function must belong to the same IAU variant as the model name beside it, since its
    // results are the expected values for that model.
    ErfaAngles (*angles)(const TTDate& t, const JulianDay<double, UT1>& u);
};

ErfaAngles erfa2000A(const TTDate& t, const JulianDay<double, UT1>& u)
{
    ErfaAngles a{};
    a.era = eraEra00(u.date1(), u.date2());
    a.gmst = eraGmst00(u.date1(), u.date2(), t.date1(), t.date2());
    a.gast = eraGst00a(u.date1(), u.date2(), t.date1(), t.date2());
    a.ee = eraEe00a(t.date1(), t.date2());
    // The equation of the origins is the rotation angle minus the apparent sidereal time. Both are
    // reduced to [0, 2 pi), so the plain difference can be off by a whole turn, which the
    // remainder removes.
    a.eo = std::remainder(a.era - a.gast, kTwoPi);
    eraNut00a(t.date1(), t.date2(), &a.dpsi, &a.deps);
    return a;
}

ErfaAngles erfa2000B(const TTDate& t, const JulianDay<double, UT1>& u)
{
    ErfaAngles a{};
    a.era = eraEra00(u.date1(), u.date2());
    a.gmst = eraGmst00(u.date1(), u.date2(), t.date1(), t.date2());
    // This routine takes only the UT1 date and uses it in the precession and nutation terms as
    // well, where the 2000A routine takes TT. The 69 s between the two dates change the precession
    // term by about 5e-10 rad, far more than the tolerance of 1e-12, so the engine has to make the
    // same substitution to agree.
    a.gast = eraGst00b(u.date1(), u.date2());
    a.ee = eraEe00b(t.date1(), t.date2());
    a.eo = std::remainder(a.era - a.gast, kTwoPi);
    eraNut00b(t.date1(), t.date2(), &a.dpsi, &a.deps);
    return a;
}

ErfaAngles erfa2006A(const TTDate& t, const JulianDay<double, UT1>& u)
{
    ErfaAngles a{};
    a.era = eraEra00(u.date1(), u.date2());
    a.gmst = eraGmst06(u.date1(), u.date2(), t.date1(), t.date2());
    a.gast = eraGst06a(u.date1(), u.date2(), t.date1(), t.date2());
    a.ee = eraEe06a(t.date1(), t.date2());
    // ERFA gives this quantity directly for the 2006 model. It is not formed from two reduced
    // angles, so no remainder is needed, and it checks the engine's difference independently.
    a.eo = eraEo06a(t.date1(), t.date2());
    eraNut06a(t.date1(), t.date2(), &a.dpsi, &a.deps);
    return a;
}

const VariantCase kVariants[] = {
    {"OrientationBody-Earth-IAU2000A", erfa2000A},
    {"OrientationBody-Earth-IAU2000B", erfa2000B},
    {"OrientationBody-Earth-IAU2006A", erfa2006A},
};

TEST_F(SiderealTime, C04UT1AtTheTableRows)
{
    // The UT1 of the comparisons is the C04 value: at a row's TT date,
    // UT1 - TT = (UT1 - UTC) - (TAI - UTC) - 32.184 s.
    const EopProvider& provider = *engine->getDataManager().getPtrEopProvider();
    const auto& columns = provider.getEopTable().getColumnData();
    const auto& utc = provider.getEopTable().getDates();
    const auto& rows = provider.getEvaluator()->getDatesTT();
    const AppliedModel models = modelsOf(*engine, {kIAU2006A, kUT1C04});
    for (int k = 0; k < 50; ++k) {
        // These are the row indices of fiftyDates, but without the time shift: at a row's own date
        // the interpolation has to return the tabulated value.
        const std::size_t i = 453 * static_cast<std::size_t>(k);
        const GregorianCalendarDateRaw d = utc.at(i).data();
        double dat = 0;
        // A status other than 0 means that ERFA doubts or rejects the date, and the expected value
        // below would then be worthless. Before 1972 TAI - UTC was not a whole number of seconds
        // and drifted with the date, so it is requested for the row's own day.
        ASSERT_EQ(eraDat(d.year, d.month, d.day, 0.0, &dat), 0);
        // Column 6 is used as UT1 - UTC in seconds. With -0.2 s there and TAI - UTC = 37 s, the
        // expected value is -0.2 - (37 + 32.184) = -69.384 s.
        const double expected = columns[6].at(i) - (dat + 32.184);
        const JulianDay<double, UT1> u = convertTimeScale(rows[i], UT1(), models.getSafeUT1mTT());
        // The TT numbers are relabelled as UT1 without a shift, so that both dates have the same
        // scale and can be subtracted. Their difference in days is then UT1 - TT, and 86400 turns
        // it into seconds.
        EXPECT_NEAR((u - JulianDay<double, UT1>(rows[i].data(), UT1())).data() * 86400, expected, 1e-9) << i;
    }
}

TEST_F(SiderealTime, AnglesOfTheThreeVariantsAgreeWithErfa)
{
    const std::vector<TTDate> dates = fiftyDates();
    // Code 000 is Greenwich with longitude zero, so the local apparent sidereal time must equal
    // the Greenwich one; this is compared exactly below.
    const Observer greenwich(Place(ObservatoryCode{"000"}), Frame(LocalCelestiodeticENU{}));
    for (const VariantCase& variant : kVariants) {
        SCOPED_TRACE(variant.model);
        const AppliedModel models = modelsOf(*engine, {variant.model, kUT1C04});
        const auto era = engine->getEarthRotationAngle(dates, models);
        const auto eo = engine->getEquationOfTheOrigins(dates, models);
        const auto ee = engine->getEquationOfTheEquinoxes(dates, Radian(), models);
        const auto gmst = engine->getGreenwichMeanSiderealTime(dates, Radian(), models);
        const auto gast = engine->getGreenwichApparentSiderealTime(dates, Radian(), models);
        const auto last = engine->getLocalApparentSiderealTime(dates, greenwich, Radian(), models);
        const auto nutation = engine->getNutationAngle(dates, Radian(), models);
        ASSERT_EQ(era.size(), dates.size());
        ASSERT_EQ(eo.size(), dates.size());
        ASSERT_EQ(ee.size(), dates.size());
        ASSERT_EQ(gmst.size(), dates.size());
        ASSERT_EQ(gast.size(), dates.size());
        ASSERT_EQ(last.size(), dates.size());
        ASSERT_EQ(nutation.size(), dates.size());
        double worst = 0;
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const TTDate& t = dates[k];
            // The UT1 date comes from the same model that the engine uses, so an error of UT1
            // itself would cancel here. The table values are checked in the test above.
            const JulianDay<double, UT1> u = convertTimeScale(t, UT1(), models.getSafeUT1mTT());
            const ErfaAngles expected = variant.angles(t, u);
            // The differences are taken without removing whole turns. The engine must therefore
            // return its angles in the same range as ERFA, not just modulo 2 pi.
            const double errors[] = {
                era[k].data() - expected.era,
                eo[k].data() - expected.eo,
                ee[k].data() - expected.ee,
                gmst[k].data() - expected.gmst,
                gast[k].data() - expected.gast,
                std::get<0>(nutation[k]).data() - expected.dpsi,
                std::get<1>(nutation[k]).data() - expected.deps,
            };
            for (double e : errors)
                worst = std::max(worst, std::fabs(e));
            // Exact equality means that adding a zero longitude and reducing again leaves the bits
            // as they are. The two lines after it ask the same of the single-date forms.
            EXPECT_EQ(last[k].data(), gast[k].data()) << k;
            EXPECT_EQ(engine->getEarthRotationAngle(t, models).data(), era[k].data()) << k;
            EXPECT_EQ(engine->getGreenwichApparentSiderealTime(t, Radian(), models).data(), gast[k].data()) << k;
            EXPECT_GE(era[k].data(), 0.0);
            EXPECT_LT(era[k].data(), kTwoPi);
            EXPECT_GE(gast[k].data(), 0.0);
            EXPECT_LT(gast[k].data(), kTwoPi);
        }
        EXPECT_LT(worst, 1e-12);
    }
}

// The first date of 2020-06-01 (10 s steps) at which the apparent sidereal
// time has wrapped to a small value while the rotation angle is still just
// below a whole turn (the equation of the origins is then about -0.0045 rad).
TTDate straddlingDate(const Ambrix& engine, const AppliedModel& models)
{
    // In one step of 10 s the angles advance by about 7.3e-4 rad. The window sought is as wide as
    // the equation of the origins, about 0.0045 rad, or six steps, so the search cannot jump over
    // it.
    for (int s = 0; s < 8640; ++s) {
        const TTDate t({2459001.0, s / 8640.0}, TT());
        const double era = engine.getEarthRotationAngle(t, models).data();
        const double gast = engine.getGreenwichApparentSiderealTime(t, Radian(), models).data();
        // The limits can be generous because the two angles differ by only 0.0045 rad apart from
        // whole turns: both conditions hold together only when one angle has wrapped and the other
        // has not.
        if (era > 6.0 && gast < 0.1)
            return t;
    }
    // When no date is found, a default date is returned; the callers reject it with isFinite()
    // before using it.
    return TTDate();
}

TEST_F(SiderealTime, EquationOfTheOriginsIsSmallAlsoWhenTheAnglesStraddleZero)
{
    const AppliedModel models = modelsOf(*engine, {kIAU2006A, kUT1C04});
    const TTDate t = straddlingDate(*engine, models);
    ASSERT_TRUE(t.isFinite());
    const double era = engine->getEarthRotationAngle(t, models).data();
    const double gast = engine->getGreenwichApparentSiderealTime(t, Radian(), models).data();
    EXPECT_GT(era - gast, 6.2); // the raw difference jumps by a whole turn
    const std::vector<Radians> eo = engine->getEquationOfTheOrigins({t}, models);
    ASSERT_EQ(eo.size(), 1u);
    // The engine's value is compared with ERFA's direct routine, which does not go through the two
    // wrapped angles.
    EXPECT_NEAR(eo[0].data(), eraEo06a(t.date1(), t.date2()), 1e-12);
    // Traced with numbers: a rotation angle of 6.2795 and a sidereal time of 0.0008 differ by
    // 6.2787, and taking off 2 pi leaves -0.0045.
    EXPECT_NEAR(eo[0].data(), era - gast - kTwoPi, 1e-15);
    // The bounds follow from the precession since 2000: about 4612 arcsec per century over 0.204
    // centuries is 941 arcsec, or 0.00456 rad, with a minus sign. Nutation changes this by much
    // less than the margin.
    EXPECT_LT(eo[0].data(), -0.004);
    EXPECT_GT(eo[0].data(), -0.005);
}

Observer at(const Place& place) { return Observer(place, Frame(LocalCelestiodeticENU{})); }

// Builds a place on the WGS84 ellipsoid, 0.1 km above it, with the longitude in a unit chosen at
// run time. Only the longitude matters for the local sidereal time; latitude and height just
// complete the position.
Place onEarth(double lon, Unit::eUnit unit, double latDeg = 45.0)
{
    using A = Angle<double>;
    const A longitude(A::value_type(std::in_place_index<0>, lon), UnitAngle(unit));
    const A latitude(A::value_type(std::in_place_index<0>, latDeg), UnitAngle(Unit::eUnit::Deg));
    return Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
        {longitude, latitude, ScalarQuantity<double, UnitSignedDistance>(0.1, UnitSignedDistance(Unit::eUnit::Km))},
        CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399))));
}

struct LocalCase {
    const char* name;
    Place place;
    // A whole turn is already included where the sum would fall below zero, so the test adds this
    // value without any reduction of its own.
    double eastRadians; // what is added to GAST before the reduction
};

TEST_F(SiderealTime, LocalSiderealTimeAddsTheEastLongitudeAndReducesIntoOneTurn)
{
    const AppliedModel models = modelsOf(*engine, {kIAU2006A, kUT1C04});
    // GAST about 0.003 rad: a west longitude wraps below zero.
    const TTDate t = straddlingDate(*engine, models);
    ASSERT_TRUE(t.isFinite());
    const double gast = engine->getGreenwichApparentSiderealTime(t, Radian(), models).data();
    // The expected values below rely on a small GAST. If it were above 0.1745 rad, 10 degrees west
    // would no longer wrap, and the added 2 pi would be wrong.
    ASSERT_LT(gast, 0.1);
    const double tenDegrees = 0.17453292519943295;
    // For a GAST of 0.003, 10 degrees west gives 0.003 - 0.1745 + 6.2832 = 6.1117. The place at
    // 350 degrees reaches the same value from above without wrapping, so its entry is the same.
    const LocalCase cases[] = {
        {"10 deg west", onEarth(-10.0, Unit::eUnit::Deg), -tenDegrees + kTwoPi},
        {"10 deg east", onEarth(10.0, Unit::eUnit::Deg), tenDegrees},
        {"350 deg in Deg360", onEarth(350.0, Unit::eUnit::Deg360), -tenDegrees + kTwoPi},
        {"-0.5 rad", onEarth(-0.5, Unit::eUnit::Rad), -0.5 + kTwoPi},
        {"code 000", Place(ObservatoryCode{"000"}), 0.0},
        {"code 005 at 2.231 deg", Place(ObservatoryCode{"005"}), 2.231 * 0.017453292519943295},
    };
    for (const LocalCase& c : cases) {
        const auto last = engine->getLocalApparentSiderealTime({t}, at(c.place), Radian(), models);
        ASSERT_EQ(last.size(), 1u) << c.name;
        EXPECT_NEAR(last[0].data(), gast + c.eastRadians, 1e-14) << c.name;
        EXPECT_GE(last[0].data(), 0.0) << c.name;
        EXPECT_LT(last[0].data(), kTwoPi) << c.name;
    }
    // The observer's frame is not used.
    EXPECT_EQ(engine->getLocalApparentSiderealTime({t}, Observer(Place(ObservatoryCode{"005"}), Frame(BCRF{})),
                                                   Radian(), models)[0]
                  .data(),
              engine->getLocalApparentSiderealTime({t}, at(Place(ObservatoryCode{"005"})), Radian(), models)[0].data());
    // A huge longitude is reduced at once, not turn by turn.
    const auto huge = engine->getLocalApparentSiderealTime({t}, at(onEarth(1e300, Unit::eUnit::Rad)), Radian(), models);
    // Neighbouring doubles near 1e300 are far more than 2 pi apart, so the reduced value carries
    // no usable angle. Only its range can be checked.
    EXPECT_GE(huge[0].data(), 0.0);
    EXPECT_LT(huge[0].data(), kTwoPi);
    const auto nan = engine->getLocalApparentSiderealTime(
        {t}, at(onEarth(std::numeric_limits<double>::quiet_NaN(), Unit::eUnit::Rad)), Radian(), models);
    // A longitude that is not a number has to come through as NaN, without an exception.
    EXPECT_TRUE(std::isnan(nan[0].data()));
}

TEST_F(SiderealTime, UT1ModelMovesTheRotationAnglesOnly)
{
    const std::vector<TTDate> dates = fiftyDates();
    const AppliedModel c04 = modelsOf(*engine, {kIAU2006A, kUT1C04});
    const AppliedModel fixed = modelsOf(*engine, {kIAU2006A, kUT1Fixed});
    // Counts the dates at which two lists differ. The comparison yields 0 or 1, so 50 means that
    // all dates changed and 0 that none did.
    const auto differ = [](const std::vector<Radians>& a, const std::vector<Radians>& b) {
        int count = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            count += a[k].data() != b[k].data();
        return count;
    };
    EXPECT_EQ(differ(engine->getEarthRotationAngle(dates, c04), engine->getEarthRotationAngle(dates, fixed)), 50);
    EXPECT_EQ(differ(engine->getGreenwichMeanSiderealTime(dates, Radian(), c04),
                     engine->getGreenwichMeanSiderealTime(dates, Radian(), fixed)),
              50);
    EXPECT_EQ(differ(engine->getGreenwichApparentSiderealTime(dates, Radian(), c04),
                     engine->getGreenwichApparentSiderealTime(dates, Radian(), fixed)),
              50);
    // The equation of the equinoxes depends on TT alone, so exchanging the UT1 model must not
    // change a single bit. The same holds for the nutation angles below.
    EXPECT_EQ(differ(engine->getEquationOfTheEquinoxes(dates, Radian(), c04),
                     engine->getEquationOfTheEquinoxes(dates, Radian(), fixed)),
              0);
    EXPECT_EQ(values(engine->getNutationAngle(dates, Radian(), c04)),
              values(engine->getNutationAngle(dates, Radian(), fixed)));
    // With a fixed UT1 - TT the UT1 date is TT - 69.184 s.
    const JulianDay<double, UT1> u = JulianDay<double, UT1>(dates[7].data(), UT1()) +
                                     ScalarQuantity<double, Second>(-69.184, Second());
    EXPECT_EQ(engine->getEarthRotationAngle(dates[7], fixed).data(), eraEra00(u.date1(), u.date2()));
}

struct FailureCase {
    const char* name;
    std::vector<const char*> models;
    bool malformedDate;
    const char* eraGmstGastEoLast; // the five queries that need UT1
    // These two queries need no UT1, so their result can differ from the one above: without a UT1
    // - TT model they still succeed.
    const char* eeNutation;
};

TEST_F(SiderealTime, FailuresOfTheModelsAndOfTheDate)
{
    // A single thing is wrong in each case. The malformed date is given all the models it needs,
    // so the date is the only possible reason for the failure.
    const FailureCase cases[] = {
        {"no Earth model", {kUT1C04}, false, "A OrientationBody model should be provided.",
         "A OrientationBody model should be provided."},
        {"no UT1-TT model", {kIAU2006A}, false, "A TimeScale-UT1mTT model should be provided.", "no exception"},
        {"malformed date", {kIAU2006A, kUT1C04}, true,
         "include/timescale/juliandayraw (83): jdr[1]=1.250000 is not in range [0.0:1.0[",
         "include/timescale/juliandayraw (83): jdr[1]=1.250000 is not in range [0.0:1.0["},
    };
    const Observer site = at(Place(ObservatoryCode{"000"}));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AppliedModel models(engine->getModels(std::vector<std::string>(c.models.begin(), c.models.end())));
        // The date is built before the calls under test, so a fraction of 1.25 is accepted here
        // and rejected only when a query uses it.
        const std::vector<TTDate> dates = {TTDate({2451545.0, c.malformedDate ? 1.25 : 0.25}, TT())};
        const bool logic = c.malformedDate;
        // The two kinds of failure have different exception types: a missing model raises a
        // runtime_error, a malformed date a logic_error. Catching the expected type checks that as
        // well as the text.
        const auto message = [logic](auto action) {
            return logic ? messageOf<std::logic_error>(action) : messageOf<std::runtime_error>(action);
        };
        EXPECT_EQ(message([&] { engine->getEarthRotationAngle(dates, models); }), c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getEarthRotationAngle(dates[0], models); }), c.eraGmstGastEoLast);
        // The equation of the origins needs the UT1 model too, because it is formed from the
        // rotation angle and the apparent sidereal time.
        EXPECT_EQ(message([&] { engine->getEquationOfTheOrigins(dates, models); }), c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getGreenwichMeanSiderealTime(dates, Radian(), models); }),
                  c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getGreenwichApparentSiderealTime(dates, Radian(), models); }),
                  c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getGreenwichApparentSiderealTime(dates[0], Radian(), models); }),
                  c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getLocalApparentSiderealTime(dates, site, Radian(), models); }),
                  c.eraGmstGastEoLast);
        EXPECT_EQ(message([&] { engine->getEquationOfTheEquinoxes(dates, Radian(), models); }), c.eeNutation);
        EXPECT_EQ(message([&] { engine->getNutationAngle(dates, Radian(), models); }), c.eeNutation);
    }
    // An empty list consults no model.
    const AppliedModel none;
    // The vector type is spelled out here and for the apparent sidereal time because these two
    // also have a single-date form, which a bare {} could match.
    EXPECT_TRUE(engine->getEarthRotationAngle(std::vector<TTDate>{}, none).empty());
    EXPECT_TRUE(engine->getEquationOfTheOrigins({}, none).empty());
    EXPECT_TRUE(engine->getEquationOfTheEquinoxes({}, Radian(), none).empty());
    EXPECT_TRUE(engine->getGreenwichMeanSiderealTime({}, Radian(), none).empty());
    EXPECT_TRUE(engine->getGreenwichApparentSiderealTime(std::vector<TTDate>{}, Radian(), none).empty());
    EXPECT_TRUE(engine->getLocalApparentSiderealTime({}, site, Radian(), none).empty());
    EXPECT_TRUE(engine->getNutationAngle({}, Radian(), none).empty());
}

TEST_F(SiderealTime, LocalSiderealTimeNeedsACelestiodeticPlace)
{
    // The models are complete and the date is valid, so only the place can make the calls fail.
    const AppliedModel models = modelsOf(*engine, {kIAU2006A, kUT1C04});
    const std::vector<TTDate> dates = {TTDate({2451545.0, 0.25}, TT())};
    // The centre of the Earth has no longitude to add to the Greenwich time, and the unknown code
    // cannot be turned into one. The two cases have different messages, so a caller can tell them
    // apart.
    const struct {
        const char* name;
        Place place;
        const char* message;
    } cases[] = {
        {"body centre", Place(NaifIdBody(399)), "The observer should have a celestiodetic position"},
        {"unknown code", Place(ObservatoryCode{"ZZZ"}), "IAU/MPC observatory code 'ZZZ' is not available or unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { engine->getLocalApparentSiderealTime(dates, at(c.place), Radian(), models); }),
                  c.message)
            << c.name;
}

TEST_F(SiderealTime, DateListsIdenticalWithTheSwitchOnAndOff)
{
    // The comparison is meaningful only if one engine really has the parallel policy and the other
    // does not.
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    // Four blocks of 125 dates.
    const testing::BudgetScope budget(4);
    std::vector<TTDate> dates;
    // The dates run from 2444000 to about 2458471, inside the span of the C04 table, so that the
    // UT1 model can serve all of them.
    for (int k = 0; k < 500; ++k)
        dates.push_back(TTDate({2444000.0 + 29 * k, std::fmod(0.0137 * k, 1.0)}, TT()));
    const Observer site = at(Place(ObservatoryCode{"005"}));
    for (const VariantCase& variant : kVariants) {
        SCOPED_TRACE(variant.model);
        // The models are requested from the engine that will use them, one set for each, under the
        // same names.
        const AppliedModel a = modelsOf(*engine, {variant.model, kUT1C04});
        const AppliedModel b = modelsOf(*sequential, {variant.model, kUT1C04});
        // Vectors of doubles are compared exactly, so a date put in the wrong place by the blocks
        // would show as well as a change in the last bit.
        EXPECT_EQ(values(engine->getEarthRotationAngle(dates, a)),
                  values(sequential->getEarthRotationAngle(dates, b)));
        EXPECT_EQ(values(engine->getEquationOfTheOrigins(dates, a)),
                  values(sequential->getEquationOfTheOrigins(dates, b)));
        EXPECT_EQ(values(engine->getEquationOfTheEquinoxes(dates, Radian(), a)),
                  values(sequential->getEquationOfTheEquinoxes(dates, Radian(), b)));
        EXPECT_EQ(values(engine->getGreenwichMeanSiderealTime(dates, Radian(), a)),
                  values(sequential->getGreenwichMeanSiderealTime(dates, Radian(), b)));
        EXPECT_EQ(values(engine->getGreenwichApparentSiderealTime(dates, Radian(), a)),
                  values(sequential->getGreenwichApparentSiderealTime(dates, Radian(), b)));
        EXPECT_EQ(values(engine->getLocalApparentSiderealTime(dates, site, Radian(), a)),
                  values(sequential->getLocalApparentSiderealTime(dates, site, Radian(), b)));
        EXPECT_EQ(values(engine->getNutationAngle(dates, Radian(), a)),
                  values(sequential->getNutationAngle(dates, Radian(), b)));
    }
}

} // namespace
} // namespace ambrix::test
