// The osculating-elements output: keys and the order of its checks, the
// columns and the structured document of an elliptic and a hyperbolic orbit
// on fixed states, then Mars, Jupiter and the Earth-Moon barycentre daily
// 1960-2059 on DE405 through JSON requests, against the engine's own list
// forms and Skyfield run at test time (reference/skyfield_osculating.py).
#include "earthtimesupport.h"
#include "fixedplaces.h"
#include "referencepackage.h"

#include "base/distanceunit.h"
#include "tablegenerator/output/outputosculatingelements.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::BoundDates;
using tablegenerator::ResultCell;
using tablegenerator::StructuredWriter;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// In km^3/s^2, to match the km and km/s of the fixed states. The structured test expects this very
// double back as standardGravitationalParameter, with no tolerance.
constexpr double kGMSun = 1.3271244001798698e11;
// Made-up body codes that FixedStates knows. Its velocity method singles out kHyperbolic; a code
// that is neither that nor 10 gets the elliptic orbit, so kElliptic could change freely but
// kHyperbolic could not.
constexpr int kElliptic = 1003;
constexpr int kHyperbolic = 1002;

// Fixed heliocentric states (km, km/s) and gravitational parameters.
class FixedStates : public PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    // Date and observer are ignored, so a body has the same state whatever the date. The
    // using-declaration above keeps other base overloads of getPos visible, which this override
    // would otherwise hide.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB>, NaifIdBody body, const Observer&, Km) override
    {
        // The Sun sits at the origin at rest, so body minus Sun is the given state itself. The
        // distance is 1e8 * sqrt(1.44 + 0.09 + 0.01), about 1.241e8 km.
        return body.getCode() == 10 ? PosCartesian<double, Km>(0.0, 0.0, 0.0)
                                    : PosCartesian<double, Km>(1.2e8, 0.3e8, 0.1e8);
    }
    VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB>, NaifIdBody body, const Observer&, Km,
                                            Second) override
    {
        if (body.getCode() == 10)
            return VelCartesian<double, Km, Second>(0.0, 0.0, 0.0);
        // At 1.241e8 km the escape speed is sqrt(2 GM / r), about 46.2 km/s. The first velocity is
        // 60.3 km/s, above it, and gives a hyperbola with a near -8.83e7 km and e near 2.38; the
        // second is 28.7 km/s and gives an ellipse with a near 1.009e8 km and e near 0.23. Edits
        // to these numbers must keep the two speeds on opposite sides of 46.2.
        return body.getCode() == kHyperbolic ? VelCartesian<double, Km, Second>(-5.0, 60.0, 4.0)
                                             : VelCartesian<double, Km, Second>(-6.0, 28.0, 2.0);
    }
    // Zero for bodies other than the Sun, so that adding the body's own parameter to the Sun's
    // still leaves exactly kGMSun.
    double getBodyGM(const NaifIdBody& body) override { return body.getCode() == 10 ? kGMSun : 0.0; }
};

std::unique_ptr<Ambrix> fixedStateEngine()
{
    auto engine = std::make_unique<Ambrix>();
    // The provider has to be registered before loadConfig, because the configuration asks for it
    // by the same name, "fixedstates".
    engine->getDataManager().checkInDataProvider("fixedstates", [] { return std::make_unique<FixedStates>(); });
    engine->loadConfig(readerOfText(R"({"data": {"fixedstates": {}}, "TimeScale-GeocentricTTmTDB-Zero": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69}, "OrientationBody-Earth-IAU2006A": {}})"));
    return engine;
}

// The whole date goes into the first part. A double near 2.45 million resolves about 4.7e-10 day,
// but the dates used here are multiples of a quarter day and so are held exactly.
JulianDay<double, TT> ttDay(double jd) { return JulianDay<double, TT>(jd, 0.0); }

// An interval of zero length, passed to the direct output calls. The tests also hand over dates
// outside it (2451546.0, or 1960 onwards) and still expect one row per date, so this output must
// not filter by the bounds.
const BoundDates kBounds{ttDay(2451545.0), ttDay(2451545.0)};
// The observer that passes the checks: centred on the Sun and in the ecliptic frame of J2000.
const Observer kSun(NaifIdBody(10), Frame(EclipticJ2000{}));
const char* const kAeioOM = R"({"type": "OsculatingElements", "elements": "aeioOM"})";
// The units follow the column order of "toOieq": passage date first, argument of periapsis at 1,
// inclination at 3, eccentricity at 4, periapsis distance at 5. The time scale is named here
// because the first column is a date.
const char* const kToOieqUnits = R"({"type": "OsculatingElements", "elements": "toOieq", "timescale": "TT",
    "unit": ["JD", "Rad", "Rad", "Rad", "Scalar", "Km"]})";

// Messages are compared whole, so a change of wording fails here as much as a change of order.
// Inputs with two faults at once show which check comes first.
TEST(OsculatingElementsOutput, KeysAndTheOrderOfTheChecks)
{
    const auto output = readOutput(kAeioOM);
    EXPECT_EQ(output->getUnits(), (std::vector<std::string>{"Km", "Scalar", "Deg180", "Deg360", "Deg360", "Deg360"}));
    EXPECT_EQ(output->getFormats(),
              (std::vector<std::string>{"%.03fN", "%.06fN", "%.06fN", "%.06fN", "%.06fN", "%.06fN"}));
    EXPECT_EQ(output->getNames().front(), "OsculatingElement-SemiMajorAxis");
    EXPECT_EQ(output->getNames().back(), "OsculatingElement-MeanAnomaly");
    // Twelve quantities have a unit and a format, while a row of the structured document has
    // thirteen members: the gravitational parameter has no entry in the map.
    EXPECT_EQ(output->getMapUnit().size(), 12u);
    EXPECT_EQ(output->getMapFormat().at("meanMotion"), "%23.16fN ");
    EXPECT_EQ(output->getMapFormat().at("date"), "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ");
    const std::string orders = "The order of the elements of the osculating elements is not supported. The accepted "
                               "order are :[ 'aeioOM', 'toOiea', 'toOieq' ]";
    // Refused before the common keys (a unit list of the wrong length is not seen).
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "OsculatingElements", "elements": "AEIOOM", "unit": ["Km"]})"); }),
              orders);
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "OsculatingElements"})"); }),
              "ConfigReader::get(): missing key 'elements'");
    // With a valid order the same one-unit list now reaches the length check, which the request
    // above never got to.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "OsculatingElements", "elements": "aeioOM", "unit": ["Km"]})"); }),
              "For output: OsculatingElements, unit must be an array of 6 elements");
    // Saving must write the order of the elements back, otherwise a reloaded configuration would
    // be refused for the missing 'elements' key.
    ConfigWriter saved;
    readOutput(kToOieqUnits)->saveConfig(saved);
    std::ostringstream text;
    text << saved;
    EXPECT_NE(text.str().find("\"toOieq\""), std::string::npos);

    const auto engine = fixedStateEngine();
    const AppliedModel models(engine->getModels({"TimeScale-GeocentricTTmTDB-Zero", "TimeScale-UT1mTT-FixedDifference", "OrientationBody-Earth-IAU2006A"}));
    // The target is the Sun in the three cases, which is itself a fault. The first two must
    // nevertheless report the frame and the observer, so the order is frame, then observer, then
    // target; the last case has the target as its sole fault.
    const struct {
        Observer observer;
        int target;
        std::string message;
    } cases[] = {
        {Observer(NaifIdBody(10), Frame(MeanJ2000{})), 10,
         "Osculating elements must be computed in the frame 'EclipticJ2000'"},
        {Observer(NaifIdBody(399), Frame(EclipticJ2000{})), 10,
         "Osculating elements must have an observer located at the center of Sun (10)"},
        {kSun, 10, "Osculating elements must have a target different from the Sun (10)"},
    };
    for (const auto& c : cases) {
        VectorResultComputation result;
        EXPECT_EQ(messageOf([&] {
                      output->vcomputeobs(*engine, {ttDay(2451545.0)}, kBounds, NaifIdBody(c.target), c.observer,
                                          models, result);
                  }),
                  c.message);
        // A refusal must come before columns are added, so that the caller is not left with a
        // partial result.
        EXPECT_TRUE(result.columns.empty());
    }
    VectorResultComputation result;
    // The date list is empty in these two calls, so the refusals for a missing observer and for a
    // star target cannot depend on there being something to compute.
    EXPECT_EQ(messageOf([&] { output->vcompute(*engine, {}, kBounds, models, result); }),
              "type 'OsculatingElements' should be related to an observer");
    EXPECT_EQ(messageOf([&] { output->vcomputeobs(*engine, {}, kBounds, Place(StarId{}), kSun, models, result); }),
              "type 'OsculatingElements' should be not have a star as target");
    // The Sun as target of the structured form: the table form's message.
    StructuredWriter writer;
    EXPECT_EQ(messageOf([&] {
                  output->generateobsStructured(*engine, {ttDay(2451545.0)}, kBounds, NaifIdBody(10), kSun, models,
                                                writer);
              }),
              "Osculating elements must have a target different from the Sun (10)");
}

// The expected values come from the engine's own list form. Angles are asked for in radians, the
// unit of that list, so no degree conversion comes between the two and the cells can be compared
// for equality instead of within a tolerance.
TEST(OsculatingElementsOutput, ColumnsOfFixedOrbits)
{
    const auto engine = fixedStateEngine();
    const AppliedModel models(engine->getModels({"TimeScale-GeocentricTTmTDB-Zero", "TimeScale-UT1mTT-FixedDifference", "OrientationBody-Earth-IAU2006A"}));
    const VectorDates dates{ttDay(2451545.0), ttDay(2451546.0)};
    for (int body : {kElliptic, kHyperbolic}) {
        SCOPED_TRACE(body);
        std::vector<KepEltAEIOOM<double, Radian, Km>> expected;
        // The template arguments choose the units of the elements, radians and km, and must agree
        // with the units requested below.
        engine->getOsculatingElements(dates, NaifIdBody(body), Frame(EclipticJ2000{}), models, expected);
        VectorResultComputation aeio, oieq, oiea;
        readOutput(R"({"type": "OsculatingElements", "elements": "aeioOM", "unit": ["Km", "Scalar", "Rad", "Rad",
            "Rad", "Rad"], "format": ["%.3fN", "%.6fN", "%.6fN", "%.6fN", "%.6fN", "%.6fN"]})")
            ->vcomputeobs(*engine, dates, kBounds, NaifIdBody(body), kSun, models, aeio);
        readOutput(kToOieqUnits)->vcomputeobs(*engine, dates, kBounds, NaifIdBody(body), kSun, models, oieq);
        readOutput(R"({"type": "OsculatingElements", "elements": "toOiea", "timescale": "TT", "unit": ["JD", "Rad",
            "Rad", "Rad", "Scalar", "AU"]})")
            ->vcomputeobs(*engine, dates, kBounds, NaifIdBody(body), kSun, models, oiea);
        ASSERT_EQ(aeio.columns.size(), 6u);
        const double a = expected[0].semiMajorAxis(), e = expected[0].e;
        EXPECT_EQ(std::get<double>(aeio.columns[0].cells[0]), a);
        EXPECT_EQ(std::get<double>(aeio.columns[1].cells[0]), e);
        EXPECT_EQ(angleValue(aeio.columns[2].cells[0]), expected[0].inclination());
        EXPECT_EQ(angleValue(aeio.columns[5].cells[0]), expected[0].meanAnomaly());
        EXPECT_EQ(angleValue(oieq.columns[1].cells[0]), expected[0].argumentPeriapsis());
        EXPECT_EQ(angleValue(oieq.columns[3].cells[0]), expected[0].inclination());
        EXPECT_EQ(std::get<double>(oieq.columns[4].cells[0]), e);
        // The formula holds for both orbits: a hyperbola has a < 0 and e > 1, so the product is
        // positive. Here the ellipse gives 1.009e8 * (1 - 0.233), about 7.7e7 km, and the
        // hyperbola -8.83e7 * (1 - 2.38), about 1.22e8 km.
        const double q = std::get<double>(oieq.columns[5].cells[0]);
        EXPECT_EQ(q, a * (1 - e));
        EXPECT_GT(q, 0.0);
        // The expected value goes through the same conversion helper as a column would, since
        // dividing by hand could differ in the last bit.
        EXPECT_EQ(std::get<double>(oiea.columns[5].cells[0]),
                  convertDistanceUnit(a, UnitSignedDistance(Unit::eUnit::Km), Unit::eUnit::AU));
        // The table keeps the negative semi-major axis of a hyperbola, whereas the structured
        // document writes null for it.
        EXPECT_EQ(body == kHyperbolic, a < 0);
        // Even with the unit "JD" the passage stays a Date in the cell and is not reduced to a
        // number.
        EXPECT_TRUE(std::holds_alternative<Date<double>>(oiea.columns[0].cells[0]));
    }
    // 1 au in km prints as 1.
    EXPECT_EQ(convertDistanceUnit(1.495978707e8, UnitSignedDistance(Unit::eUnit::Km), Unit::eUnit::AU), 1.0);
    // No date: six empty columns; the T-first orders still resolve their units.
    VectorResultComputation empty;
    readOutput(kAeioOM)->vcomputeobs(*engine, {}, kBounds, NaifIdBody(kElliptic), kSun, models, empty);
    ASSERT_EQ(empty.columns.size(), 6u);
    for (const auto& column : empty.columns)
        EXPECT_TRUE(column.cells.empty());
    VectorResultComputation refused;
    // Only a part of the message is looked for, so text around it may change. The columns must
    // stay empty after this refusal too.
    EXPECT_NE(messageOf([&] {
                  readOutput(R"({"type": "OsculatingElements", "elements": "toOiea"})")
                      ->vcomputeobs(*engine, {}, kBounds, NaifIdBody(kElliptic), kSun, models, refused);
              }).find("In Unit::getUnitFromName : Unknown unit 'Scalar'"),
              std::string::npos);
    EXPECT_TRUE(refused.columns.empty());
}

// Documents are generated, printed and parsed back, so that the checks see what a reader of the
// JSON would see, rounding of the printed decimals included.
TEST(OsculatingElementsOutput, StructuredDocumentOfFixedOrbits)
{
    const auto engine = fixedStateEngine();
    const AppliedModel models(engine->getModels({"TimeScale-GeocentricTTmTDB-Zero", "TimeScale-UT1mTT-FixedDifference", "OrientationBody-Earth-IAU2006A"}));
    const VectorDates dates{ttDay(2451545.0)};
    const auto output = readOutput(kAeioOM);
    // kAeioOM names no time scale, so one is set before a document with dates is generated. The
    // expected date text below is noon in TT, without an offset.
    output->setTimeScale("TT");
    // Returns the data array of a fresh document. The stringify option is set before generation
    // because the values are written during that call. The parse is checked with EXPECT, not
    // ASSERT, since a fatal GoogleTest assertion cannot be used in a function that returns a
    // value.
    const auto document = [&](int body, bool stringify) {
        StructuredWriter writer;
        writer.options.stringify = stringify;
        output->generateobsStructured(*engine, dates, kBounds, NaifIdBody(body), kSun, models, writer);
        std::ostringstream text;
        text << writer.writer;
        Json::Value value;
        EXPECT_TRUE(parseJson(text.str(), value)) << text.str();
        return value["osculatingElements"]["data"];
    };
    std::vector<KepEltSet1<double, Radian, Km, JulianDay<double, TT>>> sets;
    engine->getOsculatingElements(dates, NaifIdBody(kElliptic), Frame(EclipticJ2000{}), models, sets);
    const Json::Value elliptic = document(kElliptic, false);
    ASSERT_EQ(elliptic.size(), 1u);
    const Json::Value& row = elliptic[0];
    EXPECT_EQ(row.size(), 13u);
    // The mean motion is in degrees per day and the period in days, so their product is one turn.
    // For this ellipse that is about 1.78 degrees a day and 202 days. The tolerance is relative to
    // the period.
    EXPECT_NEAR(row["period"].asDouble(), 360.0 / row["meanMotion"].asDouble(), 1e-9 * row["period"].asDouble());
    EXPECT_NEAR(row["distanceApoapsis"].asDouble(),
                (1 + row["eccentricity"].asDouble()) * row["semiMajorAxis"].asDouble(), 1e-3);
    EXPECT_NEAR(row["semiMajorAxis"].asDouble(), sets[0].semiMajorAxis(), 1e-6);
    // Equality is possible because the fixed body adds nothing to the Sun's parameter and the
    // printed number reads back as the same double.
    EXPECT_EQ(row["standardGravitationalParameter"].asDouble(), kGMSun);
    EXPECT_TRUE(row["date"].isString());
    // The first 19 characters run to the whole seconds; fraction and zone suffix are left out of
    // the comparison.
    EXPECT_EQ(row["date"].asString().substr(0, 19), "2000-01-01T12:00:00");

    const Json::Value hyperbolic = document(kHyperbolic, false)[0];
    // An open orbit has no apoapsis and no period, and these members are null instead of infinite
    // or negative. Periapsis distance and eccentricity still have a meaning and stay numbers.
    EXPECT_TRUE(hyperbolic["semiMajorAxis"].isNull());
    EXPECT_TRUE(hyperbolic["distanceApoapsis"].isNull());
    EXPECT_TRUE(hyperbolic["period"].isNull());
    EXPECT_GT(hyperbolic["distancePeriapsis"].asDouble(), 0.0);
    EXPECT_GT(hyperbolic["eccentricity"].asDouble(), 1.0);

    // Texts: every formatted value a string, GM a number, nulls kept.
    const Json::Value texts = document(kHyperbolic, true)[0];
    EXPECT_TRUE(texts["eccentricity"].isString());
    EXPECT_TRUE(texts["meanMotion"].isString());
    EXPECT_TRUE(texts["inclination"].isString());
    // The gravitational parameter does not go through the formats, so stringify leaves it a
    // number, and a null does not become a text.
    EXPECT_TRUE(texts["standardGravitationalParameter"].isDouble());
    EXPECT_TRUE(texts["period"].isNull());

    // Astronomical units for the three distances; no date, an empty array.
    const auto au = readOutput(R"({"type": "OsculatingElements", "elements": "aeioOM", "mapUnit": {"date": "Iso8601",
        "semiMajorAxis": "AU", "eccentricity": "Scalar", "inclination": "Deg180", "argumentPeriapsis": "Deg360",
        "longitudeAscendingNode": "Deg360", "meanAnomaly": "Deg360", "timePeriapsisPassage": "Iso8601",
        "distancePeriapsis": "AU", "period": "Day", "meanMotion": "Deg", "distanceApoapsis": "AU"}})");
    // The time scale belongs to the output object, so this second output needs its own.
    au->setTimeScale("TT");
    StructuredWriter writer;
    au->generateobsStructured(*engine, dates, kBounds, NaifIdBody(kElliptic), kSun, models, writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value inAu;
    ASSERT_TRUE(parseJson(text.str(), inAu));
    // The division uses the number of km in one au. The result is about 0.67, where sixteen
    // printed decimals leave room for a tolerance of 1e-15.
    EXPECT_NEAR(inAu["osculatingElements"]["data"][0]["semiMajorAxis"].asDouble(),
                sets[0].semiMajorAxis() / 1.495978707e8, 1e-15);
    EXPECT_EQ(inAu["osculatingElements"]["data"][0]["meanMotion"].asDouble(),
              row["meanMotion"].asDouble()); // the unit only chooses the default format
    // A mapUnit must be complete once given. With just the date present eleven keys are missing,
    // and the message names the first of them in alphabetical order.
    EXPECT_EQ(messageOf([] {
                  readOutput(R"({"type": "OsculatingElements", "elements": "aeioOM", "mapUnit": {"date": "Iso8601"}})");
              }),
              "'argumentPeriapsis' is missing in the array 'mapUnit'  of 'OsculatingElements'");
    StructuredWriter none;
    output->generateobsStructured(*engine, {}, kBounds, NaifIdBody(kElliptic), kSun, models, none);
    std::ostringstream emptyText;
    emptyText << none.writer;
    Json::Value emptyDocument;
    ASSERT_TRUE(parseJson(emptyText.str(), emptyDocument));
    // The type is checked as well as the size, because a null Json::Value also has size 0 and a
    // missing member would pass the size check alone.
    EXPECT_TRUE(emptyDocument["osculatingElements"]["data"].isArray());
    EXPECT_EQ(emptyDocument["osculatingElements"]["data"].size(), 0u);
}

// ---------------------------------------------------------------------- DE405

std::string scientific(double v)
{
    // Three digits after the point, for example 1.235e-13. The texts go into the test's recorded
    // properties and take no part in a comparison.
    std::ostringstream text;
    text.precision(3);
    text << std::scientific << v;
    return text.str();
}

double turnDifference(double a, double b)
{
    // Reduces the difference to the nearest turn, between -pi and pi. Angles of 6.28 and 0.01
    // differ by 6.27 as numbers but by 6.27 - 6.2832 = -0.0132 here, so two values on either side
    // of zero count as close.
    return std::remainder(a - b, 2 * std::numbers::pi);
}

// Two comparisons in one test: the columns of a JSON request must equal the engine's list forms
// bit for bit, and those lists must agree with Skyfield within small tolerances. The first runs
// even without Skyfield.
TEST(OsculatingElementsOutput, ACenturyOfDailyElementsThroughRequestsAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    // 1960-01-01 at 0h. A hundred years with 25 leap days make 36525 dates, the last being
    // 2059-12-31.
    constexpr double kFirst = 2436934.5;
    constexpr int kCount = 36525;
    std::vector<double> days(kCount);
    for (int k = 0; k < kCount; ++k)
        days[k] = kFirst + k;
    VectorDates dates;
    for (double d : days)
        dates.push_back(ttDay(d));
    // TT = TDB here, so that Skyfield's TDB dates are the engine's.
    const std::string models = R"(["TimeScale-GeocentricTTmTDB-Zero", "OrientationBody-Earth-IAU2006A",
        "TimeScale-UT1mTT-FixedDifference"])";
    const AppliedModel applied(engine.getModels({"TimeScale-GeocentricTTmTDB-Zero", "OrientationBody-Earth-IAU2006A",
                                                 "TimeScale-UT1mTT-FixedDifference"}));
    // Two outputs in one request. In the resulting table column 0 is left to the dates, 1 to 6
    // belong to the first output and 7 to 12 to the second, hence the 13 columns expected below.
    const std::string outputs = R"({"type": "OsculatingElements", "elements": "aeioOM",
            "unit": ["Km", "Scalar", "Rad", "Rad", "Rad", "Rad"]},
        {"type": "OsculatingElements", "elements": "toOieq", "unit": ["JD", "Rad", "Rad", "Rad", "Scalar", "Km"]})";
    // The rotation to the ecliptic frame is taken from the engine and handed to the script, so a
    // different obliquity cannot show up as a difference in the angles. One matrix, from the first
    // date, serves the whole century.
    const MatrixMN<double, 3, 3> m = engine.getCoordinateTransformationMatrix(
        dates[0], BCRF{}, Observer(NaifIdBody(0), Frame(EclipticJ2000{})), applied);

    const bool skyfield = pythonHas("numpy skyfield");
    std::map<int, std::vector<std::vector<double>>> reference;
    if (skyfield) {
        std::ostringstream command;
        // Seventeen significant digits let a double survive the trip through text; with the
        // default six, the matrix and the dates would reach the script rounded.
        command.precision(17);
        command << "/usr/bin/python3 '" << referenceScript("skyfield_osculating.py") << "' '" << de405Spk() << "' "
                << kFirst << " " << kCount;
        // Row by row, nine numbers in all, between the day count and the bodies.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                command << " " << m(i, j);
        // Mars and Jupiter system barycentres, then the Earth-Moon barycentre. The gravitational
        // parameter the engine used goes along as code:value, so both sides work with the same
        // constant.
        for (int code : {4, 5, 3}) {
            std::vector<KepEltAEIOOM<double, Radian, Km>> one;
            engine.getOsculatingElements(VectorDates{dates[0]}, NaifIdBody(code), Frame(EclipticJ2000{}), applied,
                                         one);
            command << " " << code << ":" << one[0].gm;
        }
        std::istringstream lines(commandOutput(command.str()));
        int code = 0, k = 0;
        std::vector<double> row(9);
        // A row is semi-major axis, eccentricity, inclination, argument of periapsis, node, mean
        // anomaly, periapsis distance, passage date and period. The day index k is read but not
        // used to place the row, so the script has to print the days of a body in order.
        while (lines >> code >> k >> row[0] >> row[1] >> row[2] >> row[3] >> row[4] >> row[5] >> row[6] >> row[7] >>
               row[8])
            reference[code].push_back(row);
    }

    for (int code : {4, 5, 3}) {
        SCOPED_TRACE(code);
        const auto table = computeRequest(engine, partRequest(std::to_string(code), days, "EclipticJ2000", "10",
                                                              outputs, models));
        ASSERT_EQ(table.columns.size(), 13u);
        std::vector<KepEltAEIOOM<double, Radian, Km>> classical;
        std::vector<KepEltAEIOOT<double, Radian, Km, JulianDay<double, TT>>> withT;
        engine.getOsculatingElements(dates, NaifIdBody(code), Frame(EclipticJ2000{}), applied, classical);
        engine.getOsculatingElements(dates, NaifIdBody(code), Frame(EclipticJ2000{}), applied, withT);
        // Fatal assertions here: the first unequal day ends the test, instead of a fault common to
        // all days printing tens of thousands of failures.
        for (int k = 0; k < kCount; ++k) {
            const auto& c = classical[k];
            const auto& t = withT[k];
            ASSERT_EQ(std::get<double>(table.columns[1][k]), c.semiMajorAxis());
            ASSERT_EQ(std::get<double>(table.columns[2][k]), c.e);
            ASSERT_EQ(angleValue(table.columns[3][k]), c.inclination());
            ASSERT_EQ(angleValue(table.columns[4][k]), c.argumentPeriapsis());
            ASSERT_EQ(angleValue(table.columns[5][k]), c.longitudeAscendingNode());
            ASSERT_EQ(angleValue(table.columns[6][k]), c.meanAnomaly());
            // Unwrapped in two steps, the cell to a Date and the Date to a Julian day in TT.
            // Asking for that type by name also checks the time scale of the column.
            const auto& periapsis =
                std::get<JulianDay<double, TT>>(std::get<Date<double>>(table.columns[7][k]).template cvalue<0>());
            ASSERT_EQ(periapsis.data(), t.t.data());
            // Written with the same operations as the earlier test uses for q; a rearranged
            // formula such as a - a * e could round differently and break the equality.
            ASSERT_EQ(std::get<double>(table.columns[12][k]), t.semiMajorAxis() * (1 - t.e));
        }
        if (!skyfield)
            continue;
        const auto& expected = reference[code];
        // Checked before indexing, so a script that failed or stopped early gives a clear failure
        // and not a read past the end.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount));
        double worstRelative = 0, worstAngle = 0, worstT = 0;
        for (int k = 0; k < kCount; ++k) {
            const auto& c = classical[k];
            const auto& r = expected[k];
            const double q = c.semiMajorAxis() * (1 - c.e);
            const double relative[3] = {c.semiMajorAxis() / r[0] - 1, c.e / r[1] - 1, q / r[6] - 1};
            // Non-fatal checks from here on, so that the remaining days are still compared and the
            // worst values recorded afterwards cover the full century.
            for (double v : relative) {
                worstRelative = std::max(worstRelative, std::fabs(v));
                EXPECT_LE(std::fabs(v), 1e-12) << "day " << k;
            }
            const double angles[4] = {turnDifference(c.inclination(), r[2]), turnDifference(c.argumentPeriapsis(), r[3]),
                                      turnDifference(c.longitudeAscendingNode(), r[4]),
                                      turnDifference(c.meanAnomaly(), r[5])};
            for (double v : angles) {
                worstAngle = std::max(worstAngle, std::fabs(v));
                EXPECT_LE(std::fabs(v), 1e-10) << "day " << k;
            }
            // Skyfield gives the passage before the date, the engine the nearest one.
            double dt = static_cast<double>(withT[k].t) - r[7];
            // The two passages may lie a whole number of revolutions apart. For Mars, with a
            // period near 687 days, a passage 600 days before the date and one 87 days after it
            // differ by 687, which reduces to about 0. The limit of 1e-6 day is 0.086 s, well
            // above the 4.7e-10 day resolution of the subtracted dates.
            dt = std::remainder(dt, r[8]);
            worstT = std::max(worstT, std::fabs(dt));
            EXPECT_LE(std::fabs(dt), 1e-6) << "day " << k;
        }
        RecordProperty("worstRelative" + std::to_string(code), scientific(worstRelative));
        RecordProperty("worstRadians" + std::to_string(code), scientific(worstAngle));
        RecordProperty("worstDays" + std::to_string(code), scientific(worstT));
    }
    // Placed at the end so that the engine's own comparisons have already run, and a missing
    // Python package is reported without hiding their result.
    if (!skyfield)
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield and python3-numpy are needed for the Skyfield comparison");
}

// Real orbits through the structured form, compared with the engine's list. Unlike the fixed
// states, the elements change here from row to row, so rows out of order or repeated would show.
TEST(OsculatingElementsOutput, StructuredDocumentOfMarsFollowsTheEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = earthTimeEngine();
    const AppliedModel applied(engine.getModels({"TimeScale-GeocentricTTmTDB-Zero", "OrientationBody-Earth-IAU2006A",
                                                 "TimeScale-UT1mTT-FixedDifference"}));
    VectorDates dates;
    // Steps of 91.25 days spread 400 dates over 36408.75 days, nearly the whole century, and keep
    // the dates exact as multiples of a quarter day.
    for (int k = 0; k < 400; ++k)
        dates.push_back(ttDay(2436934.5 + 91.25 * k));
    std::vector<KepEltSet1<double, Radian, Km, JulianDay<double, TT>>> sets;
    engine.getOsculatingElements(dates, NaifIdBody(4), Frame(EclipticJ2000{}), applied, sets);
    StructuredWriter writer;
    const auto output = readOutput(kAeioOM);
    output->setTimeScale("TT");
    output->generateobsStructured(engine, dates, kBounds, NaifIdBody(4), kSun, applied, writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document));
    const Json::Value& data = document["osculatingElements"]["data"];
    ASSERT_EQ(data.size(), dates.size());
    // The list holds radians, while the default unit of the inclination in the document is
    // degrees.
    constexpr double kDeg = 180.0 / std::numbers::pi;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto& s = sets[i];
        const Json::Value& row = data[static_cast<int>(i)];
        // Sixteen printed decimals.
        EXPECT_NEAR(row["semiMajorAxis"].asDouble(), s.semiMajorAxis(), 1e-7);
        // The tolerances follow the size of the values: near 2.3e8 km neighbouring doubles are
        // 3e-8 apart, so the 1e-7 for distances is a few steps, while an eccentricity near 0.09
        // can be held to 1e-15.
        EXPECT_NEAR(row["eccentricity"].asDouble(), s.e, 1e-15);
        EXPECT_NEAR(row["inclination"].asDouble(), s.inclination() * kDeg, 1e-12);
        EXPECT_NEAR(row["meanMotion"].asDouble(), s.meanMotionDegPerDay, 1e-15);
        // The period is an optional member, dereferenced without a check because the orbit of Mars
        // is closed.
        EXPECT_NEAR(row["period"].asDouble(), s.period->data(), 1e-10);
        EXPECT_NEAR(row["distancePeriapsis"].asDouble(), s.semiMajorAxis() * (1 - s.e), 1e-7);
        EXPECT_EQ(row["standardGravitationalParameter"].asDouble(), s.gm);
    }
}

} // namespace
} // namespace ambrix::test
