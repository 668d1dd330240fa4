// The steps of the lunar-eclipse search (astro/lunareclipse.cpp): the shadow
// quantities at one date, the classification of a candidate, the contact
// functions, their check and tasks, the contact search over the tasks, and
// what each contact and each eclipse is given (position angle, zenith point,
// durations, magnitude).
//
// The shadow is a pair of cones seen from the Earth's centre, described by
// angular radii at the Moon's distance; the Earth's flattening does not enter
// it. All angles are radians unless said otherwise; dates are TT.
#pragma once

#include "astro/lunareclipse.h"
#include "astro/lunareclipserecord.h"
#include "base/execution.h"
#include "base/frame.h"
#include "base/matrix.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

// The shadow quantities at one date, seen from the Earth's centre.
struct OccurenceQuantities {
    // pi minus the geocentric elongation of the Moon from the Sun.
    ScalarQuantity<double, Radian> axisDistance;
    // Apparent angular radii along the equatorial axis.
    ScalarQuantity<double, Radian> moonRadius;
    ScalarQuantity<double, Radian> sunRadius;
    // The Moon's equatorial horizontal parallax times kMoonParallaxEnlargement.
    ScalarQuantity<double, Radian> enlargedMoonParallax;
    ScalarQuantity<double, Radian> sunParallax;
    // enlargedMoonParallax + sunParallax - sunRadius.
    ScalarQuantity<double, Radian> umbraRadius;
    // enlargedMoonParallax + sunParallax + sunRadius.
    ScalarQuantity<double, Radian> penumbraRadius;
};

namespace internal {

using LunarTime = JulianDay<double, TT>;
using LunarRadians = ScalarQuantity<double, Radian>;

// The enlargement of the Moon's parallax for the Earth's atmosphere (the
// Moon's parallax only: not the Sun's parallax, not the Sun's radius).
constexpr double kMoonParallaxEnlargement = 1.0100812041988512;

// The quantities from the Moon's and the Sun's positions (km, any common
// axes) and the four angles: the unit vectors' scalar product is clamped
// into [-1, 1] before its arc cosine.
OccurenceQuantities makeOccurenceQuantities(const PosCartesian<double, Km>& moon, const PosCartesian<double, Km>& sun,
                                            LunarRadians moonRadius, LunarRadians sunRadius,
                                            LunarRadians moonParallax, LunarRadians sunParallax);

// The quantities at the date for an observer at the Earth's centre in the
// frame: the Moon's and the Sun's positions with the models without
// refraction, their apparent radii (getAppAngularRadius, equatorial axis)
// and parallaxes (getEquatorialHorizontalParallax) with the models as given.
// Failures of the queries pass through.
OccurenceQuantities computeOccurenceQuantities(Ambrix& engine, LunarTime date, Frame frame,
                                               const AppliedModel& models);

// What computeOccurenceQuantities takes from the engine once for many dates:
// the model selections and the equatorial radii of the Moon, the Sun and the
// Earth from the first ephemeris provider (without one: std::runtime_error
// "No available provider  (DataManager::getProvider)"). The quantities from
// it are those of computeOccurenceQuantities bit for bit; the contact
// threads share it read-only, so no model set is copied per evaluation.
struct LunarShadowSetting {
    LunarShadowSetting(Ambrix& engine, Frame frame, const AppliedModel& models);

    Ambrix& engine;
    Frame frame;
    AppliedModel airless;
    AppliedModel astrometric;
    ScalarQuantity<double, Km> moonRadius;
    ScalarQuantity<double, Km> sunRadius;
    ScalarQuantity<double, Km> earthRadius;
};

OccurenceQuantities computeOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date);

// The Moon's and the Sun's positions a date's quantities are made from (the
// setting's models without refraction, the Earth's centre in its frame, km):
// those of Ambrix::getPos's typed Cartesian form, bit for bit.
struct OccurencePositions {
    PosCartesian<double, Km> moon;
    PosCartesian<double, Km> sun;
};

// The same quantities, and in positions the positions they were made from.
OccurenceQuantities computeOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date,
                                               OccurencePositions& positions);

enum class LunarContactFunction : int;

// The quantities of one eclipse's dates, each computed once: the contact
// searches of one side of the greatest eclipse sample the same dates (and
// the dates of their derivatives), and a contact's circumstances are asked
// at the date its search ended on. A date's quantities are
// computeOccurenceQuantities(setting, date) whichever search asks first, so
// the results are those without the memo bit for bit. Shared by the contact
// threads of one eclipse (one lock). With the eclipse searches' shortcuts
// off (astro/eclipseshortcuts.h) every date is computed in full.
class OccurenceMemo {
public:
    explicit OccurenceMemo(const LunarShadowSetting& setting) : setting_(setting) {}
    OccurenceMemo(const OccurenceMemo&) = delete;
    OccurenceMemo& operator=(const OccurenceMemo&) = delete;

    OccurenceQuantities at(LunarTime date);
    // The quantities of the date, and in positions the positions they were
    // made from when the memo holds them (the eclipse searches' shortcuts
    // on): then true, otherwise false and positions left as they were.
    bool at(LunarTime date, OccurenceQuantities& q, OccurencePositions& positions);
    // A lower bound (radians) of the absolute value of the contact function
    // at the date from the geometric quantities there (computed once per
    // date): the function there less kLunarGeometricContactMargin. NaN when
    // the memo holds the date's quantities (they cost nothing more) or the
    // eclipse searches' shortcuts are off.
    double clearance(LunarContactFunction function, LunarTime date);
    const LunarShadowSetting& setting() const { return setting_; }

private:
    using Key = std::array<std::uint64_t, 2>;
    struct Entry {
        Key key;
        OccurenceQuantities q;
        OccurencePositions positions;
    };
    struct GeometricEntry {
        Key key;
        OccurenceQuantities q;
    };
    const LunarShadowSetting& setting_;
    std::mutex mutex_;
    std::vector<Entry> known_;
    std::vector<GeometricEntry> geometric_;
};

// The shadow quantities at the date from the Moon's and the Sun's geometric
// positions seen from the Earth's centre (axes of BCRF, the setting's models
// without refraction): their angles, radii and parallaxes from the geometric
// directions and distances.
OccurenceQuantities computeGeometricOccurenceQuantities(const LunarShadowSetting& setting, LunarTime date);

// Above the difference of every contact function between the geometric
// quantities and the apparent ones (radians): the axis distance moves by
// under 0.02 degree (twice the annual aberration and the Moon's motion over
// its light time, as for the candidates' latitudes), the radii and parallaxes by under
// 1e-5 degree (the light time changes the Moon's distance by under 2 km, the
// Sun's by under 300 km); 0.025 degree.
constexpr double kLunarGeometricContactMargin = 0.025 / 57.29577951308232;

// The type at a candidate of greatest eclipse, by strict comparisons: total
// when axisDistance < umbra - moon radius, else partial when < umbra + moon
// radius, else penumbral when < penumbra + moon radius; otherwise (NaN
// included) none.
std::optional<LunarEclipseType> classifyLunarEclipse(const OccurenceQuantities& q);

// Whether a penumbral eclipse is total penumbral at its greatest phase: the
// penumbral ring is wider than the Moon's diameter and the Moon lies wholly
// inside the penumbra (both strict).
bool isTotalPenumbral(const OccurenceQuantities& q);

// The three contact functions of time.
enum class LunarContactFunction : int {
    Penumbral = 0,   // axisDistance - moonRadius - penumbraRadius: P1, P2
    UmbralOuter = 1, // axisDistance - moonRadius - umbraRadius: U1, U4
    UmbralInner = 2, // axisDistance + moonRadius - umbraRadius: U2, U3
};

LunarRadians evaluateContactFunction(LunarContactFunction function, const OccurenceQuantities& q);

// The check of two consecutive samples y0 (earlier) and y1 of a contact
// function: 2 when y0 is exactly 0, 1 when y0 and y1 have strictly opposite
// signs, 0 otherwise (y0 NaN included).
int checkLunarEclipseContact(LunarRadians y0, LunarRadians y1);

// The contact tasks of a type, in search order: 1 and 4 (P1, P2); 2 (U1, U4,
// P1, P2); 3 (U2, U3, U1, U4, P1, P2); any other value none.
std::vector<std::pair<LunarEclipseEvent, LunarContactFunction>> lunarEclipseContactTasks(LunarEclipseType type);

// The three contact functions, indexed by LunarContactFunction.
using LunarContactFunctions = std::array<std::function<LunarRadians(LunarTime)>, 3>;

// For each contact function (indexed by LunarContactFunction, each may be
// empty): a lower bound, in radians, of the function's absolute value at the
// date from cheaper quantities, NaN where it gives none.
using LunarContactClearances = std::array<std::function<double(LunarTime)>, 3>;

// The contacts of the tasks of type around tg: each task a zero search of
// its function (step 0.02 day, no skip, tolerance in days) over [tg - 4 h,
// tg] for kinds 0 to 2 and [tg, tg + 4 h] for kinds 4 to 6. A positive and
// finite rate (radians per day) bounds the speed of every function: the
// steps it proves to hold no zero are passed over without the samples or
// the grazing test they would not need (SearchEventLocalZero::
// findSequentialBounded), and the grazing test takes its shortcuts
// (SearchEventLocalZero::setGrazingShortcuts: a derivative at a step's end
// only when the step's start turns towards zero, the halves of a grazing
// step the rate proves empty not bisected), the contacts the same bit for
// bit; 0 passes over nothing. With a rate, a function's clearance is asked
// at a sample no evaluated one has cleared before the function itself there
// (SearchEventLocalZero::findSequentialBounded's clearance), and at a
// step's midpoint before its grazing test, which it spares when it proves
// both halves empty (SearchEventLocalZero::setGrazingClearance), the
// contacts the same bit for bit when it is a lower bound. With policy
// engaged, more than one task and a budget of at least 2, one thread per task
// (forBockVector: a failure is rethrown once every thread is joined and the
// budget given back); otherwise the tasks in order on the calling thread.
// Returns the roots in the order appended, then (tg, greatest eclipse).
std::vector<std::tuple<LunarTime, LunarEclipseEvent>>
findLunarEclipseContacts(const std::optional<execution::parallel_policy>& policy, LunarTime tg, LunarEclipseType type,
                         ScalarQuantity<double, Day> tolerance, const LunarContactFunctions& functions,
                         double rateRadiansPerDay = 0.0, const LunarContactClearances& clearances = {});

// The position angle in degrees of the Moon (alphaM, deltaM) from the shadow
// centre, the antisolar point of (alphaS, deltaS), from the frame's north
// through east; half a turn added at P1, U1, U4 and P2 so that it points
// from the Moon towards the shadow centre. Brought into [0, 360) when finite.
double lunarEclipsePositionAngle(LunarEclipseEvent kind, double alphaS, double deltaS, double alphaM, double deltaM);

// The geodetic point of the WGS84 ellipsoid on the line of the Moon's
// Earth-fixed position (km), height 0.
PosCelestiodetic<double, Radian, Radian, Km> lunarEclipseZenith(const VectorND<double, 3>& moonBodyFixed);

// The contacts of getLunarEclipseEvent with the memo's setting, the
// quantities taken from the memo, the steps bounded by the contact
// functions' rate (none while the eclipse searches' shortcuts are off,
// astro/eclipseshortcuts.h).
std::vector<std::tuple<LunarTime, LunarEclipseEvent>>
findLunarEclipseContacts(const std::optional<execution::parallel_policy>& policy, LunarTime tg, LunarEclipseType type,
                         ScalarQuantity<double, Day> tolerance, OccurenceMemo& memo);

// The circumstances of the contact of kind at te (the setting's models
// without refraction, the Earth's centre in its frame): the Sun's direction, the
// Moon's direction and Earth-fixed direction (the rotation from the frame into
// the Earth's BodyFixed frame: the frame table's error when there is none),
// the radii, parallaxes and shadow radii of q (set to the quantities at te),
// the position angle, the zenith point and UT1 - TT.
LunarEclipseEventData computeLunarEclipseEventData(const LunarShadowSetting& setting, LunarTime te,
                                                   LunarEclipseEvent kind, OccurenceQuantities& q);
// The same with q taken from the memo (the memo's setting), and the Moon's
// and the Sun's positions with it when the memo holds them.
LunarEclipseEventData computeLunarEclipseEventData(OccurenceMemo& memo, LunarTime te, LunarEclipseEvent kind,
                                                   OccurenceQuantities& q);

// The phase durations of a type from its contacts (the first date of a kind
// met twice): total U2 to U3 for type 3; partial U1 to U4 for types 2 and 3;
// penumbral P1 to P2 for every type 1 to 4; in minutes. A phase whose
// contact is missing keeps its key with a NaN duration.
LunarEclipseDurations lunarEclipseDurations(LunarEclipseType type,
                                            const std::vector<std::tuple<LunarTime, LunarEclipseEvent>>& contacts);

// (moonRadius + R - axisDistance) / (2 moonRadius), R the penumbra's radius
// for types 1 and 4, the umbra's for types 2 and 3.
double lunarEclipseMagnitude(LunarEclipseType type, const OccurenceQuantities& q);

// The candidates of the lunar-eclipse search over [t0, t1]: the maxima of
// the Moon's elongation from the Sun seen from the Earth's centre (date,
// elongation in degrees), sampled every 3.5 days and refined to the
// accuracy with the airless models, ascending. Exact: every maximum of the
// exact search (findElongationExtrema). Dropping: without the maxima that
// their brackets (elongation rate, latitudes) prove to stay more than 2
// degrees off the shadow axis, dropped unrefined. Screened: Dropping's
// maxima within 2 degrees of the axis, bit for bit, the grid and the
// comparisons taken on the geometric elongation wherever it decides them
// (elongationExtremaScreened); a maximum left out stays more than 2 degrees
// off, where no eclipse is classified. Failures of the queries pass through.
// Screened with refined given: refined is called for each candidate on the
// thread that refined it, as soon as it is refined (elongationExtremaScreened),
// before the list is returned; the other roads do not call it.
enum class LunarCandidateRoad { Exact, Dropping, Screened };

std::vector<std::pair<LunarTime, double>>
findLunarEclipseCandidates(Ambrix& engine, LunarTime t0, LunarTime t1, ScalarQuantity<double, Second> accuracy,
                           const AppliedModel& airless, LunarCandidateRoad road,
                           const std::function<void(const std::pair<LunarTime, double>&)>& refined = nullptr);

// The record of one eclipse of the search: type, magnitude and durations
// copied, the contacts keyed by kind, the first listed of a kind kept.
LunarEclipse<LunarTime> lunarEclipseOf(LunarEclipseRecord eclipse);

} // namespace internal
} // namespace ambrix
