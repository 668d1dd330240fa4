// The moon-phase and season columns on DE405 against Skyfield's
// almanac.moon_phases (2000-2030) and almanac.seasons (1960-2059)
// (tests/phenomena/reference/), the same rows with and without a target, a
// column computed on the phase dates, the refusals of the season search and
// the second publisher of event dates.
#include "eventcolumnsupport.h"

#include "tablegenerator/output/outputequinoxsolstice.h"
#include "tablegenerator/output/outputmoonphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::OutputEquinoxSolstice;
using tablegenerator::OutputMoonPhase;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// Gives the TEST_F cases below their engine, built by makeEventEngine and reached through the
// pointer `engine`. The test of the text tables needs no engine and is a plain TEST.
class PhasesAndSeasons : public SuiteEngine<&makeEventEngine> {};

// These texts are also what the kind column of a result contains, so renaming one changes the
// tables users get.
TEST(PhaseAndSeasonTexts, Tables)
{
    const auto phases = OutputMoonPhase::kindTexts();
    EXPECT_EQ(phases.at(MoonPhase::NewMoon), "NewMoon");
    EXPECT_EQ(phases.at(MoonPhase::FirstQuarter), "FirstQuarter");
    EXPECT_EQ(phases.at(MoonPhase::FullMoon), "FullMoon");
    EXPECT_EQ(phases.at(MoonPhase::LastQuarter), "LastQuarter");
    const auto seasons = OutputEquinoxSolstice::kindTexts();
    EXPECT_EQ(seasons.at(EquinoxSolstice::VernalEquinox), "VernalEquinox");
    EXPECT_EQ(seasons.at(EquinoxSolstice::SummerSolstice), "SummerSolstice");
    EXPECT_EQ(seasons.at(EquinoxSolstice::AutumnalEquinox), "AutumnalEquinox");
    EXPECT_EQ(seasons.at(EquinoxSolstice::WinterSolstice), "WinterSolstice");
}

TEST_F(PhasesAndSeasons, MoonPhasesOfThirtyYearsAsSkyfieldWithAndWithoutATarget)
{
    // The 31 years 2000 to 2030 have 8 leap days and so 11323 days; one more date includes both
    // ends.
    const VectorDates dates = dailyDates(2451544.5, 11324); // 2000-01-01 to 2031-01-01
    const BoundDates bounds{dates.front(), dates.back()};
    const auto output = outputOf(R"({"type": "MoonPhase", "accuracy": 0.1})");
    const AppliedModel models = eventModels(*engine);
    VectorResultComputation plain;
    // Called without target or observer: unlike the osculating elements, the phases do not need
    // them.
    output->vcompute(*engine, dates, bounds, models, plain);
    // The reference is cut to the same first and last date as the search, so the number of events
    // can be required to match exactly. A missed or doubled phase then fails before the rows are
    // compared.
    const auto reference = within(kSkyfieldMoonPhases, jd(dates.front()), jd(dates.back()));
    ASSERT_EQ(plain.columns.size(), 2u);
    ASSERT_EQ(plain.datesOfEvents.size(), reference.size());
    // Indexed by the reference's kind, 0 for the new Moon to 3 for the last quarter; the order
    // must not change.
    const char* texts[] = {"NewMoon", "FirstQuarter", "FullMoon", "LastQuarter"};
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR(secondsBetween(plain.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 1.0)
            << i;
        EXPECT_EQ(std::get<std::string>(plain.columns[1].cells.cell(i)), texts[reference[i].kind]) << i;
    }
    // A target and another observer change nothing.
    VectorResultComputation withTarget;
    output->vcomputeobs(*engine, dates, bounds, Place(NaifIdBody(499)), Observer(NaifIdBody(499), Frame(BCRF{})),
                        models, withTarget);
    ASSERT_EQ(withTarget.datesOfEvents.size(), plain.datesOfEvents.size());
    // The columns hold their date indexes through pointers, so the contents are compared and not
    // the addresses.
    EXPECT_EQ(*withTarget.columns[0].dateIndexes, *plain.columns[0].dateIndexes);
    // The same search, cut into the same chunks whatever the threads that
    // ran it: the same dates to the last bit.
    for (std::size_t i = 0; i < plain.datesOfEvents.size(); ++i)
        EXPECT_EQ(secondsBetween(withTarget.datesOfEvents[i], plain.datesOfEvents[i]), 0.0) << i;
    // A star target is refused.
    VectorResultComputation star;
    // Observer, dates and models are acceptable here, which leaves the star as the one reason for
    // the refusal.
    EXPECT_EQ(messageOf([&] {
                  output->vcomputeobs(*engine, dates, bounds, Place(StarId(HIPStar{9884})),
                                      Observer(NaifIdBody(399), Frame(BCRF{})), models, star);
              }),
              "type 'MoonPhase' should be not have a star as target");
}

// Covers the Earth's seasons over a century, then which targets are accepted, and lastly which
// check comes first when both target and models are unsuitable.
TEST_F(PhasesAndSeasons, SeasonsOfACenturyAsSkyfieldAndTheirRefusals)
{
    const VectorDates dates = dailyDates(2436934.5, 36525); // 1960 to 2059
    const BoundDates bounds{dates.front(), dates.back()};
    const auto output = outputOf(R"({"type": "EquinoxSolstice", "accuracy": 0.1})");
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    VectorResultComputation result;
    output->vcomputeobs(*engine, dates, bounds, Place(NaifIdBody(399)), geocentre, eventModels(*engine), result);
    const auto reference = within(kSkyfieldSeasons, jd(dates.front()), jd(dates.back()));
    ASSERT_EQ(result.datesOfEvents.size(), reference.size());
    // Same arrangement as for the phases: the reference's kind, 0 to 3, is the index, starting at
    // the vernal equinox.
    const char* texts[] = {"VernalEquinox", "SummerSolstice", "AutumnalEquinox", "WinterSolstice"};
    for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR(secondsBetween(result.datesOfEvents[i], ttDay(reference[i].whole, reference[i].fraction)), 0.0, 1.0)
            << i;
        EXPECT_EQ(std::get<std::string>(result.columns[1].cells.cell(i)), texts[reference[i].kind]) << i;
    }
    // Mars accepted; the Moon, the Sun and a barycentre refused; everything refused without aberration.
    const VectorDates year = dailyDates(2459580.5, 700);
    const BoundDates yearBounds{year.front(), year.back()};
    VectorResultComputation mars;
    output->vcomputeobs(*engine, year, yearBounds, Place(NaifIdBody(499)), geocentre, eventModels(*engine), mars);
    // The 700 dates from 2022-01-01 run a little longer than the Martian year of about 687 days,
    // so the four seasons fit in once.
    EXPECT_EQ(mars.datesOfEvents.size(), 4u);
    // The Moon, the Sun and the Earth-Moon barycentre. The models are complete here, so the
    // message can only be about the target.
    for (const int body : {301, 10, 3}) {
        VectorResultComputation r;
        EXPECT_EQ(messageOf([&] {
                      output->vcomputeobs(*engine, year, yearBounds, Place(NaifIdBody(body)), geocentre,
                                          eventModels(*engine), r);
                  }),
                  "The target for the equinox/solstice should be a planet")
            << body;
        EXPECT_TRUE(r.columns.empty());
    }
    // With the aberration model left out, Mars, accepted above, and the three refused bodies get
    // the same message. The models are therefore checked before the target.
    for (const int body : {499, 301, 10, 3}) {
        VectorResultComputation r;
        EXPECT_EQ(messageOf([&] {
                      output->vcomputeobs(*engine, year, yearBounds, Place(NaifIdBody(body)), geocentre,
                                          eventModels(*engine, false), r);
                  }),
                  "A model Aberration-ProperDirection-... should be provided for the computation of equinoxes and "
                  "soltices")
            << body;
    }
}

// Builds a request of 91 daily dates, 2024-01-01 to 2024-03-31. The outputs are pasted as they are
// into the JSON array, so several must come separated by commas. skipEmptyLine drops the dates
// without content, which leaves the event rows.
std::string moonTable(const std::string& outputs, int id = 301)
{
    return R"({"defaultModels": ["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1"], "aliasModels": {},
        "startDate": {"value": "2460310.5", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"},
        "endDate": {"value": "2460400.5", "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD", "skipEmptyLine": true},
        "table": {"id": [)" + std::to_string(id) + R"(], "content": [{"frame": "EclipticTrueOfDate", "observer": 399, "output": [)" +
           outputs + "]}]}}";
}

TEST_F(PhasesAndSeasons, AColumnOnThePhaseDatesAndOnePublisherPerTable)
{
    // With onDatesOfEvents the elongation is computed at the instants found by the phase column,
    // not at the daily dates, so a row holds a phase and the angle at that same moment.
    const TableGenerator::Result result = computeRequest(
        *engine, moonTable(R"({"type": "MoonPhase", "accuracy": 0.1, "unit": ["JD", "String"], "format": ["%.6fT", "%s"]},
            {"type": "Elongation", "reference": 10, "onDatesOfEvents": true, "unit": ["Deg"], "format": ["%.6fN"]})"));
    Json::Value document;
    const std::string printed = printedJson(result);
    ASSERT_TRUE(parseJson(printed, document)) << printed;
    const Json::Value& names = document["name"];
    // About twelve phases fall in the 90 days. Without this minimum an empty table would skip the
    // loop and pass.
    ASSERT_GT(document["table"].size(), 10u);
    for (const Json::Value& row : document["table"]) {
        const std::string phase = row[names[2].asString()].asString();
        const double elongation = std::stod(row[names[3].asString()].asString());
        // The Moon at each phase: within 5.3 degrees of the Sun's longitude (plus 0, 90, 180 or 270).
        const double expected = phase == "NewMoon" ? 0 : phase == "FullMoon" ? 180 : 90;
        // An elongation lies between 0 and 180 degrees, so the last quarter also gives 90 and not
        // 270. The margin covers the Moon's ecliptic latitude: at 5 degrees of latitude a new Moon
        // stands 5 degrees from the Sun and a full Moon 175.
        EXPECT_NEAR(elongation, expected, 5.5) << phase;
    }
    // The table is for the Earth (399) because the season search wants a planet; with the default
    // Moon the target itself could be refused. What remains is the clash of two columns that both
    // publish event dates.
    EXPECT_EQ(messageOf([&] {
                  computeRequest(*engine, moonTable(R"({"type": "MoonPhase"}, {"type": "EquinoxSolstice"})", 399));
              }),
              "Date of events are already produced by another content");
}

} // namespace
} // namespace ambrix::test
