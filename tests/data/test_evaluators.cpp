// The Earth-orientation evaluator's derived rows, centred range and clamping,
// and the long-term spline evaluator's choice of polynomial.
#include "data/eopevaluator.h"
#include "data/splineevaluator.h"

#include "../timescale/realrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ambrix::test {
namespace {

// Builds rows one day apart without a file. UT1-UTC falls by 1 ms a day in a straight line, so two
// or more points reproduce it between rows. A null method is allowed and gives a table without
// interpolation.
std::shared_ptr<EopEvaluator> syntheticTable(std::size_t rows, std::shared_ptr<const Interpolation> method)
{
    std::vector<JulianDay<double, TT>> dates;
    std::vector<ScalarQuantity<double, Second>> taiMinusUtc;
    std::vector<double> ut1MinusUtc;
    for (std::size_t i = 0; i < rows; ++i) {
        // 69.184 s is TT-UTC for the 37 s of TAI-UTC given below (37 + 32.184), so each row stands
        // for 0h UTC.
        dates.push_back(JulianDay<double, TT>(2459000.0 + static_cast<double>(i), 0.5 + 69.184 / 86400.0));
        taiMinusUtc.emplace_back(37.0, Second());
        ut1MinusUtc.push_back(-0.1 - 0.001 * static_cast<double>(i));
    }
    return std::make_shared<EopEvaluator>(std::move(method), dates, taiMinusUtc, ut1MinusUtc);
}

TEST(EopEvaluator, DerivedRows)
{
    const auto table = syntheticTable(3, std::make_shared<LagrangeDouble>(2));
    EXPECT_EQ(table->getTTmUTC()[1].data(), 37.0 + 32.184);
    // Row 1 has UT1-UTC = -0.1 - 0.001 = -0.101 s, which makes UT1-TT = -0.101 - 69.184 = -69.285
    // s.
    EXPECT_EQ(table->getUT1mTT()[1].data(), -0.101 - (37.0 + 32.184));
    // The UT1 date is the TT date moved by UT1-TT and then relabelled, because the sum itself
    // still carries the TT scale.
    const JulianDay<double, UT1> expected(
        (table->getDatesTT()[1] + ScalarQuantity<double, Second>(table->getUT1mTT()[1].data(), Second())).data(),
        UT1());
    EXPECT_EQ(table->getDatesUT1()[1], expected);
    // One date comes with no TAI-UTC value, and lists of unequal length are refused. The null
    // method is not the cause, since a table without one is built further down.
    EXPECT_THROW(EopEvaluator(nullptr, {JulianDay<double, TT>(2459000.0, 0.5)}, {}, {0.0}), std::invalid_argument);
}

TEST(EopEvaluator, CentredRangeAndLastUT1Date)
{
    const struct {
        std::size_t rows;
        std::uint64_t n;
        std::uint64_t first, last;
    } cases[] = {{100, 4, 2, 97}, {100, 5, 2, 97}, {100, 1, 0, 99}, {100, 2, 1, 98}, {4, 4, 2, 1}};
    for (const auto& c : cases) {
        const auto table = syntheticTable(c.rows, std::make_shared<LagrangeDouble>(c.n));
        EXPECT_EQ(table->getFirstLastCenteredPoint(), std::make_pair(c.first, c.last)) << c.rows << " " << c.n;
        EXPECT_EQ(*table->getLastDateUT1(), table->getDatesUT1()[c.last]);
    }
    // Without interpolation, or with too few rows: (0, rows), no last date.
    const auto none = syntheticTable(10, nullptr);
    EXPECT_EQ(none->getFirstLastCenteredPoint(), std::make_pair(std::uint64_t(0), std::uint64_t(10)));
    EXPECT_THROW(none->getLastDateUT1(), std::out_of_range);
    const auto small = syntheticTable(3, std::make_shared<LagrangeDouble>(5));
    EXPECT_EQ(small->getFirstLastCenteredPoint(), std::make_pair(std::uint64_t(0), std::uint64_t(3)));
    EXPECT_THROW(small->getLastDateUT1(), std::out_of_range);
    // An empty table is no error here: it yields an empty optional, unlike the two cases above,
    // which throw.
    EXPECT_FALSE(syntheticTable(0, std::make_shared<LagrangeDouble>(4))->getLastDateUT1().has_value());
}

TEST(EopEvaluator, ClampingNaNAndRefusals)
{
    const auto table = syntheticTable(10, std::make_shared<LagrangeDouble>(4));
    ScalarQuantity<double, Second> out;
    // This date lies before the first row and the next one after the last; both time scales must
    // clamp to the end row on their side.
    EXPECT_EQ(table->interpolate(JulianDay<double, TT>(2458990.0, 0.0), EOPDerived::UT1mTT, out).data(),
              table->getUT1mTT().front().data());
    EXPECT_EQ(table->interpolate(JulianDay<double, UT1>(2459100.0, 0.0), EOPDerived::UT1mTT, out).data(),
              table->getUT1mTT().back().data());
    // A linear table is reproduced between its rows.
    const JulianDay<double, TT> middle = table->getDatesTT()[4] + ScalarQuantity<double, Day>(0.5, Day());
    // Rows 4 and 5 hold -69.288 s and -69.289 s, so the value halfway is -69.2885 s.
    EXPECT_NEAR(table->interpolate(middle, EOPDerived::UT1mTT, out).data(),
                (table->getUT1mTT()[4].data() + table->getUT1mTT()[5].data()) / 2.0, 1e-12);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN date must show up in the result instead of being clamped to an end row.
    EXPECT_TRUE(std::isnan(table->interpolate(JulianDay<double, TT>({nan, nan}, TT()), EOPDerived::UT1mTT, out).data()));
    try {
        // The date is valid and inside the span, so the unknown quantity is the one thing left to
        // refuse.
        table->interpolate(middle, static_cast<EOPDerived>(1), out);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unknown EOPDerived for the EopEvaluator");
    }
    // Fewer rows than points: the window search refuses inside the span.
    const auto short_ = syntheticTable(3, std::make_shared<LagrangeDouble>(5));
    const JulianDay<double, TT> inside = short_->getDatesTT()[1];
    EXPECT_THROW(short_->interpolate(inside, EOPDerived::UT1mTT, out), std::runtime_error);
}

JulianDay<double, UT1> day(double jd) { return JulianDay<double, UT1>(jd, 0.0); }

// The higher coefficients are zero, so the parabola is constant and the result of a lookup tells
// which polynomial was used.
SplineEvaluator::TCoeffParabola<3> parabola(double start, double b0)
{
    return {day(start), day(start), {b0, 0.0, 0.0}, day(2451545.0)};
}

TEST(SplineEvaluator, ChoiceOfPolynomialAtItsBoundaries)
{
    // Coefficients hold TT-UT1 and interpolate returns UT1-TT, hence the changed signs. A cubic
    // piece includes its start and excludes its end: 200.0 belongs to the second piece. The
    // parabolas include their own limits, so 100.0 and 400.0 go to them.
    const SplineEvaluator spline({{day(100.0), day(200.0), {1.0, 0.0, 0.0, 0.0}},
                                  {day(200.0), day(300.0), {2.0, 0.0, 0.0, 0.0}},
                                  {day(250.0), day(400.0), {3.0, 0.0, 0.0, 0.0}}},
                                 {parabola(100.0, 69.0), parabola(400.0, 5.0)});
    ScalarQuantity<double, Second> out;
    const struct {
        double jd;
        double value;
    } cases[] = {
        {50.0, -69.0}, {100.0, -69.0}, {100.5, -1.0}, {200.0, -2.0}, {260.0, -2.0}, // earlier piece wins
        {300.0, -3.0}, {399.9, -3.0},  {400.0, -5.0}, {1e6, -5.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spline.interpolate(day(c.jd), out).data(), c.value) << c.jd;
}

TEST(SplineEvaluator, PolynomialsAndRefusals)
{
    // A cubic piece over t in [0, 1) and a parabola in centuries from its epoch.
    SplineEvaluator::TCoeff<4> piece{day(1000.0), day(1010.0), {1.0, 2.0, 3.0, 4.0}};
    // Day 1005 is halfway through the piece, t = 5 / 10 = 0.5, giving 1 + 1 + 0.75 + 0.5 = 3.25.
    // eval keeps the sign of the coefficients.
    EXPECT_DOUBLE_EQ(SplineEvaluator::eval(piece, day(1005.0)), 1.0 + 2.0 * 0.5 + 3.0 * 0.25 + 4.0 * 0.125);
    SplineEvaluator::TCoeffParabola<3> past{day(0.0), day(0.0), {1.0, 2.0, 3.0}, day(2451545.0)};
    EXPECT_DOUBLE_EQ(SplineEvaluator::eval(past, day(2451545.0 + 36525.0)), 6.0);

    ScalarQuantity<double, Second> out;
    // The cubic piece ends at 200 and the later parabola starts at 400, so 300 is covered by
    // neither.
    const SplineEvaluator gap({{day(100.0), day(200.0), {1.0, 0, 0, 0}}}, {parabola(100.0, 0.0), parabola(400.0, 0.0)});
    try {
        gap.interpolate(day(300.0), out);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No cubic piece of the long-term UT1-TT spline holds the date ( [ [ 300, 0 ] , UT1 ] )");
    }
    // One or three parabolas pass the constructor; the count is examined when a date is
    // interpolated.
    for (std::size_t count : {1u, 3u}) {
        const SplineEvaluator odd({}, std::vector<SplineEvaluator::TCoeffParabola<3>>(count, parabola(0.0, 0.0)));
        try {
            odd.interpolate(day(10.0), out);
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "'ut1mttsplineprovider' supports only 2 parabola (one in the past and one in the future");
        }
    }
}

TEST(SplineEvaluator, RealFileGivesThePublishedTTmUT1)
{
    ASSERT_SHARED_DATA(sharedDataPath("time/ut1mtt_spline_s15_2020.txt"));
    const auto spline = makeSplineEvaluator();
    ScalarQuantity<double, Second> out;
    // Its last measured day, MJD 61265: TT-UT1 69.1728 s (file header).
    EXPECT_NEAR(spline->interpolate(day(2461265.5), out).data(), -69.172846, 1e-9);
    // 1900.0 and 2000.0: TT-UT1 of about -2.7 s and 63.8 s (published Delta T).
    EXPECT_NEAR(spline->interpolate(day(2415020.5), out).data(), 2.7, 1.0);
    // The sign is opposite to the published TT-UT1, and the wide tolerance allows for the rounded
    // reference value.
    EXPECT_NEAR(spline->interpolate(day(2451544.5), out).data(), -63.8, 0.5);
}

} // namespace
} // namespace ambrix::test
