// The engine's meridian-transit queries: the position functions of a place
// and of the first point of Aries, the span and grid forms, the upper
// transits alone (also with their pooled stages handed to a caller's pool).
#include "base/place.h"
#include "config/appliedmodel.h"
#include "data/placegeodetic.h"
#include "engine/ambrix.h"
#include "engine/refraction.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/risesettransitshare.h"
#include "phenomena/splitrange.h"
#include "phenomena/transit.h"
#include "phenomena/transitsearchzero.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

namespace ambrix {

namespace {

using Time = JulianDay<double, TT>;
using Direction = Transit::Direction;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Brings an angle (rad) into [-pi, pi) by whole turns: 4.1416 becomes -2.1416, and pi itself
// becomes -pi. In this range a passage through zero is a small change between neighbouring dates,
// while the wrap is a jump of nearly a turn, so a search can tell them apart.
double wrapped(double angle)
{
    // An infinite angle would stay infinite after each subtraction and the loop would not end, so
    // non-finite values skip both loops and are returned as they came.
    if (std::isfinite(angle)) {
        while (angle < -kPi)
            angle += kTwoPi;
        while (angle >= kPi)
            angle -= kTwoPi;
    }
    return angle;
}

// The east longitude and the latitude (rad) of the observer's surface place.
std::pair<double, double> placeAngles(const Observer& observer, const DataManager& data)
{
    const PosCelestiodetic<double, Radian, Radian, Km> held = geodeticRadiansKm(observer.getPlace(), data);
    return {held.cvalue<0>(), held.cvalue<1>()};
}

// The observers a transit search serves: on the Earth, located by a geodetic
// position or by the prime meridian.
void checkTransitObserver(const Observer& observer)
{
    if (observer.getPlace().getNaifIdBody().getCode() != 399)
        throw std::runtime_error("The observer must be located on the Earth");
    // The two frames select the two longitude forms of the position functions below:
    // LocalCelestiodeticENU counts from the observer's own meridian, BodyFixed from the prime
    // meridian. Another frame would fall into the prime-meridian branch there, because those
    // functions only ask whether the frame is local.
    if (!(observer.getFrame() == Frame(BodyFixed{})) && !(observer.getFrame() == Frame(LocalCelestiodeticENU{})))
        throw std::runtime_error(
            "The observer must be located by a geodetic position or by the prime meridian of a body (BodyFixed Frame)");
}

// The angle added to the longitude for each kind, so that either kind is sought as a passage
// through zero. A kind outside the table makes at() throw std::out_of_range in the callers.
const std::map<TransitPhenomena, double>& soughtHourAngles()
{
    static const std::map<TransitPhenomena, double> table{{TransitPhenomena::UpperTransit, 0.0},
                                                          {TransitPhenomena::LowerTransit, kPi}};
    return table;
}

} // namespace

// The observer serves only the check here, since its place and frame are already built into
// position. The model configured in models does the search.
std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransitModel(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1,
    const std::function<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(JulianDay<double, TT>)>& position,
    Observer observer, TransitPhenomena kind, ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    checkTransitObserver(observer);
    return models.getSafeTransit().computeTransit(t0, t1, position, kind, precision, engine(), models);
}

std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransitImpl(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer, TransitPhenomena kind,
    ScalarQuantity<double, Radian> hourAngle, ScalarQuantity<double, Second> precision, const AppliedModel& models)
{
    return getTransitImpl(t0, t1, place, std::move(observer), kind, hourAngle, precision, models, nullptr);
}

// The dates come from a search on airless positions: observed gives the position, position turns
// it into a longitude that falls through zero at the sought hour angle, and the model finds the
// zeros. Refraction enters afterwards and alters the latitudes alone. The lambdas hold references
// to parameters and locals of this call, so they must not outlive it.
std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransitImpl(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer, TransitPhenomena kind,
    ScalarQuantity<double, Radian> hourAngle, ScalarQuantity<double, Second> precision, const AppliedModel& models,
    const ChunkStagesRunner* run)
{
    const AppliedModel airless = models.selectAirlessModels();
    const double h0 = hourAngle.data();
    const bool local = observer.getFrame() == Frame(LocalCelestiodeticENU{});
    // The airless positions a rise/set search of the same place has kept, when
    // its caller shares them.
    AirlessPositionShare* const share = local ? AirlessPositionShare::current(place, observer, airless) : nullptr;
    // The grid dates of a Transit-SearchZero search, the only ones worth
    // keeping for another search; none when pooled behind the rise/set
    // search, which keeps every grid date itself (a date both sample at once
    // is solved by each, to the same bits).
    const bool gridded = dynamic_cast<const TransitSearchZero*>(models.find<Transit>()) != nullptr;
    // The step and the shortest chunk are the model's own constants, so that the dates kept are
    // those the search will sample. With an empty set, positions are still read from the share but
    // none is added.
    const AirlessPositionShare::Dates grid =
        share && gridded && !run ? AirlessPositionShare::searchGrid(t0, t1, TransitSearchZero::kStepDays,
                                                                    TransitSearchZero::kShortestChunkDays)
                                 : AirlessPositionShare::Dates();
    const auto observed = [this, &place, &observer, &airless, share, &grid](Time t) {
        if (share == nullptr)
            return engine().getPos<double, Km>(t, place, observer, Km(), airless);
        AirlessPositionShare::Sample sample;
        // A sample may be held without its Cartesian position. It does not help here, so the
        // position is solved and, on a grid date, stored with the Cartesian part filled in.
        if (share->find(t, sample) && sample.hasCartesian)
            return Pos<double>(sample.cartesian, observer.getFrame());
        const Pos<double> pos = engine().getPos<double, Km>(t, place, observer, Km(), airless);
        AirlessPositionShare::Sample computed;
        if (grid.contains(t) && AirlessPositionShare::cartesianOf(pos, computed.cartesian)) {
            computed.hasCartesian = true;
            share->store(t, computed);
        }
        return pos;
    };
    const std::function<Direction(Time)> position = [this, &observer, observed, h0, local](Time t) {
        const Pos<double> pos = observed(t);
        Direction d;
        pos.getConvertTo(d);
        double lambda = d.template cvalue<0>();
        // In the local frame the longitude of d lies in the horizontal plane and is no hour angle,
        // so it is replaced; the latitude of d, the elevation, is kept. In the BodyFixed frame the
        // longitude already counts from the prime meridian and serves as it is.
        if (local) {
            PosCartesian<double, Km> c;
            pos.getConvertTo(c);
            const double phi = placeAngles(observer, engine().getDataManager()).second;
            const auto [e, n, u] = c.template cvalue<0>();
            // Turns north and up about the east axis by the latitude, so that x lies in the
            // equator plane on the observer's meridian. A body due south on the horizon at phi =
            // 0.5 has n = -1, u = 0 and x = 0.479, so lambda is 0; due north x is -0.479 and
            // lambda is pi, the lower meridian.
            const double x = -std::sin(phi) * n + std::cos(phi) * u;
            // The angle east of the meridian, opposite in sign to the hour angle and so falling as
            // the Earth turns. The distance cancels between the two arguments.
            lambda = std::atan2(e, x);
        }
        // For a lower transit h0 is pi: as lambda falls from -3.1 to -pi and on from +pi to 3.1,
        // the wrapped sum goes from 0.0416 to -0.0416, an ordinary passage through zero.
        return Direction(wrapped(h0 + lambda), d.template cvalue<1>());
    };
    std::vector<TransitEvent> events;
    if (run) {
        // getTransitModel with the stages of the search-zero model handed to run.
        checkTransitObserver(observer);
        // The cast is to a reference, so a configured model other than TransitSearchZero throws
        // std::bad_cast. This path does not pass through getTransitModel, hence the separate
        // observer check above.
        events = dynamic_cast<const TransitSearchZero&>(airless.getSafeTransit())
                     .computeTransit(t0, t1, position, kind, precision, engine(), *run);
    } else {
        events = getTransitModel(t0, t1, position, observer, kind, precision, airless);
    }
    if (models.refraction) {
        const Refraction& refraction = models.getSafeRefraction();
        for (TransitEvent& event : events) {
            // The refraction model works on zenith distances: a latitude of 0.5 gives z = 1.0708,
            // and if za came back as 1.0703 the event would carry 0.5005.
            const double z = kHalfPi - std::get<2>(event).data();
            const double za =
                refraction
                    .computeApparentFromTrue(ScalarQuantity<double, Radian>(z, Radian()), observer, engine(), models)
                    .data();
            const double e = kHalfPi - za;
            // A transit whose apparent elevation is negative keeps its airless latitude, and so
            // does one with a NaN result, since the comparison is then false.
            if (e >= 0)
                std::get<2>(event) = ScalarQuantity<double, Radian>(e, Radian());
        }
    }
    return events;
}

// The hour angle of the point of Aries is the sidereal time itself, so no position is solved and
// no share is used: the longitude h0 - theta is zero when the sidereal time equals h0.
std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                                 AriesPoint, Observer observer, TransitPhenomena kind,
                                                                 ScalarQuantity<double, Radian> hourAngle,
                                                                 ScalarQuantity<double, Second> precision,
                                                                 const AppliedModel& models)
{
    const double h0 = hourAngle.data();
    const bool local = observer.getFrame() == Frame(LocalCelestiodeticENU{});
    const std::function<Direction(Time)> position = [this, &observer, &models, h0, local](Time t) {
        double theta = engine().getGreenwichApparentSiderealTime(t, Radian(), models).data();
        if (local)
            theta += placeAngles(observer, engine().getDataManager()).first;
        // With h0 = 0 and theta = 7.0 the difference -7.0 wraps to -0.7168: the point passed the
        // meridian 0.7168 rad ago. The latitude is NaN, so events of this form carry only a date
        // and a kind.
        return Direction(wrapped(h0 - theta), std::numeric_limits<double>::quiet_NaN());
    };
    return getTransitModel(t0, t1, position, observer, kind, precision, models);
}

// Runs one search for each entry of kinds and merges the events by date. An empty list gives no
// events, and a kind listed twice gives its events twice.
template <class JD, class Target>
std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransit(JD t0, JD t1, Target target, Observer observer,
                                                             const std::vector<TransitPhenomena>& kinds,
                                                             ScalarQuantity<double, Second> precision,
                                                             const AppliedModel& models)
{
    const Place place(target);
    // The searches of the kinds sample the same positions at the same grid
    // dates: the later ones take them from the first, unless a caller's share
    // serves them already.
    std::optional<AirlessPositionShare> positions;
    // Declared after positions so that it is destroyed first: the scope must end before the share
    // it was built on.
    std::optional<AirlessPositionShare::Scope> sharing;
    if (kinds.size() > 1) {
        const AppliedModel airless = models.selectAirlessModels();
        if (!AirlessPositionShare::current(place, observer, airless)) {
            positions.emplace(place, observer, airless);
            sharing.emplace(*positions);
        }
    }
    std::vector<TransitEvent> events;
    for (TransitPhenomena kind : kinds) {
        const ScalarQuantity<double, Radian> h0(soughtHourAngles().at(kind), Radian());
        const auto found = getTransitImpl(t0, t1, place, observer, kind, h0, precision, models);
        events.insert(events.end(), found.begin(), found.end());
    }
    // The events were appended kind by kind, so upper and lower transits alternate by date only
    // after this sort.
    sortEventsByDate(events);
    return events;
}

// Passing the address of run selects the pooled branch of getTransitImpl, so the configured model
// must be TransitSearchZero.
std::vector<Ambrix::TransitEvent> RiseSetQueries::getUpperTransitPooled(JulianDay<double, TT> t0,
                                                                        JulianDay<double, TT> t1, const Place& place,
                                                                        Observer observer,
                                                                        ScalarQuantity<double, Second> precision,
                                                                        const AppliedModel& models,
                                                                        const ChunkStagesRunner& run)
{
    const ScalarQuantity<double, Radian> h0(soughtHourAngles().at(TransitPhenomena::UpperTransit), Radian());
    std::vector<TransitEvent> events =
        getTransitImpl(t0, t1, place, std::move(observer), TransitPhenomena::UpperTransit, h0, precision, models, &run);
    sortEventsByDate(events);
    return events;
}

template <class JD, class Target>
std::vector<TransitStatus<JD>> RiseSetQueries::getTransit(std::vector<JD> dates, Target target, Observer observer,
                                                          const std::vector<TransitPhenomena>& kinds,
                                                          ScalarQuantity<double, Second> precision,
                                                          const AppliedModel& models)
{
    // Without this, dates.size() - 1 would wrap round to a huge unsigned count, and front() would
    // have no element to refer to.
    if (dates.empty())
        return {};
    // One record for each interval between neighbouring dates: five dates give four records, a
    // single date none. The dates must ascend, because the first and the last are taken as the
    // span of the search.
    std::vector<TransitStatus<JD>> records(dates.size() - 1);
    const auto events = getTransit(dates.front(), dates.back(), target, observer, kinds, precision, models);
    getPhenomenaStatus(dates, events, records);
    return records;
}

template <class JD, class Target>
std::vector<Ambrix::TransitEvent> RiseSetQueries::getUpperTransit(JD t0, JD t1, Target target, Observer observer,
                                                                  ScalarQuantity<double, Second> precision,
                                                                  const AppliedModel& models)
{
    return getTransit(t0, t1, target, observer, {TransitPhenomena::UpperTransit}, precision, models);
}

template <class JD, class Target>
std::vector<TransitStatus<JD>> RiseSetQueries::getUpperTransit(std::vector<JD> dates, Target target, Observer observer,
                                                               ScalarQuantity<double, Second> precision,
                                                               const AppliedModel& models)
{
    return getTransit(std::move(dates), target, observer, {TransitPhenomena::UpperTransit}, precision, models);
}

// The template bodies are in this source file, so other files can link only to the combinations
// instantiated here; a new date or target type needs its own line.
template std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransit(JulianDay<double, TT>, JulianDay<double, TT>,
                                                                      NaifIdBody, Observer,
                                                                      const std::vector<TransitPhenomena>&,
                                                                      ScalarQuantity<double, Second>,
                                                                      const AppliedModel&);
template std::vector<Ambrix::TransitEvent> RiseSetQueries::getTransit(JulianDay<double, TT>, JulianDay<double, TT>,
                                                                      Place, Observer,
                                                                      const std::vector<TransitPhenomena>&,
                                                                      ScalarQuantity<double, Second>,
                                                                      const AppliedModel&);
template std::vector<TransitStatus<JulianDay<double, TT>>> RiseSetQueries::getTransit(
    std::vector<JulianDay<double, TT>>, Place, Observer, const std::vector<TransitPhenomena>&,
    ScalarQuantity<double, Second>, const AppliedModel&);
template std::vector<Ambrix::TransitEvent> RiseSetQueries::getUpperTransit(JulianDay<double, TT>, JulianDay<double, TT>,
                                                                           NaifIdBody, Observer,
                                                                           ScalarQuantity<double, Second>,
                                                                           const AppliedModel&);
template std::vector<TransitStatus<JulianDay<double, TT>>> RiseSetQueries::getUpperTransit(
    std::vector<JulianDay<double, TT>>, Place, Observer, ScalarQuantity<double, Second>, const AppliedModel&);

} // namespace ambrix
