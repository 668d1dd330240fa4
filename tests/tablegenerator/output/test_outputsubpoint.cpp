// The sub-observer and sub-solar point outputs through table requests on the
// DE405 data: the engine's points converted in the three forms bit for bit,
// their columns, printed values and sample cell, and their unit checks.
#include "onevaluesupport.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/output/outputsubpoint.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;
using tablegenerator::VectorDates;
using tablegenerator::VectorResultComputation;

// Brings the angle to radians from whatever unit it carries, so both sides of a comparison go
// through the same conversion. std::get throws if the converted value is not a plain double.
double radiansOf(const Angle<double>& a)
{
    return std::get<double>(a.convertTo(Unit::eUnit::Rad).getValue());
}

// Longitude and latitude in radians, and the height (in its own unit) for the
// three-value forms.
std::vector<double> componentsOf(const Pos<double>& p)
{
    // The lambda's return type is spelled out because its branches return braced lists, from which
    // no type can be deduced. A form other than the three handled here throws, so a cell of an
    // unexpected form fails the test instead of being compared.
    return std::visit(
        [](const auto& form) -> std::vector<double> {
            using F = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<F, Pos<double>::LonLat>)
                return {radiansOf(form.getFirstAngle()), radiansOf(form.getSecondAngle())};
            else if constexpr (std::is_same_v<F, Pos<double>::Celestiodetic> ||
                               std::is_same_v<F, Pos<double>::Planetographic>)
                return {radiansOf(form.getLongitude()), radiansOf(form.getLatitude()), form.getHeight()};
            else
                throw std::runtime_error("unexpected position form");
        },
        p.getPos());
}

using Units3 = std::array<Unit::eUnit, 3>;

// One output under test: the request fields that name it, and the two calls that rebuild its
// expected values straight from the engine. Tests that need just the request text leave form at 0
// and both functions empty; calling an empty std::function throws, so such a case must not use
// points or convert.
struct Case {
    const char* type;
    int target;
    const char* frame;
    bool site;
    std::size_t form; // index of the Pos form of the cells
    // The engine's points and their conversion into the output's form.
    std::function<std::vector<Pos<double>>(Ambrix&, const VectorDates&, NaifIdBody, const Observer&,
                                           const AppliedModel&)>
        points;
    // The third unit is for the height; the longitude and latitude form ignores it.
    std::function<Pos<double>(Ambrix&, NaifIdBody, const Pos<double>&, const Units3&)> convert;
};

// Positions of the forms in the order of the alternatives that Pos::index() counts. They are
// compared with the index of the cells, so reordering those alternatives means changing these
// numbers too.
constexpr std::size_t kLonLat = 2, kCelestiodetic = 5, kPlanetographic = 6;

// Crosses the two engine points with the three conversions, giving six outputs. Both families are
// tried with a site in the local frame and with body 399 in BCRF, so the frame and the kind of
// observer vary together.
std::vector<Case> cases()
{
    // The wrappers give the two engine calls one signature; note that the engine takes the dates
    // before the body.
    const auto subObserver = [](Ambrix& e, const VectorDates& d, NaifIdBody b, const Observer& o,
                                const AppliedModel& m) { return e.getSubObserverPoint(d, b, o, m); };
    const auto subSolar = [](Ambrix& e, const VectorDates& d, NaifIdBody b, const Observer& o, const AppliedModel& m) {
        return e.getSubSolarPoint(d, b, o, m);
    };
    // Needs neither the engine nor the body, because a planetocentric direction does not depend on
    // the body's shape. The unused parameters keep the signature common to the three conversions.
    const auto planetocentric = [](Ambrix&, NaifIdBody, const Pos<double>& p, const Units3& u) {
        return p.convertToLonLat({u[0], u[1]});
    };
    // Two steps: the engine call, given the body, produces the form, then the position's own
    // method applies the requested units. The planetographic wrapper below follows the same order.
    const auto celestiodetic = [](Ambrix& e, NaifIdBody b, const Pos<double>& p, const Units3& u) {
        return e.convertToCelestiodetic(p, b).convertToCelestiodetic(u);
    };
    const auto planetographic = [](Ambrix& e, NaifIdBody b, const Pos<double>& p, const Units3& u) {
        return e.convertToPlanetographic(p, b).convertToPlanetographic(u);
    };
    return {
        {"SubObserverPointPlanetocentric", 301, "LocalCelestiodeticENU", true, kLonLat, subObserver, planetocentric},
        {"SubObserverPointCelestiodetic", 499, "BCRF", false, kCelestiodetic, subObserver, celestiodetic},
        {"SubObserverPointPlanetographic", 499, "BCRF", false, kPlanetographic, subObserver, planetographic},
        {"SubSolarPointPlanetocentric", 499, "BCRF", false, kLonLat, subSolar, planetocentric},
        {"SubSolarPointCelestiodetic", 301, "LocalCelestiodeticENU", true, kCelestiodetic, subSolar, celestiodetic},
        {"SubSolarPointPlanetographic", 599, "BCRF", false, kPlanetographic, subSolar, planetographic},
    };
}

// Holds both point models, so one list serves the SubObserverPoint and the SubSolarPoint outputs.
// Without its point model an output refuses to compute, as the last test of this group checks.
const std::vector<std::string> kPointModels = {kLightTime, kAberration, kSubObserver, kSubSolar};

// Builds in C++ the observer that requestOf describes in JSON. The two must agree on frame and
// site, or the expected points would belong to another observer. Any frame name but BCRF gives the
// local frame, so a further frame needs its own branch here.
Observer observerOf(const Case& c)
{
    const Frame frame = std::string(c.frame) == "BCRF" ? Frame(BCRF{}) : Frame(LocalCelestiodeticENU{});
    return c.site ? siteObserver(frame) : Observer(NaifIdBody(399), frame);
}

// The text in keys is pasted raw after the models list, inside the output's object. It must
// therefore be empty or start with a comma, as in , "unit": ["Rad", "Rad"].
std::string requestOf(const Case& c, const std::string& keys, const std::vector<double>& dates)
{
    return oneValueRequest(R"("id": [)" + std::to_string(c.target) + "]", c.frame, c.site ? kSiteJson : "399",
                           R"({"type": ")" + std::string(c.type) + R"(", "models": )" +
                               jsonList(oneValueModelNames(kPointModels)) + keys + "}",
                           dates);
}

// Expected values come from direct engine calls with the same dates, observer and models as the
// request. Both sides should run the same arithmetic, which is why the comparison is on bits and
// has no tolerance.
TEST(SubPointOutputs, CellsAreTheEnginePointsConvertedBitForBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = oneValueDates();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.type);
        const bool three = c.form != kLonLat;
        const AppliedModel models = oneValueModels(engine, kPointModels);
        const Observer observer = observerOf(c);
        const std::vector<Pos<double>> points =
            c.points(engine, ttDates(dates), NaifIdBody(c.target), observer, models);
        // Fatal, because the loops below index the points by date.
        ASSERT_EQ(points.size(), dates.size());

        // In radians and km.
        const auto table = computeRequest(
            engine, requestOf(c, three ? R"(, "unit": ["Rad", "Rad", "Km"])" : R"(, "unit": ["Rad", "Rad"])", dates));
        // The output fills one column however many values its cells hold; it is column 1, after
        // the table's leading column.
        ASSERT_EQ(table.columns.size(), 2u);
        ASSERT_EQ(table.columns[1].size(), dates.size());
        const Units3 rad{Unit::eUnit::Rad, Unit::eUnit::Rad, Unit::eUnit::Km};
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const Pos<double>& cell = std::get<Pos<double>>(table.columns[1][i]);
            // The form is checked before the values, since celestiodetic and planetographic cells
            // both have three components and could not be told apart by count.
            ASSERT_EQ(cell.index(), c.form);
            const std::vector<double> got = componentsOf(cell);
            // The conversion uses the units of the request, not just any units: a detour through
            // another unit could change the last bits even though componentsOf returns radians in
            // the end.
            const std::vector<double> want = componentsOf(c.convert(engine, NaifIdBody(c.target), points[i], rad));
            ASSERT_EQ(got.size(), three ? 3u : 2u);
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_TRUE(sameBits(got[k], want[k]))
                    << dates[i] << " value " << k << ": " << got[k] << " vs " << want[k];
        }

        // The defaults: names, units, formats; the height computed but hidden.
        const auto defaults = computeRequest(engine, requestOf(c, "", dates));
        const std::string t = c.type;
        // The hidden height keeps its place with an empty name, unit and format, so the three
        // lists still have one entry for each value of the cell.
        const std::vector<std::string> names = three ? std::vector<std::string>{t + "-Longitude", t + "-Latitude", ""}
                                                     : std::vector<std::string>{t + "-Longitude", t + "-Latitude"};
        const std::vector<std::string> units =
            three ? std::vector<std::string>{"DMS360", "DMS180", ""} : std::vector<std::string>{"DMS360", "DMS180"};
        std::vector<std::string> formats = {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"};
        if (three)
            formats.push_back("");
        // Names and units are flat lists with one entry per value, so everything after the first
        // entry belongs to this output. Formats are grouped by column, hence back() is the whole
        // list for the output.
        EXPECT_EQ(std::vector<std::string>(defaults.names.begin() + 1, defaults.names.end()), names);
        EXPECT_EQ(std::vector<std::string>(defaults.units.begin() + 1, defaults.units.end()), units);
        EXPECT_EQ(defaults.formats.back(), formats);
        EXPECT_EQ(defaults.roundValues.back(), 1);
        // The default units, with Km for the height although its unit is left blank in the table.
        // The expected values go through the same sexagesimal units before componentsOf turns them
        // into radians.
        const Units3 dms{Unit::eUnit::DMS360, Unit::eUnit::DMS180, Unit::eUnit::Km};
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const std::vector<double> got = componentsOf(std::get<Pos<double>>(defaults.columns[1][i]));
            const std::vector<double> want = componentsOf(c.convert(engine, NaifIdBody(c.target), points[i], dms));
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_TRUE(sameBits(got[k], want[k])) << dates[i] << " value " << k;
        }
        // The sample invalid cell: the conversion of (0, 0, 0) km in the observer's frame.
        const Pos<double> zero(Pos<double>::Cartesian(0.0, 0.0, 0.0, UnitSignedDistance(Unit::eUnit::Km)),
                               observer.getFrame());
        const Pos<double>& sample = std::get<Pos<double>>(defaults.invalidCells.back());
        // The sample goes through the same conversion as real points, with the default units, so
        // it has the form and units of the other cells in its column.
        const Pos<double> wantSample = c.convert(engine, NaifIdBody(c.target), zero, dms);
        ASSERT_EQ(sample.index(), c.form);
        const std::vector<double> got = componentsOf(sample);
        const std::vector<double> want = componentsOf(wantSample);
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_TRUE(sameBits(got[k], want[k])) << "sample value " << k << ": " << got[k] << " vs " << want[k];
    }
}

// The printed members of the first row that belong to the output.
std::vector<std::string> printedKeys(const TableGenerator::Result& result, const std::string& type)
{
    const std::string text = printedJson(result);
    Json::Value document;
    // A non-fatal check, because the ASSERT macros of GoogleTest return void and cannot be used in
    // a function that returns a value.
    EXPECT_TRUE(parseJson(text, document)) << text;
    std::vector<std::string> keys;
    // Looks at the first row and keeps the keys that start with the type, so the date and other
    // members are left out. A hidden height has no key, which makes the number of keys the number
    // of printed values.
    for (const std::string& key : document["table"][0].getMemberNames())
        if (key.rfind(type, 0) == 0)
            keys.push_back(key);
    return keys;
}

// Printing the height depends on its format, not on its unit: the default third format is empty
// and gives two keys, a third format gives three, and a unit of AU alone still gives two.
TEST(SubPointOutputs, TheHeightIsPrintedOnlyWithThreeFormats)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = {2451545.0, 2455197.0};
    const struct {
        const char* type;
        int target;
    } forms[] = {{"SubObserverPointPlanetographic", 499}, {"SubSolarPointCelestiodetic", 301}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.type);
        // requestOf reads neither the form nor the two functions, so they stay empty here.
        const Case c{f.type, f.target, "BCRF", false, 0, {}, {}};
        const auto two = computeRequest(engine, requestOf(c, "", dates));
        EXPECT_EQ(printedKeys(two, f.type).size(), 2u);
        const auto three = computeRequest(
            engine, requestOf(c, R"(, "format": ["%3dd %2dm %5.2fs ", "%+4dd %2dm %5.2fs ", "%12.3fN"])", dates));
        const auto keys = printedKeys(three, f.type);
        ASSERT_EQ(keys.size(), 3u);
        // The third format also brings a name and a unit to the height, where the defaults have
        // empty strings.
        EXPECT_EQ(three.names.back(), std::string(f.type) + "-Distance");
        EXPECT_EQ(three.units.back(), "Km");
        // Other units keep the height hidden: "AU" prints like "Km".
        const auto au = computeRequest(engine, requestOf(c, R"(, "unit": ["Deg360", "Deg180", "AU"])", dates));
        EXPECT_EQ(printedKeys(au, f.type).size(), 2u);
        // Choosing degrees replaces the sexagesimal formats of the two angles, while the third
        // format stays empty and keeps the height out of the print.
        EXPECT_EQ(au.formats.back(), (std::vector<std::string>{"%23.16fN ", "%23.16fN ", ""}));
    }
}

// Separates two moments of refusal. A unit name that is not known fails while the output is read;
// a known unit of the wrong kind, such as Deg for a height, is read without complaint and fails at
// computation.
TEST(SubPointOutputs, UnitChecksAtComputation)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = {2451545.0};
    const struct {
        const char* type;
        int target;
        const char* unit;
        std::string message;
    } rows[] = {
        {"SubObserverPointPlanetographic", 499, R"(["Deg", "Deg", "Deg"])",
         "Unit Deg is not in the list Km, AU, TenMm"},
        {"SubSolarPointCelestiodetic", 301, R"(["Deg", "Deg", "Deg"])", "Unit Deg is not in the list Km, AU, TenMm"},
        {"SubSolarPointPlanetocentric", 301, R"(["Km", "Deg"])", "Unit Km is not in the list Rad"},
        {"SubObserverPointCelestiodetic", 301, R"(["Deg", "Deg", "Parsec"])", "Unknown unit 'Parsec'"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.type) + r.unit);
        const Case c{r.type, r.target, "BCRF", false, 0, {}, {}};
        // Accepted when read ...
        const std::string element = R"({"type": ")" + std::string(r.type) + R"(", "unit": )" + r.unit + "}";
        // An empty string means that nothing was thrown, which the check after the branch relies
        // on.
        const std::string readMessage = messageOf([&] { readOutput(element); });
        // The expected message decides the path of the row: an unknown unit is refused at reading,
        // so there is no output left to compute.
        if (r.message.rfind("Unknown unit", 0) == 0) {
            EXPECT_EQ(readMessage.substr(0, r.message.size()), r.message);
            continue;
        }
        EXPECT_EQ(readMessage, "");
        // ... refused when computed, also without dates (through the sample cell).
        const std::string message =
            messageOf([&] { computeRequest(engine, requestOf(c, std::string(R"(, "unit": )") + r.unit, dates)); });
        // Only the start of the message is compared, so the text that follows the list of units
        // may vary. An empty message still fails the check.
        EXPECT_EQ(message.substr(0, r.message.size()), r.message) << message;
        VectorResultComputation result;
        // Both date lists are empty, so no cell is computed from a point, and the refusal has to
        // come from the sample cell.
        const std::string empty = messageOf([&] {
            readOutput(element)->vcomputeobs(engine, {}, {}, Place(NaifIdBody(r.target)),
                                             Observer(NaifIdBody(399), Frame(BCRF{})),
                                             oneValueModels(engine, kPointModels), result);
        });
        EXPECT_EQ(empty.substr(0, r.message.size()), r.message) << empty;
        // A refused computation must leave no partial column behind in the result.
        EXPECT_TRUE(result.columns.empty());
    }
}

TEST(SubPointOutputs, TargetsModelsAndRegistration)
{
    ASSERT_SHARED_DATA(de405Spk());
    Ambrix& engine = oneValueEngine();
    const std::vector<double> dates = {2451545.0};
    EXPECT_EQ(messageOf([&] {
                  computeRequest(
                      engine, oneValueRequest("", "BCRF", "399", R"({"type": "SubSolarPointPlanetocentric"})", dates));
              }),
              "type 'SubSolarPointPlanetocentric' should be related to an observer");
    VectorResultComputation result;
    // Calls the output directly to hand it a star as target. The same result object serves the
    // next refusal as well, and the check after them shows that neither added a column.
    EXPECT_EQ(messageOf([&] {
                  readOutput(R"({"type": "SubObserverPointCelestiodetic"})")
                      ->vcomputeobs(engine, ttDates(dates), {}, Place(StarId{}),
                                    Observer(NaifIdBody(399), Frame(BCRF{})), oneValueModels(engine, kPointModels),
                                    result);
              }),
              "type 'SubObserverPointCelestiodetic' should be not have a star as target");
    // Without the point model among the output's models.
    EXPECT_EQ(messageOf([&] {
                  // The models are taken without the point list, so the SubObserverPoint model is
                  // absent and the output has to name it.
                  readOutput(R"({"type": "SubObserverPointPlanetocentric"})")
                      ->vcomputeobs(engine, ttDates(dates), {}, Place(NaifIdBody(301)),
                                    Observer(NaifIdBody(399), Frame(BCRF{})), oneValueModels(engine), result);
              }),
              "A SubObserverPoint model should be provided.");
    EXPECT_TRUE(result.columns.empty());

    const tablegenerator::TableGeneratorFactory factory;
    for (const char* prefix : {"SubObserverPoint", "SubSolarPoint"}) {
        // The bare prefix is not a registered type; the name needs one of the three form suffixes.
        EXPECT_NE(messageOf([&] { factory.create(prefix); }), "");
        // The template argument is the number of values in a cell: 2 for longitude and latitude, 3
        // with the height. The cast gives null for another class, which fails the check.
        EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputSubPoint<2>>(
            factory.create(std::string(prefix) + "Planetocentric")));
        EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputSubPoint<3>>(
            factory.create(std::string(prefix) + "Celestiodetic")));
        EXPECT_TRUE(std::dynamic_pointer_cast<tablegenerator::OutputSubPoint<3>>(
            factory.create(std::string(prefix) + "Planetographic")));
    }
    // On an oblate body the planetocentric and celestiodetic longitudes agree, the latitudes not.
    const auto table = computeRequest(
        engine,
        oneValueRequest(R"("id": [499])", "BCRF", "399",
                        R"({"type": "SubObserverPointPlanetocentric", "unit": ["Rad", "Rad"], "models": )" +
                            jsonList(oneValueModelNames(kPointModels)) +
                            R"(}, {"type": "SubObserverPointCelestiodetic", "unit": ["Rad", "Rad", "Km"], "models": )" +
                            jsonList(oneValueModelNames(kPointModels)) + "}",
                        {2455197.0}));
    // The two outputs share one request, so columns 1 and 2 hold the same point in two forms, in
    // the order they were requested.
    const std::vector<double> centric = componentsOf(std::get<Pos<double>>(table.columns[1][0]));
    const std::vector<double> detic = componentsOf(std::get<Pos<double>>(table.columns[2][0]));
    // The remainder folds the difference to within half a turn, so longitudes on either side of
    // zero compare as neighbours: 6.283 against 0 gives about -0.000185, not 6.283.
    EXPECT_NEAR(std::remainder(centric[0] - detic[0], 2 * M_PI), 0.0, 1e-12);
    // Flattening pushes the celestiodetic latitude away from the equator in both hemispheres,
    // hence the absolute values. The strict comparison needs a date when the point is off the
    // equator, where the two would be equal.
    EXPECT_GT(std::fabs(detic[1]), std::fabs(centric[1]));
}

} // namespace
} // namespace ambrix::test
