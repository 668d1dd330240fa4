// The event columns of moon age, nodes, extrema, elongations and longitude
// phenomena: the kind texts, sides, roundings and conversions on their own;
// the filing of an event at the first table date and the distance unit
// checked before any search; then the columns on DE405 (and the Galilean
// satellites) against the Skyfield references of the searches
// (tests/phenomena/reference/).
#include "eventcolumnsupport.h"

#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/outputconjunction.h"
#include "tablegenerator/output/outputconjunctioneqplanet.h"
#include "tablegenerator/output/outputmaxelongation.h"
#include "tablegenerator/output/outputminmaxdistance.h"
#include "tablegenerator/output/outputminmaxequationoftime.h"
#include "tablegenerator/output/outputminmaxlatitude.h"
#include "tablegenerator/output/outputmoonage.h"
#include "tablegenerator/output/outputnode.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::EventRows;
using tablegenerator::OutputConjunctionEqPlanet;
using tablegenerator::OutputMaxElongation;
using tablegenerator::OutputMinMaxDistance;
using tablegenerator::OutputMoonAge;
using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Looks the texts up with at(), which throws for a missing kind, so a gap in a map fails the test
// instead of yielding an empty text.
TEST(EventColumns, KindTextsAndSides)
{
    using tablegenerator::OutputConjunction;
    using tablegenerator::OutputMinMaxEquationOfTime;
    using tablegenerator::OutputMinMaxLatitude;
    using tablegenerator::OutputNode;
    EXPECT_EQ(OutputNode::kindTexts().at(NodePhenomena::Ascending), "AscendingNode");
    EXPECT_EQ(OutputNode::kindTexts().at(NodePhenomena::Descending), "DescendingNode");
    EXPECT_EQ(OutputMinMaxDistance::kindTexts().at(DistancePhenomena::Minimum), "MinimalDistance");
    EXPECT_EQ(OutputMinMaxDistance::kindTexts().at(DistancePhenomena::Maximum), "MaximalDistance");
    EXPECT_EQ(OutputMinMaxLatitude::kindTexts().at(LatitudePhenomena::Minimum), "MinimalLatitude");
    EXPECT_EQ(OutputMinMaxLatitude::kindTexts().at(LatitudePhenomena::Maximum), "MaximalLatitude");
    EXPECT_EQ(OutputMinMaxEquationOfTime::kindTexts().at(EquationOfTimePhenomena::Minimum), "MinimalEquationOfTime");
    EXPECT_EQ(OutputMinMaxEquationOfTime::kindTexts().at(EquationOfTimePhenomena::Maximum), "MaximalEquationOfTime");
    const auto conjunctions = OutputConjunction::kindTexts();
    EXPECT_EQ(conjunctions.at(ConjunctionPhenomena::InferiorConjunction), "InferiorConjunction");
    EXPECT_EQ(conjunctions.at(ConjunctionPhenomena::SuperiorConjunction), "SuperiorConjunction");
    EXPECT_EQ(conjunctions.at(ConjunctionPhenomena::Conjunction), "Conjunction");
    // The count rules out a fourth text, which the three lookups above could not notice.
    EXPECT_EQ(conjunctions.size(), 3u);

    // As with a longitude difference wrapped into [-180, 180), 359.5 stands for -0.5 and is west,
    // and exactly 180 is west too. Unlike OutputDirectionElongation::sideOf, this one has no
    // invalid answer: NaN gives the east text.
    const struct {
        double degrees;
        const char* side;
    } sides[] = {{-0.5, "WestMaximalElongation"}, {0.0, "EastMaximalElongation"},
                 {179.9, "EastMaximalElongation"}, {kNaN, "EastMaximalElongation"},
                 {180.0, "WestMaximalElongation"}, {359.5, "WestMaximalElongation"}};
    for (const auto& s : sides)
        EXPECT_EQ(OutputMaxElongation::sideOf(s.degrees), s.side) << s.degrees;
}

TEST(EventColumns, MoonAgeRoundingAndCheckOrder)
{
    const auto day = [](double d) { return ScalarQuantity<double, Day>(d, Day()); };
    // The expected values fit rounding up and then adding one: 3.25 goes to 4 and then 5, while
    // the whole number 3.0 stays 3 and becomes 4. Rounding down first would give 4 for both.
    EXPECT_EQ(OutputMoonAge::roundPlusOne(day(3.25)).data(), 5.0);
    EXPECT_EQ(OutputMoonAge::roundPlusOne(day(3.0)).data(), 4.0);
    EXPECT_EQ(OutputMoonAge::roundNone(day(3.25)).data(), 3.25);

    // The checks come before any engine query, in this order: unit, target,
    // observer, then "round" (accepted when read).
    Ambrix empty;
    const AppliedModel none;
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    const Observer mars(NaifIdBody(499), Frame(BCRF{}));
    const VectorDates dates{ttDay(2451545.0, 0.0)};
    // Left without its closing brace so that a case can append either a unit or just the brace.
    // The accepted spelling is "plusone", so the capital O makes the value unknown.
    const std::string unknownRound = R"({"type": "MoonAge", "round": "plusOne")";
    // The first row is wrong in unit, target, observer and "round" at once, and each of the next
    // three rows puts one more of them right. The message that comes out therefore shows which
    // check runs first among those still failing.
    const struct {
        std::string element;
        int target;
        // Points at one of the two observers above, which outlive the table.
        const Observer* observer;
        std::string message;
    } cases[] = {
        {unknownRound + R"(, "unit": ["Hour"]})", 10, &mars, "The unit for the Age of the Moon must be in day"},
        {unknownRound + "}", 10, &mars, "The target for the Age of the Moon should be 301 (Moon)"},
        {unknownRound + "}", 301, &mars, "The observer for the Age of the Moon should be 399 (Earth)"},
        {unknownRound + "}", 301, &earth,
         "The value of the key 'round' for the type: MoonAge, is unknown. Possible value are [ 'none', 'plusone' ]"},
        {R"({"type": "MoonAge", "round": ""})", 301, &earth,
         "The value of the key 'round' for the type: MoonAge, is unknown. Possible value are [ 'none', 'plusone' ]"},
    };
    for (const auto& c : cases) {
        VectorResultComputation result;
        EXPECT_EQ(messageOf([&] { run(empty, c.element, dates, Place(NaifIdBody(c.target)), *c.observer, none); }),
                  c.message)
            << c.element;
    }
    // Format of the column.
    const auto output = readOutput(R"({"type": "MoonAge"})");
    EXPECT_EQ(output->getFormats(), std::vector<std::string>{"%10.5fN"});
    EXPECT_EQ(output->getUnits(), std::vector<std::string>{"Day"});
}

TEST(EventColumns, ConversionsOfValues)
{
    // One astronomical unit is 149597870.7 km. EXPECT_DOUBLE_EQ leaves a few units in the last
    // place for the conversion.
    EXPECT_DOUBLE_EQ(OutputMinMaxDistance::convertDistance(1.495978707e8, Unit::eUnit::AU), 1.0);
    // TenMm counts ten megametres, 10000 km, so 384400 km is 38.44. The exact comparison holds for
    // a single correctly rounded division by 10000; a factor of 1e-4, itself rounded, need not
    // give the same double.
    EXPECT_EQ(OutputMinMaxDistance::convertDistance(384400.0, Unit::eUnit::TenMm), 38.44);
    EXPECT_EQ(OutputMinMaxDistance::convertDistance(384400.0, Unit::eUnit::Km), 384400.0);
    EXPECT_EQ(messageOf([] { OutputMinMaxDistance::convertDistance(1.0, Unit::eUnit::Deg); }),
              "Unit Deg is not in the list Km, AU, TenMm");

    using tablegenerator::angleIn;
    // -0.1 radian is -5.7295779513 degrees, and Deg360 moves it into the positive turn by adding
    // 360.
    EXPECT_NEAR(angleValue(ResultCell(angleIn(-0.1, Unit::eUnit::Rad, Unit::eUnit::Deg360))), 354.2704220486, 1e-9);
    // In DMS180 the same angle stays negative: -5.72958 degrees is 5 degrees, 43 minutes and 46.48
    // seconds, and the three parts each carry the minus sign. Code that rebuilds the angle has to
    // add them as they are, without applying the sign again.
    const Angle<double> dms = angleIn(-0.1, Unit::eUnit::Rad, Unit::eUnit::DMS180);
    const auto& xms = std::get<AngleXMSRaw>(dms.getValue());
    EXPECT_EQ(xms.whole, -5);
    EXPECT_EQ(xms.minutes, -43);
    EXPECT_NEAR(xms.seconds, -46.48, 0.01);
    // Second is a second of time, of which 86400 make a full turn, so one is worth 15 arc seconds:
    // 0.01 radian is about 2062.65 arc seconds or 137.51 seconds.
    const double seconds = angleValue(ResultCell(angleIn(0.01, Unit::eUnit::Rad, Unit::eUnit::Second)));
    const double arcsec = angleValue(ResultCell(angleIn(0.01, Unit::eUnit::Rad, Unit::eUnit::Arcsec)));
    EXPECT_NEAR(arcsec, 15.0 * seconds, 1e-9 * arcsec);
}

// The separation depends on the directions and not on the lengths of the vectors, and has to give
// exact results for parallel and opposite vectors.
TEST(EventColumns, SeparationOfTwoDirections)
{
    const PosCartesian<double, Km> a(1.0, 2.0, 3.0);
    EXPECT_EQ(OutputConjunctionEqPlanet::separation(a, a), 0.0);
    EXPECT_EQ(OutputConjunctionEqPlanet::separation(a, PosCartesian<double, Km>(10.0, 20.0, 30.0)), 0.0);
    // Opposite directions whose product rounds below -1: pi, not a NaN.
    const PosCartesian<double, Km> b(0.1, 0.2, 0.3);
    // Compared exactly with pi: the product of the unit vectors has to be held within [-1, 1]
    // before the arc cosine, which has no value outside it.
    EXPECT_EQ(OutputConjunctionEqPlanet::separation(b, PosCartesian<double, Km>(-0.1, -0.2, -0.3)), std::numbers::pi);
    // Perpendicular vectors of lengths 1 and 5: without division by the lengths only this case
    // would still come out right, so it is the parallel pair above that tests the scaling.
    EXPECT_NEAR(OutputConjunctionEqPlanet::separation(PosCartesian<double, Km>(1, 0, 0), PosCartesian<double, Km>(0, 5, 0)),
                std::numbers::pi / 2, 1e-15);
}

TEST(EventColumns, AnEventAtTheFirstTableDateIsFiledUnderIt)
{
    // The four units belong, in order, to the event date, the body, the kind and the angle.
    const auto output = readOutput(R"({"type": "Node", "unit": ["JD", "Integer", "String", "Deg360"]})");
    output->setTimeScale("TT");
    const VectorDates dates = dailyDates(2451545.0, 3);
    EventRows rows(*output, dates, true);
    const AppliedModel none;
    // An event exactly on the first table date has no earlier date to belong to, so it takes index
    // 0.
    rows.add(dates[0], tablegenerator::bodyCell(301), "AscendingNode", none);
    // An event exactly on a later table date is filed under the date before it: dates[1] gives
    // index 0.
    rows.add(dates[1], tablegenerator::bodyCell(301), "DescendingNode", none);
    // A quarter of a day after dates[1], and so between dates[1] and dates[2], which gives index
    // 1.
    rows.add(ttDay(2451546.0, 0.25), tablegenerator::bodyCell(301), "AscendingNode", none);
    // Together the three events show the rule: index i covers the times after dates[i] up to and
    // including dates[i + 1], and index 0 also takes the first date itself.
    EXPECT_EQ(rows.indexes(), (tablegenerator::DateIndexes{0, 0, 1}));
    VectorResultComputation result;
    rows.appendColumns(result);
    // Three columns although the element has four units: EventRows appends the date, the body and
    // the kind, and the angle column is not among them.
    ASSERT_EQ(result.columns.size(), 3u);
    // One expression for two checks. If the date column's invalid cell held the first alternative
    // of the variant, a zero would be compared and the test would fail; otherwise the body
    // column's invalid cell has to be the largest 32-bit integer.
    EXPECT_EQ(std::get<int>(result.columns[0].invalidCell.index() == 0 ? ResultCell(0) : result.columns[1].invalidCell),
              2147483647);
    EXPECT_EQ(std::get<std::string>(result.columns[2].invalidCell), "...");
}

TEST(EventColumns, TheDistanceUnitIsCheckedBeforeSearching)
{
    // The engine has no ephemeris: a search would fail with its own message.
    Ambrix empty;
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    // Deg stands in fourth place, the unit of the distance; the first three units are valid for
    // their columns.
    EXPECT_EQ(messageOf([&] {
                  run(empty, R"({"type": "MinMaxDistance", "unit": ["YMDhms", "Integer", "String", "Deg"]})",
                      dailyDates(2451545.0, 2), Place(NaifIdBody(301)), earth, AppliedModel());
              }),
              "Unit Deg is not in the list Km, AU, TenMm");
}

// ---------------------------------------------------------------- on DE405

class EventColumnsOnDE405 : public SuiteEngine<&makeExtremumEngine> {};

// Here the value is the longitude of the node in radians, and kind 0 is the ascending node. The
// lists below share the struct but not the unit.
const std::vector<ReferenceExtremum> kMoonNodes{
#include "../../phenomena/reference/moonnodesreference.inc"
};
// Here the value is a distance in kilometres, and kind 0 is the minimum.
const std::vector<ReferenceExtremum> kLunarApsides{
#include "../../phenomena/reference/lunarapsidesreference.inc"
};
// Here the value is the elongation in degrees.
const std::vector<ReferenceExtremum> kMercuryElongations{
#include "../../phenomena/reference/mercuryelongationreference.inc"
};

// search tells the lists apart: 0 conjunction, 1 opposition, 2 quadrature, 3 stationary point.
// kind is read for conjunctions only. The date is split into two parts because a single double
// near 2.45 million days resolves only about 40 microseconds.
struct LongitudeEvent {
    int search, body;
    double whole, fraction;
    int kind;
};
const std::vector<LongitudeEvent> kLongitudeReference{
#include "../../phenomena/reference/longitudereference.inc"
};

TEST_F(EventColumnsOnDE405, MoonNodesOfTwentyTwentyOne)
{
    // 366 daily dates span 365 days, from the start of 2021 to the start of 2022, the same limits
    // as those given to within() below.
    const VectorDates dates = dailyDates(2459215.5, 366);
    // The node is a crossing of the reference plane of the observer's frame, here the ecliptic of
    // date, so the frame is part of the question and not just of the presentation.
    const Observer geocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    const auto result = run(*engine, R"({"type": "Node", "unit": ["JD", "Integer", "String", "Rad"], "accuracy": 0.1})",
                            dates, Place(NaifIdBody(301)), geocentre, eventModels(*engine));
    const auto reference = within(kMoonNodes, 2459215.5, 2459580.5);
    ASSERT_EQ(result.columns.size(), 4u);
    ASSERT_EQ(result.columns[0].cells.size(), reference.size());
    // Node does not publish its dates for other columns, so this test reads them back from the
    // cells of the first column instead of datesOfEvents.
    EXPECT_FALSE(result.datesOfEventsSet);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const JulianDay<double, TT> date = dateOf(result.columns[0].cells.cell(i));
        EXPECT_NEAR(secondsBetween(date, ttDay(reference[i].whole, reference[i].fraction)), 0.0, 2.0) << i;
        EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(i)), 301);
        EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)),
                  reference[i].kind == 0 ? "AscendingNode" : "DescendingNode");
        // std::remainder brings the difference into [-pi, pi]. Without it a node at 0.0001 radian
        // against a reference just below 2 pi would look a full turn off.
        double dl = std::remainder(angleValue(result.columns[3].cells.cell(i)) - reference[i].value, 2 * M_PI);
        // 206264.806 is the number of arc seconds in a radian, so the tolerance is 0.1 arc second.
        EXPECT_NEAR(dl, 0.0, 0.1 / 206264.806) << i;
        // The index stored with each event has to be the one findIndexOfTime gives for its date,
        // since it decides the table row in which the event appears.
        EXPECT_EQ((*result.columns[0].dateIndexes)[i],
                  static_cast<std::uint64_t>(tablegenerator::OutputBase::findIndexOfTime(dates, date)));
    }
    // On the J2000 ecliptic the dates move.
    const auto j2000 = run(*engine, R"({"type": "Node", "unit": ["JD", "Integer", "String", "Rad"], "accuracy": 0.1})",
                           dates, Place(NaifIdBody(301)), Observer(NaifIdBody(399), Frame(EclipticJ2000{})),
                           eventModels(*engine));
    ASSERT_FALSE(j2000.columns[0].cells.empty());
    // The J2000 ecliptic is slightly tilted against that of date, so the Moon crosses it at
    // another moment. A shift of more than a minute shows that the observer's frame reaches the
    // search.
    EXPECT_GT(std::abs(secondsBetween(dateOf(j2000.columns[0].cells.cell(0)), dateOf(result.columns[0].cells.cell(0)))),
              60.0);
}

TEST_F(EventColumnsOnDE405, LunarApsidesOfTwentyTwenty)
{
    // 2020 is a leap year, so 367 daily dates are needed to reach the start of 2021.
    const VectorDates dates = dailyDates(2458849.5, 367);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const auto result = run(*engine, R"({"type": "MinMaxDistance", "unit": ["JD", "Integer", "String", "Km"], "accuracy": 0.1})",
                            dates, Place(NaifIdBody(301)), geocentre, lightTimeModels(*engine));
    const auto reference = within(kLunarApsides, 2458849.5, 2459215.5);
    ASSERT_EQ(result.columns.size(), 4u);
    // MinMaxDistance publishes its dates, so they can be taken from datesOfEvents. The count is
    // asserted first because the loop indexes both lists.
    ASSERT_EQ(result.datesOfEvents.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // A minute is allowed here against two seconds for the nodes: near an extremum the
        // distance hardly changes, so its moment is far less sharply fixed than a crossing.
        EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 60.0);
        EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)),
                  reference[i].kind == 0 ? "MinimalDistance" : "MaximalDistance");
        // The distance itself is sharp where its date is not, hence one metre. The cell holds a
        // plain double and not an angle, so angleValue does not apply.
        EXPECT_NEAR(std::get<double>(result.columns[3].cells.cell(i)), reference[i].value, 1e-3) << i;
    }
}

TEST_F(EventColumnsOnDE405, MercuryGreatestElongationsAndSides)
{
    const VectorDates dates = dailyDates(2451544.5, 3654); // 2000 to 2009
    const Observer geocentre(NaifIdBody(399), Frame(EclipticJ2000{}));
    const auto result =
        run(*engine, R"({"type": "MaxElongation", "reference": 10, "unit": ["JD", "Integer", "String", "Deg"], "accuracy": 0.1})",
            dates, Place(NaifIdBody(199)), geocentre, eventModels(*engine));
    // The limits come from the table dates themselves, so the reference covers exactly the span
    // that is searched.
    const auto reference = within(kMercuryElongations, jd(dates.front()), jd(dates.back()));
    ASSERT_EQ(result.datesOfEvents.size(), reference.size());
    int west = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 60.0);
        // 0.1 arc second, expressed in degrees as the column is.
        EXPECT_NEAR(angleValue(result.columns[3].cells.cell(i)), reference[i].value, 0.1 / 3600.0) << i;
        // The comparison yields a bool, which adds 0 or 1. The sides are counted rather than
        // matched one by one.
        west += std::get<std::string>(result.columns[2].cells.cell(i)) == "WestMaximalElongation";
    }
    // East and west alternate roughly: about half of each.
    EXPECT_GT(west, static_cast<int>(reference.size()) / 3);
    EXPECT_LT(west, 2 * static_cast<int>(reference.size()) / 3);
}

TEST_F(EventColumnsOnDE405, ConjunctionsOppositionsQuadraturesStationaryPoints)
{
    const VectorDates dates = dailyDates(2458849.5, 3654); // 2020 to 2029
    const Observer geocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    // search selects the matching rows of kLongitudeReference, so its numbers must agree with
    // those of LongitudeEvent.
    const struct {
        int search, body;
        const char* element;
    } cases[] = {
        {0, 299, R"({"type": "Conjunction", "reference": 10, "accuracy": 0.1})"},
        {0, 499, R"({"type": "Conjunction", "reference": 10, "accuracy": 0.1})"},
        {1, 5, R"({"type": "Opposition", "reference": 10, "accuracy": 0.1})"},
        {2, 499, R"({"type": "Quadrature", "reference": 10, "accuracy": 0.1})"},
        {3, 499, R"({"type": "Stationary", "accuracy": 0.1})"},
    };
    // Venus inside the Earth's orbit gives inferior and superior conjunctions, Mars outside it the
    // plain kind.
    const std::map<int, std::string> conjunctionTexts{
        {0, "InferiorConjunction"}, {1, "SuperiorConjunction"}, {2, "Conjunction"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element + std::string(" ") + std::to_string(c.body));
        const auto result = run(*engine, c.element, dates, Place(NaifIdBody(c.body)), geocentre, eventModels(*engine));
        std::vector<LongitudeEvent> reference;
        // Keeps the events of this search and body that lie within the table, both end dates
        // included.
        for (const auto& e : kLongitudeReference)
            if (e.search == c.search && e.body == c.body && e.whole + e.fraction >= jd(dates.front()) &&
                e.whole + e.fraction <= jd(dates.back()))
                reference.push_back(e);
        // The date, the body and the kind: these four types have no value column.
        ASSERT_EQ(result.columns.size(), 3u);
        ASSERT_EQ(result.datesOfEvents.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            // A conjunction is a steady crossing and is fixed to a second. At a stationary point
            // the longitude turns round and its rate is close to zero, so the moment is less well
            // determined and gets a minute.
            EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0,
                        c.search == 3 ? 60.0 : 1.0)
                << i;
            EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(i)), c.body);
            const std::string text = std::get<std::string>(result.columns[2].cells.cell(i));
            if (c.search == 0)
                EXPECT_EQ(text, conjunctionTexts.at(reference[i].kind)) << i;
            else
                EXPECT_EQ(text, c.search == 1 ? "Opposition" : c.search == 2 ? "Quadrature" : "Stationary");
        }
    }
}

TEST_F(EventColumnsOnDE405, MinimalElongationOfJupiterFromSaturnAndAStar)
{
    // The table runs from the start of 2020 to the start of 2021, so the great conjunction falls
    // inside it.
    const VectorDates dates = dailyDates(2458849.5, 367);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const auto result =
        run(*engine, R"({"type": "MinElongation", "reference": 6, "unit": ["JD", "Integer", "String", "Arcmin"], "accuracy": 0.1})",
            dates, Place(NaifIdBody(5)), geocentre, eventModels(*engine));
    // As Skyfield's find_minima (reference/make_separation_references.py).
    const std::vector<ReferenceExtremum> reference{
#include "reference/separationreference.inc"
    };
    ASSERT_EQ(result.datesOfEvents.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 60.0);
        // The reference is in degrees and the column in arc minutes, hence the factor 60; the
        // tolerance of 0.1 / 60 arc minute is again 0.1 arc second.
        EXPECT_NEAR(angleValue(result.columns[3].cells.cell(i)), reference[i].value * 60.0, 0.1 / 60.0) << i;
    }
    // The last, the great conjunction of 2020-12-21: 6.1'.
    const std::size_t last = result.datesOfEvents.size() - 1;
    EXPECT_NEAR(jd(result.datesOfEvents[last]), 2459205.27, 0.05); // 2020-12-21 18:2x TT
    EXPECT_NEAR(angleValue(result.columns[3].cells.cell(last)), 6.1, 0.05);
    EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(last)), "MinimalElongation");

    // The structured form: keys in order, a number angle in Deg180 and an Iso8601 date.
    const auto output = readOutput(R"({"type": "MinElongation", "reference": 6, "accuracy": 0.1})");
    output->setTimeScale("TT");
    tablegenerator::StructuredWriter writer;
    output->generateobsStructured(*engine, dates, BoundDates{dates.front(), dates.back()}, Place(NaifIdBody(5)),
                                  geocentre, eventModels(*engine), writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document)) << text.str();
    const Json::Value& array = document["elongation"];
    ASSERT_TRUE(array.isArray());
    ASSERT_EQ(array.size(), result.datesOfEvents.size());
    // The cast picks one overload: JsonCpp takes an unsigned or a signed int as index, and a
    // std::size_t would be ambiguous between them.
    const Json::Value& object = array[static_cast<Json::ArrayIndex>(last)];
    // JsonCpp returns the member names sorted, whatever order they were written in, so the
    // expected list is alphabetical.
    EXPECT_EQ(object.getMemberNames(), (std::vector<std::string>{"angle", "date", "firstBody", "secondBody"}));
    EXPECT_TRUE(object["angle"].isDouble());
    // The same 6.1 arc minutes in degrees, about 0.1017.
    EXPECT_NEAR(object["angle"].asDouble(), 6.1 / 60.0, 0.001);
    EXPECT_TRUE(object["date"].isString());
    EXPECT_EQ(object["date"].asString().substr(0, 10), "2020-12-21");
    // firstBody is the reference of the element, Saturn's 6, and secondBody the target, Jupiter's
    // 5.
    EXPECT_EQ(object["firstBody"].asInt(), 6);
    EXPECT_EQ(object["secondBody"].asInt(), 5);
}

// search 0 is a conjunction of two satellites and search 1 one of a satellite with Jupiter in
// longitude. The test below reads kind 1 as superior in the first and kind 0 as inferior in the
// second.
struct PlaneEvent {
    int search, first, second, frame;
    double whole, fraction;
    int kind;
};
const std::vector<PlaneEvent> kPlaneReference{
#include "../../phenomena/reference/tangentplanereference.inc"
};

// Io and Europa are first compared with each other, then in exchanged roles, and last each with
// Jupiter itself.
TEST_F(EventColumnsOnDE405, GalileanConjunctionsOfIoAndEuropa)
{
    const VectorDates dates = dailyDates(2459366.5, 61);
    const Observer geocentre(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    const char* element =
        R"({"type": "ConjunctionEqPlanet", "reference": 502, "planet": 599, "unit": ["JD", "Integer", "String", "Arcsec"], "accuracy": 0.1})";
    const auto result = run(*engine, element, dates, Place(NaifIdBody(501)), geocentre, lightTimeModels(*engine));
    std::vector<PlaneEvent> reference;
    for (const auto& e : kPlaneReference)
        if (e.search == 0 && e.first == 501 && e.second == 502 && e.frame == 0 &&
            e.whole + e.fraction >= jd(dates.front()) && e.whole + e.fraction <= jd(dates.back()))
            reference.push_back(e);
    // Without this check an empty reference and an empty search would agree and the loops below
    // would test nothing.
    ASSERT_FALSE(reference.empty());
    ASSERT_EQ(result.columns.size(), 4u);
    ASSERT_EQ(result.datesOfEvents.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 1.0)
            << i;
        EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)),
                  reference[i].kind == 1 ? "SuperiorConjunction" : "InferiorConjunction")
            << i;
        // The separation of two satellites a few arc minutes apart at most.
        const double separation = angleValue(result.columns[3].cells.cell(i));
        EXPECT_GE(separation, 0.0);
        // 600 arc seconds are ten arc minutes, a loose bound that still catches a wrong unit or an
        // angle between unrelated directions.
        EXPECT_LT(separation, 600.0);
    }
    // The bodies exchanged: the same dates, the opposite kinds.
    const auto exchanged = run(*engine,
                               R"({"type": "ConjunctionEqPlanet", "reference": 501, "planet": 599, "accuracy": 0.1})",
                               dates, Place(NaifIdBody(502)), geocentre, lightTimeModels(*engine));
    ASSERT_EQ(exchanged.datesOfEvents.size(), reference.size());
    // Whichever satellite is the farther one decides the kind, so a superior conjunction of Io
    // with Europa has to be an inferior one of Europa with Io.
    for (std::size_t i = 0; i < reference.size(); ++i)
        EXPECT_NE(std::get<std::string>(exchanged.columns[2].cells.cell(i)),
                  std::get<std::string>(result.columns[2].cells.cell(i)))
            << i;
    // Io's conjunctions in longitude with Jupiter, inferior when Jupiter is the farther.
    for (const int satellite : {501, 502}) {
        // Conjunction with Jupiter as its reference, so the kind follows from the distances of
        // satellite and planet, not of a planet and the Sun.
        const auto withJupiter =
            run(*engine, R"({"type": "Conjunction", "reference": 599, "accuracy": 0.1})", dates,
                Place(NaifIdBody(satellite)), geocentre, lightTimeModels(*engine));
        std::vector<PlaneEvent> longitude;
        for (const auto& e : kPlaneReference)
            if (e.search == 1 && e.first == satellite && e.whole + e.fraction >= jd(dates.front()) &&
                e.whole + e.fraction <= jd(dates.back()))
                longitude.push_back(e);
        ASSERT_EQ(withJupiter.datesOfEvents.size(), longitude.size()) << satellite;
        for (std::size_t i = 0; i < longitude.size(); ++i) {
            EXPECT_NEAR(secondsBetween(withJupiter.datesOfEvents[i], ttDay(longitude[i].whole, longitude[i].fraction)),
                        0.0, 1.0)
                << satellite << " " << i;
            EXPECT_EQ(std::get<std::string>(withJupiter.columns[2].cells.cell(i)),
                      longitude[i].kind == 0 ? "InferiorConjunction" : "SuperiorConjunction")
                << satellite << " " << i;
        }
    }
    // The maxima of Io's separation from Jupiter: two an orbit, on a 0.05-day step.
    const auto maxima = run(*engine, R"({"type": "MaxElongation", "reference": 599, "accuracy": 0.1})", dates,
                            Place(NaifIdBody(501)), geocentre, lightTimeModels(*engine));
    // 60 days divided by Io's period of 1.769 days are 33.9 orbits, with two maxima in each about
    // 67.8. The margin of 2 covers the incomplete orbits at both ends.
    EXPECT_NEAR(static_cast<double>(maxima.datesOfEvents.size()), 60.0 / 1.769 * 2.0, 2.0);
}

// This test does not use the shared engine, since it needs one that also has star catalogues.
TEST(EventColumnsOfStars, HamalAsTargetOfTheMoon)
{
    const std::string csn = sharedDataPath("stars/IAU-CSN-2022-04-04.txt");
    // The catalogues are spliced into the data section as JSON text. Positions come from the
    // Hipparcos excerpt and names from the IAU list; magnitudes have no source here and are not
    // needed.
    const std::string data = withProvider(dataSection(true), R"("starcatalogprovider": {"catalogs": {
        "HIPPARCOS-311": {"file": ")" + hipparcosExcerpt() + R"("}, "IAU-CSN-2022": {"file": ")" + csn + R"("}},
        "searchorder": {"position": ["HIPPARCOS-311"], "magnitude": [], "name": ["IAU-CSN-2022"]}})");
    const auto owned = makeEngineWithData(data, R"(,
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20})");
    // The engine is used by reference while owned keeps it alive to the end of the test.
    Ambrix& engine = *owned;
    const AppliedModel models(engine.getModels({kEarthModel, kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton"}));
    const VectorDates dates = dailyDates(2458849.5, 60);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const Place hamal(StarId(HIPStar{9884}));
    const auto result = run(engine, R"({"type": "MinElongation", "reference": 301, "accuracy": 1})", dates, hamal,
                            geocentre, models);
    // The Moon passes Hamal once a month.
    ASSERT_GE(result.datesOfEvents.size(), 2u);
    for (std::size_t i = 0; i < result.datesOfEvents.size(); ++i) {
        // A star has no integer code to show, so its body cell is a text, the name found in the
        // IAU list.
        EXPECT_EQ(std::get<std::string>(result.columns[1].cells.cell(i)), "Hamal");
        // Hamal at ecliptic latitude +10 degrees, the Moon within 5.3 of the ecliptic.
        EXPECT_LT(angleValue(result.columns[3].cells.cell(i)), 16.0);
        EXPECT_GT(angleValue(result.columns[3].cells.cell(i)), 4.0);
    }
    const auto output = readOutput(R"({"type": "MinElongation", "reference": 301, "accuracy": 1})");
    output->setTimeScale("TT");
    tablegenerator::StructuredWriter writer;
    output->generateobsStructured(engine, dates, BoundDates{dates.front(), dates.back()}, hamal, geocentre, models,
                                  writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document));
    ASSERT_EQ(document["elongation"].size(), result.datesOfEvents.size());
    // As in the Jupiter and Saturn case the target is the second body, here written as a name
    // while the reference stays a number.
    EXPECT_EQ(document["elongation"][0]["secondBody"].asString(), "Hamal");
    EXPECT_EQ(document["elongation"][0]["firstBody"].asInt(), 301);
}

// A 2020 table of Mercury: its greatest elongations, then its position on
// their dates ("onDatesOfEvents").
std::string elongationTable()
{
    // The order of the two outputs matters: MaxElongation finds and publishes the dates, and the
    // Elongation after it is evaluated on them because of "onDatesOfEvents". "skipEmptyLine" drops
    // the table dates without an event, which leaves one row for each maximum.
    return R"({"defaultModels": ["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1"], "aliasModels": {},
        "startDate": {"value": "2458849.5", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"},
        "endDate": {"value": "2459215.5", "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD", "skipEmptyLine": true},
        "table": {"id": [199], "content": [{"frame": "EclipticJ2000", "observer": 399, "output": [
            {"type": "MaxElongation", "reference": 10, "accuracy": 0.1,
             "unit": ["JD", "Integer", "String", "Deg"], "format": ["%.8fT", "%dN", "%s", "%.6fN"]},
            {"type": "Elongation", "reference": 10, "onDatesOfEvents": true, "unit": ["Deg"], "format": ["%.6fN"]}]}]}})";
}

TEST_F(EventColumnsOnDE405, ThroughTheTableGeneratorWithAColumnOnTheDatesOfEvents)
{
    const TableGenerator::Result result = computeRequest(*engine, elongationTable());
    const auto reference = within(kMercuryElongations, 2458849.5, 2459215.5);
    ASSERT_FALSE(reference.empty());
    Json::Value document;
    const std::string printed = printedJson(result);
    ASSERT_TRUE(parseJson(printed, document)) << printed;
    // One row per maximum; the elongation of the second column is the maximum itself.
    std::vector<Json::Value> rows;
    for (const Json::Value& row : document["table"])
        rows.push_back(row);
    ASSERT_EQ(rows.size(), reference.size()) << printed.substr(0, 2000);
    // The names give the keys of a row. Position 0 is the table date, 1 to 4 are the columns of
    // MaxElongation and 5 is the Elongation.
    const auto names = document["name"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double date = std::stod(rows[i][names[1].asString()].asString());
        // The difference in days times 86400 gives seconds. The date is printed with eight
        // decimals, which is about a millisecond, far finer than the minute allowed.
        EXPECT_NEAR((date - (reference[i].whole + reference[i].fraction)) * 86400.0, 0.0, 60.0) << i;
        const double maximum = std::stod(rows[i][names[4].asString()].asString());
        const double onDate = std::stod(rows[i][names[5].asString()].asString());
        EXPECT_NEAR(maximum, reference[i].value, 0.1 / 3600.0) << i;
        // Both numbers are printed with six decimals, so rounding alone can separate them by 1e-6
        // degree; the tolerance is twice that.
        EXPECT_NEAR(onDate, maximum, 2e-6) << i;
    }
    // The same document with the parallel switch off.
    const auto sequential = makeExtremumEngine(false);
    // The printed documents are compared as text, so even a last digit or the order of the rows
    // may not depend on the parallel switch.
    EXPECT_EQ(printedJson(computeRequest(*sequential, elongationTable())), printed);
}

// morning is nonzero when the planet stands west of the Sun and so rises before it.
struct PeerElongation {
    int body;
    double jd;
    int morning;
    double degrees;
};
const std::vector<PeerElongation> kAstronomyEngineElongations{
#include "reference/astronomyengineelongations.inc"
};

// A second, independent source for the dates, the angles and, event by event, the sides of Mercury
// and Venus.
TEST_F(EventColumnsOnDE405, GreatestElongationsAsAstronomyEngine)
{
    const VectorDates dates = dailyDates(2451544.5, 10958); // 2000 to 2029
    const Observer geocentre(NaifIdBody(399), Frame(EclipticJ2000{}));
    for (const int body : {199, 299}) {
        const auto result = run(*engine, R"({"type": "MaxElongation", "reference": 10, "accuracy": 0.1})", dates,
                                Place(NaifIdBody(body)), geocentre, eventModels(*engine));
        std::vector<PeerElongation> peer;
        for (const auto& e : kAstronomyEngineElongations)
            if (e.body == body)
                peer.push_back(e);
        ASSERT_EQ(result.datesOfEvents.size(), peer.size()) << body;
        double worstMinutes = 0, worstDegrees = 0;
        for (std::size_t i = 0; i < peer.size(); ++i) {
            // 1440 minutes make a day.
            const double minutes = (jd(result.datesOfEvents[i]) - peer[i].jd) * 1440.0;
            const double degrees = angleValue(result.columns[3].cells.cell(i)) - peer[i].degrees;
            worstMinutes = std::max(worstMinutes, std::abs(minutes));
            worstDegrees = std::max(worstDegrees, std::abs(degrees));
            // Ten minutes and 0.005 degree, which is 18 arc seconds, are much wider than in the
            // Skyfield comparisons because Astronomy Engine has its own planetary model and does
            // not read DE405.
            EXPECT_NEAR(minutes, 0.0, 10.0) << body << " " << i;
            EXPECT_NEAR(degrees, 0.0, 0.005) << body << " " << i;
            EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)),
                      peer[i].morning ? "WestMaximalElongation" : "EastMaximalElongation")
                << body << " " << i;
        }
        RecordProperty("worst_minutes_" + std::to_string(body), std::to_string(worstMinutes));
        RecordProperty("worst_degrees_" + std::to_string(body), std::to_string(worstDegrees));
    }
}

struct SkyfieldConjunction {
    int body;
    double whole, fraction;
    int kind; // 0 inferior, 1 superior, 2 conjunction, 3 opposition
};
const std::vector<SkyfieldConjunction> kSkyfieldConjunctions{
#include "reference/conjunctionreference.inc"
};

TEST_F(EventColumnsOnDE405, ConjunctionsAndOppositionsOfACenturyAsSkyfield)
{
    const VectorDates dates = dailyDates(2436934.5, 36525); // 1960 to 2059
    const Observer geocentre(NaifIdBody(399), Frame(EclipticJ2000{}));
    // Indexed by the kind of SkyfieldConjunction, so the order of the texts must follow its
    // numbering.
    const char* texts[] = {"InferiorConjunction", "SuperiorConjunction", "Conjunction", "Opposition"};
    double worst = 0;
    for (const int body : {199, 299, 499, 5, 6}) {
        for (const bool opposition : {false, true}) {
            // Mercury and Venus move inside the Earth's orbit and cannot stand opposite the Sun,
            // so there is no opposition to search for.
            if (opposition && (body == 199 || body == 299))
                continue;
            const auto result = run(*engine,
                                    opposition ? R"({"type": "Opposition", "reference": 10, "accuracy": 0.1})"
                                               : R"({"type": "Conjunction", "reference": 10, "accuracy": 0.1})",
                                    dates, Place(NaifIdBody(body)), geocentre, eventModels(*engine));
            std::vector<SkyfieldConjunction> reference;
            // Oppositions have kind 3 and conjunctions 0 to 2. Comparing the two conditions keeps
            // kind 3 for the opposition search and the others for the conjunction search.
            for (const auto& e : kSkyfieldConjunctions)
                if (e.body == body && (e.kind == 3) == opposition)
                    reference.push_back(e);
            ASSERT_EQ(result.datesOfEvents.size(), reference.size()) << body << " " << opposition;
            for (std::size_t i = 0; i < reference.size(); ++i) {
                const double dt =
                    secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction));
                worst = std::max(worst, std::abs(dt));
                EXPECT_NEAR(dt, 0.0, 1.0) << body << " " << i;
                EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)), texts[reference[i].kind])
                    << body << " " << i;
            }
            // Venus passed between the Earth and the Sun on 2020-06-03.
            if (body == 299) {
                for (std::size_t i = 0; i < reference.size(); ++i) {
                    // 2459004.25 is 18h on 2020-06-03; a window of one day on either side picks
                    // out that single conjunction.
                    if (std::abs(jd(result.datesOfEvents[i]) - 2459004.25) < 1.0) {
                        EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(i)), "InferiorConjunction");
                    }
                }
            }
        }
    }
    RecordProperty("worst_seconds", std::to_string(worst));
}

// A search that finds nothing still has to append its full set of columns, or the later columns of
// a table would change places.
TEST_F(EventColumnsOnDE405, ASpanWithoutEventsAppendsEmptyColumns)
{
    const VectorDates dates = dailyDates(2459000.5, 2);
    const Observer geocentre(NaifIdBody(399), Frame(EclipticJ2000{}));
    // Four columns where the event has a value in a separate column, three otherwise. publishes
    // tells whether the output offers its dates to other columns, which Node alone among these
    // does not.
    const struct {
        const char* element;
        int target;
        std::size_t columns;
        bool publishes;
    } cases[] = {
        {R"({"type": "MaxElongation", "reference": 10})", 599, 4, true},
        {R"({"type": "MinElongation", "reference": 10})", 599, 4, true},
        {R"({"type": "MinMaxDistance"})", 599, 4, true},
        {R"({"type": "MinMaxLatitude"})", 599, 4, true},
        {R"({"type": "MinMaxEquationOfTime", "models": ["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1", "EquationOfTime-Hughes1989"]})", 399, 3, true},
        {R"({"type": "Node"})", 599, 4, false},
        {R"({"type": "Conjunction", "reference": 10})", 599, 3, true},
        {R"({"type": "Opposition", "reference": 10})", 599, 3, true},
        {R"({"type": "Quadrature", "reference": 10})", 599, 3, true},
        {R"({"type": "Stationary"})", 599, 3, true},
        {R"({"type": "ConjunctionEqPlanet", "reference": 502, "planet": 599})", 501, 4, true},
    };
    for (const auto& c : cases) {
        // Read here only for its "models" key: the equation of time names its own models, among
        // them one the event models used for the other rows need not contain.
        const auto output = readOutput(c.element);
        const AppliedModel models = output->getRequestedModels()
                                        ? AppliedModel(engine->getModels(*output->getRequestedModels()))
                                        : eventModels(*engine);
        // Io and Europa have no conjunction within an hour of 2020-05-31.
        const VectorDates span = c.target == 501 ? VectorDates{dates[0], ttDay(2459000.0, 0.52)} : dates;
        const auto result = run(*engine, c.element, span, Place(NaifIdBody(c.target)), geocentre, models);
        ASSERT_EQ(result.columns.size(), c.columns) << c.element;
        for (const auto& column : result.columns) {
            EXPECT_TRUE(column.cells.empty()) << c.element;
            // Present but empty: this marks a column of events without any event, as opposed to a
            // column with one cell per table date, which has no indexes.
            ASSERT_TRUE(column.dateIndexes.has_value()) << c.element;
            EXPECT_TRUE(column.dateIndexes->empty()) << c.element;
        }
        // The flag is needed beside the list, because an empty list alone could mean either no
        // events or no publication.
        EXPECT_EQ(result.datesOfEventsSet, c.publishes) << c.element;
        EXPECT_TRUE(result.datesOfEvents.empty()) << c.element;
    }
    // A unit of another family fails without events too, when the angle column is appended.
    EXPECT_EQ(messageOf([&] {
                  // Unlike the distance unit, which is refused before the search, this one is
                  // found only when the angle column is built, so the engine has to be able to
                  // search first.
                  run(*engine, R"({"type": "Node", "unit": ["YMDhms", "Integer", "String", "Km"]})", dates,
                      Place(NaifIdBody(599)), geocentre, eventModels(*engine));
              }),
              "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, "
              "HM, HM12, HM24, DM360, DM180, Hour, Hour24, Second");
}

TEST_F(EventColumnsOnDE405, MoonAgeAtTwoHundredDates)
{
    VectorDates dates;
    // Steps of 37 days with a fraction that cycles through eight values cover about twenty years
    // at varied phases and times of day.
    for (int i = 0; i < 200; ++i)
        dates.push_back(ttDay(2451545.0 + 37 * i, 0.123 * (i % 8)));
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const auto result = run(*engine, R"({"type": "MoonAge", "accuracy": 0.1})", dates, Place(NaifIdBody(301)),
                            geocentre, eventModels(*engine));
    ASSERT_EQ(result.columns.size(), 1u);
    ASSERT_EQ(result.columns[0].cells.size(), dates.size());
    // One cell per table date in table order, so no index list is needed, and nothing is published
    // as an event.
    EXPECT_FALSE(result.columns[0].dateIndexes.has_value());
    EXPECT_FALSE(result.datesOfEventsSet);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        double latest = 0;
        // Keeps the last new moon, kind 0, strictly before the date, which relies on the list
        // being in order of time. If none came before, latest would stay 0 and the comparison
        // below would fail by millions of days.
        for (const ReferenceEvent& e : kSkyfieldMoonPhases)
            if (e.kind == 0 && e.whole + e.fraction < jd(dates[i]))
                latest = e.whole + e.fraction;
        const ElapsedTime<double> age = std::get<ElapsedTime<double>>(result.columns[0].cells.cell(i));
        // The age is in days, the default unit of the type, so the tolerance of 1 / 86400 is one
        // second.
        EXPECT_NEAR(std::get<double>(age.getValue()), jd(dates[i]) - latest, 1.0 / 86400.0) << i;
    }
}

} // namespace
} // namespace ambrix::test
