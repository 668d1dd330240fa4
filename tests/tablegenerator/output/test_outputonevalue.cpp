// The angle, number and duration outputs made of a generic class and one
// engine date-list query, through table requests on the DE405 data: their
// columns, defaults and sample cells, their values against the engine's own
// query bit for bit, the checks made once per call against those made per
// date, the equatorial horizontal parallax against Skyfield and the light time
// against the light-time model.
#include "onevaluesupport.h"

#include "engine/lighttimetravel.h"
#include "tablegenerator/output/outputangularaxis.h"
#include "tablegenerator/output/outputonevalue.h"
#include "timescale/converttimescalemodels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// One row of the included reference table. The rows are aggregate initialised, so the field order
// has to match the column order of the .inc file: first the TT Julian date that goes into the
// request, then the distance that the expected parallax is computed from.
struct ParallaxReference {
    double tt;
    double distanceKm;
};
// The array takes its length from the included rows. The parallax test builds its date list by
// walking this array in order, so row i and cell i of the computed column belong together.
const ParallaxReference kParallaxReference[] = {
#include "reference/parallaxreference.inc"
};

// The engine's query for a case: one value per date (radians, seconds or a number).
using Query =
    std::function<std::vector<double>(Ambrix&, const VectorDates&, NaifIdBody, const Observer&, const AppliedModel&)>;

// Strips the quantity type off each value through data() without converting, so the numbers stay
// in the unit the query returned. Queries that already return plain doubles, such as the
// illuminated fraction and the air mass, bypass it.
template <class Q>
std::vector<double> numbers(const std::vector<Q>& values)
{
    std::vector<double> out;
    for (const Q& v : values)
        out.push_back(v.data());
    return out;
}

// Decides three things in the column test: the unit asked for in the raw comparison, the expected
// default unit and format, and the alternative of ResultCell that the cells must hold.
enum class Kind { Angle, Duration, Number };

// One request and the engine call it must reproduce. The two sides are written separately, so
// frame, site, models and keys must describe the same computation that the query lambda performs,
// or the bit comparison fails.
struct Case {
    const char* type;
    int target; // 0: a table without target
    const char* frame;
    bool site; // the ground site, else the geocentre
    // Used twice: as names in the JSON element and to build the AppliedModel given to the query,
    // which keeps both sides on the same models.
    std::vector<std::string> models;
    // Pasted just before the closing brace of the element, so a non-empty text has to begin with a
    // comma, as in the "axis" rows.
    const char* keys; // more keys of the output element
    Kind kind;
    Query query;
};

// The Earth's centre as observer in BCRF axes, for the tests that call vcomputeobs directly
// instead of going through a JSON request.
const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));

// Builds the case table anew on each call. A type may have several rows: AngularRadius has three
// and AngularDiameter two, to cover body and ring targets and the different axes.
std::vector<Case> cases()
{
    using R = const AppliedModel&;
    using O = const Observer&;
    using D = const VectorDates&;
    // The lambdas capture this by value because they are stored in the returned cases and run
    // after this function has ended; a reference to the local would dangle.
    const Radian rad;
    return {
        {"EarthRotationAngle",
         0,
         "BCRF",
         false,
         {},
         "",
         Kind::Angle,
         [](Ambrix& e, D d, NaifIdBody, O, R m) { return numbers(e.getEarthRotationAngle(d, m)); }},
        {"EquationOfTheEquinoxes",
         0,
         "BCRF",
         false,
         {},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody, O, R m) { return numbers(e.getEquationOfTheEquinoxes(d, rad, m)); }},
        {"EquationOfTheOrigins",
         0,
         "BCRF",
         false,
         {},
         "",
         Kind::Angle,
         [](Ambrix& e, D d, NaifIdBody, O, R m) { return numbers(e.getEquationOfTheOrigins(d, m)); }},
        {"GreenwichMeanSiderealTime",
         0,
         "BCRF",
         false,
         {},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody, O, R m) { return numbers(e.getGreenwichMeanSiderealTime(d, rad, m)); }},
        {"GreenwichApparentSiderealTime",
         499,
         "BCRF",
         false,
         {},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody, O, R m) { return numbers(e.getGreenwichApparentSiderealTime(d, rad, m)); }},
        {"LocalApparentSiderealTime",
         499,
         "LocalCelestiodeticENU",
         true,
         {},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody, O o, R m) { return numbers(e.getLocalApparentSiderealTime(d, o, rad, m)); }},
        {"EquationOfTime",
         10,
         "LocalCelestiodeticENU",
         true,
         {kEquationOfTime, kLightTime, kAberration},
         "",
         Kind::Angle,
         [](Ambrix& e, D d, NaifIdBody, O o, R m) { return numbers(e.getEquationOfTime(d, o, m)); }},
        {"ZenithDistance",
         10,
         "LocalCelestiodeticENU",
         true,
         {kLightTime, kAberration, kRefraction},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) { return numbers(e.getZenithDistance(d, t, o, rad, m)); }},
        {"ParallacticAngle",
         301,
         "TrueOfDate",
         true,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) { return numbers(e.getParallacticAngle(d, t, o, rad, m)); }},
        {"Phase",
         499,
         "BCRF",
         false,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) { return numbers(e.getPhase(d, t, o, rad, m)); }},
        {"AngularDistanceFromCenterToTerminator",
         499,
         "BCRF",
         false,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             return numbers(e.getAppAngularDistanceFromCenterToTerminator(d, t, o, rad, m));
         }},
        {"AngularDistanceFromTerminatorToDarkLimb",
         301,
         "LocalCelestiodeticENU",
         true,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             return numbers(e.getAppAngularDistanceFromTerminatorToDarkLimb(d, t, o, rad, m));
         }},
        {"EquatorialHorizontalParallax",
         301,
         "LocalCelestiodeticENU",
         true,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O, R m) {
             // The roles are swapped: the Earth is the target and the requested body the observer,
             // so the result is the Earth's equatorial angular radius seen from that body. The
             // request's own observer is left unnamed because it plays no part.
             return numbers(e.getAppAngularRadius(d, Place(NaifIdBody(399)), Observer(t, Frame(BCRF{})), rad,
                                                  Axis::Equatorial, m));
         }},
        {"NorthPolePositionAngle",
         499,
         "BCRF",
         false,
         {kLightTime, kAberration},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             return numbers(e.getNorthPolePositionAngle(d, t, o, rad, m));
         }},
        {"SubSolarPointPositionAngle",
         499,
         "TrueOfDate",
         false,
         {kLightTime, kSubSolar},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // This query needs the sub-solar point model, hence kSubSolar in the row. Without it
             // the computation stops with "A SubSolarPoint model should be provided.", which a
             // later test checks.
             return numbers(e.getSubSolarPointPositionAngle(d, t, o, rad, m));
         }},
        {"DefectIlluminationPositionAngle",
         301,
         "BCRF",
         false,
         {kLightTime, kSubSolar},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             return numbers(e.getDefectIlluminationPositionAngle(d, t, o, rad, m));
         }},
        {"PlanetocentricOrbitalLongitudeOfSun",
         499,
         "BCRF",
         false,
         {kLightTime},
         "",
         Kind::Angle,
         [](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             return numbers(e.getPlanetocentricOrbitalLongitudeOfSun(d, t, o, m));
         }},
        {"AngularRadius",
         301,
         "LocalCelestiodeticENU",
         true,
         {kLightTime},
         "",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // The row has no "axis" key while the query names Axis::Equatorial, so this case also
             // pins the default axis of the output.
             return numbers(e.getAppAngularRadius(d, Place(t), o, rad, Axis::Equatorial, m));
         }},
        {"AngularRadius",
         499,
         "BCRF",
         false,
         {kLightTime},
         R"(, "axis": "Polar")",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // The axis here has to agree with the "axis" text in the row's keys; the two are not
             // derived from each other.
             return numbers(e.getAppAngularRadius(d, Place(t), o, rad, Axis::Polar, m));
         }},
        {"AngularDiameter",
         301,
         "LocalCelestiodeticENU",
         true,
         {kLightTime},
         R"(, "axis": "Polar")",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // The expected diameter is made from the radius query. Doubling a binary
             // floating-point number changes only its exponent, so no rounding enters and the
             // result can still be compared bit for bit.
             std::vector<double> v = numbers(e.getAppAngularRadius(d, Place(t), o, rad, Axis::Polar, m));
             for (double& x : v)
                 x *= 2;
             return v;
         }},
        {"AngularRadius",
         699,
         "BCRF",
         false,
         {kLightTime, kSubObserver},
         R"(, "axis": "MinorEllipsis", "ring": "BODY699_RING_A")",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // A ring target is the body together with the ring's name. The name must equal the
             // "ring" key of the row, and the axis must be one of the two ellipse axes, since a
             // ring refuses the equatorial and polar ones.
             return numbers(e.getAppAngularRadius(d, Ring{t, "BODY699_RING_A"}, o, rad, Axis::MinorEllipsis, m));
         }},
        {"AngularDiameter",
         699,
         "BCRF",
         false,
         {kLightTime, kSubObserver},
         R"(, "axis": "MajorEllipsis", "ring": "BODY699_RING_A")",
         Kind::Angle,
         [rad](Ambrix& e, D d, NaifIdBody t, O o, R m) {
             // Same doubling as for the body diameter, here with the major axis of the ring's
             // ellipse.
             std::vector<double> v =
                 numbers(e.getAppAngularRadius(d, Ring{t, "BODY699_RING_A"}, o, rad, Axis::MajorEllipsis, m));
             for (double& x : v)
                 x *= 2;
             return v;
         }},
        {"IlluminatedFraction",
         301,
         "BCRF",
         false,
         {kLightTime},
         "",
         Kind::Number,
         [](Ambrix& e, D d, NaifIdBody t, O o, R m) { return e.getIlluminatedFraction(d, t, o, m); }},
        {"AirMass",
         10,
         "LocalCelestiodeticENU",
         true,
         {kLightTime, kAberration, kRefraction, kAirMass},
         "",
         Kind::Number,
         [](Ambrix& e, D d, NaifIdBody t, O o, R m) { return e.getAirMass(d, Place(t), o, m); }},
        {"LightTime",
         499,
         "LocalCelestiodeticENU",
         true,
         {kLightTime},
         "",
         Kind::Duration,
         [](Ambrix& e, D d, NaifIdBody t, O o, R m) { return numbers(e.getLightTimeFrom(d, t, o, m)); }},
    };
}

// Writes the JSON object of one output. An empty unit leaves the "unit" key out altogether, which
// is how the tests reach the default unit: "Rad" for Phase gives {"type": "Phase", "unit":
// ["Rad"], "models": ...}, while "" goes straight from the type to the models.
std::string elementOf(const Case& c, const std::string& unit)
{
    return R"({"type": ")" + std::string(c.type) + "\"" + (unit.empty() ? "" : R"(, "unit": [")" + unit + "\"]") +
           R"(, "models": )" + jsonList(oneValueModelNames(c.models)) + c.keys + "}";
}

// Wraps the element into a whole table request. Target 0 passes an empty text instead of an "id"
// key, so the table has no target; 499 becomes "id": [499].
std::string requestOf(const Case& c, const std::string& unit, const std::vector<double>& dates)
{
    return oneValueRequest(c.target ? R"("id": [)" + std::to_string(c.target) + "]" : "", c.frame,
                           c.site ? kSiteJson : "399", elementOf(c, unit), dates);
}

// The C++ counterpart of the observer and frame that requestOf writes as JSON. Both must describe
// the same place and axes for the query and the table to agree.
Observer observerOf(const Case& c)
{
    const std::string frame = c.frame;
    // Any text other than "BCRF" and "TrueOfDate" ends up as LocalCelestiodeticENU. A case with a
    // further frame needs its own branch here, otherwise the query would silently run in the wrong
    // axes.
    const Frame f = frame == "BCRF"         ? Frame(BCRF{})
                    : frame == "TrueOfDate" ? Frame(TrueOfDate{})
                                            : Frame(LocalCelestiodeticENU{});
    return c.site ? siteObserver(f) : Observer(NaifIdBody(399), f);
}

// The number a cell holds in its unit (a number unit).
double valueOf(const ResultCell& cell)
{
    // The inner std::get throws when the angle is held in sexagesimal form, so this helper serves
    // only units whose value is a single double.
    if (const auto* a = std::get_if<Angle<double>>(&cell))
        return std::get<double>(a->getValue());
    if (const auto* t = std::get_if<ElapsedTime<double>>(&cell))
        return std::get<double>(t->getValue());
    // What remains must be a plain double; another alternative of the cell throws
    // std::bad_variant_access and fails the calling test.
    return std::get<double>(cell);
}

// Runs each case twice through a table request, once in the raw unit and once with the unit left
// out, and compares both with a direct engine call on the same dates and models.
TEST(OneValueOutputs, ColumnsEqualTheEngineQueryBitForBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.type) + c.keys);
        const std::vector<double> dates = oneValueDates(c.target == 0);
        const Observer observer = observerOf(c);
        const AppliedModel models = oneValueModels(engine, c.models);
        // For a table without target this passes body 0. That is harmless because the lambdas of
        // those rows leave the body parameter unnamed and do not read it.
        const std::vector<double> expected = c.query(engine, ttDates(dates), NaifIdBody(c.target), observer, models);
        // The loops below index the expected values by date, so a differing length has to stop the
        // test before it reads out of range.
        ASSERT_EQ(expected.size(), dates.size());

        // In radians (seconds, a number): the query's bits.
        const char* raw = c.kind == Kind::Angle ? "Rad" : c.kind == Kind::Duration ? "Second" : "";
        // For a plain number the raw unit is the empty text, so this request is then the same as
        // the default one below.
        const auto plain = computeRequest(engine, requestOf(c, raw, dates));
        // The output's cells are in the column at index 1, after the one column that the table
        // puts before it.
        ASSERT_EQ(plain.columns.size(), 2u);
        ASSERT_EQ(plain.columns[1].size(), dates.size());
        // sameBits is stricter than a comparison with a tolerance: an extra conversion or a
        // changed order of operations in the output would show up even when only the last bit
        // moves.
        for (std::size_t i = 0; i < dates.size(); ++i)
            EXPECT_TRUE(sameBits(valueOf(plain.columns[1][i]), expected[i]))
                << dates[i] << ": " << valueOf(plain.columns[1][i]) << " vs " << expected[i];

        // The defaults: the column is named after the type, in the class's unit and format.
        const auto table = computeRequest(engine, requestOf(c, "", dates));
        // Defaults depend on the kind alone, not on the type: degrees with six decimals, seconds
        // with four, and the unit name "Scalar" with two decimals for a number.
        const char* unit = c.kind == Kind::Angle ? "Deg" : c.kind == Kind::Duration ? "Second" : "Scalar";
        const char* format = c.kind == Kind::Angle ? "%11.6fN" : c.kind == Kind::Duration ? "%11.4fN" : "%14.2fN";
        EXPECT_EQ(table.types.back(), c.type);
        EXPECT_EQ(table.names.back(), c.type);
        EXPECT_EQ(table.units.back(), unit);
        EXPECT_EQ(table.formats.back(), std::vector<std::string>{format});
        EXPECT_EQ(table.roundValues.back(), 1);
        // The cell that stands for a value that could not be computed. It must have the same
        // alternative and unit as the real cells and hold NaN, which needs isnan because NaN
        // compares unequal even to itself.
        const ResultCell& invalid = table.invalidCells.back();
        ASSERT_EQ(table.columns.back().size(), dates.size());
        switch (c.kind) {
        case Kind::Angle: {
            const auto& sample = std::get<Angle<double>>(invalid);
            EXPECT_EQ(sample.getUnit().getUnit(), Unit::eUnit::Deg);
            EXPECT_TRUE(std::isnan(std::get<double>(sample.getValue())));
            for (std::size_t i = 0; i < dates.size(); ++i) {
                const auto& cell = std::get<Angle<double>>(table.columns.back()[i]);
                // The expected degrees come from the Angle class's own conversion. Multiplying by
                // 180/pi here could round differently in the last bit and fail the comparison
                // although the output is right.
                const Angle<double> degrees =
                    Angle<double>(Angle<double>::value_type(expected[i]), UnitAngle(Unit::eUnit::Rad))
                        .convertTo(Unit::eUnit::Deg);
                EXPECT_EQ(cell.getUnit().getUnit(), Unit::eUnit::Deg);
                EXPECT_TRUE(sameBits(std::get<double>(cell.getValue()), std::get<double>(degrees.getValue())));
            }
            break;
        }
        // Seconds are both the query's unit and the default unit, so the cells must carry the
        // expected bits without a conversion, unlike the angles.
        case Kind::Duration: {
            const auto& sample = std::get<ElapsedTime<double>>(invalid);
            EXPECT_EQ(sample.getUnit().getUnit(), Unit::eUnit::Second);
            EXPECT_TRUE(std::isnan(std::get<double>(sample.getValue())));
            for (std::size_t i = 0; i < dates.size(); ++i)
                EXPECT_TRUE(sameBits(valueOf(table.columns.back()[i]), expected[i]));
            break;
        }
        // Numbers have no unit object; the cell and the invalid sample are bare doubles in the
        // variant.
        case Kind::Number:
            EXPECT_TRUE(std::isnan(std::get<double>(invalid)));
            for (std::size_t i = 0; i < dates.size(); ++i)
                EXPECT_TRUE(sameBits(std::get<double>(table.columns.back()[i]), expected[i]));
            break;
        }
    }
}

// Checks that the factory knows each type name of the case table and, for one or more names per
// class, which class it creates.
TEST(OneValueOutputs, EveryTypeOfTheTableIsMadeByTheFactory)
{
    // The case table covers all 28 names besides "Magnitude", whose values come
    // from the magnitude models (tested with them).
    std::vector<std::string> covered;
    // Rows that differ only in axis, ring or target count once: 25 rows reduce to 22 names, with
    // AngularRadius and AngularDiameter as the repeated ones. A new type in cases() changes the
    // expected count below.
    for (const Case& c : cases())
        if (std::find(covered.begin(), covered.end(), c.type) == covered.end())
            covered.push_back(c.type);
    EXPECT_EQ(covered.size(), 22u);
    const tablegenerator::TableGeneratorFactory factory;
    for (const std::string& type : covered)
        EXPECT_NE(factory.create(type), nullptr) << type;
    // The casts pin the class behind a name, not just that something was created. Types sharing a
    // class differ only in the name and the engine query they are set up with.
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputDoubleObs>(factory.create("Magnitude")));
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputAngle>(factory.create("EarthRotationAngle")));
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputAngleObs>(factory.create("Phase")));
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputAngularAxis>(factory.create("AngularDiameter")));
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputElapsedTimeObs>(factory.create("LightTime")));
    EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputDoubleObs>(factory.create("AirMass")));
    // A rotation angle needs no observer, so its class must not derive from OutputObserver. This
    // goes with the tables without target, which such types accept and Phase refuses.
    EXPECT_FALSE(std::dynamic_pointer_cast<tablegenerator::OutputObserver>(factory.create("EarthRotationAngle")));
}

// Compares the two outputs with each other inside one table, whereas the column test compares each
// of them with the engine.
TEST(OneValueOutputs, DiameterIsExactlyTwiceTheRadius)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<double> dates = oneValueDates();
    // Covers the default axis, the polar axis of a body, and both ellipse axes of a ring.
    const struct {
        int target;
        const char* keys;
    } sizes[] = {
        {301, ""},
        {499, R"(, "axis": "Polar")"},
        {699, R"(, "axis": "MinorEllipsis", "ring": "BODY699_RING_A")"},
        {699, R"(, "axis": "MajorEllipsis", "ring": "BODY699_RING_A")"},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.target) + s.keys);
        // One text for both elements, so radius and diameter are computed with identical models
        // and can differ only by the factor.
        const std::string models = R"(, "models": )" + jsonList(oneValueModelNames({kLightTime, kSubObserver}));
        const auto table = computeRequest(
            oneValueEngine(),
            oneValueRequest(R"("id": [)" + std::to_string(s.target) + "]", "LocalCelestiodeticENU", kSiteJson,
                            R"({"type": "AngularRadius", "unit": ["Rad"])" + models + s.keys +
                                R"(}, {"type": "AngularDiameter", "unit": ["Rad"])" + models + s.keys + "}",
                            dates));
        ASSERT_EQ(table.columns.size(), 3u);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const double radius = valueOf(table.columns[1][i]);
            // Guards the next check: with a radius of zero, "twice the radius" would hold whatever
            // the diameter code did. The absolute value lets a negative number through.
            EXPECT_GT(std::fabs(radius), 0.0);
            // Exact equality is justified because multiplying by two does not round.
            EXPECT_EQ(valueOf(table.columns[2][i]), 2.0 * radius) << dates[i];
        }
    }
}

// Checks the range to which the angle is reduced. A difference of two angles could come out near a
// full turn, about 6.28, instead of near zero; the bounds below would catch that.
TEST(OneValueOutputs, EquationOfTheOriginsIsASmallAngle)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // The step of 0.37 day moves the time of day as well as the date, and the fraction of a day
    // repeats only after 100 steps (37 days). The last date is 2451545 + 0.37 * 399, about
    // 2451692.63.
    for (int i = 0; i < 400; ++i)
        dates.push_back(2451545.0 + 0.37 * i);
    const auto table = computeRequest(
        oneValueEngine(),
        oneValueRequest("", "BCRF", "399", R"({"type": "EquationOfTheOrigins", "unit": ["Rad"]})", dates));
    for (const ResultCell& cell : table.columns.back()) {
        const double eo = valueOf(cell);
        EXPECT_GE(eo, -std::numbers::pi);
        EXPECT_LT(eo, std::numbers::pi);
        // Within a century of J2000 the equation of the origins is a few arcminutes.
        EXPECT_LT(std::fabs(eo), 0.01);
    }
}

// --------------------------------------------------------- horizontal parallax and light time

TEST(OneValueOutputs, EquatorialHorizontalParallaxOfTheMoonAgreesWithSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    for (const ParallaxReference& r : kParallaxReference)
        dates.push_back(r.tt);
    const std::string element = R"({"type": "EquatorialHorizontalParallax", "unit": ["Rad"], "models": )" +
                                jsonList(oneValueModelNames({kLightTime, kAberration, kDeflection})) + "}";
    // The engine query puts the observer at the target itself, so neither the place nor the frame
    // named in the request may influence the value. The list varies both: a ground site, the
    // Earth, Mars and even the Moon.
    const struct {
        const char* frame;
        std::string observer;
    } observers[] = {
        {"LocalCelestiodeticENU", kSiteJson},
        {"BCRF", "399"},
        {"TrueOfDate", "499"},
        {"BodyFixed", "301"},
    };
    // Holds the values of the first observer in the list, against which the later ones are
    // compared.
    std::vector<double> first;
    for (const auto& o : observers) {
        SCOPED_TRACE(o.observer);
        const auto table =
            computeRequest(oneValueEngine(), oneValueRequest(R"("id": [301])", o.frame, o.observer, element, dates));
        ASSERT_EQ(table.columns.back().size(), dates.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const double parallax = valueOf(table.columns.back()[i]);
            // The sine of the equatorial horizontal parallax is the Earth's equatorial radius over
            // the distance. For 384400 km this gives 6378.1366 / 384400 = 0.016592, an angle of
            // 0.016593 rad or about 0.951 degrees.
            const double expected = std::asin(6378.1366 / kParallaxReference[i].distanceKm);
            // At the Moon's distance 1e-9 rad corresponds to roughly 23 m: the relative error 1e-9
            // / 0.0166 is 6e-8, times 384400 km.
            EXPECT_NEAR(parallax, expected, 1e-9) << dates[i];
            worst = std::max(worst, std::fabs(parallax - expected));
            // During the first observer the vector is still shorter than the date list, so each
            // value is appended. From the second observer on it is full and the value at the same
            // index is compared instead.
            if (first.size() < dates.size())
                first.push_back(parallax);
            else
                EXPECT_TRUE(sameBits(parallax, first[i])) << "the request's observer changed the value";
        }
        // The frame is part of the key because a property recorded again under the same key
        // replaces the earlier one. The frames in the list differ, so each observer keeps its own
        // worst error in the test report.
        RecordProperty(std::string("worstRad_") + o.frame, formatted(worst));
    }
}

// Recomputes the light time with the model alone and checks the output's unit conversion in
// seconds and minutes.
TEST(OneValueOutputs, LightTimeIsTheModelsDaysInSeconds)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = oneValueDates();
    const AppliedModel models = oneValueModels(engine, {kLightTime});
    // The same type appears twice in one table, first with its default unit and then in minutes,
    // which gives the columns at index 1 and 2.
    const auto table = computeRequest(
        engine, oneValueRequest(R"("id": [499])", "LocalCelestiodeticENU", kSiteJson,
                                R"({"type": "LightTime", "models": )" + jsonList(oneValueModelNames({kLightTime})) +
                                    R"(}, {"type": "LightTime", "unit": ["Minute"], "models": )" +
                                    jsonList(oneValueModelNames({kLightTime})) + "}",
                                dates));
    ASSERT_EQ(table.columns.size(), 3u);
    // This must be the same place as kSiteJson, or the exact comparison below fails. Its frame is
    // BCRF while the request asks for local axes, so the test also shows that the light time does
    // not depend on the frame.
    const Observer site(Place(earthPlace(2.5, 48.0, 0.1)), Frame(BCRF{}));
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const JulianDay<double, TT> t({dates[i], 0.0}, TT());
        // The request's dates are TT but the model is given TDB. The conversion takes its TT-TDB
        // model from the same AppliedModel as the request, so that both start from the same
        // instant.
        const JulianDay<double, TDB> tdb = convertTimeScale(t, TDB(), models.getSafeGeocentricTTmTDB());
        const ScalarQuantity<double, Day> days = models.getSafeLightTimeTravel().compute(
            tdb, Place(NaifIdBody(499)), site, engine, models, LightTimeTravel::Mode::ObserverReceives);
        const auto& seconds = std::get<ElapsedTime<double>>(table.columns[1][i]);
        EXPECT_EQ(seconds.getUnit().getUnit(), Unit::eUnit::Second);
        // Exact equality works because the expected value is the model's number of days times
        // 86400 in a single multiplication. A light time of 0.005 day gives 432 s here and 7.2 in
        // the minutes column.
        EXPECT_EQ(std::get<double>(seconds.getValue()), 86400.0 * days.data()) << dates[i];
        // Mars is between 3 and 22 light-minutes away.
        const auto& minutes = std::get<ElapsedTime<double>>(table.columns[2][i]);
        EXPECT_EQ(minutes.getUnit().getUnit(), Unit::eUnit::Minute);
        // Minutes get a tolerance of about 1.4e-9 because a conversion by way of seconds may round
        // differently from one multiplication by 1440.
        EXPECT_NEAR(std::get<double>(minutes.getValue()), 1440.0 * days.data(), 1e-12 * 1440.0);
        EXPECT_GT(std::get<double>(minutes.getValue()), 3.0);
        EXPECT_LT(std::get<double>(minutes.getValue()), 23.0);
    }
    EXPECT_EQ(table.formats[1], std::vector<std::string>{"%11.4fN"});
}

// ---------------------------------------------------------------- checks per call and per date

const tablegenerator::BoundDates kBounds{JulianDay<double, TT>({2451545.0, 0.0}, TT()),
                                         JulianDay<double, TT>({2451545.0, 0.0}, TT())};

// Separates two kinds of checks. Those made once per call must fail even when there is nothing to
// compute; those made per date must let an empty list pass and fail with the first date.
TEST(OneValueOutputs, ChecksOncePerCallFailAlsoForAnEmptyDateList)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    // An engine that has been given no data, so that looking for an ephemeris provider fails.
    Ambrix bare;
    // Air mass and sub-solar point models are left out on purpose; two of the rows below expect
    // the error their absence causes.
    const AppliedModel models = oneValueModels(engine, {kLightTime, kSubObserver, kEquationOfTime});
    const VectorDates none;
    const VectorDates one = ttDates({2451545.0});
    const Observer site = siteObserver(Frame(LocalCelestiodeticENU{}));
    const Observer bcrfSite = siteObserver(Frame(BCRF{}));
    // Each row gives the expected start of the error text for an empty list and for one date. "?"
    // accepts any error text, for messages that are not pinned, and an empty text means that no
    // error may occur.
    const struct {
        const char* name;
        const char* element;
        Place target;
        // A reference, so the observers must outlive the table. They are locals declared before
        // it, or the namespace-level geocentre.
        const Observer& observer;
        bool bareEngine;
        std::string message; // for an empty list; "" when it computes
        std::string oneDate; // for one date
    } rows[] = {
        // Once per call.
        {"equation of time of the Moon", R"({"type": "EquationOfTime"})", Place(NaifIdBody(301)), site, false,
         "type 'EquationOfTime' requires the 'id' 10, but provided 'id' is (301)",
         "type 'EquationOfTime' requires the 'id' 10, but provided 'id' is (301)"},
        {"body radius along a ring axis", R"({"type": "AngularRadius", "axis": "MajorEllipsis"})",
         Place(NaifIdBody(301)), site, false, "Axis of a body should be equatorial or polar",
         "Axis of a body should be equatorial or polar"},
        {"diameter along a ring axis", R"({"type": "AngularDiameter", "axis": "MinorEllipsis"})",
         Place(NaifIdBody(499)), site, false, "Axis of a body should be equatorial or polar",
         "Axis of a body should be equatorial or polar"},
        {"ring constant missing", R"({"type": "AngularRadius", "axis": "MajorEllipsis", "ring": "BODY699_RING_B"})",
         Place(NaifIdBody(699)), site, false, "?", "?"},
        {"ring constant of one value",
         R"({"type": "AngularRadius", "axis": "MajorEllipsis", "ring": "BODY699_RING_SHORT"})", Place(NaifIdBody(699)),
         site, false, "?", "?"},
        {"no ephemeris provider", R"({"type": "EquatorialHorizontalParallax"})", Place(NaifIdBody(301)), site, true,
         "No available provider  (DataManager::getProvider)", "No available provider  (DataManager::getProvider)"},
        {"no ephemeris provider, radius", R"({"type": "AngularRadius"})", Place(NaifIdBody(301)), site, true,
         "No available provider  (DataManager::getProvider)", "No available provider  (DataManager::getProvider)"},
        {"illuminated fraction of a star", R"({"type": "IlluminatedFraction"})", Place(StarId{}), site, false,
         "The place ", "The place "},
        // Once per date.
        {"parallactic angle in BCRF", R"({"type": "ParallacticAngle"})", Place(NaifIdBody(301)), bcrfSite, false, "",
         "Computation of the parallactic angle requires that the frame of the terrestrial observer is the frame "
         "TrueOfDate"},
        {"phase of the Sun", R"({"type": "Phase"})", Place(NaifIdBody(10)), site, false, "",
         "Phase of the Sun is not computable"},
        {"terminator of the Sun", R"({"type": "AngularDistanceFromCenterToTerminator"})", Place(NaifIdBody(10)), site,
         false, "", "Phase of the Sun is not computable"},
        {"ring with a body axis", R"({"type": "AngularRadius", "ring": "BODY699_RING_A"})", Place(NaifIdBody(699)),
         site, false, "", "Axis of a ring should be the major or minor axis"},
        {"ring diameter with a body axis", R"({"type": "AngularDiameter", "ring": "BODY699_RING_A", "axis": "Polar"})",
         Place(NaifIdBody(699)), site, false, "", "Axis of a ring should be the major or minor axis"},
        {"no sub-solar point model", R"({"type": "SubSolarPointPositionAngle"})", Place(NaifIdBody(499)), site, false,
         "", "A SubSolarPoint model should be provided."},
        {"no air-mass model", R"({"type": "AirMass"})", Place(NaifIdBody(10)), site, false, "",
         "A AirMass model should be provided."},
        {"observer without a place on a body", R"({"type": "LocalApparentSiderealTime"})", Place(NaifIdBody(499)),
         geocentre, false, "", "The observer should have a celestiodetic position"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Ambrix& eng = r.bareEngine ? bare : engine;
        // One operand is a temporary, so the conditional yields a new object, a copy of the models
        // in the usual case. Binding it to a const reference keeps it alive until the end of the
        // loop body.
        const AppliedModel& applied = r.bareEngine ? AppliedModel() : models;
        const auto output = readOutput(r.element);
        // The same configured output serves both calls, so a failure with the empty list must not
        // prevent the call with one date from reporting its own error.
        for (const bool empty : {true, false}) {
            const std::string& expected = empty ? r.message : r.oneDate;
            VectorResultComputation result;
            const std::string message = messageOf(
                [&] { output->vcomputeobs(eng, empty ? none : one, kBounds, r.target, r.observer, applied, result); });
            if (expected == "?") {
                EXPECT_NE(message, "") << "empty " << empty;
            } else {
                // Only the beginning is compared, which leaves room for variable text after it,
                // such as the description that follows "The place ".
                EXPECT_EQ(message.substr(0, expected.size()), expected) << "empty " << empty << ": " << message;
                // Needed for the rows that expect success: the prefix of length zero equals "" for
                // any message, so without this line an unexpected error would pass.
                EXPECT_EQ(message.empty(), expected.empty()) << "empty " << empty;
            }
            // Success still adds the column, just without cells, so a table without dates keeps
            // its layout. Only the empty list gets here when the expectations hold, since each row
            // expects an error for one date.
            if (message.empty()) {
                ASSERT_EQ(result.columns.size(), 1u);
                EXPECT_TRUE(result.columns[0].cells.empty());
            } else {
                // A failing call must leave the result as it was, not with a column half filled.
                EXPECT_TRUE(result.columns.empty());
            }
        }
    }
}

// Covers what the outputs accept: tables with and without a target, the units of each kind, star
// targets, and the sexagesimal form of an angle.
TEST(OneValueOutputs, TargetsAndUnits)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = {2451545.0, 2459000.25};
    const std::string gmst = R"({"type": "GreenwichMeanSiderealTime", "unit": ["Rad"]})";
    const auto without = computeRequest(engine, oneValueRequest("", "BCRF", "399", gmst, dates));
    // The sidereal time at Greenwich has no use for a body, so adding one to the request must not
    // change a single bit.
    const auto withBody = computeRequest(engine, oneValueRequest(R"("id": [499])", "BCRF", "399", gmst, dates));
    ASSERT_EQ(without.columns.back().size(), dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i)
        EXPECT_TRUE(sameBits(valueOf(without.columns.back()[i]), valueOf(withBody.columns.back()[i])));

    // The error text lists the permitted units in this order, so adding or moving a unit for
    // angles means changing this text too.
    const std::string angleList = "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, "
                                  "HM12, HM24, DM360, DM180, Hour, Hour24, Second";
    // Request-level refusals: types that need an observer used without a target, units of the
    // wrong kind, and a light time without its model. The target is the JSON text of the "id" key,
    // or empty for none.
    const struct {
        std::string target;
        std::string element;
        std::string message;
    } rows[] = {
        {"", R"({"type": "Phase"})", "type 'Phase' should be related to an observer"},
        {"", R"({"type": "LightTime"})", "type 'LightTime' should be related to an observer"},
        {"", R"({"type": "AirMass"})", "type 'AirMass' should be related to an observer"},
        {"", R"({"type": "GreenwichMeanSiderealTime", "unit": ["Km"]})", "Unit Km is not in the list " + angleList},
        {R"("id": [499])",
         R"({"type": "LightTime", "unit": ["Deg"], "models": )" + jsonList(oneValueModelNames({kLightTime})) + "}",
         "Unit Deg is not in the list HMS, HM, Day, Hour, Minute, Second"},
        {R"("id": [499])", R"({"type": "LightTime"})", "A Aberration-LightTime model should be provided."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        const std::string message =
            messageOf([&] { computeRequest(engine, oneValueRequest(r.target, "BCRF", "399", r.element, dates)); });
        EXPECT_EQ(message.substr(0, r.message.size()), r.message) << message;
        EXPECT_FALSE(message.empty());
    }

    // A star target is refused also by the types that ignore their target.
    const AppliedModel models = oneValueModels(engine);
    // Calls the outputs directly with a star as place. IlluminatedFraction is not in the list
    // because a star gives it a different message, which the per-call test above expects to begin
    // with "The place ".
    for (const char* type : {"GreenwichMeanSiderealTime", "Phase", "LightTime", "AngularRadius"}) {
        VectorResultComputation result;
        EXPECT_EQ(messageOf([&] {
                      readOutput(R"({"type": ")" + std::string(type) + "\"}")
                          ->vcomputeobs(engine, ttDates(dates), kBounds, Place(StarId{}), geocentre, models, result);
                  }),
                  "type '" + std::string(type) + "' should be not have a star as target");
        EXPECT_TRUE(result.columns.empty());
    }

    // An unsuitable unit fails also without dates, through the sample cell.
    for (const char* element :
         {R"({"type": "EarthRotationAngle", "unit": ["AU"]})", R"({"type": "LightTime", "unit": ["Rad"]})"}) {
        // The date list is empty, so no real value is converted. The error must come while the
        // column is being set up, and it must leave no column behind.
        VectorResultComputation result;
        EXPECT_NE(messageOf([&] {
                      readOutput(element)->vcomputeobs(engine, {}, kBounds, Place(NaifIdBody(499)), geocentre, models,
                                                       result);
                  }),
                  "")
            << element;
        EXPECT_TRUE(result.columns.empty());
    }
    // "HMS" prints sexagesimal hours.
    const auto hms = computeRequest(
        engine, oneValueRequest("", "BCRF", "399", R"({"type": "GreenwichMeanSiderealTime", "unit": ["HMS"]})", dates));
    // In this unit the angle holds an AngleXMSRaw instead of a double. valueOf would throw on such
    // a cell, so the test looks at the variant itself.
    const auto& cell = std::get<Angle<double>>(hms.columns.back()[0]);
    EXPECT_EQ(cell.getUnit().getUnit(), Unit::eUnit::HMS);
    EXPECT_TRUE(std::holds_alternative<AngleXMSRaw>(cell.getValue()));
}

// Shows which rotation types depend on the UT1-TT model, that the model is looked for only when
// there is a date to compute, and that the local sidereal time does not depend on the target.
TEST(OneValueOutputs, RotationTypesAndTheirUT1Model)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    // Without a UT1-TT model only the equation of the equinoxes computes; for no date every type does.
    const AppliedModel noUT1(engine.getModels({kCollection, kTTmTDB}));
    const VectorDates one = ttDates({2451545.0});
    // The flag tells whether the type must fail for a date when the model set has no UT1-TT model.
    const struct {
        const char* type;
        bool needsUT1;
    } rows[] = {{"EarthRotationAngle", true},
                {"EquationOfTheEquinoxes", false},
                {"EquationOfTheOrigins", true},
                {"GreenwichMeanSiderealTime", true},
                {"GreenwichApparentSiderealTime", true},
                {"LocalApparentSiderealTime", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        const auto output = readOutput(R"({"type": ")" + std::string(r.type) + "\"}");
        for (const bool empty : {true, false}) {
            VectorResultComputation result;
            const std::string message = messageOf([&] {
                output->vcomputeobs(engine, empty ? VectorDates{} : one, kBounds, Place(NaifIdBody(499)),
                                    siteObserver(Frame(LocalCelestiodeticENU{})), noUT1, result);
            });
            // Only the combination of a date and a type that needs UT1 may fail. The whole text is
            // compared, so an empty expectation also rules out any other error.
            EXPECT_EQ(message, !empty && r.needsUT1 ? "A TimeScale-UT1mTT model should be provided." : "");
        }
    }
    // The local sidereal time ignores its target: any body gives the same bits.
    const std::vector<double> dates = oneValueDates();
    std::vector<double> first;
    // The Sun, the Moon and Jupiter as targets. The first one fills the reference values and the
    // others are compared with it, in the same way as in the parallax test.
    for (const char* target : {R"("id": [10])", R"("id": [301])", R"("id": [599])"}) {
        const auto table =
            computeRequest(engine, oneValueRequest(target, "LocalCelestiodeticENU", kSiteJson,
                                                   R"({"type": "LocalApparentSiderealTime", "unit": ["Rad"]})", dates));
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const double v = valueOf(table.columns.back()[i]);
            // The angle is reduced to one turn, with zero included and the full turn excluded.
            EXPECT_GE(v, 0.0);
            EXPECT_LT(v, 2 * std::numbers::pi);
            if (first.size() < dates.size())
                first.push_back(v);
            else
                EXPECT_TRUE(sameBits(v, first[i])) << target;
        }
    }
}

// Puts phase and illuminated fraction into one table with the same models and checks the geometric
// relation between them for the Moon, Mars and Venus.
TEST(OneValueOutputs, IlluminatedFractionFollowsThePhase)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<double> dates = oneValueDates();
    const std::string models = R"(, "models": )" + jsonList(oneValueModelNames({kLightTime}));
    for (const char* target : {R"("id": [301])", R"("id": [499])", R"("id": [299])"}) {
        SCOPED_TRACE(target);
        const auto table =
            computeRequest(oneValueEngine(), oneValueRequest(target, "LocalCelestiodeticENU", kSiteJson,
                                                             R"({"type": "Phase", "unit": ["Rad"])" + models +
                                                                 R"(}, {"type": "IlluminatedFraction")" + models + "}",
                                                             dates));
        ASSERT_EQ(table.columns.size(), 3u);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const double phase = valueOf(table.columns[1][i]);
            const double k = std::get<double>(table.columns[2][i]);
            EXPECT_GE(phase, 0.0);
            EXPECT_LE(phase, std::numbers::pi);
            // A phase angle of 0 gives 1 (fully lit), pi/2 gives 0.5 and pi gives 0. The tolerance
            // of 1e-15 leaves only a few rounding steps for values near 1.
            EXPECT_NEAR(k, (1 + std::cos(phase)) / 2, 1e-15) << dates[i];
        }
    }
}

// ------------------------------------------------------------------ axis and ring keys

TEST(OneValueOutputs, AxisAndRingKeys)
{
    // An empty message means the element must be readable, "?" that reading must fail with some
    // text. For failing rows the axis and ring fields are only fillers and are not compared.
    const struct {
        const char* element;
        Axis axis;
        // Keeps an absent key (nullopt) apart from a key with an empty text. Both compute the
        // body, but only the second one is written back as a "ring" key.
        std::optional<std::string> ring;
        std::string message;
    } rows[] = {
        {R"({"type": "AngularRadius"})", Axis::Equatorial, std::nullopt, ""},
        {R"({"type": "AngularRadius", "axis": "Polar"})", Axis::Polar, std::nullopt, ""},
        {R"({"type": "AngularDiameter", "axis": "MinorEllipsis", "ring": "BODY699_RING_A"})", Axis::MinorEllipsis,
         "BODY699_RING_A", ""},
        {R"({"type": "AngularDiameter", "ring": ""})", Axis::Equatorial, "", ""},
        {R"({"type": "AngularDiameter", "axis": "polar"})", Axis::Equatorial, std::nullopt,
         "The value of the key 'axis' for the type: AngularDiameter, is unknown. Possible value are [ 'Equatorial', "
         "'MajorEllipsis', 'MinorEllipsis', 'Polar' ]"},
        {R"({"type": "AngularRadius", "axis": 1})", Axis::Equatorial, std::nullopt, "?"},
        {R"({"type": "AngularRadius", "ring": 699})", Axis::Equatorial, std::nullopt, "?"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        std::shared_ptr<tablegenerator::OutputBase> output;
        // When reading throws, the assignment does not happen and the pointer stays null, so the
        // loop must leave the row before using it.
        const std::string message = messageOf([&] { output = readOutput(r.element); });
        if (r.message == "?") {
            EXPECT_NE(message, "");
            continue;
        }
        EXPECT_EQ(message, r.message);
        if (!message.empty())
            continue;
        // The accessors for axis and ring belong to this class, not to OutputBase, hence the cast;
        // the ASSERT stops the test before a null pointer is used.
        const auto axis = std::dynamic_pointer_cast<tablegenerator::OutputAngularAxis>(output);
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->getAxis(), r.axis);
        EXPECT_EQ(axis->getRing(), r.ring);
        // Written and read back: the same choice; "axis" is always written.
        ConfigWriter writer;
        output->saveConfig(writer);
        std::ostringstream text;
        text << writer;
        // The search text includes the writer's spacing around the colon, so a change in the
        // output style of ConfigWriter would fail here although the content is right.
        EXPECT_NE(text.str().find(R"("axis" : ")"), std::string::npos) << text.str();
        // The ring key must appear exactly when the optional has a value, which includes the empty
        // text.
        EXPECT_EQ(text.str().find(R"("ring")") != std::string::npos, r.ring.has_value()) << text.str();
        const auto again = std::dynamic_pointer_cast<tablegenerator::OutputAngularAxis>(readOutput(text.str()));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getAxis(), r.axis);
        EXPECT_EQ(again->getRing(), r.ring);
    }

    // An empty ring text computes the body; a copy of the output computes on its own.
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const AppliedModel models = oneValueModels(engine, {kLightTime});
    const VectorDates dates = ttDates({2451545.0, 2455197.0});
    const auto emptyRing = readOutput(R"({"type": "AngularRadius", "ring": "", "unit": ["Rad"]})");
    // Declared outside the inner block so that it outlives the object it is copied from. If the
    // copied value function still referred to the original, the computation below would use a
    // destroyed object.
    std::unique_ptr<tablegenerator::OutputAngularAxis> copy;
    {
        const auto original = std::dynamic_pointer_cast<tablegenerator::OutputAngularAxis>(
            readOutput(R"({"type": "AngularRadius", "unit": ["Rad"]})"));
        copy = std::make_unique<tablegenerator::OutputAngularAxis>(*original);
    }
    // Both outputs write into the same result. Each call appends its column, so index 0 belongs to
    // the empty ring text and index 1 to the copy.
    VectorResultComputation result;
    emptyRing->vcomputeobs(engine, dates, kBounds, Place(NaifIdBody(301)), geocentre, models, result);
    copy->vcomputeobs(engine, dates, kBounds, Place(NaifIdBody(301)), geocentre, models, result);
    // Without a usable ring name the body's equatorial radius is expected from both outputs,
    // because neither element has an "axis" key.
    const auto expected =
        engine.getAppAngularRadius(dates, Place(NaifIdBody(301)), geocentre, Radian(), Axis::Equatorial, models);
    ASSERT_EQ(result.columns.size(), 2u);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(valueOf(result.columns[0].cells[i]), expected[i].data());
        EXPECT_EQ(valueOf(result.columns[1].cells[i]), expected[i].data());
    }
    // Unconfigured, the value function is not installed yet.
    const tablegenerator::OutputAngularAxis unconfigured("AngularRadius", {}, {});
    EXPECT_THROW(unconfigured.vcomputeobs(engine, dates, kBounds, Place(NaifIdBody(301)), geocentre, models, result),
                 std::bad_function_call);
}

} // namespace
} // namespace ambrix::test
