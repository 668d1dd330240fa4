// The structured form of "Occultation".
#include "tablegenerator/output/outputoccultation.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eclipsejson.h"
#include "tablegenerator/structuredwriter.h"

namespace ambrix::tablegenerator {

namespace {

bool isPartial(OccultationType type)
{
    return type == OccultationType::NonCentralPartialOccultation || type == OccultationType::ObserverPartialOccultation;
}

} // namespace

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
    generateobsStructured(engine, dates, bounds, Place(target), observer, models, writer);
}

void OutputOccultation::generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds,
                                           const Place& target, const Observer& observer,
                                           const AppliedModel& models, StructuredWriter& writer) const
{
    checkParams(target);
    std::vector<ConfigWriter> objects;
    if (observer.getPlace().isPosCelestiodetic()) {
        for (const LocalOccultation& occultation :
             search.local(bounds, target, occulting_, observer, accuracy_, observer.getFrame(), models))
            objects.push_back(generateJsonOccultation(writer.options, target, occultation, engine, models));
    } else {
        if (produceGeoJsonLines_)
            throw std::runtime_error("The ground lines of Earth-wide occultations are not available in this version");
        const CelestiodeticFrameProperty<double> ellipsoid = search.ellipsoid(observer.getPlace().getNaifIdBody());
        for (const EarthWideOccultation& occultation :
             search.earthWide(bounds, target, occulting_, ellipsoid, accuracy_, observer.getFrame(), models))
            objects.push_back(generateJsonOccultation(writer.options, target, occultation, engine, models));
    }
    ConfigWriter list;
    list.set(objects);
    writer.writer.set("occultation", list);
}

template <class EventData>
ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions& options,
                                                        const Place& target,
                                                        const Occultation<JulianDay<double, TT>, EventData>& occultation,
                                                        Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    object.set("type", maptype.at(occultation.type));
    ConfigWriter duration;
    if (isPartial(occultation.type))
        duration.setNull("total");
    else
        generateJsonElapsedTime(duration, options, "duration", "total", minutes(occultation.durations.umbral.data()));
    generateJsonElapsedTime(duration, options, "duration", "partial", minutes(occultation.durations.penumbral.data()));
    object.set("duration", duration);

    const EclipsePhysicalData& data = occultation.physicalData;
    ConfigWriter physical;
    physical.set("Earth", earthFigureJson(*this, options, data), "occultingBody",
                 physicalRadiusJson(*this, options, data.occultingRadius.data()), "occultedBody",
                 physicalRadiusJson(*this, options, data.sourceRadius.data()));
    object.set("physicalData", physical);

    ConfigWriter occulting, occulted, bodies;
    occulting.set("body", static_cast<int>(occulting_.getNaifIdBody().getCode()));
    generateBodyWithName(engine, target, occulted);
    bodies.set("occulting", occulting, "occulted", occulted);
    object.set("bodies", bodies);

    ConfigWriter events;
    for (const auto& [event, contact] : occultation.events)
        events.set(eclipseEventName(event), generateJsonEvent(options, contact.first, contact.second, engine, models));
    object.set("events", events);
    writeCalendarDate(*this, object, options, referenceDate(occultation.events, EclipseEvent::Greatest), models);
    object.setNull("visibilityPaths");
    object.setNull("visibilityLines");
    return object;
}

ConfigWriter OutputOccultation::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                  JulianDay<double, TT> date, const OccultationEventData& contact,
                                                  Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    writeEarthWideContact(*this, object, options, date, contact.location, contact.ut1mTT.data(), engine, models);
    object.setNull("cuspAngle");
    writeBodies(object, options, contact);
    return object;
}

ConfigWriter OutputOccultation::generateJsonEvent(const FormatStructuredTextJsonOptions& options,
                                                  JulianDay<double, TT> date, const OccultationEventDataLocal& contact,
                                                  Ambrix& engine, const AppliedModel& models) const
{
    ConfigWriter object;
    writeLocalContact(*this, object, options, date, contact.ut1mTT.data(), contact.positionAngle.data(),
                      contact.zenithAngle.data(), engine, models);
    ConfigWriter cusp;
    generateJsonAngle(cusp, options, "cuspAngle", "angle", radians(contact.cuspAngle.angle.data()));
    cusp.set("pole", std::string(1, contact.cuspAngle.pole));
    object.set("cuspAngle", cusp);
    writeBodies(object, options, contact);
    return object;
}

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
    if (body.magnitude)
        FormatStructuredData::set(object, options, "magnitude", mapFormat_.at("magnitude").c_str(), *body.magnitude);
    else
        object.setNull("magnitude");
    FormatStructuredData::set(object, options, "illuminatedFraction", mapFormat_.at("illuminatedFraction").c_str(),
                              body.illuminatedFraction);
    generateJsonAngle(object, options, "solarElongation", "solarElongation", degrees360(body.solarElongation.data()));
    if (body.defectIlluminationPositionAngle)
        generateJsonAngle(object, options, "defectIlluminationPositionAngle", "defectIlluminationPositionAngle",
                          radians(body.defectIlluminationPositionAngle->data()));
    return object;
}

template ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions&, const Place&,
                                                                 const EarthWideOccultation&, Ambrix&,
                                                                 const AppliedModel&) const;
template ConfigWriter OutputOccultation::generateJsonOccultation(const FormatStructuredTextJsonOptions&, const Place&,
                                                                 const LocalOccultation&, Ambrix&,
                                                                 const AppliedModel&) const;

} // namespace ambrix::tablegenerator
