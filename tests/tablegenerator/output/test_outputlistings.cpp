// The catalogue-wide listings: the Sun-up filter, the date order, the name
// cells, the tiers of the close-approach filter and the request keys on
// their own; the structured records; then the listings on DE405 for Paris
// with a small catalogue of four bright ecliptic stars (Hipparcos
// new-reduction layout) named by lines of the IAU-CSN 2022 edition, one of
// them (Achernar) without position data.
#include "eventoutputsupport.h"
#include "listingstars.h"

#include "../../astro/eclipsesupport.h"
#include "tempdir.h"

#include "tablegenerator/output/listingorder.h"
#include "tablegenerator/output/outputlistingssbodiesoccultation.h"
#include "tablegenerator/output/outputlistingstellarminelongation.h"
#include "tablegenerator/output/outputlistingstellaroccultation.h"
#include "tablegenerator/structuredwriter.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::OutputListingMinElongation;
using tablegenerator::OutputListingOccultation;
using tablegenerator::OutputListingStellarMinElongation;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

using LocalOccultation = Occultation<JulianDay<double, TT>, OccultationEventDataLocal>;

// A local occultation whose Sun and occulted place have the given
// elevations (rad) at P1 and P4, and 1 rad at the greatest phase; tag marks
// it through its duration.
LocalOccultation occultationAt(double sunP1, double sunP4, double objectP1, double objectP4, double tag)
{
    const auto contact = [](double sun, double object) {
        OccultationEventDataLocal data;
        data.sun.azEl = {0.0, sun};
        data.occultedBody.azEl = {0.0, object};
        return data;
    };
    LocalOccultation occultation;
    occultation.events[EclipseEvent::P1] = {ttJd(2461000.5), contact(sunP1, objectP1)};
    occultation.events[EclipseEvent::Greatest] = {ttJd(2461000.51), contact(1.0, 1.0)};
    occultation.events[EclipseEvent::P4] = {ttJd(2461000.52), contact(sunP4, objectP4)};
    occultation.durations.penumbral = ScalarQuantity<double, Minute>(tag, Minute());
    return occultation;
}

TEST(ListingSunUpFilter, BoundsAreInclusiveAndOnlyP1AndP4Count)
{
    const struct {
        double sunP1, sunP4, objectP1, objectP4;
        bool kept;
    } cases[] = {
        {-0.05, -0.2, 0.5, 0.5, true},   // the Sun below the bound at P4
        {-0.1, -0.1, 0.5, 0.5, false},   // at the bound at both contacts
        {-0.2, -0.2, 0.1, 0.1, false},   // the occulted place at the bound at both
        {-0.2, -0.2, 0.1, 0.11, true},   // above it at P4
        {kNaN, -0.05, 0.5, 0.5, true},   // a NaN Sun is never up
        {-0.05, kNaN, 0.5, 0.5, true},
        {-0.2, -0.2, kNaN, 0.05, true},  // a NaN elevation is never low either
        {0.3, 0.3, 0.5, 0.5, false},
    };
    std::vector<LocalOccultation> all;
    std::vector<double> expected;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        std::vector<LocalOccultation> one{occultationAt(c.sunP1, c.sunP4, c.objectP1, c.objectP4, 1.0)};
        OutputListingOccultation::eraseIfSunUp(one);
        EXPECT_EQ(one.size(), c.kept ? 1u : 0u) << "case " << k;
        all.push_back(occultationAt(c.sunP1, c.sunP4, c.objectP1, c.objectP4, static_cast<double>(k)));
        if (c.kept)
            expected.push_back(static_cast<double>(k));
    }
    // Together: the kept ones in their order.
    OutputListingOccultation::eraseIfSunUp(all);
    std::vector<double> tags;
    for (const LocalOccultation& o : all)
        tags.push_back(o.durations.penumbral.data());
    EXPECT_EQ(tags, expected);

    // A record without P4 fails with "map::at".
    std::vector<LocalOccultation> lacking{occultationAt(-0.2, -0.2, 0.5, 0.5, 0.0)};
    lacking.front().events.erase(EclipseEvent::P4);
    EXPECT_THROW(OutputListingOccultation::eraseIfSunUp(lacking), std::out_of_range);
}

JulianDay<double, TT> jd(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }

TEST(ListingOrder, WholeDayThenFractionAndNaNLast)
{
    using tablegenerator::isEarlierListingDate;
    const JulianDay<double, TT> dates[] = {jd(2461000.0, 0.7), jd(2461000.0, 0.2), jd(2461001.0, 0.1),
                                           jd(2460999.0, 0.9), jd(kNaN, kNaN),     jd(2461000.0, kNaN)};
    EXPECT_TRUE(isEarlierListingDate(dates[1], dates[0]));
    EXPECT_FALSE(isEarlierListingDate(dates[0], dates[1]));
    EXPECT_TRUE(isEarlierListingDate(dates[3], dates[1]));
    EXPECT_TRUE(isEarlierListingDate(dates[0], dates[2]));
    // A strict weak ordering over every triple, NaN dates included.
    for (const auto& a : dates) {
        EXPECT_FALSE(isEarlierListingDate(a, a));
        for (const auto& b : dates) {
            EXPECT_FALSE(isEarlierListingDate(a, b) && isEarlierListingDate(b, a));
            for (const auto& c : dates) {
                if (isEarlierListingDate(a, b) && isEarlierListingDate(b, c)) {
                    EXPECT_TRUE(isEarlierListingDate(a, c));
                }
                const bool abTie = !isEarlierListingDate(a, b) && !isEarlierListingDate(b, a);
                const bool bcTie = !isEarlierListingDate(b, c) && !isEarlierListingDate(c, b);
                const bool acTie = !isEarlierListingDate(a, c) && !isEarlierListingDate(c, a);
                if (abTie && bcTie) {
                    EXPECT_TRUE(acTie);
                }
            }
        }
    }
}

// The sorts of the two frames, reached through test subclasses.
struct SortedOccultations : tablegenerator::OutputListingStellarOccultation {
    using OutputListingOccultation::sortByDate;
};
struct SortedMinima : OutputListingStellarMinElongation {
    using OutputListingMinElongation::sortByDate;
};

TEST(ListingOrder, RecordsOfOneDayComeOutByFraction)
{
    std::vector<OutputListingOccultation::Result> occultations;
    std::vector<OutputListingMinElongation::Result> minima;
    // Many records, two of them on one whole day given reversed, one NaN.
    std::mt19937 random(7);
    std::vector<JulianDay<double, TT>> dates{jd(2461000.0, 0.8), jd(2461000.0, 0.3), jd(kNaN, kNaN)};
    for (int k = 0; k < 40; ++k)
        dates.push_back(jd(2460990.0 + static_cast<double>(random() % 20), (random() % 1000) / 1000.0));
    for (const auto& d : dates) {
        occultations.push_back({d, Place(NaifIdBody(299)), Place(NaifIdBody(301)), 0, 0, {}, {}, {}});
        minima.push_back({d, {Place(NaifIdBody(299)), Place(NaifIdBody(301))}, {0, 0}, {}});
    }
    SortedOccultations::sortByDate(occultations);
    SortedMinima::sortByDate(minima);
    const auto check = [](const auto& records) {
        for (std::size_t k = 0; k + 1 < records.size(); ++k)
            EXPECT_FALSE(tablegenerator::isEarlierListingDate(records[k + 1].date, records[k].date)) << k;
        EXPECT_TRUE(std::isnan(records.back().date.date1()));
        const auto first = std::find_if(records.begin(), records.end(),
                                        [](const auto& r) { return r.date.date1() == 2461000.0; });
        ASSERT_NE(first, records.end());
    };
    check(occultations);
    check(minima);
    const auto at = [](const auto& records, double fraction) {
        return std::find_if(records.begin(), records.end(), [&](const auto& r) {
                   return r.date.date1() == 2461000.0 && r.date.date2() == fraction;
               }) - records.begin();
    };
    EXPECT_LT(at(occultations, 0.3), at(occultations, 0.8));
    EXPECT_LT(at(minima, 0.3), at(minima, 0.8));
}

TEST(ListingNameCell, DesignationPartsAndIdentifiers)
{
    // Names from IV/27A first, then the CSN: a proper name wins, else the
    // Greek letter with its index and the constellation joined in one word,
    // else the identifier; a Flamsteed number alone names nothing here.
    const TempDir dir;
    const std::string iv27a = dir.write("iv27a.dat", iv27aLine("   100", "   ", "the  ", "Ori") + "\n" +
                                                         iv27aLine("   200", "   ", "alf02", "Cap") + "\n" +
                                                         iv27aLine("   300", " 12", "     ", "Tau") + "\n" +
                                                         iv27aLine("   400", " 27", "eps  ", "cyg") + "\n" +
                                                         iv27aLine("   500", "   ", "mu.  ", "Sco") + "\n" +
                                                         iv27aLine("   600", "   ", "chi  ", "Ori") + "\n");
    const std::string csn = dir.write("csn.txt", csnFixture(sharedDataPath("stars/IAU-CSN-2022-04-04.txt")));
    Ambrix engine;
    engine.loadConfig(readerOfText(R"({"data": {"starcatalogprovider": {"catalogs": {"IAU-CSN-2022": {"file": ")" +
                                   csn + R"("}, "HIP-Bayer-Flamsteed-IV27A": {"file": ")" + iv27a +
                                   R"("}}, "searchorder": {"position": [], "magnitude": [],
                                   "name": ["HIP-Bayer-Flamsteed-IV27A", "IAU-CSN-2022"]}}}})"));
    const struct {
        Place place;
        const char* cell;
    } cases[] = {
        {Place(StarId(HIPStar{49669})), "Regulus"},        // CSN: the proper name
        {Place(StarId(HIPStar{100})), "θORI"},             // letter and constellation, no space
        {Place(StarId(HIPStar{200})), "α2CAP"},            // the index without its leading zero
        {Place(StarId(HIPStar{400})), "εCYG"},             // the letter wins over the number
        {Place(StarId(HIPStar{500})), "μSCO"},             // the letters of IV/27A's own table
        {Place(StarId(HIPStar{600})), "χORI"},
        {Place(StarId(HIPStar{300})), "HIP-300"},          // a Flamsteed number only
        {Place(StarId(HIPStar{999999})), "HIP-999999"},    // no name record
        {Place(StarId(TYCStar{12, 345, 1})), "TYC-12-345-1"},
        {Place(NaifIdBody(599)), "599"},
        {Place(NaifIdBody(-82)), "-82"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tablegenerator::listedPlaceText(engine, c.place), c.cell) << c.cell;
    // Any other place: its printed form.
    const Place observatory(ObservatoryCode{"500"});
    EXPECT_EQ(tablegenerator::listedPlaceText(engine, observatory), observatory.toString());
}

std::shared_ptr<OutputListingStellarMinElongation> closeApproaches(const std::string& keys)
{
    return std::dynamic_pointer_cast<OutputListingStellarMinElongation>(
        readOutput(R"({"type": "ListingStellarMinElongation", )" + keys + "}"));
}

OutputListingMinElongation::Result minimum(double starMagnitude, double elongation)
{
    return {jd(2461000.0, 0.5),
            {Place(StarId(HIPStar{49669})), Place(NaifIdBody(301))},
            {starMagnitude, -12.0},
            OutputListingMinElongation::reduceDeg360(elongation)};
}

TEST(ListingStellarMinElongationFilter, TiersAndThresholds)
{
    const struct {
        std::string tiers;
        double magnitude, elongation;
        bool kept;
    } cases[] = {
        {R"("magnitudeLimits": [2.0, 6.0], "thresoldElongations": [10, 1])", 4.0, 0.5, true},
        {R"("magnitudeLimits": [2.0, 6.0], "thresoldElongations": [10, 1])", 4.0, 5.0, false},
        {R"("magnitudeLimits": [2.0, 6.0], "thresoldElongations": [10, 1])", 1.0, 5.0, true},
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [10])", 2.0, 5.0, false},  // magnitude equal
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [10])", 1.0, 10.0, false}, // elongation equal
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [10])", kNaN, 1.0, false},
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [-5])", 1.0, 354.9, true}, // -5 acts as 355
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [-5])", 1.0, 355.0, false},
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [360])", 1.0, 0.0, false}, // 360 acts as 0
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [540])", 1.0, 179.9, true}, // 540 as 180
        {R"("magnitudeLimits": [2.0], "thresoldElongations": [540])", 1.0, 180.0, false},
        {R"("magnitudeLimits": [], "thresoldElongations": [])", 1.0, 0.1, false},
    };
    for (const auto& c : cases) {
        const auto output = closeApproaches(R"("bodies": [301], )" + c.tiers);
        EXPECT_EQ(output->filter(minimum(c.magnitude, c.elongation)), c.kept)
            << c.tiers << " " << c.magnitude << " " << c.elongation;
    }
    // Elongations are reduced into [0, 360).
    EXPECT_EQ(OutputListingMinElongation::reduceDeg360(-5.0).data(), 355.0);
    EXPECT_EQ(OutputListingMinElongation::reduceDeg360(360.0).data(), 0.0);
    EXPECT_EQ(OutputListingMinElongation::reduceDeg360(540.0).data(), 180.0);
    EXPECT_TRUE(std::isnan(OutputListingMinElongation::reduceDeg360(kNaN).data()));
}

std::string savedText(const tablegenerator::OutputBase& output)
{
    ConfigWriter writer;
    output.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    return text.str();
}

// The numbers of a JSON number or array of numbers, integers and reals alike.
std::vector<double> numbersOf(const Json::Value& value)
{
    std::vector<double> numbers;
    if (value.isArray()) {
        for (const Json::Value& element : value)
            numbers.push_back(element.asDouble());
    } else {
        numbers.push_back(value.asDouble());
    }
    return numbers;
}

TEST(ListingKeys, ReadInOrderAndWrittenBackUnchanged)
{
    const struct {
        std::string element;
        std::string message;
    } refused[] = {
        {R"({"type": "ListingStellarOccultation"})", "ConfigReader::get(): missing key 'occulting'"},
        {R"({"type": "ListingStellarOccultation", "magnitudeLimit": 2})",
         "ConfigReader::get(): missing key 'occulting'"},
        {R"({"type": "ListingStellarOccultation", "occulting": [301]})",
         "ConfigReader::get(): missing key 'magnitudeLimit'"},
        {R"({"type": "ListingSSBodiesOccultation", "occulted": [299]})",
         "ConfigReader::get(): missing key 'occulting'"},
        {R"({"type": "ListingSSBodiesOccultation", "occulting": [301]})",
         "ConfigReader::get(): missing key 'occulted'"},
        {R"({"type": "ListingStellarMinElongation", "magnitudeLimits": [], "thresoldElongations": []})",
         "ConfigReader::get(): missing key 'bodies'"},
        {R"({"type": "ListingStellarMinElongation", "bodies": [301], "thresoldElongations": []})",
         "ConfigReader::get(): missing key 'magnitudeLimits'"},
        {R"({"type": "ListingStellarMinElongation", "bodies": [301], "magnitudeLimits": [3]})",
         "ConfigReader::get(): missing key 'thresoldElongations'"},
        {R"({"type": "ListingStellarMinElongation", "bodies": [301], "magnitudeLimits": [3],
             "thresoldElongations": []})",
         "the array 'thresoldElongations' and 'magnitudeLimits' should have the same size."},
        {R"({"type": "ListingStellarOccultation", "occulting": [301], "unit": ["YMD"], "magnitudeLimit": 2})",
         "For output: ListingStellarOccultation, unit must be an array of 4 elements"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(messageOf([&] { readOutput(c.element); }).substr(0, c.message.size()), c.message) << c.element;

    // Saved and read back: lists in order, the limit a real, thresholds unreduced.
    const std::string elements[] = {
        R"({"type": "ListingStellarOccultation", "occulting": [], "magnitudeLimit": 2})",
        R"({"type": "ListingSSBodiesOccultation", "occulting": [301, 299], "occulted": [299, 4, 299]})",
        R"({"type": "ListingStellarMinElongation", "bodies": [301, 2], "magnitudeLimits": [2.5, 6],
            "thresoldElongations": [-5, 540]})",
    };
    for (const std::string& element : elements) {
        const std::string saved = savedText(*readOutput(element));
        EXPECT_EQ(savedText(*readOutput(saved)), saved);
        Json::Value document;
        ASSERT_TRUE(parseJson(saved, document)) << saved;
        Json::Value given;
        ASSERT_TRUE(parseJson(element, given));
        for (const std::string& key : given.getMemberNames()) {
            if (key != "type") {
                EXPECT_EQ(numbersOf(document[key]), numbersOf(given[key])) << key << " in " << saved;
            }
        }
    }
    const std::string stellar = savedText(*readOutput(elements[0]));
    EXPECT_NE(stellar.find("\"occulting\" : []"), std::string::npos) << stellar;
    EXPECT_NE(stellar.find("\"magnitudeLimit\" : 2.0"), std::string::npos) << stellar;
}

// A listing output with its keys, for the structured records.
std::shared_ptr<tablegenerator::OutputListingStellarOccultation> stellarListing(const std::string& extra = "")
{
    return std::dynamic_pointer_cast<tablegenerator::OutputListingStellarOccultation>(readOutput(
        R"({"type": "ListingStellarOccultation", "occulting": [301], "magnitudeLimit": 2, "timescale": "TT")" +
        extra + "}"));
}

TEST(ListingStructured, RecordsWithNullMagnitudeAndFormattedFraction)
{
    Ambrix engine;
    const AppliedModel models;
    const std::vector<OutputListingOccultation::Result> records{
        {jd(2461128.0, 0.25), Place(NaifIdBody(299)), Place(NaifIdBody(301)), kNaN, 0.123456,
         ScalarQuantity<double, Minute>(61.5, Minute()), OutputListingOccultation::Deg360(47.0, DegreeRaw<8>()),
         OutputListingOccultation::Deg360(0.25, DegreeRaw<8>())},
        {jd(2461129.0, 0.5), Place(NaifIdBody(499)), Place(NaifIdBody(301)), 1.25, 1.0,
         ScalarQuantity<double, Minute>(30.0, Minute()), OutputListingOccultation::Deg360(90.0, DegreeRaw<8>()),
         OutputListingOccultation::Deg360(0.5, DegreeRaw<8>())}};
    const auto output = stellarListing(R"(, "mapFormat": {"date": "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ",
        "bodiesElongation": "%6.2fN", "solarElongation": "%5.1fN", "illuminatedFraction": "%6.3fN",
        "duration": "%5.1fN"})");
    ConfigWriter value;
    output->generateJson(FormatStructuredTextJsonOptions{}, engine, models, records, value);
    std::ostringstream text;
    text << value;

    Json::Value document;
    Json::CharReaderBuilder strict;
    Json::CharReaderBuilder::strictMode(&strict.settings_);
    std::string errors;
    std::istringstream in(text.str());
    ASSERT_TRUE(Json::parseFromStream(strict, in, &document, &errors)) << errors << text.str();
    ASSERT_TRUE(document.isArray());
    ASSERT_EQ(document.size(), 2u);
    const Json::Value& first = document[0];
    EXPECT_TRUE(first["occulted"]["magnitude"].isNull());
    EXPECT_EQ(first["occulted"]["body"].asInt(), 299);
    EXPECT_EQ(first["occulting"]["body"].asInt(), 301);
    EXPECT_DOUBLE_EQ(first["occulting"]["illuminatedFraction"].asDouble(), 0.123);
    EXPECT_DOUBLE_EQ(first["occulting"]["solarElongation"].asDouble(), 47.0);
    EXPECT_DOUBLE_EQ(first["bodiesElongation"].asDouble(), 15.0); // arcminutes
    EXPECT_DOUBLE_EQ(first["duration"].asDouble(), 61.5);
    EXPECT_EQ(first["date"].asString().substr(0, 19), "2026-03-28T18:00:00") << first["date"];
    EXPECT_DOUBLE_EQ(document[1]["occulted"]["magnitude"].asDouble(), 1.25);

    // No records: an empty array.
    ConfigWriter empty;
    output->generateJson(FormatStructuredTextJsonOptions{}, engine, models, {}, empty);
    std::ostringstream emptyText;
    emptyText << empty;
    EXPECT_EQ(emptyText.str().find_first_not_of(" \n"), emptyText.str().find('['));

    // A key other than N for the fraction fails with the number printer's message.
    const auto wrongKey = stellarListing(R"(, "mapFormat": {"date": "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ",
        "bodiesElongation": "%6.2fN", "solarElongation": "%5.1fN", "illuminatedFraction": "%6.3fD",
        "duration": "%5.1fN"})");
    ConfigWriter failed;
    EXPECT_EQ(messageOf([&] {
                  wrongKey->generateJson(FormatStructuredTextJsonOptions{}, engine, models, records, failed);
              }),
              "FormatData: For the unit 'TFloat' with the format '%6.3fD', the key: 'D' is invalid.");
}

// ---- On DE405 for Paris with the fixture stars.

constexpr double kParisLongitude = 2.3522, kParisLatitude = 48.8566;
constexpr double kMarch25 = 2461124.5; // 2026-03-25 0h TT

class ListingEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files = new TempDir;
        const std::string hipFile = files->write("hip2.dat", hipparcosFixture());
        const std::string csnFile = files->write("csn.txt", csnFixture(sharedDataPath("stars/IAU-CSN-2022-04-04.txt")));
        engine = makeListingEngine(R"("starcatalogprovider": {"catalogs": {"HIPPARCOS-311": {"file": ")" + hipFile +
                                   R"("}, "IAU-CSN-2022": {"file": ")" + csnFile +
                                   R"("}}, "searchorder": {"position": ["HIPPARCOS-311"], "magnitude": )"
                                   R"(["HIPPARCOS-311"], "name": ["IAU-CSN-2022"]}})")
                     .release();
        // The same catalogues without any magnitude source.
        noMagnitude = makeListingEngine(R"("starcatalogprovider": {"catalogs": {"HIPPARCOS-311": {"file": ")" +
                                        hipFile + R"("}, "IAU-CSN-2022": {"file": ")" + csnFile +
                                        R"("}}, "searchorder": {"position": ["HIPPARCOS-311"], "magnitude": [], )"
                                        R"("name": ["IAU-CSN-2022"]}})")
                          .release();
        noStars = makeListingEngine("").release();
    }
    static void TearDownTestSuite()
    {
        delete engine;
        delete noMagnitude;
        delete noStars;
        delete files;
    }

    static std::unique_ptr<Ambrix> makeListingEngine(const std::string& provider)
    {
        // Jupiter and Saturn at their system barycentres, as the Skyfield references.
        std::string base = dataSection(true);
        const std::string none = R"("planetcenter": [])";
        base.replace(base.find(none), none.size(),
                     R"("planetcenter": [{"planet": 599, "barycenter": 5, "satellites": [], "fallbackBarycenter": true},
                         {"planet": 699, "barycenter": 6, "satellites": [], "fallbackBarycenter": true}])");
        const std::string data = provider.empty() ? base : withProvider(base, provider);
        auto made = std::make_unique<Ambrix>();
        made->loadConfig(readerOfText("{" + data + R"(,
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
            "Magnitude-AstronomicalAlmanac-2013": {},
            "SubSolarPoint-Center": {})" + kEclipseCorrections + "}"));
        return made;
    }

    // A table of daily TT rows from the first Julian day, seen from Paris (or from
    // the Earth's centre), with the outputs given.
    static std::string request(double firstJd, int days, const std::string& outputs, bool geocentric = false)
    {
        std::string list;
        for (int k = 0; k < days; ++k) {
            char text[64];
            std::snprintf(text, sizeof text, "\"%.4f\"", firstJd + k);
            list += (list.empty() ? "" : ", ") + std::string(text);
        }
        const std::string observer =
            geocentric ? "399"
                       : R"({"body": 399, "longitude": ")" + std::to_string(kParisLongitude) + R"(", "latitude": ")" +
                             std::to_string(kParisLatitude) + R"(", "altitude": "0", "celestiodeticFrame": "WGS84"})";
        return R"({"defaultModels": ["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton",
            "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
            "Occultation-VRTA2021-CenterOfMass", "Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"],
            "aliasModels": {},
            "setDate": {"value": [)" + list + R"(], "unit": "JD", "timescale": "TT"},
            "outputFormat": {"date": "JD"},
            "table": {"id": [10], "content": [{"frame": "GCRF", "observer": )" + observer +
               R"(, "output": )" + outputs + "}]}}";
    }

    static Json::Value table(Ambrix& on, const std::string& text) { return printedTable(computeRequest(on, text)); }

    // The cells of the named column that hold an event (not the empty or
    // "..." cells of rows without one).
    static std::vector<std::string> events(const Json::Value& listed, const std::string& name, bool last = false)
    {
        std::vector<std::string> cells;
        for (const std::string& cell : column(listed, name, last))
            if (!cell.empty() && cell != "...")
                cells.push_back(cell);
        return cells;
    }

    static inline TempDir* files = nullptr;
    static inline Ambrix* engine = nullptr;
    static inline Ambrix* noMagnitude = nullptr;
    static inline Ambrix* noStars = nullptr;
};

const char* const kStellarMoon =
    R"([{"type": "ListingStellarOccultation", "occulting": [301], "magnitudeLimit": %s, "timescale": "TT"}])";

std::string stellarMoon(const char* limit)
{
    char text[256];
    std::snprintf(text, sizeof text, kStellarMoon, limit);
    return text;
}

TEST_F(ListingEngine, StellarOccultationOfRegulusAtParis)
{
    // 2026-03-25 to 2026-04-02: Regulus behind the Moon on 2026-03-29, the
    // one lunar occultation of the four stars in 2020-2029 that Paris sees
    // in the dark; the limit (Regulus's CSN magnitude 1.36) is inclusive.
    const Json::Value listed = table(*engine, request(kMarch25, 9, stellarMoon("1.36")));
    ASSERT_EQ(events(listed, "Occulted"), std::vector<std::string>{"Regulus"});
    EXPECT_EQ(events(listed, "Occulting"), std::vector<std::string>{"301"});
    const std::vector<std::string> p1 = events(listed, "P1-Date");
    ASSERT_EQ(p1.size(), 1u);
    EXPECT_EQ(p1[0].substr(0, 11), "2026  3 29 ") << p1[0];
    EXPECT_NEAR(std::stod(events(listed, "Magnitude-Occulted")[0]), 1.39, 1e-12);
    // The row sits on the table date before P1 (rows from 2026-03-25 0h TT).
    const std::vector<std::string> occulted = column(listed, "Occulted");
    EXPECT_EQ(std::find(occulted.begin(), occulted.end(), "Regulus") - occulted.begin(), 4);

    // Just below Regulus's magnitude: nothing.
    const Json::Value fainter = table(*engine, request(kMarch25, 9, stellarMoon("1.35")));
    EXPECT_FALSE(keyOf(fainter, "Occulted").empty());
    EXPECT_TRUE(events(fainter, "Occulted").empty());
}

TEST_F(ListingEngine, StructuredOccultationOfRegulus)
{
    const auto output = stellarListing();
    const Observer paris(groundPlaceOf(PosCelestiodetic<double, Radian, Radian, Km>(
                             PosCelestiodeticRaw<double, Radian, Radian, Km>(kParisLongitude * M_PI / 180.0,
                                                                             kParisLatitude * M_PI / 180.0, 0.0),
                             kWgs84)),
                         Frame(GCRF{}));
    const AppliedModel models = occultationModels(*engine, {"Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"});
    tablegenerator::StructuredWriter writer;
    output->generateobsStructured(*engine, {}, {ttJd(2461124.5), ttJd(2461132.5)}, Place(NaifIdBody(10)), paris,
                                  models, writer);
    std::ostringstream text;
    text << writer.writer;
    Json::Value document;
    ASSERT_TRUE(parseJson(text.str(), document)) << text.str();
    const Json::Value& array = document["occultation"];
    ASSERT_TRUE(array.isArray()) << text.str();
    ASSERT_EQ(array.size(), 1u) << text.str();
    // The occulted place is the star's identifier, with its name record.
    EXPECT_EQ(array[0]["occulted"]["body"].asString(), "HIP-49669");
    EXPECT_EQ(array[0]["occulted"]["name"].asString(), "α LEO");
    EXPECT_NEAR(array[0]["occulted"]["magnitude"].asDouble(), 1.39, 1e-12);
    EXPECT_EQ(array[0]["occulting"]["body"].asInt(), 301);
    EXPECT_EQ(array[0]["date"].asString().substr(0, 13), "2026-03-29T18") << array[0]["date"];
    // A waxing Moon well away from the Sun, under its own radius from Regulus.
    EXPECT_GT(array[0]["occulting"]["illuminatedFraction"].asDouble(), 0.5);
    EXPECT_LT(array[0]["bodiesElongation"].asDouble(), 16.0);

    // The name cells: the proper name, else the identifier's text.
    EXPECT_EQ(tablegenerator::listedPlaceText(*engine, Place(StarId(HIPStar{49669}))), "Regulus");
    EXPECT_EQ(tablegenerator::listedPlaceText(*engine, Place(StarId(HIPStar{1}))), "HIP-1");
    EXPECT_EQ(tablegenerator::listedPlaceText(*engine, Place(NaifIdBody(301))), "301");

    // An observer of another body, or in the local frame, is refused before any search.
    EXPECT_EQ(messageOf([&] {
                  output->generateobsStructured(*engine, {}, {ttJd(2461124.5), ttJd(2461132.5)},
                                                Place(NaifIdBody(10)), Observer(NaifIdBody(499), Frame(GCRF{})),
                                                models, writer);
              }),
              "The observer should be related to the Earth.");
}

TEST(ListingRows, EventBeforeTheFirstRowIsDropped)
{
    // Rows at 0h of three days; events before the first row, at it, between
    // rows and exactly at the third row.
    Ambrix engine;
    const std::vector<JulianDay<double, TT>> rows{jd(2461124.0, 0.5), jd(2461125.0, 0.5), jd(2461126.0, 0.5)};
    const auto record = [](JulianDay<double, TT> date) {
        return OutputListingOccultation::Result{date, Place(NaifIdBody(299)), Place(NaifIdBody(301)), 1.0, 0.5,
                                                {}, {}, {}};
    };
    const std::vector<OutputListingOccultation::Result> records{
        record(jd(2461124.0, 0.25)), record(jd(2461124.0, 0.5)), record(jd(2461125.0, 0.75)),
        record(jd(2461126.0, 0.5))};
    tablegenerator::VectorResultComputation result;
    stellarListing()->generateColumns(engine, rows, AppliedModel(), records, result);
    ASSERT_EQ(result.columns.size(), 4u);
    for (const auto& column : result.columns)
        EXPECT_EQ(column.dateIndexes, (tablegenerator::DateIndexes{0, 1, 1}));
    ASSERT_EQ(result.datesOfEvents.size(), 3u);
    EXPECT_EQ(result.datesOfEvents[0].date2(), 0.5);
    EXPECT_EQ(std::get<std::string>(result.columns[2].cells.cell(0)), "299");

    // The close-approach frame files its rows alike.
    tablegenerator::VectorResultComputation minima;
    const auto approaches = closeApproaches(R"("bodies": [301], "magnitudeLimits": [], "thresoldElongations": [], "timescale": "TT")");
    std::vector<OutputListingMinElongation::Result> found;
    for (const auto& r : records)
        found.push_back({r.date, {Place(NaifIdBody(299)), Place(NaifIdBody(301))}, {1.0, kNaN},
                         OutputListingMinElongation::reduceDeg360(0.5)});
    approaches->generateColumns(engine, rows, AppliedModel(), found, minima);
    ASSERT_EQ(minima.columns.size(), 6u);
    for (const auto& column : minima.columns)
        EXPECT_EQ(column.dateIndexes, (tablegenerator::DateIndexes{0, 1, 1}));
    EXPECT_EQ(minima.datesOfEvents.size(), 3u);
}

TEST_F(ListingEngine, EarthWideSearchesAreNotFiltered)
{
    // Antares behind the Moon on 2024-02-04 (P1 at Paris 23:32 TT): the Sun is
    // down there but the star is too low, so the Sun-up rule drops it; from
    // the Earth's centre nothing is filtered.
    const double february2 = 2460342.5;
    const Json::Value paris = table(*engine, request(february2, 5, stellarMoon("2")));
    EXPECT_TRUE(events(paris, "Occulted").empty());
    const Json::Value earth = table(*engine, request(february2, 5, stellarMoon("2"), true));
    EXPECT_EQ(events(earth, "Occulted"), std::vector<std::string>{"Antares"});
}

TEST_F(ListingEngine, SolarSystemBodiesSkipSelfPairs)
{
    // Mars behind the Moon on 2022-12-08 (about 5h UT at Paris, the Sun
    // down): of the four pairs only Mars by the Moon is an occultation, and
    // skipping a self pair keeps the pairs after it.
    const Json::Value both = table(*engine, request(2459920.5, 3, R"([{"type": "ListingSSBodiesOccultation",
        "occulting": [301, 499], "occulted": [301, 499], "timescale": "TT"}])"));
    EXPECT_EQ(events(both, "Occulted"), std::vector<std::string>{"499"});
    EXPECT_EQ(events(both, "Occulting"), std::vector<std::string>{"301"});
    // A self pair is never searched: the search of a body without a radius
    // in the files (Cassini) would fail, its listing against itself is empty.
    const Json::Value self = table(*engine, request(kMarch25, 3, R"([{"type": "ListingSSBodiesOccultation",
        "occulting": [-82], "occulted": [-82], "timescale": "TT"}])"));
    EXPECT_TRUE(events(self, "Occulted").empty());
    EXPECT_EQ(messageOf([&] {
                  table(*engine, request(kMarch25, 3, R"([{"type": "ListingSSBodiesOccultation",
                      "occulting": [301], "occulted": [-82], "timescale": "TT"}])"));
              }),
              "radius of the body -82 is not available in the ephemeris file");
}

TEST_F(ListingEngine, WithoutStarProvider)
{
    const std::string message = "No available provider  (DataManager::getProvider)";
    EXPECT_EQ(messageOf([&] {
                  table(*noStars, request(kMarch25, 2, R"([{"type": "ListingStellarOccultation",
                      "occulting": [], "magnitudeLimit": 2}])"));
              }).substr(0, message.size()),
              message);
    EXPECT_EQ(messageOf([&] {
                  table(*noStars, request(kMarch25, 2, R"([{"type": "ListingStellarMinElongation",
                      "bodies": [], "magnitudeLimits": [2], "thresoldElongations": [1]}])"));
              }).substr(0, message.size()),
              message);
    // No tier: no catalogue is asked, the six columns are empty.
    const Json::Value none = table(*noStars, request(kMarch25, 2, R"([{"type": "ListingStellarMinElongation",
        "bodies": [301], "magnitudeLimits": [], "thresoldElongations": []}])"));
    for (const char* name : {"Date", "Body-First", "Body-Second", "Magnitude-First", "Magnitude-Second",
                             "Elongation"})
        EXPECT_TRUE(hasColumn(none, name)) << name;
}

TEST_F(ListingEngine, CloseApproachOfTheMoonToRegulus)
{
    // The tiers (0.0, 1) and (2.0, 1): the star list is taken at the largest
    // limit, so Regulus (Hp 1.39) counts through the second tier.
    const std::string outputs = R"([{"type": "ListingStellarMinElongation", "bodies": [301],
        "magnitudeLimits": [0.0, 2.0], "thresoldElongations": [1, 1], "timescale": "TT"}])";
    const Json::Value listed = table(*engine, request(kMarch25, 9, outputs));
    ASSERT_EQ(events(listed, "Body-First"), std::vector<std::string>{"Regulus"});
    EXPECT_EQ(events(listed, "Body-Second"), std::vector<std::string>{"301"});
    EXPECT_NEAR(std::stod(events(listed, "Magnitude-First")[0]), 1.39, 1e-12);
    EXPECT_LT(std::stod(events(listed, "Elongation")[0]), 0.3);
    EXPECT_EQ(events(listed, "Date", true)[0].substr(0, 11), "2026  3 29 ");

    // A star without catalogue magnitude gets NaN and is dropped by every
    // tier; the listing does not fail.
    const Json::Value unknown = table(*noMagnitude, request(kMarch25, 9, outputs));
    EXPECT_TRUE(events(unknown, "Body-First").empty());
}

} // namespace
} // namespace ambrix::test

namespace ambrix::test {
namespace {

// {kind, code, TT whole day, TT fraction, value} of
// reference/make_listing_references.py: kind 0 the lunar occultations seen
// from Paris in 2020-2029 (value 1 when the Sun-up rule keeps them), kind 1
// the minima of the Moon's elongation from the stars under 1 degree.
struct ListingReference {
    int kind, code;
    double whole, fraction, value;
};

const ListingReference kListingReference[] = {
#include "reference/listingreference.inc"
};

double secondsBetween(const JulianDay<double, TT>& a, double whole, double fraction)
{
    return ((a.date1() - whole) + (a.date2() - fraction)) * 86400.0;
}

// The events of one output over 2020-2029 at Paris, rows every ten days.
tablegenerator::VectorResultComputation runDecade(Ambrix& engine, const std::string& element)
{
    const auto output = readOutput(element);
    output->setTimeScale("TT");
    std::vector<JulianDay<double, TT>> rows;
    for (double day = 2458849.0; day < 2462502.0; day += 10.0)
        rows.push_back(jd(day, 0.5));
    rows.push_back(jd(2462502.0, 0.5));
    const Observer paris(groundPlaceOf(PosCelestiodetic<double, Radian, Radian, Km>(
                             PosCelestiodeticRaw<double, Radian, Radian, Km>(kParisLongitude * M_PI / 180.0,
                                                                             kParisLatitude * M_PI / 180.0, 0.0),
                             kWgs84)),
                         Frame(GCRF{}));
    const AppliedModel models =
        occultationModels(engine, {"Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"});
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(engine, rows, {rows.front(), rows.back()}, Place(NaifIdBody(10)), paris, models, result);
    return result;
}

// Each reference event of the codes (kind 0 kept, or kind 1) matched once
// by a listed date within tolerance seconds, and no listed date left over;
// returns the pairs (reference event, index of the listed event) matched.
std::vector<std::pair<const ListingReference*, std::size_t>> matchOnce(const std::vector<JulianDay<double, TT>>& listed, int kind,
                                   const std::set<int>& codes, double tolerance)
{
    std::vector<std::pair<const ListingReference*, std::size_t>> matched;
    std::set<std::size_t> used;
    for (const ListingReference& r : kListingReference) {
        if (r.kind != kind || codes.count(r.code) == 0 || (kind == 0 && r.value != 1.0))
            continue;
        std::size_t hits = 0, at = 0;
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (std::fabs(secondsBetween(listed[i], r.whole, r.fraction)) < tolerance) {
                ++hits;
                at = i;
            }
        EXPECT_EQ(hits, 1u) << "code " << r.code << " at " << std::fixed << r.whole + r.fraction;
        if (hits == 1) {
            used.insert(at);
            matched.emplace_back(&r, at);
        }
    }
    EXPECT_EQ(used.size(), listed.size()) << "listed events that Skyfield does not find";
    return matched;
}

TEST_F(ListingEngine, DecadeAtParisAgainstSkyfield)
{
    const auto stars = runDecade(*engine, R"({"type": "ListingStellarOccultation", "occulting": [301],
        "magnitudeLimit": 2})");
    // Of the 18 occultations of the four stars, Regulus on 2026-03-29 alone is in the dark.
    EXPECT_EQ(matchOnce(stars.datesOfEvents, 0, {21421, 49669, 65474, 80763}, 2.0).size(), 1u);

    const auto planets = runDecade(*engine, R"({"type": "ListingSSBodiesOccultation", "occulting": [301],
        "occulted": [299, 499, 599, 699]})");
    // Mars on 2022-12-08, Saturn on 2024-08-21 and 2025-01-04.
    EXPECT_EQ(matchOnce(planets.datesOfEvents, 0, {299, 499, 599, 699}, 2.0).size(), 3u);

    const auto approaches = runDecade(*engine, R"({"type": "ListingStellarMinElongation", "bodies": [301],
        "magnitudeLimits": [2], "thresoldElongations": [1]})");
    const auto matched = matchOnce(approaches.datesOfEvents, 1, {21421, 49669, 65474, 80763}, 60.0);
    EXPECT_EQ(matched.size(), static_cast<std::size_t>(std::count_if(std::begin(kListingReference),
                                                                     std::end(kListingReference),
                                                                     [](const auto& r) { return r.kind == 1; })));
    for (const auto& [r, at] : matched) {
        const tablegenerator::ResultCell cell = approaches.columns[5].cells.cell(at);
        const Angle<double> angle = std::get<Angle<double>>(cell);
        EXPECT_NEAR(std::get<double>(angle.getValue()), r->value, 1.0 / 3600.0) << r->code << " at " << r->whole + r->fraction;
    }
}

} // namespace
} // namespace ambrix::test
