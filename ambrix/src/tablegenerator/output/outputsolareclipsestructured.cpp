// The structured form of "SolarEclipse".
#include "tablegenerator/output/outputsolareclipse.h"

#include "astro/solareclipse/eclipselines.h"
#include "tablegenerator/output/eclipsejson.h"
#include "tablegenerator/structuredwriter.h"

#include <array>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

// The written lines and their names, in map order.
const std::array<std::pair<EclipseLineKey, const char*>, 9> kWrittenLines = {{
    {{EclipseShadow::Umbra, EclipseLineType::Central}, "central"},
    {{EclipseShadow::Penumbra, EclipseLineType::BeginSunRise}, "beginSunRise"},
    {{EclipseShadow::Penumbra, EclipseLineType::BeginSunSet}, "beginSunSet"},
    {{EclipseShadow::Penumbra, EclipseLineType::EndSunRise}, "endSunRise"},
    {{EclipseShadow::Penumbra, EclipseLineType::EndSunSet}, "endSunSet"},
    {{EclipseShadow::Penumbra, EclipseLineType::MaximumSunRise}, "maximumSunRise"},
    {{EclipseShadow::Penumbra, EclipseLineType::MaximumSunSet}, "maximumSunSet"},
    {{EclipseShadow::Penumbra, EclipseLineType::LimitNorth}, "limitNorth"},
    {{EclipseShadow::Penumbra, EclipseLineType::LimitSouth}, "limitSouth"},
}};

// "Sun" and "Moon" of a contact.
template <class Contact>
void writeSunAndMoon(const OutputBase& output, ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                     const Contact& contact)
{
    // Only the sun and moon members are read, so one template serves both contact types. Each body
    // gets its own writer, and both are attached in a single call once filled.
    ConfigWriter sun, moon;
    writeEclipseBody(output, sun, options, contact.sun);
    writeEclipseBody(output, moon, options, contact.moon);
    object.set("Sun", sun, "Moon", moon);
}

// The two enumerators come from different searches, the first Earth-wide and the second for a
// ground observer, so one test covers both instantiations of generateJsonEclipse.
bool isPartial(SolarEclipseType type)
{
    return type == SolarEclipseType::NonCentralPartialEclipse || type == SolarEclipseType::ObserverPartialEclipse;
}

} // namespace

// The table dates are left unnamed because eclipses are listed here by themselves and not filed
// under rows; only the bounds limit the search.
void OutputSolarEclipse::generateobsStructured(Ambrix& engine, const VectorDates&, const BoundDates& bounds,
                                               NaifIdBody target, const Observer& observer,
                                               const AppliedModel& models, StructuredWriter& writer) const
{
    generateStructured(engineSearch(engine), engine, bounds, target, observer, models, writer);
}

void OutputSolarEclipse::generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds,
                                            NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                            StructuredWriter& writer) const
{
    // Runs first, so that an unsuitable target or observer is refused before a costly search
    // starts and before anything is set in the writer.
    checkParams(target, observer);
    std::vector<ConfigWriter> objects;
    // The kind of place decides which search runs, and with it the record type and the
    // generateJsonEclipse instantiation. Local eclipses pass a null lines pointer, which later
    // turns both visibility keys into nulls.
    if (observer.getPlace().isPosCelestiodetic()) {
        for (const LocalEclipse& eclipse : search.local(bounds, observer, accuracy_, observer.getFrame(), models))
            objects.push_back(generateJsonEclipse(writer.options, eclipse, nullptr, engine, models));
    } else {
        // One ellipsoid is shared by the search and the ground lines, so contacts and lines refer
        // to the same Earth figure.
        const CelestiodeticFrameProperty<double> ellipsoid = earthWgs84();
        for (const EarthWideEclipse& eclipse :
             search.earthWide(bounds, ellipsoid, accuracy_, observer.getFrame(), models)) {
            // Computed anew for each eclipse and kept in a local that outlives the call below,
            // which only reads it through the pointer.
            const EclipseLines lines =
                search.lines(eclipse, stepLine_.radians(), ellipsoid, observer.getFrame(), models);
            objects.push_back(generateJsonEclipse(writer.options, eclipse, &lines, engine, models));
        }
    }
    // The list is attached after every object has been built, so an exception in a search or in
    // one eclipse leaves the key unset. When no eclipse is found the key is still set, from an
    // empty vector.
    ConfigWriter list;
    list.set(objects);
    writer.writer.set("solareclipse", list);
}

// EventData selects two things at compile time: whether an obscuration is written, and, through
// overloading, which generateJsonEvent handles the contacts. Everything else is common to both
// kinds.
template <class EventData>
ConfigWriter OutputSolarEclipse::generateJsonEclipse(const FormatStructuredTextJsonOptions& options,
                                                     const SolarEclipse<JulianDay<double, TT>, EventData>& eclipse,
                                                     const EclipseLines* lines, Ambrix& engine,
                                                     const AppliedModel& models) const
{
    ConfigWriter object;
    // Lookup with at() throws std::out_of_range for a type that has no text, such as 0, so a
    // record without an eclipse cannot be written silently.
    object.set("type", maptype.at(eclipse.type));
    FormatStructuredData::set(object, options, "magnitude", mapFormat_.at("magnitude").c_str(),
                              eclipse.characteristics.magnitude);
    // This must be if constexpr: the discarded branch is not instantiated, so the Earth-wide
    // record need not have an obscuration member. The stored value is a fraction, so 0.25 is
    // written as 25.
    if constexpr (std::is_same_v<EventData, EclipseEventDataLocal<EclipseEventBodyData>>)
        FormatStructuredData::set(object, options, "obscuration", mapFormat_.at("obscuration").c_str(),
                                  100 * eclipse.characteristics.obscuration);
    else
        object.setNull("obscuration");
    ConfigWriter duration;
    // A partial eclipse has no umbral phase, so its stored value is not read and the key is set to
    // null. Readers thus find "umbral" in every eclipse and can tell absence from a zero duration.
    if (isPartial(eclipse.type))
        duration.setNull("umbral");
    else
        generateJsonElapsedTime(duration, options, "duration", "umbral", minutes(eclipse.durations.umbral.data()));
    generateJsonElapsedTime(duration, options, "duration", "penumbral", minutes(eclipse.durations.penumbral.data()));
    object.set("duration", duration);
    object.set("physicalData", generateJsonPhysicalData(options, eclipse.physicalData));
    ConfigWriter events;
    // Iterates over the contacts the record holds, so one that did not occur gets no key at all
    // instead of a null. In each entry, contact.first is the date and contact.second the data
    // whose type picks the generateJsonEvent overload.
    for (const auto& [event, contact] : eclipse.events)
        events.set(eclipseEventName(event), generateJsonEvent(options, contact.first, contact.second, engine, models));
    object.set("events", events);
    // The date is that of the greatest phase, not of the first contact: an eclipse that begins
    // before midnight and peaks after it belongs to the later day.
    writeCalendarDate(*this, object, options, referenceDate(eclipse.events, EclipseEvent::Greatest), models);
    // The pointer test must stay first, as it guards the dereference. The areas alone decide both
    // keys, so with empty areas the lines are written as null too, whatever lines->lines contains.
    if (lines != nullptr && !lines->areas.empty()) {
        object.set("visibilityPaths", generateJsonPath(*lines));
        object.set("visibilityLines", generateJsonLines(*lines));
    } else {
        object.setNull("visibilityPaths");
        object.setNull("visibilityLines");
    }
    return object;
}

// The template body lives in this source file, so other translation units can link only to the two
// instantiations made here. A further event data type would need its own.
template ConfigWriter OutputSolarEclipse::generateJsonEclipse(const FormatStructuredTextJsonOptions&,
                                                              const EarthWideEclipse&, const EclipseLines*, Ambrix&,
                                                              const AppliedModel&) const;
template ConfigWriter OutputSolarEclipse::generateJsonEclipse(const FormatStructuredTextJsonOptions&,
                                                              const LocalEclipse&, const EclipseLines*, Ambrix&,
                                                              const AppliedModel&) const;

// The Earth-wide overload: a contact is described by its location on the Earth, where the local
// overload gives angles instead.
ConfigWriter OutputSolarEclipse::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                   JulianDay<double, TT> date,
                                                   const EclipseEventData<EclipseEventBodyData>& contact,
                                                   Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    writeEarthWideContact(*this, object, options, date, contact.location, contact.ut1mTT.data(), engine, models);
    writeSunAndMoon(*this, object, options, contact);
    return object;
}

// The local overload: the observer's position is already fixed, so the contact carries position
// and zenith angles and no location.
ConfigWriter OutputSolarEclipse::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                   JulianDay<double, TT> date,
                                                   const EclipseEventDataLocal<EclipseEventBodyData>& contact,
                                                   Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    // The contact's own fields go into the object before the two bodies; both helpers fill the
    // same object.
    writeLocalContact(*this, object, options, date, contact.ut1mTT.data(), contact.positionAngle.data(),
                      contact.zenithAngle.data(), engine, models);
    writeSunAndMoon(*this, object, options, contact);
    return object;
}

ConfigWriter OutputSolarEclipse::generateJsonPhysicalData(const FormatStructuredTextJsonOptions& options,
                                                          const EclipsePhysicalData& data) const
{
    ConfigWriter object;
    // In a solar eclipse the Moon is the occulting body and the Sun the source, hence this pairing
    // of radii with names. Exchanging them would still compile, since both are passed the same
    // way.
    object.set("Earth", earthFigureJson(*this, options, data), "Moon",
               physicalRadiusJson(*this, options, data.occultingRadius.data()), "Sun",
               physicalRadiusJson(*this, options, data.sourceRadius.data()));
    return object;
}

ConfigWriter OutputSolarEclipse::generateJsonPath(const EclipseLines& lines)
{
    return shadowPathsJson(lines.areas);
}

// kWrittenLines supplies the selection, names and order. A line computed under another key, such
// as an umbra line other than Central, has no entry there and so no name to be written under.
ConfigWriter OutputSolarEclipse::generateJsonLines(const EclipseLines& lines)
{
    return featureCollection(writtenLineFeatures(kWrittenLines, lines.lines));
}

} // namespace ambrix::tablegenerator
