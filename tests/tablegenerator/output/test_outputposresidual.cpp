// The position-residual output, the statistics of a residual list and the
// "positionResiduals" document: the messages of reading and computing, worked
// residuals on bodies at fixed directions, the statistics against worked
// cases and against numpy run at test time (reference/numpy_statistics.py),
// and the residuals of Mars from two observatories against Skyfield run at
// test time (reference/skyfield_residuals.py).
#include "elongationsupport.h"
#include "fixedplaces.h"
#include "referencepackage.h"
#include "tempdir.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/outputposresidual.h"
#include "tablegenerator/structuredwriter.h"
#include "tablegenerator/tablegenerator.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::OutputPosResidual;
using tablegenerator::ResultCell;
using tablegenerator::StructuredWriter;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;
using Pair = OutputPosResidual::ResidualDeg;
using Statistics = OutputPosResidual::Statistics;

// Stands both for a NaN input and, in the expected columns of the tables below, for "the result
// must be NaN"; NaN equals nothing, so the checks ask std::isnan instead of comparing.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// One milliarcsecond in arcseconds, the unit of the residual columns compared with Skyfield.
// Multiplying by it gives a tolerance, dividing by it turns an offset back into milliarcseconds.
constexpr double kMasInArcsec = 1e-3;

// The number in the cell's own unit, with no conversion. Both std::get calls throw when the
// alternative does not match, so a sexagesimal cell (AngleXMSRaw) makes a test fail here instead
// of giving a wrong number.
double valueOf(const ResultCell& cell) { return std::get<double>(std::get<Angle<double>>(cell).getValue()); }
// Converts first, so that cells of any angle unit, the sexagesimal ones included, come out as one
// comparable double.
double radiansOf(const ResultCell& cell)
{
    return std::get<double>(std::get<Angle<double>>(cell).convertTo(Unit::eUnit::Rad).getValue());
}

// A "PosResidual" element with the observations (a JSON array text), their
// parsers and the locations, plus extra members.
std::string residualElement(const std::string& data, const std::string& units = R"(["Degree", "Degree"])",
                            const std::string& locations = "[]", const std::string& extra = "")
{
    // The pieces are joined as raw JSON text with no escaping: "data", "units" and "locations"
    // must be complete JSON values, and "extra" must bring its own leading comma, as in R"(,
    // "unit": [...])".
    return R"({"type": "PosResidual", "observationsUnit": )" + units + R"(, "observationsData": )" + data +
           R"(, "observationsLocation": )" + locations + extra + "}";
}

// Both bounds are the same instant, JD 2451545.0 TT. Several tests compute at later dates with
// these bounds, so the residuals checked here must not depend on them.
const BoundDates kBounds{tt(2451545.0), tt(2451545.0)};

// Reads the element afresh and computes its columns for the fixed target. An exception from
// reading or computing passes through to the caller, so the tests of messages make the two calls
// themselves inside errorOf.
VectorResultComputation residualColumns(const std::string& element, Ambrix& engine, const VectorDates& dates,
                                        const Observer& observer)
{
    VectorResultComputation result;
    readOutput(element)->vcomputeobs(engine, dates, kBounds, Place(NaifIdBody(kFixedTarget)), observer,
                                     fixedModels(engine), result);
    return result;
}

// The Earth (NAIF id 399) with BCRF axes, used wherever the element has an empty
// "observationsLocation". With locations per date the main observer has to be body 0 instead.
const Observer kGeocentre(NaifIdBody(399), Frame(BCRF{}));

// Everything here fails in readOutput, before an engine, a date or an observer is given. The first
// three cases each leave out one required key while the others are present, so each message can
// come from the missing key alone.
TEST(PosResidualOutput, MessagesWhenReadingInTheirOrder)
{
    // A well-formed list of one observation, so that in the cases using it the fault lies in the
    // units, the locations or the extra members.
    const std::string one = R"([["10", "20"]])";
    const struct {
        std::string element;
        // Looked for anywhere in the error text. That allows short entries such as "stod", the
        // part of the standard library's message that matters, or "Nowhere", the frame name that
        // was refused.
        std::string message;
    } cases[] = {
        {R"({"type": "PosResidual", "observationsData": [], "observationsLocation": []})",
         "ConfigReader::get(): missing key 'observationsUnit'"},
        {R"({"type": "PosResidual", "observationsUnit": ["Degree", "Degree"], "observationsLocation": []})",
         "getConfigReader(): missing key 'observationsData'"},
        {R"({"type": "PosResidual", "observationsUnit": ["Degree", "Degree"], "observationsData": []})",
         "ConfigReader::get(): missing key 'observationsLocation'"},
        {residualElement(one, R"(["Degree"])"), "invalid type in the Json (should be: json array of size 2)"},
        {residualElement(R"([["10", "20", "30"]])"), "Posresidual : invalid position size in observationsData"},
        {residualElement(R"([["10"]])"), "Posresidual : invalid position size in observationsData"},
        {residualElement(R"(["10 20"])"), "Posresidual : invalid position size in observationsData"},
        {residualElement(R"({"a": ["10", "20"]})"), "Posresidual : observationsData should be a json array"},
        {residualElement(one, R"(["Degre", "Degree"])"), "ParseData : Unkown type Degre"},
        {residualElement(one, R"(["Degree", "HMS25"])"), "ParseData : Unkown type HMS25"},
        {residualElement(R"([["10", "x"]])"), "stod"},
        {residualElement(R"([["10", "20 x"]])"), "The angle 20 x should be a floating-point number"},
        {residualElement(R"([["361", "20"]])", R"(["Deg360", "Degree"])"),
         "The angle 361 should be in a limited set [0, 360["},
        {residualElement(R"([["1", "2"], ["3", "4"], ["5", "6"]])", R"(["Degree", "Degree"])",
                         R"([{"frame": "BCRF", "observer": 399}, {"frame": "BCRF", "observer": 399}])"),
         "Posresidual : The size of the vectors must be the same, between the observationsLocation and "
         "observationsData vector"},
        {residualElement(one, R"(["Degree", "Degree"])", R"([{"frame": "Nowhere", "observer": 399}])"), "Nowhere"},
        {residualElement(one, R"(["Degree", "Degree"])", "[]", R"(, "unit": ["Arcsec"])"),
         "For output: PosResidual, unit must be an array of 3 elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // errorOf gives the text of the exception, or "no error" when the call returns normally; a
        // case that is wrongly accepted therefore fails the search below and prints "no error".
        const std::string message = errorOf([&] { readOutput(c.element); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Numbers are read in their printed form, and three locations for three observations are fine.
    EXPECT_EQ(errorOf([] {
                  // The first pair mixes a whole and a fractional JSON number with the texts of
                  // the other two. The raw string runs over a line end, so a newline stands before
                  // one of the 399s; JSON allows white space there.
                  readOutput(residualElement(R"([[10, 20.5], ["1", "2"], ["3", "4"]])", R"(["Degree", "Degree"])",
                                             R"([{"frame": "BCRF", "observer": 399}, {"frame": "BCRF", "observer":
                                             399}, {"frame": "BCRF", "observer": 399}])"));
              }),
              "no error");
    // An element without "unit", "format" or "mapUnit" shows the defaults.
    const auto output = readOutput(residualElement(one));
    EXPECT_EQ(output->getUnits(), (std::vector<std::string>{"Arcsec", "Arcsec", "Arcsec"}));
    EXPECT_EQ(output->getFormats(), (std::vector<std::string>{"%23.16fN", "%23.16fN", "%23.16fN"}));
    // The order of the names is the order of the columns: longitude, longitude times cosine of
    // latitude, latitude. The tests below index the columns 0, 1 and 2 on the strength of it.
    EXPECT_EQ(output->getNames(), (std::vector<std::string>{"Residual-Longitude", "Residual-LongitudeCosLatitude",
                                                            "Residual-Latitude"}));
    // The units of the structured document are kept apart from the column units and are looked up
    // by document key, with an entry for the date as well; at() throws if a key is gone.
    EXPECT_EQ(output->getMapUnit().at("deltaRAcosDEC"), "Arcsec");
    EXPECT_EQ(output->getMapUnit().at("date"), "Iso8601");
}

// These elements read without error and are refused when the dates, the observer or the units come
// into play. Each case starts from an empty result and checks that a refusal leaves it empty.
TEST(PosResidualOutput, MessagesWhenComputingAndNothingAppended)
{
    const auto engine = fixedEngine(0.0, 0.0, 20.0, 60.0);
    // Two dates, to match the two observations of "pair"; the first case sets three observations
    // against them to bring out the size message.
    const VectorDates two{tt(2451545.0), tt(2451546.0)};
    const std::string pair = R"([["20", "60"], ["20", "60"]])";
    const std::string locations = R"([{"frame": "BCRF", "observer": 399}, {"frame": "BCRF", "observer": 399}])";
    // The main observer that goes with per-date locations. The second case keeps kGeocentre beside
    // locations and is refused; the third uses this observer, but one location's frame differs
    // from its BCRF.
    const Observer main0(NaifIdBody(0), Frame(BCRF{}));
    // Km is a known unit but not an angle, so the message lists the angle units. Parsec, in the
    // last case, is no known unit name and fails earlier, in the lookup of the name, with another
    // message.
    const std::string unitList =
        "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, "
        "HM12, HM24, DM360, DM180, Hour, Hour24, Second";
    const struct {
        std::string element;
        VectorDates dates;
        Observer observer;
        // The beginning of the expected error text. The Parsec entry stops before the list of
        // possible values, so adding a unit does not break it.
        std::string message;
    } cases[] = {
        {residualElement(R"([["1", "2"], ["3", "4"], ["5", "6"]])"), two, kGeocentre,
         "Posresidual : The size of the vectors must be the same, between the time and observation vector"},
        {residualElement(pair, R"(["Degree", "Degree"])", locations), two, kGeocentre,
         "Posresidual : if the array observersLocation is not empty, then the main 'observer' should be 0."},
        {residualElement(pair, R"(["Degree", "Degree"])",
                         R"([{"frame": "BCRF", "observer": 399}, {"frame": "TrueOfDate", "observer": 399}])"),
         two, main0, "Posresidual : all frames of observationsLocation should have the same value as the main 'frame'."},
        {residualElement(pair, R"(["Degree", "Degree"])", "[]",
                         R"(, "unit": ["Arcsec", "Km", "Arcsec"], "format": ["%.3fN", "%.3fN", "%.3fN"])"),
         two, kGeocentre, unitList},
        {residualElement("[]", R"(["Degree", "Degree"])", "[]",
                         R"(, "unit": ["Arcsec", "Arcsec", "Km"], "format": ["%.3fN", "%.3fN", "%.3fN"])"),
         {}, kGeocentre, unitList},
        {residualElement(pair, R"(["Degree", "Degree"])", "[]",
                         R"(, "unit": ["Arcsec", "Arcsec", "Parsec"], "format": ["%.3fN", "%.3fN", "%.3fN"])"),
         two, kGeocentre, "In Unit::getUnitFromName : Unknown unit 'Parsec'. Possible values : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        VectorResultComputation result;
        const std::string message = errorOf([&] {
            readOutput(c.element)->vcomputeobs(*engine, c.dates, kBounds, Place(NaifIdBody(kFixedTarget)),
                                               c.observer, fixedModels(*engine), result);
        });
        // A comparison of the beginning, stricter than the search used for the reading messages:
        // nothing may come before the expected text.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        // The bad unit stands in the second or third place in the unit cases, so this also shows
        // that the columns with good units are not left behind in the result. The case with no
        // dates shows that units are checked even when there is nothing to convert.
        EXPECT_TRUE(result.columns.empty());
    }
    // The kind of call is refused whatever the data: the lists of dates and observations are both
    // empty here, which is accepted with an observer and a body as target.
    VectorResultComputation result;
    EXPECT_EQ(errorOf([&] {
                  readOutput(residualElement("[]"))->vcompute(*engine, {}, kBounds, fixedModels(*engine), result);
              }),
              "type 'PosResidual' should be related to an observer");
    // A star as target is refused even with a proper observer and nothing to compute.
    EXPECT_EQ(errorOf([&] {
                  readOutput(residualElement("[]"))
                      ->vcomputeobs(*engine, {}, kBounds, Place(StarId{}), kGeocentre, fixedModels(*engine), result);
              }),
              "type 'PosResidual' should be not have a star as target");
}

// A residual is the observed minus the computed direction, brought to the short way round the
// circle. The engine puts the target at a chosen longitude and latitude, so the expected columns
// follow by hand from the observation.
TEST(PosResidualOutput, WorkedResidualsOnFixedDirections)
{
    const VectorDates one{tt(2451545.0)};
    const struct {
        double lon, lat; // the computed direction, degrees
        std::string data, units, columnUnits;
        // Longitude, longitude times cosine of latitude, and latitude, in the column units. For
        // 20.01, 60.002 against 20, 60: 0.01 degree is 36", times cos 60 is 18", and 0.002 degree
        // is 7.2". In hours, 01 20 is 20 degrees and 2.4 seconds of time times 15 is the same 36".
        double first, second, third;
    } cases[] = {
        // Either side of longitude 0: -1 degree, not 359.
        {0.5, 0.0, R"([["359.5", "0"]])", R"(["Deg360", "Deg180"])", "", -3600.0, -3600.0, 0.0},
        {-179.5, 10.0, R"([["179.5", "10"]])", R"(["Degree", "Degree"])", "", -3600.0,
         -3600.0 * std::cos(10.0 * std::numbers::pi / 180.0), 0.0},
        // At latitude 60 the second column is half the first.
        {20.0, 60.0, R"([["20.01", "60.002"]])", R"(["Degree", "Degree"])", "", 36.0, 18.0, 7.2},
        // The same observation written as texts of hours and of degrees.
        {20.0, 60.0, R"([["01 20 02.4", "+60 00 07.2"]])", R"(["HMS24", "DMS180"])", "", 36.0, 18.0, 7.2},
        {20.0, 60.0, R"([["72036", "216007.2"]])", R"(["Arcsecond", "Arcsecond"])", "", 36.0, 18.0, 7.2},
        // Columns in degrees.
        {20.0, 60.0, R"([["20.01", "60.002"]])", R"(["Degree", "Degree"])",
         R"(, "unit": ["Deg", "Deg", "Deg"], "format": ["%.9fN", "%.9fN", "%.9fN"])", 0.01, 0.005, 0.002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data + " " + c.units + c.columnUnits);
        // The direction is built into the engine, so each case needs its own.
        const auto engine = fixedEngine(0.0, 0.0, c.lon, c.lat);
        const auto result = residualColumns(residualElement(c.data, c.units, "[]", c.columnUnits), *engine, one,
                                            kGeocentre);
        ASSERT_EQ(result.columns.size(), 3u);
        const double expected[3] = {c.first, c.second, c.third};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(result.columns[k].cells.size(), 1u);
            // Relative above 1 and absolute below, so that an expected 0 still has a usable
            // tolerance. It is tight enough to tell which latitude enters the cosine: the computed
            // 60 gives 18", while the observed 60.002 would give about 17.9989".
            EXPECT_NEAR(valueOf(result.columns[k].cells[0]), expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])))
                << k;
        }
    }
    // Per-date locations with the main observer 0 compute from each location.
    const auto engine = fixedEngine(0.0, 0.0, 20.0, 60.0);
    // The second observation differs from the first, so that row 1 can be checked for itself:
    // 20.02 - 20 is 0.02 degree, 72", and 59.998 - 60 is -0.002 degree, -7.2".
    const std::string element = residualElement(R"([["20.01", "60.002"], ["20.02", "59.998"]])", R"(["Degree", "Degree"])",
                                                R"([{"frame": "BCRF", "observer": 399}, {"frame": "BCRF", "observer": 399}])");
    // The observer is body 0 and its frame equals that of both locations; the computation refuses
    // any other pairing.
    const auto located = residualColumns(element, *engine, {tt(2451545.0), tt(2451546.0)},
                                         Observer(NaifIdBody(0), Frame(BCRF{})));
    ASSERT_EQ(located.columns.size(), 3u);
    EXPECT_NEAR(valueOf(located.columns[0].cells[1]), 72.0, 1e-8);
    EXPECT_NEAR(valueOf(located.columns[2].cells[1]), -7.2, 1e-8);
    // Sexagesimal columns.
    const auto dms = residualColumns(residualElement(R"([["20.01", "60.002"]])", R"(["Degree", "Degree"])", "[]",
                                                     R"(, "unit": ["DMS180", "Arcsec", "Arcsec"])"),
                                     *engine, {tt(2451545.0)}, kGeocentre);
    // A sexagesimal column keeps its separate parts in the cell instead of one double, which is
    // why valueOf cannot be used on it.
    EXPECT_TRUE(std::holds_alternative<AngleXMSRaw>(std::get<Angle<double>>(dms.columns[0].cells[0]).getValue()));
    // No date and no observation: three empty columns.
    const auto empty = residualColumns(residualElement("[]"), *engine, {}, kGeocentre);
    // The three columns are there even with no rows, unlike after a refusal, which leaves the
    // result without columns.
    ASSERT_EQ(empty.columns.size(), 3u);
    for (const auto& column : empty.columns)
        EXPECT_TRUE(column.cells.empty());
}

// An output is saved, read back and computed next to the first one, once with locations and once
// without. Equal columns show that observations, parsers, units and locations all survive the trip
// through the text.
TEST(PosResidualOutput, SavedThenReadGivesTheSameColumns)
{
    const auto engine = fixedEngine(0.0, 0.0, 20.0, 60.0);
    const VectorDates dates{tt(2451545.0), tt(2451546.0)};
    const Observer main0(NaifIdBody(0), Frame(BCRF{}));
    for (const std::string& locations :
         {std::string(R"([{"frame": "BCRF", "observer": 399}, {"frame": "BCRF", "observer": 399}])"), std::string("[]")}) {
        SCOPED_TRACE(locations);
        // The second observation lies far from the computed 20, 60: 20 30 00 in hours is 307.5
        // degrees, so its longitude residual is -72.5 degrees the short way, and its latitude
        // residual is -61.5. The three columns use three different units, one of them sexagesimal.
        const std::string element = residualElement(R"([["01 20 02.4", "+60 00 07.2"], ["20 30 00", "-1 30 00"]])",
                                                    R"(["HMS24", "DMS180"])", locations,
                                                    R"(, "unit": ["Arcsec", "Deg", "DMS180"])");
        const auto output = readOutput(element);
        ConfigWriter writer;
        output->saveConfig(writer);
        std::ostringstream text;
        text << writer;
        // The key has to be written even for an empty list, since reading an element without
        // "observationsLocation" is an error.
        EXPECT_NE(text.str().find("\"observationsLocation\""), std::string::npos) << text.str();
        const auto again = readOutput(text.str());
        // Without locations the main observer does the work; with them it must be body 0.
        const Observer& observer = locations == "[]" ? kGeocentre : main0;
        VectorResultComputation a, b;
        // Both computations use the same engine, dates and observer, so a difference can come from
        // the saved text alone.
        output->vcomputeobs(*engine, dates, kBounds, Place(NaifIdBody(kFixedTarget)), observer, fixedModels(*engine), a);
        again->vcomputeobs(*engine, dates, kBounds, Place(NaifIdBody(kFixedTarget)), observer, fixedModels(*engine), b);
        ASSERT_EQ(a.columns.size(), 3u);
        ASSERT_EQ(b.columns.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(a.columns[k].cells.size(), 2u);
            ASSERT_EQ(b.columns[k].cells.size(), 2u);
            // Compared for exact equality and not within a tolerance: the saved text may not lose
            // a single bit of an observation. Radians are used because the DMS180 column holds no
            // plain number.
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_EQ(radiansOf(a.columns[k].cells[i]), radiansOf(b.columns[k].cells[i])) << k << " " << i;
        }
        // Saving what was read must give the same text again, so repeated saving and reading does
        // not drift.
        ConfigWriter second;
        again->saveConfig(second);
        std::ostringstream secondText;
        secondText << second;
        EXPECT_EQ(secondText.str(), text.str());
    }
}

// ------------------------------------------------------------- statistics

std::vector<Pair> pairsOf(const std::vector<std::array<double, 2>>& values)
{
    // The first number of each pair is the longitude residual and the second the latitude
    // residual, read back as cvalue<0> and cvalue<1>. Statistics are taken in the unit of
    // ResidualDeg, degrees; the worked cases hold in any unit as long as it is not changed.
    std::vector<Pair> pairs;
    for (const auto& v : values)
        pairs.emplace_back(v[0], v[1]);
    return pairs;
}

// First case by hand: the means are 3 and 2, the deviations -2, 0, 2 and 0, 2, -2. The squares sum
// to 8 and 8 and the products to -4, which gives variances 8/3, a covariance of -4/3 and a
// correlation of -0.5. The divisor is the number of residuals, not that number less one.
TEST(ResidualStatistics, WorkedCases)
{
    const struct {
        std::vector<std::array<double, 2>> pairs;
        // In the NaN case the bad longitude spoils the mean, rms and deviation of the longitude
        // and both joint quantities, while the latitude column keeps its ordinary values.
        std::array<double, 2> minimum, maximum, mean, meanAbs, rms, sd;
        // The two behave differently when a component does not vary: the covariance is a plain 0,
        // but the correlation would divide by a zero deviation and is NaN.
        double covariance, correlation; // NaN: expected NaN
    } cases[] = {
        {{{1, 2}, {3, 4}, {5, 0}}, {1, 0}, {5, 4}, {3, 2}, {3, 2}, {std::sqrt(35.0 / 3), std::sqrt(20.0 / 3)},
         {std::sqrt(8.0 / 3), std::sqrt(8.0 / 3)}, -4.0 / 3, -0.5},
        // A NaN entry is passed over by the extremes only.
        {{{1, 1}, {kNaN, 2}, {3, 0}}, {1, 0}, {3, 2}, {kNaN, 1}, {kNaN, 1}, {kNaN, std::sqrt(5.0 / 3)},
         {kNaN, std::sqrt(2.0 / 3)}, kNaN, kNaN},
        // One residual: no deviation, a zero covariance and no correlation.
        {{{-0.25, 0.5}}, {-0.25, 0.5}, {-0.25, 0.5}, {-0.25, 0.5}, {0.25, 0.5}, {0.25, 0.5}, {0, 0}, 0.0, kNaN},
        // A constant component.
        {{{1, 7}, {2, 7}, {3, 7}}, {1, 7}, {3, 7}, {2, 7}, {2, 7}, {std::sqrt(14.0 / 3), 7}, {std::sqrt(2.0 / 3), 0},
         0.0, kNaN},
        // Negative values: the mean of the absolute values differs from the mean.
        {{{-1, -3}, {-3, 1}}, {-3, -3}, {-1, 1}, {-2, -1}, {2, 2}, {std::sqrt(5.0), std::sqrt(5.0)}, {1, 2}, -2.0,
         -1.0},
    };
    // NaN must meet NaN, since EXPECT_NEAR would fail on a pair of them. Otherwise the tolerance
    // is relative above 1 and absolute below, a few units in the last place of a double.
    const auto expectNear = [](double value, double expected) {
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_NEAR(value, expected, 1e-14 * std::max(1.0, std::fabs(expected)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pairs));
        const Statistics s = Ambrix::getStatisticsPosResidual(pairsOf(c.pairs));
        EXPECT_EQ(s.numberOfResiduals, c.pairs.size());
        // Holds references into s and c, which both outlive the inner loop; nothing is copied.
        const struct {
            const Pair& value;
            const std::array<double, 2>& expected;
        } tuples[] = {{s.minimum, c.minimum}, {s.maximum, c.maximum}, {s.meanArithmeticError, c.mean},
                      {s.meanAbsoluteError, c.meanAbs}, {s.rootMeanSquareDeviation, c.rms},
                      {s.standardDeviation, c.sd}};
        for (const auto& t : tuples) {
            expectNear(t.value.cvalue<0>(), t.expected[0]);
            expectNear(t.value.cvalue<1>(), t.expected[1]);
        }
        // The variances have no column of their own in the table: they are the squares of the
        // expected deviations, and a NaN deviation carries over to a NaN variance.
        expectNear(s.varianceLongitude, c.sd[0] * c.sd[0]);
        expectNear(s.varianceLatitude, c.sd[1] * c.sd[1]);
        expectNear(s.covariance, c.covariance);
        expectNear(s.correlationCoefficientPearson, c.correlation);
    }
    // A NaN first entry stays the extreme.
    const Statistics first = Ambrix::getStatisticsPosResidual(pairsOf({{kNaN, 1}, {2, 3}}));
    EXPECT_TRUE(std::isnan(first.minimum.cvalue<0>()));
    EXPECT_TRUE(std::isnan(first.maximum.cvalue<0>()));
    EXPECT_EQ(first.minimum.cvalue<1>(), 1.0);
    // An empty list: zero tuples, NaN scalars.
    const Statistics none = Ambrix::getStatisticsPosResidual(std::vector<Pair>{});
    EXPECT_EQ(none.numberOfResiduals, 0u);
    EXPECT_EQ(none.meanArithmeticError.cvalue<0>(), 0.0);
    EXPECT_EQ(none.standardDeviation.cvalue<1>(), 0.0);
    for (double v : {none.varianceLongitude, none.varianceLatitude, none.covariance, none.correlationCoefficientPearson})
        EXPECT_TRUE(std::isnan(v));
}

// The statistics are in degrees and the document wants the product of its two units. First case:
// 0.001 degree is 3.6", 0.002 is 7.2", and 3.6 * 0.5 * 7.2 is 12.96 square arcseconds. With
// arcminutes for the longitude one factor is 60 times smaller: 0.06 * 0.5 * 7.2 = 0.216.
TEST(ResidualStatistics, DocumentCovarianceInTheMapUnits)
{
    // Just a filled structure to start from; the loop overwrites the deviations, the correlation
    // and the covariance for each case.
    Statistics s = Ambrix::getStatisticsPosResidual(pairsOf({{1, 2}}));
    const struct {
        double sdLon, sdLat, correlation;
        std::string lonUnit, latUnit;
        double expected; // NaN: expected NaN
    } cases[] = {
        {0.001, 0.002, 0.5, "Arcsec", "Arcsec", 12.96},
        {0.001, 0.002, 0.5, "Arcmin", "Arcsec", 12.96 / 60.0},
        {0.001, 0.002, 0.5, "Deg", "Deg", 1e-6},
        {0.001, 0.002, 0.5, "Rad", "Arcsec", 1e-6 * 3600.0 / 57.29577951308232},
        {0.001, 0.002, 0.5, "DMS180", "Arcsec", kNaN}, // a sexagesimal unit has no number
        {0.0, 0.002, kNaN, "Arcsec", "Arcsec", 0.0},  // a constant component: covariance 0, not NaN
        {0.0, 0.0, kNaN, "Arcsec", "Arcsec", 0.0},    // a single residual
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lonUnit + " " + c.latUnit + " " + std::to_string(c.sdLon));
        s.standardDeviation = Pair(c.sdLon, c.sdLat);
        s.correlationCoefficientPearson = c.correlation;
        // Keeps the covariance consistent with the deviations, in square degrees. With a NaN
        // correlation the product would be NaN too, whereas a component that does not vary has the
        // covariance 0, so that is set by hand.
        s.covariance = std::isnan(c.correlation) ? 0.0 : c.sdLon * c.correlation * c.sdLat;
        // covarianceInMapUnits is called on the concrete type, hence the cast of what readOutput
        // returns; a null pointer stops the test at the check that follows.
        const auto output = std::dynamic_pointer_cast<OutputPosResidual>(readOutput(residualElement(
            "[]", R"(["Degree", "Degree"])", "[]",
            R"(, "mapUnit": {"date": "JD", "deltaRA": ")" + c.lonUnit + R"(", "deltaRAcosDEC": ")" + c.lonUnit +
                R"(", "deltaDEC": ")" + c.latUnit + R"("})")));
        ASSERT_NE(output, nullptr);
        // Both longitude keys were given lonUnit in the element above, so one expected value
        // serves both names.
        for (const char* name : {"deltaRA", "deltaRAcosDEC"}) {
            // The sexagesimal case must give NaN and not fail: no factor turns a product of
            // deviations into such a unit.
            const double value = output->covarianceInMapUnits(s, name);
            if (std::isnan(c.expected))
                EXPECT_TRUE(std::isnan(value)) << value;
            else
                EXPECT_NEAR(value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << name;
        }
    }
}

// numpy's statistics of pairs: name to the two values (one for cov and corr).
std::map<std::string, std::vector<double>> numpyStatistics(const std::vector<std::array<double, 2>>& pairs)
{
    // Holds the input file, so it has to stay in scope until the command has run.
    const TempDir dir;
    std::ostringstream text;
    // Seventeen significant digits bring every finite double back unchanged, so numpy works on the
    // very same values.
    text.precision(17);
    for (const auto& p : pairs)
        text << p[0] << ' ' << p[1] << '\n';
    const std::string input = dir.write("pairs.txt", text.str());
    // The paths are put in single quotes for the shell, so that spaces in them do no harm; the
    // pairs reach the script on its standard input.
    const std::string output =
        commandOutput("/usr/bin/python3 '" + referenceScript("numpy_statistics.py") + "' < '" + input + "'");
    std::map<std::string, std::vector<double>> rows;
    std::istringstream lines(output);
    std::string line;
    // Each line is a name followed by its numbers, and reading stops at the first field that is
    // not one. A name enters the map with its first number, so a line without numbers adds no row,
    // and the callers' check for nine rows would notice.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        double v;
        while (fields >> v)
            rows[name].push_back(v);
    }
    return rows;
}

void expectRelative(double value, double expected, double tolerance, const std::string& what)
{
    // Purely relative: an expected 0 asks for an exact 0, and a NaN on either side fails, as the
    // comparison is then false. Use it for quantities known to be away from zero.
    EXPECT_LE(std::fabs(value - expected), tolerance * std::fabs(expected)) << what << " " << value << " " << expected;
}

TEST(ResidualStatistics, RandomPairsAgainstNumpy)
{
    if (!pythonHas("numpy"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-numpy is needed for the numpy comparison");
    // A fixed seed repeats the run. Other standard libraries may draw different normal values from
    // it, which does no harm, because numpy is given the values actually drawn.
    std::mt19937_64 random(20261227);
    std::normal_distribution<double> lon(0.3, 2.0), noise(0.0, 0.7);
    std::vector<std::array<double, 2>> values;
    for (int k = 0; k < 200; ++k) {
        const double a = lon(random);
        // The second component follows the first with slope -0.4 plus noise. This keeps the
        // covariance near -0.4 * 2 * 2 = -1.6 and the correlation near -0.75, far enough from zero
        // for a relative tolerance to make sense.
        values.push_back({a, -0.4 * a + noise(random)});
    }
    const auto expected = numpyStatistics(values);
    // Seven statistics with two values each, and the covariance and correlation with one; this
    // check stops the test early when the script's output is not as expected.
    ASSERT_EQ(expected.size(), 9u);
    const Statistics s = Ambrix::getStatisticsPosResidual(pairsOf(values));
    EXPECT_EQ(s.numberOfResiduals, 200u);
    const struct {
        const char* name;
        double a, b;
    } pairs[] = {{"min", s.minimum.cvalue<0>(), s.minimum.cvalue<1>()},
                 {"max", s.maximum.cvalue<0>(), s.maximum.cvalue<1>()},
                 {"mean", s.meanArithmeticError.cvalue<0>(), s.meanArithmeticError.cvalue<1>()},
                 {"meanabs", s.meanAbsoluteError.cvalue<0>(), s.meanAbsoluteError.cvalue<1>()},
                 {"rms", s.rootMeanSquareDeviation.cvalue<0>(), s.rootMeanSquareDeviation.cvalue<1>()},
                 {"std", s.standardDeviation.cvalue<0>(), s.standardDeviation.cvalue<1>()},
                 {"var", s.varianceLongitude, s.varianceLatitude}};
    for (const auto& p : pairs) {
        expectRelative(p.a, expected.at(p.name).at(0), 1e-12, p.name);
        expectRelative(p.b, expected.at(p.name).at(1), 1e-12, p.name);
    }
    expectRelative(s.covariance, expected.at("cov").at(0), 1e-12, "cov");
    expectRelative(s.correlationCoefficientPearson, expected.at("corr").at(0), 1e-12, "corr");
}

// ------------------------------------------------------- structured document

Json::Value documentOf(const StructuredWriter& writer)
{
    // The document is printed and parsed again, so the tests look at the text a reader would get.
    // A parse failure is reported without stopping the test, as a function that returns a value
    // cannot use ASSERT.
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    EXPECT_TRUE(parseJson(text.str(), document)) << text.str();
    return document;
}

// Checks the shape and the numbers of the document with and without stringify, then the cases of
// one and of no residual, and last that a failure does not touch what the writer already holds.
TEST(PositionResidualsDocument, KeysFormsAndAnUntouchedWriterOnFailure)
{
    const char* const kDegrees = R"(["Degree", "Degree"])";
    // Goes in as an extra member, hence the leading comma.
    const std::string kTT = R"(, "timescale": "TT")";
    const auto engine = fixedEngine(0.0, 0.0, 20.0, 60.0);
    const VectorDates dates{tt(2451545.0), tt(2451546.0), tt(2451547.0)};
    // Against the direction 20, 60 the longitude residuals are 36", 0 and -72" and the latitude
    // residuals 7.2", 0 and -3.6"; the means and the maximum checked below come from these.
    const std::string data = R"([["20.01", "60.002"], ["20.0", "60.0"], ["19.98", "59.999"]])";
    const Place target{NaifIdBody(kFixedTarget)};
    for (const bool stringify : {false, true}) {
        SCOPED_TRACE(stringify);
        StructuredWriter writer;
        // Has to be set before generateobsStructured runs, since it decides how the values are
        // written.
        writer.options.stringify = stringify;
        readOutput(residualElement(data, kDegrees, "[]", kTT))
            ->generateobsStructured(*engine, dates, kBounds, target, kGeocentre, fixedModels(*engine), writer);
        const Json::Value document = documentOf(writer);
        ASSERT_TRUE(document.isMember("positionResiduals"));
        const Json::Value& residuals = document["positionResiduals"];
        // getMemberNames gives the keys in alphabetical order, so the expected lists are sorted
        // and say nothing about the order of writing.
        EXPECT_EQ(residuals.getMemberNames(), (std::vector<std::string>{"data", "statistics"}));
        ASSERT_EQ(residuals["data"].size(), 3u);
        const Json::Value& row = residuals["data"][0];
        EXPECT_EQ(row.getMemberNames(), (std::vector<std::string>{"date", "deltaDEC", "deltaRA", "deltaRAcosDEC"}));
        const Json::Value& statistics = residuals["statistics"];
        EXPECT_EQ(statistics.getMemberNames(),
                  (std::vector<std::string>{"correlationCoefficientPearson", "covariance", "maximum",
                                            "meanAbsoluteError", "meanArithmeticError", "minimum", "numberOfResiduals",
                                            "rootMeanSquareDeviation", "standardDeviation"}));
        EXPECT_EQ(statistics["minimum"].getMemberNames(),
                  (std::vector<std::string>{"deltaDEC", "deltaRA", "deltaRAcosDEC"}));
        // These two statistics join a longitude with a latitude component, so their keys name
        // pairs, one for each kind of longitude residual.
        EXPECT_EQ(statistics["correlationCoefficientPearson"].getMemberNames(),
                  (std::vector<std::string>{"deltaRA-deltaDEC", "deltaRAcosDEC-deltaDEC"}));
        // Formatted values follow stringify; the count, correlations and covariances stay numbers.
        for (const Json::Value& value : {row["deltaRA"], row["deltaDEC"], row["deltaRAcosDEC"],
                                         statistics["maximum"]["deltaRA"], statistics["standardDeviation"]["deltaDEC"]})
            EXPECT_EQ(value.isString(), stringify) << value;
        // A date text never reads as a number.
        EXPECT_TRUE(row["date"].isString()) << row["date"];
        // Asks for an unsigned integer, so a count written as text or as 3.5 would fail, in both
        // settings of stringify.
        EXPECT_TRUE(statistics["numberOfResiduals"].isUInt64());
        EXPECT_EQ(statistics["numberOfResiduals"].asUInt64(), 3u);
        for (const char* key : {"correlationCoefficientPearson", "covariance"})
            for (const char* pair : {"deltaRA-deltaDEC", "deltaRAcosDEC-deltaDEC"})
                EXPECT_TRUE(statistics[key][pair].isDouble()) << key << " " << pair;
        // 36" then 0 then -72": mean -12", and the second kind half of it at latitude 60.
        const double mean = std::stod(statistics["meanArithmeticError"]["deltaRA"].asString());
        EXPECT_NEAR(mean, -12.0, 1e-9);
        EXPECT_NEAR(std::stod(statistics["meanArithmeticError"]["deltaRAcosDEC"].asString()), -6.0, 1e-9);
        EXPECT_NEAR(std::stod(statistics["maximum"]["deltaDEC"].asString()), 7.2, 1e-9);
    }
    // A single residual: the correlation is not a number, written as null;
    // the covariance is 0.
    {
        StructuredWriter writer;
        readOutput(residualElement(R"([["20.01", "60.002"]])", kDegrees, "[]", kTT))
            ->generateobsStructured(*engine, {tt(2451545.0)}, kBounds, target, kGeocentre, fixedModels(*engine),
                                    writer);
        // Copied, not bound by reference: the document returned by documentOf is a temporary that
        // ends with this statement.
        const Json::Value statistics = documentOf(writer)["positionResiduals"]["statistics"];
        EXPECT_TRUE(statistics["correlationCoefficientPearson"]["deltaRA-deltaDEC"].isNull());
        EXPECT_TRUE(statistics["correlationCoefficientPearson"]["deltaRAcosDEC-deltaDEC"].isNull());
        // Json::Value compares the type as well as the number, so the covariance has to be written
        // as a real 0.0 and not as an integer 0.
        EXPECT_EQ(statistics["covariance"]["deltaRAcosDEC-deltaDEC"], Json::Value(0.0));
    }
    // No date: an empty "data" and a zero count.
    {
        StructuredWriter writer;
        readOutput(residualElement("[]", kDegrees, "[]", kTT))
            ->generateobsStructured(*engine, {}, kBounds, target, kGeocentre, fixedModels(*engine), writer);
        const Json::Value residuals = documentOf(writer)["positionResiduals"];
        EXPECT_EQ(residuals["data"].size(), 0u);
        EXPECT_EQ(residuals["statistics"]["numberOfResiduals"].asUInt64(), 0u);
    }
    // A failure on the way leaves the writer as it was.
    const struct {
        std::string extra;
        std::string message;
    } failures[] = {
        {R"(, "mapUnit": {"date": "Iso8601", "deltaRA": "Arcsec", "deltaRAcosDEC": "Km", "deltaDEC": "Arcsec"})",
         "Unit Km is not in the list"},
        {"", "Posresidual : The size of the vectors must be the same, between the time and observation vector"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.extra);
        StructuredWriter writer;
        // The writer already holds the very key that would be written, and another one, so
        // replacing, removing or half filling either shows up in the printed text.
        writer.writer.set("positionResiduals", std::string("before"), "other", 1);
        std::ostringstream before;
        before << writer.writer;
        // Three observations against a single date bring out the size message; the unit case keeps
        // the three matching dates, so that the unit is the one thing wrong.
        const VectorDates used = f.extra.empty() ? VectorDates{tt(2451545.0)} : dates;
        const std::string message = errorOf([&] {
            readOutput(residualElement(data, kDegrees, "[]", kTT + f.extra))
                ->generateobsStructured(*engine, used, kBounds, target, kGeocentre, fixedModels(*engine), writer);
        });
        EXPECT_NE(message.find(f.message), std::string::npos) << message;
        std::ostringstream after;
        after << writer.writer;
        // The whole text is compared, not the single key, so that leftovers elsewhere in the
        // document are noticed too.
        EXPECT_EQ(after.str(), before.str());
    }
}

// ----------------------------------------------------------- Skyfield truth

struct SkyfieldPlace {
    std::string code;
    // The date is a Julian date in TT. The angles are used in radians: the comparison takes the
    // cosine of dec without converting it.
    double tt, ra, dec;
    // The observation as sexagesimal text, hours for the right ascension and degrees for the
    // declination, in the form read by HMS24 and DMS180.
    std::string observedRA, observedDec;
};

std::vector<SkyfieldPlace> skyfieldMars(const std::vector<std::string>& codes)
{
    // The script gets the same ephemeris file and list of observatories as its first two
    // arguments, followed by the codes.
    std::string command = "/usr/bin/python3 '" + referenceScript("skyfield_residuals.py") + "' '" + de405Spk() +
                          "' '" + sharedDataPath("observatories/mpc_obscodes_excerpt.json") + "'";
    for (const std::string& code : codes)
        command += " " + code;
    std::vector<SkyfieldPlace> places;
    std::istringstream lines(commandOutput(command));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        SkyfieldPlace p;
        // Read to step over the second field of the line; its value is not used.
        int k = 0;
        std::string h, m, s, d, am, as;
        // The sexagesimal parts stay text from the script to the element. Going through numbers
        // would lose the sign of a declination such as "-00 30 00".
        fields >> p.code >> k >> p.tt >> p.ra >> p.dec >> h >> m >> s >> d >> am >> as;
        p.observedRA = h + " " + m + " " + s;
        p.observedDec = d + " " + am + " " + as;
        places.push_back(p);
    }
    return places;
}

// Computes Mars (NAIF id 499) at 100 dates in two ways, with one observer per table and with one
// location per date, and compares both with the same Skyfield rows. The statistics of the document
// are then compared with numpy's.
TEST(PosResidualOutput, MarsFromTwoObservatoriesAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!pythonHas("numpy skyfield"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield and python3-numpy are needed for the Skyfield comparison");
    const std::vector<std::string> codes{"007", "010"};
    const std::vector<SkyfieldPlace> places = skyfieldMars(codes);
    // Fifty rows for each code, grouped in the order of the codes; the mixed table below relies on
    // this when it picks rows by index.
    ASSERT_EQ(places.size(), 100u);
    const auto engine = makeElongationEngine();
    // The same four names are given to getModels further down, for the direct call. A change here
    // has to be made there too.
    const std::string models = R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTC", "Aberration-LightTime-Newton"])";
    // The largest offset over every table checked, recorded at the end of the comparison.
    double worst = 0.0;
    const auto check = [&](const TableGenerator::Result& result, const std::vector<const SkyfieldPlace*>& expected) {
        // The request's table has the date as column 0, so the residuals are columns 1 to 3, one
        // further on than in the results of vcomputeobs. A failed ASSERT leaves this lambda but
        // not the test.
        ASSERT_EQ(result.columns.size(), 4u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const double cosDec = std::cos(expected[i]->dec);
            // The observations stand off the Skyfield place by 1.5" along the parallel and -0.7"
            // in declination. The plain longitude residual is the 1.5" divided by the cosine of
            // the declination, for example 1.6667" at a cosine of 0.9. What remains is the
            // difference between the two computations.
            const double offs[3] = {valueOf(result.columns[1][i]) - 1.5 / cosDec, valueOf(result.columns[2][i]) - 1.5,
                                    valueOf(result.columns[3][i]) + 0.7};
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(std::fabs(offs[k]), 2 * kMasInArcsec) << i << " column " << k + 1;
                worst = std::max(worst, std::fabs(offs[k]));
            }
        }
    };
    // Keeps the order of the rows: an observation belongs to the date at the same index, so the
    // dates passed with it must be gathered in the same order.
    const auto observationsOf = [](const std::vector<const SkyfieldPlace*>& rows) {
        std::string data;
        for (const SkyfieldPlace* p : rows)
            data += (data.empty() ? "[" : ", [") + std::string("\"") + p->observedRA + "\", \"" + p->observedDec + "\"]";
        return "[" + data + "]";
    };
    // With the part's observer: one table per observatory.
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        // Points into "places", which is not changed after it was read, so the pointers stay
        // valid.
        std::vector<const SkyfieldPlace*> rows;
        std::vector<double> dates;
        for (const SkyfieldPlace& p : places)
            if (p.code == code) {
                rows.push_back(&p);
                dates.push_back(p.tt);
            }
        const auto result = computeRequest(
            *engine, partRequest("499", dates, "BCRF", R"({"observatoryCode": ")" + code + "\"}",
                                 residualElement(observationsOf(rows), R"(["HMS24", "DMS180"])"), models));
        check(result, rows);
    }
    // With one location per date, alternating, and the main observer 0.
    std::vector<const SkyfieldPlace*> rows;
    std::vector<double> dates;
    std::string locations;
    for (std::size_t k = 0; k < 50; ++k) {
        // Even rows come from the first observatory and odd ones from the second: k = 0 takes
        // place 0, k = 1 takes place 51, k = 2 takes place 2. Neighbouring dates thus have
        // different locations, and using one location for the whole table would show up.
        const SkyfieldPlace& p = places[k % 2 == 0 ? k : 50 + k];
        rows.push_back(&p);
        dates.push_back(p.tt);
        // The frame has to equal the main frame of the request, BCRF, or the computation refuses
        // the element.
        locations += std::string(locations.empty() ? "[" : ", ") + R"({"frame": "BCRF", "observer": {"observatoryCode": ")" +
                     p.code + "\"}}";
    }
    locations += "]";
    const std::string element = residualElement(observationsOf(rows), R"(["HMS24", "DMS180"])", locations);
    // The observer "0" is required with per-date locations. The same check applies as for the
    // separate tables, so the two ways have to agree with Skyfield equally well.
    check(computeRequest(*engine, partRequest("499", dates, "BCRF", "0", element, models)), rows);
    // Written to the test report, so that the margin left under the 2 mas tolerance can be
    // followed while the test passes.
    RecordProperty("worstResidualOffsetMas", std::to_string(worst / kMasInArcsec));

    // The document's statistics equal numpy's on the same residuals.
    if (!pythonHas("numpy"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-numpy is needed for the numpy comparison");
    const auto output = readOutput(element);
    // The element carries no "timescale", and the dates handed over below are in TT.
    output->setTimeScale("TT");
    StructuredWriter writer;
    VectorDates ttDates;
    for (double d : dates)
        ttDates.push_back(JulianDay<double, TT>({std::floor(d), d - std::floor(d)}, TT()));
    AppliedModel applied(engine->getModels({"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
                                            "TimeScale-UT1mTT-EOPUT1mUTC", "Aberration-LightTime-Newton"}));
    output->generateobsStructured(*engine, ttDates, kBounds, Place(NaifIdBody(499)),
                                  Observer(NaifIdBody(0), Frame(BCRF{})), applied, writer);
    const Json::Value residuals = documentOf(writer)["positionResiduals"];
    ASSERT_EQ(residuals["data"].size(), 50u);
    // Pairs the key of the joint statistics with the key of the longitude residual it is made of.
    // numpy is run once for each, with the same latitude residuals.
    for (const auto& [kind, name] : {std::pair{"deltaRA-deltaDEC", "deltaRA"}, std::pair{"deltaRAcosDEC-deltaDEC",
                                                                                        "deltaRAcosDEC"}}) {
        SCOPED_TRACE(name);
        std::vector<std::array<double, 2>> values;
        // Takes the residuals from the document's own rows, so the check is that "statistics"
        // describes the "data" printed beside it.
        for (const Json::Value& row : residuals["data"])
            values.push_back({row[name].asDouble(), row["deltaDEC"].asDouble()});
        const auto expected = numpyStatistics(values);
        ASSERT_EQ(expected.size(), 9u);
        const Json::Value& s = residuals["statistics"];
        // The document's names for the statistics against the script's.
        const struct {
            const char* statistic;
            const char* numpy;
        } rowsOfNumpy[] = {{"minimum", "min"},           {"maximum", "max"},
                           {"meanArithmeticError", "mean"}, {"meanAbsoluteError", "meanabs"},
                           {"rootMeanSquareDeviation", "rms"}, {"standardDeviation", "std"}};
        for (const auto& r : rowsOfNumpy) {
            // Looser than the 1e-12 of the random pairs, since the values compared here have been
            // through the printed document.
            expectRelative(s[r.statistic][name].asDouble(), expected.at(r.numpy).at(0), 1e-10, r.statistic);
            expectRelative(s[r.statistic]["deltaDEC"].asDouble(), expected.at(r.numpy).at(1), 1e-10, r.statistic);
        }
        // Looser again: the latitude residuals all lie within milliarcseconds of -0.7", so the
        // deviations are small differences of nearly equal numbers, and rounding in the printed
        // values weighs much more in their products.
        expectRelative(s["covariance"][kind].asDouble(), expected.at("cov").at(0), 1e-8, "cov");
        expectRelative(s["correlationCoefficientPearson"][kind].asDouble(), expected.at("corr").at(0), 1e-8, "corr");
        EXPECT_EQ(s["numberOfResiduals"].asUInt64(), 50u);
    }
}

} // namespace
} // namespace ambrix::test
