#include "astro/solareclipse/solareclipse.h"

#include "astro/solareclipse/solareclipsemodel.h"
#include "engine/ambrix.h"
#include "phenomena/searcheventlocalzero.h"
#include "timescale/ut1mttmodels.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numeric>

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;
using Radians = BesselPlaneEclipse::Radians;

// The contact windows and the sampling step of the zero search.
const ScalarQuantity<double, Day> kWindow(4.0 / 24.0, Day());
const ScalarQuantity<double, Day> kStep(0.02, Day());
const ScalarQuantity<double, Day> kNoSkip(0.0, Day());

bool isBeforeGreatest(EclipseEvent event) { return static_cast<int>(event) < 5; }

ScalarQuantity<double, Day> toleranceOf(ScalarQuantity<double, Second> accuracy)
{
    return ScalarQuantity<double, Day>(accuracy.data() / 86400.0, Day());
}

// The task of event with its window on the side of the greatest eclipse.
template <class Value, class F, class Check>
internal::EclipseContactTask<Value> taskOf(EclipseEvent event, const Date& greatest, F function, Check check)
{
    const Date t0 = isBeforeGreatest(event) ? greatest - kWindow : greatest;
    const Date t1 = isBeforeGreatest(event) ? greatest : greatest + kWindow;
    return {event, t0, t1, std::move(function), std::move(check)};
}

template <class Value>
std::vector<EclipseContact> searchContacts(const std::optional<execution::parallel_policy>& policy,
                                           const std::vector<internal::EclipseContactTask<Value>>& tasks,
                                           ScalarQuantity<double, Day> tolerance)
{
    using Search = SearchEventLocalZero<double, EclipseEvent, Value, EclipseContact, ScalarQuantity<double, Day>, Date>;
    const std::function<EclipseContact(Date, EclipseEvent, Value)> toResult =
        Search::Functions::defaultConvertNoValueToResult;
    const std::function<double(Value)> toFloat = Search::Functions::defaultConvertToFloat;

    std::vector<EclipseContact> found;
    std::mutex mutex;
    const auto run = [&](std::size_t index) {
        const internal::EclipseContactTask<Value>& task = tasks[index];
        Search search(std::nullopt, tolerance);
        search.findSequential(task.event, task.t0, task.t1, kStep, kNoSkip,
                              typename Search::Functions{task.value, toResult, toFloat, task.check});
        const std::lock_guard<std::mutex> lock(mutex);
        found.insert(found.end(), search.getResult().begin(), search.getResult().end());
    };
    if (policy && execution::getConcurrency() > 1 && tasks.size() > 1) {
        std::vector<std::size_t> indices(tasks.size());
        std::iota(indices.begin(), indices.end(), std::size_t(0));
        forBockVector(*policy, indices, run);
    } else {
        for (std::size_t k = 0; k < tasks.size(); ++k)
            run(k);
    }
    return found;
}

} // namespace

const char* toString(SolarEclipseType type)
{
    switch (type) {
    case SolarEclipseType::NonCentralPartialEclipse: return "NonCentralPartialEclipse";
    case SolarEclipseType::NonCentralTotalEclipse: return "NonCentralTotalEclipse";
    case SolarEclipseType::NonCentralAnnularEclipse: return "NonCentralAnnularEclipse";
    case SolarEclipseType::NonCentralHybridEclipse: return "NonCentralHybridEclipse";
    case SolarEclipseType::CentralTotalEclipse: return "CentralTotalEclipse";
    case SolarEclipseType::CentralAnnularEclipse: return "CentralAnnularEclipse";
    case SolarEclipseType::CentralHybridEclipse: return "CentralHybridEclipse";
    case SolarEclipseType::ObserverPartialEclipse: return "ObserverPartialEclipse";
    case SolarEclipseType::ObserverTotalEclipse: return "ObserverTotalEclipse";
    case SolarEclipseType::ObserverAnnularEclipse: return "ObserverAnnularEclipse";
    default: return "";
    }
}

namespace internal {

std::vector<EclipseContact> searchEclipseContacts(const std::optional<execution::parallel_policy>& policy,
                                                  const std::vector<EclipseContactTask<double>>& tasks,
                                                  ScalarQuantity<double, Day> tolerance)
{
    return searchContacts(policy, tasks, tolerance);
}

std::vector<EclipseContact> searchEclipseContacts(const std::optional<execution::parallel_policy>& policy,
                                                  const std::vector<EclipseContactTask<Radians>>& tasks,
                                                  ScalarQuantity<double, Day> tolerance)
{
    return searchContacts(policy, tasks, tolerance);
}

} // namespace internal

SolarEclipseSearch::SolarEclipseSearch(Ambrix& engine_, Place source_, Place occulting_,
                                       CelestiodeticFrameProperty<double> ellipsoid_, Frame frame_,
                                       const AppliedModel& models_)
    : BesselPlaneEclipse(engine_, std::move(source_), std::move(occulting_), NaifIdBody(399), false, ellipsoid_,
                         frame_, models_)
{
}

double SolarEclipseSearch::penumbraOuter(Date t) const
{
    const auto [e, a] = computeElements(t);
    return evalDiscrimantContact(e, a, e.l1);
}

double SolarEclipseSearch::penumbraInner(Date t) const
{
    const auto [e, a] = computeElements(t);
    return evalDiscrimantContact(e, a, -e.l1);
}

double SolarEclipseSearch::umbraOuter(Date t) const
{
    const auto [e, a] = computeElements(t);
    return evalDiscrimantContact(e, a, std::abs(e.l2));
}

double SolarEclipseSearch::umbraInner(Date t) const
{
    const auto [e, a] = computeElements(t);
    return evalDiscrimantContact(e, a, -std::abs(e.l2));
}

double SolarEclipseSearch::central(Date t) const
{
    const auto [e, a] = computeElements(t);
    const double yScaled = e.y / a.rho1;
    return e.x * e.x + yScaled * yScaled - 1;
}

Radians SolarEclipseSearch::outerContact(Date t, const Observer& observer) const
{
    const auto [s, rM, rS] = computeLocalCircumstancesQuantities(t, observer);
    return Radians(s.data() - std::abs(rS.data() + rM.data()), Radian());
}

Radians SolarEclipseSearch::innerContact(Date t, const Observer& observer) const
{
    const auto [s, rM, rS] = computeLocalCircumstancesQuantities(t, observer);
    return Radians(s.data() - std::abs(rS.data() - rM.data()), Radian());
}

std::vector<EclipseContact> SolarEclipseSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy) const
{
    using E = EclipseEvent;
    const auto bind = [this](double (SolarEclipseSearch::*f)(Date) const) {
        return [this, f](Date t) { return (this->*f)(t); };
    };
    const std::function<int(double, double)> check = &BesselPlaneEclipse::checkSolution;
    const std::vector<internal::EclipseContactTask<double>> tasks{
        taskOf<double>(E::P1, greatest, bind(&SolarEclipseSearch::penumbraOuter), check),
        taskOf<double>(E::P4, greatest, bind(&SolarEclipseSearch::penumbraOuter), check),
        taskOf<double>(E::P2, greatest, bind(&SolarEclipseSearch::penumbraInner), check),
        taskOf<double>(E::P3, greatest, bind(&SolarEclipseSearch::penumbraInner), check),
        taskOf<double>(E::U1, greatest, bind(&SolarEclipseSearch::umbraOuter), check),
        taskOf<double>(E::U4, greatest, bind(&SolarEclipseSearch::umbraOuter), check),
        taskOf<double>(E::U2, greatest, bind(&SolarEclipseSearch::umbraInner), check),
        taskOf<double>(E::U3, greatest, bind(&SolarEclipseSearch::umbraInner), check),
        taskOf<double>(E::C1, greatest, bind(&SolarEclipseSearch::central), check),
        taskOf<double>(E::C2, greatest, bind(&SolarEclipseSearch::central), check),
    };
    std::vector<EclipseContact> found =
        internal::searchEclipseContacts(engine.getParallelPolicy(), tasks, toleranceOf(accuracy));
    found.emplace_back(greatest, E::Greatest);
    return found;
}

std::vector<EclipseContact> SolarEclipseSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                                         Observer observer) const
{
    using E = EclipseEvent;
    const auto outer = [this, observer](Date t) { return outerContact(t, observer); };
    const auto inner = [this, observer](Date t) { return innerContact(t, observer); };
    const std::function<int(Radians, Radians)> check = &BesselPlaneEclipse::checkSolutionRadian;
    const std::vector<internal::EclipseContactTask<Radians>> tasks{
        taskOf<Radians>(E::P1, greatest, outer, check),
        taskOf<Radians>(E::P4, greatest, outer, check),
        taskOf<Radians>(E::U1, greatest, inner, check),
        taskOf<Radians>(E::U4, greatest, inner, check),
    };
    std::vector<EclipseContact> found =
        internal::searchEclipseContacts(engine.getParallelPolicy(), tasks, toleranceOf(accuracy));
    found.emplace_back(greatest, E::Greatest);
    return found;
}

bool SolarEclipseSearch::isSolarEclipse(Date t, Observer observer) const
{
    return discsTouch(computeLocalCircumstancesQuantities(t, observer));
}

bool SolarEclipseSearch::discsTouch(const std::tuple<Radians, Radians, Radians>& quantities)
{
    const auto& [s, rM, rS] = quantities;
    // A comparison with NaN is false.
    return rM.data() + rS.data() >= s.data();
}

SolarEclipseType SolarEclipseSearch::getType(const std::vector<EclipseContact>& events, Observer observer) const
{
    return classifyLocal(events, [&](Date t) { return computeLocalCircumstancesQuantities(t, observer); });
}

SolarEclipseType
SolarEclipseSearch::classifyLocal(const std::vector<EclipseContact>& events,
                                  const std::function<std::tuple<Radians, Radians, Radians>(Date)>& quantitiesAt)
{
    std::map<EclipseEvent, Date> byEvent;
    for (const auto& [date, event] : events)
        byEvent.emplace(event, date);
    if (byEvent.empty())
        return SolarEclipseType::None;
    if (byEvent.count(EclipseEvent::U1) != 0) {
        const auto [s, rM, rS] = quantitiesAt(byEvent.at(EclipseEvent::Greatest));
        return rS.data() > rM.data() ? SolarEclipseType::ObserverAnnularEclipse
                                     : SolarEclipseType::ObserverTotalEclipse;
    }
    if (byEvent.count(EclipseEvent::P1) != 0)
        return SolarEclipseType::ObserverPartialEclipse;
    return SolarEclipseType::None;
}

bool SolarEclipseSearch::isOneEventAboveHorizon(const std::vector<EclipseLocalContact>& contacts)
{
    for (const EclipseLocalContact& contact : contacts)
        if (std::get<2>(contact).sun.azEl.cvalue<1>() > 0)
            return true;
    return false;
}

PosCelestiodetic<double, Radian, Radian, Km>
SolarEclipseSearch::getLocationOnSurfaceObserver(Date t, SolarEclipseType type, EclipseEvent event) const
{
    const auto [e, a] = computeElements(t);
    const double xi0 = e.x;
    const double eta0 = e.y / a.rho1;
    const int code = static_cast<int>(type);
    double xi = 0, eta = 0, zeta = 0;
    if (event == EclipseEvent::Greatest && code >= 1 && code <= 4) {
        const double theta = std::atan2(xi0, eta0);
        xi = std::sin(theta);
        eta = std::cos(theta);
    } else if (event == EclipseEvent::Greatest) {
        xi = xi0;
        eta = eta0;
        zeta = std::sqrt(1 - xi0 * xi0 - eta0 * eta0);
    } else if (event == EclipseEvent::C1 || event == EclipseEvent::C2) {
        xi = xi0;
        eta = eta0;
    } else {
        const double d = std::sqrt(xi0 * xi0 + eta0 * eta0);
        xi = xi0 / d;
        eta = eta0 / d;
    }
    return convertPosFundSystemToGeodetic(xi, eta, zeta, e, a);
}

EclipseEventData<EclipseEventBodyData> SolarEclipseSearch::getEventData(Date t, SolarEclipseType type,
                                                                        EclipseEvent event) const
{
    EclipseEventData<EclipseEventBodyData> data;
    data.location = getLocationOnSurfaceObserver(t, type, event);
    data.ut1mTT = models.getSafeUT1mTT().compute(t);
    using E = Unit::eUnit;
    const Angle<double> lon(Angle<double>::value_type(std::in_place_index<0>, data.location.cvalue<0>()),
                            UnitAngle(E::Rad));
    const Angle<double> lat(Angle<double>::value_type(std::in_place_index<0>, data.location.cvalue<1>()),
                            UnitAngle(E::Rad));
    const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> ground(
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(data.location.cvalue<2>(), UnitSignedDistance(E::Km))},
        data.location.ellipsoid);
    const Observer observer(Place(ground), frame);
    data.sun = getEventBodyData(t, source, observer);
    data.moon = getEventBodyData(t, occulting, observer);
    return data;
}

SolarEclipseSearch createSolarEclipseSearch(Ambrix& engine, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                            const AppliedModel& models)
{
    const Place moon = models.getSafeSolarEclipse().getCenterOfMoon();
    return SolarEclipseSearch(engine, Place(NaifIdBody(10)), moon, ellipsoid, std::move(frame), models);
}

} // namespace ambrix
