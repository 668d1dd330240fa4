// The observer position outputs through the table generator on the DE405
// data, checked against jplephem + ERFA values (observerreference.inc), and
// their configuration rules.
#include "requestsupport.h"

#include "base/execution.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/output/outputposobserver.h"
#include "tablegenerator/tablegenerator.h"
#include "tablegenerator/tablegeneratorfactory.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;

// Rows are filled by position from the .inc file, so the order of the fields is part of its
// format. Angles are in radians and distances in kilometres, as the comparisons below take them.
struct Reference {
    double tt;
    double lon, lat, dist;        // geometric, geocentric, BCRF
    double ltLon, ltLat, ltDist;  // light-time corrected
    double az, el;                // geometric, ground site, ENU
    double ha, dec;               // geometric, ground site, body-fixed
};
const Reference kReference[] = {
#include "reference/observerreference.inc"
};

// One milliarcsecond in radians, about 4.848e-9.
constexpr double kMas = std::numbers::pi / 180.0 / 3600.0 / 1000.0;
// A tenth of a milliarcsecond, about 4.85e-10 rad. It applies to values in radians, so a result in
// degrees has to be converted before it is compared.
constexpr double kAngleTolerance = 0.1 * kMas;
// A hundred times wider than kAngleTolerance, about 4.85e-8 rad, and used only where a refracted
// elevation is turned back into a true one.
constexpr double kRefractionTolerance = 10.0 * kMas;
// The azimuth, elevation and hour angle references hold for this site alone. The longitude 2.5 is
// repeated as a number in siteLongitude and the whole position in siteObserver(), so the three
// places have to change together.
const char* const kSite = R"({"body": 399, "longitude": "2.5", "latitude": "48", "altitude": "0.1",
    "celestiodeticFrame": "WGS84"})";

// An output's "models" replace the default models: the common ones first.
std::string modelList(const std::string& extra = "")
{
    // The extra name is passed bare and gets its quotes here: "Refraction-SOFA" becomes a fourth
    // element before the closing bracket, while an empty string leaves the three common models.
    return R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference")" + (extra.empty() ? "" : ", \"" + extra + "\"") + "]";
}

// Builds an engine whose model settings match the conditions of the reference values. The fixed
// UT1-TT matters most for the ground site: the Earth turns 15 milliarcseconds in one millisecond
// of time, 150 times kAngleTolerance, so even a small change of -69.184 breaks the hour angle
// checks. With prefetch the engine has a parallel policy, without it none, which the parallel test
// asserts.
std::unique_ptr<Ambrix> makeOutputEngine(bool prefetch)
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(prefetch) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
        "Refraction-SOFA": {"maxIteration": 10, "tolerance": 1E0, "temperature": 15, "pressure": 1013.25,
            "relativeHumidity": 0.8, "waveLength": 100}})"));
    return engine;
}

// The engine is built at the first call and then shared by the tests, so its configuration must
// not be changed by one of them. The tests run ASSERT_SHARED_DATA before the first call, because
// building it loads the ephemeris.
Ambrix& engine()
{
    static std::unique_ptr<Ambrix> shared = makeOutputEngine(true);
    return *shared;
}

// Keeps the order of kReference, which lets the tests compare cell i of a result with row i of the
// table.
std::vector<double> referenceDates()
{
    std::vector<double> dates;
    for (const Reference& r : kReference)
        dates.push_back(r.tt);
    return dates;
}

// One table part: target, frame, observer and output elements.
std::string requestOf(const std::string& target, const std::string& frame, const std::string& observer,
                      const std::string& outputs, const std::vector<double>& dates)
{
    // The arguments are pasted into the JSON text as they are. The target is a bare member such as
    // "id": [499], the frame a name without quotes, the observer a complete value (399 in
    // quotes-free form or the kSite object), and outputs one or more objects separated by commas.
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference"], "aliasModels": {},
        "setDate": {"value": [)" + jsonDates(dates) + R"(], "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD"},
        "table": {)" + target + R"(, "content": [{"frame": ")" + frame + R"(", "observer": )" + observer +
           R"(, "output": [)" + outputs + "]}]}}";
}

// The form of the last column's cells.
template <class Form>
std::vector<Form> lastColumn(const TableGenerator::Result& result)
{
    // Only the last column is read, so a request with several outputs yields just its final one,
    // and the result must have at least one column. Both std::get calls throw when a cell holds
    // another alternative, so a wrong form fails the test instead of being read as numbers.
    std::vector<Form> forms;
    for (const ResultCell& cell : result.columns.back())
        forms.push_back(std::get<Form>(std::get<Pos<double>>(cell).getPos()));
    return forms;
}

// Returns the number as stored, in the unit of the angle: radians for a "Rad" output, but degrees
// for a "Deg" one. No conversion takes place, and an angle that is not held as a plain double
// throws.
double rad(const Angle<double>& a) { return std::get<double>(a.getValue()); }

double angleDifference(double a, double b) { return std::remainder(a - b, 2.0 * std::numbers::pi); }

TEST(ObserverPositionOutputs, LonLatDistAgreesWithJplephem)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The empty name leaves the geometric position, the second case adds light time. The flag
    // chooses which set of reference fields the row is compared with, so it has to agree with the
    // model name beside it.
    const struct {
        const char* models;
        bool lightTime;
    } cases[] = {{"", false}, {"Aberration-LightTime-Newton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.models);
        const auto result = computeRequest(engine(), requestOf(R"("id": [499])", "BCRF", "399",
                                                        R"({"type": "PosLonLatDist", "unit": ["Rad", "Rad", "Km"],
                                                            "models": )" + modelList(c.models) + "}",
                                                        referenceDates()));
        const auto cells = lastColumn<Pos<double>::LonLatDist>(result);
        // The size is asserted before the loop because the index also runs over kReference.
        ASSERT_EQ(cells.size(), std::size(kReference));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Reference& r = kReference[i];
            const double lon = c.lightTime ? r.ltLon : r.lon;
            const double lat = c.lightTime ? r.ltLat : r.lat;
            const double dist = c.lightTime ? r.ltDist : r.dist;
            // The longitude is compared modulo a turn, since the output and the reference may use
            // different ranges. The latitude has no such ambiguity and is compared directly.
            EXPECT_NEAR(angleDifference(rad(cells[i].getLongitude()), lon), 0.0, kAngleTolerance) << r.tt;
            EXPECT_NEAR(rad(cells[i].getLatitude()), lat, kAngleTolerance) << r.tt;
            // The distance tolerance is relative, one part in a million: 100 km at a distance of
            // 1e8 km.
            EXPECT_NEAR(cells[i].template cvalue<2>(), dist, 1e-6 * dist) << r.tt;
        }
    }
}

TEST(ObserverPositionOutputs, AzElAndHaDecOfAGroundSiteAgreeWithErfa)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The first angle is asked in degrees and the second in radians on purpose of the checks
    // below: each column converts on its own, so the two are read differently in the loop.
    const auto azel = lastColumn<Pos<double>::AzEl>(computeRequest(
        engine(), requestOf(R"("id": [499])", "LocalCelestiodeticENU", kSite,
                            R"({"type": "PosAzEl", "unit": ["Deg", "Rad"], "format": ["%23.16fN", "%23.16fN"]})",
                            referenceDates())));
    // The same hour angle is requested twice, counted from the zero meridian and from the meridian
    // of the site. The loop then checks the first against the reference and the second against the
    // first plus the longitude.
    const auto zero = lastColumn<Pos<double>::HaDec>(computeRequest(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "unit": ["Rad", "Rad"], "origin": "ZeroMeridian"})",
                            referenceDates())));
    const auto local = lastColumn<Pos<double>::HaDec>(computeRequest(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "unit": ["Rad", "Rad"], "origin": "LocalMeridian"})",
                            referenceDates())));
    ASSERT_EQ(azel.size(), std::size(kReference));
    ASSERT_EQ(zero.size(), std::size(kReference));
    ASSERT_EQ(local.size(), std::size(kReference));
    // The longitude of kSite in radians, about 0.0436332, which separates the two hour angle
    // origins.
    const double siteLongitude = 2.5 * std::numbers::pi / 180.0;
    for (std::size_t i = 0; i < azel.size(); ++i) {
        const Reference& r = kReference[i];
        // "Deg" keeps the unwrapped azimuth of (-90, 270].
        const double azDeg = rad(azel[i].getFirstAngle());
        // rad() returns degrees here because the column's unit is "Deg", so the range is checked
        // in degrees and the conversion to radians waits for the comparison with r.az.
        EXPECT_GE(azDeg, -90.0);
        EXPECT_LT(azDeg, 270.0);
        EXPECT_NEAR(angleDifference(azDeg * std::numbers::pi / 180.0, r.az), 0.0, kAngleTolerance) << r.tt;
        EXPECT_NEAR(rad(azel[i].getSecondAngle()), r.el, kAngleTolerance) << r.tt;
        // No reduction by whole turns here: the output must use the same range as the reference,
        // which has negative hour angles such as -0.8788929. A result moved into [0, 2 pi) would
        // fail.
        EXPECT_NEAR(rad(zero[i].getFirstAngle()), r.ha, kAngleTolerance) << r.tt;
        EXPECT_NEAR(rad(zero[i].getSecondAngle()), r.dec, kAngleTolerance) << r.tt;
        // The local hour angle is the one from the zero meridian plus the east longitude, brought
        // into [0, 2 pi). For the first reference date -0.8788929 + 0.0436332 = -0.8352597, which
        // becomes 5.4479256.
        const double lha = rad(local[i].getFirstAngle());
        EXPECT_GE(lha, 0.0);
        EXPECT_LT(lha, 2.0 * std::numbers::pi);
        EXPECT_NEAR(angleDifference(lha, r.ha + siteLongitude), 0.0, kAngleTolerance) << r.tt;
        // The origin touches only the hour angle, so the declinations of the two requests must be
        // equal without a tolerance.
        EXPECT_EQ(rad(local[i].getSecondAngle()), rad(zero[i].getSecondAngle()));
    }
}

TEST(ObserverPositionOutputs, RefractionRaisesOnlyTheElevation)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Runs the same request with or without an extra model, so the two results differ by the
    // refraction only.
    const auto run = [](const char* models) {
        return lastColumn<Pos<double>::AzEl>(computeRequest(
            engine(), requestOf(R"("id": [499])", "LocalCelestiodeticENU", kSite,
                                R"({"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" + modelList(models) + "}",
                                referenceDates())));
    };
    const auto plain = run("");
    const auto refracted = run("Refraction-SOFA");
    ASSERT_EQ(plain.size(), refracted.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(kReference[i].tt);
        // Refraction acts in the vertical plane, so the azimuth may move by no more than rounding.
        EXPECT_NEAR(angleDifference(rad(refracted[i].getFirstAngle()), rad(plain[i].getFirstAngle())), 0.0, 1e-12);
        const double el = rad(plain[i].getSecondAngle());
        const double elRefracted = rad(refracted[i].getSecondAngle());
        if (el > 0.0) {
            EXPECT_GT(elRefracted, el);
            // ERFA's model of the same conditions: z_true = z + A tan z + B tan^3 z.
            double a = 0.0, b = 0.0;
            // The pressure, temperature, humidity and wavelength repeat the "Refraction-SOFA"
            // settings of makeOutputEngine(). If one side changes, the other has to follow or the
            // comparison loses its meaning.
            eraRefco(1013.25, 15.0, 0.8, 100.0, &a, &b);
            // The tangent formula starts from the observed zenith distance, hence from the
            // refracted elevation. Evaluating it in this direction gives the true zenith distance
            // at once, without the iteration that the opposite direction needs.
            const double z = std::numbers::pi / 2 - elRefracted;
            const double t = std::tan(z);
            EXPECT_NEAR(z + a * t + b * t * t * t, std::numbers::pi / 2 - el, kRefractionTolerance);
        }
        // Far below the horizon the model gives no value.
        if (el < -0.5) {
            // Half a radian is about 28.6 degrees. Between that depth and the horizon the
            // elevation is left unchecked, and only the azimuth comparison above applies.
            EXPECT_TRUE(std::isnan(elRefracted));
        }
    }
}

TEST(ObserverPositionOutputs, LonLatAndCartesianMatchTheSphericalColumn)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Both outputs are asked under the conditions of the geometric spherical case, so the lon, lat
    // and dist fields of the reference serve for them too.
    const auto lonLat = lastColumn<Pos<double>::LonLat>(computeRequest(
        engine(), requestOf(R"("id": [499])", "BCRF", "399", R"({"type": "PosLonLat", "unit": ["Rad", "Rad"]})",
                            referenceDates())));
    const auto xyz = lastColumn<Pos<double>::Cartesian>(computeRequest(
        engine(), requestOf(R"("id": [499])", "BCRF", "399",
                            R"({"type": "PosCartesian", "unit": ["AU", "AU", "AU"]})", referenceDates())));
    ASSERT_EQ(lonLat.size(), std::size(kReference));
    ASSERT_EQ(xyz.size(), std::size(kReference));
    for (std::size_t i = 0; i < lonLat.size(); ++i) {
        const Reference& r = kReference[i];
        EXPECT_NEAR(angleDifference(rad(lonLat[i].getFirstAngle()), r.lon), 0.0, kAngleTolerance);
        EXPECT_NEAR(rad(lonLat[i].getSecondAngle()), r.lat, kAngleTolerance);
        const auto& v = xyz[i].vector();
        // The components are in astronomical units. The length is multiplied by the kilometres in
        // one unit, because r.dist is in kilometres.
        const double km = std::hypot(v[0], v[1], v[2]) * 1.495978707e8;
        EXPECT_NEAR(km, r.dist, 1e-6 * r.dist);
        // atan2 gives a longitude in [-pi, pi], whatever range the reference uses, so this
        // comparison also goes modulo a turn.
        EXPECT_NEAR(angleDifference(std::atan2(v[1], v[0]), r.lon), 0.0, kAngleTolerance);
    }
}

TEST(ObserverPositionOutputs, DocumentCarriesNamesUnitsAndPrintedValues)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Two outputs in one request show how the keys are numbered: the suffix runs on across
    // outputs. The hour angle and declination take 2 and 3, so the three columns of PosLonLatDist
    // take 4 to 6 and its distance ends in 6.
    const auto result = computeRequest(
        engine(), requestOf(R"("id": [499])", "BodyFixed", kSite,
                            R"({"type": "PosHaDec", "origin": "ZeroMeridian"}, {"type": "PosLonLatDist"})",
                            {kReference[0].tt}));
    const std::string text = printedJson(result);
    Json::Value document;
    ASSERT_TRUE(parseJson(text, document)) << text;
    const Json::Value& row = document["table"][0];
    EXPECT_TRUE(row.isMember("PosHaDec-HourAngle-2")) << text;
    EXPECT_TRUE(row.isMember("PosLhaDec-Declination-3")) << text;
    EXPECT_TRUE(row.isMember("PosLonLatDist-Distance-6")) << text;
    // Hour angle -0.8788929 rad of the reference = 20 h 38 m 34.4 s (the key letters are not printed).
    EXPECT_EQ(row["PosHaDec-HourAngle-2"].asString(), " 20 38 34.36    ") << text;
    // The format "%+4dd" puts the sign first and pads between sign and digits to a width of four,
    // which is why a blank follows the minus.
    EXPECT_EQ(row["PosLhaDec-Declination-3"].asString(), "- 13 10 50.82") << text;
}

TEST(ObserverPositionOutputs, ParallelBlocksGiveTheSameCellsBitForBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<double> dates;
    // The number of dates grows with the number of workers, and the 7 makes uneven blocks likely:
    // with 8 workers there are 247 dates, 30 for each and 7 left over. The lower bound of 2 keeps
    // at least 67 dates on a single core.
    const std::size_t count = 30 * static_cast<std::size_t>(std::max(2, static_cast<int>(execution::getConcurrency()))) + 7;
    for (std::size_t i = 0; i < count; ++i)
        dates.push_back(2455197.5 + 0.25 * static_cast<double>(i));
    const std::string request = requestOf(R"("id": [301])", "LocalCelestiodeticENU", kSite,
                                          R"({"type": "PosAzEl", "unit": ["Rad", "Rad"], "models": )" +
                                              modelList("Aberration-LightTime-Newton") + "}",
                                          dates);
    // Without this check and its counterpart for the second engine, two sequential runs could be
    // compared with each other and the test would pass without exercising the parallel path.
    ASSERT_TRUE(engine().getParallelPolicy().has_value());
    const auto sequentialEngine = makeOutputEngine(false);
    ASSERT_FALSE(sequentialEngine->getParallelPolicy().has_value());
    const auto parallel = lastColumn<Pos<double>::AzEl>(computeRequest(engine(), request));
    const auto sequential = lastColumn<Pos<double>::AzEl>(computeRequest(*sequentialEngine, request));
    ASSERT_EQ(parallel.size(), count);
    ASSERT_EQ(sequential.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // Plain equality without a tolerance: a date must give the same result whichever block
        // computes it. A not-a-number value would fail here, as it is unequal to itself.
        EXPECT_EQ(rad(parallel[i].getFirstAngle()), rad(sequential[i].getFirstAngle())) << i;
        EXPECT_EQ(rad(parallel[i].getSecondAngle()), rad(sequential[i].getSecondAngle())) << i;
    }
}


// ------------------------------------------------------------ configuration

const std::string kCartesianRefusal = "The three units of the output 'PosCartesian' should be the same.";

TEST(ObserverPositionOutputs, CartesianUnitsMustBeTheSameText)
{
    // The flag ownMessage separates the output's own refusal from an earlier one. "Km" and "km"
    // are compared as text and so count as different, but that check is reached only when formats
    // are given; without them the list fails beforehand with another message. "TenMm" likewise
    // needs explicit formats. "Deg" passes at this stage and is refused only when a position is
    // computed.
    const struct {
        const char* element;
        bool accepted;
        bool ownMessage;
    } cases[] = {
        {R"({"type": "PosCartesian"})", true, false},
        {R"({"type": "PosCartesian", "unit": ["AU", "AU", "AU"]})", true, false},
        {R"({"type": "PosCartesian", "unit": ["Km", "AU", "Km"]})", false, true},
        {R"({"type": "PosCartesian", "unit": ["Km", "Km", "AU"]})", false, true},
        {R"({"type": "PosCartesian", "unit": ["Km", "km", "Km"], "format": ["%8.3fN", "%8.3fN", "%8.3fN"]})", false,
         true},
        {R"({"type": "PosCartesian", "unit": ["Km", "km", "Km"]})", false, false},
        {R"({"type": "PosCartesian", "unit": ["TenMm", "TenMm", "TenMm"], "format": ["%8.3fN", "%8.3fN", "%8.3fN"]})",
         true, false},
        {R"({"type": "PosCartesian", "unit": ["TenMm", "TenMm", "TenMm"]})", false, false},
        {R"({"type": "PosCartesian", "unit": ["Deg", "Deg", "Deg"]})", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string message = messageOf([&] { readOutput(c.element); });
        if (c.accepted) {
            EXPECT_EQ(message, "");
        } else if (c.ownMessage) {
            EXPECT_EQ(message, kCartesianRefusal);
        } else {
            // Here the text of the error is left open; it only has to exist and differ from the
            // output's own refusal.
            EXPECT_NE(message, "");
            EXPECT_NE(message, kCartesianRefusal);
        }
    }
    // The default formats stay with "AU".
    EXPECT_EQ(readOutput(R"({"type": "PosCartesian", "unit": ["AU", "AU", "AU"]})")->getFormats(),
              (std::vector<std::string>{"%18.8fN", "   %18.8fN", "    %18.8fN"}));
}

TEST(ObserverPositionOutputs, DefaultColumnTables)
{
    // The default format depends on the column as well as on the unit. With the units of PosAzEl
    // swapped to DMS180 and DMS360, the first column still gets "%3dd" and the second the signed
    // "%+4dd".
    const struct {
        const char* element;
        std::vector<std::string> units, formats, names;
    } cases[] = {
        {R"({"type": "PosLonLatDist"})", {"DMS360", "DMS180", "Km"},
         {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs    ", "%30.16fN"},
         {"PosLonLatDist-Longitude", "PosLonLatDist-Latitude", "PosLonLatDist-Distance"}},
        {R"({"type": "PosLonLatDist", "unit": ["Deg", "Deg", "AU"]})", {"Deg", "Deg", "AU"},
         {"%23.16fN ", "%23.16fN ", "%30.16fN"},
         {"PosLonLatDist-Longitude", "PosLonLatDist-Latitude", "PosLonLatDist-Distance"}},
        {R"({"type": "PosLonLat"})", {"DMS360", "DMS180"}, {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"},
         {"PosLonLat-Longitude", "PosLonLat-Latitude"}},
        {R"({"type": "PosHaDec", "origin": "LocalMeridian"})", {"HMS24", "DMS180"},
         {"%3dh %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"}, {"PosHaDec-HourAngle", "PosLhaDec-Declination"}},
        {R"({"type": "PosAzEl", "unit": ["DMS180", "DMS360"]})", {"DMS180", "DMS360"},
         {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"}, {"PosAzEl-Azimuth", "PosAzEl-Elevation"}},
        {R"({"type": "PosAzEl", "unit": ["Deg", "Deg"]})", {"Deg", "Deg"}, {"%23.16fN ", "%23.16fN "},
         {"PosAzEl-Azimuth", "PosAzEl-Elevation"}},
        {R"({"type": "PosCartesian"})", {"Km", "Km", "Km"}, {"%18.8fN", "   %18.8fN", "    %18.8fN"},
         {"PosCartesian-X", "PosCartesian-Y", "PosCartesian-Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto output = readOutput(c.element);
        EXPECT_EQ(output->getUnits(), c.units);
        EXPECT_EQ(output->getFormats(), c.formats);
        EXPECT_EQ(output->getNames(), c.names);
    }
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "PosAzEl", "unit": ["Deg"]})"); }),
              "For output: PosAzEl, unit must be an array of 2 elements");
}

TEST(ObserverPositionOutputs, HourAngleOriginIsRequiredAndExact)
{
    // Only the start of the error text, which is what the loop compares.
    const std::string list = "Possible values for 'origin' are : [ 'LocalMeridian', 'ZeroMeridian' ]";
    // The names are matched exactly: a different case or a single blank at either end is enough
    // for a refusal.
    const struct {
        const char* origin;
        std::string message;
    } cases[] = {
        {R"(, "origin": "ZeroMeridian")", ""},
        {R"(, "origin": "LocalMeridian")", ""},
        {R"(, "origin": "zeromeridian")", list},
        {R"(, "origin": " ZeroMeridian")", list},
        {R"(, "origin": "LocalMeridian ")", list},
        {"", "ConfigReader::get(): missing key 'origin'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        const std::string message =
            messageOf([&] { readOutput(R"({"type": "PosHaDec")" + std::string(c.origin) + "}"); });
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        // Needed for the accepted cases. With an empty expected message the prefix comparison is
        // "" against "", which holds for any error text, so this line is what proves that nothing
        // was thrown.
        EXPECT_EQ(message.empty(), c.message.empty());
    }
    EXPECT_NE(messageOf([] { readOutput(R"({"type": "PosHaDec", "origin": 1})"); }), "");

    // Follows the origin through a full cycle: read, saved to text, and read again from that text.
    const auto output = readOutput(R"({"type": "PosHaDec", "origin": "LocalMeridian"})");
    ConfigWriter writer;
    output->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_NE(text.str().find(R"("origin" : "LocalMeridian")"), std::string::npos) << text.str();
    // Written and read back: the same origin.
    const auto again = std::dynamic_pointer_cast<tablegenerator::OutputPosHaDec>(readOutput(text.str()));
    // The cast gives null for another output type, so the test has to stop here before the pointer
    // is used.
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getOrigin(), tablegenerator::OutputPosHaDec::Origin::LocalMeridian);
    // Unconfigured, the origin has a defined value.
    EXPECT_EQ(tablegenerator::OutputPosHaDec().getOrigin(), tablegenerator::OutputPosHaDec::Origin::ZeroMeridian);
}

// ------------------------------------------------------------ computation edges

using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// The whole Julian date goes into the first of the two parts and the second stays zero.
JulianDay<double, TT> tt(double jd) { return JulianDay<double, TT>({jd, 0.0}, TT()); }

// The same position as kSite, for the tests that call the outputs directly instead of through a
// JSON request.
Observer siteObserver(const Frame& frame) { return Observer(Place(earthPlace(2.5, 48.0, 0.1)), frame); }

TEST(ObserverPositionOutputs, EmptyDateListsGiveTheSampleCellOrItsFailure)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(engine());
    const VectorDates none;
    const tablegenerator::BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    {
        // With no dates a column is still appended: it has no cells, but it carries a sample cell
        // for invalid values. The sample is already in the requested form and unit, here 90 and 0
        // degrees.
        VectorResultComputation result;
        readOutput(R"({"type": "PosAzEl", "unit": ["Deg", "Deg"]})")
            ->vcomputeobs(engine(), none, bounds, Place(NaifIdBody(499)), siteObserver(Frame(LocalCelestiodeticENU{})),
                          models, result);
        ASSERT_EQ(result.columns.size(), 1u);
        EXPECT_TRUE(result.columns[0].cells.empty());
        EXPECT_TRUE(result.columns[0].roundValues);
        const auto& sample = std::get<Pos<double>::AzEl>(std::get<Pos<double>>(result.columns[0].invalidCell).getPos());
        EXPECT_EQ(rad(sample.getFirstAngle()), 90.0);
        EXPECT_EQ(rad(sample.getSecondAngle()), 0.0);
    }
    // These failures occur although there is no date to compute, because the sample cell goes
    // through the same conversions to form and unit. A frame or unit that does not fit is
    // therefore reported even for an empty list.
    const struct {
        const char* element;
        Frame frame;
        std::string message;
    } failing[] = {
        {R"({"type": "PosHaDec", "origin": "ZeroMeridian"})", Frame(TrueOfDate{}),
         "Can't construct spherical coordinates (hour angle, declination)  in the frame TrueOfDate"},
        {R"({"type": "PosLonLatDist", "unit": ["Km", "Deg", "Km"]})", Frame(BCRF{}), "Unit Km is not in the list Rad"},
        {R"({"type": "PosAzEl", "unit": ["Km", "AU"]})", Frame(BCRF{}), "Unit AU is not in the list Rad"},
        {R"({"type": "PosCartesian", "unit": ["Deg", "Deg", "Deg"]})", Frame(BCRF{}),
         "Unit Deg is not in the list Km, AU, TenMm"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.element);
        const auto output = readOutput(c.element);
        VectorResultComputation result;
        const std::string message = messageOf([&] {
            output->vcomputeobs(engine(), none, bounds, Place(NaifIdBody(499)), siteObserver(c.frame), models, result);
        });
        // Compared as a prefix, since the message may go on after the part given here.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        // The column must not be appended before the sample has been built, otherwise a failed
        // output would leave a half-filled result.
        EXPECT_TRUE(result.columns.empty());
    }
    // Local meridian with a body as observer and no dates: no observer lookup.
    VectorResultComputation result;
    readOutput(R"({"type": "PosHaDec", "origin": "LocalMeridian"})")
        ->vcomputeobs(engine(), none, bounds, Place(NaifIdBody(499)), Observer(NaifIdBody(399), Frame(BodyFixed{})),
                      models, result);
    EXPECT_EQ(result.columns.size(), 1u);
}

TEST(ObserverPositionOutputs, FailuresAppendNothing)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(engine());
    const tablegenerator::BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    // One hundred dates with a single bad one at index 50, so valid dates lie on both sides of it.
    // The call has to fail as a whole and must not keep the cells that could be computed.
    VectorDates dates;
    for (int i = 0; i < 100; ++i)
        dates.push_back(tt(2451545.0 + i));
    dates[50] = tt(2500000.5); // outside the ephemeris
    const auto output = readOutput(R"({"type": "PosLonLatDist"})");
    VectorResultComputation result;
    EXPECT_NE(messageOf([&] {
                  output->vcomputeobs(engine(), dates, bounds, Place(NaifIdBody(499)),
                                      Observer(NaifIdBody(399), Frame(BCRF{})), models, result);
              }),
              "");
    EXPECT_TRUE(result.columns.empty());
    // A star is refused by the spherical output before any computation.
    EXPECT_EQ(messageOf([&] {
                  // The list still contains the bad date, yet the error is about the star. This
                  // shows that the target is checked before the ephemeris is asked.
                  output->vcomputeobs(engine(), dates, bounds, Place(StarId{}), Observer(NaifIdBody(399), Frame(BCRF{})),
                                      models, result);
              }),
              "type 'PosLonLatDist' should be not have a star as target");
    // The direction-only refracted result has no distance.
    const AppliedModel refracted = modelsOf(engine(), {"Refraction-SOFA"});
    // A single valid date is used, so the error can come only from the conversion of a direction
    // to a form with a distance.
    EXPECT_EQ(messageOf([&] {
                  output->vcomputeobs(engine(), {tt(2451545.0)}, bounds, Place(NaifIdBody(499)),
                                      siteObserver(Frame(LocalCelestiodeticENU{})), refracted, result);
              }),
              "Conversion from (Longitude, Latitude) or (Azimuth, Elevation) or (Hour angle, Declination) to "
              "(Longitude, Latitude, Distance) is not supported");
    // The same result object went through all three failing calls, so this covers the last two.
    EXPECT_TRUE(result.columns.empty());
}

TEST(ObserverPositionOutputs, HugeObserverLongitudeDoesNotHangTheLocalHourAngle)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = modelsOf(engine());
    const tablegenerator::BoundDates bounds{tt(2451545.0), tt(2451545.0)};
    const auto output = readOutput(R"({"type": "PosHaDec", "origin": "LocalMeridian", "unit": ["Rad", "Rad"]})");
    // Taking off one turn at a time would need about 1e15 steps. At 3.6e17 degrees neighbouring
    // doubles are 64 apart, so the 2.5 added to it is rounded away; the checks below therefore
    // concern the range of the far result and not its value.
    const double turns = 1e15; // whole turns of 360 degrees: the local hour angle is unchanged
    VectorResultComputation near, far;
    output->vcomputeobs(engine(), {tt(2451545.0)}, bounds, Place(NaifIdBody(499)),
                        Observer(Place(earthPlace(2.5, 48.0, 0.1)), Frame(BodyFixed{})), models, near);
    output->vcomputeobs(engine(), {tt(2451545.0)}, bounds, Place(NaifIdBody(499)),
                        Observer(Place(earthPlace(2.5 + 360.0 * turns, 48.0, 0.1)), Frame(BodyFixed{})), models, far);
    ASSERT_EQ(far.columns.size(), 1u);
    const double h = rad(std::get<Pos<double>::HaDec>(std::get<Pos<double>>(far.columns[0].cells[0]).getPos())
                             .getFirstAngle());
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 2.0 * std::numbers::pi);
}

} // namespace
} // namespace ambrix::test
