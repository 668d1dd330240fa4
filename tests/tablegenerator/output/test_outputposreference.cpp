// The outputs relative to a reference body (tangent-plane offsets, plane
// distance and azimuth, longitude and latitude differences) and the engine
// queries under them: worked cases on bodies at fixed directions, then the
// DE405 data against Skyfield + ERFA + astropy (relativereference.inc).
#include "fixedplaces.h"

#include "base/execution.h"
#include "base/projtan.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/output/outputposreference.h"
#include "tablegenerator/tablegenerator.h"
#include "tablegenerator/tablegeneratorfactory.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
// Multiplying radians by this gives arcseconds, about 206264.806 for one radian; dividing goes
// back.
constexpr double kArcsec = 180.0 * 3600.0 / kPi; // arcseconds per radian
constexpr double kInf = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------ fixed directions

constexpr int kReference = kFixedReference;
constexpr int kTarget = kFixedTarget;

// Gives the stored number in the angle's own unit, so the expected values in the tests have to be
// written in the unit of the output.
double valueOf(const Angle<double>& a) { return std::get<double>(a.getValue()); }

// The two printed values of a plane or difference cell.
std::array<double, 2> pairOf(const ResultCell& cell)
{
    // A longitude and latitude difference is an alternative of the cell itself, while the two
    // plane forms sit inside a Pos. The difference therefore has to be tried first, before the
    // cell is read as a Pos.
    if (const auto* diff = std::get_if<tablegenerator::DiffLonLat>(&cell))
        return {valueOf(diff->getFirstAngle()), valueOf(diff->getSecondAngle())};
    const Pos<double>& pos = std::get<Pos<double>>(cell);
    if (const auto* plane = std::get_if<Pos<double>::PlaneCartesian>(&pos.getPos()))
        return {valueOf(plane->getFirstAngle()), valueOf(plane->getSecondAngle())};
    // The last form is taken without a test: std::get throws if the cell holds something else, for
    // instance a date or a spherical position.
    const auto& polar = std::get<Pos<double>::PlaneDistAz>(pos.getPos());
    return {valueOf(polar.getFirstAngle()), valueOf(polar.getSecondAngle())};
}

// The two printed values of the single cell of output at one date.
std::array<double, 2> cellOf(const std::string& element, int target, double refLon, double refLat, double lon,
                             double lat, const Frame& frame = Frame(BCRF{}))
{
    // Runs one output directly on an engine with the reference and the target at the given
    // directions in degrees, seen from body 399. One date is enough because the directions do not
    // change.
    const auto engine = fixedEngine(refLon, refLat, lon, lat);
    VectorResultComputation result;
    const tablegenerator::BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    readOutput(element)->vcomputeobs(*engine, {tt(2451545.0)}, bounds, Place(NaifIdBody(target)),
                                     Observer(NaifIdBody(399), frame), fixedModels(*engine), result);
    // EXPECT_EQ records a failure and goes on, so the cell is then fetched with at(), which throws
    // on a missing column instead of reading past the end.
    EXPECT_EQ(result.columns.size(), 1u);
    EXPECT_EQ(result.columns.at(0).cells.size(), 1u);
    return pairOf(result.columns.at(0).cells.at(0));
}

TEST(ReferenceOutputs, WorkedValuesOnFixedDirections)
{
    // The gnomonic formulas at a tangent point of latitude 30 degrees.
    const double d = std::pow(std::sin(30 * kDeg), 2) + std::pow(std::cos(30 * kDeg), 2) * std::cos(1 * kDeg);
    // Reference and target share the latitude of 30 degrees and lie one degree apart in longitude.
    // The offset to the east is about 3117.9 arcseconds, less than 3600 because the meridians
    // converge.
    const double xEast = std::cos(30 * kDeg) * std::sin(1 * kDeg) / d * kArcsec;
    // The parallel is curved in the tangent plane, so the target appears about 13.6 arcseconds
    // north although the latitudes are equal. This is why the azimuth expected below is 89.749995
    // and not 90 degrees.
    const double yEast = std::sin(30 * kDeg) * std::cos(30 * kDeg) * (1 - std::cos(1 * kDeg)) / d * kArcsec;
    // The projection gives the tangent of the separation: 3600.365585 arcseconds for one degree
    // and not 3600.
    const double tan1 = std::tan(1 * kDeg) * kArcsec;
    // The elements name the reference body as 1000 in their text, so this number has to stay equal
    // to kFixedReference.
    const char* cart = R"({"type": "PosPlaneCartesian", "reference": 1000})";
    const char* distAz = R"({"type": "PosPlaneDistAz", "reference": 1000})";
    const char* distAz360 = R"({"type": "PosPlaneDistAz", "reference": 1000, "unit": ["Deg", "Deg360"]})";
    const char* diff = R"({"type": "PosDiffDeltaLonLat", "reference": 1000})";
    const char* diff180 = R"({"type": "PosDiffDeltaLonLat", "reference": 1000, "unit": ["Deg180", "Arcsec"]})";
    const char* diff360 = R"({"type": "PosDiffDeltaLonLat", "reference": 1000, "unit": ["Deg360", "Deg"]})";
    // Expected values are in the units of the element. The differences are plain ones, with no
    // cosine of the latitude: 0.5 degree at latitude 20 gives 1800 arcseconds. From -179.9 to
    // 179.9 the raw 359.8 degrees is reduced to -0.2, or -720 arcseconds, whereas "Deg360" keeps
    // 359.8.
    const struct {
        const char* element;
        double refLon, refLat, lon, lat;
        // A tolerance of zero asks for the exact value. A negative one is a marker: both values
        // must be infinite, and first and second are ignored.
        double first, second, tolerance;
    } cases[] = {
        // tangent-plane offsets
        {cart, 0, 30, 0, 31, 0.0, 3600.365585, 1e-6},
        {cart, 0, 30, 0, 31, 0.0, tan1, 1e-9},
        {cart, 0, 30, 1, 30, xEast, yEast, 1e-9},
        {cart, 0, 30, -1, 30, -xEast, yEast, 1e-9},
        {cart, 0, 0, 45, 0, 206264.80624709636, 0.0, 1e-6}, // the tangent, not 162000
        {cart, 0, 30, 0, 30, 0.0, 0.0, 0.0},
        {cart, 0, 0, 120, 0, 0.0, 0.0, -1}, // beyond 90 degrees: infinite
        // an offset of -0.5 degree (the tangent) wraps to 359.5
        {R"({"type": "PosPlaneCartesian", "reference": 1000, "unit": ["Deg360", "Deg360"]})", 0, 0,
         -std::atan(0.5 * kDeg) / kDeg, 0, 359.5, 0.0, 1e-9},
        // plane distance and azimuth
        {distAz, 0, 30, 0, 31, tan1, 0.0, 1e-9},
        {distAz, 0, 30, 1, 30, std::hypot(xEast, yEast), 89.749995, 1e-6},
        {distAz, 0, 30, -1, 30, std::hypot(xEast, yEast), -89.749995, 1e-6},
        {distAz, 0, 30, 0, 29, tan1, 180.0, 1e-9}, // 180, not -180
        {distAz360, 0, 30, -1, 30, std::hypot(xEast, yEast) / 3600.0, 270.250005, 1e-6},
        {distAz, 0, 30, 0, 30, 0.0, 0.0, 0.0},
        // longitude and latitude differences
        {diff, 9.5, 20.25, 10, 20, 1800.0, -900.0, 1e-6},
        {diff, 10, 20, 9.5, 20.25, -1800.0, 900.0, 1e-6},
        {diff, 10, 20, 10, 20, 0.0, 0.0, 1e-9},
        // either side of 12 h: the longitude difference reduced by whole turns
        {diff, -179.9, 5, 179.9, 5, -720.0, 0.0, 1e-6},
        {diff180, -179.9, 5, 179.9, 5, -0.2, 0.0, 1e-9},
        {diff360, -179.9, 5, 179.9, 5, 359.8, 0.0, 1e-9},
        {diff180, 179.9, 5, -179.9, 5, 0.2, 0.0, 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " ref " + std::to_string(c.refLon) + " " + std::to_string(c.refLat) +
                     " target " + std::to_string(c.lon) + " " + std::to_string(c.lat));
        const auto v = cellOf(c.element, kTarget, c.refLon, c.refLat, c.lon, c.lat);
        // Infinite values need their own comparison, because the difference of two infinities is
        // not a number and cannot meet a tolerance.
        if (c.tolerance < 0) {
            EXPECT_EQ(v[0], kInf);
            EXPECT_EQ(v[1], kInf);
            continue;
        }
        EXPECT_NEAR(v[0], c.first, c.tolerance);
        EXPECT_NEAR(v[1], c.second, c.tolerance);
    }
    // The reference itself as target: exact zeros, no projection.
    const auto same = cellOf(cart, kReference, 12, 34, 0, 0);
    // The target has the same body number as the reference, and its direction is neither zero nor
    // symmetrical, so exact zeros cannot come from convenient coordinates.
    EXPECT_EQ(same[0], 0.0);
    EXPECT_EQ(same[1], 0.0);
    // The table accepts 180 within a tolerance; here the value has to be exactly 180, the closed
    // end of the range.
    EXPECT_EQ(cellOf(distAz, kTarget, 0, 30, 0, 29)[1], 180.0);
    const auto sameDiff = cellOf(diff, kReference, 12, 34, 0, 0);
    EXPECT_EQ(sameDiff[0], 0.0);
    EXPECT_EQ(sameDiff[1], 0.0);
    // A direction that is not a number: the target's is projected as beyond
    // the plane (infinite), the reference's leaves not-a-number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the latitude is not a number, which is enough to affect both plane coordinates.
    const auto nanTarget = cellOf(cart, kTarget, 0, 0, 0, nan);
    EXPECT_EQ(nanTarget[0], kInf);
    EXPECT_EQ(nanTarget[1], kInf);
    const auto nanReference = cellOf(cart, kTarget, 0, nan, 0, 0);
    EXPECT_TRUE(std::isnan(nanReference[0]));
    EXPECT_TRUE(std::isnan(nanReference[1]));
    // More than 90 degrees away: infinite, for the distance too.
    const auto far = cellOf(distAz, kTarget, 0, 0, 120, 0);
    EXPECT_EQ(far[0], kInf);
    // Both plane coordinates are infinite here, and atan2 of two positive infinities is 45
    // degrees. The azimuth beyond the plane is thus finite but says nothing about the real
    // direction.
    EXPECT_EQ(far[1], 45.0);
}

TEST(ReferenceOutputs, EngineQueriesOnFixedDirections)
{
    // The directions lie on either side of 180 degrees in longitude: 179 - (-179) = 358 is reduced
    // to -2. The latitude difference is simply 40 - 10 = 30.
    const auto engine = fixedEngine(-179.0, 10.0, 179.0, 40.0);
    const AppliedModel models = fixedModels(*engine);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const Place target{NaifIdBody(kTarget)}, reference{NaifIdBody(kReference)};
    // Degree form: into [-180, 180).
    TupleAngleQuantity<double, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<double, DegreeRaw<9>, DegreeRaw<9>>>
        degrees;
    engine->getPosDiffDelta(tt(2451545.0), target, reference, geocentre, models, degrees);
    EXPECT_NEAR(degrees.cvalue<0>(), -2.0, 1e-12);
    EXPECT_NEAR(degrees.cvalue<1>(), 30.0, 1e-12);
    // Radian forms: the longitude difference reduced the same way.
    using DiffRad = TupleAngleQuantity<double, Radian, Radian, SpecializeDiffLonLat<double, Radian, Radian>>;
    // This variant fills an optional, so its presence is asserted before it is dereferenced.
    std::optional<DiffRad> radians;
    engine->getPosDiffDelta(tt(2451545.0), target, reference, geocentre, models, radians);
    ASSERT_TRUE(radians.has_value());
    EXPECT_NEAR(radians->cvalue<0>(), -2.0 * kDeg, 1e-14);
    EXPECT_NEAR(radians->cvalue<1>(), 30.0 * kDeg, 1e-14);
    // The list variant gives one value per date. The bodies do not move, so the second date must
    // give exactly the value of the single query above.
    const auto list = engine->getPosDiffDelta(VectorDates{tt(2451545.0), tt(2451546.0)}, target, reference,
                                              geocentre, Radian(), models);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].cvalue<0>(), radians->cvalue<0>());
    EXPECT_TRUE(engine->getPosDiffDelta(VectorDates{}, target, reference, geocentre, Radian(), models).empty());

    // Exactly +180 degrees is -180 in the degree form.
    const auto opposite = fixedEngine(0.0, 0.0, 180.0, 0.0);
    // The same output variable is used again, so the value -2 from the earlier query has to be
    // overwritten. The range is half open: +180 is outside and becomes -180.
    opposite->getPosDiffDelta(tt(2451545.0), target, reference, geocentre, fixedModels(*opposite), degrees);
    EXPECT_EQ(degrees.cvalue<0>(), -180.0);

    // Single-date plane form: distance and azimuth in radians.
    const auto north = fixedEngine(0.0, 30.0, 1.0, 30.0);
    // The type of the output argument selects distance and azimuth as the plane form. The azimuth
    // comes in radians and is divided by kDeg to meet the same 89.749995 degrees as in the worked
    // table.
    TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneDistAz<double, Radian, Radian>> polar;
    north->getPosPlane(tt(2451545.0), NaifIdBody(kTarget), NaifIdBody(kReference), geocentre, ProjTan<double>(),
                       fixedModels(*north), polar);
    EXPECT_NEAR(polar.cvalue<1>() / kDeg, 89.749995, 1e-6);

    // Residuals, observed minus computed, at a computed latitude of 60 degrees.
    const auto sixty = fixedEngine(0.0, 0.0, 20.0, 60.0);
    // The computed direction is (20, 60) degrees, so the residuals are 0.01 and 0.002. The scaled
    // longitude is 0.01 * cos 60 = 0.005. Taking the cosine at the observed latitude 60.002 would
    // change it by about 3e-7, far more than the tolerance of 1e-12.
    const PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat> observed(20.01, 60.002);
    const auto plain = sixty->getPosResidual(tt(2451545.0), observed, Residual::Longitude, NaifIdBody(kTarget),
                                             geocentre, fixedModels(*sixty));
    const auto scaled = sixty->getPosResidual(tt(2451545.0), observed, Residual::LongitudeCosLatitude,
                                              NaifIdBody(kTarget), geocentre, fixedModels(*sixty));
    EXPECT_NEAR(plain.cvalue<0>(), 0.01, 1e-12);
    EXPECT_NEAR(plain.cvalue<1>(), 0.002, 1e-12);
    EXPECT_NEAR(scaled.cvalue<0>(), 0.005, 1e-12);
    // The scaling concerns the longitude alone, so the latitude residual must be identical in both
    // kinds.
    EXPECT_EQ(scaled.cvalue<1>(), plain.cvalue<1>());
    // The cast produces a value that is neither of the two kinds used above, and the query has to
    // refuse it instead of returning an unscaled residual.
    EXPECT_EQ(errorOf([&] {
                  sixty->getPosResidual(tt(2451545.0), observed, static_cast<Residual>(2), NaifIdBody(kTarget),
                                        geocentre, fixedModels(*sixty));
              }),
              "Ambrix::getPosResidual : Unknown kind of computed residuals");
}

TEST(ReferenceOutputs, KeysUnitsAndRefusals)
{
    // The reference must be a whole number in the range of int: 10.0 is accepted, but 10.5, the
    // text "10" and 3000000000, above 2147483647, are not. When the units differ and the reference
    // is missing too, the missing key is reported, so the reference is read before the units are
    // compared.
    const struct {
        const char* element;
        std::string message; // "" accepted
    } cases[] = {
        {R"({"type": "PosPlaneCartesian", "reference": 301})", ""},
        {R"({"type": "PosPlaneCartesian", "reference": 10.0})", ""},
        {R"({"type": "PosPlaneCartesian", "reference": 301, "unit": ["Arcsec", "Deg"]})",
         "The two units of the output 'PosPlaneCartesian' should be the same."},
        {R"({"type": "PosPlaneCartesian", "unit": ["Arcsec", "Deg"]})", "ConfigReader::get(): missing key 'reference'"},
        {R"({"type": "PosPlaneDistAz"})", "ConfigReader::get(): missing key 'reference'"},
        {R"({"type": "PosDiffDeltaLonLat"})", "ConfigReader::get(): missing key 'reference'"},
        {R"({"type": "PosPlaneDistAz", "reference": 10.5})", "invalid type"},
        {R"({"type": "PosPlaneDistAz", "reference": "10"})", "invalid type"},
        {R"({"type": "PosPlaneDistAz", "reference": 3000000000})", "invalid type"},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 10, "unit": ["Deg"]})",
         "For output: PosDiffDeltaLonLat, unit must be an array of 2 elements"},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 10, "unit": ["Deg180", "Arcsec"]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string message = errorOf([&] { readOutput(c.element); });
        if (c.message.empty()) {
            // errorOf() reports success with the text "no error", not with an empty string, so the
            // empty message in the table has to be translated.
            EXPECT_EQ(message, "no error");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    // Default columns, and the default formats of a new unit.
    const struct {
        const char* element;
        std::vector<std::string> units, formats, names;
    } columns[] = {
        {R"({"type": "PosPlaneCartesian", "reference": 301})", {"Arcsec", "Arcsec"}, {" %.03fN", " %.03fN"},
         {"PosPlaneCartesian-X", "PosPlaneCartesian-Y"}},
        {R"({"type": "PosPlaneDistAz", "reference": 301})", {"Arcsec", "Deg"}, {" %.03fN", " %.03fN"},
         {"PosPlaneDistAz-Distance", "PosPlaneDistAz-Azimuth"}},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 10})", {"Arcsec", "Arcsec"}, {" %.03fN", " %.03fN"},
         {"PosDiffDelta-Longitude", "PosDiffDelta-Latitude"}},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 10, "unit": ["DMS180", "Arcsec"]})", {"DMS180", "Arcsec"},
         {"%3dd %2dm %5.2fs ", " %.03fN"}, {"PosDiffDelta-Longitude", "PosDiffDelta-Latitude"}},
    };
    // The default format is chosen for each column by its unit: in the last row DMS180 brings a
    // format in degrees, minutes and seconds, while the Arcsec column beside it keeps " %.03fN".
    for (const auto& c : columns) {
        SCOPED_TRACE(c.element);
        const auto output = readOutput(c.element);
        EXPECT_EQ(output->getUnits(), c.units);
        EXPECT_EQ(output->getFormats(), c.formats);
        EXPECT_EQ(output->getNames(), c.names);
    }
    // The reference is written back after the common keys; never loaded: the smallest int.
    ConfigWriter writer;
    readOutput(R"({"type": "PosPlaneDistAz", "reference": 301})")->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_NE(text.str().find(R"("reference" : 301)"), std::string::npos) << text.str();
    ConfigWriter blank;
    // An output that was never configured can be saved too, so the member needs a defined initial
    // value; otherwise the text would depend on uninitialised memory.
    tablegenerator::OutputPosPlaneDistAz().saveConfig(blank);
    std::ostringstream blankText;
    blankText << blank;
    EXPECT_NE(blankText.str().find(R"("reference" : -2147483648)"), std::string::npos) << blankText.str();
}

TEST(ReferenceOutputs, FailuresAppendNothing)
{
    const auto engine = fixedEngine(0.0, 0.0, 1.0, 1.0);
    const AppliedModel models = fixedModels(*engine);
    const tablegenerator::BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // The wrong units come with explicit formats, which lets the elements pass the reading stage.
    // The refusal then comes from vcomputeobs(), the step under test.
    const struct {
        const char* element;
        Place target;
        std::string message;
    } cases[] = {
        {R"({"type": "PosPlaneCartesian", "reference": 1000, "unit": ["Km", "Km"], "format": ["%8.3fN", "%8.3fN"]})",
         Place(NaifIdBody(kTarget)), "Unit Km is not in the list Rad"},
        {R"({"type": "PosPlaneDistAz", "reference": 1000, "unit": ["Deg", "Km"], "format": ["%8.3fN", "%8.3fN"]})",
         Place(NaifIdBody(kTarget)), "Unit Km is not in the list Rad"},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 1000, "unit": ["Km", "Deg"], "format": ["%8.3fN", "%8.3fN"]})",
         Place(NaifIdBody(kTarget)), "Unit Km is not in the list Rad"},
        {R"({"type": "PosDiffDeltaLonLat", "reference": 1000})", Place(StarId{}),
         "type 'PosDiffDeltaLonLat' should be not have a star as target"},
        {R"({"type": "PosPlaneCartesian", "reference": 1002})", Place(NaifIdBody(kTarget)), "map::at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Each case runs without dates and with one, since units and target are refused in both
        // situations.
        for (const VectorDates& dates : {VectorDates{}, VectorDates{tt(2451545.0)}}) {
            // Body 1002 is not in the fixed engine and is missed only when its position is looked
            // up. With no date there is no lookup, hence no error to expect.
            if (c.message == "map::at" && dates.empty())
                continue; // no date, no query
            VectorResultComputation result;
            const std::string message = errorOf([&] {
                readOutput(c.element)->vcomputeobs(*engine, dates, bounds, c.target, geocentre, models, result);
            });
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_TRUE(result.columns.empty());
        }
    }
    // Without a target.
    VectorResultComputation result;
    // vcompute() is the entry without target and observer. These outputs cannot work without them
    // and must say so.
    EXPECT_EQ(errorOf([&] {
                  readOutput(R"({"type": "PosPlaneDistAz", "reference": 1000})")
                      ->vcompute(*engine, {tt(2451545.0)}, bounds, models, result);
              }),
              "type 'PosPlaneDistAz' should be related to an observer");
}

// ------------------------------------------------------------------- DE405

struct RelativeReference {
    // Rows are filled by position from the .inc file. A nonzero far marks a target beyond the
    // tangent plane; for such rows xi, eta, distance and azimuth are not compared, while dLon and
    // dLat still are.
    int target, reference;
    double tt;
    double xi, eta; // arcsec
    int far;
    double distance, azimuth; // arcsec, degrees
    double dLon, dLat;        // arcsec
};
const RelativeReference kRelative[] = {
#include "reference/relativereference.inc"
};

// Polar motion and pole offsets are off and UT1-TT is fixed, so the results depend on this
// configuration and the ephemeris only. The prefetch flag decides whether the engine has a
// parallel policy, which the last test relies on.
std::unique_ptr<Ambrix> de405Engine(bool prefetch)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(prefetch) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20}})"));
    return engine;
}

// Built once at the first call and shared by both DE405 tests, each of which checks for the data
// beforehand.
Ambrix& de405()
{
    static std::unique_ptr<Ambrix> shared = de405Engine(true);
    return *shared;
}

// Geocentric, BCRF, astrometric (light time): one target, three outputs.
std::string relativeRequest(int target, int reference, const std::vector<double>& dates)
{
    // The order of the three outputs is fixed: plane offsets, distance with azimuth, differences.
    // The tests find the columns by this position. Light time stands in the default models and no
    // output has its own list, so it applies to all three.
    const std::string ref = std::to_string(reference);
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton"], "aliasModels": {},
        "setDate": {"value": [)" + jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {"id": [)" + std::to_string(target) + R"(], "content": [{"frame": "BCRF", "observer": 399,
        "output": [{"type": "PosPlaneCartesian", "reference": )" + ref + R"(},
                   {"type": "PosPlaneDistAz", "reference": )" + ref + R"(},
                   {"type": "PosDiffDeltaLonLat", "reference": )" + ref + "}]}]}}";
}

TEST(ReferenceOutputs, De405AgreesWithSkyfieldErfaAndAstropy)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Half the printed precision (0.001 arcsecond, 0.001 degree); a plane
    // offset near 90 degrees grows as tan(s), its error as 1 + tan^2(s).
    constexpr double kArcsecTolerance = 0.0005;
    constexpr double kDegreeTolerance = 0.0005;
    // A request has one target and one reference, so the rows are grouped by that pair. Within a
    // group they keep the order of the table, which ties row i to date i; the pointers refer to a
    // static array and stay valid.
    std::map<std::pair<int, int>, std::vector<const RelativeReference*>> byPair;
    for (const RelativeReference& r : kRelative)
        byPair[{r.target, r.reference}].push_back(&r);
    int near = 0, far = 0;
    for (const auto& [pair, rows] : byPair) {
        std::vector<double> dates;
        for (const RelativeReference* r : rows)
            dates.push_back(r->tt);
        const auto result = computeRequest(de405(), relativeRequest(pair.first, pair.second, dates));
        ASSERT_GE(result.columns.size(), 3u);
        // The three outputs are the last columns, whatever stands before them.
        const std::size_t first = result.columns.size() - 3;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RelativeReference& r = *rows[i];
            SCOPED_TRACE(std::to_string(r.target) + " from " + std::to_string(r.reference) + " at " +
                         std::to_string(r.tt));
            const auto plane = pairOf(result.columns[first].at(i));
            const auto polar = pairOf(result.columns[first + 1].at(i));
            const auto diff = pairOf(result.columns[first + 2].at(i));
            // Beyond the plane the offsets and the distance are infinite. The azimuth is not
            // checked there, because one formed from two infinities carries no direction.
            if (r.far) {
                ++far;
                EXPECT_EQ(plane[0], kInf);
                EXPECT_EQ(plane[1], kInf);
                EXPECT_EQ(polar[0], kInf);
            } else {
                ++near;
                // The plane distance is the tangent of the separation s in arcseconds, so this
                // gives t = tan(s). At 80 degrees t is about 5.67 and the tolerance grows from
                // 0.0005 to about 0.0166 arcsecond.
                const double t = r.distance / kArcsec;
                const double planeTolerance = kArcsecTolerance * (1.0 + t * t);
                EXPECT_NEAR(plane[0], r.xi, planeTolerance);
                EXPECT_NEAR(plane[1], r.eta, planeTolerance);
                EXPECT_NEAR(polar[0], r.distance, planeTolerance);
                EXPECT_NEAR(polar[1], r.azimuth, kDegreeTolerance);
            }
            // These differences involve no projection, so they are checked for near and far rows
            // alike, with a constant tolerance.
            EXPECT_NEAR(diff[0], r.dLon, kArcsecTolerance);
            EXPECT_NEAR(diff[1], r.dLat, kArcsecTolerance);
        }
    }
    // Makes sure that both branches were really exercised: a reference table with only one kind of
    // row would otherwise pass unnoticed.
    EXPECT_GT(near, 20);
    EXPECT_GT(far, 10);
}

TEST(ReferenceOutputs, ParallelSwitchGivesIdenticalColumns)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // Scales with the number of workers: with 4 there are 127 dates, and never fewer than 67. The
    // last assertions of this test also depend on that minimum.
    const std::size_t count =
        30 * static_cast<std::size_t>(std::max(2, static_cast<int>(execution::getConcurrency()))) + 7;
    for (std::size_t i = 0; i < count; ++i)
        dates.push_back(2460310.5 + 0.37 * static_cast<double>(i));
    // This and the opposite check on the second engine guarantee that a parallel run is compared
    // with a sequential one.
    ASSERT_TRUE(de405().getParallelPolicy().has_value());
    const auto sequentialEngine = de405Engine(false);
    ASSERT_FALSE(sequentialEngine->getParallelPolicy().has_value());
    const std::string request = relativeRequest(499, 301, dates);
    const auto parallel = computeRequest(de405(), request);
    const auto sequential = computeRequest(*sequentialEngine, request);
    ASSERT_EQ(parallel.columns.size(), sequential.columns.size());
    for (std::size_t c = 0; c < parallel.columns.size(); ++c) {
        ASSERT_EQ(parallel.columns[c].size(), count);
        ASSERT_EQ(sequential.columns[c].size(), count);
        // The first column is skipped by the loop condition, since pairOf() cannot read it; its
        // length has still been checked above.
        for (std::size_t i = 0; c > 0 && i < count; ++i) {
            const auto a = pairOf(parallel.columns[c][i]);
            const auto b = pairOf(sequential.columns[c][i]);
            // Infinite values compare equal by themselves, but not-a-number values do not, so a
            // pair of them is accepted explicitly. One on a single side still fails.
            EXPECT_TRUE(a[0] == b[0] || (std::isnan(a[0]) && std::isnan(b[0]))) << c << " " << i;
            EXPECT_TRUE(a[1] == b[1] || (std::isnan(a[1]) && std::isnan(b[1]))) << c << " " << i;
        }
    }
    // The printed documents are the same text.
    const std::string a = printedJson(parallel);
    EXPECT_EQ(a, printedJson(sequential));
    EXPECT_NE(a.find("PosPlaneDistAz-Azimuth"), std::string::npos);
    // Beyond 90 degrees from the Moon the plane cells print as invalid (empty)
    // values, the differences in longitude and latitude still print.
    Json::Value document;
    ASSERT_TRUE(parseJson(a, document));
    int empty = 0, filled = 0;
    for (const Json::Value& row : document["table"]) {
        for (const std::string& key : row.getMemberNames()) {
            // The keys end in a column number, so they are matched by their beginning: rfind()
            // with position 0 succeeds only for a prefix. An empty text counts as an invalid cell.
            if (key.rfind("PosPlaneCartesian-X", 0) == 0)
                (row[key].asString().empty() ? empty : filled) += 1;
            if (key.rfind("PosDiffDelta-Longitude", 0) == 0) {
                EXPECT_FALSE(row[key].asString().empty());
            }
        }
    }
    // Both kinds must occur. Even 67 dates at steps of 0.37 day span about 24 days, in which the
    // Moon covers some 320 degrees of its orbit, so Mars is found on both sides of the 90 degree
    // limit.
    EXPECT_GT(empty, 0);
    EXPECT_GT(filled, 0);
}

} // namespace
} // namespace ambrix::test
