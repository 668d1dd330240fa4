// Astrometric and apparent places of the Sun, the Moon and the planets through
// the observer position outputs, with the C04 Earth orientation (UT1-UTC,
// polar motion, pole offsets), against an independent jplephem + ERFA
// reduction at daily dates of 2021 (apparentreference.inc); and the golden
// table document of Mars (golden/expected-mars.json) against the same
// reduction, value by value within one unit of the last printed digit.
#include "requestsupport.h"

#include "tablegenerator/tablegenerator.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;

// Radians in one milliarcsecond, about 4.85e-9. Differences in this test are taken in radians and
// divided by this value for reporting.
constexpr double kMas = std::numbers::pi / 180.0 / 3600.0 / 1000.0;
constexpr double kDirection = 0.1 * kMas;
// Relative, not in kilometres: it bounds the ratio of computed to reference distance minus one, so
// at 1 AU it allows about 150 km.
constexpr double kDistance = 1e-6;

// Angles are in radians and the distance in kilometres, because the table is requested in those
// units and compared without conversion.
struct Place {
    double lon, lat, dist;
};
// One target at one date. The geo fields belong to the observer at the Earth's centre, the others
// to the ground site; azimuth and elevation exist for the site only. refracted is NaN where no
// refracted elevation exists.
struct Reference {
    int target;
    double tt1, tt2;
    Place geoAstrometric, geoApparent;
    double geoHa, geoDec;
    Place astrometric, apparent;
    double ha, dec, az, el, refracted;
};
const Reference kYear[] = {
#include "reference/apparentreference.inc"
};

// Row i belongs to row i of the table in the JSON document, so the order must match. Angles are in
// radians; the column list in the golden test scales them to the printed unit.
struct Golden {
    double tt1, tt2;
    double lon, lat, dist;      // astrometric, BCRF
    double appLon, appLat;      // apparent, BCRF
    double x, y, z;             // apparent, AU
    double lha, dec;            // apparent, BodyFixed, local meridian
    double az, el, refracted;   // apparent, ENU
};
const Golden kGolden[] = {
#include "reference/goldenreference.inc"
};

// Pasted unquoted into the request as the value of "observer", in the same place where the
// geocentre is the bare number 399.
const char* const kSite = R"({"body": 399, "longitude": "2.3371", "latitude": "48.8363", "altitude": "0.067",
    "celestiodeticFrame": "WGS84"})";

std::unique_ptr<Ambrix> makeApparentEngine()
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(true) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-EOPUT1mUTC": {},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
        "Aberration-LightDeflection-Relativity1": {},
        "Aberration-ProperDirection-Relativity1": {},
        "Refraction-SOFA": {"maxIteration": 30, "tolerance": 1E-7, "temperature": 15, "pressure": 1013.25,
            "relativeHumidity": 0.8, "waveLength": 0.55}})"));
    return engine;
}

// Builds the "models" list of one output. Light time alone gives the astrometric place; apparent
// adds light deflection and the proper direction. The text stays an open JSON array until the
// return adds the bracket, so each optional part starts with a comma.
std::string models(bool apparent, bool refraction = false)
{
    std::string list = R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTC", "Aberration-LightTime-Newton")";
    if (apparent)
        list += R"(, "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1")";
    if (refraction)
        list += R"(, "Refraction-SOFA")";
    return list + "]";
}

// One table part of a target at the reference dates (exact doubles).
TableGenerator::Result computePart(Ambrix& engine, int target, const std::vector<double>& dates,
                                   const std::string& frame, const std::string& observer, const std::string& outputs)
{
    // The default models hold no aberration, so each output must bring its own list. Dates travel
    // as text with 17 significant digits, which restores the same double when read back.
    ConfigReader reader = readerOfText(
        R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-EOPUT1mUTC"], "aliasModels": {},
            "setDate": {"value": [)" + jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
            "outputFormat": {"date": "JD"},
            "table": {"id": [)" + std::to_string(target) + R"(], "content": [{"frame": ")" + frame +
        R"(", "observer": )" + observer + R"(, "output": [)" + outputs + "]}]}}");
    return TableGenerator::compute(engine, reader);
}

// Both std::get calls throw when the cell holds another kind of value or coordinate form, so a
// wrong output type fails the test instead of being misread.
template <class Form>
const Form& formOf(const ResultCell& cell)
{
    return std::get<Form>(std::get<Pos<double>>(cell).getPos());
}

// Does no conversion: the angle must already be in radians, which holds because the outputs read
// through it ask for "Rad".
double rad(const Angle<double>& a) { return std::get<double>(a.getValue()); }
// Brings the difference into [-pi, pi], so angles on both sides of the zero direction compare as
// close: 0.001 against 6.282 gives about 0.0022, not -6.281.
double turnDifference(double a, double b) { return std::remainder(a - b, 2.0 * std::numbers::pi); }

// Largest differences of one kind, for the failure messages.
struct Worst {
    double value = 0.0;
    // A NaN never compares greater, so it leaves the maximum unchanged; the EXPECT checks have to
    // catch it.
    void take(double d)
    {
        if (std::fabs(d) > value)
            value = std::fabs(d);
    }
};

TEST(ApparentPlaces, SunMoonAndPlanetsAgainstErfaOverAYear)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto engine = makeApparentEngine();
    // Pointers into the static kYear array, kept in file order, so that rows[i], dates[i] and cell
    // i of each column all mean the same date.
    std::map<int, std::vector<const Reference*>> byTarget;
    for (const Reference& r : kYear)
        byTarget[r.target].push_back(&r);
    ASSERT_EQ(byTarget.size(), 10u);
    // These three texts stop right after "models": and are completed at each call with a list from
    // models() and a closing brace.
    const std::string lonLatDist = R"({"type": "PosLonLatDist", "unit": ["Rad", "Rad", "Km"], "models": )";
    const std::string haDec = R"({"type": "PosHaDec", "origin": "ZeroMeridian", "unit": ["Rad", "Rad"], "models": )";
    const std::string azEl = R"({"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )";
    Worst direction, distance, refraction;
    for (const auto& [target, rows] : byTarget) {
        SCOPED_TRACE(target);
        std::vector<double> dates;
        for (const Reference* r : rows) {
            // Adding and then subtracting tt1 must give tt2 back. Doubles near 2.4 million are
            // 2^-31 day apart, about 40 microseconds, so a finer fraction would be rounded and the
            // engine would get another instant than the reference.
            ASSERT_EQ(r->tt1 + r->tt2 - r->tt1, r->tt2); // the dates are exact doubles
            dates.push_back(r->tt1 + r->tt2);
        }
        struct Observed {
            const char* observer;
            bool ground;
        };
        for (const Observed& o : {Observed{"399", false}, Observed{kSite, true}}) {
            SCOPED_TRACE(o.ground ? "ground site" : "geocentre");
            // The order of the outputs fixes the columns: astrometric is column 1 and apparent
            // column 2. The places array below relies on it.
            const auto bcrf = computePart(*engine, target, dates, "BCRF", o.observer,
                                          lonLatDist + models(false) + "}, " + lonLatDist + models(true) + "}");
            const auto fixed = computePart(*engine, target, dates, "BodyFixed", o.observer, haDec + models(true) + "}");
            ASSERT_EQ(bcrf.columns.size(), 3u);
            ASSERT_EQ(fixed.columns.size(), 2u);
            std::vector<ResultCell> az, refracted;
            // The horizon frame is asked for only with the ground site. For the geocentre both
            // vectors stay empty, and the row loop continues before it would index them.
            if (o.ground) {
                const auto local = computePart(*engine, target, dates, "LocalCelestiodeticENU", o.observer,
                                               azEl + models(true) + "}, " + azEl + models(true, true) + "}");
                ASSERT_EQ(local.columns.size(), 3u);
                az = local.columns[1];
                refracted = local.columns[2];
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Reference& r = *rows[i];
                SCOPED_TRACE(r.tt2);
                const Place places[2] = {o.ground ? r.astrometric : r.geoAstrometric,
                                         o.ground ? r.apparent : r.geoApparent};
                for (int k = 0; k < 2; ++k) {
                    const auto& c = formOf<Pos<double>::LonLatDist>(bcrf.columns[1 + k][i]);
                    // The cosine turns a longitude difference into an arc on the sky. At latitude
                    // 60 degrees, 0.2 mas of longitude counts as 0.1 mas; without it, targets far
                    // from the equator would be held to a stricter limit.
                    const double dLon = turnDifference(rad(c.getLongitude()), places[k].lon) * std::cos(places[k].lat);
                    const double dLat = rad(c.getLatitude()) - places[k].lat;
                    const double dDist = c.cvalue<2>() / places[k].dist - 1.0;
                    EXPECT_NEAR(dLon, 0.0, kDirection) << k;
                    EXPECT_NEAR(dLat, 0.0, kDirection) << k;
                    EXPECT_NEAR(dDist, 0.0, kDistance) << k;
                    direction.take(std::hypot(dLon, dLat));
                    distance.take(dDist);
                }
                const auto& h = formOf<Pos<double>::HaDec>(fixed.columns[1][i]);
                const double ha = o.ground ? r.ha : r.geoHa;
                const double dec = o.ground ? r.dec : r.geoDec;
                EXPECT_NEAR(turnDifference(rad(h.getFirstAngle()), ha) * std::cos(dec), 0.0, kDirection);
                EXPECT_NEAR(rad(h.getSecondAngle()), dec, kDirection);
                direction.take(std::hypot(turnDifference(rad(h.getFirstAngle()), ha) * std::cos(dec),
                                          rad(h.getSecondAngle()) - dec));
                if (!o.ground)
                    continue;
                const auto& a = formOf<Pos<double>::AzEl>(az[i]);
                EXPECT_NEAR(turnDifference(rad(a.getFirstAngle()), r.az) * std::cos(r.el), 0.0, kDirection);
                EXPECT_NEAR(rad(a.getSecondAngle()), r.el, kDirection);
                direction.take(rad(a.getSecondAngle()) - r.el);
                const auto& b = formOf<Pos<double>::AzEl>(refracted[i]);
                // Compared with the unrefracted azimuth, since the refraction changes only the
                // elevation. This runs before the NaN branch, so the azimuth must be a number even
                // where the refracted elevation is not.
                EXPECT_NEAR(turnDifference(rad(b.getFirstAngle()), r.az) * std::cos(r.el), 0.0, kDirection);
                // NaN needs its own branch because EXPECT_NEAR fails even for NaN against NaN.
                // Here the engine must report no elevation exactly where the reference has none.
                if (std::isnan(r.refracted)) {
                    EXPECT_TRUE(std::isnan(rad(b.getSecondAngle())));
                } else {
                    // The engine inverts the model to 1e-7"; the reference to rounding.
                    EXPECT_NEAR(rad(b.getSecondAngle()), r.refracted, kDirection);
                    refraction.take(rad(b.getSecondAngle()) - r.refracted);
                }
            }
        }
    }
    RecordProperty("largestDirectionMas", std::to_string(direction.value / kMas));
    RecordProperty("largestRelativeDistance", std::to_string(distance.value));
    RecordProperty("largestRefractedElevationMas", std::to_string(refraction.value / kMas));
    std::cout << "largest differences: direction " << direction.value / kMas << " mas, distance "
              << distance.value << " relative, refracted elevation " << refraction.value / kMas << " mas\n";
}

// ---------------------------------------------------------------- golden document

// A printed value back as a number: decimal, or sexagesimal fields (the keys
// are not printed) with one sign for the whole value.
double numberOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> fields;
    std::string word;
    while (in >> word)
        fields.push_back(std::stod(word));
    // An empty cell becomes NaN, and a comparison with NaN is false, so a missing value fails the
    // tolerance check instead of passing as zero.
    if (fields.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // The sign is read from the text because the first field may be zero: "-00 12 30" is -(12/60 +
    // 30/3600), about -0.2083, and a test of the first number below zero would miss it.
    const bool negative = text.find('-') != std::string::npos;
    double value = 0.0;
    double scale = 1.0;
    for (double field : fields) {
        // Each field weighs a sixtieth of the one before: "12 34 56.7" gives 12 + 34/60 +
        // 56.7/3600, about 12.58242. A plain decimal is the case of a single field.
        value += std::fabs(field) * scale;
        scale /= 60.0;
    }
    return negative ? -value : value;
}

// A file that cannot be opened yields an empty string; the JSON parse in the caller then fails and
// names the path.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ApparentPlaces, GoldenDocumentAgreesWithErfaWithinOneUnitOfTheLastDigit)
{
    const std::string path = std::string(AMBRIX_SOURCE_DIR) + "/tests/tablegenerator/output/golden/expected-mars.json";
    Json::Value document;
    std::istringstream in(readFile(path));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &document, nullptr)) << path;
    const Json::Value& table = document["table"];
    // Equal sizes are what allows the row loop to index kGolden with the table's row number.
    ASSERT_EQ(table.size(), std::size(kGolden));
    constexpr double deg = 180.0 / std::numbers::pi;
    // Ties a printed column to its reference field through a pointer to member, so one loop checks
    // all columns. Names must match the document's keys exactly, including the trailing number.
    struct Column {
        const char* name;
        double unit;    // one unit of the last printed digit, in the printed unit
        double scale;   // reference value to the printed unit
        double Golden::*value;
        bool turn;      // compared modulo a full turn of 360 degrees or 24 hours
    };
    const Column columns[] = {
        {"PosLonLatDist-Longitude-2", 1e-3 / 3600.0, deg, &Golden::lon, true},
        {"PosLonLatDist-Latitude-3", 1e-3 / 3600.0, deg, &Golden::lat, false},
        {"PosLonLatDist-Distance-4", 1e-3, 1.0, &Golden::dist, false},
        {"PosLonLat-Longitude-5", 1e-3 / 3600.0, deg, &Golden::appLon, true},
        {"PosLonLat-Latitude-6", 1e-3 / 3600.0, deg, &Golden::appLat, false},
        {"PosCartesian-X-7", 1e-11, 1.0, &Golden::x, false},
        {"PosCartesian-Y-8", 1e-11, 1.0, &Golden::y, false},
        {"PosCartesian-Z-9", 1e-11, 1.0, &Golden::z, false},
        {"PosHaDec-HourAngle-10", 1e-4 / 3600.0, deg / 15.0, &Golden::lha, true},
        {"PosLhaDec-Declination-11", 1e-3 / 3600.0, deg, &Golden::dec, false},
        {"PosAzEl-Azimuth-12", 1e-7, deg, &Golden::az, true},
        {"PosAzEl-Elevation-13", 1e-7, deg, &Golden::el, false},
        {"PosAzEl-Azimuth-14", 1e-7, deg, &Golden::az, true},
        {"PosAzEl-Elevation-15", 1e-7, deg, &Golden::refracted, false},
    };
    int refractedRows = 0;
    for (Json::ArrayIndex i = 0; i < table.size(); ++i) {
        const Golden& g = kGolden[i];
        for (const Column& c : columns) {
            SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(i));
            // Needed before the lookup: a missing key would read as an empty string, which is what
            // rows without a value expect.
            ASSERT_TRUE(table[i].isMember(c.name));
            const std::string text = table[i][c.name].asString();
            // A refracted cell without elevation prints neither of its values.
            const bool withoutValue = std::string(c.name) == "PosAzEl-Azimuth-14" && std::isnan(g.refracted);
            const double reference = withoutValue ? std::numeric_limits<double>::quiet_NaN() : g.*c.value * c.scale;
            if (std::isnan(reference)) {
                EXPECT_EQ(text, "");
                continue;
            }
            double difference = numberOf(text) - reference;
            if (c.turn) {
                // The exact comparison works because the hour column's scale is written as the
                // same expression, deg / 15.0. With a turn of 24, a printed 23.99999 h against
                // 0.00001 h differs by 0.00002 h.
                const double turn = c.scale == deg / 15.0 ? 24.0 : 360.0;
                difference = std::remainder(difference, turn);
            }
            EXPECT_LE(std::fabs(difference), c.unit) << text << " against " << reference;
            // Counts only rows with a refracted elevation, as rows without one have already
            // continued.
            if (c.value == &Golden::refracted)
                ++refractedRows;
        }
    }
    // Keeps the refraction check from passing on empty cells alone: at least eleven rows must have
    // had a value to compare.
    EXPECT_GT(refractedRows, 10);
}

} // namespace
} // namespace ambrix::test
