// The Earth-orientation and time-scale outputs: columns, units and printing,
// refusals, then CIP X, Y, s and the nutation of the three IAU models against
// ERFA called here, TT-TDB against eraDtdb and TT-UT1 against the C04 and
// leap-second files read here.
#include "earthtimesupport.h"

#include "models/orientationbodyearthiau.h"
#include "tablegenerator/output/outputearthorientation.h"
#include "tablegenerator/output/outputtimescale.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// One arcsecond, pi / 648000. The tolerances below are multiples of it: 1e-6 * kArcsec is about
// 4.8e-12 radians.
constexpr double kArcsec = 4.84813681109536e-06; // radians

// The whole date goes into the first part. A double near 2.45 million has a spacing of about
// 4.7e-10 day, or 40 microseconds, so this suits chosen dates but not an offset in seconds that
// must be kept exactly.
JulianDay<double, TT> ttDay(double jd) { return JulianDay<double, TT>(jd, 0.0); }

// Both ends are J2000.0 although the date lists below span decades; the expected values are worked
// out from the dates alone.
const BoundDates kBounds{ttDay(2451545.0), ttDay(2451545.0)};

TEST(EarthOrientationOutputs, ColumnsUnitsAndFormats)
{
    // The expected vectors hold one entry per result column: three for CIPXYs, two for
    // NutationAngle.
    const struct {
        const char* element;
        std::vector<std::string> units, formats, names;
    } cases[] = {
        {R"({"type": "CIPXYs"})", {"Arcsec", "Arcsec", "Arcsec"}, {"%10.5fN", " %10.5fN", " %10.5fN"},
         {"CIP-X", "CIP-Y", "CIP-s"}},
        // "Deg" prints like "Arcsec": the built-in formats, leading blanks kept.
        {R"({"type": "CIPXYs", "unit": ["Deg", "Deg", "Deg"]})", {"Deg", "Deg", "Deg"},
         {"%10.5fN", " %10.5fN", " %10.5fN"}, {"CIP-X", "CIP-Y", "CIP-s"}},
        {R"({"type": "NutationAngle"})", {"Deg", "Deg"}, {"%11.6fN", "%11.6fN"}, {"Nutation-dpsi", "Nutation-deps"}},
    };
    for (const auto& c : cases) {
        const auto output = readOutput(c.element);
        EXPECT_EQ(output->getUnits(), c.units) << c.element;
        EXPECT_EQ(output->getFormats(), c.formats) << c.element;
        EXPECT_EQ(output->getNames(), c.names) << c.element;
        // The number of columns announced must match the number of units, since units, formats and
        // names are paired with the columns by index.
        EXPECT_EQ(output->getResultColumnCount(), c.units.size()) << c.element;
    }
    // "DMS360" replaces them by its own default format.
    const auto dms = readOutput(R"({"type": "CIPXYs", "unit": ["DMS360", "DMS360", "DMS360"]})");
    // The expected format is taken from the default map and not spelled out, so this check follows
    // a change of the map.
    const std::string dmsFormat = tablegenerator::OutputBase::getDefaultMapFormat().at("DMS360");
    EXPECT_EQ(dms->getFormats(), (std::vector<std::string>{dmsFormat, dmsFormat, dmsFormat}));
    // One unit per column is required, and the short list is refused while reading, before any
    // date is computed.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "NutationAngle", "unit": ["Deg"]})"); }),
              "For output: NutationAngle, unit must be an array of 2 elements");
}

TEST(EarthOrientationOutputs, PrintedColumnsEmptyListsAndMissingModel)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const auto printed = computeRequest(
        engine, noTargetRequest(R"(["OrientationBody-Earth-IAU2006A"])", {"2451545.0"}, "JD", "TT",
                                R"({"type": "CIPXYs"}, {"type": "NutationAngle"})"));
    // Column 0 is the date. CIPXYs fills columns 1 to 3 and NutationAngle follows from 4, so
    // column 4 is dpsi.
    const std::vector<std::string> x = printedColumn(printed, 1), y = printedColumn(printed, 2),
                                   s = printedColumn(printed, 3), dpsi = printedColumn(printed, 4);
    ASSERT_EQ(x.size(), 1u);
    // X about -0.0167 arcsec... printed in ten characters, Y and s after one blank.
    EXPECT_EQ(x[0].size(), 10u) << x[0];
    EXPECT_EQ(y[0].size(), 11u) << y[0];
    // One blank is the literal one in " %10.5fN", the other is padding: a number such as -6.12345
    // fills eight of the ten places. The N of the format does not appear in the text.
    EXPECT_EQ(y[0].substr(0, 2), "  ") << y[0];
    EXPECT_EQ(s[0].size(), 11u) << s[0];
    EXPECT_EQ(dpsi[0].size(), 11u) << dpsi[0];

    // No Earth model: empty lists still give their columns, a date fails.
    const AppliedModel none(engine.getModels({"TimeScale-GeocentricTTmTDB-SOFA"}));
    for (const char* element : {R"({"type": "CIPXYs"})", R"({"type": "NutationAngle"})"}) {
        VectorResultComputation empty;
        // With no dates the model is not asked for, so the call succeeds and appends its columns
        // without cells.
        readOutput(element)->vcompute(engine, {}, kBounds, none, empty);
        EXPECT_EQ(empty.columns.size(), std::string(element).find("CIP") != std::string::npos ? 3u : 2u);
        for (const auto& column : empty.columns)
            EXPECT_TRUE(column.cells.empty());
        VectorResultComputation failed;
        // The same call with one date needs the model, and has to fail before it appends anything.
        EXPECT_EQ(messageOf([&] { readOutput(element)->vcompute(engine, {ttDay(2451545.0)}, kBounds, none, failed); }),
                  "A OrientationBody model should be provided.");
        EXPECT_TRUE(failed.columns.empty());
    }
    // A unit that is no angle: refused, nothing appended.
    const AppliedModel earth(engine.getModels({"OrientationBody-Earth-IAU2006A"}));
    VectorResultComputation km;
    EXPECT_NE(messageOf([&] {
                  // "Km" stands behind a valid "Deg", so the check for empty columns also covers
                  // the first column, which must not stay behind when the second is refused.
                  readOutput(R"({"type": "NutationAngle", "unit": ["Deg", "Km"], "format": ["%9.3fN", "%9.3fN"]})")
                      ->vcompute(engine, {ttDay(2451545.0)}, kBounds, earth, km);
              }).find("Unit Km is not in the list"),
              std::string::npos);
    EXPECT_TRUE(km.columns.empty());
}

// ERFA's X, Y (with the model's C04 offsets added) and s of them, and its nutation.
struct ErfaEarth {
    // Takes the two parts of the TT date and returns X, Y and s. Its s belongs to X and Y without
    // offsets, so the test replaces it.
    void (*xys)(double, double, double*, double*, double*);
    // Gives s for an X and Y passed in, which is what allows it to be evaluated after the C04
    // offsets have been added.
    double (*s)(double, double, double, double);
    void (*nutation)(double, double, double*, double*);
};

TEST(EarthOrientationOutputs, TwoHundredDatesAgainstErfa)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    VectorDates dates;
    // Dividing by 199 puts the last of the 200 dates on the end of the span; the step is 35335 /
    // 199, about 177.6 days.
    for (int k = 0; k < 200; ++k)
        dates.push_back(ttDay(2437665.5 + k * (2473000.5 - 2437665.5) / 199.0)); // 1962-01-01 to 2059
    const struct {
        const char* model;
        ErfaEarth erfa;
    } models[] = {
        {"OrientationBody-Earth-IAU2000A", {&eraXys00a, &eraS00, &eraNut00a}},
        {"OrientationBody-Earth-IAU2000B", {&eraXys00b, &eraS00, &eraNut00b}},
        {"OrientationBody-Earth-IAU2006A", {&eraXys06a, &eraS06, &eraNut06a}},
    };
    // The tail of a CIPXYs element, with the closing brace that the text in front of it lacks. In
    // radians the cells can be compared with ERFA's values without conversion.
    const std::string radians = R"(, "unit": ["Rad", "Rad", "Rad"], "format": ["%.15fN", "%.15fN", "%.15fN"]})";
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        const AppliedModel applied(engine.getModels({m.model}));
        VectorResultComputation result;
        readOutput(R"({"type": "CIPXYs")" + radians)->vcompute(engine, dates, kBounds, applied, result);
        // Appends to the same result, so columns 0 to 2 are X, Y and s, and columns 3 and 4 are
        // dpsi and deps.
        readOutput(R"({"type": "NutationAngle", "unit": ["Rad", "Rad"], "format": ["%.15fN", "%.15fN"]})")
            ->vcompute(engine, dates, kBounds, applied, result);
        ASSERT_EQ(result.columns.size(), 5u);
        // A cast to a reference throws std::bad_cast if the engine supplied another kind of model,
        // which ends the test instead of comparing the wrong thing.
        const auto& earth = dynamic_cast<const OrientationBodyEarth&>(applied.getSafeOrientationBodyEarth());
        int withOffsets = 0;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const JulianDay<double, TT>& t = dates[i];
            double X = 0, Y = 0, s = 0, dpsi = 0, deps = 0;
            m.erfa.xys(t.date1(), t.date2(), &X, &Y, &s);
            // The function pointer identifies the 2006A row of the table; the two 2000 models keep
            // the X and Y of their own xys function.
            if (m.erfa.xys == &eraXys06a) {
                // The 2006A model follows the X, Y series (eraXy06); ERFA's
                // route through the matrix (eraXys06a) differs from it by up
                // to 1.7e-6 arcsec over the century.
                double seriesX = 0, seriesY = 0;
                eraXy06(t.date1(), t.date2(), &seriesX, &seriesY);
                // The two routes may differ by more than the 1e-6 arcsec allowed for the columns,
                // so X and Y must be replaced. These two checks keep the replacement honest: it
                // may move them by 2e-6 arcsec at most.
                EXPECT_NEAR(seriesX, X, 2e-6 * kArcsec);
                EXPECT_NEAR(seriesY, Y, 2e-6 * kArcsec);
                X = seriesX;
                Y = seriesY;
            }
            // computeEOP() is called on the concrete model classes, hence the casts below. It
            // fills four values, of which only the offsets dX and dY are used here.
            ScalarQuantity<double, Radian> xp, yp, dX, dY;
            if (const auto* a = dynamic_cast<const OrientationBodyEarthIAU2000A*>(&earth))
                a->computeEOP(t, xp, yp, dX, dY);
            else if (const auto* b = dynamic_cast<const OrientationBodyEarthIAU2000B*>(&earth))
                b->computeEOP(t, xp, yp, dX, dY);
            else
                dynamic_cast<const OrientationBodyEarthIAU2006A&>(earth).computeEOP(t, xp, yp, dX, dY);
            // Counts the dates for which the model really has offsets; the check after the loop
            // relies on it.
            if (dX.data() != 0 || dY.data() != 0)
                ++withOffsets;
            X += dX.data();
            Y += dY.data();
            // The order matters: s depends on X and Y, so it is computed only after both offsets
            // are in them.
            s = m.erfa.s(t.date1(), t.date2(), X, Y);
            // The nutation angles are compared as ERFA gives them; the C04 offsets go into X and Y
            // only.
            m.erfa.nutation(t.date1(), t.date2(), &dpsi, &deps);
            // In the order of the five result columns, since k indexes both.
            const double expected[5] = {X, Y, s, dpsi, deps};
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(angleValue(result.columns[k].cells.at(i)), expected[k], 1e-6 * kArcsec)
                    << "column " << k << " date " << static_cast<double>(t);
        }
        // If the offsets were zero throughout, the comparison would pass without testing that they
        // are added. More than 50 of the 200 dates must have them.
        EXPECT_GT(withOffsets, 50); // the C04 offsets took part
    }
}

TEST(EarthOrientationOutputs, NutationWithTheParallelSwitchOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto serial = makeEarthTimeEngine(false);
    VectorDates dates;
    // The last date is 2437665.5 + 11.75 * 2999 = 2472903.75, within the span already compared
    // with ERFA. The large number gives the parallel run enough work to divide.
    for (int k = 0; k < 3000; ++k)
        dates.push_back(ttDay(2437665.5 + 11.75 * k));
    const char* element = R"({"type": "NutationAngle", "unit": ["Rad", "Rad"], "format": ["%.15fN", "%.15fN"]})";
    VectorResultComputation a, b;
    readOutput(element)->vcompute(earthTimeEngine(), dates, kBounds,
                                  AppliedModel(earthTimeEngine().getModels({"OrientationBody-Earth-IAU2006A"})), a);
    // Each run takes the models of its own engine, so nothing is shared between the parallel and
    // the serial computation.
    readOutput(element)->vcompute(*serial, dates, kBounds,
                                  AppliedModel(serial->getModels({"OrientationBody-Earth-IAU2006A"})), b);
    // Without these two checks both runs could take the same path, and their equality would say
    // nothing about the switch.
    ASSERT_TRUE(earthTimeEngine().getParallelPolicy().has_value());
    ASSERT_FALSE(serial->getParallelPolicy().has_value());
    // Equality is exact, with no tolerance: the way the dates are divided must not change a single
    // bit. ASSERT stops at the first difference rather than reporting up to 6000 of them.
    for (std::size_t k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < dates.size(); ++i)
            ASSERT_EQ(angleValue(a.columns[k].cells[i]), angleValue(b.columns[k].cells[i]));
}

// ------------------------------------------------------------- time scales

TEST(TimeScaleOutputs, KeysAndRefusals)
{
    // Only the two differences named in the message are accepted, and the refusal comes while
    // reading the element.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "TimeDifference", "difference": "TT-UTC"})"); }),
              "Unknown difference of time :[ 'TT-TDB', 'TT-UT1' ]");
    // The key has no default: leaving it out is an error, just as it is for "outputTimescale"
    // below.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "TimeDifference"})"); }),
              "ConfigReader::get(): missing key 'difference'");
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "TimeTransformation"})"); }),
              "ConfigReader::get(): missing key 'outputTimescale'");
    const auto difference = readOutput(R"({"type": "TimeDifference", "difference": "TT-UT1"})");
    EXPECT_EQ(difference->getUnits(), std::vector<std::string>{"Second"});
    EXPECT_EQ(difference->getFormats(), std::vector<std::string>{"%11.7fN"});
    EXPECT_EQ(difference->getNames(), std::vector<std::string>{"TimeDifference"});
    // "Minute" keeps the format of seconds, whereas "HMS" below brings a format of its own with
    // three fields.
    const auto minute = readOutput(R"({"type": "TimeDifference", "difference": "TT-UT1", "unit": ["Minute"]})");
    EXPECT_EQ(minute->getFormats(), std::vector<std::string>{"%11.7fN"});
    const auto hms = readOutput(R"({"type": "TimeDifference", "difference": "TT-UT1", "unit": ["HMS"]})");
    EXPECT_EQ(hms->getFormats(), std::vector<std::string>{"%2dh %2dm %5.2fs "});
    const auto transformation = readOutput(R"({"type": "TimeTransformation", "outputTimescale": "TDB"})");
    EXPECT_EQ(transformation->getNames(), std::vector<std::string>{"Date"});
    EXPECT_EQ(transformation->getFormats(), std::vector<std::string>{"%4dY %2dM %2dD %2dh %2dm %5.2fs "});
    // The time scale of the column is the value given under "outputTimescale".
    EXPECT_EQ(transformation->getTimeScale(), "TDB");
    ConfigWriter saved;
    // The saved text must hold the key, because reading an element without it is refused. The
    // value written with it is not checked.
    difference->saveConfig(saved);
    std::ostringstream text;
    text << saved;
    EXPECT_NE(text.str().find("\"difference\""), std::string::npos);
}

TEST(TimeScaleOutputs, DifferencesPrintedAndConverted)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const std::vector<std::string> dates = {"2451545.0", "2460000.5"};
    // The Zero model: "  0.0000000".
    const auto zero = computeRequest(
        engine, noTargetRequest(R"(["TimeScale-GeocentricTTmTDB-Zero"])", dates, "JD", "TT",
                                R"({"type": "TimeDifference", "difference": "TT-TDB"})"));
    // The text is compared in full, so a minus sign in front of the zero would fail as well.
    EXPECT_EQ(printedColumn(zero, 1), (std::vector<std::string>{"  0.0000000", "  0.0000000"}));
    // UT1 - TT = -69 s gives 69 s, in minutes 1.15, in HMS 0h 1m 9s.
    const auto ut1 = computeRequest(
        engine, noTargetRequest(R"(["TimeScale-UT1mTT-FixedDifference"])", dates, "JD", "TT",
                                R"({"type": "TimeDifference", "difference": "TT-UT1"},
                                   {"type": "TimeDifference", "difference": "TT-UT1", "unit": ["Minute"]},
                                   {"type": "TimeDifference", "difference": "TT-UT1", "unit": ["HMS"]})"));
    // The model holds UT1 - TT, the output gives TT - UT1, so the sign turns. The value must be
    // exactly 69; the three columns then print the same duration in their own units, with 69 / 60
    // = 1.15 minutes.
    EXPECT_EQ(durationValue(ut1.columns[1][0]), 69.0);
    EXPECT_EQ(printedColumn(ut1, 1)[0], " 69.0000000");
    EXPECT_EQ(printedColumn(ut1, 2)[0], "  1.1500000");
    // The letters h and m and s of the format do not appear in the text; the trailing blank does.
    EXPECT_EQ(printedColumn(ut1, 3)[0], " 0  1  9.00 ");
    // Missing models, also for an empty list; a star or body target is ignored.
    VectorResultComputation failed;
    const AppliedModel none(engine.getModels({"OrientationBody-Earth-IAU2006A"}));
    // Unlike the Earth-orientation outputs above, this one asks for its model before it looks at
    // the dates, so even an empty list fails.
    EXPECT_EQ(messageOf([&] {
                  readOutput(R"({"type": "TimeDifference", "difference": "TT-UT1"})")
                      ->vcompute(engine, {}, kBounds, none, failed);
              }),
              "A TimeScale-UT1mTT model should be provided.");
    EXPECT_EQ(messageOf([&] {
                  // The error names the missing model and not the default-made star, so the target
                  // is not what stops the call.
                  readOutput(R"({"type": "TimeDifference", "difference": "TT-TDB"})")
                      ->vcomputeobs(engine, {ttDay(2451545.0)}, kBounds, Place(StarId{}),
                                    Observer(NaifIdBody(399), Frame(BCRF{})), none, failed);
              }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    EXPECT_TRUE(failed.columns.empty());
}

TEST(TimeScaleOutputs, TransformedDates)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const std::string models = R"(["TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA"])";
    // A UTC table with a TT column: 69.184 s later in 2024. With a "timescale"
    // key the column is still in TT; "outputTimescale" replaces the key, so its
    // row dates are then read in TT too.
    const auto utc = computeRequest(
        engine, noTargetRequest(models, {"2024 03 01 00 00 00"}, "GregorianDate", "UTC",
                                R"({"type": "TimeTransformation", "outputTimescale": "TT"},
                                   {"type": "TimeTransformation", "outputTimescale": "TT", "timescale": "UTC"},
                                   {"type": "TimeTransformation", "outputTimescale": "UTC"})",
                                "YMDhms"));
    EXPECT_EQ(printedColumn(utc, 1)[0], "2024  3  1  0  1  9.18 ");
    // Here the row's 0h is taken as TT already, so nothing is added and the clock stays at zero.
    EXPECT_EQ(printedColumn(utc, 2)[0], "2024  3  1  0  0  0.00 ");
    // UTC to UTC must give back the text of the date column itself.
    EXPECT_EQ(printedColumn(utc, 3)[0], printedColumn(utc, 0)[0]);
    // "UTC" with the unit "JD" is refused by the date column.
    EXPECT_EQ(messageOf([&] {
                  // The row date is a Julian date in TT and is accepted; the refusal concerns the
                  // output column, for which "JD" and UTC are combined.
                  computeRequest(engine, noTargetRequest(models, {"2451545.0"}, "JD", "TT",
                                                         R"({"type": "TimeTransformation", "outputTimescale": "UTC",
                                                             "unit": ["JD"]})"));
              }),
              "Julian Date may not be expressed in UTC (leap-second problem) ");
}

TEST(TimeScaleOutputs, TTmTDBAgainstErfaDtdb)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    VectorDates dates;
    // 2000 steps of 18.2625 days make 36525 days, a Julian century. The extra 0, 0.37 or 0.74 day
    // spreads the dates over the time of day.
    for (int k = 0; k < 2000; ++k)
        dates.push_back(ttDay(2436934.5 + 18.2625 * k + 0.37 * (k % 3)));
    VectorResultComputation result;
    readOutput(R"({"type": "TimeDifference", "difference": "TT-TDB", "format": ["%.12fN"]})")
        ->vcompute(engine, dates, kBounds, AppliedModel(engine.getModels({"TimeScale-GeocentricTTmTDB-SOFA"})),
                   result);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // eraDtdb takes TDB; TT - TDB changes by under 1e-13 s over its own size.
        const double ut = dates[i].date2() + 0.5 - std::floor(dates[i].date2() + 0.5);
        // eraDtdb returns TDB - TT, so the sign is turned. The last three zeros place the observer
        // at the geocentre, where the terms that depend on ut vanish.
        const double expected = -eraDtdb(dates[i].date1(), dates[i].date2(), ut, 0.0, 0.0, 0.0);
        EXPECT_NEAR(durationValue(result.columns[0].cells[i]), expected, 1e-9) << static_cast<double>(dates[i]);
    }
}

TEST(TimeScaleOutputs, TTmUT1AtC04DatesAgainstTheFiles)
{
    ASSERT_SHARED_DATA(de405Spk());
    // TAI - UTC from the leap-second list (NTP seconds since 1900), since 1972.
    std::map<double, double> leaps; // MJD of the step -> TAI-UTC
    {
        std::ifstream in(sharedDataPath("time/leap-seconds.list"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            double ntp = 0, dat = 0;
            // MJD 15020 is 1900 January 1, the origin of NTP seconds. The step of 1972 January 1
            // has 2272060800 s, that is 26297 days, and lands on MJD 41317 with TAI - UTC = 10 s.
            if (fields >> ntp >> dat)
                leaps[15020.0 + ntp / 86400.0] = dat;
        }
    }
    // An unreadable file leaves the map empty, and std::prev below needs an entry to step back to.
    ASSERT_GT(leaps.size(), 25u);
    std::ifstream c04(sharedDataPath("eop/eopc04_IAU2000.62-now"));
    std::string line;
    VectorDates dates;
    std::vector<double> expected;
    int row = 0;
    while (std::getline(c04, line)) {
        std::istringstream fields(line);
        int y = 0, m = 0, d = 0;
        double mjd = 0, x = 0, yp = 0, dut1 = 0;
        // Header lines fail to parse as numbers and are passed over. Rows before MJD 41317 have to
        // go too: they precede the first step in the map, so upper_bound would return its
        // beginning and std::prev would be invalid.
        if (!(fields >> y >> m >> d >> mjd >> x >> yp >> dut1) || mjd < 41317.0)
            continue;
        // row counts only the usable rows, so the first of them and each seventh after it are
        // taken.
        if (row++ % 7 != 0)
            continue;
        // upper_bound finds the first step after mjd, and the one before it is in force. On the
        // day of a step the key equals mjd, is not after it, and so the new value already applies.
        const double dat = std::prev(leaps.upper_bound(mjd))->second;
        const double ttMinusUtc = 32.184 + dat;
        // The row is for 0h UTC, and the date passed must be TT. The offset, 42.184 s or about
        // 0.00049 day in 1972, goes into the second part, where it is not rounded to the 40
        // microseconds of a full Julian date.
        dates.push_back(JulianDay<double, TT>(2400000.5 + mjd, ttMinusUtc / 86400.0));
        // TT - UT1 = (TT - UTC) - (UT1 - UTC), with dut1 being UT1 - UTC in seconds.
        expected.push_back(ttMinusUtc - dut1);
    }
    // 2500 dates at one row in seven are 17500 daily rows, about 48 years from 1972, so a file cut
    // short is noticed.
    ASSERT_GT(dates.size(), 2500u);
    Ambrix& engine = earthTimeEngine();
    VectorResultComputation result;
    readOutput(R"({"type": "TimeDifference", "difference": "TT-UT1", "format": ["%.9fN"]})")
        ->vcompute(engine, dates, kBounds,
                   AppliedModel(engine.getModels({"TimeScale-TAImUTC-SOFA", "TimeScale-UT1mTT-EOPUT1mUTC"})), result);
    // The dates fall on the rows of the file, where the tabulated value itself is expected and no
    // choice of interpolation between rows enters the comparison.
    for (std::size_t i = 0; i < dates.size(); ++i)
        EXPECT_NEAR(durationValue(result.columns[0].cells[i]), expected[i], 1e-6) << static_cast<double>(dates[i]);
}

} // namespace
} // namespace ambrix::test
