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
#include "engine/carringtonqueries.h"
#include "engine/eclipselinequeries.h"
#include "engine/extremumnodequeries.h"
#include "engine/heliacalqueries.h"
#include "engine/illuminationqueries.h"
#include "engine/localanglequeries.h"
#include "engine/longitudephenomenaqueries.h"
#include "engine/lunareclipsequeries.h"
#include "engine/magnitudevisibilityqueries.h"
#include "engine/moonphaseseasonqueries.h"
#include "engine/occultationqueries.h"
#include "engine/osculatingelementqueries.h"
#include "engine/relativepositionqueries.h"
#include "engine/residual.h"
#include "engine/risesetqueries.h"
#include "engine/satmutualqueries.h"
#include "engine/satplanetqueries.h"
#include "engine/siderealtimequeries.h"
#include "engine/solareclipsequeries.h"
#include "engine/subpointqueries.h"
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

// The queries are grouped by subject in the base classes, one header each
// (engine/<group>queries.h); the engine itself holds the configuration, the
// registry, the parallel loop, the stars, the frame rotations, the positions,
// velocities and body figures, and the memo switch.
class Ambrix : public SubPointQueries,
               public IlluminationQueries,
               public MagnitudeVisibilityQueries,
               public LocalAngleQueries,
               public SiderealTimeQueries,
               public OsculatingElementQueries,
               public RelativePositionQueries,
               public MoonPhaseSeasonQueries,
               public LongitudePhenomenaQueries,
               public ExtremumNodeQueries,
               public RiseSetQueries,
               public LunarEclipseQueries,
               public SolarEclipseQueries,
               public EclipseLineQueries,
               public OccultationQueries,
               public HeliacalQueries,
               public CarringtonQueries,
               public SatPlanetQueries,
               public SatMutualQueries {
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

    // The name under which model was configured; "unnamed" when it is not
    // one of the engine's models.
    std::string getModelName(const ModelBase* model) const;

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

// The engine of a group of queries: the Ambrix object it is a base of.
inline Ambrix& SubPointQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& SubPointQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& IlluminationQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& IlluminationQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& MagnitudeVisibilityQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& MagnitudeVisibilityQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& LocalAngleQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& LocalAngleQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& SiderealTimeQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& SiderealTimeQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& OsculatingElementQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& OsculatingElementQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& RelativePositionQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& RelativePositionQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& MoonPhaseSeasonQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& MoonPhaseSeasonQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& LongitudePhenomenaQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& LongitudePhenomenaQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& ExtremumNodeQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& ExtremumNodeQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& RiseSetQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& RiseSetQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& LunarEclipseQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& LunarEclipseQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& SolarEclipseQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& SolarEclipseQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& EclipseLineQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& EclipseLineQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& OccultationQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& OccultationQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& HeliacalQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& HeliacalQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& CarringtonQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& CarringtonQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& SatPlanetQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& SatPlanetQueries::engine() const { return static_cast<const Ambrix&>(*this); }
inline Ambrix& SatMutualQueries::engine() { return static_cast<Ambrix&>(*this); }
inline const Ambrix& SatMutualQueries::engine() const { return static_cast<const Ambrix&>(*this); }

} // namespace ambrix

namespace ambrix::internal {

// asin(radius / |p|), p the position of target seen by observer at the TT
// date from the airless subset of models, in Cartesian km.
ScalarQuantity<double, Radian> getAppAngularRadius(Ambrix& engine, JulianDay<double, TT> date, const Place& target,
                                                   Observer observer, Radian unit,
                                                   ScalarQuantity<double, Km> radius, const AppliedModel& models);

} // namespace ambrix::internal
