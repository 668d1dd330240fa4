// The EOP provider and its evaluator: loading and joins, the derived row dates
// (checked against ERFA's own UTC to TT chain and the published leap seconds),
// the Lagrange interpolation of UT1-TT and of the angle columns, the windows
// and the refusals.
#include "data/eopprovider.h"

#include "base/exceptions.h"
#include "base/lagrangeinterpolation.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/datamanager.h"
#include "data/eopevaluator.h"
#include "eopfixtures.h"
#include "exceptiontext.h"
#include "readerof.h"
#include "shareddata.h"
#include "tempdir.h"
#include "timescale/interpolationspecialization.h"
#include "timescale/taimutcmodels.h"

#include <erfa.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using test::errorOf;
using test::readerOf;
using test::savedConfigOf;

using test::c04Header;
using test::c04Rows;
using test::EopRow;
using test::flatRow;
using test::TempDir;
using ::testing::HasSubstr;
using Arcseconds = std::vector<ScalarQuantity<double, Arcsecond>>;

// The strings are pasted into the JSON unescaped, so a file path must hold no quotes or
// backslashes. The method name is passed as given, which lets the refusal tests send an unknown
// one.
std::string section(const std::string& solution, const std::string& prediction, unsigned n,
                    const std::string& method = "Lagrange")
{
    return R"({"fileSolution": ")" + solution + R"(", "filePrediction": ")" + prediction +
           R"(", "interpolationPoints": )" + std::to_string(n) + R"(, "interpolationMethod": ")" + method + R"("})";
}

// Returns a provider only when loadConfig succeeds; an error passes straight to the caller, where
// the refusal tests catch it with errorOf or EXPECT_THROW.
std::unique_ptr<EopProvider> load(const std::string& solution, const std::string& prediction, unsigned n,
                                  const std::string& method = "Lagrange")
{
    auto provider = std::make_unique<EopProvider>();
    ConfigReader reader = readerOf(section(solution, prediction, n, method));
    provider->loadConfig(reader);
    return provider;
}

std::string realSolution() { return test::sharedDataPath("eop/eopc04_IAU2000.62-now"); }
std::string realExtended() { return test::sharedDataPath("eop/eopc04_IAU2000_extended.txt"); }

// Subtracts the large and the small parts separately. A double near 2.4 million days resolves only
// about 5e-10 day, so adding the two parts of a date first would swamp the 1e-11 day tolerances
// used below.
double daysBetween(const JulianDay<double, TT>& a, double whole, double fraction)
{
    return (a.date1() - whole) + (a.date2() - fraction);
}

// The evaluator fills its output argument and also returns it; returning by value here lets the
// result outlive the local variable.
ScalarQuantity<double, Second> ut1mtt(const EopEvaluator& evaluator, const JulianDay<double, TT>& date)
{
    ScalarQuantity<double, Second> out;
    return evaluator.interpolate(date, EOPDerived::UT1mTT, out);
}

// The real solution file, loaded once for the tests that only read it.
class RealEop : public ::testing::Test {
protected:
    // Leaves provider null when the file is absent, so that SetUp can report it for the test at
    // hand. Otherwise release() hands ownership to the static raw pointer, which TearDownTestSuite
    // deletes.
    static void SetUpTestSuite()
    {
        if (std::filesystem::exists(realSolution()))
            provider = load(realSolution(), "", 4).release();
    }
    static void TearDownTestSuite()
    {
        delete provider;
        provider = nullptr;
    }
    // The accessors below dereference provider unchecked, so a test body must not run while it is
    // null.
    void SetUp() override
    {
        ASSERT_SHARED_DATA(realSolution());
        ASSERT_NE(provider, nullptr);
    }
    static const EopEvaluator& evaluator() { return *provider->getEvaluator(); }
    static const std::vector<std::vector<double>>& columns() { return provider->getEopTable().getColumnData(); }
    static EopProvider* provider;
};
EopProvider* RealEop::provider = nullptr;

// Walks the same chain as the evaluator through ERFA, UTC to TAI to TT, for 0h of each row, and
// keeps the largest difference in days.
TEST_F(RealEop, RowDatesAgreeWithErfa)
{
    const std::vector<GregorianDate<UTC>>& dates = provider->getEopTable().getDates();
    ASSERT_EQ(evaluator().getDatesTT().size(), dates.size());
    double worst = 0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const GregorianCalendarDateRaw d = dates[i].data();
        double u1 = 0, u2 = 0, a1 = 0, a2 = 0, t1 = 0, t2 = 0;
        // ERFA returns a positive status as a warning, such as for a year it calls dubious, and a
        // negative one as an error, so zero or more is accepted.
        ASSERT_GE(eraDtf2d("UTC", d.year, d.month, d.day, 0, 0, 0.0, &u1, &u2), 0);
        eraUtctai(u1, u2, &a1, &a2);
        eraTaitt(a1, a2, &t1, &t2);
        worst = std::max(worst, std::fabs(daysBetween(evaluator().getDatesTT()[i], t1, t2)));
        double dat = 0;
        // The day fraction is 0.0 because a row stands for 0h. Before 1972 TAI-UTC drifts with
        // time, so another fraction would give another value there.
        eraDat(d.year, d.month, d.day, 0.0, &dat);
        ASSERT_EQ(evaluator().getTAImUTC()[i].data(), dat) << i;
    }
    EXPECT_LT(worst * 86400.0, 1e-6); // seconds
}

TEST_F(RealEop, LeapSecondsAtTheRowDates)
{
    const std::vector<GregorianDate<UTC>>& dates = provider->getEopTable().getDates();
    struct LeapCase {
        int year, month, day;
        double taiMinusUtc;
    };
    // The dates stand in pairs on both sides of a leap second: 36 s on 2016-12-31 becomes 37 s on
    // 2017-01-01. The last one is the start of whole-second offsets.
    const LeapCase cases[] = {{2016, 12, 31, 36.0}, {2017, 1, 1, 37.0}, {2015, 6, 30, 35.0}, {2015, 7, 1, 36.0},
                              {1972, 1, 1, 10.0}};
    for (const LeapCase& c : cases) {
        std::size_t i = 0;
        // The bound is tested before the row is read, and a date that is not found leaves i at the
        // row count, which the assertion below stops before it is used as an index.
        while (i < dates.size() && !(dates[i].data().year == c.year && dates[i].data().month == c.month &&
                                      dates[i].data().day == c.day))
            ++i;
        ASSERT_LT(i, dates.size());
        EXPECT_EQ(evaluator().getTAImUTC()[i].data(), c.taiMinusUtc);
        EXPECT_NEAR(evaluator().getTTmUTC()[i].data(), c.taiMinusUtc + 32.184, 1e-12);
        // Column 3 holds the MJD of the row and column 6 its UT1-UTC in seconds.
        const double mjd = columns()[3][i];
        // TT-UTC in days: for 2017-01-01 it is 37 + 32.184 = 69.184 s, about 0.0008007 day.
        const double ttOffset = (c.taiMinusUtc + 32.184) / 86400.0;
        // The Julian date is MJD + 2400000.5; the half day goes into the small part together with
        // the offset, so that the large part stays a whole number.
        EXPECT_NEAR(daysBetween(evaluator().getDatesTT()[i], 2400000.0 + mjd, 0.5 + ttOffset), 0.0, 1e-11);
        const double ut1mutc = columns()[6][i];
        EXPECT_NEAR(evaluator().getUT1mTT()[i].data(), ut1mutc - (c.taiMinusUtc + 32.184), 1e-12);
        const JulianDay<double, UT1>& ut1 = evaluator().getDatesUT1()[i];
        // UT1 differs from the UTC of the row by UT1-UTC alone, so the leap seconds must have
        // cancelled out of this date.
        EXPECT_NEAR((ut1.date1() - (2400000.0 + mjd)) + (ut1.date2() - 0.5), ut1mutc / 86400.0, 1e-11);
    }
}

// An interpolating polynomial passes through its nodes, so at a row's own instant the result must
// be the tabulated value up to rounding, whichever window was chosen.
TEST_F(RealEop, RowInstantsGiveTheRowValues)
{
    const std::vector<EOPColumn> angles{EOPColumn::X, EOPColumn::Y, EOPColumn::DX, EOPColumn::DY};
    // Positions of X, Y, DX and DY in the column data, in the same order as the list above; the
    // loop over k pairs the two.
    const std::size_t angleIndex[] = {4, 5, 8, 9};
    Arcseconds out;
    double worstUt1 = 0, worstUtc = 0, worstAngle = 0, worstUt1Date = 0;
    for (std::size_t i = 0; i < evaluator().getDatesTT().size(); ++i) {
        const JulianDay<double, TT>& date = evaluator().getDatesTT()[i];
        const double value = ut1mtt(evaluator(), date).data();
        worstUt1 = std::max(worstUt1, std::fabs(value - evaluator().getUT1mTT()[i].data()));
        // Adding TT-UTC to the interpolated UT1-TT must give back the UT1-UTC read from the file.
        worstUtc = std::max(worstUtc, std::fabs(value + evaluator().getTTmUTC()[i].data() - columns()[6][i]));
        ScalarQuantity<double, Second> atUt1;
        // The UT1 date of a row names the same instant as its TT date, so the overload for UT1
        // must find the same value.
        evaluator().interpolate(evaluator().getDatesUT1()[i], EOPDerived::UT1mTT, atUt1);
        worstUt1Date = std::max(worstUt1Date, std::fabs(atUt1.data() - evaluator().getUT1mTT()[i].data()));
        evaluator().interpolate(date, angles, out);
        ASSERT_EQ(out.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            worstAngle = std::max(worstAngle, std::fabs(out[k].data() - columns()[angleIndex[k]][i]));
    }
    EXPECT_LT(worstUt1, 1e-12);
    EXPECT_LT(worstUtc, 1e-12);
    EXPECT_LT(worstUt1Date, 1e-12);
    EXPECT_LT(worstAngle, 1e-15);
}

// One evaluator is shared by four threads. A result that depended on state changed during
// interpolation could differ from the single-threaded one.
TEST_F(RealEop, SameValuesOnSeveralThreads)
{
    const std::vector<JulianDay<double, TT>>& rows = evaluator().getDatesTT();
    std::vector<JulianDay<double, TT>> dates;
    // Stopping one row early keeps the dates, which lie 0.41 day after their row, inside the
    // table; the step of 37 thins the rows out.
    for (std::size_t i = 0; i + 1 < rows.size(); i += 37)
        dates.push_back(rows[i] + ScalarQuantity<double, Day>(0.41, Day()));
    // The output vector is local to the call, so the threads share nothing writable but what the
    // evaluator itself may hold.
    auto evaluate = [&](std::vector<double>& values) {
        Arcseconds out;
        for (const JulianDay<double, TT>& date : dates) {
            values.push_back(ut1mtt(evaluator(), date).data());
            evaluator().interpolate(date, {EOPColumn::X, EOPColumn::DY}, out);
            values.push_back(out[0].data());
            values.push_back(out[1].data());
        }
    };
    std::vector<double> expected;
    evaluate(expected);
    // Sized before the threads start, because each thread keeps a reference to its own element and
    // a growing vector would invalidate it.
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&evaluate, &result] { evaluate(result); });
    for (std::thread& thread : threads)
        thread.join();
    // Exact equality is meant: the same operations on the same input must give the same doubles.
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

// Outside the rows UT1-TT holds the value of the nearer end row, while the angles drop to zero in
// the short form. A default-constructed date gives NaN for UT1-TT and zero for the angles.
TEST_F(RealEop, OutsideTheTable)
{
    const std::vector<JulianDay<double, TT>>& dates = evaluator().getDatesTT();
    const JulianDay<double, TT> before = dates.front() + ScalarQuantity<double, Day>(-1.0, Day());
    const JulianDay<double, TT> after = dates.back() + ScalarQuantity<double, Day>(1.0, Day());
    EXPECT_EQ(ut1mtt(evaluator(), before).data(), evaluator().getUT1mTT().front().data());
    EXPECT_EQ(ut1mtt(evaluator(), after).data(), evaluator().getUT1mTT().back().data());
    EXPECT_TRUE(std::isnan(ut1mtt(evaluator(), JulianDay<double, TT>()).data()));

    // The leftover 5.0 shows that the short form replaces the contents of its output: four angles
    // come back, not five values.
    Arcseconds out{ScalarQuantity<double, Arcsecond>(5.0, Arcsecond())};
    for (const JulianDay<double, TT>& date : {before, after, JulianDay<double, TT>()}) {
        evaluator().interpolate(date, {EOPColumn::X, EOPColumn::Y, EOPColumn::DX, EOPColumn::DY}, out);
        ASSERT_EQ(out.size(), 4u);
        for (const auto& value : out)
            EXPECT_EQ(value.data(), 0.0);
    }
    // The general form with the nearest end row outside.
    Arcseconds nearest;
    // The general form appends to its output, so these three calls leave three values, in call
    // order. The default-constructed date takes the last row here.
    evaluator().interpolate(dates, {EOPColumn::X}, before, EopEvaluator::Nearest, nearest);
    evaluator().interpolate(dates, {EOPColumn::X}, after, EopEvaluator::Nearest, nearest);
    evaluator().interpolate(dates, {EOPColumn::X}, JulianDay<double, TT>(), EopEvaluator::Nearest, nearest);
    ASSERT_EQ(nearest.size(), 3u);
    EXPECT_EQ(nearest[0].data(), columns()[4].front());
    EXPECT_EQ(nearest[1].data(), columns()[4].back());
    EXPECT_EQ(nearest[2].data(), columns()[4].back());
}

TEST_F(RealEop, AngleColumnsOnly)
{
    Arcseconds out{ScalarQuantity<double, Arcsecond>(5.0, Arcsecond())};
    const JulianDay<double, TT> date = evaluator().getDatesTT()[100];
    // One column that is no angle refuses the whole request, even though X and Y come before it,
    // and nothing is written to the output.
    EXPECT_EQ(errorOf([&] { evaluator().interpolate(date, {EOPColumn::X, EOPColumn::Y, EOPColumn::UT1mUTC}, out); }),
              "The interpolated data of the EOP ephemerids can't be converted to an angle");
    EXPECT_EQ(out.size(), 1u); // untouched
    Arcseconds general;
    // Columns count from 0, so 16 lies past the end of a table with 16 columns. The general form
    // reports this as out_of_range.
    EXPECT_THROW(evaluator().interpolate(evaluator().getDatesTT(), {static_cast<EOPColumn>(16)}, date,
                                         EopEvaluator::Zero, general),
                 std::out_of_range);
}

TEST_F(RealEop, CentredRangeAndLastUsableDate)
{
    const std::size_t rows = evaluator().getDatesTT().size();
    // Four points need two rows on either side, so n / 2 rows drop out at both ends: the range
    // runs from 2 to rows - 1 - 2.
    EXPECT_EQ(evaluator().getFirstLastCenteredPoint(), std::make_pair(std::uint64_t{2}, std::uint64_t(rows - 3)));
    const std::optional<JulianDay<double, UT1>> last = evaluator().getLastDateUT1();
    ASSERT_TRUE(last.has_value());
    // The last usable date is that of the last centred row, not of the last row in the table.
    EXPECT_EQ(*last, evaluator().getDatesUT1()[rows - 3]);
}

// Four or more points determine a cubic exactly, so the choice of window cannot change the result.
// Errors beyond rounding would point to wrong nodes, weights or columns.
TEST(EopProvider, NevilleReproducesCubicsThroughAnyWindow)
{
    // 2009-01-01 (MJD 54832) to 2012-06-30: TAI-UTC stays 34 s, so TT is UTC
    // shifted by a constant and cubics of the UTC day are cubics of the TT day.
    const int start = 54832;
    // Time runs in units of 100 days from the first row, which keeps t below 1.2 and the powers
    // small. As a const int with a constant initialiser, start needs no capture.
    auto p = [](double mjd, double a0, double a1, double a2, double a3) {
        const double t = (mjd - start) / 100.0;
        return ((a3 * t + a2) * t + a1) * t + a0;
    };
    // The indices are file columns: 4 and 5 for X and Y, 6 for UT1-UTC, 8 and 9 for DX and DY.
    // Distinct coefficients expose a mix-up of columns.
    auto values = [&](int mjd) {
        EopRow row{};
        row[4] = p(mjd, 0.1, 0.02, -0.003, 0.0004);
        row[5] = p(mjd, 0.3, -0.01, 0.002, -0.0001);
        row[6] = p(mjd, -0.2, 0.5, -0.07, 0.006);
        row[8] = p(mjd, 1e-4, 2e-5, -3e-6, 4e-7);
        row[9] = p(mjd, -1e-4, 1e-5, 2e-6, -3e-7);
        return row;
    };
    TempDir dir;
    const std::string file = dir.write("cubic.txt", c04Header() + c04Rows(start, 120, values));
    // 34 s of TAI-UTC plus 32.184 s make 66.184 s, about 0.000766 day.
    const double shift = 66.184 / 86400.0; // TT - UTC in days
    // The fixed seed repeats the same dates from run to run, so a failure can be reproduced.
    std::mt19937_64 random(18);
    // The 120 rows span 119 days, so the drawn dates stay inside the table, where no clamping
    // takes place.
    std::uniform_real_distribution<double> offset(0.0, 119.0);
    for (const unsigned n : {4u, 5u, 6u, 9u}) {
        const std::unique_ptr<EopProvider> provider = load(file, "", n);
        const EopEvaluator& evaluator = *provider->getEvaluator();
        for (int k = 0; k < 50; ++k) {
            const double utc = start + offset(random);
            const JulianDay<double, TT> date(2400000.5 + utc, shift);
            // The evaluator returns UT1-TT, while the polynomial describes UT1-UTC, so the
            // constant TT-UTC is taken off.
            const double expected = p(utc, -0.2, 0.5, -0.07, 0.006) - 66.184;
            EXPECT_NEAR(ut1mtt(evaluator, date).data(), expected, 1e-9) << "n = " << n << ", MJD " << utc;
            Arcseconds out;
            // The columns are asked for against their order in the file; the results must follow
            // the request, DY first and X second.
            evaluator.interpolate(date, {EOPColumn::DY, EOPColumn::X}, out);
            ASSERT_EQ(out.size(), 2u);
            EXPECT_NEAR(out[0].data(), p(utc, -1e-4, 1e-5, 2e-6, -3e-7), 1e-13);
            EXPECT_NEAR(out[1].data(), p(utc, 0.1, 0.02, -0.003, 0.0004), 1e-11);
        }
    }
}

// The window pair is half open: {9, 13} means rows 9, 10, 11 and 12. The centred pair, in
// contrast, includes both of its ends.
struct WindowCase {
    unsigned n;
    std::pair<std::uint64_t, std::uint64_t> centred;
    std::pair<std::size_t, std::size_t> windowBetween10And11;
};

TEST(EopProvider, WindowsOfAHundredRows)
{
    TempDir dir;
    const std::string file = dir.write("flat.txt", c04Header() + c04Rows(55000, 100, flatRow));
    // An even count lies evenly around the gap between rows 10 and 11. With five points the extra
    // row is taken on the earlier side, rows 8 to 12, and a single point uses row 10.
    const WindowCase cases[] = {{4, {2, 97}, {9, 13}}, {5, {2, 97}, {8, 13}}, {1, {0, 99}, {10, 11}}};
    for (const WindowCase& c : cases) {
        const std::unique_ptr<EopProvider> provider = load(file, "", c.n);
        const EopEvaluator& evaluator = *provider->getEvaluator();
        EXPECT_EQ(evaluator.getFirstLastCenteredPoint(), c.centred) << c.n;
        // A quarter day past row 10 lies strictly between two rows, so no node is hit, and it is
        // nearer to row 10 than to row 11.
        const JulianDay<double, TT> between =
            evaluator.getDatesTT()[10] + ScalarQuantity<double, Day>(0.25, Day());
        EXPECT_EQ(evaluator.getInterpolation()->search_indices(evaluator.getDatesTT(), between),
                  c.windowBetween10And11)
            << c.n;
    }
}

TEST(EopProvider, MorePointsThanRows)
{
    TempDir dir;
    // Loading five rows with an eight-point method succeeds; the shortage is reported when a date
    // inside the span is interpolated.
    const std::unique_ptr<EopProvider> provider =
        load(dir.write("short.txt", c04Header() + c04Rows(55000, 5, flatRow)), "", 8);
    const EopEvaluator& evaluator = *provider->getEvaluator();
    EXPECT_EQ(errorOf([&] { ut1mtt(evaluator, evaluator.getDatesTT()[2]); }),
              "Data has less points than required for interpolation data > n_points: 5 > 8");
    // With too few rows the centred pair falls back to (0, rows). Its second value, 5, is one past
    // the last row, hence the out_of_range.
    EXPECT_THROW(evaluator.getLastDateUT1(), std::out_of_range);
    EXPECT_EQ(evaluator.getFirstLastCenteredPoint(), std::make_pair(std::uint64_t{0}, std::uint64_t{5}));
    // Outside the span no window is sought.
    EXPECT_EQ(ut1mtt(evaluator, evaluator.getDatesTT()[4] + ScalarQuantity<double, Day>(1.0, Day())).data(),
              evaluator.getUT1mTT()[4].data());
}

TEST(EopProvider, PredictionJoins)
{
    TempDir dir;
    // X is 1 from MJD 55010 on, the day after the solution ends, and 0 before, so the joined table
    // shows where the prediction takes over.
    auto marked = [](int mjd) {
        EopRow row = flatRow(mjd);
        row[4] = mjd >= 55010 ? 1.0 : 0.0; // rows that come from the prediction
        return row;
    };
    const std::string solution = dir.write("solution.txt", c04Header() + c04Rows(55000, 10, flatRow));
    // Covers MJD 55007 to 55015. Three days overlap the solution, which ends at 55009, so six rows
    // are added and the join has 10 + 6 = 16.
    const std::string overlapping = dir.write("overlap.txt", c04Header() + c04Rows(55007, 9, marked));
    // Ends at MJD 54998, before the solution even starts, so it must add nothing.
    const std::string earlier = dir.write("earlier.txt", c04Header() + c04Rows(54990, 9, marked));

    const std::unique_ptr<EopProvider> joined = load(solution, overlapping, 4);
    const FileReaderEOP& table = joined->getEopTable();
    ASSERT_EQ(table.getRowCount(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(table.getColumnData()[3][i], 55000.0 + i);
        EXPECT_EQ(table.getColumnData()[4][i], i >= 10 ? 1.0 : 0.0);
    }
    // Columns of unequal length would pair values with the wrong days, so the join has to extend
    // every column alike.
    for (const auto& column : table.getColumnData())
        EXPECT_EQ(column.size(), 16u);
    EXPECT_EQ(joined->getEvaluator()->getDatesTT().size(), 16u);
    EXPECT_EQ(table.getReader().getHeaderLines().size(), 5u);

    EXPECT_EQ(load(solution, earlier, 4)->getEopTable().getRowCount(), 10u);
    EXPECT_EQ(load(solution, "", 4)->getEopTable().getRowCount(), 10u);
}

TEST(EopProvider, PredictionColumnCountsOtherThanTheSolution)
{
    TempDir dir;
    const std::string solution = dir.write("solution.txt", c04Header() + c04Rows(55000, 10, flatRow));
    // The last argument cuts the rows to 10 columns, against the 16 of the full rows.
    const std::string narrow = dir.write("narrow.txt", c04Header() + c04Rows(55008, 5, flatRow, 10));
    EXPECT_EQ(errorOf([&] { load(solution, narrow, 4); }),
              "The prediction file '" + narrow + "' has 10 columns, fewer than the 16 of the solution file '" +
                  solution + "'");
    const std::string narrowSolution = dir.write("narrowsol.txt", c04Header() + c04Rows(55000, 10, flatRow, 10));
    const std::string wide = dir.write("wide.txt", c04Header() + c04Rows(55008, 5, flatRow));
    // The other way round, a prediction wider than its solution, is refused too, but with a plain
    // out_of_range in place of the worded message.
    EXPECT_THROW(load(narrowSolution, wide, 4), std::out_of_range);
}

// Each file must hold one row per day; a prediction still joins after the
// solution's last day, past a gap between the two as before.
TEST(EopProvider, FilesWithAMissingOrRepeatedDayAreRefused)
{
    TempDir dir;
    const std::string solution = dir.write("solution.txt", c04Header() + c04Rows(55000, 10, flatRow));
    // The rows run from MJD 55000 to 55003, which is 2009-06-21, and go on at 55005, so the
    // message names the last row before the gap.
    const std::string gap = dir.write("gap.txt", c04Header() + c04Rows(55000, 4, flatRow) + c04Rows(55005, 5, flatRow));
    // MJD 55014 occurs twice. The file starts after the solution's last day, which shows that the
    // prediction is checked for its own sequence of days too.
    const std::string repeated =
        dir.write("repeated.txt", c04Header() + c04Rows(55012, 3, flatRow) + c04Rows(55014, 3, flatRow));
    const std::string later = dir.write("later.txt", c04Header() + c04Rows(55020, 5, flatRow));
    EXPECT_THAT(errorOf([&] { load(gap, "", 4); }),
                HasSubstr("does not follow the row of 2009-06-21 by one day, in the file '" + gap + "'"));
    EXPECT_THAT(errorOf([&] { load(solution, repeated, 4); }),
                HasSubstr("by one day, in the file '" + repeated + "'"));
    // The prediction starts at MJD 55020, although the solution ends at 55009; its five rows are
    // added to the ten.
    EXPECT_EQ(load(solution, later, 4)->getEopTable().getRowCount(), 15u);
}

TEST(EopProvider, RealSolutionJoinedWithTheExtendedSeries)
{
    ASSERT_SHARED_DATA(realSolution());
    ASSERT_SHARED_DATA(realExtended());
    const std::unique_ptr<EopProvider> joined = load(realSolution(), realExtended(), 6);
    FileReaderEOP extended;
    extended.readFile(realExtended(), -1, -1);
    // The comparison is exact. It holds only if both files carry the same numbers on the days
    // taken from the solution and the join neither drops nor repeats a day.
    EXPECT_EQ(joined->getEopTable().getColumnData(), extended.getColumnData());
    EXPECT_EQ(joined->getEvaluator()->getDatesTT().size(), extended.getRowCount());
}

// The SOFA leap seconds plus one second.
class ShiftedTAImUTC : public TAImUTC_SOFA {
public:
    using TAImUTC_SOFA::compute;
    // The base call fills both outputs, so it has to come first. TT is left as it was, which makes
    // TAI-UTC the one difference between the two models.
    void compute(const GregorianDate<UTC>& utc, JulianDay<double, TT>& tt,
                 ScalarQuantity<double, Second>& taiMinusUtc) const override
    {
        TAImUTC_SOFA::compute(utc, tt, taiMinusUtc);
        taiMinusUtc = ScalarQuantity<double, Second>(taiMinusUtc.data() + 1.0, Second());
    }
};

TEST(EopEvaluator, RowsDerivedWithTheGivenTAImUTCModel)
{
    TempDir dir;
    auto table = std::make_shared<FileReaderEOP>();
    table->readFile(dir.write("flat.txt", c04Header() + c04Rows(55000, 10, flatRow)), -1, -1);
    const auto method = std::make_shared<InterpolationSpecialization<LagrangeInterpolationAlgorithm>>(4);
    const EopEvaluator sofa(method, table);
    const EopEvaluator shifted(method, table, ShiftedTAImUTC());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(shifted.getTAImUTC()[i].data(), sofa.getTAImUTC()[i].data() + 1.0);
        // UT1-TT is UT1-UTC minus (TAI-UTC + 32.184 s), so one second more in TAI-UTC lowers it by
        // one second.
        EXPECT_NEAR(shifted.getUT1mTT()[i].data(), sofa.getUT1mTT()[i].data() - 1.0, 1e-12);
        // The TT dates come from the model's own TT output, which the shifted model does not
        // alter.
        EXPECT_EQ(shifted.getDatesTT()[i], sofa.getDatesTT()[i]);
    }
    EXPECT_THROW(EopEvaluator(method, nullptr), std::invalid_argument);
}

TEST(EopProvider, RegistryCreatesLagrangeMethods)
{
    const EopProvider provider;
    // No configuration has been loaded, so the registry must already be filled when the provider
    // is constructed.
    const std::shared_ptr<Interpolation> method =
        provider.getInterpolationFactory().checkAndCreate("Unknown interpolation method", "Lagrange", std::uint64_t{8});
    EXPECT_EQ(method->getNumberOfPoints(), 8u);
    EXPECT_NE(dynamic_cast<InterpolationSpecialization<LagrangeInterpolationAlgorithm>*>(method.get()), nullptr);
    EXPECT_EQ(provider.getInterpolationFactory().creators.size(), 1u);
}

TEST(EopProvider, ConfigurationRefusals)
{
    TempDir dir;
    const std::string file = dir.write("flat.txt", c04Header() + c04Rows(55000, 10, flatRow));
    // Names are matched with regard to case, so the lower-case spelling is unknown.
    EXPECT_EQ(errorOf([&] { load(file, "", 4, "lagrange"); }),
              "Unknown interpolation method 'lagrange'. Possible values : [ 'Lagrange' ]");
    // Both files are read before the name is examined.
    EXPECT_THAT(errorOf([&] { load(file, dir.file("absent.txt"), 4, "lagrange"); }), HasSubstr("Open data"));

    const char* keys[] = {"fileSolution", "filePrediction", "interpolationPoints", "interpolationMethod"};
    // Removes one key at a time from an otherwise valid document. An empty prediction path is
    // accepted, but its key has to be present.
    for (const char* key : keys) {
        Json::Value document = Json::objectValue;
        document["fileSolution"] = file;
        document["filePrediction"] = "";
        document["interpolationPoints"] = 4;
        document["interpolationMethod"] = "Lagrange";
        document.removeMember(key);
        ConfigReader reader{document};
        EopProvider provider;
        EXPECT_EQ(errorOf([&] { provider.loadConfig(reader); }),
                  std::string("ConfigReader::get(): missing key '") + key + "'");
        // A failed first load must leave no half-built evaluator behind.
        EXPECT_EQ(provider.getEvaluator(), nullptr);
    }
}

TEST(EopProvider, BadTables)
{
    TempDir dir;
    // Six columns have the indices 0 to 5, so UT1-UTC at index 6 is missing.
    const std::string sixColumns = dir.write("six.txt", c04Header() + c04Rows(55000, 10, flatRow, 6));
    EXPECT_THROW(load(sixColumns, "", 4), std::out_of_range);

    // With a single row there is no neighbour to compare the day with, so month 13 gets as far as
    // the derivation of the row dates, where the TAI-UTC model refuses it.
    const std::string badMonth =
        dir.write("month.txt", c04Header() + "2020 13 1 59000 0 0 -0.1 0 0 0 0 0 0 0 0 0\n");
    EXPECT_THAT(errorOf([&] { load(badMonth, "", 1); }), HasSubstr("Internal error (TAImUTC_SOFA::computeModel)"));
}

TEST(EopProvider, SaveConfigWritesTheFourKeys)
{
    TempDir dir;
    const std::string file = dir.write("flat.txt", c04Header() + c04Rows(55000, 10, flatRow));
    const std::unique_ptr<EopProvider> provider = load(file, "", 7);
    // The saved text is read back through the same configuration type that loading uses, so both
    // directions must agree on the key names.
    ConfigReader back = savedConfigOf(*provider);
    EopConfigData data;
    back >> data;
    EXPECT_EQ(data.fileSolution, file);
    EXPECT_EQ(data.filePrediction, "");
    EXPECT_EQ(data.interpolationPoints, 7u);
    EXPECT_EQ(data.interpolationMethod, "Lagrange");
}

TEST(EopProvider, CreatedByTheDataManager)
{
    TempDir dir;
    const std::string file = dir.write("flat.txt", c04Header() + c04Rows(55000, 10, flatRow));
    DataManager manager;
    ConfigReader data = readerOf(R"({"eopprovider": )" + section(file, "", 4) + "}");
    manager.loadConfig(data);
    const std::shared_ptr<EopProvider> provider = manager.getPtrEopProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->getEvaluator(), nullptr);
    EXPECT_EQ(provider->getEvaluator()->getInterpolation()->getNumberOfPoints(), 4u);
    // Comparing addresses shows that the evaluator works on the provider's own table and not on a
    // copy.
    EXPECT_EQ(provider->getEvaluator()->getEopTable(), &provider->getEopTable());
}

TEST(EopProvider, EvaluatorKeepsItsTableAfterAReload)
{
    TempDir dir;
    const std::string first = dir.write("a.txt", c04Header() + c04Rows(55000, 10, flatRow));
    const std::string second = dir.write("b.txt", c04Header() + c04Rows(56000, 3, flatRow));
    EopProvider provider;
    ConfigReader a = readerOf(section(first, "", 4));
    provider.loadConfig(a);
    // Holding the shared pointer keeps the first evaluator alive once the provider has replaced
    // its own.
    const std::shared_ptr<EopEvaluator> kept = provider.getEvaluator();
    ConfigReader b = readerOf(section(second, "", 2));
    provider.loadConfig(b);
    EXPECT_NE(provider.getEvaluator(), kept);
    // The second file has 3 rows, so a count of 10 proves that the reload built a new table and
    // did not refill the one in use here.
    ASSERT_EQ(kept->getEopTable()->getRowCount(), 10u);
    Arcseconds out;
    kept->interpolate(kept->getDatesTT()[3], {EOPColumn::X}, out);
    EXPECT_EQ(out.at(0).data(), 0.0);
}

} // namespace
} // namespace ambrix
