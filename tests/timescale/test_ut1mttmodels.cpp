// The UT1-TT models against independent truth: TAI-UTC from leap-seconds.list
// read here, UT1-UTC rows of the IERS C04 series and of its extended series, and
// the long-term spline file.
#include "timescale/converttimescalemodels.h"
#include "timescale/ut1mttmodels.h"

#include "data/eopprovider.h"
#include "data/ut1mttsplinelongtermprovider.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "realrows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// Providers whose evaluators are built from the real rows named in their section.
class EopRowsProvider : public EopProvider {
public:
    void loadConfig(ConfigReader& reader) override
    {
        double first = 0, last = 0;
        int points = 0;
        reader.get("firstMJD", first, "lastMJD", last, "points", points);
        std::string file = c04File;
        if (reader.contains("file"))
            reader.get("file", file);
        evaluator_ = makeEopEvaluator(first, last, static_cast<std::uint64_t>(points), file.c_str());
    }
    void saveConfig(ConfigWriter&) const override {}
};

class SplineRowsProvider : public UT1mTTSplineLongTermProvider {
public:
    explicit SplineRowsProvider(std::shared_ptr<SplineEvaluator> spline = makeSplineEvaluator())
    {
        evaluator_ = std::move(spline);
    }
    void loadConfig(ConfigReader&) override {}
    void saveConfig(ConfigWriter&) const override {}
};

std::unique_ptr<Ambrix> engineWith(const std::string& data, const std::string& models)
{
    auto engine = std::make_unique<Ambrix>();
    engine->getDataManager().checkInDataProvider("eopdouble", [] { return std::make_unique<EopRowsProvider>(); });
    engine->getDataManager().checkInDataProvider("splinedouble",
                                                 [] { return std::make_unique<SplineRowsProvider>(); });
    engine->loadConfig(readerOf({("{\"data\": " + data + ", " + models + "}").c_str()}));
    return engine;
}

const UT1mTTModel& ut1mtt(const Ambrix& engine, const std::string& name)
{
    return dynamic_cast<const UT1mTTModel&>(*engine.getModel(name).get());
}

JulianDay<double, TT> tt(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }
JulianDay<double, UT1> ut1(double whole, double fraction) { return JulianDay<double, UT1>({whole, fraction}, UT1()); }

TEST(UT1mTTnoUT1mUTC, IsMinusTAImUTCMinus32184AgainstLeapSecondsList)
{
    const auto leaps = readLeapSeconds();
    ASSERT_GE(leaps.size(), 28u);
    const UT1mTT_noUT1mUTC model;
    for (std::size_t k = 0; k < leaps.size(); ++k) {
        const double next = k + 1 < leaps.size() ? leaps[k + 1].first : leaps[k].first + 4000.0;
        // Not in the last day before a leap second: SOFA's UTC day then lasts 86401 s.
        for (const double mjd : {leaps[k].first + 0.25, (leaps[k].first + next) / 2.0, next - 1.25}) {
            const double expected = -leaps[k].second - 32.184;
            const double whole = std::floor(mjd) + 2400000.0;
            const double fraction = mjd - std::floor(mjd) + 0.5;
            // UT1 read as UTC.
            const JulianDay<double, UT1> utc(whole, fraction);
            EXPECT_NEAR(model.compute(utc).data(), expected, 1e-6) << mjd;
            EXPECT_NEAR(static_cast<double>(model.compute(JulianDay<long double, UT1>(whole, fraction)).data()),
                        expected, 1e-6)
                << mjd;
            // The TT date of the same instant.
            const JulianDay<double, TT> ttDate =
                JulianDay<double, TT>(whole, fraction) + ScalarQuantity<double, Second>(-expected, Second());
            EXPECT_NEAR(model.compute(ttDate).data(), expected, 1e-6) << mjd;
            EXPECT_NEAR(static_cast<double>(
                            model.compute(JulianDay<long double, TT>(ttDate.date1(), ttDate.date2())).data()),
                        expected, 1e-6)
                << mjd;
        }
    }
    EXPECT_NEAR(model.compute(tt(2451545.0, 0.0)).data(), -64.184, 1e-6);
    EXPECT_NEAR(model.compute(ut1(2451545.0, 0.0)).data(), -64.184, 1e-6);
}

TEST(UT1mTTnoUT1mUTC, NaNAndRefusedDatesGiveNaN)
{
    const UT1mTT_noUT1mUTC model;
    EXPECT_TRUE(std::isnan(model.compute(tt(nan, nan)).data()));
    EXPECT_TRUE(std::isnan(model.compute(ut1(2451545.0, nan)).data()));
    // Before the first day SOFA's calendar accepts.
    EXPECT_TRUE(std::isnan(model.compute(tt(-1.0e7, 0.0)).data()));
    EXPECT_TRUE(std::isnan(model.compute(ut1(-1.0e7, 0.0)).data()));
    EXPECT_TRUE(std::isnan(static_cast<double>(model.compute(JulianDay<long double, TT>({-1.0e7L, 0.0L}, TT())).data())));
}

TEST(UT1mTTFixedDifference, ConversionsBothWaysAndAcrossMidnight)
{
    auto engine = engineWith("{}", R"("TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.2},
        "new": {"Plus": "TimeScale-UT1mTT-FixedDifference", "Minus": "TimeScale-UT1mTT-FixedDifference"},
        "Plus": {"UT1mTT": 1}, "Minus": {"UT1mTT": -1})");
    const UT1mTTModel& fixed = ut1mtt(*engine, "TimeScale-UT1mTT-FixedDifference");
    const JulianDay<double, TT> start = tt(2459000.0, 0.3);
    const JulianDay<double, UT1> shifted = convertTimeScale(start, UT1(), fixed);
    EXPECT_NEAR(((shifted.date1() - start.date1()) + (shifted.date2() - start.date2())) * 86400.0, -69.2, 1e-9);
    const JulianDay<double, TT> back = convertTimeScale(shifted, TT(), fixed);
    EXPECT_EQ(back.date1(), start.date1());
    EXPECT_NEAR(back.date2(), start.date2(), 1e-15);
    const JulianDay<long double, TT> wide({2459000.0L, 0.3L}, TT());
    const JulianDay<long double, TT> wideBack = convertTimeScale(convertTimeScale(wide, UT1(), fixed), TT(), fixed);
    EXPECT_NEAR(static_cast<double>(wideBack.date2() - wide.date2()), 0.0, 1e-18);

    const JulianDay<double, UT1> next = convertTimeScale(tt(2459000.0, 0.99999), UT1(), ut1mtt(*engine, "Plus"));
    EXPECT_EQ(next.date1(), 2459001.0);
    EXPECT_NEAR(next.date2(), 0.99999 + 1.0 / 86400.0 - 1.0, 1e-15);
    EXPECT_NEAR(next.date2(), 1.574e-6, 1e-9);
    const JulianDay<double, UT1> previous = convertTimeScale(tt(2459000.0, 0.000005), UT1(), ut1mtt(*engine, "Minus"));
    EXPECT_EQ(previous.date1(), 2458999.0);
    EXPECT_NEAR(previous.date2(), 0.99999343, 1e-8);

    // The difference read is written back under the same key.
    ConfigWriter writer;
    fixed.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_EQ(jsonOf(text.str()), jsonOf(R"({"UT1mTT": -69.2})"));
    // A malformed date is refused after the model call.
    EXPECT_THROW(convertTimeScale(tt(2459000.5, 0.0), UT1(), fixed), std::logic_error);
}

TEST(UT1mTTFixedDifference, DifferenceIsRequiredAndNumeric)
{
    EXPECT_EQ(runtimeErrorOf([] { engineWith("{}", R"("TimeScale-UT1mTT-FixedDifference": {})"); }),
              missingKeyMessage("UT1mTT"));
    EXPECT_EQ(runtimeErrorOf([] { engineWith("{}", R"("TimeScale-UT1mTT-FixedDifference": {"UT1mTT": "1"})"); }),
              typeMessage("double", "UT1mTT", "\"1\"\n"));
}

// C04 rows around the leap second at the end of 2016 (MJD 57753 is 2016-12-31).
constexpr const char* eopAroundLeap = R"({"eopdouble": {"firstMJD": 57740, "lastMJD": 57770, "points": 4}})";

TEST(UT1mTTEOPUT1mUTC, TableRowsAreReproducedAndContinuousAcrossTheLeapSecond)
{
    auto engine = engineWith(eopAroundLeap, R"("TimeScale-UT1mTT-EOPUT1mUTC": {})");
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTC");
    const auto leaps = readLeapSeconds();
    const std::vector<EopRow> rows = readEopRows(57740, 57770);
    ASSERT_EQ(rows.size(), 31u);
    double previous = nan;
    for (const EopRow& row : rows) {
        const int offset = taiMinusUtcAt(leaps, row.mjd);
        const double expected = row.ut1MinusUtc - offset - 32.184;
        const JulianDay<double, TT> date = ttOfUtcMidnight(row.mjd, offset);
        EXPECT_NEAR(model.compute(date).data(), expected, 1e-12) << row.mjd;
        const JulianDay<double, UT1> ut1Date((date + ScalarQuantity<double, Second>(expected, Second())).data(), UT1());
        EXPECT_NEAR(model.compute(ut1Date).data(), expected, 1e-12) << row.mjd;
        if (!std::isnan(previous)) {
            EXPECT_LT(std::fabs(expected - previous), 0.003) << row.mjd; // UT1-TT has no leap
        }
        previous = expected;
    }
    // Between rows: between the neighbouring values.
    const JulianDay<double, TT> between = ttOfUtcMidnight(57753.5, 36);
    const double value = model.compute(between).data();
    EXPECT_LT(value, -68.59);
    EXPECT_GT(value, -68.60);
    EXPECT_NEAR(static_cast<double>(model.compute(JulianDay<long double, TT>(between.date1(), between.date2())).data()),
                value, 0.0);
}

TEST(UT1mTTEOPUT1mUTC, OutsideTheTableTheEndRowsAnswerAndNaNGivesNaN)
{
    auto engine = engineWith(eopAroundLeap, R"("TimeScale-UT1mTT-EOPUT1mUTC": {})");
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTC");
    const EopEvaluator& table = *engine->getDataManager().getPtrEopProvider()->getEvaluator();
    const double first = table.getUT1mTT().front().data();
    const double last = table.getUT1mTT().back().data();
    EXPECT_EQ(model.compute(tt(2457000.0, 0.5)).data(), first);
    EXPECT_EQ(model.compute(ut1(2457000.0, 0.5)).data(), first);
    EXPECT_EQ(model.compute(tt(2460000.0, 0.5)).data(), last);
    EXPECT_EQ(model.compute(ut1(2460000.0, 0.5)).data(), last);
    EXPECT_TRUE(std::isnan(model.compute(tt(nan, nan)).data()));
    EXPECT_TRUE(std::isnan(model.compute(ut1(2457750.0, nan)).data()));
}

TEST(UT1mTTEOPUT1mUTC, WithoutProviderEveryFormFails)
{
    auto engine = engineWith("{}", R"("TimeScale-UT1mTT-EOPUT1mUTC": {})");
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTC");
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(tt(2457750.0, 0.5)); }),
              "No EOP ephemeris is provided : : missing 'eopprovider'");
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(JulianDay<long double, TT>({2457750.0L, 0.5L}, TT())); }),
              "No EOP ephemeris is provided : : missing 'eopprovider'");
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(ut1(2457750.0, 0.5)); }), "No EOP ephemeris is provided");
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(JulianDay<long double, UT1>({2457750.0L, 0.5L}, UT1())); }),
              "No EOP ephemeris is provided");
}

// The last C04 rows (to 2022-11-29) with the long-term spline.
constexpr const char* eopEnd = R"({"eopdouble": {"firstMJD": 59850, "lastMJD": 59912, "points": 5},
                                   "splinedouble": {}})";
constexpr const char* splineModel = R"("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {})";

TEST(UT1mTTSplineLongTerm, JoinsTheTableWithoutAStepAtTheSwitchDate)
{
    auto engine = engineWith(eopEnd, splineModel);
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    const EopEvaluator& table = *engine->getDataManager().getPtrEopProvider()->getEvaluator();
    const SplineEvaluator& spline = *engine->getDataManager().getPtrUT1mTTSplineLongTermProvider()->getEvaluator();
    const JulianDay<double, UT1> switchDate = *table.getLastDateUT1();
    ScalarQuantity<double, Second> eopAtSwitch, splineAtSwitch;
    table.interpolate(switchDate, EOPDerived::UT1mTT, eopAtSwitch);
    spline.interpolate(switchDate, splineAtSwitch);
    // The raw spline is off the table here by a few milliseconds, more than any step allowed below.
    EXPECT_GT(std::fabs(eopAtSwitch.data() - splineAtSwitch.data()), 1e-4);

    EXPECT_NEAR(model.compute(switchDate).data(), eopAtSwitch.data(), 1e-12);
    const double rate = 3e-3; // s of UT1-TT per day, bounds the true change
    for (const double step : {1e-6, 1e-3, 0.1}) {
        const double before = model.compute(switchDate + ScalarQuantity<double, Day>(-step, Day())).data();
        const double after = model.compute(switchDate + ScalarQuantity<double, Day>(step, Day())).data();
        EXPECT_LT(std::fabs(after - before), 2 * step * rate + 1e-9) << step;
    }
    // Inside the centred rows the table answers, after them the shifted spline.
    const JulianDay<double, UT1> inside = table.getDatesUT1()[20] + ScalarQuantity<double, Day>(0.3, Day());
    ScalarQuantity<double, Second> eopInside;
    EXPECT_EQ(model.compute(inside).data(), table.interpolate(inside, EOPDerived::UT1mTT, eopInside).data());
    const JulianDay<double, UT1> later(2460500.0, 0.0);
    ScalarQuantity<double, Second> raw;
    spline.interpolate(later, raw);
    EXPECT_NEAR(model.compute(later).data(), raw.data() + (eopAtSwitch.data() - splineAtSwitch.data()), 1e-12);
    // Before the first centred row: the raw spline, also at that row.
    const JulianDay<double, UT1> firstCentred = table.getDatesUT1()[table.getFirstLastCenteredPoint().first];
    for (const JulianDay<double, UT1>& date : {firstCentred, JulianDay<double, UT1>(2451545.0, 0.0)}) {
        spline.interpolate(date, raw);
        EXPECT_EQ(model.compute(date).data(), raw.data());
    }
}

// The switch from the table to the shifted spline at the end of a real table,
// against values taken from the files themselves: the table's UT1-TT by an
// n-point Lagrange polynomial through the rows' UT1-UTC - (TAI-UTC + 32.184 s),
// the spline's from the file's cubic piece that holds the date.
struct SwitchCase {
    const char* name;
    const char* file;
    double firstMJD;
    double lastMJD;
    int points;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

template <class TS>
double daysBetween(const JulianDay<double, TS>& a, const JulianDay<double, TS>& b)
{
    return (a.date1() - b.date1()) + (a.date2() - b.date2());
}

// The n-point Lagrange value through the rows around the date: ceil(n/2) rows
// before the first row not earlier than the date, floor(n/2) from it on, the
// first or last n rows at the ends.
template <class TS>
double lagrangeOfRows(const std::vector<JulianDay<double, TS>>& dates, const std::vector<double>& values,
                      std::size_t n, const JulianDay<double, TS>& date)
{
    std::size_t from = 0;
    while (from < dates.size() && dates[from] < date)
        ++from;
    std::size_t start = 0;
    if (from >= (n + 1) / 2)
        start = dates.size() - from < n / 2 ? dates.size() - n : from - (n + 1) / 2;
    double sum = 0;
    for (std::size_t i = start; i < start + n; ++i) {
        double weight = 1;
        for (std::size_t j = start; j < start + n; ++j)
            if (j != i)
                weight *= daysBetween(date, dates[j]) / daysBetween(dates[i], dates[j]);
        sum += weight * values[i];
    }
    return sum;
}

// UT1-TT of the spline file's cubic piece holding the UT1 date (TT-UT1 =
// a0 + a1 t + a2 t^2 + a3 t^3, t the date's fraction of the piece).
double splineOfFile(const JulianDay<double, UT1>& date)
{
    static const std::vector<std::array<double, 6>> pieces = [] {
        std::vector<std::array<double, 6>> rows; // start, end, a0 .. a3
        std::ifstream file(sharedDataPath("time/ut1mtt_spline_s15_2020.txt"));
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            double kind = 0;
            std::array<double, 6> row{};
            if (!line.empty() && line[0] != '#' &&
                (fields >> kind >> row[0] >> row[1] >> row[2] >> row[3] >> row[4] >> row[5]) && kind != 0 &&
                kind != 999)
                rows.push_back(row);
        }
        return rows;
    }();
    for (const auto& [start, end, a0, a1, a2, a3] : pieces) {
        const double fromStart = (date.date1() - start) + date.date2();
        if (fromStart >= 0 && fromStart < end - start) {
            const double t = fromStart / (end - start);
            return -(a0 + t * (a1 + t * (a2 + t * a3)));
        }
    }
    ADD_FAILURE() << "no piece of the spline file holds the date";
    return nan;
}

class UT1mTTSplineSwitch : public ::testing::TestWithParam<SwitchCase> {
protected:
    void SetUp() override
    {
        const SwitchCase& c = GetParam();
        ASSERT_SHARED_DATA(sharedDataPath(c.file));
        const auto leaps = readLeapSeconds();
        for (const EopRow& row : readEopRows(c.firstMJD, c.lastMJD, c.file)) {
            const int taiMinusUtc = taiMinusUtcAt(leaps, row.mjd);
            rowsTT.push_back(ttOfUtcMidnight(row.mjd, taiMinusUtc));
            values.push_back(row.ut1MinusUtc - (taiMinusUtc + 32.184));
            rowsUT1.emplace_back((rowsTT.back() + ScalarQuantity<double, Second>(values.back(), Second())).data(),
                                 UT1());
        }
        ASSERT_EQ(rowsTT.size(), static_cast<std::size_t>(c.lastMJD - c.firstMJD + 1));
        n = static_cast<std::size_t>(c.points);
        first = n / 2;
        last = rowsTT.size() - n / 2 - 1;
        offset = values[last] - splineOfFile(rowsUT1[last]);
        engine = engineWith(R"({"eopdouble": {"firstMJD": )" + std::to_string(c.firstMJD) + R"(, "lastMJD": )" +
                                std::to_string(c.lastMJD) + R"(, "points": )" + std::to_string(c.points) +
                                R"(, "file": ")" + c.file + R"("}, "splinedouble": {}})",
                            splineModel);
        model = &ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    }

    // The table strictly between the first and last centred rows, the spline
    // elsewhere, shifted by the offset from the last centred row on; at a TT
    // date the spline's value solves x = spline(TT + x) (+ offset).
    double expectedAt(const JulianDay<double, TT>& date) const
    {
        if (rowsTT[first] < date && date < rowsTT[last])
            return lagrangeOfRows(rowsTT, values, n, date);
        const double shift = date < rowsTT[last] ? 0.0 : offset;
        double x = values[last];
        for (int k = 0; k < 6; ++k)
            x = splineOfFile(JulianDay<double, UT1>(
                    (date + ScalarQuantity<double, Second>(x, Second())).data(), UT1())) + shift;
        return x;
    }
    double expectedAt(const JulianDay<double, UT1>& date) const
    {
        if (rowsUT1[first] < date && date < rowsUT1[last])
            return lagrangeOfRows(rowsUT1, values, n, date);
        return splineOfFile(date) + (date < rowsUT1[last] ? 0.0 : offset);
    }

    // The model's value at a date; NaN, with the failure recorded, when it throws.
    template <class TS>
    double valueAt(const JulianDay<double, TS>& date) const
    {
        try {
            return model->compute(date).data();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return nan;
        }
    }

    std::vector<JulianDay<double, TT>> rowsTT;
    std::vector<JulianDay<double, UT1>> rowsUT1;
    std::vector<double> values;
    std::size_t n = 0, first = 0, last = 0;
    double offset = 0;
    std::unique_ptr<Ambrix> engine;
    const UT1mTTModel* model = nullptr;
};

TEST_P(UT1mTTSplineSwitch, EverySecondOfTheMinuteAroundTheSwitchAndTheFirstCentredRow)
{
    // The raw spline is off the table at the switch by far more than the
    // tolerances below: a UT1-TT that stepped between the two would show.
    EXPECT_GT(std::fabs(offset), 1e-4);
    for (const std::size_t row : {first, last}) {
        double previousTT = nan, previousUT1 = nan;
        for (int second = -30; second <= 30; ++second) {
            const ScalarQuantity<double, Second> shift(second, Second());
            const JulianDay<double, TT> tt = rowsTT[row] + shift;
            const JulianDay<double, UT1> ut1 = rowsUT1[row] + shift;
            const double atTT = valueAt(tt), atUT1 = valueAt(ut1);
            EXPECT_NEAR(atTT, expectedAt(tt), 1e-9) << "row " << row << ", TT " << second << " s";
            EXPECT_NEAR(atUT1, expectedAt(ut1), 1e-9) << "row " << row << ", UT1 " << second << " s";
            // UT1-TT changes by about 1e-8 s a second; only the first centred
            // row keeps its step from the raw spline to the table.
            if (second > -30 && !(row == first && second == 1)) {
                EXPECT_LT(std::fabs(atTT - previousTT), 1e-7) << "row " << row << ", TT " << second << " s";
                EXPECT_LT(std::fabs(atUT1 - previousUT1), 1e-7) << "row " << row << ", UT1 " << second << " s";
            }
            previousTT = atTT;
            previousUT1 = atUT1;
        }
    }
    // At the switch row itself the table's own value, in every form.
    const JulianDay<double, TT> atSwitch = rowsTT[last];
    EXPECT_NEAR(valueAt(atSwitch), values[last], 1e-9);
    EXPECT_NEAR(valueAt(rowsUT1[last]), values[last], 1e-9);
    EXPECT_EQ(static_cast<double>(model->compute(JulianDay<long double, TT>(atSwitch.date1(), atSwitch.date2())).data()),
              valueAt(atSwitch));
    const JulianDay<double, UT1> converted = convertTimeScale(atSwitch, UT1(), *model);
    EXPECT_NEAR(daysBetween(converted, rowsUT1[last]) * 86400.0, 0.0, 1e-9);
}

TEST_P(UT1mTTSplineSwitch, EveryHourOfTheTwoDaysEndingOnTheSwitchDay)
{
    // From 0h UTC of the day before the switch row to 23h of its day.
    for (int hour = -24; hour < 24; ++hour) {
        const ScalarQuantity<double, Second> shift(hour * 3600.0, Second());
        const JulianDay<double, TT> tt = rowsTT[last] + shift;
        const JulianDay<double, UT1> ut1 = rowsUT1[last] + shift;
        EXPECT_NEAR(valueAt(tt), expectedAt(tt), 1e-9) << "TT " << hour << " h";
        EXPECT_NEAR(valueAt(ut1), expectedAt(ut1), 1e-9) << "UT1 " << hour << " h";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableEnds, UT1mTTSplineSwitch,
    ::testing::Values(
        // The extended series as shipped (4 points): the switch at 2027-08-19.
        SwitchCase{"ExtendedSeriesFourPoints", "eop/eopc04_IAU2000_extended.txt", 61600, 61638, 4},
        // The C04 series with five points: the switch at 2022-11-27.
        SwitchCase{"C04FivePoints", c04File, 59850, 59912, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UT1mTTSplineLongTerm, TTFormInvertsTheUT1Form)
{
    auto engine = engineWith(eopEnd, splineModel);
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    // Far past, the cubic pieces, the junction year, after the table, far future.
    for (const double jd : {1000000.5, 2000000.5, 2415020.0, 2451545.0, 2459911.3, 2465000.5, 2800000.5}) {
        const JulianDay<double, TT> date(jd, 0.0);
        const double x = model.compute(date).data();
        const JulianDay<double, UT1> ut1Date((date + ScalarQuantity<double, Second>(x, Second())).data(), UT1());
        EXPECT_NEAR(model.compute(ut1Date).data(), x, 1e-9) << jd;
        EXPECT_EQ(static_cast<double>(model.compute(JulianDay<long double, TT>(date.date1(), date.date2())).data()), x);
    }
    // Through the conversions: TT -> UT1 -> TT comes back.
    const JulianDay<double, TT> start(2400000.5, 0.25);
    const JulianDay<double, TT> back = convertTimeScale(convertTimeScale(start, UT1(), model), TT(), model);
    EXPECT_NEAR((back.date1() - start.date1()) + (back.date2() - start.date2()), 0.0, 1e-9 / 86400.0);
    EXPECT_TRUE(std::isnan(model.compute(tt(nan, nan)).data()));
}

TEST(UT1mTTSplineLongTerm, WithoutTableTheSplineAnswersEverywhere)
{
    auto engine = engineWith(R"({"splinedouble": {}})", splineModel);
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    const SplineEvaluator& spline = *engine->getDataManager().getPtrUT1mTTSplineLongTermProvider()->getEvaluator();
    for (const double jd : {2459880.5, 2451545.0, 2300000.0}) {
        ScalarQuantity<double, Second> raw;
        spline.interpolate(ut1(jd, 0.0), raw);
        EXPECT_EQ(model.compute(ut1(jd, 0.0)).data(), raw.data());
    }
}

TEST(UT1mTTSplineLongTerm, WithoutSplineOnlyTheTableAnswers)
{
    auto engine = engineWith(R"({"eopdouble": {"firstMJD": 59850, "lastMJD": 59912, "points": 5}})", splineModel);
    const UT1mTTModel& model = ut1mtt(*engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    const EopEvaluator& table = *engine->getDataManager().getPtrEopProvider()->getEvaluator();
    const JulianDay<double, TT> inside = table.getDatesTT()[30];
    EXPECT_NEAR(model.compute(inside).data(), table.getUT1mTT()[30].data(), 1e-12);
    const char* missing = "No Spline/Parabola ephemeris is provided : missing 'ut1mttsplineprovider'";
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(tt(2451545.0, 0.0)); }), missing);
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(ut1(2451545.0, 0.0)); }), missing);
    EXPECT_EQ(runtimeErrorOf([&] { model.compute(table.getDatesUT1().back()); }), missing);
}

TEST(UT1mTTSplineLongTerm, OscillatingSplineFailsAfterElevenEvaluations)
{
    // One cubic piece of one day around the date whose slope makes the iteration
    // alternate between 0 s and 1 s: UT1-TT = 1 - x at UT1 = TT + x.
    const JulianDay<double, TT> date(2451545.0, 0.5);
    std::vector<SplineEvaluator::TCoeff<4>> pieces{
        {JulianDay<double, UT1>(2451545.0, 0.0), JulianDay<double, UT1>(2451546.0, 0.0),
         {-1.0 - 43200.0, 86400.0, 0.0, 0.0}}};
    std::vector<SplineEvaluator::TCoeffParabola<3>> parabolas{
        {JulianDay<double, UT1>(2400000.0, 0.0), JulianDay<double, UT1>(2400000.0, 0.0), {0, 0, 0},
         JulianDay<double, UT1>(2451545.0, 0.0)},
        {JulianDay<double, UT1>(2500000.0, 0.0), JulianDay<double, UT1>(2500000.0, 0.0), {0, 0, 0},
         JulianDay<double, UT1>(2451545.0, 0.0)}};
    const auto steep = std::make_shared<SplineEvaluator>(pieces, parabolas);
    Ambrix engine;
    engine.getDataManager().checkInDataProvider("splinedouble",
                                                [steep] { return std::make_unique<SplineRowsProvider>(steep); });
    engine.loadConfig(readerOf({R"({"data": {"splinedouble": {}},
                                    "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {}})"}));
    const UT1mTTModel& model = ut1mtt(engine, "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    try {
        model.compute(date);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("src/timescale/ut1mttmodels (114): no convergence in UT1-TT=f(UT1) iterations"
                             "Julian day : ( [ [ 2451545, 0.5 ] , TT ] ) Last value: ( [  1.00000000000",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(" , Second ] )Previous value: ( [ "), std::string::npos) << text;
    }
}

} // namespace
} // namespace ambrix::test
