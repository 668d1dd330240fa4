// The eclipse and occultation outputs on fabricated records: their checks
// (each refusal with no search run), the search each observer is given, and
// the columns laid out of the records. TT dates, date columns in "JD" unless
// the case is about the date unit.
#include "eclipseoutputsupport.h"

#include "tablegenerator/output/outputlunareclipse.h"
#include "tablegenerator/output/outputoccultation.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/output/outputvisibilitysolareclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using namespace ambrix::tablegenerator;

// Marks a cell that should hold no value. NaN never equals itself, so the tests look for it with
// std::isnan and never with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

JulianDay<double, TT> day(double jd) { return ttDay(jd); }

// Unwraps the two variants around a date: the cell must hold a Date<double> and its value a Julian
// day in TT. With another kind of cell std::get throws, so a wrong column type fails the test
// instead of giving a number.
double jdOf(const ResultCell& cell)
{
    return static_cast<double>(std::get<JulianDay<double, TT>>(std::get<Date<double>>(cell).template cvalue<0>()));
}

// The centre of the Earth: the solar and occultation outputs answer it with the Earth-wide search,
// the visibility output demands it, and the lunar output refuses it for want of a ground position.
Observer geocentre() { return Observer(Place(NaifIdBody(399)), Frame(GCRF{})); }
// The frame is a parameter so that the refusal cases can put LocalCelestiodeticENU on an otherwise
// acceptable place.
Observer onEarth(const Frame& frame = Frame(GCRF{})) { return Observer(Place(earthPlace<double>(2.35, 48.86, 0.0)), frame); }
// An observer given by its code counts as one on the ground: the tests expect the local search for
// it, and the visibility output refuses it.
Observer observatory() { return Observer(ObservatoryCode{"500"}, Frame(GCRF{})); }
// A ground position on body 301, at 10 degrees of longitude and 5 of latitude on a sphere
// (flattening 0) of 1737.4 km. It is a full celestiodetic place, so only its body sets it apart
// from onEarth().
Observer onMoon()
{
    using A = Angle<double>;
    // Index 0 picks the plain number among the forms an angle's value can take; the unit is given
    // separately.
    const A lon(A::value_type(std::in_place_index<0>, 10.0), UnitAngle(Unit::eUnit::Deg));
    const A lat(A::value_type(std::in_place_index<0>, 5.0), UnitAngle(Unit::eUnit::Deg));
    const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> place{
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(0.0, UnitSignedDistance(Unit::eUnit::Km))},
        CelestiodeticFrameProperty<double>(1737.4, 0.0, "Moon", NaifIdBody(301))};
    return Observer(Place(place), Frame(GCRF{}));
}

// Three dates make two intervals, and a record's date index is that of the interval holding it:
// 2460409.0 gives 0 and 2460415.0 gives 1. The fabricated dates below are chosen around the
// boundary at 2460410.0.
const VectorDates kRows = {day(2460400.0), day(2460410.0), day(2460420.0)};
// The same ends as kRows. The fabricated searches ignore the bounds, so nothing here depends on
// records being filtered by them.
const BoundDates kSpan = {day(2460400.0), day(2460420.0)};

// Gives the output under its concrete type, so that a test can call compute(), layout() or sight()
// with its own search functions or records.
template <class T>
std::shared_ptr<T> load(const std::string& element)
{
    return loadOutput<T>(element);
}

// Writes a JSON array of strings, {"JD", "Integer"} giving ["JD", "Integer"] and an empty list [].
// Nothing is escaped, so the names must hold no quote or backslash.
std::string units(const std::vector<std::string>& list)
{
    std::string text;
    // The separator goes before each name but the first, which the still empty text reveals.
    for (const std::string& u : list)
        text += (text.empty() ? "\"" : ", \"") + u + "\"";
    return "[" + text + "]";
}

// ---- Solar eclipses

using SolarLocal = OutputSolarEclipse::LocalEclipse;
using SolarWide = OutputSolarEclipse::EarthWideEclipse;

// One builder for the local and the Earth-wide record, which share these fields but attach
// different data to a contact. A contact left out of the list is absent from the map, which is how
// the tests get placeholder cells.
template <class Record>
Record solarRecord(SolarEclipseType type, const std::vector<std::pair<EclipseEvent, double>>& contacts,
                   double magnitude = 0.5)
{
    Record record;
    record.type = type;
    record.characteristics.magnitude = magnitude;
    // The data type of a contact is taken from the map itself, so that both record types compile
    // here; it is value-initialised, as the tests on these records look at dates only. A contact
    // listed twice would keep its first date.
    for (const auto& [event, jd] : contacts)
        record.events.emplace(event, std::make_pair(day(jd), typename decltype(record.events)::mapped_type::second_type{}));
    return record;
}

// Records the calls of the searches and answers with the given records.
struct SolarSpy {
    std::vector<SolarWide> wide;
    std::vector<SolarLocal> local;
    int calls = 0;
    // Filled by the Earth-wide search alone, as the local one receives no ellipsoid: it stays
    // empty after a local search.
    std::optional<CelestiodeticFrameProperty<double>> ellipsoid;
    // The tolerance in seconds as the search received it, empty as long as no search has run.
    std::optional<double> tolerance;
    bool wasLocal = false;

    // The functions capture this spy by address, so it must outlive the Search and stay where it
    // is. The tests build one spy per case and pass the Search straight to compute().
    OutputSolarEclipse::Search search()
    {
        OutputSolarEclipse::Search s;
        s.earthWide = [this](const BoundDates&, const CelestiodeticFrameProperty<double>& e,
                             ScalarQuantity<double, Second> t, const Frame&, const AppliedModel&) {
            ++calls;
            ellipsoid = e;
            tolerance = t.data();
            return wide;
        };
        // Shares the call counter with the Earth-wide search, so calls == 1 together with wasLocal
        // tells that this search ran and the other did not.
        s.local = [this](const BoundDates&, const Observer&, ScalarQuantity<double, Second> t, const Frame&,
                         const AppliedModel&) {
            ++calls;
            wasLocal = true;
            tolerance = t.data();
            return local;
        };
        return s;
    }
};

// Nine units for nine columns: the type, the magnitude, then the dates of seven contacts. The
// order must follow the columns, as units are matched to them by position.
const std::string kSolarJD = R"({"type": "SolarEclipse", "unit": )" +
                             units({"String", "Scalar", "JD", "JD", "JD", "JD", "JD", "JD", "JD"}) + "}";

// Covers the order of the checks too: a case wrong in two ways expects the message of the check
// that comes first.
TEST(OutputSolarEclipse, RefusesTargetsAndObserversBeforeSearching)
{
    struct Case {
        int target;
        Observer observer;
        const char* message;
    };
    // The second case has both a wrong target and an observer on the Moon, and the target's
    // message wins. The fourth is a body's centre rather than a ground point, refused as unrelated
    // to the Earth all the same. The last has a good place and only its frame is wrong.
    const Case cases[] = {
        {301, geocentre(), "The target must be located the Sun"},
        {399, onMoon(), "The target must be located the Sun"},
        {10, onMoon(), "The observer should be related to the Earth."},
        {10, Observer(Place(NaifIdBody(301)), Frame(GCRF{})), "The observer should be related to the Earth."},
        {10, onEarth(Frame(LocalCelestiodeticENU{})), "The frame of the observer should not be 'LocalCelestiodeticENU'"},
    };
    const auto output = load<OutputSolarEclipse>(kSolarJD);
    for (const Case& c : cases) {
        SolarSpy spy;
        VectorResultComputation result;
        EXPECT_EQ(messageOf([&] { output->compute(spy.search(), kRows, kSpan, NaifIdBody(c.target), c.observer, {}, result); }),
                  c.message)
            << c.target;
        // A refusal must come before any search and leave the result untouched, without columns
        // laid out halfway.
        EXPECT_EQ(spy.calls, 0);
        EXPECT_TRUE(result.columns.empty());
    }
}

// The accuracy is spliced into the element as text: an empty string leaves the key out and expects
// the default of 1 s, while 0.25 must reach the search unchanged.
TEST(OutputSolarEclipse, GroundObserversSearchLocallyOthersEarthWideOnWgs84WithTheAccuracy)
{
    struct Case {
        Observer observer;
        const char* accuracy;
        bool local;
        double tolerance;
    };
    const Case cases[] = {
        {onEarth(), "", true, 1.0},
        {observatory(), "", true, 1.0},
        {geocentre(), "", false, 1.0},
        {geocentre(), R"(, "accuracy": 0.25)", false, 0.25},
    };
    for (const Case& c : cases) {
        const auto output = load<OutputSolarEclipse>(R"({"type": "SolarEclipse")" + std::string(c.accuracy) + "}");
        SolarSpy spy;
        VectorResultComputation result;
        output->compute(spy.search(), kRows, kSpan, NaifIdBody(10), c.observer, {}, result);
        EXPECT_EQ(spy.calls, 1);
        EXPECT_EQ(spy.wasLocal, c.local);
        EXPECT_EQ(spy.tolerance, c.tolerance);
        // The ellipsoid is compared exactly, as its constants should pass through with no
        // arithmetic.
        if (!c.local) {
            // An assertion rather than an expectation, since the next lines dereference the
            // optional.
            ASSERT_TRUE(spy.ellipsoid);
            EXPECT_EQ(spy.ellipsoid->equatorialRadius.data(), 6378.137);
            EXPECT_EQ(spy.ellipsoid->flattening, 0.0033528106647474805);
            EXPECT_EQ(std::string(spy.ellipsoid->name), "WGS84");
            EXPECT_EQ(spy.ellipsoid->body.getCode(), 399);
        }
        // The spy returns no record, yet all columns are created.
        EXPECT_EQ(result.columns.size(), 9u);
    }
}

TEST(OutputSolarEclipse, LaysOutTypesMagnitudesAndTheSevenContacts)
{
    using E = EclipseEvent;
    const auto output = load<OutputSolarEclipse>(kSolarJD);
    // The first record has all eleven contacts, to show which ones the columns leave out. The
    // second lacks its greatest phase, and the third has nothing else.
    const std::vector<SolarWide> records = {
        solarRecord<SolarWide>(SolarEclipseType::CentralHybridEclipse,
                               {{E::P1, 2460405.1}, {E::U1, 2460405.2}, {E::C1, 2460405.25}, {E::U2, 2460405.3},
                                {E::P2, 2460405.35}, {E::Greatest, 2460405.4}, {E::P3, 2460405.45},
                                {E::U3, 2460405.5}, {E::C2, 2460405.55}, {E::U4, 2460405.6}, {E::P4, 2460405.7}},
                               1.01),
        // No greatest phase: filed under its first contact, in the same interval.
        solarRecord<SolarWide>(SolarEclipseType::NonCentralPartialEclipse, {{E::P1, 2460409.0}, {E::P4, 2460409.2}}),
        solarRecord<SolarWide>(SolarEclipseType::NonCentralPartialEclipse, {{E::Greatest, 2460415.0}}),
    };
    VectorResultComputation result;
    output->layout(kRows, records, {}, result);
    ASSERT_EQ(result.columns.size(), 9u);
    // The records at 2460405.4 and 2460409.0 fall in the first interval and the one at 2460415.0
    // in the second. Every column carries the same indexes, so that the cells of a record stay on
    // one row.
    for (const ResultComputation& column : result.columns)
        EXPECT_EQ(column.dateIndexes, DateIndexes({0, 0, 1}));
    EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(0)), "CentralHybridEclipse");
    EXPECT_EQ(std::get<double>(result.columns[1].cells.cell(0)), 1.01);
    // P1, U1, U2, greatest, U3, U4, P4: C1, P2, P3, C2 have no column.
    const double first[] = {2460405.1, 2460405.2, 2460405.3, 2460405.4, 2460405.5, 2460405.6, 2460405.7};
    // The second record has only its outer contacts, so the five dates between them must be NaN
    // rather than shift to the left.
    const double second[] = {2460409.0, kNaN, kNaN, kNaN, kNaN, kNaN, 2460409.2};
    // Columns 0 and 1 are the type and the magnitude, so contact k stands in column 2 + k.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(jdOf(result.columns[2 + k].cells.cell(0)), first[k]) << k;
        if (std::isnan(second[k]))
            EXPECT_TRUE(std::isnan(jdOf(result.columns[2 + k].cells.cell(1)))) << k;
        else
            EXPECT_EQ(jdOf(result.columns[2 + k].cells.cell(1)), second[k]) << k;
    }
    // Column 5 is 2 + 3, the greatest phase, the only contact of the third record.
    EXPECT_EQ(jdOf(result.columns[5].cells.cell(2)), 2460415.0);
}

// The texts are listed in the order of the enumeration's values, 1 to 10, as the loops cast the
// number to the type and read texts[type - 1]. A change to the enumeration's values must be
// matched here.
TEST(OutputSolarEclipse, TypeTextsOfTheTenTypes)
{
    const char* texts[] = {"NonCentralPartialEclipse", "NonCentralTotalEclipse", "NonCentralAnnularEclipse",
                           "NonCentralHybridEclipse",  "CentralTotalEclipse",    "CentralAnnularEclipse",
                           "CentralHybridEclipse",     "ObserverPartialEclipse", "ObserverTotalEclipse",
                           "ObserverAnnularEclipse"};
    const auto output = load<OutputSolarEclipse>(kSolarJD);
    std::vector<SolarLocal> records;
    // Each type gets a later date than the one before, from 2460402.0 to 2460411.0, so the cell of
    // a type is at type - 1.
    for (int type = 1; type <= 10; ++type)
        records.push_back(solarRecord<SolarLocal>(static_cast<SolarEclipseType>(type), {{EclipseEvent::Greatest, 2460401.0 + type}}));
    VectorResultComputation result;
    output->layout(kRows, records, {}, result);
    for (int type = 1; type <= 10; ++type)
        EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(type - 1)), texts[type - 1]);
    // None has no text, and laying it out throws instead of writing an empty cell. The occultation
    // output differs here: its None is written out.
    std::vector<SolarLocal> none = {solarRecord<SolarLocal>(SolarEclipseType::None, {{EclipseEvent::Greatest, 2460401.0}})};
    VectorResultComputation refused;
    EXPECT_THROW(output->layout(kRows, none, {}, refused), std::out_of_range);
}

// With no record the table keeps its shape: the nine columns exist, with neither cells nor date
// indexes.
TEST(OutputSolarEclipse, EmptySpanGivesEmptyColumns)
{
    const auto output = load<OutputSolarEclipse>(kSolarJD);
    VectorResultComputation result;
    output->layout(kRows, std::vector<SolarLocal>{}, {}, result);
    ASSERT_EQ(result.columns.size(), 9u);
    for (const ResultComputation& column : result.columns) {
        EXPECT_TRUE(column.cells.empty());
        EXPECT_EQ(column.dateIndexes, DateIndexes{});
    }
    // This output never claims the dates of events, unlike the visibility output, which sets them
    // even when it finds no eclipse.
    EXPECT_FALSE(result.datesOfEventsSet);
}

// The contact dates are rounded to their printed precision unless their unit
// is "YMD", as the other date columns of the tables.
TEST(OutputSolarEclipse, ContactDatesRoundAsTheirDateUnit)
{
    for (const char* unit : {"YMDhms", "YMD"}) {
        const auto output = load<OutputSolarEclipse>(
            R"({"type": "SolarEclipse", "unit": )" +
            units({"String", "Scalar", unit, unit, unit, unit, unit, unit, unit}) + "}");
        VectorResultComputation result;
        output->layout(kRows, std::vector<SolarLocal>{solarRecord<SolarLocal>(SolarEclipseType::ObserverPartialEclipse, {{EclipseEvent::Greatest, 2460401.0}})}, {}, result);
        // Starts at 2 to pass over the type and the magnitude, which are no dates.
        for (int k = 2; k < 9; ++k)
            EXPECT_EQ(result.columns[k].roundValues, std::string(unit) != "YMD") << unit;
    }
}

// An empty message stands for an accepted element; only then is the output written back and its
// step compared. The saved value of a refused case is never read.
TEST(OutputSolarEclipse, StepLineIsReadCheckedAndWrittenBack)
{
    struct Case {
        const char* key;
        const char* message;
        double saved;
    };
    // Zero is refused along with the negative step, so the step must be strictly positive. With
    // the key left out, the default of 1 degree is still written to the saved configuration.
    const Case cases[] = {
        {"", "", 1.0},
        {R"(, "stepLine": 0.5)", "", 0.5},
        {R"(, "stepLine": 0)", "'stepLine' should be a positive number of degrees", 0},
        {R"(, "stepLine": -1)", "'stepLine' should be a positive number of degrees", 0},
    };
    for (const Case& c : cases) {
        const std::string element = R"({"type": "SolarEclipse")" + std::string(c.key) + "}";
        const std::string message = messageOf([&] { readOutput(element); });
        EXPECT_EQ(message, c.message) << element;
        if (!message.empty())
            continue;
        ConfigWriter writer;
        readOutput(element)->saveConfig(writer);
        const Json::Value document = documentOf(writer);
        EXPECT_EQ(document["stepLine"].asDouble(), c.saved);
    }
    // rfind(text, 0) == 0 tests the start of the message only, leaving the rest free to vary. A
    // number given as a string is a type error and is not converted.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "SolarEclipse", "stepLine": "1"})"); }).rfind("invalid type in the Json", 0), 0u);
}

// ---- Occultations

using OccLocal = OutputOccultation::LocalOccultation;
using OccWide = OutputOccultation::EarthWideOccultation;

// The counterpart of solarRecord() for occultations, which have no magnitude to set.
template <class Record>
Record occultationRecord(OccultationType type, const std::vector<std::pair<EclipseEvent, double>>& contacts)
{
    Record record;
    record.type = type;
    for (const auto& [event, jd] : contacts)
        record.events.emplace(event, std::make_pair(day(jd), typename decltype(record.events)::mapped_type::second_type{}));
    return record;
}

// Eight units, one fewer than for the solar output, as there is no magnitude column. The two keys
// before them have no default and must be given.
const std::string kOccultationJD = R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": false, "unit": )" +
                                   units({"String", "JD", "JD", "JD", "JD", "JD", "JD", "JD"}) + "}";

// The values are pieces of JSON with their own quotes, so that a string and a bare number can both
// be tried.
TEST(OutputOccultation, OccultingMustBeDigits)
{
    struct Case {
        const char* value;
        int body;
    };
    const Case accepted[] = {{R"("301")", 301}, {R"("00301")", 301}, {R"("599")", 599}};
    for (const Case& c : accepted) {
        const auto output = load<OutputOccultation>(R"({"type": "Occultation", "produceGeoJsonLines": true, "occulting": )" + std::string(c.value) + "}");
        EXPECT_EQ(output->getOcculting().getNaifIdBody().getCode(), c.body);
        ConfigWriter writer;
        output->saveConfig(writer);
        const Json::Value document = documentOf(writer);
        // Taking off the first and last characters removes the quotes: "00301" with its quotes has
        // 7 characters, and substr(1, 5) leaves 00301. The text is saved as it was given, leading
        // zeros included, though the body's code is 301.
        EXPECT_EQ(document["occulting"].asString(), std::string(c.value).substr(1, std::string(c.value).size() - 2));
        EXPECT_TRUE(document["produceGeoJsonLines"].asBool());
        EXPECT_EQ(document["stepLine"].asDouble(), 1.0);
    }
    // An empty text, a sign, a space or a point is refused: every character must be a digit, and
    // there must be at least one.
    for (const char* refused : {R"("")", R"("+301")", R"(" 301")", R"("3.01")", R"("-301")"})
        EXPECT_EQ(messageOf([&] { readOutput(R"({"type": "Occultation", "produceGeoJsonLines": false, "occulting": )" + std::string(refused) + "}"); }),
                  "'occulting' should be a NAIF identification number")
            << refused;
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "Occultation", "produceGeoJsonLines": false, "occulting": 301})"); }).rfind("invalid type in the Json", 0), 0u);
    // These eleven digits pass the check on characters but do not fit the number, so the failure
    // comes from the conversion and is of another type.
    EXPECT_THROW(readOutput(R"({"type": "Occultation", "produceGeoJsonLines": false, "occulting": "99999999999"})"), std::out_of_range);
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "Occultation", "occulting": "301"})"); }),
              "ConfigReader::get(): missing key 'produceGeoJsonLines'");
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "Occultation", "produceGeoJsonLines": false})"); }),
              "ConfigReader::get(): missing key 'occulting'");
}

// The counterpart of SolarSpy, with one more function to watch: the occultation output asks the
// search for its ellipsoid instead of bringing its own.
struct OccultationSpy {
    std::vector<OccWide> wide;
    std::vector<OccLocal> local;
    int calls = 0;
    // The body whose ellipsoid was asked for, against the name below, which is that of the
    // ellipsoid that reached the Earth-wide search. Together they show that the answer was passed
    // on.
    std::optional<int> ellipsoidBody;
    std::optional<std::string> ellipsoidName;
    std::optional<double> tolerance;
    bool wasLocal = false;

    OutputOccultation::Search search()
    {
        OutputOccultation::Search s;
        s.earthWide = [this](const BoundDates&, const Place&, const Place&, const CelestiodeticFrameProperty<double>& e,
                             ScalarQuantity<double, Second> t, const Frame&, const AppliedModel&) {
            ++calls;
            ellipsoidName = e.name;
            tolerance = t.data();
            return wide;
        };
        s.local = [this](const BoundDates&, const Place&, const Place&, const Observer&,
                         ScalarQuantity<double, Second> t, const Frame&, const AppliedModel&) {
            ++calls;
            wasLocal = true;
            tolerance = t.data();
            return local;
        };
        // Returns a recognisable ellipsoid, a unit sphere named "engine", which could not be
        // mistaken for a built-in one. The lookup is not counted in calls, which concerns the
        // searches alone.
        s.ellipsoid = [this](NaifIdBody body) {
            ellipsoidBody = body.getCode();
            return CelestiodeticFrameProperty<double>(1.0, 0.0, "engine", body);
        };
        return s;
    }
};

TEST(OutputOccultation, MoonTargetRefusedOtherwiseTheObserverChoosesTheSearch)
{
    const auto output = load<OutputOccultation>(kOccultationJD);
    {
        OccultationSpy spy;
        VectorResultComputation result;
        // The observer stands on the Moon as well, but it is the target that the message names.
        EXPECT_EQ(messageOf([&] { output->compute(spy.search(), kRows, kSpan, Place(NaifIdBody(301)), onMoon(), {}, result); }),
                  "The target cannot be the moon");
        EXPECT_EQ(spy.calls, 0);
    }
    struct Case {
        Observer observer;
        bool local;
    };
    const Case cases[] = {{onEarth(), true}, {observatory(), true}, {geocentre(), false}};
    for (const Case& c : cases) {
        OccultationSpy spy;
        VectorResultComputation result;
        output->compute(spy.search(), kRows, kSpan, Place(NaifIdBody(599)), c.observer, {}, result);
        EXPECT_EQ(spy.wasLocal, c.local);
        EXPECT_EQ(spy.tolerance, 1.0);
        if (!c.local) {
            // The ellipsoid asked for is that of the Earth, where the shadow falls, and not that
            // of the target 599.
            EXPECT_EQ(spy.ellipsoidBody, 399);
            EXPECT_EQ(spy.ellipsoidName, "engine");
        }
        EXPECT_EQ(result.columns.size(), 8u);
    }
}

// Goes through the types 0 to 8, None included, each in a record that also has C1 and C2, which
// must not appear in the columns.
TEST(OutputOccultation, LaysOutTypesAndContacts)
{
    using E = EclipseEvent;
    const char* texts[] = {"None", "NonCentralPartialOccultation", "NonCentralAnnularOccultation",
                           "NonCentralTotalOccultation", "CentralTotalOccultation", "CentralAnnularOccultation",
                           "ObserverPartialOccultation", "ObserverTotalOccultation", "ObserverAnnularOccultation"};
    const auto output = load<OutputOccultation>(kOccultationJD);
    std::vector<OccLocal> records;
    // The dates run from 2460411.0 to 2460419.4, all in the second interval, hence the date index
    // 1 for each record.
    for (int type = 0; type <= 8; ++type)
        records.push_back(occultationRecord<OccLocal>(static_cast<OccultationType>(type),
                                                      {{E::P1, 2460411.0 + type}, {E::C1, 2460411.1 + type},
                                                       {E::Greatest, 2460411.2 + type}, {E::C2, 2460411.3 + type},
                                                       {E::P4, 2460411.4 + type}}));
    VectorResultComputation result;
    output->layout(kRows, records, {}, result);
    ASSERT_EQ(result.columns.size(), 8u);
    for (int type = 0; type <= 8; ++type) {
        EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(type)), texts[type]);
        EXPECT_EQ(result.columns[0].dateIndexes->at(type), 1u);
        // In the order of the columns: P1, U1, U2, greatest, U3, U4, P4. The four U contacts are
        // absent from the records and give NaN.
        const double expected[] = {2460411.0 + type, kNaN, kNaN, 2460411.2 + type, kNaN, kNaN, 2460411.4 + type};
        for (int k = 0; k < 7; ++k) {
            // The type is the only column before the dates here, hence 1 + k and not 2 + k as for
            // solar eclipses.
            const double jd = jdOf(result.columns[1 + k].cells.cell(type));
            if (std::isnan(expected[k]))
                EXPECT_TRUE(std::isnan(jd)) << type << " " << k;
            else
                EXPECT_EQ(jd, expected[k]) << type << " " << k;
        }
    }
}

// ---- Lunar eclipses

using Lunar = OutputLunarEclipse::Eclipse;
using Status = OutputLunarEclipse::Status;

// The magnitude and both shadow radii are fixed, the same at each contact, and the layout test
// relies on them: 1.2, 0.0125 rad for the umbra and 0.02 rad for the penumbra.
Lunar lunarRecord(LunarEclipseType type, const std::vector<std::pair<LunarEclipseEvent, double>>& contacts)
{
    Lunar record{};
    record.type = type;
    record.characteristics.magnitude = 1.2;
    for (const auto& [event, jd] : contacts) {
        LunarEclipseEventData data{};
        data.umbraRadius = ScalarQuantity<double, Radian>(0.0125, Radian());
        data.penumbraRadius = ScalarQuantity<double, Radian>(0.02, Radian());
        record.events.emplace(event, std::make_pair(day(jd), data));
    }
    return record;
}

// Builds the record of the Moon's risings and settings over an interval. Only the Horizon
// threshold is filled, the one that the visibility flag is tested on.
Status statusOf(bool computed, bool above, int risings)
{
    Status status;
    status.getThreshold(RiseSetElevation::Horizon).computed = computed;
    status.getThreshold(RiseSetElevation::Horizon).alwaysAbove = above;
    // Derived so that the flags agree: neither above throughout nor crossing the horizon means
    // below throughout. So statusOf(true, false, 0) is a Moon that stays down, and with one rising
    // neither flag is set.
    status.getThreshold(RiseSetElevation::Horizon).alwaysBelow = !above && risings == 0;
    for (int k = 0; k < risings; ++k)
        status.add({day(2460405.0), RiseSetPhenomena::Rising, ScalarQuantity<double, Radian>(0.0, Radian())});
    return status;
}

// The units of 22 columns: seven for the type, magnitude, two radii and three durations, then a
// date and a visibility flag for each of seven contacts, and last the flag of the whole interval.
const std::string kLunarJD = [] {
    std::vector<std::string> list = {"String", "Scalar", "Deg", "Arcmin", "Minute", "Minute", "Minute"};
    for (int k = 0; k < 7; ++k) {
        list.push_back("JD");
        list.push_back("Integer");
    }
    list.push_back("Integer");
    return R"({"type": "LunarEclipse", "unit": )" + units(list) + "}";
}();

// The elements with wrong units load without error: it is compute() that refuses them, before any
// search.
TEST(OutputLunarEclipse, RefusesUnitsTargetsAndObserversBeforeSearching)
{
    // The wrong unit is "Hour" in the second duration here, and a time unit in the column of the
    // second radius in the next list. All the others are acceptable, so that one check alone can
    // fail.
    std::vector<std::string> hour = {"String", "Scalar", "Deg", "Deg", "Minute", "Hour", "Minute"};
    std::vector<std::string> badAngle = {"String", "Scalar", "Deg", "Minute", "Minute", "Minute", "Minute"};
    for (std::vector<std::string>* list : {&hour, &badAngle})
        for (int k = 0; k < 7; ++k) {
            list->push_back("YMDhms");
            list->push_back("Integer");
        }
    hour.push_back("Integer");
    badAngle.push_back("Integer");
    struct Case {
        std::string element;
        int target;
        Observer observer;
        std::string message;
    };
    // The two cases on units also aim at the Sun, a wrong target here, and still expect the
    // message on units: the units are checked first. The last case is refused because a lunar
    // eclipse is sighted from a ground position, which the Earth's centre lacks.
    const Case cases[] = {
        {R"({"type": "LunarEclipse", "unit": )" + units(hour) + "}", 10, geocentre(),
         "Unit for the duration of the phases of the eclipse should be expressed in minutes"},
        {R"({"type": "LunarEclipse", "unit": )" + units(badAngle) + "}", 10, geocentre(),
         "Unit Minute is not in the list "},
        {kLunarJD, 10, onEarth(), "The target must be located the Moon"},
        {kLunarJD, 301, onMoon(), "The observer should be related to the Earth."},
        {kLunarJD, 301, onEarth(Frame(LocalCelestiodeticENU{})), "The frame of the observer should not be 'LocalCelestiodeticENU'"},
        {kLunarJD, 301, geocentre(), "The observer should have a celestiodetic position"},
    };
    for (const Case& c : cases) {
        const auto output = load<OutputLunarEclipse>(c.element);
        int calls = 0;
        OutputLunarEclipse::Search search;
        // The other functions of the search are left unset, as a refusal must come before they are
        // needed.
        search.eclipses = [&calls](const BoundDates&, ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
            ++calls;
            return std::vector<Lunar>{};
        };
        VectorResultComputation result;
        const std::string message =
            messageOf([&] { output->compute(search, kRows, kSpan, NaifIdBody(c.target), c.observer, {}, result); });
        // Only the start is compared, since the message on a unit out of the list may go on after
        // these words.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(result.columns.empty());
    }
}

TEST(OutputLunarEclipse, FlagsFromTheElevationsAndVisibilityFromTheRiseSetRecord)
{
    struct Case {
        double elevation;
        int flag;
    };
    // The horizon itself counts as visible: 0.0 gives 1, and the least amount below gives 0. NaN
    // gives 0 as well, so an elevation that could not be computed is never shown as visible.
    for (const Case& c : {Case{0.0, 1}, Case{1e-12, 1}, Case{-1e-12, 0}, Case{kNaN, 0}})
        EXPECT_EQ(OutputLunarEclipse::contactVisibility(c.elevation), c.flag) << c.elevation;
    EXPECT_EQ(OutputLunarEclipse::intervalVisibility(statusOf(true, true, 0)), 1);
    EXPECT_EQ(OutputLunarEclipse::intervalVisibility(statusOf(true, false, 0)), 0);
    EXPECT_EQ(OutputLunarEclipse::intervalVisibility(statusOf(true, false, 1)), 1);
    // Starts without any crossing and then gets a setting: one crossing of either kind is enough
    // for the Moon to be up during part of the interval.
    Status setting = statusOf(true, false, 0);
    setting.add({day(2460405.0), RiseSetPhenomena::Setting, ScalarQuantity<double, Radian>(0.0, Radian())});
    EXPECT_EQ(OutputLunarEclipse::intervalVisibility(setting), 1);
    // A status that was never computed throws, so that it cannot pass for a Moon below the
    // horizon, which would give 0.
    EXPECT_EQ(messageOf([] { OutputLunarEclipse::intervalVisibility(statusOf(false, false, 0)); }),
              "The phenomena has not been computed for the class RiseSetStatus");
}

TEST(OutputLunarEclipse, LaysOutTheSightings)
{
    using L = LunarEclipseEvent;
    const auto output = load<OutputLunarEclipse>(kLunarJD);
    // The elevations include the cases that matter for the flags: a negative one at P1, exactly
    // zero at U1 and NaN at U3.
    OutputLunarEclipse::Sighting total{lunarRecord(LunarEclipseType::Total,
                                                   {{L::P1, 2460405.0}, {L::U1, 2460405.1}, {L::U2, 2460405.2},
                                                    {L::Greatest, 2460405.3}, {L::U3, 2460405.4},
                                                    {L::U4, 2460405.5}, {L::P2, 2460405.6}}),
                                       {{L::P1, -0.1}, {L::U1, 0.0}, {L::U2, 0.1}, {L::Greatest, 0.2},
                                        {L::U3, kNaN}, {L::U4, 0.3}, {L::P2, 0.4}},
                                       statusOf(true, false, 1)};
    total.eclipse.phaseDurations = {{LunarEclipsePhase::Penumbral, ScalarQuantity<double, Minute>(300.0, Minute())},
                                    {LunarEclipsePhase::Partial, ScalarQuantity<double, Minute>(200.0, Minute())},
                                    {LunarEclipsePhase::Total, ScalarQuantity<double, Minute>(60.0, Minute())}};
    // A penumbral eclipse lacking its P1 and its greatest phase: filed under
    // U... its first contact, placeholders in the columns of what it lacks.
    OutputLunarEclipse::Sighting penumbral{lunarRecord(LunarEclipseType::Penumbral, {{L::P2, 2460406.0}}),
                                           {{L::P2, 0.5}},
                                           std::nullopt};
    penumbral.eclipse.phaseDurations = {{LunarEclipsePhase::Penumbral, ScalarQuantity<double, Minute>(100.0, Minute())}};
    VectorResultComputation result;
    output->layout(kRows, {total, penumbral}, {}, result);
    ASSERT_EQ(result.columns.size(), 22u);
    // Both eclipses lie before 2460410.0; the second is filed by its P2, the only contact it has.
    for (const ResultComputation& column : result.columns)
        EXPECT_EQ(column.dateIndexes, DateIndexes({0, 0}));
    EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(0)), "TotalEclipse");
    EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(1)), "PenumbralEclipse");
    EXPECT_EQ(std::get<double>(result.columns[1].cells.cell(0)), 1.2);
    // The radii in the units of their columns ("Deg", "Arcmin"); NaN without the greatest phase.
    const auto radius = [&](int column, int row) {
        return std::get<double>(std::get<Angle<double>>(result.columns[column].cells.cell(row)).getValue());
    };
    // The penumbra comes first: 0.02 rad is about 1.146 degrees. The umbra follows in the next
    // column, where 0.0125 rad is about 42.97 arcminutes. Different radii and units expose a swap
    // of the two columns.
    EXPECT_NEAR(radius(2, 0), 0.02 * 180 / M_PI, 1e-13);
    EXPECT_NEAR(radius(3, 0), 0.0125 * 10800 / M_PI, 1e-10);
    EXPECT_TRUE(std::isnan(radius(2, 1)));
    const auto minutes = [&](int column, int row) {
        return std::get<double>(std::get<ElapsedTime<double>>(result.columns[column].cells.cell(row)).getValue());
    };
    EXPECT_EQ(minutes(4, 0), 300.0);
    EXPECT_EQ(minutes(6, 0), 60.0);
    EXPECT_EQ(minutes(4, 1), 100.0);
    // A penumbral eclipse has no partial or total phase: their durations are NaN and not zero.
    EXPECT_TRUE(std::isnan(minutes(5, 1)));
    EXPECT_TRUE(std::isnan(minutes(6, 1)));
    // P1 at -0.1 and U3 at NaN give 0, and the others, U1 at exactly 0.0 among them, give 1.
    const int totalFlags[] = {0, 1, 1, 1, 0, 1, 1};
    for (int k = 0; k < 7; ++k) {
        // Contact k has its date in column 7 + 2k and its flag in column 8 + 2k. The tolerance
        // covers the rounding of 0.1 * k: near this date neighbouring doubles are about 4.7e-10
        // day apart.
        EXPECT_NEAR(jdOf(result.columns[7 + 2 * k].cells.cell(0)), 2460405.0 + 0.1 * k, 1e-9) << k;
        EXPECT_EQ(std::get<int>(result.columns[8 + 2 * k].cells.cell(0)), totalFlags[k]) << k;
        if (k < 6) {
            EXPECT_TRUE(std::isnan(jdOf(result.columns[7 + 2 * k].cells.cell(1)))) << k;
            // An integer cell has no NaN, so the flag of a missing contact is 0; the NaN date
            // beside it tells it from a contact below the horizon.
            EXPECT_EQ(std::get<int>(result.columns[8 + 2 * k].cells.cell(1)), 0) << k;
        }
    }
    // P2 is contact 6, so its date is in column 7 + 12 = 19 and its flag in column 20.
    EXPECT_EQ(jdOf(result.columns[19].cells.cell(1)), 2460406.0);
    EXPECT_EQ(std::get<int>(result.columns[20].cells.cell(1)), 1);
    EXPECT_EQ(std::get<int>(result.columns[21].cells.cell(0)), 1);
    // This eclipse has no interval, yet its flag in the last column is 1: its only contact has the
    // elevation 0.5, above the horizon.
    EXPECT_EQ(std::get<int>(result.columns[21].cells.cell(1)), 1);
}

// Follows sight() through its three functions: the eclipses are searched, the elevation is taken
// at each contact, then one rise and set search covers the eclipse.
TEST(OutputLunarEclipse, SightsEachContactAndTheIntervalOfTheFirstAndLastContacts)
{
    using L = LunarEclipseEvent;
    const auto output = load<OutputLunarEclipse>(kLunarJD);
    OutputLunarEclipse::Search search;
    std::optional<double> tolerance;
    search.eclipses = [&](const BoundDates&, ScalarQuantity<double, Second> t, const Frame&, const AppliedModel&) {
        tolerance = t.data();
        return std::vector<Lunar>{lunarRecord(LunarEclipseType::Partial, {{L::U1, 2460405.1}, {L::Greatest, 2460405.3}, {L::P2, 2460405.6}})};
    };
    std::vector<double> elevationDates;
    search.moonElevation = [&](JulianDay<double, TT> date, const Observer& topocentric, const AppliedModel&) {
        // The observer is handed over in GCRF, so sight() itself must change its frame to the
        // local one before asking for elevations.
        EXPECT_EQ(topocentric.getFrame(), Frame(LocalCelestiodeticENU{}));
        elevationDates.push_back(static_cast<double>(date));
        return 0.1;
    };
    std::vector<double> interval;
    search.moonRiseSet = [&](JulianDay<double, TT> first, JulianDay<double, TT> last, const Observer&,
                             ScalarQuantity<double, Second>, const AppliedModel&) {
        interval = {static_cast<double>(first), static_cast<double>(last)};
        return statusOf(true, true, 0);
    };
    const std::vector<OutputLunarEclipse::Sighting> sightings = output->sight(search, kSpan, onEarth(), {});
    ASSERT_EQ(sightings.size(), 1u);
    EXPECT_EQ(tolerance, 1.0);
    // One call for each contact the record has, in order of time, and none for those it lacks.
    EXPECT_EQ(elevationDates, std::vector<double>({2460405.1, 2460405.3, 2460405.6}));
    // The interval runs between the contacts at hand, here U1 and P2, and does not require P1.
    EXPECT_EQ(interval, std::vector<double>({2460405.1, 2460405.6}));
    EXPECT_TRUE(sightings[0].interval);
}

// With a policy the eclipses are sighted on threads: each sighting still holds
// its own eclipse's elevations and interval, in the order of the eclipses.
TEST(OutputLunarEclipse, SightsTheEclipsesOnThreadsEachInItsOwnSlot)
{
    using L = LunarEclipseEvent;
    const auto output = load<OutputLunarEclipse>(kLunarJD);
    std::vector<Lunar> eclipses;
    // Enough eclipses to keep several threads busy, 29.5 days apart so that no two share a date: a
    // result stored in the wrong slot would show.
    for (int k = 0; k < 64; ++k) {
        const double g = 2460405.3 + 29.5 * k;
        // Every third eclipse has its greatest phase alone, so no interval.
        if (k % 3 == 0)
            eclipses.push_back(lunarRecord(LunarEclipseType::Penumbral, {{L::Greatest, g}}));
        else
            eclipses.push_back(lunarRecord(LunarEclipseType::Partial, {{L::U1, g - 0.05}, {L::Greatest, g}, {L::U4, g + 0.05}}));
    }
    OutputLunarEclipse::Search search;
    // Returns a copy, as the original list is needed afterwards to check each sighting against its
    // own eclipse.
    search.eclipses = [&](const BoundDates&, ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        return eclipses;
    };
    // Pure functions of the dates, so safe on several threads at once.
    search.moonElevation = [](JulianDay<double, TT> date, const Observer&, const AppliedModel&) {
        // The elevation encodes its date, 405.3 for the first eclipse, so each value tells which
        // contact it was computed for.
        return static_cast<double>(date) - 2460000.0;
    };
    search.moonRiseSet = [](JulianDay<double, TT> first, JulianDay<double, TT>, const Observer&,
                            ScalarQuantity<double, Second>, const AppliedModel&) {
        // The parity of the rounded first date makes the answer depend on the eclipse: 2460434.75
        // rounds to an odd day and gives below, 2460464.25 to an even one and gives above.
        return statusOf(true, std::lround(static_cast<double>(first)) % 2 == 0, 0);
    };
    // Giving the policy a value is what asks for threads; the other tests leave it empty.
    search.policy.emplace();
    const std::vector<OutputLunarEclipse::Sighting> sightings = output->sight(search, kSpan, onEarth(), {});
    ASSERT_EQ(sightings.size(), eclipses.size());
    for (std::size_t k = 0; k < eclipses.size(); ++k) {
        const OutputLunarEclipse::Sighting& s = sightings[k];
        EXPECT_EQ(s.eclipse.events.size(), eclipses[k].events.size()) << k;
        ASSERT_EQ(s.elevations.size(), eclipses[k].events.size()) << k;
        for (const auto& [event, contact] : eclipses[k].events)
            EXPECT_EQ(s.elevations.at(event), static_cast<double>(contact.first) - 2460000.0) << k;
        // A single contact spans no interval, so none is searched and the optional stays empty.
        ASSERT_EQ(s.interval.has_value(), k % 3 != 0) << k;
        if (s.interval) {
            // Repeats the rule of moonRiseSet on the first entry of the map, which must be the
            // earliest contact, U1 here, for the two to agree.
            const bool above = std::lround(static_cast<double>(eclipses[k].events.begin()->second.first)) % 2 == 0;
            EXPECT_EQ(s.interval->isAlwaysAbove(RiseSetElevation::Horizon), above) << k;
        }
    }
}

// ---- Visibility of solar eclipses

using VisEclipse = OutputVisibilitySolarEclipse::Eclipse;

// Two places, with coordinates as strings and the body as a number. Their count is what the
// visibility function must receive, and their text what the configuration must write back.
const std::string kPlaces = R"([{"body": 399, "longitude": "-96.8", "latitude": "32.78", "altitude": "0.1",
    "celestiodeticFrame": "WGS84"}, {"body": 399, "longitude": "2.35", "latitude": "48.86", "altitude": "0",
    "celestiodeticFrame": "WGS84"}])";

// The checks on target and observer come before the search, but the places are checked only after
// it.
TEST(OutputVisibilitySolarEclipse, ChecksBeforeSearchingAndPlacesAfterIt)
{
    struct Case {
        int target;
        Observer observer;
        const char* message;
    };
    // Ground observers are refused, by position or by code: the places come from "locations", and
    // the observer must be the Earth's centre. The last case has the right place with a wrong
    // frame.
    const Case cases[] = {
        {301, onEarth(), "The target must be located the Sun"},
        {10, onEarth(), "The observer must be located at the center of Earth"},
        {10, observatory(), "The observer must be located at the center of Earth"},
        {10, Observer(Place(NaifIdBody(301)), Frame(GCRF{})), "The observer should be related to the Earth."},
        {10, Observer(Place(NaifIdBody(399)), Frame(LocalCelestiodeticENU{})),
         "The frame of the observer should not be 'LocalCelestiodeticENU'"},
    };
    const auto output = load<OutputVisibilitySolarEclipse>(R"({"type": "VisibilitySolarEclipse", "locations": )" + kPlaces + "}");
    for (const Case& c : cases) {
        int calls = 0;
        OutputVisibilitySolarEclipse::Search search;
        search.earthWide = [&calls](const BoundDates&, const CelestiodeticFrameProperty<double>&,
                                    ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
            ++calls;
            return std::vector<VisEclipse>{};
        };
        VectorResultComputation result;
        EXPECT_EQ(messageOf([&] { output->compute(search, kRows, kSpan, NaifIdBody(c.target), c.observer, {}, result); }),
                  c.message);
        EXPECT_EQ(calls, 0);
    }
    // A place of a wrong body is refused after the Earth-wide search, before any visibility test.
    const auto wrong = load<OutputVisibilitySolarEclipse>(R"({"type": "VisibilitySolarEclipse", "locations": [{"body": 301,
        "longitude": "0", "latitude": "0", "altitude": "0", "celestiodeticFrame": "WGS84"}]})");
    int searches = 0, tests = 0;
    OutputVisibilitySolarEclipse::Search search;
    search.earthWide = [&searches](const BoundDates&, const CelestiodeticFrameProperty<double>&,
                                   ScalarQuantity<double, Second>, const Frame&, const AppliedModel&) {
        ++searches;
        // No eclipse is returned, and the place is still refused: its check does not depend on
        // having something to test.
        return std::vector<VisEclipse>{};
    };
    search.visible = [&tests](const VisEclipse&, const std::vector<Observer>&, const Frame&, const AppliedModel&) {
        ++tests;
        return true;
    };
    VectorResultComputation result;
    EXPECT_EQ(messageOf([&] { wrong->compute(search, kRows, kSpan, NaifIdBody(10), geocentre(), {}, result); }),
              "observer::body should be 399");
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(tests, 0);
}

TEST(OutputVisibilitySolarEclipse, LocationsAreRequiredAndWrittenBack)
{
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "VisibilitySolarEclipse"})"); }),
              "ConfigReader::get(): missing key 'locations'");
    // The message names both the missing key and the array it was expected in.
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "VisibilitySolarEclipse", "locations": [{"body": 399}]})"); }),
              "ConfigReader::get(): missing key 'longitude'-> in array: locations");
    EXPECT_EQ(messageOf([] { readOutput(R"({"type": "VisibilitySolarEclipse", "locations": {}})"); }).rfind("invalid type in the Json (should be: json array)", 0), 0u);
    // The empty list is valid too and comes back as an empty array; the key itself is what must be
    // there.
    for (const std::string& places : {kPlaces, std::string("[]")}) {
        ConfigWriter writer;
        readOutput(R"({"type": "VisibilitySolarEclipse", "locations": )" + places + "}")->saveConfig(writer);
        const Json::Value document = documentOf(writer);
        Json::Value expected;
        // Compared as parsed values, so spacing does not matter, but a coordinate turned from a
        // string into a number would make a difference.
        ASSERT_TRUE(parseJson(places, expected));
        EXPECT_EQ(document["locations"], expected);
    }
}

TEST(OutputVisibilitySolarEclipse, CodesDatesAndDatesOfEvents)
{
    const auto output = load<OutputVisibilitySolarEclipse>(R"({"type": "VisibilitySolarEclipse", "unit": ["JD", "Integer"], "locations": )" + kPlaces + "}");
    // Two eclipses before 2460410.0 and one after, so that the date indexes should be 0, 0, 1.
    std::vector<VisEclipse> eclipses(3);
    eclipses[0].events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460405.5), EclipseEventData<EclipseEventBodyData>{}));
    eclipses[1].events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460409.5), EclipseEventData<EclipseEventBodyData>{}));
    eclipses[2].events.emplace(EclipseEvent::Greatest, std::make_pair(day(2460415.5), EclipseEventData<EclipseEventBodyData>{}));
    OutputVisibilitySolarEclipse::Search search;
    std::optional<double> tolerance;
    search.earthWide = [&](const BoundDates&, const CelestiodeticFrameProperty<double>& e,
                           ScalarQuantity<double, Second> t, const Frame&, const AppliedModel&) {
        EXPECT_EQ(std::string(e.name), "WGS84");
        tolerance = t.data();
        return eclipses;
    };
    std::vector<std::size_t> observerCounts;
    int n = 0;
    search.visible = [&](const VisEclipse&, const std::vector<Observer>& observers, const Frame&, const AppliedModel&) {
        observerCounts.push_back(observers.size());
        // True, false, true over the three calls, so the codes are 1, 0, 1. This counts on the
        // eclipses being tested one after the other in their order.
        return n++ != 1;
    };
    VectorResultComputation result;
    output->compute(search, kRows, kSpan, NaifIdBody(10), geocentre(), {}, result);
    // getAccuracy(0) of the "JD" date column: 1 s; the default "%5.2fs" gives 0.001 s.
    EXPECT_EQ(tolerance, 1.0);
    // Each eclipse is tested in one call with both places together, not in one call per place.
    EXPECT_EQ(observerCounts, std::vector<std::size_t>({2, 2, 2}));
    ASSERT_EQ(result.columns.size(), 2u);
    EXPECT_EQ(result.columns[0].dateIndexes, DateIndexes({0, 0, 1}));
    EXPECT_EQ(result.columns[1].dateIndexes, DateIndexes({0, 0, 1}));
    EXPECT_EQ(jdOf(result.columns[0].cells.cell(2)), 2460415.5);
    EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(0)), 1);
    EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(1)), 0);
    // The output hands over the dates of its eclipses as the dates of events of the table. Only
    // one content may do so, hence the refusal of a second call.
    EXPECT_EQ(result.datesOfEvents.size(), 3u);
    EXPECT_EQ(messageOf([&] { result.setDateOfEvents({}); }), "Date of events are already produced by another content");

    const auto defaults = load<OutputVisibilitySolarEclipse>(R"({"type": "VisibilitySolarEclipse", "locations": []})");
    // Replaces the search function but keeps the visibility one, which has nothing to test as no
    // eclipse is returned.
    search.earthWide = [&](const BoundDates&, const CelestiodeticFrameProperty<double>&, ScalarQuantity<double, Second> t,
                           const Frame&, const AppliedModel&) {
        tolerance = t.data();
        return std::vector<VisEclipse>{};
    };
    VectorResultComputation empty;
    defaults->compute(search, kRows, kSpan, NaifIdBody(10), geocentre(), {}, empty);
    EXPECT_EQ(tolerance, 0.001);
    // The dates of events count as set even when there are none, so another content is refused
    // just as after a search that found some.
    EXPECT_TRUE(empty.datesOfEventsSet);
    EXPECT_TRUE(empty.columns[0].cells.empty());
    EXPECT_EQ(messageOf([&] { empty.setDateOfEvents({}); }), "Date of events are already produced by another content");
}

} // namespace
} // namespace ambrix::test
