// The lunar eclipses seen from the Earth's centre: the shadow quantities, the
// contacts of one eclipse (Ambrix::getLunarEclipseEvent) and the search over
// a span with the circumstances of every contact (Ambrix::searchLunarEclipse),
// and those eclipses as records (Ambrix::getLunarEclipse).
#include "astro/lunareclipsesteps.h"

#include "astro/eclipseshortcuts.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "base/evaluationmemo.h"
#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/position.h"
#include "phenomena/extremumphenomena.h"
#include "phenomena/extremumsearch.h"
#include "phenomena/searcheventlocalminmax.h"
#include "phenomena/searcheventlocalzero.h"
#include "phenomena/splitrange.h"
#include "timescale/ut1mttmodels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace ambrix {

namespace {

using Time = internal::LunarTime;
using Radians = internal::LunarRadians;
using Days = ScalarQuantity<double, Day>;
using ContactResult = std::tuple<Time, LunarEclipseEvent>;
using ContactSearch = SearchEventLocalZero<double, LunarEclipseEvent, Radians, ContactResult, Days, Time>;

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kCandidateStepDays = 3.5;
// A maximum of elongation whose shadow-axis distance (180 degrees less the
// elongation) exceeds this is no eclipse: the penumbra's radius and the
// Moon's never add up to 1.7 degrees, so its shadow quantities are skipped.
constexpr double kNoEclipseAxisDegrees = 3.0;
// A maximum of elongation that cannot come within this of the shadow axis is
// not refined: over 1.7 degrees no eclipse is classified.
constexpr double kHopelessAxisDegrees = 2.0;
// Above the rate of the Moon's elongation from the Sun seen from the Earth's
// centre (degrees per day): the Moon's geocentric motion stays under 16.5
// degrees per day, the Sun's under 1.1, and light time and aberration change
// the rate by far less than a degree per day.
constexpr double kElongationRateDegreesPerDay = 20.0;
// Above the second derivative (degrees per day squared) of the Moon's
// geometric geocentric latitude over the mean ecliptic of J2000 plus the
// Sun's: at most 0.364 over 1960-2059 on DE405
// (tests/astro/lunareclipse/reference/check_latitude_curvature.py), about the
// inclination, 5.3 degrees at most, times the square of the Moon's rate in
// its argument of latitude, 0.25 radian a day at most.
constexpr double kLatitudeCurvatureDegreesPerDay2 = 0.5;
// Above the angle by which the apparent positions of the Moon and the Sun
// (airless) can move the Moon's distance from the antisolar point away from
// the geometric one: twice the annual aberration (20.6 arcseconds) and the
// Moon's motion over its light time (under an arcsecond), in degrees.
constexpr double kApparentShiftDegrees = 0.02;
// The latitudes are compared while a bracket is wider than this (days):
// below it the curvature term is under 0.004 degree, and a maximum whose
// latitudes have not kept it off the axis by then lies within that of their
// bound, so each further date would cost its latitudes for no drop.
constexpr double kLatitudeBracketDays = 0.25;
// The obliquity of the ecliptic of J2000 (84381.406 arcseconds), radians.
constexpr double kObliquityJ2000 = 0.40909262775014904;
// Above the rate of every contact function (degrees per day): the axis
// distance changes at most at the sum of the angular speeds of the Moon's and
// the Sun's apparent directions from the Earth's centre, the geometric ones
// under 16.5 and 1.1 degrees per day, light time, aberration and deflection
// changing them by under 0.1 (the annual aberration's 20.5 arcseconds turn
// with the Earth's velocity and the body's direction, a few thousandths of a
// degree per day); and the radii and parallaxes of the Moon and the Sun
// change by under 0.1 degree per day (the Moon's distance by at most 2 per
// cent a day: 0.03 degree per day of its enlarged parallax and radius, under
// 1.04 and 0.28 degree). Over 1960-2059 on DE405 the speeds reach 15.34 and
// 1.02, the radius and parallax 0.021
// (tests/astro/lunareclipse/reference/check_contact_rate.py).
constexpr double kContactRateDegreesPerDay = 16.5 + 1.1 + 0.1 + 0.1;
constexpr double kContactStepDays = 0.02;
constexpr double kContactWindowDays = 4.0 / 24.0;
constexpr double kWgs84Radius = 6378.137;
constexpr double kWgs84Flattening = 0.0033528106647474805;

Radians radians(double value) { return Radians(value, Radian()); }

VectorND<double, 3> vectorOf(const PosCartesian<double, Km>& p) { return {{p.x(), p.y(), p.z()}}; }

bool isOuterContact(LunarEclipseEvent kind)
{
    return kind == LunarEclipseEvent::P1 || kind == LunarEclipseEvent::U1 || kind == LunarEclipseEvent::U4 ||
           kind == LunarEclipseEvent::P2;
}

bool isBeforeLunarGreatest(LunarEclipseEvent kind) { return static_cast<int>(kind) < 3; }

} // namespace

namespace internal {

OccurenceQuantities makeOccurenceQuantities(const PosCartesian<double, Km>& moon, const PosCartesian<double, Km>& sun,
                                            LunarRadians moonRadius, LunarRadians sunRadius,
                                            LunarRadians moonParallax, LunarRadians sunParallax)
{
    const double nm = std::sqrt(moon.x() * moon.x() + moon.y() * moon.y() + moon.z() * moon.z());
    const double ns = std::sqrt(sun.x() * sun.x() + sun.y() * sun.y() + sun.z() * sun.z());
    const double c0 =
        (moon.x() / nm) * (sun.x() / ns) + (moon.y() / nm) * (sun.y() / ns) + (moon.z() / nm) * (sun.z() / ns);
    const double c = c0 < -1.0 ? -1.0 : (c0 > 1.0 ? 1.0 : c0);
    OccurenceQuantities q;
    q.axisDistance = radians(kPi - std::acos(c));
    q.moonRadius = moonRadius;
    q.sunRadius = sunRadius;
    q.enlargedMoonParallax = radians(kMoonParallaxEnlargement * moonParallax.data());
    q.sunParallax = sunParallax;
    q.umbraRadius = radians(q.enlargedMoonParallax.data() + q.sunParallax.data() - q.sunRadius.data());
    q.penumbraRadius = radians(q.enlargedMoonParallax.data() + q.sunParallax.data() + q.sunRadius.data());
    return q;
}

LunarShadowSetting::LunarShadowSetting(Ambrix& engine_, Frame frame_, const AppliedModel& models)
    : engine(engine_), frame(frame_), airless(models.selectAirlessModels()),
      astrometric(models.selectAstrometricModels()),
      moonRadius(engine_.getPosEphProvider().getBodyRadius(NaifIdBody(301), Axis::Equatorial)),
      sunRadius(engine_.getPosEphProvider().getBodyRadius(NaifIdBody(10), Axis::Equatorial)),
      earthRadius(engine_.getPosEphProvider().getBodyRadius(NaifIdBody(399), Axis::Equatorial))
{
}

namespace {

// The quantities with every position asked on its own: the Moon's and the
// Sun's light time solved once for the apparent position and again for the
// astrometric distance.
OccurenceQuantities occurenceQuantitiesInFull(const LunarShadowSetting& setting, LunarTime date,
                                              OccurencePositions& positions)
{
    Ambrix& engine = setting.engine;
    const Observer geocentre(NaifIdBody(399), setting.frame);
    const PosCartesian<double, Km> moon =
        engine.getPos(date, Place(NaifIdBody(301)), geocentre, Km(), setting.airless).getCartesianKm();
    const PosCartesian<double, Km> sun =
        engine.getPos(date, Place(NaifIdBody(10)), geocentre, Km(), setting.airless).getCartesianKm();
    // getAppAngularRadius and getEquatorialHorizontalParallax with the radii
    // and the astrometric selection taken once.
    const LunarRadians moonRadius = getAppAngularRadius(engine, date, Place(NaifIdBody(301)), geocentre, Radian(),
                                                        setting.moonRadius, setting.astrometric);
    const LunarRadians sunRadius = getAppAngularRadius(engine, date, Place(NaifIdBody(10)), geocentre, Radian(),
                                                       setting.sunRadius, setting.astrometric);
    const Place earth(NaifIdBody(399));
    const LunarRadians moonParallax =
        getAppAngularRadius(engine, date, earth, Observer(NaifIdBody(301), Frame(BCRF{})), Radian(),
                            setting.earthRadius, setting.astrometric);
    const LunarRadians sunParallax = getAppAngularRadius(engine, date, earth, Observer(NaifIdBody(10), Frame(BCRF{})),
                                                         Radian(), setting.earthRadius, setting.astrometric);
    positions = {moon, sun};
    return makeOccurenceQuantities(moon, sun, moonRadius, sunRadius, moonParallax, sunParallax);
}

// The apparent radius getAppAngularRadius gives from the astrometric position p.
LunarRadians apparentRadius(ScalarQuantity<double, Km> radius, const PosCartesian<double, Km>& p)
{
    const VectorND<double, 3> v = vectorOf(p);
    return radians(std::asin(radius.data() / std::sqrt(dot(v, v))));
}

} // namespace

OccurenceQuantities computeOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date)
{
    OccurencePositions positions;
    return computeOccurenceQuantities(setting, date, positions);
}

OccurenceQuantities computeOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date,
                                               OccurencePositions& positions)
{
    if (!isEclipseSearchShortcuts())
        return occurenceQuantitiesInFull(setting, date, positions);
    // The Moon's and the Sun's apparent positions and astrometric distances
    // from one light-time solution each (getPosWithAstrometric: the bits
    // of the separate calls); the parallaxes are seen from the Moon and the
    // Sun, other solutions.
    Ambrix& engine = setting.engine;
    const Observer geocentre(NaifIdBody(399), setting.frame);
    PosCartesian<double, Km>& moon = positions.moon;
    PosCartesian<double, Km>& sun = positions.sun;
    PosCartesian<double, Km> moonAstrometric, sunAstrometric;
    getPosWithAstrometric(engine, date, Place(NaifIdBody(301)), geocentre, setting.airless, moon, moonAstrometric);
    getPosWithAstrometric(engine, date, Place(NaifIdBody(10)), geocentre, setting.airless, sun, sunAstrometric);
    const LunarRadians moonRadius = apparentRadius(setting.moonRadius, moonAstrometric);
    const LunarRadians sunRadius = apparentRadius(setting.sunRadius, sunAstrometric);
    const Place earth(NaifIdBody(399));
    const LunarRadians moonParallax =
        getAppAngularRadius(engine, date, earth, Observer(NaifIdBody(301), Frame(BCRF{})), Radian(),
                            setting.earthRadius, setting.astrometric);
    const LunarRadians sunParallax = getAppAngularRadius(engine, date, earth, Observer(NaifIdBody(10), Frame(BCRF{})),
                                                         Radian(), setting.earthRadius, setting.astrometric);
    return makeOccurenceQuantities(moon, sun, moonRadius, sunRadius, moonParallax, sunParallax);
}

OccurenceQuantities computeOccurenceQuantities(Ambrix& engine, LunarTime date, Frame frame,
                                               const AppliedModel& models)
{
    return computeOccurenceQuantities(LunarShadowSetting(engine, frame, models), date);
}

std::optional<LunarEclipseType> classifyLunarEclipse(const OccurenceQuantities& q)
{
    const double d = q.axisDistance.data();
    const double rM = q.moonRadius.data();
    if (d < q.umbraRadius.data() - rM)
        return LunarEclipseType::Total;
    if (d < q.umbraRadius.data() + rM)
        return LunarEclipseType::Partial;
    if (d < q.penumbraRadius.data() + rM)
        return LunarEclipseType::Penumbral;
    return std::nullopt;
}

bool isTotalPenumbral(const OccurenceQuantities& q)
{
    const double rM = q.moonRadius.data();
    return q.penumbraRadius.data() - q.umbraRadius.data() > 2 * rM &&
           q.penumbraRadius.data() > q.axisDistance.data() + rM;
}

LunarRadians evaluateContactFunction(LunarContactFunction function, const OccurenceQuantities& q)
{
    const double d = q.axisDistance.data();
    const double rM = q.moonRadius.data();
    switch (function) {
    case LunarContactFunction::Penumbral: return radians(d - rM - q.penumbraRadius.data());
    case LunarContactFunction::UmbralOuter: return radians(d - rM - q.umbraRadius.data());
    case LunarContactFunction::UmbralInner: return radians(d + rM - q.umbraRadius.data());
    }
    return radians(std::numeric_limits<double>::quiet_NaN());
}

int checkLunarEclipseContact(LunarRadians y0, LunarRadians y1)
{
    const double a = y0.data();
    const double b = y1.data();
    if (a == 0)
        return 2;
    if (a < 0)
        return b > 0 ? 1 : 0;
    if (a > 0)
        return b < 0 ? 1 : 0;
    return 0;
}

std::vector<std::pair<LunarEclipseEvent, LunarContactFunction>> lunarEclipseContactTasks(LunarEclipseType type)
{
    using E = LunarEclipseEvent;
    using F = LunarContactFunction;
    const std::vector<std::pair<E, F>> penumbral{{E::P1, F::Penumbral}, {E::P2, F::Penumbral}};
    const std::vector<std::pair<E, F>> umbral{{E::U1, F::UmbralOuter}, {E::U4, F::UmbralOuter}};
    const std::vector<std::pair<E, F>> inner{{E::U2, F::UmbralInner}, {E::U3, F::UmbralInner}};
    std::vector<std::pair<E, F>> tasks;
    switch (type) {
    case LunarEclipseType::Total: tasks.insert(tasks.end(), inner.begin(), inner.end()); [[fallthrough]];
    case LunarEclipseType::Partial: tasks.insert(tasks.end(), umbral.begin(), umbral.end()); [[fallthrough]];
    case LunarEclipseType::Penumbral:
    case LunarEclipseType::TotalPenumbral: tasks.insert(tasks.end(), penumbral.begin(), penumbral.end()); break;
    }
    return tasks;
}

std::vector<std::tuple<LunarTime, LunarEclipseEvent>>
findLunarEclipseContacts(const std::optional<execution::parallel_policy>& policy, LunarTime tg, LunarEclipseType type,
                         ScalarQuantity<double, Day> tolerance, const LunarContactFunctions& functions,
                         double rateRadiansPerDay, const LunarContactClearances& clearances)
{
    const auto tasks = lunarEclipseContactTasks(type);
    // One search object for every task: the windows are shorter than the
    // span the framework splits, so each task runs on the thread given it.
    ContactSearch search(policy, tolerance);
    // With a rate, the grazing test's shortcuts too (each function a
    // function of the date alone): the same contacts, bit for bit.
    search.setGrazingShortcuts(rateRadiansPerDay > 0);
    search.setGrazingClearance(rateRadiansPerDay > 0);
    using F = ContactSearch::Functions;
    const std::function<ContactResult(Time, LunarEclipseEvent, Radians)> toResult = &F::defaultConvertNoValueToResult;
    const std::function<double(Radians)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Radians, Radians)> check = &checkLunarEclipseContact;
    const Days step(kContactStepDays, Day());
    const Days noSkip(0.0, Day());
    const Days window(kContactWindowDays, Day());

    // An event value is a zero of the function: a sample x lies |x| from it.
    const auto distance = [](double x) { return std::fabs(x); };
    const auto runTask = [&](std::size_t index) {
        const auto& [kind, function] = tasks[index];
        const F f{functions[static_cast<std::size_t>(function)], toResult, toFloat, check};
        const Time t0 = isBeforeLunarGreatest(kind) ? tg - window : tg;
        const Time t1 = isBeforeLunarGreatest(kind) ? tg : tg + window;
        const std::function<double(LunarTime)>& clear = clearances[static_cast<std::size_t>(function)];
        if (clear)
            search.findSequentialBounded(kind, t0, t1, step, noSkip, f, rateRadiansPerDay, distance,
                                         [&clear](const Time& t) { return clear(t); });
        else
            search.findSequentialBounded(kind, t0, t1, step, noSkip, f, rateRadiansPerDay, distance,
                                         ContactSearch::noClearance);
    };
    if (policy && tasks.size() > 1 && execution::getConcurrency() >= 2) {
        std::vector<std::size_t> blocks(tasks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = i;
        forBockVector(*policy, blocks, runTask);
    } else {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            runTask(i);
    }
    std::vector<ContactResult> contacts = search.getResult();
    contacts.emplace_back(tg, LunarEclipseEvent::Greatest);
    return contacts;
}

double lunarEclipsePositionAngle(LunarEclipseEvent kind, double alphaS, double deltaS, double alphaM, double deltaM)
{
    const double alpha0 = alphaS + kPi;
    const double delta0 = -deltaS;
    const double delta = alphaM - alpha0;
    double p = std::atan2(std::cos(deltaM) * std::sin(delta),
                          std::sin(deltaM) * std::cos(delta0) - std::sin(delta0) * std::cos(deltaM) * std::cos(delta));
    if (isOuterContact(kind))
        p += kPi;
    double degrees = p * kDegreesPerRadian;
    if (std::isfinite(degrees)) {
        while (degrees < 0)
            degrees += 360.0;
        while (degrees >= 360.0)
            degrees -= 360.0;
    }
    return degrees;
}

PosCelestiodetic<double, Radian, Radian, Km> lunarEclipseZenith(const VectorND<double, 3>& moonBodyFixed)
{
    std::tuple<double, double, double> geodetic;
    convertCartesianToCelestiodetic(PosCartesian<double, Km>(moonBodyFixed[0], moonBodyFixed[1], moonBodyFixed[2]),
                                    kWgs84Radius, kWgs84Flattening, geodetic);
    return PosCelestiodetic<double, Radian, Radian, Km>(
        PosCelestiodeticRaw<double, Radian, Radian, Km>(std::get<0>(geodetic), std::get<1>(geodetic), 0.0),
        CelestiodeticFrameProperty<double>(kWgs84Radius, kWgs84Flattening, "WGS84", NaifIdBody(399)));
}

OccurenceQuantities OccurenceMemo::at(LunarTime date)
{
    OccurenceQuantities q;
    OccurencePositions positions;
    at(date, q, positions);
    return q;
}

bool OccurenceMemo::at(LunarTime date, OccurenceQuantities& q, OccurencePositions& positions)
{
    if (!isEclipseSearchShortcuts()) {
        q = computeOccurenceQuantities(setting_, date);
        return false;
    }
    const Key key{memoBits(date.date1()), memoBits(date.date2())};
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const Entry& entry : known_)
            if (entry.key == key) {
                q = entry.q;
                positions = entry.positions;
                return true;
            }
    }
    OccurencePositions made;
    q = computeOccurenceQuantities(setting_, date, made);
    positions = made;
    const std::lock_guard<std::mutex> lock(mutex_);
    known_.push_back({key, q, made});
    return true;
}

double OccurenceMemo::clearance(LunarContactFunction function, LunarTime date)
{
    if (!isEclipseSearchShortcuts())
        return std::numeric_limits<double>::quiet_NaN();
    const Key key{memoBits(date.date1()), memoBits(date.date2())};
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const Entry& entry : known_)
            if (entry.key == key)
                return std::numeric_limits<double>::quiet_NaN();
        for (const GeometricEntry& entry : geometric_)
            if (entry.key == key)
                return std::fabs(evaluateContactFunction(function, entry.q).data()) - kLunarGeometricContactMargin;
    }
    const OccurenceQuantities q = computeGeometricOccurenceQuantities(setting_, date);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        geometric_.push_back({key, q});
    }
    return std::fabs(evaluateContactFunction(function, q).data()) - kLunarGeometricContactMargin;
}

OccurenceQuantities computeGeometricOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date)
{
    Ambrix& engine = setting.engine;
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const PosCartesian<double, Km> moon =
        engine.getPosGeometric(date, Place(NaifIdBody(301)), geocentre, Km(), setting.airless);
    const PosCartesian<double, Km> sun =
        engine.getPosGeometric(date, Place(NaifIdBody(10)), geocentre, Km(), setting.airless);
    const auto radiusAt = [](ScalarQuantity<double, Km> radius, const PosCartesian<double, Km>& p) {
        return radians(std::asin(radius.data() / std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z())));
    };
    return makeOccurenceQuantities(moon, sun, radiusAt(setting.moonRadius, moon), radiusAt(setting.sunRadius, sun),
                                   radiusAt(setting.earthRadius, moon), radiusAt(setting.earthRadius, sun));
}

namespace {

// The circumstances of the contact of kind at te, q the quantities at te;
// the Moon's and the Sun's positions taken from known when not null (those
// q was made from), otherwise asked.
LunarEclipseEventData eventDataWith(const LunarShadowSetting& setting, LunarTime te, LunarEclipseEvent kind,
                                    const OccurenceQuantities& q, const OccurencePositions* known = nullptr)
{
    Ambrix& engine = setting.engine;
    const Frame frame = setting.frame;
    const AppliedModel& airless = setting.airless;
    const Observer geocentre(NaifIdBody(399), frame);
    const Observer earthFixed(NaifIdBody(399), Frame(BodyFixed{}));
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> sunDirection;
    PosCartesian<double, Km> moon;
    if (known) {
        // The direction getPos's typed form converts from the same position.
        Pos<double>(known->sun, frame).getConvertTo(sunDirection);
        moon = known->moon;
    } else {
        engine.getPos(te, Place(NaifIdBody(10)), geocentre, airless, sunDirection);
        engine.getPos(te, Place(NaifIdBody(301)), geocentre, airless, moon);
    }
    const MatrixMN<double, 3, 3> rotation = engine.getCoordinateTransformationMatrix(te, frame, earthFixed, airless);
    const double alphaM = std::atan2(moon.y(), moon.x());
    const double deltaM = std::atan2(moon.z(), std::sqrt(moon.x() * moon.x() + moon.y() * moon.y()));
    const VectorND<double, 3> fixed = rotation * vectorOf(moon);
    const double lambda = std::atan2(fixed[1], fixed[0]);
    const double phi = std::atan2(fixed[2], std::sqrt(fixed[0] * fixed[0] + fixed[1] * fixed[1]));
    const double alphaS = sunDirection.cvalue<0>();
    const double deltaS = sunDirection.cvalue<1>();

    LunarEclipseEventData data;
    data.sun = {sunDirection, PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(0.0, 0.0), q.sunRadius,
                q.sunParallax};
    data.moon = {PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(alphaM, deltaM),
                 PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(lambda, phi), q.moonRadius,
                 q.enlargedMoonParallax};
    data.umbraRadius = q.umbraRadius;
    data.penumbraRadius = q.penumbraRadius;
    data.axisDistance = q.axisDistance;
    data.positionAngle = ScalarQuantity<double, DegreeRaw<8>>(lunarEclipsePositionAngle(kind, alphaS, deltaS, alphaM, deltaM),
                                                              DegreeRaw<8>());
    data.zenith = lunarEclipseZenith(fixed);
    data.ut1mTT = airless.getSafeUT1mTT().compute(te);
    return data;
}

} // namespace

LunarEclipseEventData computeLunarEclipseEventData(const LunarShadowSetting& setting, LunarTime te,
                                                   LunarEclipseEvent kind, OccurenceQuantities& q)
{
    q = computeOccurenceQuantities(setting, te);
    return eventDataWith(setting, te, kind, q);
}

LunarEclipseEventData computeLunarEclipseEventData(OccurenceMemo& memo, LunarTime te, LunarEclipseEvent kind,
                                                   OccurenceQuantities& q)
{
    OccurencePositions positions;
    const bool known = memo.at(te, q, positions);
    return eventDataWith(memo.setting(), te, kind, q, known ? &positions : nullptr);
}

std::vector<std::tuple<LunarTime, LunarEclipseEvent>>
findLunarEclipseContacts(const std::optional<execution::parallel_policy>& policy, LunarTime tg, LunarEclipseType type,
                         ScalarQuantity<double, Day> tolerance, OccurenceMemo& memo)
{
    const auto contactFunction = [&memo](LunarContactFunction function) {
        return std::function<LunarRadians(LunarTime)>(
            [&memo, function](LunarTime t) { return evaluateContactFunction(function, memo.at(t)); });
    };
    const LunarContactFunctions functions{contactFunction(LunarContactFunction::Penumbral),
                                          contactFunction(LunarContactFunction::UmbralOuter),
                                          contactFunction(LunarContactFunction::UmbralInner)};
    const double rate = isEclipseSearchShortcuts() ? kContactRateDegreesPerDay / kDegreesPerRadian : 0.0;
    // The samples far from a contact cleared from the geometric quantities.
    const auto clearance = [&memo](LunarContactFunction function) {
        return std::function<double(LunarTime)>(
            [&memo, function](LunarTime t) { return memo.clearance(function, t); });
    };
    const LunarContactClearances clearances{clearance(LunarContactFunction::Penumbral),
                                            clearance(LunarContactFunction::UmbralOuter),
                                            clearance(LunarContactFunction::UmbralInner)};
    return findLunarEclipseContacts(policy, tg, type, tolerance, functions, rate, clearances);
}

LunarEclipseDurations lunarEclipseDurations(LunarEclipseType type,
                                            const std::vector<std::tuple<LunarTime, LunarEclipseEvent>>& contacts)
{
    std::map<LunarEclipseEvent, LunarTime> first;
    for (const auto& [date, kind] : contacts)
        first.emplace(kind, date);
    // A contact that was not found leaves its phase without a duration (NaN),
    // the eclipse and its other phases kept.
    const auto minutes = [&](LunarEclipseEvent from, LunarEclipseEvent to) {
        const auto a = first.find(from);
        const auto b = first.find(to);
        if (a == first.end() || b == first.end())
            return ScalarQuantity<double, Minute>(std::numeric_limits<double>::quiet_NaN(), Minute());
        return ScalarQuantity<double, Minute>((b->second - a->second).data() * kMinutesPerDay, Minute());
    };
    using E = LunarEclipseEvent;
    LunarEclipseDurations durations;
    if (type == LunarEclipseType::Total)
        durations.emplace(LunarEclipsePhase::Total, minutes(E::U2, E::U3));
    if (type == LunarEclipseType::Total || type == LunarEclipseType::Partial)
        durations.emplace(LunarEclipsePhase::Partial, minutes(E::U1, E::U4));
    if (type == LunarEclipseType::Total || type == LunarEclipseType::Partial ||
        type == LunarEclipseType::Penumbral || type == LunarEclipseType::TotalPenumbral)
        durations.emplace(LunarEclipsePhase::Penumbral, minutes(E::P1, E::P2));
    return durations;
}

double lunarEclipseMagnitude(LunarEclipseType type, const OccurenceQuantities& q)
{
    const bool umbral = type == LunarEclipseType::Partial || type == LunarEclipseType::Total;
    const double r = umbral ? q.umbraRadius.data() : q.penumbraRadius.data();
    return (q.moonRadius.data() + r - q.axisDistance.data()) / (2 * q.moonRadius.data());
}

LunarEclipse<LunarTime> lunarEclipseOf(LunarEclipseRecord eclipse)
{
    auto& [type, contacts, characteristics, durations] = eclipse;
    return {type, characteristics, firstPerCodeEvents(contacts), std::move(durations)};
}

} // namespace internal

const char* toString(LunarEclipseType type)
{
    switch (type) {
    case LunarEclipseType::Penumbral: return "PenumbralEclipse";
    case LunarEclipseType::Partial: return "PartialEclipse";
    case LunarEclipseType::Total: return "TotalEclipse";
    case LunarEclipseType::TotalPenumbral: return "TotalPenumbralEclipse";
    default: return "";
    }
}

const char* toString(LunarEclipseEvent event)
{
    switch (event) {
    case LunarEclipseEvent::P1: return "P1";
    case LunarEclipseEvent::U1: return "U1";
    case LunarEclipseEvent::U2: return "U2";
    case LunarEclipseEvent::Greatest: return "greatest";
    case LunarEclipseEvent::U3: return "U3";
    case LunarEclipseEvent::U4: return "U4";
    case LunarEclipseEvent::P2: return "P2";
    default: return "";
    }
}

const char* toString(LunarEclipsePhase phase)
{
    switch (phase) {
    case LunarEclipsePhase::Penumbral: return "penumbral";
    case LunarEclipsePhase::Partial: return "partial";
    case LunarEclipsePhase::Total: return "total";
    default: return "";
    }
}

std::vector<std::tuple<JulianDay<double, TT>, LunarEclipseEvent>> LunarEclipseQueries::getLunarEclipseEvent(
    JulianDay<double, TT> tg, LunarEclipseType type, ScalarQuantity<double, Second> accuracy, Frame frame,
    const AppliedModel& models)
{
    const internal::LunarShadowSetting setting(engine(), frame, models);
    internal::OccurenceMemo memo(setting);
    return internal::findLunarEclipseContacts(engine().getParallelPolicy(), tg, type,
                                              Days(accuracy.data() / 86400.0, Day()), memo);
}

namespace internal {

std::vector<std::pair<LunarTime, double>>
findLunarEclipseCandidates(Ambrix& engine, LunarTime t0, LunarTime t1, ScalarQuantity<double, Second> accuracy,
                           const AppliedModel& airless, LunarCandidateRoad road,
                           const std::function<void(const std::pair<LunarTime, double>&)>& refined)
{
    using Time = LunarTime;
    // The elongation is the same in every frame: the maxima are searched with
    // the axes of BCRF, so that the samples, days apart, need no rotation of
    // date.
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // A maximum whose bracket shows it cannot come within kHopelessAxisDegrees
    // of the shadow axis is dropped unrefined: between two samples a and b
    // the elongation's greatest rate R lets it rise at most to (f(a) + f(b) +
    // R (b - a)) / 2, so no point of the bracket (l, m, r) lies nearer the
    // axis than 180 degrees less the greater of that bound on (l, m) and on
    // (m, r). The maxima kept are refined exactly as without the test.
    // The same bound from the latitudes: the Moon's distance from the
    // antisolar point is at least the difference of their latitudes
    // (geometric, over the mean ecliptic of J2000: the Moon's latitude plus
    // the Sun's), less kApparentShiftDegrees for the apparent positions. On a
    // stretch [a, b] whose ends have latitude differences of one sign, the
    // difference keeps that sign and stays above the smaller end's less
    // kLatitudeCurvatureDegreesPerDay2 (b - a)^2 / 8. The latitudes of a
    // date are kept in the calling thread's memo, keyed by this search, as
    // the brackets of one maximum share their dates.
    const std::uint64_t searchId = nextEvaluationMemoId();
    const double sinE = std::sin(kObliquityJ2000), cosE = std::cos(kObliquityJ2000);
    const auto latitudeDifference = [&](Time t) {
        thread_local EvaluationMemo<std::array<std::uint64_t, 3>, double, 8> memo;
        return memoised(memo, true, {searchId, memoBits(t.date1()), memoBits(t.date2())}, [&] {
            const PosCartesian<double, Km> moon =
                engine.getPosGeometric(t, Place(NaifIdBody(301)), geocentre, Km(), airless);
            const PosCartesian<double, Km> sun =
                engine.getPosGeometric(t, Place(NaifIdBody(10)), geocentre, Km(), airless);
            const auto latitude = [&](const PosCartesian<double, Km>& p) {
                const double z = -sinE * p.y() + cosE * p.z();
                return std::asin(z / std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z()));
            };
            return (latitude(moon) + latitude(sun)) * kDegreesPerRadian;
        });
    };
    const auto latitudeHopeless = [&](const Time& l, const Time& m, const Time& r) {
        if (!((r - l).data() > kLatitudeBracketDays))
            return false;
        const double gl = latitudeDifference(l);
        const double gm = latitudeDifference(m);
        const double gr = latitudeDifference(r);
        const auto lowest = [](double ga, double gb, double days) {
            if (!(ga * gb > 0))
                return 0.0;
            return std::min(std::fabs(ga), std::fabs(gb)) - kLatitudeCurvatureDegreesPerDay2 * days * days / 8;
        };
        const double left = lowest(gl, gm, (m - l).data());
        const double right = lowest(gm, gr, (r - m).data());
        return std::min(left, right) - kApparentShiftDegrees > kHopelessAxisDegrees;
    };
    const auto elongationHopeless = [](double fl, double fm, double fr, double wl, double wr) {
        const double left = (fl + fm + kElongationRateDegreesPerDay * wl) / 2;
        const double right = (fm + fr + kElongationRateDegreesPerDay * wr) / 2;
        return 180.0 - std::max(left, right) > kHopelessAxisDegrees;
    };
    // The candidates (date, elongation): with the shortcuts, sampled on the
    // geometric elongation first (internal::elongationExtremaScreened), the
    // maxima that provably stay kHopelessAxisDegrees or more off the axis
    // left out and the others those of the exact search, bit for bit.
    std::vector<std::pair<Time, double>> candidates;
    if (road == LunarCandidateRoad::Screened) {
        ScreenedHopeless test;
        test.exact = elongationHopeless;
        // The exact sides are at least the geometric ones less the margin
        // (their sums' rounding held in the slack): when one of them is
        // already within kHopelessAxisDegrees of the axis, exact fails.
        test.possible = [](double gl, double gm, double gr, double wl, double wr, double twoMargin) {
            constexpr double kSlack = 1e-9;
            const double lowerLeft = (gl + gm - twoMargin + kElongationRateDegreesPerDay * wl) / 2;
            const double lowerRight = (gm + gr - twoMargin + kElongationRateDegreesPerDay * wr) / 2;
            return !(std::max(lowerLeft, lowerRight) - kSlack >= 180.0 - kHopelessAxisDegrees);
        };
        test.dated = latitudeHopeless;
        return elongationExtremaScreened(
            engine, t0, t1, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre,
            Days(kCandidateStepDays, Day()), accuracy, airless, ElongationPhenomena::Maximum,
            180.0 - kHopelessAxisDegrees, test, refined);
    }
    {
        using Hopeless = SearchEventLocalMinMax<ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>, Days>::Hopeless;
        const auto hopeless = [&](const auto& l, const auto& m, const auto& r) {
            const Time tl = std::get<0>(l), tm = std::get<0>(m), tr = std::get<0>(r);
            return elongationHopeless(std::get<1>(l).data(), std::get<1>(m).data(), std::get<1>(r).data(),
                                      (tm - tl).data(), (tr - tm).data()) ||
                   latitudeHopeless(tl, tm, tr);
        };
        for (const auto& [t, kind, value] : findElongationExtrema(
                 engine, t0, t1, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre,
                 extremumKindList<ElongationPhenomena>({ElongationPhenomena::Maximum}),
                 Days(kCandidateStepDays, Day()), accuracy, airless,
                 road == LunarCandidateRoad::Dropping ? Hopeless(hopeless) : Hopeless()))
            candidates.emplace_back(t, value.data());
    }
    return candidates;
}

} // namespace internal

std::vector<LunarEclipseRecord> LunarEclipseQueries::searchLunarEclipse(JulianDay<double, TT> t0,
                                                                        JulianDay<double, TT> t1,
                                                                        ScalarQuantity<double, Second> accuracy,
                                                                        Frame frame, const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    const internal::LunarShadowSetting setting(engine(), frame, airless);
    const std::optional<execution::parallel_policy>& policy = engine().getParallelPolicy();
    const Days tolerance(accuracy.data() / 86400.0, Day());

    // The eclipse at one candidate, each on its own: none when the candidate
    // is far from the shadow axis or not classified.
    const auto eclipseAt = [&](const std::pair<Time, double>& candidate) -> std::optional<LunarEclipseRecord> {
        if (180.0 - candidate.second > kNoEclipseAxisDegrees)
            return std::nullopt;
        const Time tg = candidate.first;
        // The contact searches and the circumstances of one eclipse share
        // their quantities (getLunarEclipseEvent's, with the same setting).
        internal::OccurenceMemo memo(setting);
        const OccurenceQuantities qg = memo.at(tg);
        const std::optional<LunarEclipseType> classified = internal::classifyLunarEclipse(qg);
        if (!classified)
            return std::nullopt;
        LunarEclipseType type = *classified;
        const auto events = internal::findLunarEclipseContacts(policy, tg, type, tolerance, memo);
        std::vector<LunarEclipseContact> contacts;
        contacts.reserve(events.size());
        for (const auto& [te, kind] : events) {
            OccurenceQuantities qe;
            LunarEclipseEventData data = internal::computeLunarEclipseEventData(memo, te, kind, qe);
            if (kind == LunarEclipseEvent::Greatest && type == LunarEclipseType::Penumbral &&
                internal::isTotalPenumbral(qe))
                type = LunarEclipseType::TotalPenumbral;
            contacts.emplace_back(kind, te, std::move(data));
        }
        LunarEclipseDurations durations = internal::lunarEclipseDurations(type, events);
        const LunarEclipseCharacteristics characteristics{internal::lunarEclipseMagnitude(type, qg)};
        return LunarEclipseRecord(type, std::move(contacts), characteristics, std::move(durations));
    };

    // With the shortcuts, each candidate's eclipse is made on the thread that
    // refined the candidate, as soon as it is refined, keyed by the
    // candidate's bits (a candidate met twice has the same eclipse).
    using Key = std::array<std::uint64_t, 3>;
    const auto keyOf = [](const std::pair<Time, double>& c) {
        return Key{memoBits(c.first.date1()), memoBits(c.first.date2()), memoBits(c.second)};
    };
    std::mutex madeLock;
    std::map<Key, std::optional<LunarEclipseRecord>> made;
    const auto makeEclipse = [&](const std::pair<Time, double>& candidate) {
        std::optional<LunarEclipseRecord> eclipse = eclipseAt(candidate);
        const std::lock_guard<std::mutex> lock(madeLock);
        made.emplace(keyOf(candidate), std::move(eclipse));
    };
    const bool shortcuts = internal::isEclipseSearchShortcuts();
    const std::vector<std::pair<Time, double>> candidates = internal::findLunarEclipseCandidates(
        engine(), t0, t1, accuracy, airless,
        shortcuts ? internal::LunarCandidateRoad::Screened : internal::LunarCandidateRoad::Exact,
        shortcuts ? std::function<void(const std::pair<Time, double>&)>(makeEclipse) : nullptr);

    // The candidates near the shadow axis not met yet, each on its own, taken
    // by the next free thread when allowed; the eclipses in the order of the
    // candidates.
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!(180.0 - candidates[i].second > kNoEclipseAxisDegrees) && made.count(keyOf(candidates[i])) == 0)
            near.push_back(i);
    std::vector<std::optional<LunarEclipseRecord>> found(near.size());
    forIndexShared(policy, near.size(), [&](std::size_t k) { found[k] = eclipseAt(candidates[near[k]]); });
    std::vector<LunarEclipseRecord> eclipses;
    std::size_t k = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::optional<LunarEclipseRecord>* eclipse = nullptr;
        if (k < near.size() && near[k] == i)
            eclipse = &found[k++];
        else if (const auto it = made.find(keyOf(candidates[i])); it != made.end())
            eclipse = &it->second;
        if (eclipse && *eclipse)
            eclipses.push_back(**eclipse);
    }
    return eclipses;
}

template <class Date>
std::vector<LunarEclipse<Date>> LunarEclipseQueries::getLunarEclipse(Date t0, Date t1,
                                                                     ScalarQuantity<double, Second> accuracy,
                                                                     Frame frame, const AppliedModel& models)
{
    std::vector<LunarEclipseRecord> found = searchLunarEclipse(t0, t1, accuracy, frame, models);
    std::vector<LunarEclipse<Date>> records;
    records.reserve(found.size());
    for (LunarEclipseRecord& eclipse : found)
        records.push_back(internal::lunarEclipseOf(std::move(eclipse)));
    return records;
}

template std::vector<LunarEclipse<JulianDay<double, TT>>> LunarEclipseQueries::getLunarEclipse(
    JulianDay<double, TT>, JulianDay<double, TT>, ScalarQuantity<double, Second>, Frame, const AppliedModel&);

} // namespace ambrix
