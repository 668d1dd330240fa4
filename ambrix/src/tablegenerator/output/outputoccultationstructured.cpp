// The structured form of "Occultation".
#include "tablegenerator/output/outputoccultation.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eclipsejson.h"
#include "tablegenerator/structuredwriter.h"

#include <array>
#include <string>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

bool isPartial(OccultationType type)
{
    // One test serves both record kinds, because generateJsonOccultation is a single template for
    // the body-wide and the local search.
    return type == OccultationType::NonCentralPartialOccultation || type == OccultationType::ObserverPartialOccultation;
}

using OccultationLineKey = std::pair<EclipseShadow, OccultationLineType>;

// The written lines and their names, in map order.
const std::array<std::pair<OccultationLineKey, const char*>, 9> kWrittenLines = {{
    {{EclipseShadow::Umbra, OccultationLineType::Central}, "central"},
    {{EclipseShadow::Penumbra, OccultationLineType::BeginOccultedRise}, "beginOccultedRise"},
    {{EclipseShadow::Penumbra, OccultationLineType::BeginOccultedSet}, "beginOccultedSet"},
    {{EclipseShadow::Penumbra, OccultationLineType::EndOccultedRise}, "endOccultedRise"},
    {{EclipseShadow::Penumbra, OccultationLineType::EndOccultedSet}, "endOccultedSet"},
    {{EclipseShadow::Penumbra, OccultationLineType::MaximumOccultedRise}, "maximumOccultedRise"},
    {{EclipseShadow::Penumbra, OccultationLineType::MaximumOccultedSet}, "maximumOccultedSet"},
    {{EclipseShadow::Penumbra, OccultationLineType::LimitNorth}, "limitNorth"},
    {{EclipseShadow::Penumbra, OccultationLineType::LimitSouth}, "limitSouth"},
}};

// The sky brightness in the order its features are written, with the suffix of their names.
const std::array<std::pair<OccultationLineLight, const char*>, 3> kLights = {{
    {OccultationLineLight::Night, "Night"},
    {OccultationLineLight::Twilight, "Twilight"},
    {OccultationLineLight::Daylight, "Daylight"},
}};

} // namespace

// The row dates are left unnamed because this form isn't tied to table rows: only the bounds limit
// the search.
void OutputOccultation::generateobsStructured(Ambrix& engine, const VectorDates&, const BoundDates& bounds,
                                              Place target, const Observer& observer, const AppliedModel& models,
                                              StructuredWriter& writer) const
{
    generateStructured(engineSearch(engine), engine, bounds, target, observer, models, writer);
}

void OutputOccultation::generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                              NaifIdBody target, const Observer& observer,
                                              const AppliedModel& models, StructuredWriter& writer) const
{
    // Wrapping the code in a Place selects the other overload. The call is virtual, so a derived
    // class that overrides the Place form is reached from here too.
    generateobsStructured(engine, dates, bounds, Place(target), observer, models, writer);
}

// Follows the same path as compute, with the same target check and the same choice between the
// local and the body-wide search, but turns each record into an object instead of a row. A change
// to the choice of search has to be made in both methods, or the table and the structured form
// will list different occultations.
void OutputOccultation::generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds,
                                           const Place& target, const Observer& observer,
                                           const AppliedModel& models, StructuredWriter& writer) const
{
    checkParams(target);
    std::vector<ConfigWriter> objects;
    // Observers on the ground get no ground lines, whatever produceGeoJsonLines_ says: the null
    // pointer makes both visibility members null.
    if (observer.getPlace().isPosCelestiodetic()) {
        for (const LocalOccultation& occultation :
             search.local(bounds, target, occulting_, observer, accuracy_, observer.getFrame(), models))
            objects.push_back(generateJsonOccultation(writer.options, target, occultation, nullptr, engine, models));
    } else {
        // Fetched once before the loop, then used for the search and for the lines of each
        // occultation, so that both rest on the same figure of the body.
        const CelestiodeticFrameProperty<double> ellipsoid = search.ellipsoid(observer.getPlace().getNaifIdBody());
        for (const EarthWideOccultation& occultation :
             search.earthWide(bounds, target, occulting_, ellipsoid, accuracy_, observer.getFrame(), models)) {
            if (produceGeoJsonLines_) {
                // The lines are computed separately for each occultation, so the cost grows with
                // the number found. They live only for this pass of the loop; the pointer given
                // below is used during the call and not kept.
                const OccultationLines lines = search.lines(target, occulting_, occultation, stepLine_.radians(),
                                                            ellipsoid, observer.getFrame(), models);
                objects.push_back(generateJsonOccultation(writer.options, target, occultation, &lines, engine, models));
            } else {
                objects.push_back(generateJsonOccultation(writer.options, target, occultation, nullptr, engine, models));
            }
        }
    }
    // The list is set after the loops and without a condition, so the "occultation" member is
    // written also when the search finds nothing.
    ConfigWriter list;
    list.set(objects);
    writer.writer.set("occultation", list);
}

// Builds the object of one occultation from either record kind. The parts that depend on the kind
// are left to the overloads of generateJsonEvent, chosen by the type of the contact's data; the
// rest reads members that both kinds share.
template <class EventData>
ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions& options,
                                                        const Place& target,
                                                        const Occultation<JulianDay<double, TT>, EventData>& occultation,
                                                        const OccultationLines* lines, Ambrix& engine,
                                                        const AppliedModel& models) const
{
    ConfigWriter object;
    object.set("type", maptype.at(occultation.type));
    ConfigWriter duration;
    // The member stays present as null for a partial occultation, so a reader can tell "no total
    // phase" from a missing value. In the calls below "duration" names the unit to use, while
    // "total" and "partial" name the members written.
    if (isPartial(occultation.type))
        duration.setNull("total");
    else
        generateJsonElapsedTime(duration, options, "duration", "total", minutes(occultation.durations.umbral.data()));
    generateJsonElapsedTime(duration, options, "duration", "partial", minutes(occultation.durations.penumbral.data()));
    object.set("duration", duration);

    // The record calls the occulted body the source, so sourceRadius goes under "occultedBody".
    const EclipsePhysicalData& data = occultation.physicalData;
    ConfigWriter physical;
    physical.set("Earth", earthFigureJson(*this, options, data), "occultingBody",
                 physicalRadiusJson(*this, options, data.occultingRadius.data()), "occultedBody",
                 physicalRadiusJson(*this, options, data.sourceRadius.data()));
    object.set("physicalData", physical);

    ConfigWriter occulting, occulted, bodies;
    // The occulting place is built from a body code in loadConfig, so its code can be written
    // directly. The target may be a star, which is why it goes through generateBodyWithName
    // instead.
    occulting.set("body", static_cast<int>(occulting_.getNaifIdBody().getCode()));
    generateBodyWithName(engine, target, occulted);
    bodies.set("occulting", occulting, "occulted", occulted);
    object.set("bodies", bodies);

    ConfigWriter events;
    // Only contacts present in the record are written, in the order of its map; unlike the table,
    // which has a fixed column for each, a missing contact leaves no member here.
    for (const auto& [event, contact] : occultation.events)
        events.set(eclipseEventName(event), generateJsonEvent(options, contact.first, contact.second, engine, models));
    object.set("events", events);
    // The greatest phase is asked for as the reference date, the same contact that places the row
    // in the table.
    writeCalendarDate(*this, object, options, referenceDate(occultation.events, EclipseEvent::Greatest), models);
    // Each collection is null on its own when its map is empty.
    if (lines != nullptr && !lines->areas.empty())
        object.set("visibilityPaths", generateJsonPath(*lines));
    else
        object.setNull("visibilityPaths");
    // Only the uncut lines decide this: if their map is empty the member is null, and the lines
    // cut by sky brightness aren't looked at.
    if (lines != nullptr && !lines->lines.empty())
        object.set("visibilityLines", generateJsonLines(*lines));
    else
        object.setNull("visibilityLines");
    return object;
}

ConfigWriter OutputOccultation::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                  JulianDay<double, TT> date, const OccultationEventData& contact,
                                                  Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    writeEarthWideContact(*this, object, options, date, contact.location, contact.ut1mTT.data(), engine, models);
    // Body-wide contacts have no cusp angle, but the member is kept as null so that both kinds of
    // event have it.
    object.setNull("cuspAngle");
    writeBodies(object, options, contact);
    return object;
}

ConfigWriter OutputOccultation::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                  JulianDay<double, TT> date, const OccultationEventDataLocal& contact,
                                                  Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    // Local contacts carry a position angle and a zenith angle in place of the location that the
    // body-wide form writes.
    writeLocalContact(*this, object, options, date, contact.ut1mTT.data(), contact.positionAngle.data(),
                      contact.zenithAngle.data(), engine, models);
    ConfigWriter cusp;
    generateJsonAngle(cusp, options, "cuspAngle", "angle", radians(contact.cuspAngle.angle.data()));
    // The pole is a single character in the record; the string constructor turns it into a text of
    // length one.
    cusp.set("pole", std::string(1, contact.cuspAngle.pole));
    object.set("cuspAngle", cusp);
    writeBodies(object, options, contact);
    return object;
}

// Shared by both overloads of generateJsonEvent, whose contact types have these four members under
// the same names.
template <class Contact>
void OutputOccultation::writeBodies(ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                                    const Contact& contact) const
{
    object.set("Sun", generateJsonBody(options, contact.sun), "occultingBody",
               generateJsonBody(options, contact.occultingBody), "occultedBody",
               generateJsonBody(options, contact.occultedBody));
    generateJsonAngle(object, options, "bodiesElongation", "bodiesElongation",
                      degrees360(contact.bodiesElongation.data()));
}

ConfigWriter OutputOccultation::generateJsonBody(const FormatStructuredTextJsonOptions& options,
                                                 const OccultationEventBodyData& body) const
{
    ConfigWriter object;
    writeEclipseBody(*this, object, options, body);
    // The two optional values are treated differently: a missing magnitude is written as null,
    // while a missing defect angle further down leaves out its member altogether. Readers of the
    // output must allow for both.
    if (body.magnitude)
        FormatStructuredData::set(object, options, "magnitude", mapFormat_.at("magnitude").c_str(), *body.magnitude);
    else
        object.setNull("magnitude");
    // The format lookups use at(), so a quantity without an entry in mapFormat_ throws
    // std::out_of_range.
    FormatStructuredData::set(object, options, "illuminatedFraction", mapFormat_.at("illuminatedFraction").c_str(),
                              body.illuminatedFraction);
    generateJsonAngle(object, options, "solarElongation", "solarElongation", degrees360(body.solarElongation.data()));
    if (body.defectIlluminationPositionAngle)
        generateJsonAngle(object, options, "defectIlluminationPositionAngle", "defectIlluminationPositionAngle",
                          radians(body.defectIlluminationPositionAngle->data()));
    return object;
}

ConfigWriter OutputOccultation::generateJsonPath(const OccultationLines& lines)
{
    return shadowPathsJson(lines.areas);
}

ConfigWriter OutputOccultation::generateJsonLines(const OccultationLines& lines)
{
    // The uncut lines come first; those cut by sky brightness are appended to the same list below.
    std::vector<ConfigWriter> features = writtenLineFeatures(kWrittenLines, lines.lines);
    // The map's key is shadow, type and light together, so one pass over it would mix the lights.
    // Going through it once for each light groups the features: Night, then Twilight, then
    // Daylight.
    for (const auto& [light, suffix] : kLights) {
        for (const auto& [key, pieces] : lines.lightLines) {
            const auto& [shadow, type, pieceLight] = key;
            // The light is dropped from the key to find the base name; the suffix then tells the
            // pieces apart, so the penumbra's northern limit by night becomes "limitNorthNight".
            const char* name = writtenLineName(kWrittenLines, OccultationLineKey{shadow, type});
            // The name is null for a line that isn't in kWrittenLines. It must be tested before
            // the text is built from it, and such lines are skipped, as are those without pieces.
            if (pieceLight == light && name != nullptr && !pieces.empty())
                features.push_back(groundLineFeature(pieces, std::string(name) + suffix));
        }
    }
    return featureCollection(features);
}

// Instantiated for both record kinds so that other source files can call this public template.
// writeBodies needs no such lines, as it is private and used only in this file.
template ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions&, const Place&,
                                                                 const EarthWideOccultation&,
                                                                 const OccultationLines*, Ambrix&,
                                                                 const AppliedModel&) const;
template ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions&, const Place&,
                                                                 const LocalOccultation&, const OccultationLines*,
                                                                 Ambrix&, const AppliedModel&) const;

} // namespace ambrix::tablegenerator
