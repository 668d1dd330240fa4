// The Carrington rotations: the numbering, the span limits and the tolerance
// of the engine's search, the fractional day and the rows of the output, then
// the starts of 1960-2059 on DE405 against Skyfield run at test time
// (reference/skyfield_carrington.py), the textbook formula and the mean list.
#include "earthtimesupport.h"
#include "referencepackage.h"

#include "format/roundformatdata.h"
#include "phenomena/solarsynodicrotation.h"
#include "tablegenerator/output/outputcarrington.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::OutputSolarSynodicRotationCarrington;
using tablegenerator::VectorResultComputation;
using Starts = std::vector<std::tuple<JulianDay<double, TT>, int>>;

// The two bounds are 36525 days apart, which at about 27.2753 days a rotation leaves room for the
// 1339 starts asserted below. The Skyfield command repeats both values as text, so a change here
// has to be made there too.
constexpr double kFirst = 2436934.5; // 1960-01-01 TT
constexpr double kLast = 2473459.5;  // 2060-01-01 TT

// With the whole date in the first part, a double near 2.4 million days resolves about 40
// microseconds, well under the finest tolerance asked here (1 ms).
JulianDay<double, TT> ttDay(double jd) { return JulianDay<double, TT>(jd, 0.0); }

// The models are looked up by name in the engine passed in, so each caller hands over the engine
// that will run the search. The TAI-UTC model is what lets the output turn a TT start into UTC.
AppliedModel carringtonModels(const Ambrix& engine)
{
    return AppliedModel(engine.getModels({"TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA",
                                          "OrientationBody-Tabulixprovider", "Aberration-LightTime-Newton",
                                          "SubObserverPoint-Center"}));
}

const ScalarQuantity<double, Day> kSixSeconds(6.0 / 86400.0, Day());
// The tolerance the output asks with its default date format ("%5.2fs": 1 ms).
const ScalarQuantity<double, Day> kOneMillisecond(1e-3 / 86400.0, Day());

// The starts of 1960-2059, computed once.
const Starts& century()
{
    // The search runs inside the initializer, on the first call, so a test has to check for the
    // ephemeris before calling. If the search throws, nothing is kept and the next call tries
    // again.
    static const Starts starts = earthTimeEngine().getSolarSynodicRotationCarrington(
        ttDay(kFirst), ttDay(kLast), kOneMillisecond, carringtonModels(earthTimeEngine()));
    return starts;
}

TEST(CarringtonRotations, NumberingLimitsAndTolerance)
{
    // The dates are the linear part of the formula used in the century test, 2398140.2270 +
    // 27.2752316 n: n = 2 gives 2398194.7775 and n = 2000 gives 2452690.6902. A change of the
    // numbering by one rotation would show in each row.
    const struct {
        double jd;
        int number;
    } numbers[] = {{2398167.5022, 1}, {2398194.7775, 2}, {2452690.6902, 2000}, {2534516.385, 5000}};
    for (const auto& n : numbers)
        EXPECT_EQ(carrington::numberOf(ttDay(n.jd)), n.number) << n.jd;
    EXPECT_EQ(static_cast<double>(carrington::epoch()), 2398167.0);
    // The sum checked above can't tell how the epoch is divided between the two parts of the date,
    // so the second part is checked by itself.
    EXPECT_EQ(carrington::epoch().date2(), 0.0);
    EXPECT_EQ(static_cast<double>(carrington::lowerLimit()), 2398167.5);
    // The upper limit lies shortly before the mean start of rotation 5001, which the same linear
    // formula puts at 2534543.66.
    EXPECT_EQ(static_cast<double>(carrington::upperLimit()), 2534543.5);

    // The checks above use plain dates and no engine; the searches from here on read the
    // ephemeris.
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const AppliedModel models = carringtonModels(engine);
    const std::string low =
        "The time of the computations of the solar synodic rotation using Carrington numbers can't be less than "
        "2398167.500000";
    const std::string high =
        "The time of the computations of the solar synodic rotation using Carrington numbers can't be greater than "
        "2534543.500000";
    // The default precision is an accepted one, so in the calls with two arguments the accuracy
    // can't be the reason for a refusal. The message is returned for comparison instead of letting
    // the exception end the test.
    const auto search = [&](double t0, double t1, double precision = 6.0 / 86400.0) {
        return messageOf([&] {
            engine.getSolarSynodicRotationCarrington(ttDay(t0), ttDay(t1), ScalarQuantity<double, Day>(precision, Day()),
                                                     models);
        });
    };
    EXPECT_EQ(search(2398167.4, 2398170.0), low);
    EXPECT_EQ(search(2398167.4, 2534600.0), low); // both out: the first message
    EXPECT_EQ(search(2460000.5, 2534543.6), high);
    // At the limits the span is accepted: only the ephemeris, which ends in 2060, refuses.
    const std::string atLow = search(2398167.5, 2398170.0);
    EXPECT_FALSE(atLow.empty());
    EXPECT_NE(atLow, low);
    EXPECT_NE(search(2473400.5, 2534543.5), high);
    // The accuracy must be positive and finite; above 6 s it is capped.
    for (double bad : {0.0, -1.0, std::nan("")})
        EXPECT_NE(search(2460000.5, 2460060.5, bad).find("positive and finite"), std::string::npos) << bad;
    const ScalarQuantity<double, Day> oneDay(1.0, Day());
    const Starts capped = engine.getSolarSynodicRotationCarrington(ttDay(2460000.5), ttDay(2460400.5), oneDay, models);
    const Starts six = engine.getSolarSynodicRotationCarrington(ttDay(2460000.5), ttDay(2460400.5), kSixSeconds, models);
    // Exact equality, not nearness: a one-day accuracy cut to six seconds must lead to the same
    // search and so to identical dates and numbers.
    EXPECT_EQ(capped, six);
    // 400 days divided by 27.2753 is 14.7, so at least 14 starts must fall in the span. This also
    // keeps the comparison loop below from running on an empty list.
    ASSERT_GE(six.size(), 14u);
    // A finer tolerance may move a start by up to the coarser one, but must not add or drop a
    // start.
    const Starts fine = engine.getSolarSynodicRotationCarrington(
        ttDay(2460000.5), ttDay(2460400.5), ScalarQuantity<double, Day>(1e-3 / 86400.0, Day()), models);
    ASSERT_EQ(fine.size(), six.size());
    for (std::size_t i = 0; i < six.size(); ++i)
        EXPECT_NEAR(static_cast<double>(std::get<0>(fine[i])), static_cast<double>(std::get<0>(six[i])), 6.0 / 86400.0);
}

TEST(CarringtonRotations, FractionalDay)
{
    // The fraction is rounded to the nearest hundredth of a day (864 s) but held at 0.99, so the
    // day number can't run over. Thus 0:07:11 is 431 s and gives .00, 0:07:12 is 432 s, exactly
    // half a step, and gives .01, while 23:59:59 and the leap second 60.5 both stay at .99.
    const struct {
        int day, hour, minute;
        double second, expected;
    } cases[] = {{15, 18, 0, 0.0, 15.75},  {15, 23, 59, 59.0, 15.99}, {15, 0, 7, 11.0, 15.00},
                 {15, 0, 7, 12.0, 15.01},  {9, 12, 0, 0.0, 9.50},     {31, 23, 59, 60.5, 31.99}};
    for (const auto& c : cases)
        EXPECT_EQ(OutputSolarSynodicRotationCarrington::fractionalDayOf(c.day, c.hour, c.minute, c.second), c.expected)
            << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
    std::ostringstream printed;
    // This is the format the output gives its fractional day column: days below ten are padded
    // with a zero to five characters, and the closing N isn't printed.
    printed << roundFormatData("%05.02fN", 9.5);
    EXPECT_EQ(printed.str(), "09.50");

    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = carringtonModels(earthTimeEngine());
    // 2024-03-16 00:00:30 TT is 2024-03-15 23:59:20.816 UTC (32.184 s and 37 s earlier).
    const JulianDay<double, TT> t(2460385.0, 0.5 + 30.0 / 86400.0);
    // One instant, two calendar days: 30 s into March 16 in TT rounds to 16.00, while in UTC it is
    // still late on March 15 and the hold at .99 gives 15.99. The conversion therefore has to come
    // before the date is split into day and time.
    EXPECT_EQ(OutputSolarSynodicRotationCarrington::retrieveFractionalDay(t, "TT", models), 16.00);
    EXPECT_EQ(OutputSolarSynodicRotationCarrington::retrieveFractionalDay(t, "UTC", models), 15.99);
    // 69.184 s later in TT: 2024-03-15 12:00 UTC is 12:01:09.184 TT, both 0.50 of the day.
    const JulianDay<double, TT> noon(2460385.0, 69.184 / 86400.0);
    EXPECT_EQ(OutputSolarSynodicRotationCarrington::retrieveFractionalDay(noon, "UTC", models), 15.50);
    EXPECT_EQ(messageOf([&] { OutputSolarSynodicRotationCarrington::retrieveFractionalDay(t, "TDB", models); }),
              "Unkown time scale in retrieveFractionalDay : TDB");
    // This set has no TAI-UTC model, so UTC can't be reached from TT and the error must name what
    // is needed.
    const AppliedModel noLeaps(earthTimeEngine().getModels({"TimeScale-GeocentricTTmTDB-SOFA"}));
    EXPECT_EQ(messageOf([&] { OutputSolarSynodicRotationCarrington::retrieveFractionalDay(t, "UTC", noLeaps); }),
              "A TimeScale-TAImUTC model should be provided.");
}

TEST(CarringtonRotations, OutputRowsAndTimeScales)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const auto output = readOutput(R"({"type": "SolarSynodicRotationCarrington"})");
    EXPECT_EQ(output->getNames(), (std::vector<std::string>{"Date", "FractionalDay", "CarringtonNumber"}));
    EXPECT_EQ(output->getFormats(),
              (std::vector<std::string>{"%4dY %2dM %2dD %2dh %2dm %5.2fs ", "%05.02fN", " %dN"}));
    // Two months of daily rows in UTC: each start after its row date, numbered.
    std::vector<std::string> days;
    // The 28 rows run from February 1 to 28, 2024. The next start, 2282, comes about 27.3 days
    // after the one of February 14, in March, so a single number is expected.
    for (int d = 1; d <= 28; ++d)
        days.push_back("2024 02 " + std::string(d < 10 ? "0" : "") + std::to_string(d) + " 00 00 00");
    const auto table = computeRequest(
        engine, noTargetRequest(kCarringtonModels, days, "GregorianDate", "UTC",
                                R"({"type": "SolarSynodicRotationCarrington"})", "YMDhms"));
    // Column 0 is the row's own date; the three columns of the output follow as 1 to 3. Rows
    // without a start print an empty cell, which the loop below filters out.
    const std::vector<std::string> numbers = printedColumn(table, 3);
    std::vector<std::string> found;
    for (const std::string& n : numbers)
        if (!n.empty())
            found.push_back(n);
    // Rotation 2281 starts on 2024-02-14 at 14:39 UTC, in the row of February 14.
    ASSERT_EQ(found, std::vector<std::string>{" 2281"});
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!numbers[i].empty()) {
            EXPECT_EQ(printedColumn(table, 0)[i].substr(0, 16), "2024  2 14  0  0");
            EXPECT_EQ(printedColumn(table, 1)[i].substr(0, 16), "2024  2 14 14 39");
            // 14:39 is 52740 s, or 0.6104 of a day, hence 14.61.
            EXPECT_EQ(printedColumn(table, 2)[i], "14.61");
        }
    // The output's own calls: the row index, -1 before the first date, and TT.
    const AppliedModel models = carringtonModels(engine);
    // The span decides which starts are found, the date list only which row each belongs to. These
    // 60 days hold 2281, near 2460355.1, and 2282, near 2460382.4, though neither lies between the
    // two listed dates.
    const tablegenerator::BoundDates span{ttDay(2460340.5), ttDay(2460400.5)};
    VectorResultComputation tt;
    readOutput(R"({"type": "SolarSynodicRotationCarrington", "timescale": "TT"})")
        ->vcompute(engine, {ttDay(2460360.5), ttDay(2460361.5)}, span, models, tt);
    ASSERT_EQ(tt.columns.size(), 3u);
    ASSERT_EQ(tt.columns[2].cells.size(), 2u); // 2281 and 2282
    EXPECT_EQ(std::get<int>(tt.columns[2].cells[0]), 2281);
    EXPECT_EQ(std::get<int>(tt.columns[2].cells[1]), 2282);
    // Each index is that of the last listed date before the start. Rotation 2281 precedes both
    // dates and gets -1, stored unsigned as all bits set; 2282 follows both and gets 1.
    EXPECT_EQ(*tt.columns[0].dateIndexes, (tablegenerator::DateIndexes{~0ull, 1}));
    EXPECT_EQ(*tt.columns[2].dateIndexes, *tt.columns[1].dateIndexes);
    EXPECT_FALSE(tt.columns[0].roundValues);
    EXPECT_TRUE(tt.columns[1].roundValues);
    // TDB: refused at the first start, and not without one.
    VectorResultComputation tdb;
    const auto tdbOutput = readOutput(R"({"type": "SolarSynodicRotationCarrington", "timescale": "TDB"})");
    EXPECT_EQ(messageOf([&] { tdbOutput->vcompute(engine, {ttDay(2460360.5)}, span, models, tdb); }),
              "Unkown time scale in retrieveFractionalDay : TDB");
    // The failed call must leave the result untouched, with no partial columns; the same object is
    // then used for the next call.
    EXPECT_TRUE(tdb.columns.empty());
    // These ten days fall between the starts of 2281 and 2282, so no date has to be converted and
    // the time scale isn't refused. The three columns are still appended, empty, which keeps the
    // shape of the table.
    tdbOutput->vcompute(engine, {ttDay(2460360.5)}, {ttDay(2460357.5), ttDay(2460367.5)}, models, tdb);
    ASSERT_EQ(tdb.columns.size(), 3u);
    for (const auto& column : tdb.columns) {
        EXPECT_TRUE(column.cells.empty());
        EXPECT_TRUE(column.dateIndexes->empty());
    }
}

TEST(CarringtonRotations, ACenturyAgainstSkyfieldTheFormulaAndTheMeanList)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Starts& starts = century();
    // The numbers run without a gap from 1423 to 2761, and 2761 - 1423 + 1 = 1339.
    ASSERT_EQ(starts.size(), 1339u);
    EXPECT_EQ(std::get<1>(starts.front()), 1423);
    EXPECT_EQ(std::get<1>(starts.back()), 2761);
    constexpr double kDeg = 3.141592653589793 / 180.0;
    double lowest = 1e9, highest = -1e9;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int n = std::get<1>(starts[i]);
        const double jd = static_cast<double>(std::get<0>(starts[i]));
        EXPECT_EQ(n, 1423 + static_cast<int>(i));
        // The angle grows by 26.882476 degrees a rotation, a full turn in about 13.4 rotations or
        // one year, so the sine and cosine terms follow the yearly swing of about 0.15 day around
        // the linear part.
        const double m = (281.96 + 26.882476 * n) * kDeg;
        const double formula = 2398140.2270 + 27.2752316 * n + 0.1454 * std::sin(m) - 0.0085 * std::sin(2 * m) -
                               0.0141 * std::cos(2 * m);
        const double off = (jd - formula) * 86400.0;
        lowest = std::min(lowest, off);
        highest = std::max(highest, off);
        EXPECT_LE(std::fabs(off), 12 * 60.0) << n;
        // The mean list has no yearly term, and its slightly longer period drifts from the linear
        // part of the formula by about 0.09 day at rotation 2761. Together with the swing this
        // needs a far wider bound than the 12 minutes above.
        EXPECT_LE(std::fabs(jd - (2398167.4 + 27.2753 * (n - 1))), 0.23) << n;
    }
    // The extremes are recorded before the Python check, so they reach the test report even where
    // Skyfield isn't installed.
    RecordProperty("formulaLowestSeconds", std::to_string(lowest));
    RecordProperty("formulaHighestSeconds", std::to_string(highest));

    if (!pythonHas("numpy skyfield"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield and python3-numpy are needed for the Skyfield comparison");
    const std::string text = commandOutput("/usr/bin/python3 '" + referenceScript("skyfield_carrington.py") + "' '" +
                                      de405Spk() + "' '" + pck00010() + "' 2436934.5 2473459.5");
    ASSERT_FALSE(text.empty()) << "the Skyfield reference failed";
    std::istringstream lines(text);
    std::vector<double> reference;
    double whole = 0, fraction = 0;
    // Each start is read as a whole part and a fraction. The large offset is taken off before the
    // fraction is added, since adding first would round the sum to about 40 microseconds. Reading
    // stops at the first text that isn't a number, and the size check below catches a short list.
    while (lines >> whole >> fraction)
        reference.push_back((whole - 2436934.0) + fraction);
    ASSERT_EQ(reference.size(), starts.size());
    double worst = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const JulianDay<double, TT>& t = std::get<0>(starts[i]);
        // The engine's date is reduced in the same order and from the same origin, so the
        // difference keeps the precision of both parts.
        const double off = ((t.date1() - 2436934.0) + t.date2() - reference[i]) * 86400.0;
        worst = std::max(worst, std::fabs(off));
        EXPECT_LE(std::fabs(off), 1.0) << std::get<1>(starts[i]);
    }
    RecordProperty("skyfieldWorstSeconds", std::to_string(worst));
}

TEST(CarringtonRotations, SameStartsWithTheParallelSwitchOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto serial = makeEarthTimeEngine(false);
    // Both settings are checked first: if the two engines had the same one, the comparison below
    // would prove nothing about the switch.
    ASSERT_FALSE(serial->getParallelPolicy().has_value());
    ASSERT_TRUE(earthTimeEngine().getParallelPolicy().has_value());
    // Span and tolerance must match those of the shared century list, or the dates would differ
    // for reasons unrelated to the switch.
    const Starts alone = serial->getSolarSynodicRotationCarrington(ttDay(kFirst), ttDay(kLast), kOneMillisecond,
                                                                  carringtonModels(*serial));
    const Starts& parallel = century();
    ASSERT_EQ(alone.size(), parallel.size());
    for (std::size_t i = 0; i < parallel.size(); ++i) {
        EXPECT_EQ(std::get<1>(alone[i]), std::get<1>(parallel[i]));
        // The stored parts of the date are compared exactly, so a different split of the same
        // instant fails too.
        EXPECT_EQ(std::get<0>(alone[i]).data(), std::get<0>(parallel[i]).data()) << std::get<1>(alone[i]);
    }
}

} // namespace
} // namespace ambrix::test
