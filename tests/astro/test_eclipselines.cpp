// The ground-line search object: the size of its Besselian grid, the grid
// and its seven-point interpolation on DE405 for the eclipse of 2024-04-08
// (the interpolated elements against the computed ones between grid dates),
// the refinement between two dates; the tracing of two lines from per-date
// functions written here (absent, present throughout, beginning, ending, and
// beginning, ending and beginning again: one piece per run, each point
// once, in date order); the undated copies and end points of dated lines;
// the two-shadow driver with workers written here, with the parallel switch
// off and on and budgets 1 and 16, and the failure of a worker.
#include "eclipsesupport.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/solareclipse.h"
#include "budgetscope.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix::test {
namespace {

using LineSearch = EclipseLineSearch<SolarEclipseSearch>;
using Data = EclipseLinePrecomputedData;
using Key = EclipseLineKey;
using Lines = LineSearch::EclipseDateStampLines;
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Signed difference in days, positive when b is the later date. The ordering checks and the
// longitudes of the traced points rely on this sign.
double daysBetween(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b) { return (b - a).data(); }

// The count is ceil((thetaE - thetaS + pi) / |step|), with 2 pi added when thetaE lies below
// thetaS, and never under 300. "short event" shows the floor: (0.1 + pi) / 0.1 rounds up to 33, so
// 300 is returned. A zero or NaN input, or a quotient too large for an int, also yields 300.
TEST(EclipseLineSearch, GridDateCount)
{
    struct Case {
        const char* name;
        double thetaS, thetaE, step;
        int n;
    };
    const std::vector<Case> cases{
        {"step 0", 1.0, 2.0, 0.0, 300},
        {"step NaN", 1.0, 2.0, kNaN, 300},
        {"short event", 1.0, 1.1, 0.1, 300},
        {"formula", 1.0, 2.5, 0.001, 4642}, // ceil((1.5 + pi) / 0.001)
        {"negative step", 1.0, 2.5, -0.001, 4642},
        {"rotation across 2 pi", 6.0, 0.5, 0.001, 3925}, // ceil((0.5 + 2 pi - 6 + pi) / 0.001)
        {"beyond 2^31", 0.0, 1.0, 1e-12, 300},
        {"angle NaN", kNaN, 1.0, 0.001, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineSearch::gridDateCount(c.thetaS, c.thetaE, c.step), c.n) << c.name;
}

// ---- On DE405, the eclipse of 2024-04-08.

using Record = LineSearch::Record;

const ScalarQuantity<double, Second> kAccuracy(0.1, Second());

class EclipseLinesDE405 : public ::testing::Test {
protected:
    // Builds one engine, record and search for the whole suite, since the search over dates and
    // the grid are the expensive parts. Without the ephemeris file it returns early and leaves
    // record and search null, so each test opens with ASSERT_SHARED_DATA before it touches them.
    static void SetUpTestSuite()
    {
        engine = makeDefaultEclipseEngine().release();
        if (!std::filesystem::exists(de405Spk()))
            return;
        const auto records = engine->getSolarEclipse(ttJd(2460405.0), ttJd(2460412.0), kWgs84, kAccuracy,
                                                     Frame(TrueOfDate{}), eclipseModels(*engine));
        // The seven-day window around the eclipse must yield exactly one record, because the next
        // line takes the front one. On a mismatch the assertion leaves this function with record
        // and search still null.
        ASSERT_EQ(records.size(), 1u);
        record = new Record(records.front());
        // The angular step of 0 selects the default of 300 dates between the margins, the "step 0"
        // case of GridDateCount. The test of the grid's span depends on that number.
        search = makeSearch(*engine, *record, ScalarQuantity<double, Radian>(0.0, Radian())).release();
        search->initializeInterpolationPoints();
    }
    static void TearDownTestSuite()
    {
        // The search and the record go before the engine they were made with, the reverse of the
        // order of construction.
        delete search;
        delete record;
        delete engine;
        // The pointers are reset because TwoLines inherits these statics, so GoogleTest runs this
        // setup and teardown once more for that suite. If a later setup returns early, teardown
        // then deletes null pointers, which does nothing, rather than objects already deleted.
        search = nullptr;
        record = nullptr;
        engine = nullptr;
    }

    // The caller chooses engine, record and angular step; everything else is fixed. The returned
    // search has no grid yet: initializeInterpolationPoints has to run before its dates, data or
    // interpolation are used.
    static std::unique_ptr<LineSearch> makeSearch(Ambrix& on, const Record& eclipse,
                                                  ScalarQuantity<double, Radian> step)
    {
        const AppliedModel models = eclipseModels(on);
        // This ordinary eclipse search serves only to supply the occulting body, so that the line
        // search works with the same one. The occulted body, NAIF 10, is the Sun.
        const SolarEclipseSearch plain = createSolarEclipseSearch(on, kWgs84, Frame(TrueOfDate{}), models);
        return std::make_unique<LineSearch>(on, Place(NaifIdBody(10)), plain.getOcculting(), eclipse, step, kWgs84,
                                            Frame(TrueOfDate{}), models);
    }

    // The date of a contact in the shared record. It throws std::out_of_range when the record
    // lacks the event and needs record to be set, so it may be called only after the check for
    // shared data.
    static JulianDay<double, TT> contact(EclipseEvent event) { return record->events.at(event).first; }

    static inline Ambrix* engine = nullptr;
    static inline Record* record = nullptr;
    static inline LineSearch* search = nullptr;
};

// ERA(UT1) by its defining formula, UT1 = TT - 69.184 s.
double earthRotationAngle(const JulianDay<double, TT>& t)
{
    // The large first part of the date is reduced by the epoch J2000 before the small second part
    // is added, which keeps digits that a single summed Julian date would lose.
    const double du = (t.date1() - 2451545.0) + (t.date2() - 69.184 / 86400.0);
    // The rate is 1.00273781191135448 turns a day. The whole turn per day enters as fmod(du, 1),
    // so only the small excess is multiplied by the full day count and little precision is lost
    // for dates thousands of days from the epoch.
    const double turns = std::fmod(0.7790572732640 + 0.00273781191135448 * du + std::fmod(du, 1.0), 1.0);
    // std::fmod keeps the sign of its argument, so a negative fraction is lifted by one turn. The
    // result lies between 0 and 2 pi, as the wrap test in GridSizeFollowsTheAngularStep expects.
    return 2 * kPi * (turns < 0 ? turns + 1 : turns);
}

TEST_F(EclipseLinesDE405, GridSpansTheEventWithMargins)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto& dates = search->getInterpolationDates();
    const auto& data = search->getInterpolationData();
    // 342 is 300 dates over the event plus 21 further dates on each side. The extra dates give the
    // interpolation window neighbours near the first and last contact.
    ASSERT_EQ(dates.size(), 342u);
    ASSERT_EQ(data.size(), dates.size());
    // The span proper runs from two minutes before P1 to two minutes after P4; the 21 dates on
    // each side lie outside even this.
    const JulianDay<double, TT> s = contact(EclipseEvent::P1) - ScalarQuantity<double, Minute>(2.0, Minute());
    const JulianDay<double, TT> e = contact(EclipseEvent::P4) + ScalarQuantity<double, Minute>(2.0, Minute());
    // 300 dates enclose 299 intervals. The start is therefore index 21 and the end index 21 + 299
    // = 320, which leaves indices 321 to 341 as the trailing margin.
    const double step = daysBetween(s, e) / 299;
    EXPECT_NEAR(daysBetween(s, dates[21]), 0.0, 1e-10);
    EXPECT_NEAR(daysBetween(e, dates[320]), 0.0, 1e-10);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // Dates and data are parallel arrays, and the stored date must be the identical value, not
        // merely a close one. The spacing below is uniform across the margins too.
        EXPECT_TRUE(data[i].date == dates[i]) << i;
        if (i > 0) {
            EXPECT_NEAR(daysBetween(dates[i - 1], dates[i]), step, 1e-10) << i;
        }
    }
}

TEST_F(EclipseLinesDE405, GridSizeFollowsTheAngularStep)
{
    ASSERT_SHARED_DATA(de405Spk());
    const double angularStep = 0.01;
    auto fine = makeSearch(*engine, *record, ScalarQuantity<double, Radian>(angularStep, Radian()));
    {
        // A budget of 4 splits the grid into four blocks on threads.
        const testing::BudgetScope budget(4);
        fine->initializeInterpolationPoints();
    }
    const auto& data = fine->getInterpolationData();
    for (std::size_t i = 0; i < data.size(); i += 97) {
        // Every 97th sample is computed again singly and compared with exact equality. Splitting
        // the grid into blocks must not change a bit of the result, so no date may be derived from
        // a running sum local to its block.
        const BesselianData exact = fine->computeBesselianData(data[i].date);
        EXPECT_EQ(data[i].besselianData.elements.x, exact.elements.x) << i;
        EXPECT_EQ(data[i].besselianData.derivativeUmbra.c, exact.derivativeUmbra.c) << i;
    }
    const JulianDay<double, TT> s = contact(EclipseEvent::P1) - ScalarQuantity<double, Minute>(2.0, Minute());
    const JulianDay<double, TT> e = contact(EclipseEvent::P4) + ScalarQuantity<double, Minute>(2.0, Minute());
    // Both angles come back within one turn, so an event during which the angle passes 2 pi would
    // show an end below its start. Adding a turn restores the true rotation.
    double thetaS = earthRotationAngle(s), thetaE = earthRotationAngle(e);
    if (thetaS > thetaE)
        thetaE += 2 * kPi;
    const int n = static_cast<int>(std::ceil((thetaE - thetaS + kPi) / angularStep));
    // Makes sure that the formula, and not the floor of 300, determines the size. At this step the
    // added half turn alone gives pi / 0.01, which rounds up to 315.
    ASSERT_GT(n, 300);
    EXPECT_EQ(fine->getInterpolationDates().size(), static_cast<std::size_t>(n + 42));
}

TEST_F(EclipseLinesDE405, MissingFirstOrLastContactFails)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (EclipseEvent missing : {EclipseEvent::P1, EclipseEvent::P4}) {
        // Each round works on a copy of the record with one contact erased, so the record shared
        // by the suite stays whole for the other tests.
        Record broken = *record;
        broken.events.erase(missing);
        auto without = makeSearch(*engine, broken, ScalarQuantity<double, Radian>(0.0, Radian()));
        try {
            without->initializeInterpolationPoints();
            ADD_FAILURE() << "no failure";
        } catch (const std::out_of_range& failure) {
            // The text is the one GNU libstdc++ puts into the exception of std::map::at. It shows
            // that the lookup's own exception arrives unchanged; another standard library may word
            // it differently.
            EXPECT_STREQ(failure.what(), "map::at");
        }
        // The failure must come before any date is stored, so that a failed call leaves no partial
        // grid behind.
        EXPECT_TRUE(without->getInterpolationDates().empty());
    }
}

TEST_F(EclipseLinesDE405, InterpolatedElementsBetweenGridDates)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto& dates = search->getInterpolationDates();
    using E = BesselPlaneEclipse::BesselianElements;
    // Pointers to members let one loop compare nine elements under the same tolerance. The angle
    // mu is left out because it needs a comparison modulo 2 pi.
    const std::vector<std::pair<const char*, double E::*>> members{
        {"x", &E::x},       {"y", &E::y},   {"z", &E::z},         {"sin d", &E::sinD}, {"cos d", &E::cosD},
        {"l1", &E::l1},     {"l2", &E::l2}, {"tan f1", &E::tanF1}, {"tan f2", &E::tanF2}};
    double worst = 0;
    // Midpoints of every seventh interval, the first and the last included
    // (the windows at the ends of the grid are not centred).
    for (std::size_t i = 1; i < dates.size(); i += (i + 7 < dates.size() ? 7 : 1)) {
        // The midpoint is the place farthest from both neighbouring grid dates. With 342 dates the
        // index runs 1, 8, and so on to 337, then singly from 337 to 341, so the last five
        // intervals are all tested.
        const JulianDay<double, TT> t = dates[i - 1] + ScalarQuantity<double, Day>(daysBetween(dates[i - 1], dates[i]) / 2, Day());
        const E interpolated = search->interpolateBesselianElements(t);
        const E computed = search->getSearch().computeBesselianElements(t);
        for (const auto& [name, member] : members) {
            EXPECT_NEAR(interpolated.*member, computed.*member, 1e-9) << name << " at " << i;
            worst = std::max(worst, std::fabs(interpolated.*member - computed.*member));
        }
        // std::remainder folds the difference to within half a turn of zero, so two equal angles
        // on either side of 2 pi do not count as a whole turn apart.
        EXPECT_NEAR(std::remainder(interpolated.mu - computed.mu, 2 * kPi), 0.0, 1e-9) << "mu at " << i;
        // The auxiliary elements are those of the interpolated elements.
        const BesselianData data = search->interpolateBesselianData(t);
        // Exact equality is asked for here: the auxiliary elements have to be computed from the
        // interpolated elements and not interpolated themselves, or m would no longer match x and
        // y to rounding.
        const auto own = search->getSearch().computeAuxiliaryElements(data.elements);
        EXPECT_EQ(data.auxiliary.m, own.m);
        EXPECT_EQ(data.auxiliary.rho1, own.rho1);
        EXPECT_EQ(data.auxiliary.angleM, own.angleM);
        EXPECT_NEAR(data.auxiliary.m, std::hypot(data.elements.x, data.elements.y), 1e-15);
        const BesselianData exact = search->computeBesselianData(t);
        // The derivatives are held against directly computed ones, with a tolerance a hundred
        // times tighter than that of the elements.
        EXPECT_NEAR(data.derivativeUmbra.dx, exact.derivativeUmbra.dx, 1e-11) << i;
        EXPECT_NEAR(data.derivativePenumbra.a, exact.derivativePenumbra.a, 1e-11) << i;
    }
    std::cout << "worst element difference between grid dates: " << worst << '\n';
}

TEST_F(EclipseLinesDE405, RefinementReachesTheEnd)
{
    ASSERT_SHARED_DATA(de405Spk());
    const JulianDay<double, TT> start = contact(EclipseEvent::P1);
    for (int n : {2, 3, 7, 20, 50, 51, 97}) {
        // The end moves with n, from 0.74 s after U1 for n = 2 to 35.89 s for n = 97, so every n
        // divides a different span and the rounding of the step differs from case to case.
        const JulianDay<double, TT> end = contact(EclipseEvent::U1) + ScalarQuantity<double, Second>(n * 0.37, Second());
        const std::vector<Data> data = search->refinePrecomputeData(start, end, n);
        // The refinement returns n samples, or n + 1 when the n-th falls short of the end by
        // rounding. The extra sample then has to be the end date itself, so callers can rely on
        // the end being covered.
        ASSERT_GE(data.size(), static_cast<std::size_t>(n)) << n;
        ASSERT_LE(data.size(), static_cast<std::size_t>(n + 1)) << n;
        EXPECT_TRUE(data.front().date == start) << n;
        EXPECT_TRUE(data.back().date >= end) << n;
        if (data.size() == static_cast<std::size_t>(n + 1)) {
            EXPECT_TRUE(data.back().date == end && data[n - 1].date < end) << n;
        }
        for (std::size_t i = 1; i < data.size(); ++i)
            EXPECT_TRUE(data[i - 1].date < data[i].date) << n << " " << i;
    }
}

// ---- Two lines from a per-date function.

// A line present on the given date spans [begin, end] (days after P1); its
// points carry the date and a longitude that encodes it, the second point
// of a date a latitude of 0.5.
struct Runs {
    // Both bounds belong to the span. The event lasts less than a day, so a bound of -1.0 or 1.0
    // lies outside it and means that the line is already present at the first sample or still
    // present at the last.
    std::vector<std::pair<double, double>> spans;
    bool second = false;
};

class TwoLines : public EclipseLinesDE405 {
protected:
    static DatedGroundPoint pointAt(const JulianDay<double, TT>& t, double latitude)
    {
        // The longitude repeats the date as days after P1, so a point carries the evidence of
        // which sample it was made from. The latitude tells the first point of a date from the
        // second.
        return DatedGroundPoint(t, GroundPoint({daysBetween(contact(EclipseEvent::P1), t), latitude, 0.0}, kWgs84));
    }

    // The two lines of first and second over data.
    static std::pair<LineSearch::DatedLines, LineSearch::DatedLines> trace(const std::vector<Data>& data,
                                                                         const Runs& first, const Runs& second)
    {
        const JulianDay<double, TT> p1 = contact(EclipseEvent::P1);
        // The callback stands in for the geometry: it looks only at the date of the sample. It
        // also checks that the tracer hands on the search it was called on and the shadow it was
        // given.
        const auto fn = [&](const LineSearch* self, const Data& sample, const EclipseShadow& shadow,
                            LineSearch::TwoLinePoints& points) {
            EXPECT_EQ(self, search);
            EXPECT_EQ(shadow, EclipseShadow::Umbra);
            const double u = daysBetween(p1, sample.date);
            const std::array<const Runs*, 2> lines{&first, &second};
            for (std::size_t k = 0; k < 2; ++k)
                for (const auto& [b, e] : lines[k]->spans)
                    if (u >= b && u <= e) {
                        // Points are written only while a span covers the date. An entry left
                        // untouched tells the tracer that the line is absent there, and a change
                        // between neighbouring samples is what makes it refine the interval.
                        points[k][0] = pointAt(sample.date, 0.0);
                        if (lines[k]->second)
                            points[k][1] = pointAt(sample.date, 0.5);
                    }
        };
        LineSearch::DatedLines a, b;
        // The last argument asks for 50 dates in each refined interval, hence 49 steps. The bounds
        // of step / 49 in the tests below follow from it and must change together with it.
        search->computeTwoLines(data, EclipseShadow::Umbra, a, b, fn, 50);
        return {a, b};
    }

    // Forty samples from P1 to P4, hence 39 coarse steps; the tests derive their step as span /
    // 39.
    static std::vector<Data> coarse() { return search->refinePrecomputeData(contact(EclipseEvent::P1), contact(EclipseEvent::P4), 40); }

    // The dates of a piece strictly ascending (pairs of a date when with
    // second points, first point first).
    static void expectDateOrder(const LineSearch::DatedLine& piece, bool pairs, const std::string& name)
    {
        const std::size_t stride = pairs ? 2 : 1;
        // An odd number of points would mean that a pair was split, and the loop below would read
        // past the end of the piece.
        ASSERT_EQ(piece.size() % stride, 0u) << name;
        for (std::size_t i = 0; i < piece.size(); i += stride) {
            if (pairs) {
                EXPECT_TRUE(std::get<0>(piece[i]) == std::get<0>(piece[i + 1])) << name << " " << i;
                EXPECT_EQ(std::get<1>(piece[i]).cvalue<1>(), 0.0) << name << " " << i;
                EXPECT_EQ(std::get<1>(piece[i + 1]).cvalue<1>(), 0.5) << name << " " << i;
            }
            if (i > 0) {
                EXPECT_TRUE(std::get<0>(piece[i - stride]) < std::get<0>(piece[i])) << name << " " << i;
            }
        }
    }
};

TEST_F(TwoLines, AbsentAndPresentThroughout)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<Data> data = coarse();
    const auto [absent, throughout] = trace(data, Runs{}, Runs{{{-1.0, 1.0}}, true});
    EXPECT_TRUE(absent.empty());
    ASSERT_EQ(throughout.size(), 1u);
    const auto& piece = throughout.front();
    // A line present at every sample has no change to refine, so the piece holds exactly the two
    // points of each coarse sample and nothing in between.
    ASSERT_EQ(piece.size(), 2 * data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_TRUE(std::get<0>(piece[2 * i]) == data[i].date) << i;
    expectDateOrder(piece, true, "throughout");
}

TEST_F(TwoLines, BeginsOrEndsInsideTheSpan)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<Data> data = coarse();
    const double span = daysBetween(data.front().date, data.back().date);
    const double step = span / 39;
    const double cut = 13.4 * step; // between samples 13 and 14
    // The two lines meet at the same cut, one beginning and the other ending there, so a single
    // refined interval serves both. One has a single point per date and the other two, which tests
    // both strides together.
    const auto [begins, ends] = trace(data, Runs{{{cut, 1.0}}}, Runs{{{-1.0, cut}}, true});
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    const auto& b = begins.front();
    const auto& e = ends.front();
    expectDateOrder(b, false, "begins");
    expectDateOrder(e, true, "ends");
    // Refined points from the beginning inside (sample 13, sample 14), then
    // the samples 14 to 39.
    const double first = daysBetween(data.front().date, std::get<0>(b.front()));
    EXPECT_GE(first, cut);
    // The first refined date on or after the cut is less than one fine step away. The added 1e-9
    // day, about 0.09 ms, absorbs the rounding of dates.
    EXPECT_LT(first, cut + step / 49 + 1e-9);
    EXPECT_TRUE(std::get<0>(b.back()) == data.back().date);
    std::size_t refined = 0;
    for (const auto& point : b)
        refined += std::get<0>(point) < data[14].date ? 1 : 0;
    // 49 refinement steps of the interval, the beginning 0.4 of the way.
    EXPECT_GE(refined, 28u);
    EXPECT_LE(refined, 30u);
    // Samples 14 to 39 are 26 points. Sample 14 is also the end of the refined interval, so a
    // total of refined + 26 shows that it was entered once and not twice.
    EXPECT_EQ(b.size(), refined + 26);
    // The ending: samples 0 to 13, then the refined points up to the cut.
    EXPECT_TRUE(std::get<0>(e.front()) == data.front().date);
    const double last = daysBetween(data.front().date, std::get<0>(e.back()));
    EXPECT_LE(last, cut);
    // The ending lies at or before the cut, at step 19 of 49, since the line is absent from step
    // 20 on. It is never carried beyond the last date on which the line was present.
    EXPECT_GT(last, cut - step / 49 - 1e-9);
}

TEST_F(TwoLines, EachRunIsOnePieceWithEveryPointOnce)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<Data> data = coarse();
    const double step = daysBetween(data.front().date, data.back().date) / 39;
    // The first line is present from 5.5 to 12.5 steps and again from 20.25 steps to the end, so
    // it must close one piece and open a second.
    const Runs twice{{{5.5 * step, 12.5 * step}, {20.25 * step, 1.0}}, true};
    // The second line changes in other intervals than the first, which shows that the two are
    // tracked independently. Its run from 30.1 to 31.9 steps contains only the coarse sample 31;
    // the rest of that piece comes from the refinement on both sides.
    const auto [a, b] = trace(data, twice, Runs{{{-1.0, 8.7 * step}, {30.1 * step, 31.9 * step}}});
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    std::size_t index = 0;
    for (const auto& piece : a)
        expectDateOrder(piece, true, "first line, piece " + std::to_string(index++));
    for (const auto& piece : b)
        expectDateOrder(piece, false, "second line");
    const auto days = [&](const DatedGroundPoint& p) { return daysBetween(data.front().date, std::get<0>(p)); };
    const auto bounds = [&](const LineSearch::DatedLine& piece) { return std::pair(days(piece.front()), days(piece.back())); };
    const double fine = step / 49 + 1e-9;
    const auto [b0, e0] = bounds(a.front());
    EXPECT_GE(b0, 5.5 * step);
    EXPECT_LT(b0, 5.5 * step + fine);
    EXPECT_LE(e0, 12.5 * step);
    EXPECT_GT(e0, 12.5 * step - fine);
    const auto [b1, e1] = bounds(a.back());
    EXPECT_GE(b1, 20.25 * step);
    EXPECT_LT(b1, 20.25 * step + fine);
    // A run still present at the last sample ends exactly on that sample, just as a run present
    // from the start begins on the first one.
    EXPECT_TRUE(std::get<0>(a.back().back()) == data.back().date);
    EXPECT_TRUE(std::get<0>(b.front().front()) == data.front().date);
    EXPECT_LE(bounds(b.front()).second, 8.7 * step);
    EXPECT_GE(bounds(b.back()).first, 30.1 * step);
    EXPECT_LE(bounds(b.back()).second, 31.9 * step);
}

TEST_F(TwoLines, FewerThanTwoSamples)
{
    ASSERT_SHARED_DATA(de405Spk());
    // With one sample there is no interval to refine, yet the line present there still has to
    // become a piece holding its two points.
    const std::vector<Data> one(1, coarse()[3]);
    const auto [present, absent] = trace(one, Runs{{{-1.0, 1.0}}, true}, Runs{});
    ASSERT_EQ(present.size(), 1u);
    EXPECT_EQ(present.front().size(), 2u);
    EXPECT_TRUE(absent.empty());
    // No samples give no pieces at all, rather than one empty piece.
    const auto [none, nothing] = trace({}, Runs{{{-1.0, 1.0}}}, Runs{});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(nothing.empty());
}

// ---- Undated copies, end points.

DatedGroundPoint dated(double day, double lon)
{
    // Longitude serves as the label by which the tests recognise a point, while the latitude is
    // constant. The day is counted from noon of 2024-04-08.
    return DatedGroundPoint(ttJd(2460409.0 + day), GroundPoint({lon, 0.1, 0.0}, kWgs84));
}

TEST(EclipseLineSearch, LinesWithoutDateStamp)
{
    Lines lines;
    const Key central{EclipseShadow::Umbra, EclipseLineType::Central};
    const Key north{EclipseShadow::Penumbra, EclipseLineType::LimitNorth};
    const Key kept{EclipseShadow::Penumbra, EclipseLineType::LimitSouth};
    lines.datedLines[central] = {{dated(0.1, 0.1), dated(0.2, 0.2)}};
    // The empty piece in the middle must survive the copying, so that pieces of the dated and
    // undated lists keep matching by position.
    lines.datedLines[north] = {{dated(0.1, 1.0)}, {}, {dated(0.3, 2.0), dated(0.4, 3.0), dated(0.5, 4.0)}};
    lines.datedLines[kept] = {{dated(0.1, 5.0)}};
    // This key already has an undated line, and its 9.0 differs on purpose from the dated 5.0. An
    // existing entry must be left alone, so 9.0 has to be found again at the end.
    lines.lines[kept] = {{GroundPoint({9.0, 9.0, 0.0}, kWgs84)}};
    LineSearch::createLinesWithoutDateStamp(lines);
    // A copy after the first call, for showing that a second call on the same object alters
    // nothing. The driver's results depend on this, since copies may already exist when it runs.
    const Lines once = lines;
    LineSearch::createLinesWithoutDateStamp(lines);
    ASSERT_EQ(lines.lines.size(), 3u);
    for (const Key& key : {central, north}) {
        const auto& plain = lines.lines.at(key);
        const auto& withDates = lines.datedLines.at(key);
        ASSERT_EQ(plain.size(), withDates.size());
        auto p = plain.begin();
        for (auto d = withDates.begin(); d != withDates.end(); ++d, ++p) {
            ASSERT_EQ(p->size(), d->size());
            for (std::size_t i = 0; i < d->size(); ++i)
                EXPECT_EQ((*p)[i].cvalue<0>(), std::get<1>((*d)[i]).cvalue<0>());
        }
    }
    EXPECT_EQ(lines.lines.at(kept).front().front().cvalue<0>(), 9.0);
    EXPECT_EQ(lines.datedLines.size(), 3u);
    // The second call changed nothing.
    ASSERT_EQ(once.lines.size(), lines.lines.size());
    for (const auto& [key, pieces] : once.lines) {
        ASSERT_EQ(lines.lines.at(key).size(), pieces.size());
        auto q = lines.lines.at(key).begin();
        for (const auto& piece : pieces) {
            ASSERT_EQ(q->size(), piece.size());
            for (std::size_t i = 0; i < piece.size(); ++i)
                EXPECT_EQ((*q)[i].cvalue<0>(), piece[i].cvalue<0>());
            ++q;
        }
    }
}

TEST(EclipseLineSearch, EndPoints)
{
    Lines lines;
    lines.datedLines[{EclipseShadow::Penumbra, EclipseLineType::BeginSunRiseSet}] = {
        {dated(0.1, 1.0), dated(0.2, 2.0), dated(0.3, 3.0)}, {dated(0.4, 4.0)}, {dated(0.5, 5.0), dated(0.6, 6.0)}};
    // Each piece contributes its first and last point in order. A piece of one point contributes
    // it twice, hence 4.0, 4.0, so the result always comes in pairs.
    const auto ends = LineSearch::getEndPoints(EclipseShadow::Penumbra, EclipseLineType::BeginSunRiseSet, lines);
    std::vector<double> longitudes;
    for (const auto& point : ends)
        longitudes.push_back(std::get<1>(point).cvalue<0>());
    EXPECT_EQ(longitudes, (std::vector<double>{1.0, 3.0, 4.0, 4.0, 5.0, 6.0}));
    // An absent key, whether through the shadow or through the line type, gives an empty result
    // and no exception.
    EXPECT_TRUE(LineSearch::getEndPoints(EclipseShadow::Umbra, EclipseLineType::BeginSunRiseSet, lines).empty());
    EXPECT_TRUE(LineSearch::getEndPoints(EclipseShadow::Penumbra, EclipseLineType::EndSunRiseSet, lines).empty());
}

// ---- The two-shadow driver.

// Files lines of the shadow under kinds 7 and 9 (and the umbra also under
// central, which the result holds already), a path, and records where it ran.
struct TestWorker {
    // Taken when the worker is constructed, which is on the test's own thread, so the comparison
    // in the call operator shows whether the driver moved the work elsewhere.
    std::thread::id caller = std::this_thread::get_id();
    // The call operator is const and may run on two threads at once, so the records are mutable
    // and atomic.
    mutable std::atomic<int> offThread{0};
    mutable std::atomic<int> order{0};
    mutable std::atomic<int> penumbraOrder{-1}, umbraOrder{-1};
    mutable std::atomic<std::int32_t> budgetInside{0};

    void operator()(EclipseShadow shadow, Lines& own) const
    {
        (shadow == EclipseShadow::Penumbra ? penumbraOrder : umbraOrder) = order++;
        if (std::this_thread::get_id() != caller)
            ++offThread;
        // Both workers write this field and the later write remains, so the test can only check a
        // range when they run in parallel.
        budgetInside = execution::getConcurrency();
        // Separate base values for the two shadows make it visible in the text of describe if
        // lines were filed under the wrong shadow.
        const double s = shadow == EclipseShadow::Penumbra ? 1.0 : 2.0;
        own.datedLines[{shadow, EclipseLineType::MaximumSunRise}] = {{dated(0.1, s), dated(0.2, s + 0.1)}};
        own.datedLines[{shadow, EclipseLineType::LimitNorth}] = {{dated(0.3, s + 0.2)}, {dated(0.4, s + 0.3)}};
        if (shadow == EclipseShadow::Umbra)
            own.datedLines[{shadow, EclipseLineType::Central}] = {{dated(0.5, 99.0)}};
        // The worker makes its own undated copies, including one of its central line. The merge
        // therefore meets an existing entry in the dated and in the undated lines alike.
        LineSearch::createLinesWithoutDateStamp(own);
        own.areas[shadow] = {GroundPoint({s, 0.0, 0.0}, kWgs84), GroundPoint({s, 0.5, 0.0}, kWgs84)};
    }
};

// The longitudes of every point under every key, as one comparable text.
std::string describe(const Lines& lines)
{
    // Keys and piece contents go into the text, so a missing, added or reordered line changes it.
    // Coordinates appear with the six decimals of std::to_string.
    std::string text;
    for (const auto& [key, pieces] : lines.datedLines) {
        text += "d" + std::to_string(int(key.first)) + "," + std::to_string(int(key.second)) + ":";
        for (const auto& piece : pieces)
            for (const auto& point : piece)
                text += std::to_string(std::get<1>(point).cvalue<0>()) + " ";
    }
    for (const auto& [key, pieces] : lines.lines) {
        text += "l" + std::to_string(int(key.first)) + "," + std::to_string(int(key.second)) + ":";
        for (const auto& piece : pieces)
            for (const auto& point : piece)
                text += std::to_string(point.cvalue<0>()) + " ";
    }
    for (const auto& [shadow, ring] : lines.areas) {
        text += "a" + std::to_string(int(shadow)) + ":";
        for (const auto& point : ring)
            text += std::to_string(point.cvalue<1>()) + " ";
    }
    return text;
}

class ShadowWorkers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The two engines differ in the flag passed second, which is the parallel policy that the
        // first test checks before using them.
        serial = makeEclipseEngine({}, false).release();
        parallel = makeEclipseEngine({}, true).release();
    }
    static void TearDownTestSuite()
    {
        delete serial;
        delete parallel;
        serial = parallel = nullptr;
    }
    // A search whose record is never read by the driver.
    static std::unique_ptr<LineSearch> on(Ambrix& engine)
    {
        return std::make_unique<LineSearch>(engine, Place(NaifIdBody(10)), Place(NaifIdBody(301)), Record{},
                                            ScalarQuantity<double, Radian>(0.0, Radian()), kWgs84,
                                            Frame(TrueOfDate{}), eclipseModels(engine));
    }
    static Lines withCentral()
    {
        Lines result;
        // The longitude 0.5 marks the entry that was there first. The umbra worker files 99.0
        // under the same key, so the value left after the merge tells which one won.
        result.datedLines[{EclipseShadow::Umbra, EclipseLineType::Central}] = {{dated(0.05, 0.5)}};
        LineSearch::createLinesWithoutDateStamp(result);
        return result;
    }
    static inline Ambrix* serial = nullptr;
    static inline Ambrix* parallel = nullptr;
};

TEST_F(ShadowWorkers, SameResultOnOneOrTwoThreads)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_FALSE(serial->getParallelPolicy());
    ASSERT_TRUE(parallel->getParallelPolicy());
    // Filled by the first case, the serial one with budget 1, and used as the expected text for
    // the others.
    std::string reference;
    struct Case {
        const char* name;
        Ambrix* engine;
        std::int32_t budget;
        bool threads;
    };
    for (const Case& c : {Case{"switch off, budget 1", serial, 1, false}, Case{"switch off, budget 16", serial, 16, false},
                          Case{"switch on, budget 1", parallel, 1, false}, Case{"switch on, budget 16", parallel, 16, true}}) {
        const testing::BudgetScope budget(c.budget);
        const auto search = on(*c.engine);
        TestWorker worker;
        Lines result = withCentral();
        search->runShadowWorkers(worker, result);
        // The driver must give back whatever part of the budget it took, so the value after the
        // call equals the one set by the scope.
        EXPECT_EQ(execution::getConcurrency(), c.budget) << c.name;
        const std::string text = describe(result);
        if (reference.empty())
            reference = text;
        EXPECT_EQ(text, reference) << c.name;
        // The central line filed before the workers keeps its entry.
        EXPECT_EQ(std::get<1>(result.datedLines.at({EclipseShadow::Umbra, EclipseLineType::Central}).front().front()).cvalue<0>(), 0.5)
            << c.name;
        // Two kinds for each of two shadows make four keys, and the central line is the fifth. A
        // merge that duplicated or dropped the central line would show in this count or in the
        // value above.
        EXPECT_EQ(result.datedLines.size(), 5u) << c.name;
        EXPECT_EQ(result.lines.size(), 5u) << c.name;
        EXPECT_EQ(result.areas.size(), 2u) << c.name;
        // With threads, both workers run away from the calling thread, not just one of them. That
        // needs the switch on and a budget above 1; either alone leaves the work to the caller.
        EXPECT_EQ(worker.offThread.load(), c.threads ? 2 : 0) << c.name;
        if (c.threads) {
            // 16 less 2 for the run and 1 for the running worker, and 1 for
            // the other one when it runs at the same time.
            EXPECT_LE(worker.budgetInside.load(), 13) << c.name;
            EXPECT_GE(worker.budgetInside.load(), 12) << c.name;
        } else {
            // Without threads the order is fixed: the penumbra first, then the umbra. The failure
            // test for the serial engine builds on this.
            EXPECT_EQ(worker.penumbraOrder.load(), 0) << c.name;
            EXPECT_EQ(worker.umbraOrder.load(), 1) << c.name;
        }
    }
}

// Fails for one shadow; the other shadow's worker notes that it finished.
struct FailingWorker {
    EclipseShadow failing;
    mutable std::atomic<bool> otherFinished{false};
    mutable std::atomic<int> runs{0};
    void operator()(EclipseShadow shadow, Lines& own) const
    {
        ++runs;
        if (shadow == failing)
            throw std::runtime_error("worker failed");
        // The pause lets the other shadow fail first. If the driver rethrew without waiting for
        // this worker, otherFinished would still be false when the test reads it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Assigning an empty ring still creates the key, which is enough for the count of merged
        // areas.
        own.areas[shadow] = {};
        otherFinished = true;
    }
};

TEST_F(ShadowWorkers, FailureRethrownAfterBothJoins)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Each shadow takes its turn at failing, since the driver has to join both workers whichever
    // of them throws.
    for (EclipseShadow failing : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        const testing::BudgetScope budget(16);
        const auto search = on(*parallel);
        FailingWorker worker{failing};
        Lines result;
        try {
            search->runShadowWorkers(worker, result);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), "worker failed");
        }
        EXPECT_TRUE(worker.otherFinished.load());
        // Both workers were started although one failed, and the budget checked next is back at
        // its full 16 even after an exception.
        EXPECT_EQ(worker.runs.load(), 2);
        EXPECT_EQ(execution::getConcurrency(), 16);
        // The worker that finished merged its path.
        EXPECT_EQ(result.areas.size(), 1u);
    }
    // One after the other: a failing penumbra stops the umbra.
    const testing::BudgetScope budget(16);
    const auto search = on(*serial);
    FailingWorker worker{EclipseShadow::Penumbra};
    Lines result;
    EXPECT_THROW(search->runShadowWorkers(worker, result), std::runtime_error);
    // The penumbra runs first on the serial engine and its exception leaves the driver at once, so
    // the umbra never starts and the count stays at 1.
    EXPECT_EQ(worker.runs.load(), 1);
    EXPECT_EQ(execution::getConcurrency(), 16);
}

} // namespace
} // namespace ambrix::test
