// The pieces of the satellite-planet search that need no ephemeris: the check
// of two equation values, the ellipsoid forms, the normal-plane lists and the
// removal of hidden phenomena.
#include "phenomena/satplanetphenomenaprediction.h"

#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using T = SatPlanetPhenomenaType;
using JD = EqEvalPhPredSat::JD;
using Vec = PosCartesian<double, Km>;
// Every ordered comparison with NaN is false, so a check built from less and greater must report
// nothing for it; the two NaN rows of the check table hold the code to that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

JD day(double offset) { return JD(2451545.0, offset); }
// The inverse of day(). The epoch is taken from the large part before the small part is added;
// adding the parts first would round the sum to about 4.7e-10 day, some 40 microseconds.
double since(const JD& t) { return (t.date1() - 2451545.0) + t.date2(); }

TEST(SatPlanetCodes, EveryKindHasItsCodeAndOthersFail)
{
    // The position in this list is the numeric value of the enumerator, so ECD must stay 0 and SHE
    // 7. Inserting or reordering an enumerator breaks the test even if each code is still right.
    const std::vector<std::string> codes{"ECD", "ECR", "OCD", "OCR", "TRI", "TRE", "SHI", "SHE"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getSatPlanetPhenomenaCode(static_cast<T>(i)), codes[static_cast<std::size_t>(i)]);
    // The value 8 is the first one past the list. Both the exception type and its text are fixed
    // here, and the text is the wording of the standard library's own map lookup, so another
    // library or another kind of lookup can change it.
    EXPECT_EQ(messageOf<std::out_of_range>([] { getSatPlanetPhenomenaCode(static_cast<T>(8)); }), "map::at");
}

// The four checks of the search plan on (side, equation, applicable) pairs.
TEST(SatPlanetCheck, TableOfTheFourInstances)
{
    using L = std::less<double>;
    using G = std::greater<double>;
    // The first template argument compares the side with zero, the second the equation at the
    // earlier date, the third the equation at the later date. So L, L, G asks for a negative side
    // and an equation going from below zero to above it.
    const auto negRising = PredictionData::getCheckFunction<L, L, G>();
    const auto negFalling = PredictionData::getCheckFunction<L, G, L>();
    const auto posFalling = PredictionData::getCheckFunction<G, G, L>();
    const auto posRising = PredictionData::getCheckFunction<G, L, G>();
    struct Case {
        const char* name;
        // The table points at the four check objects above instead of copying them. This needs
        // getCheckFunction to return exactly this std::function type, and the objects must outlive
        // the table.
        const std::function<int(PredictionData, PredictionData)>* check;
        PredictionData a, b;
        int expected;
    };
    // In the braces the equation value comes first, then the side, then whether the form holds.
    // The result is 0 for nothing, 1 for a bracketed crossing and 2 for a zero exactly at the
    // earlier date. A bracket needs the form to hold at one of the two dates, while an exact zero
    // needs it at the earlier date itself: {0, 5, false} gives 0 although the later date holds.
    const std::vector<Case> cases{
        {"rising on the negative side", &negRising, {-1, -5, true}, {1, -5, true}, 1},
        {"rising on the wrong side", &negRising, {-1, 5, true}, {1, 5, true}, 0},
        {"falling does not count as rising", &negRising, {1, -5, true}, {-1, -5, true}, 0},
        {"falling on the negative side", &negFalling, {1, -5, true}, {-1, -5, true}, 1},
        {"falling on the positive side", &posFalling, {1, 5, true}, {-1, 5, true}, 1},
        {"rising on the positive side", &posRising, {-1, 5, true}, {1, 5, true}, 1},
        {"side read at the earlier date only", &posRising, {-1, 5, true}, {1, -5, true}, 1},
        {"exact zero at the earlier date", &posRising, {0, 5, true}, {1, 5, true}, 2},
        {"exact zero where the form does not hold", &posRising, {0, 5, false}, {1, 5, true}, 0},
        {"bracket when only the later date holds", &posRising, {-1, 5, false}, {1, 5, true}, 1},
        {"bracket when only the earlier date holds", &posRising, {-1, 5, true}, {1, 5, false}, 1},
        {"no bracket when neither holds", &posRising, {-1, 5, false}, {1, 5, false}, 0},
        {"NaN equation", &posRising, {kNaN, 5, true}, {1, 5, true}, 0},
        {"NaN side", &posRising, {-1, kNaN, true}, {1, 5, true}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ((*c.check)(c.a, c.b), c.expected) << c.name;
}

// Lines through P and S against a sphere and an oblate planet of Jupiter's size.
TEST(SatPlanetEllipsoid, TangencyIsZeroOnTheSurfacePositiveThroughNegativeOutside)
{
    const double a = 71492.0;
    // The second member is the weight of z squared in the quadratic form. With 1 the surface is a
    // sphere of radius a, so the line y = a touches it at (0, a, 0). The test asks for exactly 0
    // there, so a rearranged formula that leaves a rounding residue fails.
    const SatPlanetEllipsoid sphere{a, 1.0};
    const Vec p(-1e6, a, 0), s(1e6, a, 0);
    EXPECT_EQ(sphere.tangency(p, s), 0.0);
    EXPECT_GT(sphere.tangency(Vec(-1e6, 0, 0), Vec(1e6, 0, 0)), 0.0);
    EXPECT_LT(sphere.tangency(Vec(-1e6, 2 * a, 0), Vec(1e6, 2 * a, 0)), 0.0);

    // A line grazing the pole of the flattened planet: tangent only with
    // diag(1, 1, 1/(1 - f)^2); the sphere of radius a holds it inside.
    const double f = 0.0649;
    // The polar radius, 71492 * 0.9351 = about 66852 km. The weight 1 / 0.9351^2 = about 1.1436
    // stretches a height of c back to a, which is why a line at z = c just touches the pole.
    const double c = a * (1 - f);
    const SatPlanetEllipsoid oblate{a, 1 / ((1 - f) * (1 - f))};
    const Vec pole1(0, -1e6, c), pole2(0, 1e6, c);
    // The form is not normalised to a length, so its raw values are huge for lines a million km
    // long. The two tolerances below are therefore taken relative to phi squared.
    const double scale = oblate.phi(pole1, pole2) * oblate.phi(pole1, pole2);
    EXPECT_LT(std::abs(oblate.tangency(pole1, pole2)), 1e-12 * scale);
    EXPECT_GT(sphere.tangency(pole1, pole2), 1e-6 * scale);
    // Raising the line by a thousandth of c, about 67 km, must already turn the sign to negative.
    EXPECT_LT(oblate.tangency(Vec(0, -1e6, 1.001 * c), Vec(0, 1e6, 1.001 * c)), 0.0);
}

// The limb-plane form: the point of the line P S on the plane of the limb
// seen from O lies inside (negative), on (zero) or outside (positive).
TEST(SatPlanetEllipsoid, LimbPlaneHasTheSignOfThePlanePoint)
{
    const double a = 1000.0;
    const SatPlanetEllipsoid sphere{a, 1.0};
    // O far along +x: its limb plane is x = a^2 / |O| (near 0). The line
    // along x at height z crosses it at (a^2/|O|, 0, z).
    const Vec o(1e9, 0, 0);
    // The sign runs opposite to tangency(): here negative means inside the limb, whereas
    // tangency() is positive for a line that passes through the body. Code that uses both forms
    // must not mix the two conventions.
    const auto value = [&](double z) { return sphere.limbPlane(Vec(-1e6, 0, z), Vec(1e6, 0, z), o); };
    EXPECT_LT(value(0.5 * a), 0.0);
    EXPECT_GT(value(1.5 * a), 0.0);
    // Zero where sqrt(x^2 + z^2) = a on the plane.
    const double x = a * a / 1e9;
    const double zEdge = std::sqrt(a * a - x * x);
    EXPECT_LT(value(zEdge * (1 - 1e-9)), 0.0);
    EXPECT_GT(value(zEdge * (1 + 1e-9)), 0.0);
}

TEST(SatPlanetNormalPlane, FlagInForceAtADate)
{
    // An entry takes effect just after its date, not at it. At day 1 the flag is still the true of
    // day 0, and 1.0000001, about 9 ms later, gives false; at 2.5 it is still false. Dates before
    // the first entry take the first flag.
    const EqEvalPhPredSat::NormalPlane list{{day(0), true}, {day(1), false}, {day(2.5), true}};
    struct Case {
        double at;
        bool expected;
    };
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{0.5, true}, Case{1, true}, Case{1.0000001, false},
                         Case{2.5, false}, Case{3, true}})
        EXPECT_EQ(EqEvalPhPredSat::isNormalPlaneFirstSun(day(c.at), list), c.expected) << c.at;
    // An empty list has no flag to give and answers false.
    EXPECT_FALSE(EqEvalPhPredSat::isNormalPlaneFirstSun(day(0), {}));
}

// On the line from b (k = -1) through a (k = 0): b = (-10, 0, 0) and
// a = (0, 1, 0); the plane normal to b (x = 0) is met at a, sqrt(101) from b;
// the plane normal to c = (1, -1, 0), x = y, beyond a.
TEST(SatPlanetNormalPlane, DifferenceOfTheTwoCrossings)
{
    const Vec a(0, 1, 0), b(-10, 0, 0), c(1, -1, 0);
    // d = (10, 1, 0); x = y at 10 k = 1 + k: k = 1/9.
    const double toFirst = std::sqrt(101.0);
    // Distances are counted from b, where k = -1, so a crossing at k lies (1 + k) * sqrt(101)
    // away. The first is 10.050 and the second 11.167, which makes the difference about -1.117:
    // negative when the plane normal to b is met first.
    const double toSecond = (1 + 1.0 / 9) * std::sqrt(101.0);
    EXPECT_NEAR(EqEvalPhPredSat::getDifferenceNormalPlaneQS(a, b, c).data(), toFirst - toSecond, 1e-12);
}

TEST(SatPlanetNormalPlane, ListsOfSyntheticFunctions)
{
    // One second in days, the tolerance for a zero date that was searched for.
    const double second = 1.0 / 86400;
    struct Case {
        const char* name;
        double t0, t1;
        std::function<double(double)> fn;
        std::vector<std::pair<double, bool>> expected; // zero dates (days) and flags
    };
    // A flag is true where the function is positive after the entry's date. In the first row t -
    // 1.001 is about -0.0003 one minute after day 1, hence false. The last two rows fix the limits
    // of the windows: they are not cut at t1, so 0.98 is reported for a range ending at 0.95, and
    // zeros at 0.51 and 0.54 leave the same sign at both ends of their window and go unseen.
    const std::vector<Case> cases{
        {"t0 not before t1: one entry, the sign a minute after t0", 1, 1, [](double t) { return t - 1.001; },
         {{1, false}}},
        {"no sign change", 0, 3, [](double t) { return 1 + t; }, {{0, true}}},
        {"two zeros split the list", 0, 3, [](double t) { return (t - 0.73) * (t - 2.21); },
         {{0, true}, {0.73, false}, {2.21, true}}},
        {"a zero after t1 in the last window", 0, 0.95, [](double t) { return t - 0.98; },
         {{0, false}, {0.98, true}}},
        {"two zeros inside one window are not seen", 0, 1, [](double t) { return (t - 0.51) * (t - 0.54); },
         {{0, true}}},
    };
    for (const Case& c : cases) {
        const EqEvalPhPredSat::NormalPlane list = EqEvalPhPredSat::searchNormalPlaneFirst(
            day(c.t0), day(c.t1), [&](JD t) { return ScalarQuantity<double, Km>(c.fn(since(t)), Km()); });
        // The loop below indexes expected by the position in the list, so a length mismatch has to
        // stop the test here.
        ASSERT_EQ(list.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The first entry carries t0 itself, not a searched date, so its tolerance is 0 and
            // the match must be exact.
            EXPECT_NEAR(since(list[i].first), c.expected[i].first, i == 0 ? 0.0 : second) << c.name << " " << i;
            EXPECT_EQ(list[i].second, c.expected[i].second) << c.name << " " << i;
        }
    }
}

// ---- Removal of hidden phenomena.

EqEvalPhPredSat::Description event(T type, double at)
{
    // The satellite and planet are the same in every event, so a list of them reads as the history
    // of a single satellite. Fields not set here keep their defaults.
    EqEvalPhPredSat::Description d;
    d.type = type;
    d.satellite = 501;
    d.planet = 599;
    d.greatest.date = day(at);
    return d;
}

std::vector<T> kept(std::vector<EqEvalPhPredSat::Description> input)
{
    SearchPhenomenaPredictionSat search(ScalarQuantity<double, Day>(1e-8, Day()));
    // The list was taken by value, so moving out of it leaves the caller's table row intact.
    for (auto& d : input)
        search.add(std::move(d));
    // There is no sortResult() call before this on purpose of the table: the row with unsorted
    // input passes only if the removal puts the events in date order itself.
    search.RemoveInvisiblePhenomenaPrediction();
    std::vector<T> types;
    for (const auto& d : search.getResult())
        types.push_back(d.type);
    return types;
}

TEST(SatPlanetRemoval, TableOfSequences)
{
    struct Case {
        const char* name;
        std::vector<EqEvalPhPredSat::Description> input;
        std::vector<T> expected;
    };
    // Inside an eclipse or an occultation, events of the other kind are hidden. In ECD, OCD, ECR,
    // OCR the OCD falls in the shadow and the ECR behind the disc, so ECD and OCR remain. A
    // reappearance with no disappearance before it tells the state at the start: in OCD, ECR, OCR,
    // TRI the satellite begins eclipsed, which hides the OCD, then the ECR is behind the disc, and
    // OCR and TRI are left.
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"unsorted input is sorted first, nothing hidden",
         {event(T::ECR, 2), event(T::TRI, 5), event(T::ECD, 1), event(T::OCD, 3), event(T::OCR, 4)},
         {T::ECD, T::ECR, T::OCD, T::OCR, T::TRI}},
        {"leaves the shadow while behind the planet: ECR dropped, OCR kept",
         {event(T::ECD, 1), event(T::OCD, 2), event(T::ECR, 3), event(T::OCR, 4)}, {T::ECD, T::OCR}},
        {"comes out from behind while in the shadow: OCR dropped, ECR kept",
         {event(T::OCD, 1), event(T::ECD, 2), event(T::OCR, 3), event(T::ECR, 4)}, {T::OCD, T::ECR}},
        {"a whole occultation inside an eclipse is dropped",
         {event(T::ECD, 1), event(T::OCD, 2), event(T::OCR, 3), event(T::ECR, 4)}, {T::ECD, T::ECR}},
        {"a whole eclipse inside an occultation is dropped",
         {event(T::OCD, 1), event(T::ECD, 2), event(T::ECR, 3), event(T::OCR, 4)}, {T::OCD, T::OCR}},
        {"first event an ECR: starts eclipsed, nothing hidden after it",
         {event(T::ECR, 1), event(T::OCD, 2), event(T::OCR, 3)}, {T::ECR, T::OCD, T::OCR}},
        {"first event an ECR: an OCD during that eclipse and the ECR behind the disc are dropped",
         {event(T::OCD, 1), event(T::ECR, 2), event(T::OCR, 3), event(T::TRI, 4)}, {T::OCR, T::TRI}},
        {"first ECR before first OCR: eclipse status, the ECR behind the disc dropped",
         {event(T::ECR, 1), event(T::OCR, 2), event(T::ECD, 3)}, {T::OCR, T::ECD}},
        {"first OCR before first ECR: occultation status, the OCR in the shadow dropped",
         {event(T::OCR, 1), event(T::ECR, 2)}, {T::ECR}},
        {"transits and shadows with no status are kept",
         {event(T::TRI, 1), event(T::SHI, 2), event(T::TRE, 3), event(T::SHE, 4)},
         {T::TRI, T::SHI, T::TRE, T::SHE}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept(c.input), c.expected) << c.name;
}

TEST(SatPlanetRemoval, OrdersTheWalkCannotFollowFail)
{
    const std::string ec = "Internal Error : RemoveInvisiblePhenomenaPrediction - invalid phenomena with EC status";
    const std::string oc = "Internal Error : RemoveInvisiblePhenomenaPrediction - invalid phenomena with OC status";
    struct Case {
        std::vector<EqEvalPhPredSat::Description> input;
        std::string message;
    };
    // An eclipsed or occulted satellite is beyond the planet, so it cannot begin the same
    // phenomenon again or take part in a transit or a shadow crossing before it reappears. The
    // removal throws on such a sequence, and the message names the status it was in.
    const std::vector<Case> cases{
        {{event(T::ECD, 1), event(T::ECD, 2)}, ec},
        {{event(T::ECD, 1), event(T::TRI, 2)}, ec},
        {{event(T::ECD, 1), event(T::SHE, 2)}, ec},
        {{event(T::OCD, 1), event(T::OCD, 2)}, oc},
        {{event(T::OCD, 1), event(T::TRE, 2)}, oc},
        {{event(T::OCD, 1), event(T::SHI, 2)}, oc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<std::logic_error>([&] { kept(c.input); }), c.message);
}

TEST(SatPlanetResults, SortAndRangeByTheObservedInstant)
{
    SearchPhenomenaPredictionSat search(ScalarQuantity<double, Day>(1e-8, Day()));
    for (double at : {3.0, 1.0, 2.0, 0.0, 4.0})
        search.add(event(T::TRI, at));
    search.sortResult();
    // Both ends of the range are kept: the events at days 1 and 3 stay, those at 0 and 4 go.
    search.removeOutsideRange(day(1), day(3));
    std::vector<double> dates;
    for (const auto& d : search.getResult())
        dates.push_back(since(d.greatest.date));
    // Exact comparison works because small whole offsets pass through day() and since() without
    // rounding.
    EXPECT_EQ(dates, (std::vector<double>{1, 2, 3}));
}

} // namespace
} // namespace ambrix::test
