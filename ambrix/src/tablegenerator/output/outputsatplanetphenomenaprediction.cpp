/*
 * Lists the phenomena between configured satellites and the target planet, as a three-column table
 * or as structured objects. Both paths call search, but they differ in depth: the table asks for
 * the minimal level, while the structured path uses the configured details_. That same member
 * later decides which fields generateJsonPh and generateJsonEvent fill and which they set to null,
 * so the request and the writing have to agree on it. Satellites and level come from loadConfig
 * and are left untouched by the const output methods.
 */
#include "tablegenerator/output/outputsatplanetphenomenaprediction.h"

#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/output/satphenomenastructured.h"
#include "tablegenerator/outputdate.h"
#include "tablegenerator/structuredwriter.h"
#include "units/texthelpers.h"

#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

using T = SatPlanetPhenomenaType;

} // namespace

// Two kinds share each text, so "type" alone is ambiguous and has to be read with "subType": ECD
// gives "Eclipse" with "Disappearance", ECR gives "Eclipse" with "Reappearance". A new kind needs
// an entry in both maps, as generateJsonPh looks it up in each.
const std::map<SatPlanetPhenomenaType, std::string> OutputSatPlanetPhenomenaPrediction::maptype{
    {T::ECD, "Eclipse"}, {T::ECR, "Eclipse"}, {T::OCD, "Occultation"}, {T::OCR, "Occultation"},
    {T::TRI, "Transit"}, {T::TRE, "Transit"}, {T::SHI, "Shadow"},      {T::SHE, "Shadow"},
};

// Eclipses and occultations speak of the satellite vanishing and coming back; transits and
// shadows, of entering and leaving.
const std::map<SatPlanetPhenomenaType, std::string> OutputSatPlanetPhenomenaPrediction::mapsubtype{
    {T::ECD, "Disappearance"}, {T::ECR, "Reappearance"}, {T::OCD, "Disappearance"}, {T::OCR, "Reappearance"},
    {T::TRI, "Ingress"},       {T::TRE, "Egress"},       {T::SHI, "Ingress"},       {T::SHE, "Egress"},
};

// Serves both the lookup in loadConfig and its error message. std::map sorts its keys, so the
// message lists them alphabetically whatever the order here.
const std::map<std::string, SatPlanetPhenomenaRequest> OutputSatPlanetPhenomenaPrediction::mapdetails{
    {"DetailedContact", SatPlanetPhenomenaRequest::DetailedContact},
    {"Minimal", SatPlanetPhenomenaRequest::Minimal},
};

OutputSatPlanetPhenomenaPrediction::OutputSatPlanetPhenomenaPrediction()
    : OutputObserver({"YMDhms", "Integer", "String"}, {}, {"Date", "Satellite", "Phenomena"})
{
    // One format group for each of the three columns.
    formatGroupSizes_ = {1, 1, 1};
    mapUnit_ = satPhenomenaMapUnit();
}

OutputSatPlanetPhenomenaPrediction::~OutputSatPlanetPhenomenaPrediction() = default;

// Reads the common keys first, then its own. An unknown level throws before details_ is assigned,
// so the former level stays.
void OutputSatPlanetPhenomenaPrediction::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    std::vector<int> satellites;
    // Optional, so that a missing key can be told from a text and replaced by the default below.
    std::optional<std::string> details;
    reader.get("satellites", satellites, "details", details);
    for (int code : satellites)
        satellites_.emplace_back(code);
    // The match is exact and case-sensitive: no text means "Minimal", but "minimal" is refused.
    const auto found = mapdetails.find(details.value_or("Minimal"));
    if (found == mapdetails.end())
        throw std::runtime_error("Possible values for 'details' are : " + buildStringFromKeysMap(mapdetails));
    details_ = found->second;
}

// Writes the level even when it is the default, using the spellings that mapdetails accepts, so
// the output can be loaded again.
void OutputSatPlanetPhenomenaPrediction::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    std::vector<int> satellites;
    for (NaifIdBody s : satellites_)
        satellites.push_back(static_cast<int>(s));
    const std::string details =
        details_ == SatPlanetPhenomenaRequest::DetailedContact ? "DetailedContact" : "Minimal";
    writer.set("satellites", satellites, "details", details);
}

// The level is a parameter instead of being read from details_, because the table asks for less
// than the structured output may. Accuracy and satellites are the same for both.
std::vector<OutputSatPlanetPhenomenaPrediction::Description>
OutputSatPlanetPhenomenaPrediction::search(Ambrix& engine, const BoundDates& bounds, NaifIdBody planet,
                                           const Observer& observer, SatPlanetPhenomenaRequest request,
                                           const AppliedModel& models) const
{
    return engine.getSatPlanetPhenomenaPrediction(bounds.first, bounds.second, satellites_, planet, observer, request,
                                                  getAccuracy(0), models);
}

void OutputSatPlanetPhenomenaPrediction::vcomputeobs(Ambrix& engine, const VectorDates& dates,
                                                     const BoundDates& bounds, NaifIdBody target,
                                                     const Observer& observer, const AppliedModel& models,
                                                     VectorResultComputation& result) const
{
    // The columns need just the greatest date, the satellite and the kind, so the minimal level is
    // enough even if details_ asks for contacts.
    const std::vector<Description> phenomena =
        search(engine, bounds, target, observer, SatPlanetPhenomenaRequest::Minimal, models);
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    DateIndexes indexes;
    std::vector<ResultCell> dateCells, satelliteCells, codeCells;
    for (const Description& d : phenomena) {
        // Filed by the greatest instant, the same date that is printed. The mutual phenomena table
        // files by the begin contact, which this minimal request does not read.
        indexes.push_back(static_cast<std::uint64_t>(findIndexOfTime(dates, d.greatest.date)));
        dateCells.push_back(dateColumn.compute(d.greatest.date, models));
        satelliteCells.push_back(bodyCell(d.satellite));
        codeCells.emplace_back(std::in_place_type<std::string>, getSatPlanetPhenomenaCode(d.type));
    }
    // Same order as the constructor's titles: date, satellite, phenomenon. One index per
    // phenomenon keeps the three columns aligned.
    result.emplaceBack(dateCells, dateColumn.getInvalidEntry(), indexes, true);
    // The largest int marks a satellite cell without a value, as it cannot be taken for a body
    // code.
    result.emplaceBack(satelliteCells, ResultCell(std::in_place_type<int>, std::numeric_limits<int>::max()), indexes,
                       true);
    result.emplaceBackString(codeCells, indexes);
}

void OutputSatPlanetPhenomenaPrediction::generateobsStructured(Ambrix& engine, const VectorDates&,
                                                               const BoundDates& bounds, NaifIdBody target,
                                                               const Observer& observer, const AppliedModel& models,
                                                               StructuredWriter& writer) const
{
    // Has to be details_ and not a fixed level: the object builders below test details_ to decide
    // whether contacts, duration and magnitudes may be read.
    const std::vector<Description> phenomena = search(engine, bounds, target, observer, details_, models);
    std::vector<ConfigWriter> objects;
    objects.reserve(phenomena.size());
    for (const Description& d : phenomena)
        objects.push_back(generateJsonPh(writer.options, d, engine, models));
    ConfigWriter array;
    array.set(objects);
    writer.writer.set("satPlanetPhenomena", array);
}

// Writes the same keys at both levels, with null for what the level or the kind does not provide,
// so a reader can tell "not computed" from zero.
ConfigWriter OutputSatPlanetPhenomenaPrediction::generateJsonPh(const FormatStructuredTextJsonOptions& options,
                                                                const Description& phenomenon, Ambrix& engine,
                                                                const AppliedModel& models) const
{
    const bool detailed = details_ == SatPlanetPhenomenaRequest::DetailedContact;
    // Whether the satellite is the body that loses its light. It settles both the roles of the two
    // bodies and whether a magnitude drop is reported.
    const bool hidden = isSatelliteHidden(phenomenon.type);
    ConfigWriter object;
    object.set("type", maptype.at(phenomenon.type), "subType", mapsubtype.at(phenomenon.type));
    // Needs both conditions: the detailed level and a hidden satellite. A detailed transit or
    // shadow therefore still gets null.
    if (detailed && hidden)
        FormatStructuredData::set(object, options, "deltaCombinedMagnitude",
                                  mapFormat_.at("deltaCombinedMagnitude").c_str(), phenomenon.deltaCombinedMagnitude);
    else
        object.setNull("deltaCombinedMagnitude");
    object.set("mutualPhenomena", false);
    const int satellite = static_cast<int>(phenomenon.satellite);
    const int planet = static_cast<int>(phenomenon.planet);
    // With satellite 501 and planet 599, a hidden satellite gives eclipsedBody 501 and
    // eclipsingBody 599; in the other kinds the satellite is in front, and the two codes swap.
    object.set("eclipsedBody", hidden ? satellite : planet, "eclipsingBody", hidden ? planet : satellite);
    // The bare duration is tagged as minutes, as in the mutual phenomena output; at the minimal
    // level it becomes null.
    if (detailed)
        generateJsonElapsedTime(object, options, "duration", "duration",
                                ElapsedTime<double>(ElapsedTime<double>::value_type(phenomenon.duration.data()),
                                                    UnitElapsedTime(Unit::eUnit::Minute)));
    else
        object.setNull("duration");
    // These two are filled for mutual phenomena alone; null keeps the keys common to both kinds of
    // object.
    object.setNull("impactFactor");
    object.setNull("dropNormalizedFlux");
    // Constant, as a description here carries a single greatest event.
    object.set("countLocalGreatest", 1);
    ConfigWriter events;
    // Begin and end belong to the detailed level. The greatest event is written in either case,
    // since even a minimal search dates it.
    if (detailed) {
        events.set("begin", generateJsonEvent(options, phenomenon.begin, engine, models), "end",
                   generateJsonEvent(options, phenomenon.end, engine, models));
    } else {
        events.setNull("begin");
        events.setNull("end");
    }
    events.set("greatest", generateJsonEvent(options, phenomenon.greatest, engine, models));
    object.set("events", events);
    return object;
}

// At the minimal level just the date is written from the event; the other quantities are null and
// their members are not read.
ConfigWriter OutputSatPlanetPhenomenaPrediction::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                                   const Event& event, Ambrix& engine,
                                                                   const AppliedModel& models) const
{
    if (details_ == SatPlanetPhenomenaRequest::DetailedContact)
        return satPhenomenonEventJson(*this, options, event, engine, models);
    ConfigWriter object;
    generateJsonDate(object, options, "date", "date", event.date, engine, models);
    for (const char* key : {"S", "positionAngle", "combinedMagnitude", "visibility", "distanceLimb"})
        object.setNull(key);
    return object;
}

} // namespace ambrix::tablegenerator
