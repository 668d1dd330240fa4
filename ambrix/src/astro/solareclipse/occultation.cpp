/*
 * Finds the occultations cast over a target body and describes each one. Sampled minima of the
 * elongation seen from the target's centre become candidates, and a shadow test followed by a
 * distance comparison confirms them. Contact solving, classification and the data of each contact
 * then follow in that order, because the type decides which ground point the greatest phase
 * receives. The ground point in turn becomes the observer from which the bodies are described. The
 * geometry is held by the search object and only read here, so the steps communicate through
 * dates, contacts and types.
 */
#include "astro/solareclipse/occultation.h"

#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/occultationmodel.h"
#include "engine/ambrix.h"
#include "timescale/ut1mttmodels.h"
#include "units/anglereduction.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ambrix {

namespace {

using Date = OccultationSearch::Date;
using Radians = BesselPlaneEclipse::Radians;
using E = EclipseEvent;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sampling steps of the elongation minima (days).
constexpr double kStepDefault = 3.5;
constexpr double kStepSatellite = 0.05;

// The star test comes first, so a body code is asked only of a place that is not a star.
bool isCode(const Place& place, int code) { return !place.isStar() && place.getNaifIdBody().getCode() == code; }

// Into [-pi, pi) by whole turns.
double centred(double angle) { return reduceIntoCenteredRange(angle, kTwoPi); }

} // namespace

const char* toString(OccultationType type)
{
    switch (type) {
    case OccultationType::None: return "None";
    case OccultationType::NonCentralPartialOccultation: return "NonCentralPartialOccultation";
    case OccultationType::NonCentralAnnularOccultation: return "NonCentralAnnularOccultation";
    case OccultationType::NonCentralTotalOccultation: return "NonCentralTotalOccultation";
    case OccultationType::CentralTotalOccultation: return "CentralTotalOccultation";
    case OccultationType::CentralAnnularOccultation: return "CentralAnnularOccultation";
    case OccultationType::ObserverPartialOccultation: return "ObserverPartialOccultation";
    case OccultationType::ObserverTotalOccultation: return "ObserverTotalOccultation";
    case OccultationType::ObserverAnnularOccultation: return "ObserverAnnularOccultation";
    }
    // Reached only by a value that matches none of the cases, such as an arbitrary integer cast to
    // the type.
    return "";
}

// The target is taken from the ellipsoid's own body, so the surface and the centre from which the
// minima are seen belong to the same body.
OccultationSearch::OccultationSearch(Ambrix& engine_, Place occulted_, Place occulting_,
                                     CelestiodeticFrameProperty<double> ellipsoid_, Frame frame_,
                                     const AppliedModel& models_)
    : BesselPlaneEclipse(engine_, std::move(occulted_), std::move(occulting_), ellipsoid_.body, false, ellipsoid_,
                         frame_, models_)
{
}

OccultationSearch createOccultationSearch(Ambrix& engine, const Place& occulted, const Place& occulting,
                                          CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                          const AppliedModel& models)
{
    // The index is tested before the body code is read. Only an occulting Moon is replaced, so
    // other occulting places do not need an occultation model, and an occulted Moon keeps the
    // place it was given.
    const bool moon = occulting.getPlace().index() == 0 && occulting.getNaifIdBody().getCode() == 301;
    const Place occultingPlace = moon ? models.getSafeOccultation().getCenterOfMoon() : occulting;
    return OccultationSearch(engine, occulted, occultingPlace, ellipsoid, std::move(frame), models);
}

ScalarQuantity<double, Day> OccultationSearch::getInitialStep() const
{
    // Either test can only shorten the step. A satellite passes through elongation minima at the
    // rhythm of its short revolution, and 3.5 days could step over several of them. The Moon is
    // exempt only in the occulting role: a star behind the Moon is sampled every 3.5 days.
    double step = kStepDefault;
    if (!sourceIsStar && Ambrix::isSatellite(source.getNaifIdBody()))
        step = kStepSatellite;
    if (!occulting.isStar() && Ambrix::isSatellite(occulting.getNaifIdBody()) &&
        occulting.getNaifIdBody().getCode() != 301)
        step = kStepSatellite;
    return ScalarQuantity<double, Day>(step, Day());
}

// ---- Over the target.

bool OccultationSearch::isOccultedFarther(Date t) const
{
    // A star counts as beyond any occulting body, so no distance is computed for it.
    if (sourceIsStar)
        return true;
    // Distances only, the same in every frame (BCRF axes: no rotation of date).
    const Observer centre(target, Frame(BCRF{}));
    const AppliedModel astrometric = models.selectAstrometricModels();
    PosLonLatDist<double, Radian, Radian, Km> occultingPos;
    PosLonLatDist<double, Radian, Radian, Km> occultedPos;
    engine.getPos(t, occulting, centre, astrometric, occultingPos);
    engine.getPos(t, source, centre, astrometric, occultedPos);
    // The comparison is strict: equal distances, or a distance that is not a number, reject the
    // candidate.
    return occultedPos.cvalue<2>() > occultingPos.cvalue<2>();
}

// The distances are computed only for dates that already pass the shadow test.
bool OccultationSearch::isOccultation(Date t) const { return isEclipse(t) && isOccultedFarther(t); }

std::vector<EclipseContact> OccultationSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy) const
{
    using internal::makeContactTask;
    // Builds a function of date whose roots are the contacts for one shadow radius. It captures
    // the object pointer and the radius function by value, so it stays usable after this helper
    // returns, and it recomputes the elements at each date, so the tasks share no intermediate
    // result.
    const auto discriminant = [this](double (*radius)(const BesselianElements&)) {
        return std::function<double(Date)>([this, radius](Date t) {
            const auto [e, a] = computeShadowElements(t);
            return evalDiscrimantContact(e, a, radius(e));
        });
    };
    const auto outer = discriminant([](const BesselianElements& e) { return e.l1; });
    // The sign of l2 is dropped here and forced negative for the inner contacts, so U1 and U4 use
    // the same outer radius, and U2 and U3 the same inner one, whichever sign l2 has.
    const auto umbraOuter = discriminant([](const BesselianElements& e) { return std::abs(e.l2); });
    const auto umbraInner = discriminant([](const BesselianElements& e) { return -std::abs(e.l2); });
    const std::function<double(Date)> central = [this](Date t) {
        const auto [e, a] = computeShadowElements(t);
        // Dividing y by rho1 turns the flattened limb into a unit circle. The function is negative
        // while the axis is inside it and zero on the limb: x = 0.6 with a scaled y of 0.8 gives
        // 0.36 + 0.64 - 1 = 0.
        const double yScaled = e.y / a.rho1;
        return e.x * e.x + yScaled * yScaled - 1;
    };
    const std::function<int(double, double)> check = &BesselPlaneEclipse::checkSolution;
    const std::vector<internal::EclipseContactTask<double>> tasks{
        makeContactTask<double>(E::P1, greatest, outer, check),
        makeContactTask<double>(E::P4, greatest, outer, check),
        makeContactTask<double>(E::U1, greatest, umbraOuter, check),
        makeContactTask<double>(E::U4, greatest, umbraOuter, check),
        makeContactTask<double>(E::U2, greatest, umbraInner, check),
        makeContactTask<double>(E::U3, greatest, umbraInner, check),
        makeContactTask<double>(E::C1, greatest, central, check),
        makeContactTask<double>(E::C2, greatest, central, check),
    };
    return internal::contactsAroundGreatest(engine.getParallelPolicy(), greatest, tasks, accuracy);
}

// Works on the contact codes alone and leaves the geometry to the given test. C1 outranks U1,
// which outranks P1, and the total types are provisional until the annularity test has run.
OccultationType OccultationSearch::classify(const std::vector<EclipseContact>& contacts,
                                            const std::function<bool(Date, EclipseEvent)>& isAnnularAt)
{
    using T = OccultationType;
    const std::map<EclipseEvent, Date> byCode = internal::firstPerCode(contacts);
    if (byCode.empty())
        return T::None;
    T base = T::None;
    if (byCode.count(E::C1) != 0)
        base = T::CentralTotalOccultation;
    else if (byCode.count(E::U1) != 0)
        base = T::NonCentralTotalOccultation;
    else
        return byCode.count(E::P1) != 0 ? T::NonCentralPartialOccultation : T::None;
    // Annular only when every instant tested (the greatest phase, U1 and U4
    // found) shows the occulted body larger; a missing contact is not tested.
    const internal::Annularity annular = internal::annularityAtFound(byCode, isAnnularAt);
    // One tested instant that is not annular keeps the total type: annular at U1 and U4 but total
    // at the greatest phase stays total.
    if (annular.all && annular.any)
        return base == T::CentralTotalOccultation ? T::CentralAnnularOccultation : T::NonCentralAnnularOccultation;
    return base;
}

// Breaks a circle: the annularity test needs a ground point, which needs a type, which is what is
// being sought. A provisional total type is enough, because the ground point depends only on
// whether the type is among the non-central ones.
OccultationType OccultationSearch::getType(const std::vector<EclipseContact>& contacts) const
{
    // The ground point of the greatest phase depends on whether C1 was found.
    const OccultationType base = internal::firstPerCode(contacts).count(E::C1) != 0
                                     ? OccultationType::CentralTotalOccultation
                                     : OccultationType::NonCentralTotalOccultation;
    return classify(contacts, [&](Date t, EclipseEvent event) { return isAnnular(t, base, event); });
}

bool OccultationSearch::isAnnular(Date t, OccultationType type, EclipseEvent event) const
{
    // A star has no body radius to compare, so its occultations keep the total types.
    if (sourceIsStar)
        return false;
    const PosCelestiodetic<double, Radian, Radian, Km> point = getLocationOnSurfaceObserver(t, type, event);
    // The shadow axis can miss the ellipsoid, leaving no place to look from. The answer is then
    // false, which counts against annular.
    if (std::isnan(point.cvalue<0>()) || std::isnan(point.cvalue<1>()))
        return false;
    const Observer ground(internal::groundPlaceOf(point), Frame(LocalCelestiodeticENU{}));
    const double occultingRadius =
        engine.getAppAngularRadius(t, occulting, ground, Radian(), Axis::Equatorial, models).data();
    // The occulted place is rebuilt from its body code, whereas the occulting place is used as it
    // stands, including a replaced centre of the Moon.
    const double occultedRadius =
        engine.getAppAngularRadius(t, Place(source.getNaifIdBody()), ground, Radian(), Axis::Equatorial, models)
            .data();
    // Equal radii count as total.
    return occultedRadius > occultingRadius;
}

PosCelestiodetic<double, Radian, Radian, Km>
OccultationSearch::getLocationOnSurfaceObserver(Date t, OccultationType type, EclipseEvent event) const
{
    // Relies on the numeric values of the enumeration: 1 to 3 are the non-central types, for which
    // the greatest phase takes the limb point nearest the axis. Renumbering the types would
    // silently move that point.
    const int code = static_cast<int>(type);
    return internal::contactGroundPoint(*this, t, event, code >= 1 && code <= 3);
}

// The location must be computed first, since the observer for the three body records and for the
// elongation is built from it.
OccultationEventData OccultationSearch::getEventData(Date t, OccultationType type, EclipseEvent event) const
{
    OccultationEventData data;
    data.location = getLocationOnSurfaceObserver(t, type, event);
    data.ut1mTT = models.getSafeUT1mTT().compute(t);
    const Observer observer(internal::groundPlaceOf(data.location), frame);
    data.sun = getEventBodyData(t, Place(NaifIdBody(10)), observer);
    data.occultedBody = getEventBodyData(t, source, observer);
    data.occultingBody = getEventBodyData(t, occulting, observer);
    // Without a valid location the elongation is stored as not a number instead of being requested
    // from the engine.
    data.bodiesElongation = isValidLocation(observer)
                                ? engine.getElongation(t, source, occulting, observer, DegreeRaw<8>(), models)
                                : Deg360(kNaN, DegreeRaw<8>());
    return data;
}

// Turns the angle by half a turn away from zero, so the result lies outside [-pi, pi): 1 becomes
// about 4.14 and -1 about -4.14. Callers that need a centred angle must reduce it, as getCuspAngle
// does.
ScalarQuantity<double, Radian> OccultationSearch::defectOfSubSolarAngle(ScalarQuantity<double, Radian> p)
{
    const double x = p.data();
    return ScalarQuantity<double, Radian>(x < 0 ? x - kPi : x + kPi, Radian());
}

OccultationEventBodyData OccultationSearch::getEventBodyData(Date t, const Place& place,
                                                             const Observer& observer) const
{
    OccultationEventBodyData data;
    // Assigns only the inherited part of the record; the fields added for occultations keep their
    // initial state until set below.
    static_cast<EclipseEventBodyData&>(data) = BesselPlaneEclipse::getEventBodyData(t, place, observer);
    const bool sun = isCode(place, 10);
    const bool moon = isCode(place, 301);
    const Place& at = observer.getPlace();
    // Runs before the location check because the magnitude is seen from the Earth's centre, so it
    // does not need a valid ground point.
    if (!sun && !moon && !at.isStar() && at.getNaifIdBody().getCode() == 399) {
        // A body without a magnitude law (an asteroid without one) keeps no
        // magnitude instead of ending the whole search.
        try {
            data.magnitude =
                engine.getAppMagnitude(t, place, Observer(NaifIdBody(399), Frame(BCRF{})), models);
        } catch (const std::runtime_error&) {
            data.magnitude.reset();
        }
    }
    // The Sun stops here too: it has no phase lit by itself and no elongation from itself.
    if (!isValidLocation(observer) || sun)
        return data;
    if (!place.isStar()) {
        const NaifIdBody body = place.getNaifIdBody();
        data.illuminatedFraction = engine.getIlluminatedFraction(t, body, observer, models);
        try {
            data.defectIlluminationPositionAngle =
                defectOfSubSolarAngle(engine.getSubSolarPointPositionAngle(t, body, observer, Radian(), models));
        } catch (const std::runtime_error&) {
            // The field stays empty, which getCuspAngle later turns into an angle that is not a
            // number.
            data.defectIlluminationPositionAngle.reset();
        }
    }
    data.solarElongation = engine.getElongation(t, place, Place(NaifIdBody(10)), observer, DegreeRaw<8>(), models);
    return data;
}

// Measures the point from the nearer cusp, the cusps lying a quarter turn either side of the
// defect direction. With the defect at 0 degrees, position angle 330 gives 60 N, 30 gives 60 S and
// 200 gives -70 N.
CuspAngle OccultationSearch::getCuspAngle(const OccultationEventBodyData& body, Deg360 positionAngle)
{
    // Without a defect of illumination there is no cusp: the angle is not a
    // number, as for a defect that is not finite.
    const double defect =
        body.defectIlluminationPositionAngle ? body.defectIlluminationPositionAngle->data() : kNaN;
    const double pa = positionAngle.data();
    // The letter S only fills the record here; the angle that is not a number marks the result as
    // undefined.
    if (!std::isfinite(defect) || !std::isfinite(pa))
        return {ScalarQuantity<double, Radian>(kNaN, Radian()), 'S'};
    const double d = centred(defect);
    // Picks the cusp whose direction falls in [-pi/2, pi/2), the northern one: a defect at 120
    // degrees gives 30, and one at -120 gives -30.
    const double dn = d >= 0 ? d - kHalfPi : d + kHalfPi;
    const double theta = centred(reduceIntoPositiveRange(pa, 360.0) * (kPi / 180.0));
    const double c = centred(theta - d);
    const double b = centred(theta - dn);
    const bool north = std::abs(b) <= kHalfPi;
    // Beyond a quarter turn from the northern cusp the southern one is nearer, so the supplement
    // is taken and the size never exceeds pi/2.
    const double magnitude = north ? std::abs(b) : kPi - std::abs(b);
    // Positive within a quarter turn of the defect direction, on the dark side, and negative on
    // the bright side.
    const double angle = std::abs(c) <= kHalfPi ? magnitude : -magnitude;
    return {ScalarQuantity<double, Radian>(angle, Radian()), north ? 'N' : 'S'};
}

std::vector<OccultationResult<OccultationEventData>>
OccultationSearch::search(Date start, Date end, ScalarQuantity<double, Second> accuracy) const
{
    using Result = OccultationResult<OccultationEventData>;
    const Observer centre(target, frame);
    const std::vector<Date> minima = internal::elongationMinima(engine, start, end, occulting, source, centre,
                                                                getInitialStep(), accuracy, models);
    // The callbacks supply the stages for each minimum: confirm, solve contacts, classify,
    // describe, assemble. They use this object through its pointer, so it must outlive the call.
    return internal::searchCandidates<Result, OccultationType, OccultationEventData>(
        engine.getParallelPolicy(), minima, [this](Date t) { return isOccultation(t); },
        [this, accuracy](Date t) { return getEvent(t, accuracy); },
        [this](const std::vector<EclipseContact>& contacts) { return getType(contacts); },
        [this](Date t, OccultationType type, EclipseEvent event) { return getEventData(t, type, event); },
        [this](Date, OccultationType type, std::vector<std::tuple<EclipseEvent, Date, OccultationEventData>> triples) {
            // The durations must be read before the contacts are moved into the result on the next
            // line.
            const SolarEclipseDurations durations = internal::contactDurations(triples);
            return std::optional<Result>(Result(type, std::move(triples), durations, physicalData));
        });
}

} // namespace ambrix
