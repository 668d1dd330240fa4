// The computation engine: its data providers (DataManager), the frame table,
// the registry creating models by name, the configured models, the preload list
// of the selected library version, the declared new model names and the
// parallel switch. Built once, configured once with loadConfig, then passed by
// reference with an AppliedModel to every computation; after configuration it
// is only read.
//
// Engine configuration document: "use" (library version, optional), "data"
// (provider sections, required), "new" (new model name to library model name,
// optional) and one section per model, named by a registered model name or a
// name declared in "new".
#pragma once

#include "base/axis.h"
#include "base/celestiodeticframeproperty.h"
#include "base/evaluationmemo.h"
#include "base/execution.h"
#include "base/matrix.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "base/proj.h"
#include "base/ring.h"
#include "base/starid.h"
#include "base/velcartesian.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelbase.h"
#include "data/datamanager.h"
#include "engine/residual.h"
#include "frames/framemanager.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ambrix {

class AppliedModel;
class Observer;
class Place;
struct StarPosData;
struct StarNameData;
struct StarMagnitudeData;
class PosEphProvider;
enum class MoonPhase : std::int32_t;
enum class EquinoxSolstice : int;
enum class ConjunctionPhenomena : int;
enum class VisibilityPhenomena : int;
enum class DistancePhenomena : std::int32_t;
enum class LatitudePhenomena : std::int32_t;
enum class ElongationPhenomena : std::int32_t;
enum class EquationOfTimePhenomena : std::int32_t;
enum class NodePhenomena : std::int32_t;
enum class RiseSetPhenomena : int;
enum class RiseSetDisk : int;
enum class TransitPhenomena : int;
enum class LunarEclipseType : std::int32_t;
enum class LunarEclipseEvent : std::int32_t;
enum class LunarEclipsePhase : std::int32_t;
struct LunarEclipseEventData;
struct LunarEclipseCharacteristics;
template <class Date>
struct LunarEclipse;
enum class EclipseEvent : std::int32_t;
enum class SolarEclipseType : std::int32_t;
struct SolarEclipseCharacteristics;
struct SolarEclipseDurations;
struct EclipsePhysicalData;
struct EclipseEventBodyData;
template <class BodyData>
struct EclipseEventData;
template <class BodyData>
struct EclipseEventDataLocal;
template <class Date, class EventData>
struct SolarEclipse;
enum class OccultationType : std::int32_t;
struct OccultationEventData;
struct OccultationEventDataLocal;
template <class Date, class EventData>
struct Occultation;
enum class EclipseShadow : std::int32_t;
enum class EclipseLineType : std::int32_t;
enum class OccultationLineType : std::int32_t;
struct EclipseLines;
struct OccultationLines;
struct EclipseCentralLimit;
struct SatMutualPhenomenaDescription;
enum class HeliacalPhenomena : int;
struct AriesPoint;
enum class SatPlanetPhenomenaRequest : std::int32_t;
template <class Date>
struct SatPlanetPhenomenaDescription;
template <class Time>
class RiseSetStatus;
template <class Time>
class TransitStatus;
template <class T, class A, class D>
struct KepEltALKHQP;
template <class T, class A, class D>
struct KepEltAEIOOM;
template <class T, class A, class D, class JD>
struct KepEltAEIOOT;
template <class T, class A, class D, class JD>
struct KepEltSet1;

class Ambrix {
public:
    using ModelFactory = std::function<std::shared_ptr<ModelBase>()>;

    // ---- Configuration, the model registry and the parallel loop (ambrix.cpp).

    // An empty engine whose registry holds the engine's models.
    Ambrix();
    virtual ~Ambrix() = default;
    Ambrix(const Ambrix&) = delete;
    Ambrix& operator=(const Ambrix&) = delete;

    // Configures the engine from a copy of reader: the library version ("use"),
    // the providers ("data"), the new names ("new"), then one model per other
    // top-level key, created by the registry entry of its reference name (the
    // library name "new" gives it, or the key itself) and configured from the
    // key's section across all layers; then every model's finishConfig in
    // ascending name order; last, the parallel switch follows the first
    // ephemeris provider's isThreadSafe. Stops at the first failure, leaving
    // what was made before it. Failures:
    // - a key whose reference name is not registered (other than "data", "use",
    //   "new"): std::out_of_range "key '<reference name>' is not supported by the library";
    // - a new name that is a registered name: std::runtime_error "New model name
    //   '<name>' collides with an existing model of the library (reference model).";
    // - a new name without section: std::runtime_error "New model name '<name>'
    //   should have its own parametrization. The following section must exist
    //   \"<name>\":{ ... }";
    // - no "data": "getConfigReader(): missing key 'data'"; the errors of the
    //   data manager, the providers and the models pass unchanged.
    void loadConfig(const ConfigReader& reader);
    // The same from one JSON file.
    void loadConfig(std::string path);

    // The library step of loadConfig: "use" (optional text) selects a version
    // whose models document goes beneath all layers of reader and whose preload
    // list replaces the engine's. An unknown version throws std::runtime_error
    // "The value of the key 'use' (\"<v>\") is invalid. Possible value: [ '2019.0', ... ]".
    void loadDefaultConfig(ConfigReader& reader);

    // "data" (the providers), "new" (always, maybe empty), "use" (when a version
    // is selected), then one section per model in ascending name order.
    void saveConfig(ConfigWriter& writer) const;
    void saveConfig(std::string path) const;

    // The model configured under name; an unknown name throws std::runtime_error
    // "The model '<name>' is unknown or not loaded".
    Model getModel(const std::string& name) const;

    // The models of the names in order, then the preload models that no named
    // model shares a family with, in the preload list's order.
    std::vector<Model> getModels(const std::vector<std::string>& names) const;

    // Asks the first ephemeris provider to make the listed bodies available
    // before they are queried; without one, std::runtime_error "No available
    // provider  (DataManager::getProvider)". It must not overlap any query on
    // that provider.
    void guaranteeFetchData(const std::vector<NaifIdBody>& bodies);

    // One result of function per input, in input order. With the parallel
    // switch engaged the inputs are split into getConcurrency() consecutive
    // blocks, one thread each, when every block gets at least 30 inputs and the
    // budget exceeds 1 (transformException); otherwise they run in order on the
    // calling thread. A failure is rethrown on the calling thread (after every
    // block is joined and the budget restored) and no result is returned.
    template <class Input, class Function>
    auto transformVector(const std::vector<Input>& inputs, Function function) const
        -> std::vector<std::decay_t<std::invoke_result_t<Function&, const Input&>>>
    {
        std::vector<std::decay_t<std::invoke_result_t<Function&, const Input&>>> results(inputs.size());
        if (!parallelPolicy_) {
            for (std::size_t k = 0; k < inputs.size(); ++k)
                results[k] = function(inputs[k]);
            return results;
        }
        transformException(*parallelPolicy_, inputs.begin(), inputs.end(), results.begin(), function);
        return results;
    }

    // Registers under name a creator of a new default-constructed T; a name
    // already registered keeps its creator.
    template <class T>
    void checkInModel(std::string name)
    {
        modelFactories_.emplace(std::move(name), [] { return std::shared_ptr<ModelBase>(std::make_shared<T>()); });
    }

    // Registers the models of the library (modelLibrary, config/modellibrary.h).
    void checkInDefaultModelFactory();

    // ---- Catalogue stars (ambrixstars.cpp), through the first loaded star
    // catalogue provider (std::runtime_error "No available provider  (DataManager::getProvider)"
    // without one). The plain forms give nothing for a star that no catalogue
    // of the search order knows; the safe forms fail with the provider's
    // RuntimeError of kind 2.
    std::optional<StarPosData> getStarPosData(const StarId& star) const;
    StarPosData getSafeStarPosData(const StarId& star) const;
    std::optional<StarNameData> getStarNameData(const StarId& star) const;
    StarNameData getSafeStarNameData(const StarId& star) const;
    // The named stars down to the magnitude limit, from every catalogue of the
    // name search order.
    std::vector<StarNameData> getStarNameData(double magnitudeLimit) const;
    std::optional<StarMagnitudeData> getStarMagnitudeData(const StarId& star) const;
    StarMagnitudeData getSafeStarMagnitudeData(const StarId& star) const;

    // ---- Frame rotations (framerotation.cpp, over the links of
    // frames/coordinatetransformation.h).

    // The rotation from the frame `from` into the observer's frame at the date
    // (the links of frames/coordinatetransformation.h): JD is JulianDay<double, TT> or
    // JulianDay<long double, TT> and From a frame tag or a run-time Frame; the
    // BCRF tag also takes a JulianDay<double, TDB>.
    template <class JD, class From>
    MatrixMN<typename JD::float_type, 3, 3> getCoordinateTransformationMatrix(JD date, From from, Observer observer,
                                                                            const AppliedModel& models);
    // BCRF to BodyFixed (either floating type) or BodyFixed to BCRF (double) of
    // the body of the observer's place at a TDB date, whatever the observer's frame.
    template <class JD, class From, class To>
    MatrixMN<typename JD::float_type, 3, 3> getCoordinateTransformationMatrix(JD date, Observer observer,
                                                                            const AppliedModel& models);

    // ---- Positions and velocities (position.cpp, velocity.cpp; TDB dates for
    // the providers, TT dates for the rotations; TT <-> TDB with the applied
    // TT-TDB model).

    // The geometric position of target seen from observer at the date, in km
    // on the observer's axes: the ephemeris provider's position of the target
    // body's centre relative to the centre of the observer's body, plus the
    // offset of a target place fixed on a body (rotated into BCRF at the TT
    // date), minus the offset of the observer's own place. The TT form needs the
    // TT-TDB model for every target, the TDB forms only to rotate an offset.
    // Instances: (double, TDB), (double, TT), (long double, TDB), all in Km; the
    // long double form asks the provider at the date rounded to double. A star
    // (by identifier, looked up in the star catalogue provider, or by its
    // record) is the catalogue's barycentric position at the TDB date plus the
    // barycentre seen from the observer's body centre; the long double form
    // refuses stars with std::logic_error "Internal error :
    // Ambrix::getPosGeometric is not supporting ..." (after the lookup). The
    // providers refuse observers not in BCRF.
    template <class T, class TS, class U>
    PosCartesian<T, U> getPosGeometric(JulianDay<T, TS> date, const Place& target, const Observer& observer,
                                       U unit, const AppliedModel& models);

    // The observed position. TDB form (observer in BCRF, else std::runtime_error
    // "The observer in the function getPos (TDB...) should be in the frame
    // BCRF"): the geometric position, or with a light-time model (not for a
    // star) the target's barycentric position at t - tau less the observer's at
    // t, tau from the model given the geometric subset of the models; then light
    // deflection; then, for an observer whose body is not 0, aberration (which
    // needs a light-time model: "A light-Time Model is required for the Light
    // Aberration model"); Cartesian km in BCRF. TT form: the TDB form for the
    // observer re-made in BCRF, rotated into the observer's frame at the TT
    // date; in LocalCelestiodeticENU with a refraction model, azimuth and
    // elevation in radians with the refracted elevation.
    template <class T, class U>
    Pos<T> getPos(JulianDay<T, TT> date, Place target, Observer observer, U unit, const AppliedModel& models);
    template <class T, class U>
    Pos<T> getPos(JulianDay<T, TDB> date, Place target, Observer observer, U unit, const AppliedModel& models);
    // Typed forms: the Pos form converted into Out (Cartesian km, azimuth and
    // elevation in radians or degrees, longitude and latitude in radians,
    // longitude, latitude and distance in radians and km).
    template <class JD, class Out>
    void getPos(JD date, Place target, Observer observer, const AppliedModel& models, Out& out);
    // One observed position per date (TT), in date order, through transformVector.
    template <class JD, class U>
    std::vector<Pos<typename JD::float_type>> getPos(const std::vector<JD>& dates, Place target,
                                                     Observer observer, U unit, const AppliedModel& models);

    // The apparent azimuth and elevation of a true one through the refraction
    // model: elevation pi/2 - computeApparentFromTrue(pi/2 - true elevation).
    template <class T>
    PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>
    getPosApparentFromTrue(const PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>& direction, Observer observer,
                           const AppliedModel& models);

    // The light time from body to observer at the TT date, in seconds, from
    // the light-time model given the caller's models.
    template <class JD>
    ScalarQuantity<double, Second> getLightTimeFrom(JD date, NaifIdBody body, Observer observer,
                                                    const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Second>> getLightTimeFrom(const std::vector<JD>& dates, NaifIdBody body,
                                                                 Observer observer, const AppliedModel& models);

    // The geometric velocity of the target body's centre relative to the
    // observer, in km/s on BCRF axes: the provider's velocity relative to the
    // centre of the observer's body, plus, for an observer placed on a body,
    // the velocity of that centre seen from the observer: for a place fixed
    // to the Earth turned by an Earth orientation model, -omega k x p (p the
    // place's BCRF offset from the centre at the date, k the unit vector of
    // the CIP with the model's pole offsets, omega = 7.292115146706979e-5
    // rad/s); otherwise the symmetric difference of the geometric positions
    // of the centre 5 s before and after the date. Instances: (double, TDB),
    // (double, TT), (long double, TDB).
    template <class T, class TS>
    VelCartesian<T, Km, Second> getVelGeometric(JulianDay<T, TS> date, NaifIdBody target, Observer observer, Km,
                                                Second, const AppliedModel& models);
    // The velocity of the target observer's place relative to the observer.
    template <class T>
    VelCartesian<T, Km, Second> getVelGeometric(JulianDay<T, TDB> date, const Observer& target,
                                                const Observer& observer, Km, Second, const AppliedModel& models);

    // ---- Body figure (bodyfigure.cpp).

    // WGS84 for the Earth (no provider asked); for any other body R1 and
    // (R1 - R3) / R1 from the provider's "BODY<code>_RADII", named "BodyFixed".
    template <class T>
    CelestiodeticFrameProperty<T> getCelestiodeticFrameProperty(NaifIdBody body);
    // The body-fixed Cartesian coordinates of position (its frame not
    // examined) as longitude, latitude and height above the body's ellipsoid.
    template <class T>
    Pos<T> convertToCelestiodetic(Pos<T> position, NaifIdBody body);
    // The same with the longitude negated when the body's planetographic
    // longitude is counted westward.
    template <class T>
    Pos<T> convertToPlanetographic(Pos<T> position, NaifIdBody body);
    // False for the Sun, the Earth and the Moon; otherwise whether the rate
    // (second value) of "BODY<code>_PM" is zero or positive.
    bool isPlanetographicLongitudeDirect(NaifIdBody body);

    // ---- Sub-observer and sub-solar points, orbital longitude of the Sun
    // (subpoints.cpp). JD is JulianDay<double, TT>; the date-list forms run the
    // one-date form per date through transformVector, in date order.

    // The applied sub-observer point model's point (looked up before the TT-TDB
    // model) at the TDB date of t, in the frame BodyFixed.
    template <class JD>
    Pos<double> getSubObserverPoint(JD date, NaifIdBody body, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<Pos<double>> getSubObserverPoint(const std::vector<JD>& dates, NaifIdBody body, Observer observer,
                                                 const AppliedModel& models);
    // The applied sub-solar point model's point at the TT date itself, in the frame BodyFixed.
    template <class JD>
    Pos<double> getSubSolarPoint(JD date, NaifIdBody body, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<Pos<double>> getSubSolarPoint(const std::vector<JD>& dates, NaifIdBody body, Observer observer,
                                              const AppliedModel& models);
    // The Sun's longitude seen from body's centre in the body's orbital frame
    // (x towards the node where the Sun's apparent path crosses the body's
    // equator going north, z along the pole of the orbit, from the geometric
    // position and velocity), in (-pi, pi]: 0 at the northern spring equinox,
    // pi/2 at the summer solstice. Refraction is dropped first; the body is
    // taken at t minus the light time to the observer when a light-time model
    // is applied (the observer enters only there). Degenerate geometry (body
    // 10, an orbit pole along the rotation pole) gives NaN.
    template <class JD>
    ScalarQuantity<double, Radian> getPlanetocentricOrbitalLongitudeOfSun(JD date, NaifIdBody body, Observer observer,
                                                                          const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getPlanetocentricOrbitalLongitudeOfSun(const std::vector<JD>& dates,
                                                                                       NaifIdBody body,
                                                                                       Observer observer,
                                                                                       const AppliedModel& models);

    // ---- Illumination and apparent disk geometry (illumination.cpp). JD is
    // JulianDay<double, TT>. Position angles at a target are measured from
    // the north of the observer's frame through east: with p the unit vector
    // towards the target and k the frame's z axis, E = k x p, N = p x E and the
    // angle of v is atan2(v.E, v.N). Degenerate geometry gives NaN.

    // The angle at target between the directions to the observer's body
    // centre and to the Sun, in [0, pi] (the cosine clamped to [-1, 1]), from
    // the airless models: the target seen at t from the observer's body centre
    // and, with a light-time model, the Sun seen from the target at the date
    // at which the target is seen. The target 10 throws RuntimeError kind 6
    // "Phase of the Sun is not computable"; an observer on the Sun gives 0.
    template <class JD>
    ScalarQuantity<double, Radian> getPhase(JD date, NaifIdBody target, Observer observer, Radian unit,
                                            const AppliedModel& models);
    // The same in degrees (57.29577951308232 per radian).
    template <class JD>
    ScalarQuantity<double, DegreeRaw<7>> getPhase(JD date, NaifIdBody target, Observer observer, DegreeRaw<7> unit,
                                                  const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getPhase(const std::vector<JD>& dates, NaifIdBody target,
                                                         Observer observer, Radian unit, const AppliedModel& models);
    // (1 + cos phase) / 2, in [0, 1].
    template <class JD>
    double getIlluminatedFraction(JD date, NaifIdBody target, Observer observer, const AppliedModel& models);
    template <class JD>
    std::vector<double> getIlluminatedFraction(const std::vector<JD>& dates, NaifIdBody target, Observer observer,
                                               const AppliedModel& models);
    // asin(R / distance), R the provider's equatorial or polar radius of the
    // place's body (an axis other than those two: the provider's error), the
    // distance the light-time corrected distance from the observer. The
    // provider and R are fetched once, before the first date. A distance
    // below R gives NaN.
    template <class JD>
    ScalarQuantity<double, Radian> getAppAngularRadius(JD date, Place target, Observer observer, Radian unit,
                                                       Axis axis, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getAppAngularRadius(const std::vector<JD>& dates, Place target,
                                                                    Observer observer, Radian unit, Axis axis,
                                                                    const AppliedModel& models);
    // A ring: its radius (second value of its constant, read once) seen at
    // the planet's distance for MajorEllipsis; times the sine of the
    // planetocentric latitude of the planet's sub-observer point for
    // MinorEllipsis (signed: negative seen from south of the ring plane). Any
    // other axis throws std::runtime_error "Axis of a ring should be the major
    // or minor axis" at the first date.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getAppAngularRadius(const std::vector<JD>& dates, const Ring& target,
                                                                    Observer observer, Radian unit, Axis axis,
                                                                    const AppliedModel& models);
    // The position angle of the target's rotation pole (body-fixed z axis at
    // the observation date), in [0, 2 pi).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getNorthPolePositionAngle(const std::vector<JD>& dates,
                                                                          NaifIdBody target, Observer observer,
                                                                          Radian unit, const AppliedModel& models);
    // The position angle of the applied sub-solar point model's point (as a
    // vector from the target's centre, body-fixed axes of the model's date),
    // in (-pi, pi].
    template <class JD>
    ScalarQuantity<double, Radian> getSubSolarPointPositionAngle(JD date, NaifIdBody target, Observer observer,
                                                                 Radian unit, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getSubSolarPointPositionAngle(const std::vector<JD>& dates,
                                                                              NaifIdBody target, Observer observer,
                                                                              Radian unit,
                                                                              const AppliedModel& models);
    // The sub-solar point's angle x turned by half a turn away from it: x - pi
    // for x < 0, x + pi otherwise, so in (-2 pi, -pi) or [pi, 2 pi].
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getDefectIlluminationPositionAngle(const std::vector<JD>& dates,
                                                                                   NaifIdBody target,
                                                                                   Observer observer, Radian unit,
                                                                                   const AppliedModel& models);
    // r |2k - 1| and r (2 - 2k), r the equatorial apparent radius, k the
    // illuminated fraction.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>>
    getAppAngularDistanceFromCenterToTerminator(const std::vector<JD>& dates, NaifIdBody target, Observer observer,
                                                Radian unit, const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>>
    getAppAngularDistanceFromTerminatorToDarkLimb(const std::vector<JD>& dates, NaifIdBody target,
                                                  Observer observer, Radian unit, const AppliedModel& models);

    // ---- Equatorial horizontal parallax (equatorialhorizontalparallax.cpp).
    // The Earth's (399) apparent angular radius along its equatorial axis
    // (getAppAngularRadius) seen by an observer at body in the BCRF: the
    // Earth's equatorial radius of the first ephemeris provider over the
    // light-time corrected distance, in radians. Without an ephemeris
    // provider: std::runtime_error "No available provider  (DataManager::getProvider)".
    template <class JD>
    ScalarQuantity<double, Radian> getEquatorialHorizontalParallax(JD date, Place body, Radian unit,
                                                                   const AppliedModel& models);
    // One value per date, in date order, through transformVector.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getEquatorialHorizontalParallax(const std::vector<JD>& dates,
                                                                                Place body, Radian unit,
                                                                                const AppliedModel& models);

    // ---- Apparent magnitude (phenomena/appmagnitude.cpp). JD is JulianDay<double, TT>.

    // A star identifier: its catalogue magnitude (getSafeStarMagnitudeData);
    // star data: the magnitude it holds; any other place: the magnitude models
    // of the set, tried from the last listed to the first, the first whose
    // isValid accepts the place's body and the observer computing. None
    // throws RuntimeError kind 5 "No magnitude model could compute the
    // apparent magnitude for target = <place> observer = <observer>".
    template <class JD>
    double getAppMagnitude(JD date, const Place& place, Observer observer, const AppliedModel& models);
    // The one-date form per date, in date order, through transformVector.
    template <class JD>
    std::vector<double> getAppMagnitude(const std::vector<JD>& dates, const Place& place, Observer observer,
                                        const AppliedModel& models);

    // ---- Visibility (phenomena/ambrixvisibility.cpp): the applied visibility
    // criterion (getSafeVisibility: "A Visibility model should be provided.").

    // The criterion's answer for the target seen by a copy of the observer at
    // the TT date; its failures pass through.
    bool isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, const AppliedModel& models);
    // One flag per date in list order (true: visible). With the parallel
    // switch on, a budget e >= 2 and n / e >= 30, the dates run in e blocks on
    // threads; a failure is rethrown after every block has ended and the
    // budget is restored. An empty list asks for no model.
    std::vector<bool> isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target, Observer observer,
                                const AppliedModel& models);

    // ---- Elongation, zenith distance, parallactic angle, equation of time
    // (localangles.cpp). JD is JulianDay<double, TT>.

    // The angle between the airless directions of two places seen by the
    // observer (topocentric for a surface observer), the cosine clamped to
    // [-1, 1], in [0, pi]; exactly 0 for equal places, nothing computed.
    template <class JD>
    ScalarQuantity<double, Radian> getElongation(JD date, const Place& first, const Place& second,
                                                 Observer observer, Radian unit, const AppliedModel& models);
    template <class JD>
    ScalarQuantity<double, DegreeRaw<7>> getElongation(JD date, const Place& first, const Place& second,
                                                       Observer observer, DegreeRaw<7> unit,
                                                       const AppliedModel& models);
    template <class JD>
    ScalarQuantity<double, DegreeRaw<8>> getElongation(JD date, const Place& first, const Place& second,
                                                       Observer observer, DegreeRaw<8> unit,
                                                       const AppliedModel& models);
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getElongation(const std::vector<JD>& dates, const Place& first,
                                                              const Place& second, Observer observer, Radian unit,
                                                              const AppliedModel& models);
    // pi/2 minus the elevation of getPos's azimuth-elevation form with all the
    // models (refracted for a LocalCelestiodeticENU observer with a refraction
    // model; in another frame the angle from the frame's z axis).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getZenithDistance(const std::vector<JD>& dates, NaifIdBody target,
                                                                  Observer observer, Radian unit,
                                                                  const AppliedModel& models);
    // The position angle of the observer's zenith at the target seen from
    // the observer's body centre, from the true pole of date, in (-pi, pi]:
    // positive west of the meridian. An observer not in TrueOfDate throws
    // std::runtime_error "Computation of the parallactic angle requires that
    // the frame of the terrestrial observer is the frame TrueOfDate" at the
    // first date.
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getParallacticAngle(const std::vector<JD>& dates, NaifIdBody target,
                                                                    Observer observer, Radian unit,
                                                                    const AppliedModel& models);
    // The applied equation-of-time model per date (looked up at each date).
    template <class JD>
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTime(std::vector<JD> dates, Observer observer,
                                                                  const AppliedModel& models);

    // ---- Body classes (NAIF codes) and body-fixed constants (bodyfigure.cpp).

    // 101 <= code <= 999 and code mod 100 = 99.
    static bool isPlanet(NaifIdBody body);
    // 101 <= code <= 999 and code mod 100 from 1 to 98.
    static bool isSatellite(NaifIdBody body);
    // One a natural satellite, the other a planet, the same hundreds.
    static bool isSatelliteOfPlanet(NaifIdBody first, NaifIdBody second);

    // The named three-value constant of the ephemeris provider as a vector in
    // km fixed to body in its body-fixed frame.
    Place getCOMCOFVector(const std::string& name, NaifIdBody body);
    // Passes for an observer whose place belongs to the Earth (body 399) and
    // whose frame is LocalCelestiodeticENU; otherwise std::runtime_error "The
    // observer should be located on Earth : <name>" (tested first) or "The
    // frame of the observer should be a celestiodetic frame : <name>".
    static void checkTerrestrialObserverLocalFrame(const Observer& observer, const std::string& name);

    // ---- Air mass (airmass.cpp).

    // The applied air-mass model at the apparent zenith distance (getSafeAirMass).
    double getAirMass(ScalarQuantity<double, Radian> zenithDistance, Observer observer, const AppliedModel& models);
    // The air mass towards target at the TT date: the zenith distance pi/2
    // minus the elevation of getPos's azimuth-elevation form (refracted with a
    // refraction model and a LocalCelestiodeticENU observer), then the form above.
    template <class JD>
    double getAirMass(JD date, Place target, Observer observer, const AppliedModel& models);
    // The one-date form per date, in date order, through transformVector.
    template <class JD>
    std::vector<double> getAirMass(const std::vector<JD>& dates, Place target, Observer observer,
                                   const AppliedModel& models);

    // ---- Earth rotation angles and sidereal times (siderealtime.cpp), in radians, at TT dates.
    // The UT1 date of t is t + (UT1 - TT) / 86400 from the applied UT1-TT
    // model at t (t first checked as a well-formed two-part day); the angles
    // come from the applied Earth orientation model (getSafeOrientationBodyEarth),
    // looked up anew for every date, as is the UT1-TT model by the queries that
    // use UT1 (the equation of the equinoxes and the nutation need none). No
    // Earth orientation parameter enters them. The list forms give one value per date, in date
    // order, through transformVector; an empty list consults no model.

    // ERA(UT1), in [0, 2pi).
    ScalarQuantity<double, Radian> getEarthRotationAngle(JulianDay<double, TT> date, const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>> getEarthRotationAngle(std::vector<JulianDay<double, TT>> dates,
                                                                      const AppliedModel& models) const;
    // ERA - GAST reduced into [-pi, pi): a small angle (SOFA eo06a for IAU
    // 2006A), without the jump of a whole turn when one of the two wraps.
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTheOrigins(std::vector<JulianDay<double, TT>> dates,
                                                                        const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>> getEquationOfTheEquinoxes(std::vector<JulianDay<double, TT>> dates,
                                                                          Radian, const AppliedModel& models) const;
    // GMST(UT1, TT), in [0, 2pi).
    std::vector<ScalarQuantity<double, Radian>> getGreenwichMeanSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                             Radian, const AppliedModel& models) const;
    // GAST(UT1, TT), in [0, 2pi).
    ScalarQuantity<double, Radian> getGreenwichApparentSiderealTime(JulianDay<double, TT> date, Radian,
                                                                    const AppliedModel& models) const;
    std::vector<ScalarQuantity<double, Radian>>
    getGreenwichApparentSiderealTime(std::vector<JulianDay<double, TT>> dates, Radian,
                                     const AppliedModel& models) const;
    // GAST plus the east longitude of the observer's celestiodetic place
    // (an observatory code through the observatory-code provider), reduced
    // into [0, 2pi) when finite; the observer's frame is not used. A place
    // without celestiodetic position fails with "The observer should have a
    // celestiodetic position".
    std::vector<ScalarQuantity<double, Radian>> getLocalApparentSiderealTime(std::vector<JulianDay<double, TT>> dates,
                                                                             Observer observer, Radian,
                                                                             const AppliedModel& models) const;
    // (nutation in longitude, nutation in obliquity).
    std::vector<std::tuple<ScalarQuantity<double, Radian>, ScalarQuantity<double, Radian>>>
    getNutationAngle(std::vector<JulianDay<double, TT>> dates, Radian, const AppliedModel& models) const;

    // ---- Heliocentric osculating elements (osculatingelements.cpp) on the
    // ecliptic and equinox of J2000 (engine/osculatingelements.h), from the geometric position and
    // velocity of body relative to the Sun's centre (geometric selection of the
    // models, BCRF axes) at the TT date, rotated into frame with the caller's
    // models; GM = GM(10) + GM(body) from the first ephemeris provider
    // ("BODY<code>_GM not found" when absent). After the position and the
    // velocity, a frame other than EclipticJ2000 fails with std::runtime_error
    // "getOsculatingElements supports only the frame : 'EclipticJ2000' ".
    // Instances: JD = JulianDay<double, TT>, A = Radian, D = Km.
    template <class JD, class A, class D>
    void getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame, const AppliedModel& models,
                               KepEltALKHQP<typename JD::float_type, A, D>& result);
    // The non-singular elements, then toKepEltAEIOOM, then toKepEltSet1 at the date.
    template <class JD, class A, class D>
    void getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame, const AppliedModel& models,
                               KepEltSet1<typename JD::float_type, A, D, JD>& result);
    // One set per date, in date order, through transformVector: E is
    // KepEltSet1, KepEltAEIOOM or KepEltAEIOOT (the last two from the
    // non-singular elements through toKepEltAEIOOM, then toKepEltAEIOOT at
    // the date). The first failure ends the list; result is then unchanged.
    template <class JD, class E>
    void getOsculatingElements(const std::vector<JD>& dates, NaifIdBody body, const Frame& frame,
                               const AppliedModel& models, std::vector<E>& result);

    // ---- Relative positions of two targets seen by one observer, and the
    // constellation of a target (relativeposition.cpp, constellation.cpp).
    // Directions are getPos's observed positions with the caller's models, as
    // longitude and latitude in radians in the observer's frame.

    // The target on the plane tangent to the sky at the reference's direction
    // (FieldProjSphere with the projection, tangent point and centre the
    // reference, no rotation, unlimited extent); the reference is computed
    // before the target. xi along increasing longitude, eta along increasing
    // latitude; the gnomonic projection gives (+inf, +inf) beyond 90 degrees.
    // Single date: Result is the plane distance and azimuth, sqrt(xi^2 +
    // eta^2) and atan2(xi, eta) in (-pi, pi], radians. Date list (U = Radian):
    // one plane rectangular Pos per date in "Rad" with the observer's frame,
    // through transformVector.
    template <class JD, class Target, class Reference, class Result>
    void getPosPlane(JD date, Target target, Reference reference, Observer observer, const Proj<double>& proj,
                     const AppliedModel& models, Result& result);
    template <class JD, class Target, class Reference, class U>
    std::vector<Pos<double>> getPosPlane(const std::vector<JD>& dates, Target target, Reference reference,
                                         Observer observer, const Proj<double>& proj, U unit,
                                         const AppliedModel& models);

    // First minus second in longitude and latitude (first computed first).
    // The longitude difference is reduced by whole turns: into [-180, 180)
    // for the degree form (DegreeRaw<9>, latitude too), into [-pi, pi) for the
    // radian forms (an optional pair, always engaged on return, and the date
    // list through transformVector); the radian latitude difference is not
    // reduced. No cosine of latitude is applied.
    template <class JD, class Result>
    void getPosDiffDelta(JD date, const Place& first, const Place& second, Observer observer,
                         const AppliedModel& models, Result& result);
    template <class JD, class U>
    std::vector<TupleAngleQuantity<double, Radian, Radian, SpecializeDiffLonLat<double, Radian, Radian>>>
    getPosDiffDelta(const std::vector<JD>& dates, const Place& first, const Place& second, Observer observer, U unit,
                    const AppliedModel& models);

    // Observed minus computed direction of target, in degrees of [-180, 180)
    // (both directions and both differences reduced); Residual::LongitudeCosLatitude
    // multiplies the longitude difference by the cosine of the computed
    // latitude. Another kind: std::logic_error "Ambrix::getPosResidual :
    // Unknown kind of computed residuals" (after the computed position).
    template <class JD, class U1, class U2>
    TupleAngleQuantity<double, U1, U2, SpecializeDiffLonLat<double, U1, U2>>
    getPosResidual(JD date, const PosDirLonLat<double, U1, U2, SpecializePosLonLat>& observed, Residual kind,
                   NaifIdBody target, Observer observer, const AppliedModel& models);

    // The population statistics of a residual list (T double, U
    // DegreeRaw<7>): two passes, nothing else read (engine/residual.h).
    template <class T, class U>
    static StatisticPosResidual<T, U> getStatisticsPosResidual(const std::vector<ResidualPair<T, U>>& residuals);

    // The first loaded constellation-boundary provider's boundaries (one
    // name: its points as read, unknown names refused), frame, and the
    // abbreviation of the constellation holding a direction of that frame.
    // Without a provider: "No available provider  (DataManager::getProvider)".
    const std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>&
    getConstellationBoundaryPos(const std::string& name) const;
    const std::map<std::string, std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>>&
    getConstellationBoundaryPos() const;
    const Frame& getConstellationBoundaryFrame() const;
    std::string getConstellationShortNameFromPosition(
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction) const;
    // The constellation of target seen from the Earth's centre (399) in the
    // boundary frame with the models (no precession to another equinox); the
    // list form through transformVector, in date order.
    template <class JD>
    std::string getConstellationShortNameFromPosition(JD date, const Place& target, const AppliedModel& models);
    template <class JD>
    std::vector<std::string> getConstellationShortNameFromPosition(const std::vector<JD>& dates, const Place& target,
                                                                   const AppliedModel& models);

    // ---- Moon phases, Moon age, equinoxes and solstices (defined in
    // phenomena/moonphase.cpp, moonage.cpp and equinoxsolstice.cpp). Dates
    // are TT; the precision is the tolerance of the root refinement, in days
    // (positive and finite, else std::runtime_error naming the tolerance).
    // Results are sorted by date, not trimmed to the span.

    // The dates of the listed phases (phenomena/moonphase.h) in [t0, t1]: one
    // zero-crossing search per listed phase (step 1 day, skip 25 days) into
    // one result set, one thread per phase when allowed; a phase listed twice
    // is listed twice. A value outside the four phases: std::out_of_range.
    std::vector<std::tuple<JulianDay<double, TT>, MoonPhase>> getMoonPhase(std::vector<MoonPhase> phases,
                                                                         JulianDay<double, TT> t0,
                                                                         JulianDay<double, TT> t1,
                                                                         ScalarQuantity<double, Day> precision,
                                                                         const AppliedModel& models);
    // The four phases in the order new moon, first quarter, full moon, last quarter.
    std::vector<std::tuple<JulianDay<double, TT>, MoonPhase>> getMoonPhase(JulianDay<double, TT> t0,
                                                                         JulianDay<double, TT> t1,
                                                                         ScalarQuantity<double, Day> precision,
                                                                         const AppliedModel& models);
    // The rotation (row-major) from BCRF axes into the orbital frame of the
    // Earth-Moon barycentre about the Sun at the date: x towards the ascending
    // node of the orbit on the BCRF equator, z along the orbit pole r x v
    // (the first ephemeris provider's geometric state at the TDB date).
    MatrixMN<double, 3, 3> getMatrixBCRFToEclipticFromEMBplane(JulianDay<double, TT> date,
                                                               const AppliedModel& models);
    // The age of the Moon at the date, in days: the date minus the latest new
    // moon found from the date minus 32 days to the date. None found:
    // std::logic_error "Internal error : getMoonPhase returns an empty vector".
    ScalarQuantity<double, Day> getMoonAge(JulianDay<double, TT> date, ScalarQuantity<double, Day> precision,
                                           const AppliedModel& models);
    // One age per date, in the given order, from one search of the new moons
    // from the earliest date minus 32 days to the latest: each date minus the
    // latest new moon strictly before it. An empty list searches nothing.
    std::vector<ScalarQuantity<double, Day>> getMoonAge(std::vector<JulianDay<double, TT>> dates,
                                                        ScalarQuantity<double, Day> precision,
                                                        const AppliedModel& models);
    // The equinoxes and solstices of the planet in [t0, t1]
    // (phenomena/equinoxsolstice.h): one zero-crossing search per kind (step
    // 1 day, skip 85 days), one thread per kind when allowed. Tested first:
    // an aberration model must be applied (std::runtime_error "A model
    // Aberration-ProperDirection-... should be provided for the computation
    // of equinoxes and soltices"), then the body must be a planet
    // ("The target for the equinox/solstice should be a planet").
    std::vector<std::tuple<JulianDay<double, TT>, EquinoxSolstice>>
    getEquinoxSolstice(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body,
                       ScalarQuantity<double, Day> precision, const AppliedModel& models);

    // ---- Sought-longitude phenomena and elongation-threshold visibility
    // (defined in phenomena/conjunction.cpp and visibilityphenomena.cpp;
    // kinds in phenomena/conjunction.h and phenomena/visibilityphenomena.h).
    // Dates are TT; the precision, in seconds, becomes the tolerance of the
    // root refinement, precision / 86400 days (positive and finite, else
    // std::runtime_error naming the tolerance). Each query is one
    // zero-crossing search sampled every step; the sought-longitude searches
    // resume one step after each event, so of two events less than one step
    // apart only the first is found. Results are sorted by date, not trimmed
    // to the span; position failures pass unchanged.

    // The dates at which the longitude of place minus that of body, in the
    // observer's frame seen from the centre of the observer's body (a
    // topocentric observer counts as the geocentre), airless, is 0: sampled
    // daily, every 0.01 day when place and body are a satellite and its
    // planet. Kinds: for Mercury or Venus (1, 2, 199, 299) with the Sun as
    // body, or a satellite with its planet (either order), seen from the
    // Earth, InferiorConjunction when body is farther than place from the
    // observer as given, else SuperiorConjunction; every other pair
    // Conjunction.
    std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
    getConjunctionPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Place place, NaifIdBody body,
                            Observer observer, ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD>
    std::vector<std::tuple<JD, ConjunctionPhenomena>>
    getConjunctionPhenomena(JD t0, JD t1, NaifIdBody first, NaifIdBody second, Observer observer,
                            ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The same for a difference of -180 degrees, sampled daily.
    std::vector<JulianDay<double, TT>> getOppositionPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody first, NaifIdBody second, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The dates of -90 and of +90 degrees together (two daily searches),
    // sorted, not told apart, duplicates kept.
    std::vector<JulianDay<double, TT>> getQuadraturePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody first, NaifIdBody second, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The dates at which the body's longitude, seen from the centre of the
    // observer's body, airless, stops and turns back: the change over the two
    // minutes around the date changes sign (sampled daily).
    std::vector<JulianDay<double, TT>> getStationaryPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              NaifIdBody body, Observer observer,
                                                              ScalarQuantity<double, Second> precision,
                                                              const AppliedModel& models);
    // The satellite on the plane tangent to the sky at the planet, seen by
    // the observer in its frame (gnomonic: (0, 0) in the planet's direction,
    // (+inf, +inf) beyond 90 degrees or 1e6 rad), turned so that X runs along
    // the planet's equator and Y along its projected pole (the body-fixed z
    // axis at the TDB instant of the date, no light time). Radians. Needs the
    // TT-TDB and orientation models ("A ... model should be provided.").
    template <class JD, class U>
    TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>
    getPosSatTanPlaneEqPlanet(JD date, NaifIdBody satellite, NaifIdBody planet, Observer observer, U unit,
                              const AppliedModel& models);
    // The dates at which satellites a and b have the same X on planet's
    // tangent plane (sampled every 0.01 day, airless): SuperiorConjunction
    // when a's Y exceeds b's, else InferiorConjunction.
    std::vector<std::tuple<JulianDay<double, TT>, ConjunctionPhenomena>>
    getConjunctionPhenomenaEqPlanet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody a, NaifIdBody b,
                                    NaifIdBody planet, Observer observer, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);
    // The dates at which the body's elongation from the Sun seen by the
    // observer (getElongation, airless) crosses threshold, sampled every step
    // (positive and finite, else std::runtime_error naming the step):
    // StartBeingVisible when the elongation one minute after the date (half
    // a step for a step under one minute) is not below the threshold (NaN
    // included), else StartBeingInvisible; only the wanted kinds are kept.
    std::vector<std::tuple<JulianDay<double, TT>, VisibilityPhenomena>>
    getVisibilityPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody body, Observer observer,
                           ScalarQuantity<double, Radian> threshold, const std::vector<VisibilityPhenomena>& wanted,
                           ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                           const AppliedModel& models);
    // ---- Extremum and node searches (phenomena/extremumphenomena.h,
    // nodephenomena.h; defined in phenomena/distancephenomena.cpp,
    // latitudephenomena.cpp, equationoftimephenomena.cpp,
    // elongationphenomena.cpp, nodephenomena.cpp). Dates are TT; the
    // precision, in seconds, is the time accuracy of each date (positive and
    // finite, else std::runtime_error naming the tolerance). An extremum
    // search samples its function from 3 steps before t0 to 2 to 3 steps after
    // t1, keeps the events in [t0, t1] and returns them in date order, each
    // with the function's value at its date; a kind listed twice is returned
    // twice, a kind other than 0 or 1 fails with std::out_of_range before any
    // evaluation; refraction is never applied.

    // The distance of the target's centre from the observer (km, the
    // caller's models without refraction), sampled every hour, or every day
    // for a minor target (a negative code, or above 400 not ending in 99) seen
    // from a major body.
    std::vector<std::tuple<JulianDay<double, TT>, DistancePhenomena, ScalarQuantity<double, Km>>>
    getDistancePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                         const std::vector<DistancePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                         const AppliedModel& models);
    // The latitude (rad) of the target in the observer's frame (declination,
    // ecliptic latitude, airless elevation in LocalCelestiodeticENU), sampled
    // every 4 days.
    std::vector<std::tuple<JulianDay<double, TT>, LatitudePhenomena, ScalarQuantity<double, Radian>>>
    getLatitudePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                         const std::vector<LatitudePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                         const AppliedModel& models);
    // The applied equation-of-time model's value (rad) for the observer,
    // sampled every 4 days; the model is looked up at each date.
    std::vector<std::tuple<JulianDay<double, TT>, EquationOfTimePhenomena, ScalarQuantity<double, Radian>>>
    getEquationOfTimePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                               const std::vector<EquationOfTimePhenomena>& kinds,
                               ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The angle (degrees, 0 to 180) between the directions of the two places
    // seen by the observer, sampled every step days (the caller's choice);
    // equal places give 0 without any position, two places of the same
    // non-body kind fail at the first evaluation (Place::operator==).
    std::vector<std::tuple<JulianDay<double, TT>, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>
    getElongationPhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place1,
                           const Place& place2, Observer observer, const std::vector<ElongationPhenomena>& kinds,
                           ScalarQuantity<double, Day> step, ScalarQuantity<double, Second> precision,
                           const AppliedModel& models);
    // The crossings of the plane of the observer's first two axes by the
    // target's geometric position (the caller's geometric models), with the
    // target's longitude (rad, (-pi, pi]) in that frame: daily samples, each
    // kind its own search, a crossing hiding the next crossings of its search
    // for 10 days (the same with threads or without); an exact zero at a
    // sample is reported by every kind and hides nothing. Sorted by date,
    // all within [t0, t1].
    std::vector<std::tuple<JulianDay<double, TT>, NodePhenomena, ScalarQuantity<double, Radian>>>
    getNodePhenomena(JulianDay<double, TT> t0, JulianDay<double, TT> t1, NaifIdBody target, Observer observer,
                     const std::vector<NodePhenomena>& kinds, ScalarQuantity<double, Second> precision,
                     const AppliedModel& models);
    // ---- Rise, set, twilight and meridian transit (defined in
    // phenomena/riseset.cpp, transitquery.cpp and twilightduration.cpp; the
    // kinds and per-interval records in phenomena/phenomenastatus.h). Dates
    // are TT; the precision (s) is the tolerance of the found dates; an event
    // is (date, kind, angle in radians): the airless azimuth for the rise/set
    // kinds, the elevation for transits.

    // The events of the kinds between t0 and t1, ascending, from the applied
    // rise/set model. The observer must be on the Earth in LocalCelestiodeticENU
    // (the errors of checkTerrestrialObserverLocalFrame naming "Ambrix::getRiseSet").
    std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Radian>>>
    getRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
               const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk, ScalarQuantity<double, Second> precision,
               const AppliedModel& models);
    // One record per interval of the ascending grid (Time JulianDay<double, TT>):
    // one span search over the grid, its events filed by interval, then for
    // each threshold whose two kinds are requested (the twilights for the Sun
    // only) the intervals without its events marked above or below at their
    // start. An empty grid gives no record.
    template <class Time>
    std::vector<RiseSetStatus<Time>> getRiseSet(std::vector<Time> dates, const Place& place, Observer observer,
                                                const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The rise/set search value at the date: the height (rad, [-pi, pi)) of
    // the point of the disc above the threshold of the depression (rad).
    // The applied rise/set model must be a RiseSet-SearchZero (std::bad_cast).
    ScalarQuantity<double, Radian> getRiseSetElevationData(JulianDay<double, TT> date, const Place& place,
                                                           Observer observer, RiseSetDisk disk, RiseSetPhenomena kind,
                                                           ScalarQuantity<double, Radian> depression,
                                                           const AppliedModel& models);
    // Files each event into the record of its interval (records sized by the
    // caller to one per interval); phenomena/phenomenastatus.h.
    template <class Dates, class Events, class Records>
    static Records& getPhenomenaStatus(const Dates& dates, const Events& events, Records& records);

    using TransitEvent = std::tuple<JulianDay<double, TT>, TransitPhenomena, ScalarQuantity<double, Radian>>;
    // The applied transit model's events for the position function. The
    // observer must be on the Earth ("The observer must be located on the
    // Earth") in BodyFixed or LocalCelestiodeticENU ("The observer must be
    // located by a geodetic position or by the prime meridian of a body
    // (BodyFixed Frame)").
    std::vector<TransitEvent>
    getTransitModel(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                    const std::function<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>(JulianDay<double, TT>)>&
                        position,
                    Observer observer, TransitPhenomena kind, ScalarQuantity<double, Second> precision,
                    const AppliedModel& models);
    // The transits of one kind of a place at the sought hour angle, searched
    // on airless positions; with a refraction model applied the elevation of
    // a transit above the horizon is made apparent.
    std::vector<TransitEvent> getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                             Observer observer, TransitPhenomena kind,
                                             ScalarQuantity<double, Radian> hourAngle,
                                             ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The dates at which local apparent sidereal time (Greenwich for a
    // BodyFixed observer) reaches the hour angle; elevations NaN.
    std::vector<TransitEvent> getTransitImpl(JulianDay<double, TT> t0, JulianDay<double, TT> t1, AriesPoint,
                                             Observer observer, TransitPhenomena kind,
                                             ScalarQuantity<double, Radian> hourAngle,
                                             ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // The transits of the kinds (one search each) in [t0, t1], ascending;
    // Target is NaifIdBody or Place.
    template <class JD, class Target>
    std::vector<TransitEvent> getTransit(JD t0, JD t1, Target target, Observer observer,
                                         const std::vector<TransitPhenomena>& kinds,
                                         ScalarQuantity<double, Second> precision, const AppliedModel& models);
    // One record per interval of the grid from one span search; an empty grid
    // gives no record.
    template <class JD, class Target>
    std::vector<TransitStatus<JD>> getTransit(std::vector<JD> dates, Target target, Observer observer,
                                              const std::vector<TransitPhenomena>& kinds,
                                              ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD, class Target>
    std::vector<TransitEvent> getUpperTransit(JD t0, JD t1, Target target, Observer observer,
                                              ScalarQuantity<double, Second> precision, const AppliedModel& models);
    template <class JD, class Target>
    std::vector<TransitStatus<JD>> getUpperTransit(std::vector<JD> dates, Target target, Observer observer,
                                                   ScalarQuantity<double, Second> precision,
                                                   const AppliedModel& models);
    // The Sun's twilight durations in [t0, t1): for each dawn kind the time
    // from the dawn to the sunrise that follows it (dated at the sunrise), for
    // each dusk kind from the sunset to the dusk that follows it (dated at the
    // sunset), in minutes, ascending by date. A sunrise or sunset pairs with
    // one event of each kind at most, so a polar night gives no duration.
    // Rising and Setting among the kinds are ignored.
    std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Minute>>>
    getTwilightDuration(JulianDay<double, TT> t0, JulianDay<double, TT> t1, Observer observer,
                        const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                        ScalarQuantity<double, Second> precision, const AppliedModel& models);

    // ---- Lunar eclipses (defined in astro/lunareclipse.cpp; the records in
    // astro/lunareclipse.h). Dates are TT; every position is taken for an
    // observer at the Earth's centre in the given frame, with the caller's
    // models without refraction; the accuracy (s) is the tolerance of every
    // search.

    // The eclipses whose greatest phase (a maximum of the Moon's geocentric
    // elongation from the Sun, sampled every 3.5 days) lies in [t0, t1], in
    // date order: type, contacts (the circumstances of each, greatest eclipse
    // last), magnitude and phase durations (minutes; a phase whose contact was
    // not found gets NaN). The frame must have a rotation into the Earth's
    // BodyFixed frame (GCRF fails with the frame table's error); failures of
    // the queries pass through and end the search.
    std::vector<std::tuple<LunarEclipseType,
                           std::vector<std::tuple<LunarEclipseEvent, JulianDay<double, TT>, LunarEclipseEventData>>,
                           LunarEclipseCharacteristics, std::map<LunarEclipsePhase, ScalarQuantity<double, Minute>>>>
    searchLunarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, ScalarQuantity<double, Second> accuracy,
                       Frame frame, const AppliedModel& models);
    // The contacts of the eclipse of type whose greatest phase is at tg: each
    // a zero of its contact function within 4 hours before tg (P1, U1, U2) or
    // after it (U3, U4, P2), on one thread per contact when the parallel
    // switch is on and the budget is at least 2; in the order found, then
    // (tg, greatest eclipse). A contact without a sign change in its window is
    // absent; a type outside 1 to 4 gives greatest eclipse alone.
    std::vector<std::tuple<JulianDay<double, TT>, LunarEclipseEvent>>
    getLunarEclipseEvent(JulianDay<double, TT> tg, LunarEclipseType type, ScalarQuantity<double, Second> accuracy,
                         Frame frame, const AppliedModel& models);
    // The eclipses of searchLunarEclipse(t0, t1, accuracy, frame, models) as
    // records (astro/lunareclipserecord.h), one per eclipse in the search's
    // order, the contacts keyed by kind (the first listed of a kind kept);
    // Date is JulianDay<double, TT>. The search's failures pass through.
    template <class Date>
    std::vector<LunarEclipse<Date>> getLunarEclipse(Date t0, Date t1, ScalarQuantity<double, Second> accuracy,
                                                    Frame frame, const AppliedModel& models);
    // ---- Solar eclipses (astro/solareclipse/ambrixsolareclipse.cpp; the
    // search in astro/solareclipse/solareclipse.h, the records in
    // astro/solareclipse/solareclipserecords.h). Dates are TT; the caller's
    // models are used without refraction; the accuracy (s) is the tolerance
    // of every search. Earth-wide: the search object on the ellipsoid given;
    // for one observer: on the ellipsoid of its geodetic position ("The
    // observer should have a celestiodetic position" without one).

    // The eclipses whose greatest phase (the minimum of the Moon's
    // elongation from the Sun, geocentric or seen by the observer) lies in
    // [t0, t1], ascending: type, contacts with their data (the greatest
    // phase last), characteristics, durations, physical data. For one
    // observer, those with the Sun below the horizon at every contact are
    // dropped.
    std::vector<std::tuple<SolarEclipseType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>,
                                                  EclipseEventData<EclipseEventBodyData>>>,
                           SolarEclipseCharacteristics, SolarEclipseDurations, EclipsePhysicalData>>
    searchSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                       const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
                       Frame frame, const AppliedModel& models);
    std::vector<std::tuple<SolarEclipseType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>,
                                                  EclipseEventDataLocal<EclipseEventBodyData>>>,
                           SolarEclipseCharacteristics, SolarEclipseDurations, EclipsePhysicalData>>
    searchSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Observer& observer,
                       ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The same eclipses as records, the first contact of each code kept.
    std::vector<SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>>
    getSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                    const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
                    Frame frame, const AppliedModel& models);
    std::vector<SolarEclipse<JulianDay<double, TT>, EclipseEventDataLocal<EclipseEventBodyData>>>
    getSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Observer& observer,
                    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The contacts of the eclipse whose greatest phase is at tg, each a zero
    // of its contact function within 4 hours before or after tg, in the order
    // found, then (tg, greatest).
    std::vector<std::tuple<JulianDay<double, TT>, EclipseEvent>>
    getSolarEclipseEvent(JulianDay<double, TT> tg, const CelestiodeticFrameProperty<double>& ellipsoid,
                         ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    std::vector<std::tuple<JulianDay<double, TT>, EclipseEvent>>
    getSolarEclipseEvent(JulianDay<double, TT> tg, const Observer& observer, ScalarQuantity<double, Second> accuracy,
                         Frame frame, const AppliedModel& models);
    // Whether the Earth-wide eclipse is seen from at least one of the
    // observers (defined in astro/solareclipse/ambrixsolareclipsevisibility.cpp):
    // the local search of each in list order, from one hour before P1 to one
    // hour after P4 at 60 s accuracy, stopping at the first that finds an
    // eclipse; false for an empty list. std::out_of_range ("map::at") before
    // any search when the record lacks P1 or P4.
    bool getSolarEclipseVisibility(
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        const std::vector<Observer>& observers, Frame frame, const AppliedModel& models);
    // ---- Ground lines of one Earth-wide solar eclipse (defined in
    // astro/solareclipse/eclipselineentries.cpp; the records in
    // astro/solareclipse/eclipselinerecords.h). Each builds the eclipse's
    // ground-line search, runs one operation and returns its result; the
    // angular step (radians) spaces the lines, the ellipsoid is the Earth's.
    // Fails as AppliedModel::getSafeSolarEclipse when no solar-eclipse model
    // is applied. Every ground line and both shadow paths:
    EclipseLines getSolarEclipseVisibilityLimit(
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The outline of each shadow on the ground at t (empty off the Earth).
    std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>> getSolarEclipseShadowOutline(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The same outlines cut into runs of beginning (beginSunRiseSet) and end
    // (endSunRiseSet); all four keys always present.
    std::map<std::pair<EclipseShadow, EclipseLineType>,
             std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
    getSolarEclipseSplitShadowOutline(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The central point, the limit points, the umbral width (km) and the
    // central point's speed (km/s) at t.
    EclipseCentralLimit getSolarEclipseCentralLimit(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        CelestiodeticFrameProperty<double> ellipsoid, Frame frame, const AppliedModel& models);
    // ---- Ground lines of one Earth-wide occultation of occulted by occulting
    // (same file): the occultation twins of the entries above; an occulting
    // Moon (301) is replaced by the applied occultation model's centre of the
    // Moon (failing as AppliedModel::getSafeOccultation without one).
    // Every ground line, the lines cut by sky brightness and both shadow paths:
    OccultationLines getOccultationVisibilityLimit(Place occulted, Place occulting,
                                                   const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
                                                   ScalarQuantity<double, Radian> angularStep,
                                                   CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                   const AppliedModel& models);
    std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>> getOccultationShadowOutline(
        JulianDay<double, TT> t, Place occulted, Place occulting,
        const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    std::map<std::pair<EclipseShadow, OccultationLineType>,
             std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
    getOccultationSplitShadowOutline(JulianDay<double, TT> t, Place occulted, Place occulting,
                                     const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
                                     ScalarQuantity<double, Radian> angularStep,
                                     CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                     const AppliedModel& models);
    EclipseCentralLimit getOccultationCentralLimit(
        JulianDay<double, TT> t, Place occulted, Place occulting,
        const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
        CelestiodeticFrameProperty<double> ellipsoid, Frame frame, const AppliedModel& models);
    // ---- Occultations (defined in astro/solareclipse/occultationentries.cpp;
    // the records in astro/solareclipse/occultationrecords.h). Dates are TT; the
    // accuracy (s) is the tolerance of every search; every position is
    // computed with the caller's models without refraction. An occulting Moon
    // (301) stands for the applied occultation model's centre of the Moon
    // ("A Occultation model should be provided." without one).

    // The occultations of occulted (a star or a body centre) by occulting
    // seen from anywhere on the ellipsoid's body whose elongation minimum
    // (seen from the body's centre) lies in [t0, t1], in date order: type,
    // contacts with their data in the order found (greatest phase last),
    // durations and radii.
    std::vector<std::tuple<OccultationType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>, OccultationEventData>>,
                           SolarEclipseDurations, EclipsePhysicalData>>
    searchOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted,
                      const Place& occulting, CelestiodeticFrameProperty<double> ellipsoid,
                      ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The same seen by one observer (a place with a geodetic position, else
    // "The observer should have a celestiodetic position"), kept only when
    // the occulted place is above the horizon at one contact at least.
    std::vector<std::tuple<OccultationType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>, OccultationEventDataLocal>>,
                           SolarEclipseDurations, EclipsePhysicalData>>
    searchOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted,
                      const Place& occulting, const Observer& observer, ScalarQuantity<double, Second> accuracy,
                      Frame frame, const AppliedModel& models);
    // One record per occultation of searchOccultation, in its order, the
    // first listed contact of each code kept. An occulted place that is not
    // a star or a body centre fails first with "Occulted object" + "should be
    // a center of body or a star".
    std::vector<Occultation<JulianDay<double, TT>, OccultationEventData>>
    getOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted, const Place& occulting,
                   CelestiodeticFrameProperty<double> ellipsoid, ScalarQuantity<double, Second> accuracy, Frame frame,
                   const AppliedModel& models);
    std::vector<Occultation<JulianDay<double, TT>, OccultationEventDataLocal>>
    getOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted, const Place& occulting,
                   const Observer& observer, ScalarQuantity<double, Second> accuracy, Frame frame,
                   const AppliedModel& models);
    // ---- Heliacal rising and setting (phenomena/ambrixheliacalriseset.cpp).
    // The applied heliacal model's events of place in [t0, t1] (TT, both ends
    // included), ascending, each (date, kind); precision (s) for its rise/set
    // and conjunction searches, run on the engine ambrix (not this one).
    // Without a HeliacalRiseSet model: "A HeliacalRiseSet model should be
    // provided.".
    std::vector<std::tuple<JulianDay<double, TT>, HeliacalPhenomena>>
    getHeliacalRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place, Observer observer,
                       Ambrix& ambrix, ScalarQuantity<double, Second> precision, const AppliedModel& models) const;

    // The name under which model was configured; "unnamed" when it is not
    // one of the engine's models.
    std::string getModelName(const ModelBase* model) const;
    // ---- Carrington rotations (defined in phenomena/solarsynodicrotation.cpp).
    // The TT starts of the Sun's synodic rotations in [t0, t1] with their
    // Carrington numbers, sorted by date (not trimmed to the span): the falling
    // zeros of the longitude of the sub-Earth point on the Sun (the applied
    // sub-observer point model, the Earth's centre in BCRF as observer), one
    // zero-crossing search with a step of 2 days and a skip of 25.2753 days
    // after each start, numbered by carrington::numberOf; each start is then
    // refined again from the cell of a fixed grid (four tolerances wide, from
    // the epoch) holding it, so the dates are the same bits with the parallel
    // switch on or off. The tolerance is the
    // precision (days) capped at 6 s; one that is not positive and finite is
    // refused by the search. t0 before JD 2398167.5 TT fails with "The time of
    // the computations of the solar synodic rotation using Carrington numbers
    // can't be less than 2398167.500000", t1 after JD 2534543.5 with "... can't
    // be greater than 2534543.500000" (std::runtime_error, nothing searched).
    std::vector<std::tuple<JulianDay<double, TT>, int>>
    getSolarSynodicRotationCarrington(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                      ScalarQuantity<double, Day> precision, const AppliedModel& models);

    // ---- Phenomena of natural satellites with their planet (defined in
    // phenomena/satplanetphenomenaprediction.cpp; the records in
    // phenomena/satplanetphenomena.h).
    // The eclipses, occultations, transits and shadow transits of the
    // satellites with the planet seen by the observer whose observed instant
    // (greatest.date) lies in [t0, t1], sorted by it: twelve zero searches per
    // satellite with a step of 0.1 day over the span widened by twice the
    // light times observer-Sun, observer-planet and planet-Sun at t0, refined
    // to precision; the eclipse and occultation events hidden by the other
    // phenomenon are removed per satellite. One thread per satellite (two or
    // more satellites) and per chunk of its span when the parallel switch is
    // on and the budget allows; a thread's failure is rethrown after all are
    // joined. Failures: "No available provider  (DataManager::getProvider)"
    // without ephemeris provider, the applied models' messages without a
    // light-time, TT-TDB or body-orientation model, std::logic_error
    // "Internal Error : RemoveInvisiblePhenomenaPrediction - invalid phenomena
    // with EC status" (or "OC status") for an order of events the removal
    // cannot follow, and the errors of the positions.
    std::vector<SatPlanetPhenomenaDescription<JulianDay<double, TT>>>
    getSatPlanetPhenomenaPrediction(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                    const std::vector<NaifIdBody>& satellites, NaifIdBody planet, Observer observer,
                                    SatPlanetPhenomenaRequest request, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);

    // ---- Mutual events of natural satellites (defined in astro/satmutual/satmutualphenomenaprediction.cpp).
    // The eclipses and then the occultations of every ordered pair (element 0
    // loses light, element 1 causes the loss) over [t0, t1], sorted by the
    // observer's date of first contact (equal dates in no defined order). With
    // the parallel switch on, two pairs or more and a budget of at least 2,
    // the pairs run on at most getConcurrency() threads at once, taken in list
    // order; the last failure stored is rethrown after every thread has joined
    // and nothing is returned. Otherwise the pairs run in order and the first
    // failure ends the call.
    std::vector<SatMutualPhenomenaDescription>
    getSatMutualPhenomenaPrediction(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                    const std::vector<std::array<NaifIdBody, 2>>& pairs, NaifIdBody planet,
                                    Observer observer, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);
    // The normalised flux of one predicted event at each observer's date, in
    // date order (through transformVector). A type other than eclipse and
    // occultation: std::logic_error "Unknown type of phenomena in
    // Ambrix::getSatMutualPhenomenaFlux", before anything is computed.
    std::vector<double> getSatMutualPhenomenaFlux(const std::vector<JulianDay<double, TT>>& dates,
                                                  const SatMutualPhenomenaDescription& description,
                                                  NaifIdBody planet, Observer observer, const AppliedModel& models);

    // ---- Evaluation memos (defined here, the memos in base/evaluationmemo.cpp):
    // per thread, the last Earth orientations and TT-TDB and UT1-TT differences
    // are reused for the same exact dates and models
    // (base/evaluationmemo.h). The switch is process-wide, on by default; the
    // results are bit-identical either way.
    static void setEvaluationMemo(bool enabled) { setEvaluationMemoEnabled(enabled); }
    static bool isEvaluationMemo() { return isEvaluationMemoEnabled(); }

    DataManager& getDataManager() { return dataManager_; }
    const DataManager& getDataManager() const { return dataManager_; }
    // The first ephemeris provider, kept once the data section is loaded (no
    // lookup per query); none: "No available provider  (DataManager::getProvider)".
    PosEphProvider& getPosEphProvider() const;
    const FrameManager& getFrameManager() const { return frameManager_; }
    // Engaged when the engine's loops may run on several threads.
    const std::optional<execution::parallel_policy>& getParallelPolicy() const { return parallelPolicy_; }
    const std::vector<std::string>& getPreloadModels() const { return preloadModels_; }
    const std::optional<std::string>& getLibraryVersion() const { return libraryVersion_; }
    // The registered model names, ascending.
    std::vector<std::string> getRegisteredModelNames() const;

private:
    DataManager dataManager_;
    FrameManager frameManager_;
    std::optional<execution::parallel_policy> parallelPolicy_;
    std::map<std::string, ModelFactory> modelFactories_;
    std::map<std::string, Model> loadedModels_;
    std::vector<std::string> preloadModels_;
    std::map<std::string, std::string> newModelNames_;
    std::optional<std::string> libraryVersion_;
    // The first ephemeris provider once the data section is loaded (queried
    // on every position; null before, or when there is none).
    PosEphProvider* posEphProvider_ = nullptr;

};

} // namespace ambrix

namespace ambrix::internal {

// asin(radius / |p|), p the position of target seen by observer at the TT
// date from the airless subset of models, in Cartesian km.
ScalarQuantity<double, Radian> getAppAngularRadius(Ambrix& engine, JulianDay<double, TT> date, const Place& target,
                                                   Observer observer, Radian unit,
                                                   ScalarQuantity<double, Km> radius, const AppliedModel& models);

} // namespace ambrix::internal
