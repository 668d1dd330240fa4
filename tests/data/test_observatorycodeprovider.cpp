// Observatory codes: the MPCjson reader, the geodetic positions (checked
// against ERFA's eraGc2gde on the same geocentric point) and places given by
// a code, through the data manager.
#include "data/observatorycodeprovider.h"

#include "base/exceptions.h"
#include "base/place.h"
#include "data/datamanager.h"
#include "data/placeposition.h"
#include "exceptiontext.h"
#include "readerof.h"
#include "shareddata.h"
#include "tempdir.h"

#include <erfa.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using test::errorOf;
using test::readerOf;
using test::savedConfigOf;

using test::TempDir;
using ::testing::HasSubstr;
using PosDyn = PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>;
using PosDynLong = PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>;

// Pi / 180 written out in double precision: multiplying turns degrees into radians for expected
// values, dividing turns results back into degrees.
constexpr double degree = 0.017453292519943295;

std::string realFile() { return test::sharedDataPath("observatories/mpc_obscodes_excerpt.json"); }

// Goes through loadConfig, as a real configuration does, instead of filling the provider directly.
// The file and format are pasted into the JSON unescaped, so neither may hold a quote or a
// backslash.
ObservatoryCodeProvider loadProvider(const std::string& file, const std::string& format = "MPCjson")
{
    ObservatoryCodeProvider provider;
    ConfigReader reader = readerOf(R"({"file": ")" + file + R"(", "format": ")" + format + R"("})");
    provider.loadConfig(reader);
    return provider;
}

// Loads a document written to a temporary file.
ObservatoryCodeProvider loadDocument(const std::string& document)
{
    // The directory object lives only until this function returns, so the provider handed back has
    // to hold its observatories in memory by then; the lookups in the tests come later.
    TempDir dir;
    return loadProvider(dir.write("codes.json", document));
}

// An angle whose unit is chosen at run time comes wrapped, and std::get<0> takes out the plain
// number; the distance is already a bare number. None of these three helpers converts, so the
// caller has to know the unit: 0.25 stored in degrees comes back as 0.25.
double lonOf(const PosDyn& p) { return std::get<0>(p.cvalue<0>()); }
double latOf(const PosDyn& p) { return std::get<0>(p.cvalue<1>()); }
double heightOf(const PosDyn& p) { return p.cvalue<2>(); }

TEST(ObservatoryCodes, GreenwichLatitudeFromTheRealList)
{
    ASSERT_SHARED_DATA(realFile());
    const ObservatoryCodeProvider provider = loadProvider(realFile());
    // Tied to the excerpt: adding or removing an entry there changes this count.
    EXPECT_EQ(provider.getObservatories().size(), 11u);
    const PosDyn greenwich = provider.getPosition<double>("000");
    // The tolerance of 0.0005 degree is about 55 m on the ground. It is tight enough to tell
    // geodetic from geocentric latitude: cos 0.62411 and sin 0.77873 give atan(sin / cos) = 51.29
    // degrees, almost 0.19 degree below the value expected here.
    EXPECT_NEAR(latOf(greenwich) / degree, 51.4774, 0.0005);
    // Compared exactly, because a longitude of zero has to come through without any rounding.
    EXPECT_EQ(lonOf(greenwich), 0.0);
    EXPECT_EQ(provider.getObservatories().at("007").name, "Paris");
    // The code is stored twice, as the key of the map and inside the record, and the two have to
    // agree.
    EXPECT_EQ(provider.getObservatories().at("007").code, "007");
}

TEST(ObservatoryCodes, EveryRealCodeAgreesWithErfa)
{
    ASSERT_SHARED_DATA(realFile());
    const ObservatoryCodeProvider provider = loadProvider(realFile());
    for (const auto& [code, data] : provider.getObservatories()) {
        // The coordinates are optionals and are dereferenced here without a test, so every entry
        // of the excerpt must have a longitude and both parallax constants. A spacecraft entry
        // with only a name cannot be added to that file without skipping it in this loop.
        const double lambda = *data.longitude * degree;
        // The parallax constants are the distances from the Earth's axis and from the equatorial
        // plane in units of the equatorial radius. Multiplying by 6378.137 gives kilometres, and
        // the longitude splits the first one into x and y.
        double xyz[3] = {6378.137 * std::cos(lambda) * *data.parallaxCos,
                         6378.137 * std::sin(lambda) * *data.parallaxCos, 6378.137 * *data.parallaxSin};
        double elong = 0, phi = 0, height = 0;
        // ERFA returns the height in the unit of the radius it is given, here km, and a status of
        // 0 on success. A bad radius or flattening gives a negative status, and the assertion then
        // stops before unset results are compared.
        ASSERT_EQ(eraGc2gde(6378.137, 1.0 / 298.257223563, xyz, &elong, &phi, &height), 0);
        const PosDyn position = provider.getPosition<double>(code);
        // The longitude needs no iteration and is held to rounding level. The latitude may differ
        // by 1e-12 rad, about 6 micrometres on the ground, and the height by 1e-8 km, which is 10
        // micrometres.
        EXPECT_NEAR(lonOf(position), elong, 1e-15) << code;
        EXPECT_NEAR(latOf(position), phi, 1e-12) << code;
        EXPECT_NEAR(heightOf(position), height, 1e-8) << code;
        // The units are part of the run-time result, so they are checked too: the same numbers
        // with another unit would mean a different place.
        EXPECT_EQ(position.cunit<0>().getUnit(), Unit::eUnit::Rad);
        EXPECT_EQ(position.cunit<1>().getUnit(), Unit::eUnit::Rad);
        EXPECT_EQ(position.cunit<2>().getUnit(), Unit::eUnit::Km);
        EXPECT_STREQ(position.ellipsoid.getName(), "WGS84");
        EXPECT_EQ(position.ellipsoid.body.getCode(), 399);
        EXPECT_EQ(position.ellipsoid.equatorialRadius.data(), 6378.137);
        EXPECT_EQ(position.ellipsoid.flattening, 0.0033528106647474805);

        // computePosition works straight from the record and has its units fixed at compile time,
        // so cvalue gives plain numbers without std::get. The long double results are narrowed
        // because ERFA's reference values are only double.
        const PosCelestiodetic<long double, Radian, Radian, Km> wide =
            ObservatoryCodeProvider::computePosition<long double>(data);
        EXPECT_NEAR(static_cast<double>(wide.cvalue<1>()), phi, 1e-12) << code;
        EXPECT_NEAR(static_cast<double>(wide.cvalue<2>()), height, 1e-8) << code;
    }
}

// Inputs are as in the MPC list, with the longitude in degrees and the parallax constants in
// equatorial radii, while the expected angles are in radians.
struct PositionCase {
    const char* name;
    double longitude;
    double parallaxCos;
    double parallaxSin;
    double expectedLongitude; // radians
    double expectedLatitude;  // radians
    double expectedHeight;    // km
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

class ObservatoryPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ObservatoryPositions, GeodeticValues)
{
    const PositionCase& c = GetParam();
    // The record is built by hand, so these cases need neither a file nor a loaded provider.
    const MPCObservatoryData data{"X", c.longitude, c.parallaxCos, c.parallaxSin, "test"};
    const PosCelestiodetic<double, Radian, Radian, Km> position =
        ObservatoryCodeProvider::computePosition<double>(data);
    EXPECT_NEAR(position.cvalue<0>(), c.expectedLongitude, 1e-15);
    EXPECT_NEAR(position.cvalue<1>(), c.expectedLatitude, 1e-15);
    EXPECT_NEAR(position.cvalue<2>(), c.expectedHeight, 1e-9);
}

// Each point lies on the ellipsoid, so each expected height is 0. Longitude 90 with cos 1 and sin
// 0 is the point (0, 6378.137, 0) km. A longitude of 359.5 has to come back as -0.5, not as 359.5.
// At the pole sin is 1 - f, which gives the polar radius 6378.137 * (1 - f) = 6356.752 km; the
// distance from the axis is 0 there, and the longitude is expected to be 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservatoryPositions,
    ::testing::Values(PositionCase{"OnTheEquatorAt90East", 90.0, 1.0, 0.0, 90.0 * degree, 0.0, 0.0},
                      PositionCase{"LongitudeAbove180ComesBackNegative", 359.5, 1.0, 0.0, -0.5 * degree, 0.0, 0.0},
                      PositionCase{"NorthPoleOfTheEllipsoid", 0.0, 0.0, 1.0 - 0.0033528106647474805, 0.0,
                                   90.0 * degree, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObservatoryCodes, LookupErrors)
{
    // Three kinds of entry: a complete one, one with no coordinates at all, and one with a
    // longitude but no parallax constants. All three load without error, so missing coordinates
    // only matter once a position is asked for.
    const ObservatoryCodeProvider provider = loadDocument(R"({
        "G96": {"Longitude": 249.2, "cos": 0.845, "sin": 0.533, "Name": "Mt. Lemmon"},
        "250": {"Name": "Hubble Space Telescope"},
        "X01": {"Longitude": 10.0, "Name": "No parallax"}
    })");
    // Codes are case-sensitive: 'g96' is not found although 'G96' is in the document. A try block
    // is used instead of EXPECT_THROW because both the kind and the text are checked.
    try {
        provider.getPosition<double>("g96");
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), 1);
        EXPECT_STREQ(error.what(), "IAU/MPC observatory code 'g96' is not available or unknown");
    }
    // The code is known here, so the kind is 0 instead of 1 and the message gives the name from
    // the document as well as the code.
    try {
        provider.getPosition<double>("250");
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), 0);
        EXPECT_STREQ(error.what(), "spacecraft Hubble Space Telescope (IAU/MPC observatory code '250') does not "
                                   "provide a geodetic position");
    }
    // A partly filled entry is not reported as a spacecraft: reading the missing parallax constant
    // throws from the optional itself.
    EXPECT_THROW(provider.getPosition<double>("X01"), std::bad_optional_access);
    EXPECT_NO_THROW(provider.getPosition<double>("G96"));
}

struct LoadErrorCase {
    const char* name;
    std::string config;   // the provider's section; FILE is replaced by the document's path
    std::string document; // the MPCjson file
    std::string message;  // a substring of the error
};

void PrintTo(const LoadErrorCase& c, std::ostream* out) { *out << c.name; }

class ObservatoryLoadErrors : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(ObservatoryLoadErrors, Message)
{
    const LoadErrorCase& c = GetParam();
    TempDir dir;
    // Written for each case, even where the configuration never points to it.
    const std::string path = dir.write("codes.json", c.document);
    std::string config = c.config;
    // Only the first FILE is replaced. Configurations without that word, such as the empty object
    // or the one with a fixed nonexistent path, are used as they stand.
    if (const auto at = config.find("FILE"); at != std::string::npos)
        config.replace(at, 4, path);
    ObservatoryCodeProvider provider;
    // Parsed outside errorOf, so a mistake in a case's own configuration is not taken for an error
    // of the provider.
    ConfigReader reader = readerOf(config);
    EXPECT_THAT(errorOf([&] { provider.loadConfig(reader); }), HasSubstr(c.message));
}

// A valid document for the cases whose fault lies in the configuration, so that nothing else can
// cause the error.
const std::string goodDocument = R"({"000": {"Longitude": 0.0, "cos": 0.62411, "sin": 0.77873, "Name": "Greenwich"}})";

// With both keys missing, 'file' is the one reported, which fixes the order in which they are
// read. The format name is case-sensitive. One bad member makes the whole load fail, as the case
// with a good '000' before a nameless '001' shows. A coordinate may be left out, but null is a
// type error, and so is a number written as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservatoryLoadErrors,
    ::testing::Values(
        LoadErrorCase{"FileMissingFirst", R"({})", goodDocument, "ConfigReader::get(): missing key 'file'"},
        LoadErrorCase{"FormatMissing", R"({"file": "FILE"})", goodDocument,
                      "ConfigReader::get(): missing key 'format'"},
        LoadErrorCase{"FormatOfOtherCase", R"({"file": "FILE", "format": "mpcjson"})", goodDocument,
                      "The format 'mpcjson' is not in the list [ 'MPCjson' ]"},
        LoadErrorCase{"MemberWithoutName", R"({"file": "FILE", "format": "MPCjson"})",
                      R"({"000": {"Longitude": 0.0, "cos": 0.6, "sin": 0.7, "Name": "Greenwich"},
                          "001": {"Longitude": 0.1, "cos": 0.6, "sin": 0.7}})",
                      "ConfigReader::get(): missing key 'Name'"},
        LoadErrorCase{"NullLongitude", R"({"file": "FILE", "format": "MPCjson"})",
                      R"({"000": {"Longitude": null, "cos": 0.6, "sin": 0.7, "Name": "G"}})",
                      "invalid type in the Json (should be: double)"},
        LoadErrorCase{"TextParallax", R"({"file": "FILE", "format": "MPCjson"})",
                      R"({"000": {"Longitude": 1, "cos": "0.6", "sin": 0.7, "Name": "G"}})",
                      "invalid type in the Json (should be: double)"},
        LoadErrorCase{"MemberNotAnObject", R"({"file": "FILE", "format": "MPCjson"})", R"({"000": 5})",
                      "invalid type in the Json (should be: json object)"},
        LoadErrorCase{"DocumentNotAnObject", R"({"file": "FILE", "format": "MPCjson"})", R"([1, 2])",
                      "should be a json object"},
        LoadErrorCase{"BrokenJson", R"({"file": "FILE", "format": "MPCjson"})", R"({"000": )",
                      "invalid JSON format: "},
        LoadErrorCase{"MissingFile", R"({"file": "/nonexistent/codes.json", "format": "MPCjson"})", goodDocument,
                      "Open data, of the file: '/nonexistent/codes.json', fails : "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObservatoryCodes, IntegerNumbersAndExtraMembersAreAccepted)
{
    // A JSON integer is accepted where a double is wanted, so 90 is read as 90.0, and members the
    // reader does not know are skipped whatever their type.
    const ObservatoryCodeProvider provider =
        loadDocument(R"({"A": {"Longitude": 90, "cos": 1, "sin": 0, "Name": "Int", "Other": [1]}})");
    const PosDyn position = provider.getPosition<double>("A");
    EXPECT_NEAR(lonOf(position), 90.0 * degree, 1e-15);
}

TEST(ObservatoryCodes, SaveConfigWritesFileAndFormat)
{
    ASSERT_SHARED_DATA(realFile());
    const ObservatoryCodeProvider provider = loadProvider(realFile());
    // Only the path and the format are compared after the round trip; the path has to come back
    // exactly as it was given, since a later load depends on it.
    ConfigReader back = savedConfigOf(provider);
    ObservatoryCodeConfigData data;
    back >> data;
    EXPECT_EQ(data.file, realFile());
    EXPECT_EQ(data.format, "MPCjson");
}

// Places given by a code, resolved through the data manager.
class PlaceCelestiodetic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_SHARED_DATA(realFile());
        // The outer key selects the provider inside the data manager; the inner object is the same
        // section that loadProvider builds.
        ConfigReader data =
            readerOf(R"({"observatorycodeprovider": {"file": ")" + realFile() + R"(", "format": "MPCjson"}})");
        manager.loadConfig(data);
    }
    // GoogleTest creates a new fixture object for each test, so no test sees a manager changed by
    // another.
    DataManager manager;
};

TEST_F(PlaceCelestiodetic, ObservatoryCodeInBothFloatingTypes)
{
    const Place place(ObservatoryCode{"000"});
    // Default-constructed on purpose: the call has to fill in the values, the units and the
    // ellipsoid.
    PosDyn narrow;
    getPosCelestiodetic(place, manager, narrow);
    EXPECT_NEAR(latOf(narrow) / degree, 51.4774, 0.0005);
    EXPECT_EQ(narrow.cunit<2>().getUnit(), Unit::eUnit::Km);

    PosDynLong wide;
    getPosCelestiodetic(place, manager, wide);
    // A place given by a code can be had in either floating type, and both latitudes have to agree
    // to 1e-15 rad after narrowing.
    EXPECT_NEAR(static_cast<double>(std::get<0>(wide.cvalue<1>())), latOf(narrow), 1e-15);
    EXPECT_EQ(wide.cunit<0>().getUnit(), Unit::eUnit::Rad);
    EXPECT_EQ(wide.cunit<1>().getUnit(), Unit::eUnit::Rad);
    EXPECT_EQ(wide.cunit<2>().getUnit(), Unit::eUnit::Km);
    EXPECT_STREQ(wide.ellipsoid.getName(), "WGS84");
    EXPECT_EQ(wide.ellipsoid.body.getCode(), 399);

    // The provider's own message has to pass through the data manager unchanged.
    PosDynLong unknown;
    EXPECT_EQ(errorOf([&] { getPosCelestiodetic(Place(ObservatoryCode{"999"}), manager, unknown); }),
              "IAU/MPC observatory code '999' is not available or unknown");
}

TEST(PlaceCelestiodeticRefusals, Messages)
{
    // With no provider loaded, the message shows which check comes first: a code fails on the
    // missing provider, before the code itself can be looked up.
    const DataManager empty;
    PosDyn narrow;
    PosDynLong wide;
    EXPECT_EQ(errorOf([&] { getPosCelestiodetic(Place(ObservatoryCode{"000"}), empty, narrow); }),
              "No available provider  (DataManager::getProvider)");
    EXPECT_EQ(errorOf([&] { getPosCelestiodetic(Place(ObservatoryCode{"000"}), empty, wide); }),
              "No available provider  (DataManager::getProvider)");
    // A Cartesian vector fixed to the Moon (NAIF 301). It does describe a point, but it is not
    // converted into longitude, latitude and height.
    const Place constantVector(
        Pos<double>(Pos<double>::Cartesian(1, 2, 3, UnitSignedDistance(Unit::eUnit::Km)), BodyFixed{}),
        NaifIdBody(301));
    // These places are refused by their kind, before any provider is asked for; otherwise the
    // empty manager would give the other message.
    for (const Place& place : {Place(NaifIdBody(399)), constantVector, Place(StarId{})}) {
        EXPECT_EQ(errorOf([&] { getPosCelestiodetic(place, empty, narrow); }),
                  "The observer should have a celestiodetic position");
        EXPECT_EQ(errorOf([&] { getPosCelestiodetic(place, empty, wide); }),
                  "The observer should have a celestiodetic position");
    }
}

TEST(PlaceCelestiodeticRefusals, StoredPositionsCopiedOnlyInTheirOwnType)
{
    // Stored positions need no provider, so an empty manager is enough.
    const DataManager empty;
    const CelestiodeticFrameProperty<double> moon(1737.4, 0.0, "BodyFixed", NaifIdBody(301));
    // The units are mixed on purpose. If the copy were normalised to radians and kilometres, 0.25
    // degrees or 1.5 AU would come back as another number.
    const PosDyn stored(PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance>(
                            0.25, -0.5, 1.5, UnitAngle(Unit::eUnit::Deg360), UnitAngle(Unit::eUnit::Rad),
                            UnitSignedDistance(Unit::eUnit::AU)),
                        moon);
    PosDyn narrow;
    getPosCelestiodetic(Place(stored), empty, narrow);
    EXPECT_EQ(lonOf(narrow), 0.25);
    EXPECT_EQ(latOf(narrow), -0.5);
    EXPECT_EQ(heightOf(narrow), 1.5);
    EXPECT_EQ(narrow.cunit<0>().getUnit(), Unit::eUnit::Deg360);
    EXPECT_EQ(narrow.cunit<2>().getUnit(), Unit::eUnit::AU);
    EXPECT_EQ(narrow.ellipsoid.body.getCode(), 301);

    const CelestiodeticFrameProperty<long double> moonWide(1737.4L, 0.0L, "BodyFixed", NaifIdBody(301));
    const PosDynLong storedWide(PosCelestiodeticRaw<long double, UnitAngle, UnitAngle, UnitSignedDistance>(
                                    0.25L, -0.5L, 1.5L, UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Rad),
                                    UnitSignedDistance(Unit::eUnit::Km)),
                                moonWide);
    PosDynLong wide;
    getPosCelestiodetic(Place(storedWide), empty, wide);
    EXPECT_EQ(std::get<0>(wide.cvalue<1>()), -0.5L);
    EXPECT_EQ(wide.ellipsoid.body.getCode(), 301);

    // A stored position is never converted between double and long double, in either direction.
    // Asking for the other type throws, unlike a place given by a code, which is computed in the
    // type requested.
    EXPECT_THROW(getPosCelestiodetic(Place(storedWide), empty, narrow), std::bad_variant_access);
    EXPECT_THROW(getPosCelestiodetic(Place(stored), empty, wide), std::bad_variant_access);
}

} // namespace
} // namespace ambrix
