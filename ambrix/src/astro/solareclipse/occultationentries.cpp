// The engine entries of the occultation searches and their records.
#include "astro/solareclipse/occultation.h"
#include "data/placeposition.h"
#include "engine/ambrix.h"

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;

// Label handed to the place check by both record entries.
const char* const kOccultedName = "Occulted object";

} // namespace

// Does not check the kind of the occulted place; the record entry does that before calling it.
std::vector<OccultationResult<OccultationEventData>> OccultationQueries::searchOccultation(
    Date t0, Date t1, const Place& occulted, const Place& occulting, CelestiodeticFrameProperty<double> ellipsoid,
    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models)
{
    // Refraction is removed once here, so the minima, contacts and body data all use the same
    // airless models.
    const AppliedModel airless = models.selectAirlessModels();
    return createOccultationSearch(engine(), occulted, occulting, ellipsoid, std::move(frame), airless)
        .search(t0, t1, accuracy);
}

// The target is not passed in: it follows from the observer's place, whose ellipsoid carries the
// body.
std::vector<OccultationResult<OccultationEventDataLocal>> OccultationQueries::searchOccultation(
    Date t0, Date t1, const Place& occulted, const Place& occulting, const Observer& observer,
    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> position;
    // Only the ellipsoid of this position is used below; the observer itself is handed to the
    // search unchanged.
    getPosCelestiodetic(observer.getPlace(), engine().getDataManager(), position);
    return createOccultationSearch(engine(), occulted, occulting, position.ellipsoid, std::move(frame), airless)
        .search(t0, t1, accuracy, observer);
}

// Same search as searchOccultation, with each result's contact list turned into a record keyed by
// contact code.
std::vector<Occultation<Date, OccultationEventData>> OccultationQueries::getOccultation(
    Date t0, Date t1, const Place& occulted, const Place& occulting, CelestiodeticFrameProperty<double> ellipsoid,
    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models)
{
    // Checked before the search, so an unsuitable occulted place is dealt with before any
    // ephemeris work.
    occulted.checkStarOrCenterBody(kOccultedName);
    return internal::occultationRecords(searchOccultation(t0, t1, occulted, occulting, ellipsoid, accuracy, std::move(frame), models));
}

std::vector<Occultation<Date, OccultationEventDataLocal>> OccultationQueries::getOccultation(
    Date t0, Date t1, const Place& occulted, const Place& occulting, const Observer& observer,
    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models)
{
    // The same precondition as for the search over the target; the occulting place is not checked
    // here.
    occulted.checkStarOrCenterBody(kOccultedName);
    return internal::occultationRecords(searchOccultation(t0, t1, occulted, occulting, observer, accuracy, std::move(frame), models));
}

} // namespace ambrix
