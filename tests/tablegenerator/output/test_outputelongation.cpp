// The elongation and direction-of-elongation outputs: worked cases on bodies
// at fixed directions, the side of a longitude difference, refusals, stars,
// refraction and frames on the DE405 data, then a century of daily
// elongations and sides of Mercury, Venus, Mars, Jupiter and the Moon from
// the Sun against Skyfield run at test time (reference/skyfield_elongation.py).
#include "elongationsupport.h"
#include "fixedplaces.h"
#include "referencepackage.h"

#include "tablegenerator/output/outputelongation.h"
#include "tablegenerator/tablegenerator.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <algorithm>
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
using tablegenerator::OutputDirectionElongation;
using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// Multiply degrees by this to get radians, divide radians by it to get degrees.
constexpr double kDeg = std::numbers::pi / 180.0;
// One milliarcsecond in radians: a degree divided by 3600 and by 1000, about 4.85e-9. The
// comparison with Skyfield uses it both as its tolerance and as the unit of the recorded worst
// case.
constexpr double kMas = kDeg / 3600.0 / 1000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Unwraps two variants in turn: the cell has to hold an angle, and the angle a plain double. Any
// other content, such as a side text, an invalid cell or an angle split into degrees, minutes and
// seconds, makes std::get throw std::bad_variant_access, so a wrong kind of cell fails the test.
double valueOf(const ResultCell& cell) { return std::get<double>(std::get<Angle<double>>(cell).getValue()); }

// The column of one output at one date on the fixed directions.
VectorResultComputation fixedColumn(const std::string& element, double refLon, double refLat, double lon, double lat,
                                    const VectorDates& dates = {tt(2451545.0)}, int target = kFixedTarget)
{
    // The reference and the target get constant directions in degrees, so an expected angle
    // follows from the four arguments alone, with no ephemeris data.
    const auto engine = fixedEngine(refLon, refLat, lon, lat);
    VectorResultComputation result;
    // The bounds stay at one date whatever the date list holds, which lets a caller pass an empty
    // list and still give valid bounds.
    const BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    readOutput(element)->vcomputeobs(*engine, dates, bounds, Place(NaifIdBody(target)),
                                     Observer(NaifIdBody(399), Frame(BCRF{})), fixedModels(*engine), result);
    return result;
}

// The angle is compared with the spherical law of cosines, the side with the sign of the longitude
// difference.
TEST(ElongationOutputs, WorkedAnglesAndSidesOnFixedDirections)
{
    const char* elongation = R"({"type": "Elongation", "reference": 1000})";
    const char* direction = R"({"type": "DirectionOfElongation", "reference": 1000})";
    // The expected side follows lon - refLon wrapped into [-180, 180). From 170 to -170 the
    // difference is -340, which wraps to +20 and so is east; the reverse gives +340, then -20,
    // west. A difference of exactly 0 counts as east.
    const struct {
        double refLon, refLat, lon, lat;
        const char* side;
    } cases[] = {
        {0, 0, 30, 40, "EastElongation"},
        {0, 0, -30, 40, "WestElongation"},
        {10, 0, 190, 0, "WestElongation"}, // +180 becomes -180
        {170, 5, -170, 5, "EastElongation"}, // across longitude 180
        {-170, 5, 170, 5, "WestElongation"},
        {20, -10, 20, 80, "EastElongation"}, // due north: the latitude does not count
        {20, 30, 20, 30, "EastElongation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.refLon) + " " + std::to_string(c.refLat) + " -> " + std::to_string(c.lon) +
                     " " + std::to_string(c.lat));
        // Spherical law of cosines. For the first case it is cos 40 times cos 30, about 0.6634,
        // which gives 48.44 degrees. Rounding can push the sum just past 1 or -1, as for
        // coincident directions, hence the clamp before the arc cosine: beyond that range it
        // returns NaN.
        const double cosine = std::sin(c.refLat * kDeg) * std::sin(c.lat * kDeg) +
                              std::cos(c.refLat * kDeg) * std::cos(c.lat * kDeg) * std::cos((c.lon - c.refLon) * kDeg);
        const auto angle = fixedColumn(elongation, c.refLon, c.refLat, c.lon, c.lat);
        // The sizes are asserted, not merely expected, so the test stops here rather than index a
        // column or cell that is not there.
        ASSERT_EQ(angle.columns.size(), 1u);
        ASSERT_EQ(angle.columns[0].cells.size(), 1u);
        // The arc cosine of a dot product loses half the digits near 0 and 180 degrees.
        EXPECT_NEAR(valueOf(angle.columns[0].cells[0]), std::acos(std::clamp(cosine, -1.0, 1.0)) / kDeg, 5e-6);
        const auto side = fixedColumn(direction, c.refLon, c.refLat, c.lon, c.lat);
        ASSERT_EQ(side.columns.size(), 1u);
        EXPECT_EQ(std::get<std::string>(side.columns[0].cells.at(0)), c.side);
    }
    // The reference itself: exactly 0, nothing computed.
    EXPECT_EQ(valueOf(fixedColumn(elongation, 1, 2, 3, 4, {tt(2451545.0)}, kFixedReference).columns[0].cells[0]), 0.0);
    // The units of the column.
    const struct {
        // The same right angle in three units: half of pi radians, 90 degrees, and 90 * 3600 =
        // 324000 arc seconds.
        const char* unit;
        double value;
    } units[] = {{"Rad", 0.5 * std::numbers::pi}, {"Deg", 90.0}, {"Arcsec", 324000.0}};
    for (const auto& u : units) {
        const auto column = fixedColumn(std::string(R"({"type": "Elongation", "reference": 1000, "unit": [")") +
                                            u.unit + R"("], "format": ["%.9fN"]})",
                                        0, 0, 90, 0);
        // The tolerance is relative, for instance 3.24e-4 in arc seconds. It can be much tighter
        // than the 5e-6 degrees above because the arc cosine is well conditioned at a right angle.
        EXPECT_NEAR(valueOf(column.columns[0].cells[0]), u.value, 1e-9 * u.value) << u.unit;
    }
    // With DMS360 the angle holds separate degrees, minutes and seconds instead of a double, so
    // valueOf would throw on it and the held type is checked instead.
    const auto dms = fixedColumn(R"({"type": "Elongation", "reference": 1000, "unit": ["DMS360"]})", 0, 0, 90, 0);
    EXPECT_TRUE(std::holds_alternative<AngleXMSRaw>(std::get<Angle<double>>(dms.columns[0].cells[0]).getValue()));
    // A direction that is not a number: no angle, and no side either.
    EXPECT_TRUE(std::isnan(valueOf(fixedColumn(elongation, 0, 0, kNaN, 0).columns[0].cells[0])));
    // An angle cell can carry NaN as its number, but a side is a text, so the undefined side is
    // the empty alternative std::monostate.
    const auto nanSide = fixedColumn(direction, 0, 0, kNaN, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(nanSide.columns[0].cells.at(0)));
    // An empty date list still appends the column.
    for (const char* element : {elongation, direction}) {
        // The explicit {} replaces the default list of one date. The column has to be there
        // without cells, so that later columns keep their positions.
        const auto empty = fixedColumn(element, 0, 0, 1, 1, {});
        ASSERT_EQ(empty.columns.size(), 1u) << element;
        EXPECT_TRUE(empty.columns[0].cells.empty()) << element;
    }
}

// Checks the wrapping on its own, without an engine: multiples of 360 are removed until the
// difference lies in [-180, 180), negative values are west, and zero and positive values are east.
TEST(ElongationOutputs, SideOfALongitudeDifference)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 200 wraps to -160 (west), -200 to 160 (east), and 540 to 180 and then -180 (west). Negative
    // zero is east because it does not compare below zero. -1e-300 has to stay west: adding 180 to
    // it first would round it away and turn it into an east zero. NaN and the infinities have no
    // remainder, hence no side.
    const struct {
        double degrees;
        const char* side; // nullptr: the invalid cell
    } cases[] = {
        {180.0, "WestElongation"},  {-180.0, "WestElongation"}, {179.999, "EastElongation"},
        {200.0, "WestElongation"},  {-200.0, "EastElongation"}, {0.0, "EastElongation"},
        {-0.0, "EastElongation"},   {-1e-300, "WestElongation"}, {359.0, "WestElongation"},
        {-359.0, "EastElongation"}, {540.0, "WestElongation"},  {kNaN, nullptr},
        {inf, nullptr},             {-inf, nullptr},
    };
    for (const auto& c : cases) {
        const auto side = OutputDirectionElongation::sideOf(c.degrees);
        if (c.side == nullptr) {
            EXPECT_FALSE(side.has_value()) << c.degrees;
        } else {
            // The assertion comes before the dereference, since reading an empty optional is
            // undefined behaviour.
            ASSERT_TRUE(side.has_value()) << c.degrees;
            EXPECT_EQ(*side, c.side) << c.degrees;
        }
    }
}

TEST(ElongationOutputs, KeysRefusalsAndNothingAppended)
{
    // Neither element gives units, formats or names, so the getters have to return the defaults of
    // the type.
    const struct {
        const char* element;
        std::vector<std::string> units, formats, names;
    } columns[] = {
        {R"({"type": "Elongation", "reference": 10})", {"Deg"}, {"%11.6fN"}, {"Elongation"}},
        {R"({"type": "DirectionOfElongation", "reference": 10})", {"String"}, {"%s"}, {"DirectionOfElongation"}},
    };
    for (const auto& c : columns) {
        const auto output = readOutput(c.element);
        EXPECT_EQ(output->getUnits(), c.units) << c.element;
        EXPECT_EQ(output->getFormats(), c.formats) << c.element;
        EXPECT_EQ(output->getNames(), c.names) << c.element;
    }
    // The missing reference is refused while the element is read, before any engine or date is
    // involved.
    for (const char* element : {R"({"type": "Elongation"})", R"({"type": "DirectionOfElongation"})"})
        EXPECT_EQ(errorOf([&] { readOutput(element); }), "ConfigReader::get(): missing key 'reference'");

    const auto engine = fixedEngine(0.0, 0.0, 1.0, 1.0);
    const AppliedModel models = fixedModels(*engine);
    const BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const std::string unitList =
        "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, "
        "HM12, HM24, DM360, DM180, Hour, Hour24, Second";
    // The first two rows are refused from the request alone. The last two name a body the fixed
    // engine does not know, and the lookup fails with the text libstdc++ gives for std::map::at.
    const struct {
        const char* element;
        Place target;
        std::string message;
    } cases[] = {
        {R"({"type": "Elongation", "reference": 1000, "unit": ["Km"], "format": ["%8.3fN"]})",
         Place(NaifIdBody(kFixedTarget)), unitList},
        {R"({"type": "DirectionOfElongation", "reference": 1000})", Place(StarId{}),
         "type 'DirectionOfElongation' should be not have a star as target"},
        {R"({"type": "Elongation", "reference": 1002})", Place(NaifIdBody(kFixedTarget)), "map::at"},
        {R"({"type": "DirectionOfElongation", "reference": 1002})", Place(NaifIdBody(kFixedTarget)), "map::at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Running with no date as well as two shows that the unit and the star target are refused
        // ahead of the loop over the dates: with an empty list that loop would have nothing to
        // fail on.
        for (const VectorDates& dates : {VectorDates{}, VectorDates{tt(2451545.0), tt(2451546.0)}}) {
            if (c.message == "map::at" && dates.empty())
                continue; // no date, no query
            // A fresh result for each run, so that the emptiness check below shows that the
            // refused call itself appended nothing.
            VectorResultComputation result;
            const std::string message = errorOf([&] {
                readOutput(c.element)->vcomputeobs(*engine, dates, bounds, c.target, geocentre, models, result);
            });
            EXPECT_EQ(message, c.message);
            EXPECT_TRUE(result.columns.empty());
        }
    }
    // vcompute is the entry without an observer. An elongation is an angle seen from somewhere, so
    // it has to refuse.
    VectorResultComputation result;
    EXPECT_EQ(errorOf([&] {
                  readOutput(R"({"type": "Elongation", "reference": 10})")
                      ->vcompute(*engine, {tt(2451545.0)}, bounds, models, result);
              }),
              "type 'Elongation' should be related to an observer");
}

// ------------------------------------------------------------------- DE405

Ambrix& de405()
{
    // Built on the first call and then shared by the tests below, so the ephemeris is opened once
    // per process. Those tests run ASSERT_SHARED_DATA before their first call here.
    static const std::unique_ptr<Ambrix> shared = makeElongationEngine();
    return *shared;
}

// Copies an angle column into plain doubles, which can be compared as whole vectors. In these
// results column 0 precedes the outputs, so the first requested output has k = 1. A column of side
// texts would throw in valueOf.
std::vector<double> column(const TableGenerator::Result& result, std::size_t k)
{
    std::vector<double> values;
    for (const ResultCell& cell : result.columns.at(k))
        values.push_back(valueOf(cell));
    return values;
}

const char* const kSite = R"({"body": 399, "longitude": "2.3371", "latitude": "48.8363", "altitude": "0.067",
    "celestiodeticFrame": "WGS84"})";

// Four properties on real data: the exact zero of a body from itself, refraction without effect,
// independence of the frame, and a star as target.
TEST(ElongationOutputs, PrintedZeroStarsRefractionAndFrames)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // The quarter day in the step moves the time of day through four values, so the site on the
    // ground sees the sky at different rotations of the Earth.
    for (int k = 0; k < 40; ++k)
        dates.push_back(2460310.5 + 9.25 * k);
    // The Moon from itself: exactly 0, printed "   0.000000".
    const auto same = computeRequest(de405(), partRequest("301", dates, "BCRF", "399",
                                                          R"({"type": "Elongation", "reference": 301})"));
    // Equality has to be exact: an arc cosine whose argument rounded to just below 1 would give
    // about 1.5e-8 radians instead of zero.
    for (double v : column(same, 1))
        EXPECT_EQ(v, 0.0);
    // The default format %11.6fN pads the eight characters of 0.000000 to eleven, hence the three
    // blanks.
    EXPECT_NE(printedJson(same).find("\"   0.000000\""), std::string::npos) << printedJson(same);

    // Refraction is dropped: in the local frame the models with and without
    // it give the same values, and any other frame the same up to rounding.
    std::string refracting = kApparentModels;
    // Inserts the extra model in front of the last character, so the model list must end with its
    // closing bracket and nothing after it.
    refracting.insert(refracting.size() - 1, R"(, "Refraction-SOFA")");
    // Both outputs go into one request, so columns 1 and 2 differ in nothing but their models.
    const std::string pair = R"({"type": "Elongation", "reference": 10, "unit": ["Rad"], "models": )" +
                             std::string(kApparentModels) + R"(}, {"type": "Elongation", "reference": 10, "unit": ["Rad"],
        "models": )" + refracting + "}";
    const auto local = computeRequest(de405(), partRequest("499", dates, "LocalCelestiodeticENU", kSite, pair));
    EXPECT_EQ(column(local, 1), column(local, 2));
    for (const char* frame : {"BCRF", "TrueOfDate", "EclipticTrueOfDate", "BodyFixed"}) {
        const auto other = computeRequest(de405(), partRequest("499", dates, frame, kSite, pair));
        // A change of frame rotates both directions together and leaves the angle between them, so
        // only rounding, here below 1e-13 radians, may remain.
        const auto a = column(local, 1), b = column(other, 1);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-13) << frame << " " << i;
    }

    // A star target: the angle between the star's and the Sun's directions.
    const auto stars = makeStarEngine();
    const std::string lonLat = R"({"type": "PosLonLat", "unit": ["Rad", "Rad"]})";
    // Asks for the star's longitude and latitude beside its elongation: column 1 is the value
    // under test, column 2 an input of the independent check.
    const auto star = computeRequest(*stars, partRequest("HIP-677", dates, "BCRF", "399",
                                                         R"({"type": "Elongation", "reference": 10, "unit": ["Rad"]}, )" +
                                                             lonLat));
    const auto sun = computeRequest(*stars, partRequest("10", dates, "BCRF", "399", lonLat));
    ASSERT_EQ(star.columns.size(), 3u);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto& s = std::get<Pos<double>::LonLat>(std::get<Pos<double>>(star.columns[2][i]).getPos());
        const auto& o = std::get<Pos<double>::LonLat>(std::get<Pos<double>>(sun.columns[1][i]).getPos());
        // eraSeps takes longitude and latitude of one direction, then of the other, in radians,
        // which is why both requests ask for Rad. It does not rely on an arc cosine alone and so
        // stays accurate at small angles.
        const double expected = eraSeps(std::get<double>(s.getFirstAngle().getValue()),
                                        std::get<double>(s.getSecondAngle().getValue()),
                                        std::get<double>(o.getFirstAngle().getValue()),
                                        std::get<double>(o.getSecondAngle().getValue()));
        EXPECT_NEAR(valueOf(star.columns[1][i]), expected, 1e-12) << i;
    }
}

TEST(ElongationOutputs, ParallelSwitchGivesTheSameColumns)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    for (int k = 0; k < 400; ++k)
        dates.push_back(2451545.0 + 3.5 * k);
    const std::string outputs = R"({"type": "Elongation", "reference": 10, "unit": ["Rad"]},
        {"type": "DirectionOfElongation", "reference": 10})";
    const std::string request = partRequest("299", dates, "EclipticTrueOfDate", kSite, outputs);
    // The engine with the parallel switch off. The two assertions that follow make sure that the
    // comparison is really between a parallel and a sequential run.
    const auto sequential = makeElongationEngine(false);
    ASSERT_TRUE(de405().getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    const auto parallel = computeRequest(de405(), request);
    const auto serial = computeRequest(*sequential, request);
    // Exact equality: sharing the dates out among threads may change neither a value nor the order
    // of the cells.
    EXPECT_EQ(column(parallel, 1), column(serial, 1));
    ASSERT_EQ(parallel.columns.at(2).size(), serial.columns.at(2).size());
    for (std::size_t i = 0; i < serial.columns.at(2).size(); ++i)
        EXPECT_EQ(std::get<std::string>(parallel.columns[2][i]), std::get<std::string>(serial.columns[2][i])) << i;
    EXPECT_EQ(printedJson(parallel), printedJson(serial));
}

// One line of the Skyfield reference: separation and wrapped differences of
// the ecliptic longitude and of the right ascension, radians.
struct SkyfieldElongation {
    // The separation is compared as a number; the two differences serve only for their sign and
    // their distance from 0 and pi.
    double separation, eclipticDifference, raDifference;
};

TEST(ElongationOutputs, ACenturyOfDailyElongationsAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!pythonHas("numpy skyfield"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield and python3-numpy are needed for the Skyfield comparison");
    constexpr double kFirst = 2436934.5; // 1960-01-01 TT
    constexpr int kCount = 36525;        // through 2059-12-31
    // The start date is written out in the command and must stay equal to kFirst, otherwise the
    // reference and the table would be shifted against each other.
    const std::string text = commandOutput("/usr/bin/python3 '" + referenceScript("skyfield_elongation.py") + "' '" +
                                      de405Spk() + "' 2436934.5 " + std::to_string(kCount));
    ASSERT_FALSE(text.empty()) << "the Skyfield reference failed";
    std::map<int, std::vector<SkyfieldElongation>> reference;
    {
        std::istringstream lines(text);
        int body = 0, k = 0;
        SkyfieldElongation e{};
        // The day number k is read but not used, so the script has to print each body's days in
        // order. Reading stops at the first line that does not parse, and the size check below
        // then finds too few rows.
        while (lines >> body >> k >> e.separation >> e.eclipticDifference >> e.raDifference)
            reference[body].push_back(e);
    }
    std::vector<double> dates(kCount);
    for (int k = 0; k < kCount; ++k)
        dates[k] = kFirst + k;
    const std::string outputs = R"({"type": "Elongation", "reference": 10, "unit": ["Rad"], "format": ["%.15fN"]},
        {"type": "DirectionOfElongation", "reference": 10})";
    const struct {
        int engineCode, skyfieldCode;
    } bodies[] = {{199, 199}, {299, 299}, {499, 499}, {5, 5}, {301, 301}}; // Jupiter: its system's barycentre
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.engineCode);
        // operator[] creates an empty list for a body the script did not print, which the size
        // check then reports.
        const auto& expected = reference[body.skyfieldCode];
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount));
        // The same outputs are requested in two frames because the side depends on the frame: it
        // follows the ecliptic longitude here and the right ascension in the next request. The
        // separation does not, so it is compared once.
        const auto ecliptic = computeRequest(
            de405(), partRequest(std::to_string(body.engineCode), dates, "EclipticTrueOfDate", "399", outputs));
        const auto equator = computeRequest(
            de405(), partRequest(std::to_string(body.engineCode), dates, "TrueOfDate", "399", outputs));
        const auto angles = column(ecliptic, 1);
        double worst = 0.0;
        int sides = 0;
        for (int k = 0; k < kCount; ++k) {
            const double off = std::fabs(angles[k] - expected[k].separation);
            worst = std::max(worst, off);
            EXPECT_LE(off, 1.0 * kMas) << "day " << k;
            const struct {
                const TableGenerator::Result& result;
                double difference;
            } sideChecks[] = {{ecliptic, expected[k].eclipticDifference}, {equator, expected[k].raDifference}};
            for (const auto& s : sideChecks) {
                const double d = s.difference;
                // Within one arc second of 0 or of pi a tiny difference between the two programs
                // can flip the side, so those days are left out.
                if (std::fabs(d) <= 1.0 / 3600.0 * kDeg || std::numbers::pi - std::fabs(d) <= 1.0 / 3600.0 * kDeg)
                    continue;
                ++sides;
                EXPECT_EQ(std::get<std::string>(s.result.columns.at(2).at(k)),
                          d < 0 ? "WestElongation" : "EastElongation")
                    << "day " << k << " difference " << d;
            }
        }
        // Two checks a day make 73050 in total, and fewer than 20 may be skipped. This keeps the
        // exclusion above from emptying the test.
        EXPECT_GT(sides, 2 * kCount - 20);
        // Goes into the test report in milliarcseconds and does not affect the outcome.
        RecordProperty("worstMas" + std::to_string(body.engineCode), std::to_string(worst / kMas));
    }
}

} // namespace
} // namespace ambrix::test
