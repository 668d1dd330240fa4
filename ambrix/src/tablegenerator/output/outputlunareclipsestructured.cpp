// The structured form of "LunarEclipse".
#include "tablegenerator/output/outputlunareclipse.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eclipsecolumns.h"
#include "tablegenerator/output/eclipsejson.h"
#include "tablegenerator/structuredwriter.h"

namespace ambrix::tablegenerator {

// Binds the engine's own search functions and hands over to generateStructured. The row dates stay
// unnamed because the eclipses depend on the bounds alone, not on how the table is stepped.
void OutputLunarEclipse::generateobsStructured(Ambrix& engine, const VectorDates&, const BoundDates& bounds,
                                               NaifIdBody target, const Observer& observer,
                                               const AppliedModel& models, StructuredWriter& writer) const
{
    generateStructured(engineSearch(engine), engine, bounds, target, observer, models, writer);
}

void OutputLunarEclipse::generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds,
                                            NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                            StructuredWriter& writer) const
{
    // Comes first so that a refused request costs no search and leaves the writer untouched.
    checkRequest(target, observer);
    std::vector<ConfigWriter> objects;
    // Only the eclipses entry of the search is called here; the Moon's elevation and rise-set
    // entries serve the table's flags, which this form does not write. The frame is the
    // observer's.
    for (const Eclipse& eclipse : search.eclipses(bounds, accuracy_, observer.getFrame(), models))
        objects.push_back(generateJsonEclipse(writer.options, eclipse, engine, models));
    ConfigWriter list;
    list.set(objects);
    // Set after the loop, so the key is written from an empty vector too when the span holds no
    // eclipse.
    writer.writer.set("lunareclipse", list);
}

// Builds the tree of one eclipse from its record, without a further search. The engine is passed
// on only for the contact dates, the models for those and for the calendar date.
ConfigWriter OutputLunarEclipse::generateJsonEclipse(const FormatStructuredTextJsonOptions& options,
                                                     const Eclipse& eclipse, Ambrix& engine,
                                                     const AppliedModel& models) const
{
    ConfigWriter object;
    // Both at() calls throw std::out_of_range on a missing key, so maptype needs an entry for each
    // eclipse type and mapFormat_ one for "magnitude".
    object.set("type", maptype.at(eclipse.type));
    FormatStructuredData::set(object, options, "magnitude", mapFormat_.at("magnitude").c_str(),
                              eclipse.characteristics.magnitude);
    const auto greatest = eclipse.events.find(LunarEclipseEvent::Greatest);
    if (greatest != eclipse.events.end()) {
        ConfigWriter radius;
        generateJsonAngle(radius, options, "radius", "penumbra", radians(greatest->second.second.penumbraRadius.data()));
        generateJsonAngle(radius, options, "radius", "umbra", radians(greatest->second.second.umbraRadius.data()));
        object.set("radius", radius);
    }
    ConfigWriter events;
    // Each contact is a pair, its date first and its event data second. The entry is built anew in
    // each pass, so no value carries over from one contact to the next.
    for (const auto& [event, contact] : eclipse.events) {
        const LunarEclipseEventData& data = contact.second;
        ConfigWriter entry;
        generateJsonDate(entry, options, "date", "date", contact.first, engine, models);
        generateJsonAngle(entry, options, "axis", "axis", radians(data.axisDistance.data()));
        generateJsonAngle(entry, options, "p", "p", degrees360(data.positionAngle.data()));
        // The braced list deduces only if both pairs have the same type, so the Sun and Moon data
        // must share one. The pointers avoid copying them.
        for (const auto& [name, body] : {std::pair{"Sun", &data.sun}, std::pair{"Moon", &data.moon}}) {
            ConfigWriter position;
            generateJsonAngle(position, options, "RA", "RA", radians(body->direction.cvalue<0>()));
            generateJsonAngle(position, options, "DEC", "DEC", radians(body->direction.cvalue<1>()));
            generateJsonAngle(position, options, "radius", "radius", radians(body->radius.data()));
            generateJsonAngle(position, options, "parallax", "parallax", radians(body->parallax.data()));
            entry.set(name, position);
        }
        writeGroundPoint(*this, entry, "zenith", data.zenith);
        generateJsonElapsedTime(entry, options, "UT1-TT", "UT1-TT", seconds(data.ut1mTT.data()));
        events.set(toString(event), entry);
    }
    object.set("events", events);
    // Unlike "radius", which is left out without a greatest phase, "duration" is set even if no
    // phase length was recorded.
    ConfigWriter duration;
    for (const auto& [phase, length] : eclipse.phaseDurations)
        generateJsonElapsedTime(duration, options, "duration", toString(phase), minutes(length.data()));
    object.set("duration", duration);
    writeCalendarDate(*this, object, options, referenceDate(eclipse.events, LunarEclipseEvent::Greatest), models);
    return object;
}

} // namespace ambrix::tablegenerator
