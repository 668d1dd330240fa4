// The visibility columns on DE405: "Visibility" with an elongation criterion
// for Mercury seen from the geocentre against Skyfield's elongations of 2021,
// the wrapping and the refusal of the criteria; "VisibilityPhenomena" against
// Skyfield's 20-degree crossings, the sign of its criterion, the publication
// of its dates and a second publisher refused.
#include "eventoutputsupport.h"

#include "tablegenerator/output/outputvisibility.h"
#include "tablegenerator/output/outputvisibilityphenomena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

// The 37 s of TAI - UTC plus the fixed 32.184 s of TT - TAI, in days. It holds for dates with that
// leap second count.
constexpr double kUTCtoTTDays = 69.184 / 86400.0; // 2021: TAI - UTC 37 s

// One table part of the body seen from the geocentre, daily at 0 h UTC through 2021.
std::string geocentricRequest(int body, const std::string& outputs, int days = 365)
{
    // Each date is quoted, and a comma goes before every one but the first, giving "a", "b" with
    // no trailing comma.
    std::string list;
    for (const std::string& d : dailyDates(2021, days))
        list += (list.empty() ? "\"" : ", \"") + d + "\"";
    // The outputs text is pasted as the whole value of "output", so the caller supplies the array
    // brackets, which also lets one request carry several outputs.
    return R"({"defaultModels": )" + eventModelList() + R"(, "aliasModels": {},
        "setDate": {"value": [)" + list + R"(], "unit": "GregorianDate", "timescale": "UTC"},
        "outputFormat": {"date": "YMDhms"},
        "table": {"id": [)" + std::to_string(body) + R"(], "content": [{"frame": "BCRF", "observer": 399,
            "output": )" + outputs + "}]}}";
}

TEST(VisibilityOutput, ElongationCriterionForMercuryAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<ReferenceCaseEvent> daily;
    // Group 21 holds the daily rows. They are matched to the table by position, so day k of the
    // request must be row k here; the two counts of 365 guard that pairing.
    for (const auto& e : kEventOutputReference)
        if (e.group == 21)
            daily.push_back(e);
    ASSERT_EQ(daily.size(), 365u);
    const Json::Value table = printedTable(computeRequest(
        eventOutputEngine(), geocentricRequest(199, R"([{"type": "Visibility", "elongationCriterion": 20}])")));
    const std::vector<std::string> flags = column(table, "Visibility");
    ASSERT_EQ(flags.size(), 365u);
    int visible = 0;
    // Days with an elongation within 1e-5 degree of the criterion are skipped, since a tiny
    // difference between the two computations could flip the flag: 20.000004 is skipped, 20.00002
    // is tested.
    for (std::size_t k = 0; k < flags.size(); ++k) {
        // daily[k].fraction holds Skyfield's elongation in degrees.
        if (std::fabs(daily[k].fraction - 20.0) < 1e-5)
            continue;
        EXPECT_EQ(flags[k], daily[k].kind ? "1" : "0") << k << " " << daily[k].fraction;
        visible += flags[k] == "1";
    }
    // Guards against a reference that is nearly all visible or nearly all hidden, with which a
    // constant column could pass.
    EXPECT_GT(visible, 20);
    EXPECT_LT(visible, 200);
}

// A delay criterion beyond a day either way is refused while the output is read,
// with the parameter and its value; a day either way is a delay.
TEST(VisibilityOutput, DelayBeyondADayIsRefusedNamingIt)
{
    const auto read = [](const std::string& element) {
        return std::dynamic_pointer_cast<tablegenerator::OutputVisibility>(readOutput(element));
    };
    const std::string text = "The value of 'delayCriterion' of the output 'Visibility' should be a number of minutes "
                             "from -1440 to 1440: ";
    // The second text is the number as the message prints it, so -1e300 comes back as -1e+300. The
    // values 1441 and -1440.25 lie just outside the limits. The capture value = value is there
    // because C++17 lambdas cannot capture a structured binding directly.
    for (const auto& [value, shown] : {std::pair<const char*, const char*>{"-1e300", "-1e+300"},
                                       {"1e308", "1e+308"}, {"1441", "1441"}, {"-1440.25", "-1440.25"}})
        EXPECT_EQ(messageOf([&, value = value] {
                      read(std::string(R"({"type": "Visibility", "delayCriterion": )") + value + "}");
                  }),
                  text + shown)
            << value;
    // Both limits are included in the accepted range.
    EXPECT_EQ(*read(R"({"type": "Visibility", "delayCriterion": -1440})")->getDelayCriterion(), -1440.0);
    EXPECT_EQ(*read(R"({"type": "Visibility", "delayCriterion": 1440})")->getDelayCriterion(), 1440.0);
}

TEST(VisibilityOutput, CriteriaReadWrappedAndRefused)
{
    const auto read = [](const std::string& element) {
        return std::dynamic_pointer_cast<tablegenerator::OutputVisibility>(readOutput(element));
    };
    // Whole turns are removed to bring the criterion near zero: 370 - 360 = 10 and 190 - 360 =
    // -170.
    EXPECT_EQ(*read(R"({"type": "Visibility", "elongationCriterion": 370})")->getElongationCriterion(), 10.0);
    EXPECT_EQ(*read(R"({"type": "Visibility", "elongationCriterion": 190})")->getElongationCriterion(), -170.0);
    EXPECT_EQ(*read(R"({"type": "Visibility", "delayCriterion": 45})")->getDelayCriterion(), 45.0);
    // Saving writes the wrapped value, not the 370 that was read, together with the default
    // format.
    ConfigWriter saved;
    read(R"({"type": "Visibility", "elongationCriterion": 370})")->saveConfig(saved);
    EXPECT_EQ(saved["elongationCriterion"].asDouble(), 10.0);
    EXPECT_EQ(saved["format"][0].asString(), "%dN");
    EXPECT_EQ(messageOf([&] { read(R"({"type": "Visibility", "delayCriterion": 45, "elongationCriterion": 10})"); }),
              "Only one criterion in the visibility should be set : 'delayCriterion' or 'elongationCriterion' ");
    // The phenomena output wraps its criterion the same way, but requires it: leaving it out is an
    // error at reading.
    const auto phenomena = std::dynamic_pointer_cast<tablegenerator::OutputVisibilityPhenomena>(
        readOutput(R"({"type": "VisibilityPhenomena", "elongationCriterion": 370})"));
    EXPECT_EQ(phenomena->getElongationCriterion(), 10.0);
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "VisibilityPhenomena"})"); }),
              "ConfigReader::get(): missing key 'elongationCriterion'");

    // Stands here and not at the top because the checks above just read JSON, while the requests
    // below compute with the ephemeris.
    ASSERT_SHARED_DATA(de405Spk());
    // 10 and -10 test alike, the Sun is never visible by its elongation, and
    // 190 tests against 170 degrees.
    const auto flagsOf = [](int body, const char* criterion) {
        return column(printedTable(computeRequest(
                          eventOutputEngine(),
                          geocentricRequest(body, std::string(R"([{"type": "Visibility", "elongationCriterion": )") +
                                                      criterion + "}]", 60))),
                      "Visibility");
    };
    EXPECT_EQ(flagsOf(199, "10"), flagsOf(199, "-10"));
    // The Sun's elongation from itself is zero, below the 10 degrees asked for, so all 60 flags
    // are 0.
    EXPECT_EQ(flagsOf(10, "10"), std::vector<std::string>(60, "0"));
    // 190 is wrapped to -170 and its size is what counts. Venus seen from the Earth stays within
    // about 47 degrees of the Sun, so it never reaches 170.
    EXPECT_EQ(flagsOf(299, "190"), std::vector<std::string>(60, "0"));
    EXPECT_EQ(flagsOf(299, "170"), flagsOf(299, "190"));
}

TEST(VisibilityPhenomenaOutput, CrossingsAgainstSkyfieldAndPublished)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The first and last dates of the request, 0 h UTC on 1 January and 31 December 2021, moved to
    // TT. 365 daily dates span 364 days. Reference crossings outside this span are dropped, or the
    // counts would differ.
    const double first = 2459215.5 + kUTCtoTTDays, last = 2459579.5 + kUTCtoTTDays;
    std::vector<ReferenceCaseEvent> reference;
    for (const auto& e : kEventOutputReference)
        if (e.group == 20 && e.whole + e.fraction >= first && e.whole + e.fraction <= last)
            reference.push_back(e);
    ASSERT_GE(reference.size(), 6u);
    std::vector<std::vector<std::string>> texts;
    // The sign of the criterion must not matter, so both runs are held to the same reference and
    // their printed dates are compared afterwards.
    for (const char* criterion : {"20", "-20"}) {
        const Json::Value table = printedTable(computeRequest(
            eventOutputEngine(),
            geocentricRequest(199, std::string(R"([{"type": "VisibilityPhenomena", "unit": ["JD", "Integer", "String"],
                "timescale": "TT", "elongationCriterion": )") + criterion + "}]")));
        std::vector<std::string> dates, kinds;
        const std::vector<std::string> dateCells = column(table, "Date", true);
        const std::vector<std::string> bodies = column(table, "Body");
        const std::vector<std::string> phenomena = column(table, "Phenomena");
        // Rows with an empty phenomenon carry no crossing and are passed over.
        for (std::size_t r = 0; r < dateCells.size(); ++r)
            if (!phenomena[r].empty()) {
                dates.push_back(dateCells[r]);
                kinds.push_back(phenomena[r]);
                EXPECT_EQ(bodies[r], "199 ");
            }
        ASSERT_EQ(dates.size(), reference.size()) << criterion;
        for (std::size_t k = 0; k < dates.size(); ++k) {
            // The tolerance is one second. A double Julian date of this size resolves about
            // 0.00004 s, so its rounding does not matter here.
            EXPECT_NEAR(std::stod(dates[k]), reference[k].whole + reference[k].fraction, 1.0 / 86400.0)
                << criterion << " " << k;
            // In these rows kind 0 means becoming visible, whereas in the daily rows of group 21 a
            // nonzero kind means visible.
            EXPECT_EQ(kinds[k], reference[k].kind == 0 ? "StartBeingVisible" : "StartBeingInvisible") << k;
            if (k > 0) {
                // Crossings of a single threshold have to alternate, so two equal kinds in a row
                // would mean that one was missed.
                EXPECT_NE(kinds[k], kinds[k - 1]) << k;
            }
        }
        texts.push_back(dates);
    }
    EXPECT_EQ(texts[0], texts[1]);

    // The crossings become the table's dates of events; a second publisher fails.
    Ambrix& engine = eventOutputEngine();
    const AppliedModel models(engine.getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference",
         "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1"}));
    const auto output = readOutput(R"({"type": "VisibilityPhenomena", "elongationCriterion": 20})");
    // Set by hand because this output is built without a request, and before the computation that
    // uses it.
    output->setTimeScale("TT");
    tablegenerator::VectorResultComputation result;
    const tablegenerator::VectorDates dates = {JulianDay<double, TT>(2459215.5, 0.0),
                                               JulianDay<double, TT>(2459395.5, 0.0)};
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    output->vcomputeobs(engine, dates, {dates.front(), dates.back()}, Place(NaifIdBody(199)), geocentre, models,
                        result);
    // One column each for the date, the body and the phenomenon.
    ASSERT_EQ(result.columns.size(), 3u);
    ASSERT_TRUE(result.datesOfEventsSet);
    // One date is published for each row of the output's columns.
    ASSERT_EQ(result.datesOfEvents.size(), result.columns[0].cells.size());
    EXPECT_GE(result.datesOfEvents.size(), 3u);
    // Repeats the call on the same result, whose dates of events are already set, so the second
    // computation is refused.
    EXPECT_EQ(messageOf([&] {
                  output->vcomputeobs(engine, dates, {dates.front(), dates.back()}, Place(NaifIdBody(199)), geocentre,
                                      models, result);
              }),
              "Date of events are already produced by another content");
    // The same rule reached through a request: two such outputs in one content fail even though
    // their criteria differ.
    EXPECT_EQ(messageOf([] {
                  computeRequest(eventOutputEngine(),
                                 geocentricRequest(199, R"([{"type": "VisibilityPhenomena", "elongationCriterion": 20},
                                     {"type": "VisibilityPhenomena", "elongationCriterion": 15}])",
                                                   60));
              }),
              "Date of events are already produced by another content");
}

} // namespace
} // namespace ambrix::test
