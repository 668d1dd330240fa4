/*
 * Produces the mutual eclipses and occultations between two configured satellite lists, as a
 * fourteen-column table or as an array of structured objects. Both outputs go through
 * computePrediction, which turns the lists into ordered pairs and asks the engine for the events,
 * so they describe the same search. The table path gathers cells column by column and appends the
 * columns in the order declared by the constructor. The structured path builds one object per
 * event with its three contacts nested inside. The text maps and widths are filled at construction
 * and only read afterwards, while the lists come from loadConfig, which has to run before a search
 * can find pairs.
 */
#include "tablegenerator/output/outputsatmutualphenomenaprediction.h"

#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/satphenomenastructured.h"
#include "tablegenerator/outputdate.h"
#include "tablegenerator/structuredwriter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

// The dates fill columns 0 to 2, so one index k serves as date format number, OutputDate position
// and cell column.
constexpr int kDateColumns = 3;

// Pads on the right and never cuts: "Eclipse" (7 characters) at width 11 gains four spaces, while
// a text already as wide comes back unchanged. The size test also keeps the unsigned subtraction
// from wrapping.
std::string padded(const std::string& text, std::size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// Gives 0 for an empty map, so padded() would then leave texts as they are.
template <class Kind>
std::size_t widestText(const std::map<Kind, std::string>& texts)
{
    std::size_t width = 0;
    for (const auto& [kind, text] : texts)
        width = std::max(width, text.size());
    return width;
}

// Names the double alternative explicitly, so the cell's type does not hang on an implicit
// conversion.
ResultCell numberCell(double value) { return ResultCell(std::in_place_type<double>, value); }

} // namespace

// The first list (units) and the last one (titles) run in parallel, fourteen entries each. A
// column's position is repeated by hand in vcomputeobs, as an index into units_ and cells, so
// inserting or moving a column means changing both places.
OutputSatMutualPhenomenaPrediction::OutputSatMutualPhenomenaPrediction()
    : OutputObserver({"YMDhms", "YMDhms", "YMDhms", "Integer", "String", "Integer", "String", "Arcsec", "Arcsec",
                      "Deg360", "Scalar", "Scalar", "Scalar", "Scalar"},
                     {},
                     {"DateBegin", "DateGreatest", "DateEnd", "EclipsingSatellite", "Phenomena", "EclipsedSatellite",
                      "SubType", "DistanceLimbGreatest", "SeparationSatelliteGreatest",
                      "PositionAngleSatelliteGreatest", "ImpactFactor", "CombinedMagnitudeBegin",
                      "DeltaCombinedMagnitude", "DropNormalizedFlux"})
{
    // One group per column: no two columns share a format.
    formatGroupSizes_ = std::vector<int>(14, 1);
    mapUnit_ = satPhenomenaMapUnit();
    // The loops name the enumerators by hand. A new type or subtype has to be added here to get a
    // text and to count in the padding width.
    for (const auto type : {SatMutualPhenomenaType::Eclipse, SatMutualPhenomenaType::Occultation})
        typeTexts_.emplace(type, satMutualPhenomenaTypeText(type));
    for (const auto subType : {SatMutualPhenomenaSubType::Penumbral, SatMutualPhenomenaSubType::Partial,
                               SatMutualPhenomenaSubType::Total, SatMutualPhenomenaSubType::Annular})
        subTypeTexts_.emplace(subType, satMutualPhenomenaSubTypeText(subType));
    // Measured once both maps are full; taken earlier, the widths would be 0 and the text columns
    // would not be padded.
    typeWidth_ = widestText(typeTexts_);
    subTypeWidth_ = widestText(subTypeTexts_);
}

OutputSatMutualPhenomenaPrediction::~OutputSatMutualPhenomenaPrediction() = default;

// Each list is assigned whole, so loading again replaces the earlier satellites instead of adding
// to them.
void OutputSatMutualPhenomenaPrediction::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    listSatellites1_ = loadListSatellites(reader, "listSatellites1");
    listSatellites2_ = loadListSatellites(reader, "listSatellites2");
}

void OutputSatMutualPhenomenaPrediction::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    saveListSatellites(writer, "listSatellites1", listSatellites1_);
    saveListSatellites(writer, "listSatellites2", listSatellites2_);
}

// The range constructor converts each integer code to a body in place, keeping order and
// duplicates, which formPairs relies on for the order of its pairs.
std::vector<NaifIdBody> OutputSatMutualPhenomenaPrediction::loadListSatellites(ConfigReader& reader, const char* key)
{
    std::vector<int> codes;
    reader.get(key, codes);
    return std::vector<NaifIdBody>(codes.begin(), codes.end());
}

// Inverse of loadListSatellites: bodies go back to plain integer codes in the same order, so a
// saved list reloads as the same pairs.
void OutputSatMutualPhenomenaPrediction::saveListSatellites(ConfigWriter& writer, const char* key,
                                                            const std::vector<NaifIdBody>& list)
{
    std::vector<int> codes;
    codes.reserve(list.size());
    for (const NaifIdBody body : list)
        codes.push_back(body.getCode());
    writer.set(key, codes);
}

// The first list drives the outer loop. With {501, 502} and {501, 502, 502} the result is
// (501,502), (501,502), (502,501): equal codes are skipped and the repeated 502 yields its pair
// twice. If either list is empty there are no pairs.
std::vector<std::array<NaifIdBody, 2>>
OutputSatMutualPhenomenaPrediction::formPairs(const std::vector<NaifIdBody>& first,
                                              const std::vector<NaifIdBody>& second)
{
    std::vector<std::array<NaifIdBody, 2>> pairs;
    for (const NaifIdBody a : first)
        for (const NaifIdBody b : second)
            if (a.getCode() != b.getCode())
                pairs.push_back({a, b});
    return pairs;
}

// Single entry to the engine for both outputs. The pairs are rebuilt from the current lists on
// every call, so nothing cached can go stale after a new loadConfig.
std::vector<SatMutualPhenomenaDescription>
OutputSatMutualPhenomenaPrediction::computePrediction(Ambrix& engine, const BoundDates& bounds, NaifIdBody target,
                                                      const Observer& observer, const AppliedModel& models) const
{
    return engine.getSatMutualPhenomenaPrediction(bounds.first, bounds.second,
                                                  formPairs(listSatellites1_, listSatellites2_), target, observer,
                                                  getAccuracy(0), models);
}

void OutputSatMutualPhenomenaPrediction::vcomputeobs(Ambrix& engine, const VectorDates& dates,
                                                     const BoundDates& bounds, NaifIdBody target,
                                                     const Observer& observer, const AppliedModel& models,
                                                     VectorResultComputation& result) const
{
    // Positions 7, 8 and 9 are the limb distance, separation and position angle columns. The units
    // are resolved once here because each is needed twice: to convert the cells and to label the
    // finished column.
    const Unit::eUnit limbUnit = Unit::getUnitFromName(units_.at(7));
    const Unit::eUnit separationUnit = Unit::getUnitFromName(units_.at(8));
    const Unit::eUnit angleUnit = Unit::getUnitFromName(units_.at(9));
    const std::vector<SatMutualPhenomenaDescription> events =
        computePrediction(engine, bounds, target, observer, models);
    // One converter per date column, since begin, greatest and end may each have their own format.
    std::vector<OutputDate> dateColumns;
    for (int k = 0; k < kDateColumns; ++k)
        dateColumns.emplace_back(getDateFormat(k), getTimeScale());

    DateIndexes indexes;
    // Stored by column, not by row, because the result takes whole columns. Every event must push
    // exactly one cell into each of the fourteen vectors and one index, or later values would
    // slide onto the wrong event.
    std::array<std::vector<ResultCell>, 14> cells;
    for (const SatMutualPhenomenaDescription& e : events) {
        // The begin contact alone decides the row, even when greatest or end falls after a later
        // table date.
        indexes.push_back(static_cast<std::uint64_t>(findIndexOfTime(dates, e.begin.date)));
        cells[0].push_back(dateColumns[0].compute(e.begin.date, models));
        cells[1].push_back(dateColumns[1].compute(e.greatest.date, models));
        cells[2].push_back(dateColumns[2].compute(e.end.date, models));
        cells[3].push_back(bodyCell(e.eclipsingBody));
        cells[4].emplace_back(std::in_place_type<std::string>, padded(kindText(typeTexts_, e.type), typeWidth_));
        cells[5].push_back(bodyCell(e.eclipsedBody));
        cells[6].emplace_back(std::in_place_type<std::string>,
                              padded(kindText(subTypeTexts_, e.subType), subTypeWidth_));
        // Angles arrive in radians. The unit used here has to be the one given to emplaceBackAngle
        // below, or the printed label would not match the number.
        cells[7].emplace_back(angleIn(e.greatest.distanceLimbAngle.data(), Unit::eUnit::Rad, limbUnit));
        // The plane position is polar: component 0 is the separation and component 1 the position
        // angle.
        cells[8].emplace_back(angleIn(e.greatest.planePosition.cvalue<0>(), Unit::eUnit::Rad, separationUnit));
        cells[9].emplace_back(angleIn(e.greatest.planePosition.cvalue<1>(), Unit::eUnit::Rad, angleUnit));
        cells[10].push_back(numberCell(e.impactFactor));
        cells[11].push_back(numberCell(e.begin.combinedMagnitude));
        cells[12].push_back(numberCell(e.deltaCombinedMagnitude));
        // Fraction to percent: a drop of 0.25 is shown as 25. The structured output applies the
        // same factor.
        cells[13].push_back(numberCell(e.dropNormalizedFlux * 100));
    }
    // Columns are appended in the constructor's order, since titles and units are matched by
    // position. All of them share the same indexes, which keeps the cells of one event on one row.
    for (int k = 0; k < kDateColumns; ++k)
        result.emplaceBack(cells[k], dateColumns[k].getInvalidEntry(), indexes, true);
    // The largest int stands where the date columns pass their invalid entry; it marks a satellite
    // cell without a value and is no body code.
    result.emplaceBack(cells[3], ResultCell(std::in_place_type<int>, std::numeric_limits<int>::max()), indexes, true);
    result.emplaceBackString(cells[4], indexes);
    result.emplaceBack(cells[5], ResultCell(std::in_place_type<int>, std::numeric_limits<int>::max()), indexes, true);
    result.emplaceBackString(cells[6], indexes);
    result.emplaceBackAngle(cells[7], limbUnit, indexes);
    result.emplaceBackAngle(cells[8], separationUnit, indexes);
    result.emplaceBackAngle(cells[9], angleUnit, indexes);
    for (int k = 10; k < 14; ++k)
        result.emplaceBackScalar<double>(cells[k], indexes);
}

// The table dates are ignored: events are listed in the order the engine returns them, not filed
// under rows. Without events the key is still written, from an empty list of objects.
void OutputSatMutualPhenomenaPrediction::generateobsStructured(Ambrix& engine, const VectorDates&,
                                                               const BoundDates& bounds, NaifIdBody target,
                                                               const Observer& observer, const AppliedModel& models,
                                                               StructuredWriter& writer) const
{
    const std::vector<SatMutualPhenomenaDescription> events =
        computePrediction(engine, bounds, target, observer, models);
    std::vector<ConfigWriter> objects;
    objects.reserve(events.size());
    for (const SatMutualPhenomenaDescription& e : events)
        objects.push_back(generateJsonPh(writer.options, e, engine, models));
    ConfigWriter array;
    array.set(objects);
    writer.writer.set("satMutualPhenomena", array);
}

// Uses the unpadded texts, because the column widths matter to the table only. Numbers go through
// the formats of mapFormat_, and at() throws when a name has no format.
ConfigWriter OutputSatMutualPhenomenaPrediction::generateJsonPh(const FormatStructuredTextJsonOptions& options,
                                                                const SatMutualPhenomenaDescription& d,
                                                                Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    object.set("type", kindText(typeTexts_, d.type));
    object.set("subType", kindText(subTypeTexts_, d.subType));
    // Tells these objects from those of the satellite and planet phenomena, which share the key
    // names but write false.
    object.set("mutualPhenomena", true);
    object.set("eclipsedBody", static_cast<int>(d.eclipsedBody));
    object.set("eclipsingBody", static_cast<int>(d.eclipsingBody));
    // The bare number is tagged as minutes here, so the description has to hold its duration in
    // minutes; the helper receives it with that unit attached.
    generateJsonElapsedTime(object, options, "duration", "duration",
                            ElapsedTime<double>(ElapsedTime<double>::value_type(d.duration.data()),
                                                UnitElapsedTime(Unit::eUnit::Minute)));
    FormatStructuredData::set(object, options, "impactFactor", mapFormat_.at("impactFactor").c_str(),
                              d.impactFactor);
    FormatStructuredData::set(object, options, "deltaCombinedMagnitude",
                              mapFormat_.at("deltaCombinedMagnitude").c_str(), d.deltaCombinedMagnitude);
    FormatStructuredData::set(object, options, "dropNormalizedFlux", mapFormat_.at("dropNormalizedFlux").c_str(),
                              d.dropNormalizedFlux * 100);
    object.set("countLocalGreatest", static_cast<int>(d.countLocalGreatest));
    // The three contacts get the same treatment and are nested under "events", apart from the
    // values that describe the phenomenon as a whole.
    ConfigWriter contacts;
    contacts.set("begin", generateJsonEvent(options, d.begin, engine, models));
    contacts.set("greatest", generateJsonEvent(options, d.greatest, engine, models));
    contacts.set("end", generateJsonEvent(options, d.end, engine, models));
    object.set("events", contacts);
    return object;
}

// Passes this object along with the event, so the shared helper works with this output's own
// settings.
ConfigWriter OutputSatMutualPhenomenaPrediction::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                                   const SatMutualPhenomenaEvent& event,
                                                                   Ambrix& engine, const AppliedModel& models) const
{
    return satPhenomenonEventJson(*this, options, event, engine, models);
}

} // namespace ambrix::tablegenerator
