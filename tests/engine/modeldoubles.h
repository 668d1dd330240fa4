// Model doubles of every family, and an engine that registers them under the
// library names its registry does not hold yet.
#pragma once

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelsdata.h"
#include "engine/airmass.h"
#include "engine/ambrix.h"
#include "engine/equationoftime.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/refraction.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/orientationbody.h"
#include "models/orientationbodycollection.h"
#include "phenomena/heliacalriseset.h"
#include "phenomena/magnitude.h"
#include "phenomena/risesetmodel.h"
#include "phenomena/scattering.h"
#include "phenomena/transit.h"
#include "phenomena/visibility.h"

#include <map>
#include <stdexcept>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {

// Every double keeps the section it was given and writes it back; the order of
// finishConfig calls across doubles is logged.
inline std::vector<std::string>& finishLog()
{
    // There is one log for the whole test program, because a static local of an inline function is
    // shared by every source file that includes it. Doubles of all engines append to the same
    // vector, and nothing in this header empties it. A test that checks an order therefore has to
    // clear the log, or remember its size, before it configures an engine. It is created on the
    // first call, so other static objects can use it during their own initialisation.
    static std::vector<std::string> log;
    return log;
}

// Supplies the three configuration hooks once for every family, and leaves the computing functions
// of Family to the derived doubles. A section passes through it as loadConfig, finishConfig,
// saveConfig: the first fills parameters, the second logs the "tag" entry found there, and the
// third writes the entries out again. No key is checked or given a default, so a double accepts
// any section, whatever the real model would require.
template <class Family>
class ModelDouble : public Family {
public:
    // Each value is fetched as text and parsed again as JSON, which preserves its kind without the
    // double knowing it: the text 4 becomes a number, true a boolean, and a text in quotes a
    // string. A second load merges into the first: keys that occur again are replaced, the others
    // stay.
    void loadConfig(ConfigReader& reader) override
    {
        for (const std::string& key : reader.getKeyNames()) {
            Json::CharReaderBuilder builder;
            std::istringstream text(reader.getAnyValueAsString(key));
            std::string errors;
            Json::parseFromStream(builder, text, &parameters[key], &errors);
        }
    }
    // Adds exactly one entry per call, so the size of the log is also the number of finished
    // doubles. A double whose section has no "tag" logs an empty string. The engine argument is
    // unused: a double looks up no other model here.
    void finishConfig(Ambrix&) override { finishLog().push_back(tag()); }
    // Writes only what loadConfig stored, so a double that was never loaded adds no key. The keys
    // come out in the sorted order of the map, not in the order of the section that was read.
    void saveConfig(ConfigWriter& writer) const override
    {
        for (const auto& [key, value] : parameters)
            writer[key.c_str()] = value;
    }
    // Parameters as JSON texts: the doubles do not know their types.
    std::map<std::string, Json::Value> parameters;

private:
    // Uses find because operator[] would insert a missing "tag", which a const function cannot do
    // and which saveConfig would then write out as an extra key. asString also turns a plain
    // number or boolean into text, but throws for an array or object, so the tag has to be a
    // simple value.
    std::string tag() const
    {
        const auto found = parameters.find("tag");
        return found != parameters.end() ? found->second.asString() : std::string();
    }
};

// Throws where a model would compute, so a test that reaches the calculation by mistake stops
// there instead of going on with an invented magnitude. The other doubles follow the same rule.
struct MagnitudeDouble : ModelDouble<Magnitude> {
    double computeApparent(JulianDay<double, TT>, NaifIdBody, Observer, Ambrix&, const AppliedModel&) const override
    {
        throw std::logic_error("no magnitude in this double");
    }
};
// The orientation doubles answer no matrix or Earth angle.
template <class Family>
struct OrientationOperationsDouble : ModelDouble<Family> {
    // The [[noreturn]] attribute tells the compiler that control does not come back, so overrides
    // with a return type can consist of this call alone, without a dummy return value.
    [[noreturn]] static void refuse() { throw std::logic_error("no orientation in this double"); }
    // The four overloads cover both orders of the frame arguments, BodyFixed with BCRF and BCRF
    // with BodyFixed, each in double and long double. They belong together: an overload declared
    // in this class hides the base functions of the same name, so one left out could not be called
    // through the double's own type.
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed&, const BCRF&,
                                                                 const JulianDay<double, TDB>&, NaifIdBody, Ambrix&,
                                                                 const AppliedModel&) const override { refuse(); }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed&, const BCRF&,
                                                                      const JulianDay<long double, TDB>&, NaifIdBody,
                                                                      Ambrix&, const AppliedModel&) const override { refuse(); }
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BCRF&, const BodyFixed&,
                                                                 const JulianDay<double, TDB>&, NaifIdBody, Ambrix&,
                                                                 const AppliedModel&) const override { refuse(); }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BCRF&, const BodyFixed&,
                                                                      const JulianDay<long double, TDB>&, NaifIdBody,
                                                                      Ambrix&, const AppliedModel&) const override { refuse(); }
};
// Needs nothing beyond the matrix overloads. The Earth has a separate double because
// OrientationBodyEarth declares further virtual functions.
struct OrientationDouble : OrientationOperationsDouble<OrientationBody> {};
// Apart from getEarthFrameBaseFunctions, each quantity is overridden twice, once for double and
// once for long double dates. A change to one signature in OrientationBodyEarth normally has to be
// made in both overrides; the override keyword turns a missed one into a compile error.
struct EarthOrientationDouble : OrientationOperationsDouble<OrientationBodyEarth> {
    // The results would come back through the two reference arguments. The exception leaves before
    // either is written, so the caller's variables keep their old values.
    void computeCIP(JulianDay<double, TT>, double&, double&) const override { refuse(); }
    void computeCIP(JulianDay<long double, TT>, long double&, long double&) const override { refuse(); }
    double computeCIO(JulianDay<double, TT>, double, double) const override { refuse(); }
    long double computeCIO(JulianDay<long double, TT>, long double, long double) const override { refuse(); }
    double computeGreenwichApparentSiderealTime(JulianDay<double, UT1>, JulianDay<double, TT>) const override { refuse(); }
    long double computeGreenwichApparentSiderealTime(JulianDay<long double, UT1>, JulianDay<long double, TT>) const override { refuse(); }
    double computeGreenwichMeanSiderealTime(JulianDay<double, UT1>, JulianDay<double, TT>) const override { refuse(); }
    long double computeGreenwichMeanSiderealTime(JulianDay<long double, UT1>, JulianDay<long double, TT>) const override { refuse(); }
    double computeEarthRotationAngle(JulianDay<double, UT1>) const override { refuse(); }
    long double computeEarthRotationAngle(JulianDay<long double, UT1>) const override { refuse(); }
    double computeEquationOfTheEquinoxes(JulianDay<double, TT>) const override { refuse(); }
    long double computeEquationOfTheEquinoxes(JulianDay<long double, TT>) const override { refuse(); }
    std::tuple<double, double> computeNutationAngle(JulianDay<double, TT>) const override { refuse(); }
    std::tuple<long double, long double> computeNutationAngle(JulianDay<long double, TT>) const override { refuse(); }
    // Throwing also avoids having to own an object that the returned reference could refer to.
    const ReferenceFrameBaseFunctions& getEarthFrameBaseFunctions() const override { refuse(); }
};
// The correction doubles answer no computation.
[[noreturn]] inline void refuseCorrection() { throw std::logic_error("no computation in this double"); }
// The four overloads combine two kinds of second argument, a Place or an Observer, with two
// precisions.
struct LightTimeDouble : ModelDouble<LightTimeTravel> {
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB>, const Place&, const Observer&, Ambrix&,
                                        const AppliedModel&, Mode) const override { refuseCorrection(); }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB>, const Place&, const Observer&, Ambrix&,
                                             const AppliedModel&, Mode) const override { refuseCorrection(); }
    ScalarQuantity<double, Day> compute(JulianDay<double, TDB>, const Observer&, const Observer&, Ambrix&,
                                        const AppliedModel&, Mode) const override { refuseCorrection(); }
    ScalarQuantity<long double, Day> compute(JulianDay<long double, TDB>, const Observer&, const Observer&, Ambrix&,
                                             const AppliedModel&, Mode) const override { refuseCorrection(); }
};
struct DeflectionDouble : ModelDouble<LightDeflection> {
    PosCartesian<double, Km> compute(JulianDay<double, TDB>, PosCartesian<double, Km>, const Place&,
                                     const Observer&, Ambrix&, const AppliedModel&) const override
    {
        refuseCorrection();
    }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB>, PosCartesian<long double, Km>, const Place&,
                                          const Observer&, Ambrix&, const AppliedModel&) const override
    {
        refuseCorrection();
    }
};
struct AberrationDouble : ModelDouble<ProperDirection> {
    PosCartesian<double, Km> compute(JulianDay<double, TDB>, PosCartesian<double, Km>, const Observer&, Ambrix&,
                                     const AppliedModel&) const override { refuseCorrection(); }
    PosCartesian<long double, Km> compute(JulianDay<long double, TDB>, PosCartesian<long double, Km>,
                                          const Observer&, Ambrix&, const AppliedModel&) const override
    {
        refuseCorrection();
    }
};
struct RefractionDouble : ModelDouble<Refraction> {
    ScalarQuantity<double, Radian> compute(ScalarQuantity<double, Radian>, Observer, Ambrix&,
                                           const AppliedModel&) const override { refuseCorrection(); }
    ScalarQuantity<long double, Radian> compute(ScalarQuantity<long double, Radian>, Observer, Ambrix&,
                                                const AppliedModel&) const override { refuseCorrection(); }
    // The limit is refused like the refraction itself, so code that asks for the range first
    // already stops here.
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override { refuseCorrection(); }
};
// Throws before looking at the list of directions, so even an empty list gives the exception and
// not an empty result.
struct ScatteringDouble : ModelDouble<Scattering> {
    std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>&, NaifIdBody,
                                                    ScalarQuantity<double, Radian>, const VectorND<double, 3>&,
                                                    const VectorND<double, 3>&) const override
    {
        throw std::logic_error("no scattering in this double");
    }
};
struct EquationOfTimeDouble : ModelDouble<EquationOfTime> {
    ScalarQuantity<double, Radian> compute(JulianDay<double, TT>, Observer, Ambrix&,
                                           const AppliedModel&) const override { refuseCorrection(); }
    ScalarQuantity<long double, Radian> compute(JulianDay<long double, TT>, Observer, Ambrix&,
                                                const AppliedModel&) const override { refuseCorrection(); }
};
// An empty vector would read as "no transit in this interval", a valid answer that could let a
// test pass wrongly; the exception cannot be mistaken for one.
struct TransitDouble : ModelDouble<Transit> {
    std::vector<Event> computeTransit(JulianDay<double, TT>, JulianDay<double, TT>, const PositionFunction&,
                                      TransitPhenomena, ScalarQuantity<double, Second>, Ambrix&,
                                      const AppliedModel&) const override { refuseCorrection(); }
};
// Both the event search and the limb distance refuse, so neither can be used on its own with this
// double.
struct RiseSetDouble : ModelDouble<RiseSetModel> {
    std::vector<Event> computeRiseSet(JulianDay<double, TT>, JulianDay<double, TT>, const Place&, Observer,
                                      const std::vector<RiseSetPhenomena>&, RiseSetDisk, ScalarQuantity<double, Second>,
                                      Ambrix&, const AppliedModel&) const override { refuseCorrection(); }
    ScalarQuantity<double, Radian> getLimbDistance(Ambrix&, JulianDay<double, TT>, NaifIdBody, Observer,
                                                   const AppliedModel&, const PosCartesian<double, Km>*) const override
    {
        refuseCorrection();
    }
};
struct SubObserverDouble : ModelDouble<SubObserverPointModel> {
    PosLonLatDist<double, Radian, Radian, Km> compute(JulianDay<double, TDB>, NaifIdBody, Observer, Ambrix&,
                                                      const AppliedModel&) const override { refuseCorrection(); }
    PosLonLatDist<long double, Radian, Radian, Km> compute(JulianDay<long double, TDB>, NaifIdBody, Observer, Ambrix&,
                                                           const AppliedModel&) const override { refuseCorrection(); }
};
struct SubSolarDouble : ModelDouble<SubSolarPointModel> {
    ResultSubSolarPoint<double> compute(JulianDay<double, TT>, NaifIdBody, Observer, Ambrix&,
                                        const AppliedModel&) const override { refuseCorrection(); }
    ResultSubSolarPoint<long double> compute(JulianDay<long double, TT>, NaifIdBody, Observer, Ambrix&,
                                             const AppliedModel&) const override { refuseCorrection(); }
};
struct AirMassDouble : ModelDouble<AirMass> {
    double compute(ScalarQuantity<double, Radian>, Observer, Ambrix&, const AppliedModel&) const override
    {
        refuseCorrection();
    }
};
// Both true and false are meaningful answers here, so no return value could mark the call as
// unintended.
struct VisibilityDouble : ModelDouble<Visibility> {
    bool isVisible(JulianDay<double, TT>, const Place&, Observer, Ambrix&, const AppliedModel&) const override
    {
        refuseCorrection();
    }
};
struct HeliacalDouble : ModelDouble<HeliacalRiseSet> {
    HeliacalEvents getHeliacalRiseSet(JulianDay<double, TT>, JulianDay<double, TT>, const Place&, Observer, Ambrix&,
                                      ScalarQuantity<double, Second>, const AppliedModel&) const override
    {
        refuseCorrection();
    }
};
struct SolarEclipseDouble : ModelDouble<SolarEclipseModel> {
    Place getCenterOfMoon() const override { refuseCorrection(); }
};
struct OccultationDouble : ModelDouble<OccultationModel> {
    Place getCenterOfMoon() const override { refuseCorrection(); }
};
// A model of no family.
struct NoFamilyDouble : ModelBase {};

// The family double of a library name, by the beginning of the name.
template <class F>
void registerByPrefix(Ambrix& engine, const std::string& name)
{
    // F cannot be deduced from the arguments and has to be named by the caller. The prefix is not
    // examined here: the full name is registered, so one double type can serve many library names.
    engine.checkInModel<F>(name);
}

// Collects the model names from the library's configurations, then checks in a double for each
// name whose beginning is known. The signature fits the register_ argument of makeEngineWithData,
// which runs it before the configuration is loaded, when the names have to be known.
inline void registerLibraryDoubles(Ambrix& engine)
{
    const std::vector<std::string> registered = engine.getRegisteredModelNames();
    // Searching backwards from position 0 can match only at the start of the name. "Transit-A"
    // with "Transit" gives 0 and so true; "A-Transit", or a name shorter than the prefix, gives
    // npos and so false.
    auto starts = [](const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; };
    std::vector<std::string> names;
    // The keys of the first reader in each version's tuple are taken as model names. Repeats are
    // kept, so a name listed under two versions is checked in twice.
    for (const auto& [version, readers] : getModelsConfig())
        for (const std::string& name : std::get<0>(readers).getKeyNames())
            names.push_back(name);
    // The first match wins, so longer prefixes must stand before shorter ones.
    // "OrientationBody-Earth-IAU2006A" also begins with "OrientationBody" and would get the plain
    // OrientationDouble if that test came first. "OrientationBody-Collection" is compared whole
    // and gets the real collection class, not a double. A name that matches no branch, such as
    // "TimeScale-UT1mTT-FixedDifference", is passed over silently, so a new family needs its own
    // branch here.
    for (const std::string& name : names) {
        if (starts(name, "Aberration-LightTime"))
            registerByPrefix<LightTimeDouble>(engine, name);
        else if (starts(name, "Aberration-ProperDirection"))
            registerByPrefix<AberrationDouble>(engine, name);
        else if (starts(name, "Aberration-LightDeflection"))
            registerByPrefix<DeflectionDouble>(engine, name);
        else if (starts(name, "Magnitude"))
            registerByPrefix<MagnitudeDouble>(engine, name);
        else if (name == "OrientationBody-Collection")
            registerByPrefix<OrientationBodyCollection>(engine, name);
        else if (starts(name, "OrientationBody-Earth"))
            registerByPrefix<EarthOrientationDouble>(engine, name);
        else if (starts(name, "OrientationBody"))
            registerByPrefix<OrientationDouble>(engine, name);
        else if (starts(name, "Refraction"))
            registerByPrefix<RefractionDouble>(engine, name);
        else if (starts(name, "Scattering"))
            registerByPrefix<ScatteringDouble>(engine, name);
        else if (starts(name, "EquationOfTime"))
            registerByPrefix<EquationOfTimeDouble>(engine, name);
        else if (starts(name, "Transit"))
            registerByPrefix<TransitDouble>(engine, name);
        else if (starts(name, "RiseSet"))
            registerByPrefix<RiseSetDouble>(engine, name);
        else if (starts(name, "SubObserverPoint"))
            registerByPrefix<SubObserverDouble>(engine, name);
        else if (starts(name, "SubSolarPoint"))
            registerByPrefix<SubSolarDouble>(engine, name);
        else if (starts(name, "AirMass"))
            registerByPrefix<AirMassDouble>(engine, name);
        else if (starts(name, "Visibility"))
            registerByPrefix<VisibilityDouble>(engine, name);
        else if (starts(name, "HeliacalRiseSet"))
            registerByPrefix<HeliacalDouble>(engine, name);
        else if (starts(name, "SolarEclipse"))
            registerByPrefix<SolarEclipseDouble>(engine, name);
        else if (starts(name, "Occultation"))
            registerByPrefix<OccultationDouble>(engine, name);
        // The time-scale models are the engine's own.
    }
}

} // namespace ambrix::test
