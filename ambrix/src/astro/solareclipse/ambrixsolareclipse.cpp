// The engine entries of the solar eclipses: the search object of the Sun and
// the applied model's Moon point on the ellipsoid given (or the observer's),
// its Earth-wide or local search, contacts and records (SolarEclipse, whose
// events keep the first listed contact of each code).
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/solareclipse.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;

// The reference ellipsoid of the observer's geodetic position.
CelestiodeticFrameProperty<double> ellipsoidOf(Ambrix& engine, const Observer& observer)
{
    // Only the ellipsoid is kept from the geodetic position; the observer itself is handed
    // separately to the local searches.
    return internal::geodeticOf(engine, observer).ellipsoid;
}

// The record of one search result, the first listed contact of a code kept.
template <class EventData>
SolarEclipse<Date, EventData>
makeSolarEclipse(const SolarEclipseResult<std::tuple<EclipseEvent, Date, EventData>>& result)
{
    // The result is a positional tuple: type, event list, characteristics, durations, physical
    // data. The record's fields are filled in another order, so a change in the tuple's layout
    // must be followed index by index here.
    SolarEclipse<Date, EventData> record;
    record.type = std::get<0>(result);
    record.characteristics = std::get<2>(result);
    record.events = internal::firstPerCodeEvents(std::get<1>(result));
    record.durations = std::get<3>(result);
    record.physicalData = std::get<4>(result);
    return record;
}

} // namespace

// Earth-wide search between t0 and t1. It returns the raw results with their full contact lists;
// getSolarEclipse turns the same results into records.
std::vector<SolarEclipseGlobalResult> SolarEclipseQueries::searchSolarEclipse(
    Date t0, Date t1, const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
    Frame frame, const AppliedModel& models)
{
    // The search is given the airless selection of the models, a separate object, so the caller's
    // models stay unchanged.
    const AppliedModel airless = models.selectAirlessModels();
    return createSolarEclipseSearch(engine(), ellipsoid, std::move(frame), airless).search(t0, t1, accuracy);
}

// Local search. The observer is used twice: its ellipsoid builds the search object, and the
// observer passed to search selects the local overload with its local result type.
std::vector<SolarEclipseLocalResult> SolarEclipseQueries::searchSolarEclipse(Date t0, Date t1, const Observer& observer,
                                                                             ScalarQuantity<double, Second> accuracy,
                                                                             Frame frame, const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    const CelestiodeticFrameProperty<double> ellipsoid = ellipsoidOf(engine(), observer);
    return createSolarEclipseSearch(engine(), ellipsoid, std::move(frame), airless).search(t0, t1, accuracy, observer);
}

// Runs the Earth-wide search and makes one record per result, in the order of the results. No
// eclipse between the dates gives an empty vector.
std::vector<SolarEclipse<Date, EclipseEventData<EclipseEventBodyData>>> SolarEclipseQueries::getSolarEclipse(
    Date t0, Date t1, const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
    Frame frame, const AppliedModel& models)
{
    std::vector<SolarEclipse<Date, EclipseEventData<EclipseEventBodyData>>> records;
    for (const SolarEclipseGlobalResult& result : searchSolarEclipse(t0, t1, ellipsoid, accuracy, frame, models))
        records.push_back(makeSolarEclipse(result));
    return records;
}

// As the Earth-wide overload, but the observer argument leads to the local search.
// getSolarEclipseVisibility reads an empty vector from here as an eclipse not seen from that
// place, so a result must not be added for an eclipse the search did not find.
std::vector<SolarEclipse<Date, EclipseEventDataLocal<EclipseEventBodyData>>> SolarEclipseQueries::getSolarEclipse(
    Date t0, Date t1, const Observer& observer, ScalarQuantity<double, Second> accuracy, Frame frame,
    const AppliedModel& models)
{
    std::vector<SolarEclipse<Date, EclipseEventDataLocal<EclipseEventBodyData>>> records;
    for (const SolarEclipseLocalResult& result : searchSolarEclipse(t0, t1, observer, accuracy, frame, models))
        records.push_back(makeSolarEclipse(result));
    return records;
}

// Contacts around one given date tg instead of a search over an interval. They are returned as the
// search lists them: the reduction to one contact per code belongs to makeSolarEclipse and is not
// applied here.
std::vector<EclipseContact> SolarEclipseQueries::getSolarEclipseEvent(
    Date tg, const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy, Frame frame,
    const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    return createSolarEclipseSearch(engine(), ellipsoid, std::move(frame), airless).getEvent(tg, accuracy);
}

std::vector<EclipseContact> SolarEclipseQueries::getSolarEclipseEvent(Date tg, const Observer& observer,
                                                                      ScalarQuantity<double, Second> accuracy,
                                                                      Frame frame, const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    // The ellipsoid is derived from the observer, so the search object and the local contacts
    // refer to the same figure of the Earth.
    const CelestiodeticFrameProperty<double> ellipsoid = ellipsoidOf(engine(), observer);
    return createSolarEclipseSearch(engine(), ellipsoid, std::move(frame), airless).getEvent(tg, accuracy, observer);
}

} // namespace ambrix
