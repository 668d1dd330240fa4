// The structured-value helpers of the output base: values converted into the
// unit of the unit map and stored through the format of the format map; ground
// points as GeoJSON; bodies and stars by code, identifier and name (star names
// from the IAU Catalog of Star Names 2022 and a small IV/27A fixture).
#include "tablegenerator/outputbase.h"

#include "../config/confighelpers.h"
#include "../units/throwtext.h"
#include "base/fileutils.h"
#include "config/appliedmodel.h"
#include "config/modelbase.h"
#include "data/starnamedata.h"
#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/structuredwriter.h"
#include "timescale/taimutcmodels.h"

#include "../data/starfixtures.h"
#include "shareddata.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix::tablegenerator {
namespace {

using ambrix::test::iv27aLine;
using ambrix::test::readerOf;
using ambrix::test::throwsWithText;
using U = Unit::eUnit;

// An output whose structured values are named in its request.
OutputBase withMaps(const char* request)
{
    // The request is read after construction, so a unit that loadConfig refuses throws straight
    // out of this helper. The "TenMm" case below relies on that.
    OutputBase output({}, {}, {});
    ConfigReader reader = readerOf({request});
    output.loadConfig(reader);
    return output;
}

// With the default options, a value whose formatted text is one bare number is expected in the
// document as a JSON number, while a text such as "5000.0 km" or "-12:30:00.0" is expected as a
// string. The stringify case below is the contrast.
FormatStructuredTextJsonOptions numbers() { return FormatStructuredTextJsonOptions{}; }

// Goes through the written text and parses it back, so the tests compare what a reader of the
// document would get and not the writer's inner state. The writer is left unchanged; a test may
// look at it, store more under other keys and look again.
Json::Value documentOf(const ConfigWriter& writer)
{
    std::ostringstream text;
    text << writer;
    return ambrix::test::jsonOf(text.str());
}

ScalarQuantity<double, UnitSignedDistance> distance(double value, U unit)
{
    return ScalarQuantity<double, UnitSignedDistance>(value, UnitSignedDistance(unit));
}

// Maps set as a subclass sets its defaults, without the request's check of
// their units (which knows no "TenMm").
class MappedOutput : public OutputBase {
public:
    // Both maps are looked up with the same key, so an entry needs its unit and its format under
    // one name. The base starts with empty arguments and the maps are then replaced whole, which
    // leaves no other keys to appear in the error texts below.
    MappedOutput(std::map<std::string, std::string> units, std::map<std::string, std::string> formats)
        : OutputBase({}, {}, {})
    {
        mapUnit_ = std::move(units);
        mapFormat_ = std::move(formats);
    }
};

TEST(OutputBaseStructured, DistancesInTheUnitOfTheMap)
{
    // "deg" is a known key with a unit that is no distance; it exists to reach the refusal of the
    // unit, as opposed to the refusal of a missing key. The blank after the N in "%23.16fN " must
    // not keep the value from being stored as a number.
    const MappedOutput output({{"km", "Km"}, {"au", "AU"}, {"tenMm", "TenMm"}, {"text", "Km"}, {"deg", "Deg"}},
                              {{"km", "%23.16fN "}, {"au", "%23.16fN "}, {"tenMm", "%.6fN"}, {"text", "%.1fN km"},
                               {"deg", "%fN"}});
    // One AU is 149597870.7 km and one TenMm is 10000 km, so 2 TenMm give 20000 km, and
    // 1.495978707 TenMm are 14959.78707 km or 0.0001 AU. The "text" case has letters after the
    // number in its format, so 0.5 TenMm is kept as the string "5000.0 km".
    const struct {
        const char* name;
        ScalarQuantity<double, UnitSignedDistance> value;
        Json::Value stored;
    } cases[] = {
        {"km", distance(1, U::AU), Json::Value(1.495978707e8)},
        {"km", distance(2, U::TenMm), Json::Value(20000.0)},
        {"km", distance(-12.25, U::Km), Json::Value(-12.25)},
        {"au", distance(1.495978707e8, U::Km), Json::Value(1.0)},
        {"au", distance(1.495978707, U::TenMm), Json::Value(1e-4)},
        {"tenMm", distance(20000, U::Km), Json::Value(2.0)},
        {"tenMm", distance(1, U::AU), Json::Value(14959.787070)},
        {"text", distance(0.5, U::TenMm), Json::Value("5000.0 km")},
    };
    for (const auto& c : cases) {
        // The stored key is "value" in each case, so each case needs a document of its own.
        ConfigWriter writer;
        output.generateJsonDistance(writer, numbers(), c.name, "value", c.value);
        // Exact equality works because the value passes through its printed decimals: a last-bit
        // error of the conversion to 0.0001 AU is gone after printing 16 decimals and reading them
        // back.
        EXPECT_EQ(documentOf(writer)["value"], c.stored) << c.name << " " << c.value.data();
    }

    // Shared by the two refused calls, so that its size afterwards shows whether either of them
    // wrote something.
    ConfigWriter writer;
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonDistance(writer, numbers(), "deg", "value", distance(1, U::Km)); },
        "Unit Deg is not in the list Km, AU, TenMm"));
    // The known keys come out in alphabetical order because the map is sorted, not in the order in
    // which they were given.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonDistance(writer, numbers(), "dist", "value", distance(1, U::Km)); },
        "missing unit for 'dist' : [ 'au', 'deg', 'km', 'tenMm', 'text' ]"));
    // The unit has to be checked before the writer is touched; a refusal must not leave a
    // half-written entry.
    EXPECT_EQ(documentOf(writer).size(), 0u);

    // The same from a request's maps ("TenMm" has no default format there).
    const OutputBase requested = withMaps(R"({"type": "T", "mapUnit": {"d": "Km"}})");
    // The request gives a unit but no format, so its value goes through the default format for Km.
    // Both calls store into the same writer under different keys, and the results must be equal as
    // JSON numbers.
    output.generateJsonDistance(writer, numbers(), "km", "value", distance(1, U::AU));
    requested.generateJsonDistance(writer, numbers(), "d", "requested", distance(1, U::AU));
    EXPECT_EQ(documentOf(writer)["requested"], documentOf(writer)["value"]);
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { (void)withMaps(R"({"type": "T", "mapUnit": {"d": "TenMm"}})"); },
        "Unknown unit 'TenMm' for the key 'd'. Possible values : " + buildStringFromKeysMap(OutputBase::getDefaultMapFormat())));
}

TEST(OutputBaseStructured, DurationsAndAngles)
{
    // "km" is neither a duration nor an angle, and "dms" is an angle only; they serve the refusals
    // below. The unit letters in the formats (h, m, s, d, N) mark where a field ends, while colons
    // and blanks are copied to the text.
    const OutputBase output = withMaps(R"({"type": "T",
        "mapUnit": {"hms": "HMS", "hm": "HM", "s": "Second", "day": "Day", "dms": "DMS180", "rad": "Rad",
                    "deg360": "Deg360", "km": "Km"},
        "mapFormat": {"hms": "%2dh %2dm %4.1fs", "hm": "%dh %.1fm", "s": "%.3fN", "day": "%.6fN",
                      "dms": "%dd:%02dm:%04.1fs", "rad": "%.12fN", "deg360": "%.2fN", "km": "%fN"}})");
    ConfigWriter writer;
    // 3723.46 s are 1 h 2 min 3.46 s. In hours and minutes the remainder of 123.46 s is 2.0577
    // min, which prints as 2.1 with one decimal.
    const ElapsedTime<double> seconds(3723.46, UnitElapsedTime(U::Second));
    output.generateJsonElapsedTime(writer, numbers(), "hms", "hms", seconds);
    output.generateJsonElapsedTime(writer, numbers(), "hm", "hm", seconds);
    // The opposite direction: a value given as hours, minutes and seconds is folded into seconds,
    // 3600 + 120 + 3.46 = 3723.46.
    output.generateJsonElapsedTime(writer, numbers(), "s", "s",
                                   ElapsedTime<double>(AngleXMSRaw(1, 2, 3.46), UnitElapsedTime(U::HMS)));
    output.generateJsonElapsedTime(writer, numbers(), "day", "day", ElapsedTime<double>(43200.0, UnitElapsedTime(U::Second)));
    output.generateJsonAngle(writer, numbers(), "dms", "dms", Angle<double>(-12.5, UnitAngle(U::Deg)));
    output.generateJsonAngle(writer, numbers(), "rad", "rad", Angle<double>(180.0, UnitAngle(U::Deg)));
    // Deg360 moves the angle into one positive turn, so -90 becomes 270.
    output.generateJsonAngle(writer, numbers(), "deg360", "deg360", Angle<double>(-90.0, UnitAngle(U::Deg)));
    const Json::Value document = documentOf(writer);
    // Each field keeps its width: " 1", " 2" and " 3.5" are joined by the blanks of the format.
    // Several fields cannot form one number, so the value stays a string.
    EXPECT_EQ(document["hms"], Json::Value(" 1  2  3.5"));
    EXPECT_EQ(document["hm"], Json::Value("1 2.1")); // keys are not printed
    EXPECT_EQ(document["s"], Json::Value(3723.46));
    EXPECT_EQ(document["day"], Json::Value(0.5));
    // The sign stands once, before the degrees: -12.5 degrees are 12 degrees 30 minutes with a
    // minus in front, and the minutes are not negative.
    EXPECT_EQ(document["dms"], Json::Value("-12:30:00.0"));
    // Pi rounded to the 12 decimals of the format. The literal has the same decimals, so the two
    // doubles are equal.
    EXPECT_EQ(document["rad"], Json::Value(3.141592653590));
    EXPECT_EQ(document["deg360"], Json::Value(270.0));

    // The same key worked for an angle above. The list of units depends on the kind of value, so a
    // duration is refused where an angle is accepted.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonElapsedTime(writer, numbers(), "dms", "x", seconds); },
        "Unit DMS180 is not in the list HMS, HM, Day, Hour, Minute, Second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonAngle(writer, numbers(), "km", "x", Angle<double>(1.0, UnitAngle(U::Deg))); },
        "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, "
        "HM, HM12, HM24, DM360, DM180, Hour, Hour24, Second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonAngle(writer, numbers(), "none", "x", Angle<double>(1.0, UnitAngle(U::Deg))); },
        "missing unit for 'none' : [ 'day', 'deg360', 'dms', 'hm', 'hms', 'km', 'rad', 's' ]"));
    // The three refused calls all used the key "x", and none may have created it.
    EXPECT_FALSE(documentOf(writer).isMember("x"));

    // With stringify every value is a text.
    FormatStructuredTextJsonOptions texts;
    // The printed text is kept as it is, with its trailing zeros: "0.500000" and not 0.5.
    texts.stringify = true;
    ConfigWriter quoted;
    output.generateJsonElapsedTime(quoted, texts, "day", "day", ElapsedTime<double>(43200.0, UnitElapsedTime(U::Second)));
    EXPECT_EQ(documentOf(quoted)["day"], Json::Value("0.500000"));
}

TEST(OutputBaseStructured, DatesInTheTimeScaleOfTheOutput)
{
    // Not const, since the time scale is switched halfway through the test.
    OutputBase output = withMaps(R"({"type": "T", "mapUnit": {"date": "Iso8601", "jd": "JD", "time": "HM"},
        "mapFormat": {"date": "%04dY-%02dM-%02dDT%02dh:%02dm:%06.03fs", "jd": "%.6fT", "time": "%2dh %4.1fm"}})");
    // The difference TAI - UTC is the one model these dates need: TT is the scale of the input,
    // and UTC is reached through TAI.
    const AppliedModel models({Model(std::make_shared<TAImUTC_SOFA>())});
    const JulianDay<double, TT> newYear(2457754.5, 0.0); // 2017-01-01 00:00:00 TT
    Ambrix engine;

    // The scale is state of the output and holds for the calls after it until it is set again, so
    // the order of setTimeScale and generateJsonDate matters here.
    output.setTimeScale("TT");
    ConfigWriter writer;
    output.generateJsonDate(writer, numbers(), "date", "tt", newYear, engine, models);
    // The two parts add up to 2451545.1234564, which the six decimals of the format cut to
    // 2451545.123456.
    output.generateJsonDate(writer, numbers(), "jd", "jd", JulianDay<double, TT>(2451545.0, 0.1234564), engine, models);
    // Just before the leap second of 2016-12-31, TAI - UTC = 36 s: TT - UTC = 68.184 s.
    output.setTimeScale("UTC");
    output.generateJsonDate(writer, numbers(), "date", "utc", newYear, engine, models);
    // Rounded to the printed milliseconds with carries.
    output.generateJsonDate(writer, numbers(), "date", "carried",
                            JulianDay<double, TT>(2457754.5, (68.184 - 0.0004) / 86400.0), engine, models);
    const Json::Value document = documentOf(writer);
    EXPECT_EQ(document["tt"], Json::Value("2017-01-01T00:00:00.000"));
    EXPECT_EQ(document["jd"], Json::Value(2451545.123456));
    // 00:00:00 TT minus 68.184 s is 23:58:51.816 on the previous day.
    EXPECT_EQ(document["utc"], Json::Value("2016-12-31T23:58:51.816"));
    // The exact time is 23:59:59.9996, which rounds to 60.000 s. On this day the last minute has
    // 61 seconds, so the carry stops at second 60 and must not go on to 2017-01-01T00:00:00.
    EXPECT_EQ(document["carried"], Json::Value("2016-12-31T23:59:60.000"));

    // A date unit whose column gives no date.
    EXPECT_THROW(output.generateJsonDate(writer, numbers(), "time", "time", newYear, engine, models),
                 std::bad_variant_access);
    // The "time" case has its key in the maps and fails on the type of the cell; here the key
    // itself is missing, and that is found first, with a readable message.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { output.generateJsonDate(writer, numbers(), "day", "x", newYear, engine, models); },
        "missing unit for 'day' : [ 'date', 'jd', 'time' ]"));
}

TEST(OutputBaseStructured, GroundPointAsGeoJson)
{
    // No maps are set: the feature has fixed units and needs neither a unit nor a format from the
    // request.
    const OutputBase output({}, {}, {});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Longitudes are written in the half-open range from -180 up to but not including 180. So 180
    // becomes -180, -190 becomes 170, and 540 (one turn more than 180) also ends at -180.
    // Latitudes pass unchanged, even at the pole.
    const struct {
        double longitude, latitude, heightKm;
        double writtenLongitude, writtenLatitude;
    } cases[] = {
        {180, 0, 1.5, -180, 0}, {-190, 45, 0, 170, 45}, {-180, -90, 0, -180, -90},
        {540, 10, 0, -180, 10}, {2.5, 0, 0, 2.5, 0},
    };
    for (const auto& c : cases) {
        ConfigWriter writer;
        output.generateGeoJSON(writer, "place",
                               PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                                   PosCelestiodeticRaw<double, DegreeRaw<9>, DegreeRaw<9>, Km>(c.longitude, c.latitude,
                                                                                             c.heightKm),
                                   {}));
        const Json::Value feature = documentOf(writer)["place"];
        EXPECT_EQ(feature["type"].asString(), "Feature");
        // The order is longitude, latitude, height, as GeoJSON requires.
        const Json::Value& coordinates = feature["geometry"]["coordinates"];
        // The inputs are whole or half degrees and kilometres, exact in binary, so no tolerance is
        // needed.
        EXPECT_EQ(coordinates[0].asDouble(), c.writtenLongitude) << c.longitude;
        EXPECT_EQ(coordinates[1].asDouble(), c.writtenLatitude) << c.latitude;
        // Heights come in kilometres and are written in metres: 1.5 becomes 1500.
        EXPECT_EQ(coordinates[2].asDouble(), c.heightKm * 1000) << c.heightKm;
    }
    ConfigWriter point;
    output.generateGeoJSON(point, "p",
                           PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                               PosCelestiodeticRaw<double, DegreeRaw<9>, DegreeRaw<9>, Km>(2.5, 0.0, 0.0), {}));
    // The properties repeat the point as texts in the same order: 2.5 degrees as "2:30:00.0", the
    // latitude, then the height as a plain number with one decimal.
    EXPECT_EQ(documentOf(point)["p"]["properties"]["coordinatesDMS"],
              ambrix::test::jsonOf(R"(["2:30:00.0", "0:00:00.0", "0.0"])"));
    // Huge: reduced without stepping by turns.
    ConfigWriter far;
    // At this size neighbouring doubles lie far more than 360 apart, so adding one turn would not
    // change the value and a loop doing so would never end.
    output.generateGeoJSON(far, "p",
                           PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                               PosCelestiodeticRaw<double, DegreeRaw<9>, DegreeRaw<9>, Km>(-3.6e305, 0.0, 0.0), {}));
    const double reduced = documentOf(far)["p"]["geometry"]["coordinates"][0].asDouble();
    // Only the range is checked, since the remainder of such a number says nothing about a real
    // place.
    EXPECT_GE(reduced, -180.0);
    EXPECT_LT(reduced, 180.0);
    // Not finite: not wrapped (JSON writes NaN as null).
    ConfigWriter undefined;
    output.generateGeoJSON(undefined, "p",
                           PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>(
                               PosCelestiodeticRaw<double, DegreeRaw<9>, DegreeRaw<9>, Km>(nan, 10.0, 0.0), {}));
    EXPECT_TRUE(documentOf(undefined)["p"]["geometry"]["coordinates"][0].isNull());
}

// An engine with two name catalogues, set up anew for each test: the shared IAU list and a small
// file with two stars written on the spot.
class StarNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string csn = ambrix::test::sharedDataPath("stars/IAU-CSN-2022-04-04.txt");
        ASSERT_SHARED_DATA(csn);
        // Blank fields are padded to their width because the columns of the record are fixed. HIP
        // 100 gets a Bayer letter and no Flamsteed number, HIP 300 the number 12 and no letter.
        const std::string iv27a = dir.write("iv27a.dat", iv27aLine("   100", "   ", "the  ", "Ori") + "\n" +
                                                             iv27aLine("   300", " 12", "     ", "Tau") + "\n");
        // Names are searched in IV/27A first and then in the CSN. Sirius and Alasia are not in the
        // small file, so they also show that the search goes on to the second catalogue.
        engine.loadConfig(readerOf(R"({"data": {"starcatalogprovider": {"catalogs": {"IAU-CSN-2022": {"file": ")" +
                                   csn + R"("}, "HIP-Bayer-Flamsteed-IV27A": {"file": ")" + iv27a +
                                   R"("}}, "searchorder": {"position": [], "magnitude": [],
                                   "name": ["HIP-Bayer-Flamsteed-IV27A", "IAU-CSN-2022"]}}}})"));
    }

    // The helper writes at the root of a fresh document, so the size of the result counts exactly
    // the keys it stored.
    Json::Value bodyWithName(const Place& place)
    {
        ConfigWriter writer;
        OutputBase::generateBodyWithName(engine, place, writer);
        return documentOf(writer);
    }

    // Declared before the engine and therefore destroyed after it, so the catalogue file exists
    // for as long as the engine does.
    ambrix::test::TempDir dir;
    Ambrix engine;
};

TEST_F(StarNames, NamesOfStars)
{
    // The two texts choose differently. "name" prefers the designation and falls back to the
    // proper name; the single word prefers the proper name, then the designation without its
    // blank, then the body code. Sirius, which has both, gives "α CMA" for the one and "Sirius"
    // for the other. A Flamsteed number counts for neither.
    const struct {
        const char* label;
        StarId star;
        const char* body;
        const char* name; // nullptr: no "name"
        const char* singleWord;
    } cases[] = {
        // Sirius has both a proper name and a Bayer designation in the CSN.
        {"Sirius", HIPStar{32349}, "HIP-32349", "α CMA", "Sirius"},
        // Only a proper name.
        {"Alasia", HIPStar{90004}, "HIP-90004", "Alasia", "Alasia"},
        // Only a designation (IV/27A).
        {"theta Ori", HIPStar{100}, "HIP-100", "θ ORI", "θORI"},
        // A name record with a Flamsteed number only.
        {"12 Tau", HIPStar{300}, "HIP-300", nullptr, "HIP-300"},
        // No name record.
        {"unknown", HIPStar{999999}, "HIP-999999", nullptr, "HIP-999999"},
        {"Tycho-2", TYCStar{12, 345, 1}, "TYC-12-345-1", nullptr, "TYC-12-345-1"},
        {"WDS", WDSStar("06451-1643"), "WDS-J06451-1643", nullptr, "WDS-J06451-1643"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputBase::generateStarNameSingleWord(engine, c.star), c.singleWord) << c.label;
        const Json::Value document = bodyWithName(Place(c.star));
        EXPECT_EQ(document["body"], Json::Value(c.body)) << c.label;
        if (c.name)
            EXPECT_EQ(document["name"], Json::Value(c.name)) << c.label;
        else
            EXPECT_FALSE(document.isMember("name")) << c.label;
        // Without a name the key must be absent, not empty, and nothing else may be added.
        EXPECT_EQ(document.size(), c.name ? 2u : 1u) << c.label;
    }
    // The record does hold the proper name, so "α CMA" above comes from the choice made when
    // writing and not from a lack of data.
    EXPECT_EQ(engine.getSafeStarNameData(HIPStar{32349}).name, "Sirius");
}

TEST_F(StarNames, BodiesAndOtherPlaces)
{
    // A solar system body is stored by its NAIF number as a JSON integer, and without a "name"
    // although catalogues are loaded.
    const Json::Value moon = bodyWithName(Place(NaifIdBody(301)));
    ASSERT_TRUE(moon["body"].isInt());
    EXPECT_EQ(moon["body"].asInt(), 301);
    EXPECT_EQ(moon.size(), 1u);

    // Other places fall back to their own text form, stored as a string.
    const Json::Value observatory = bodyWithName(Place(ObservatoryCode{"500"}));
    EXPECT_EQ(observatory["body"], Json::Value(Place(ObservatoryCode{"500"}).toString()));
    EXPECT_EQ(observatory.size(), 1u);
}

TEST(StarNamesWithoutCatalogues, TheEngineRefuses)
{
    Ambrix engine;
    engine.loadConfig(readerOf(R"({"data": {}})"));
    // The single word has to look for a name before it can fall back to "HIP-1", so having no
    // catalogue at all is an error, unlike a star that is missing from the catalogues.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { (void)OutputBase::generateStarNameSingleWord(engine, HIPStar{1}); },
        "No available provider  (DataManager::getProvider)"));
    // A body needs no catalogue.
    ConfigWriter writer;
    OutputBase::generateBodyWithName(engine, Place(NaifIdBody(10)), writer);
    EXPECT_EQ(documentOf(writer)["body"].asInt(), 10);
}

} // namespace
} // namespace ambrix::tablegenerator
