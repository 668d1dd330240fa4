/*
 * Fills the factory's map from type name to creator for outputs that print an angle, a number, a
 * duration or the coordinates of a point. A creator builds a new output object when called, giving
 * it its type name and the function that later queries the engine. Helpers cover the repeated
 * shapes: addSubPoint registers three coordinate forms of one position query, addMade pairs a name
 * with a function, and observed adapts an engine member function to the signature the observer
 * outputs expect. Nothing is computed during registration.
 */
#include "tablegenerator/output/onevaluetypes.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/output/outputangularaxis.h"
#include "tablegenerator/output/outputonevalue.h"
#include "tablegenerator/output/outputsubpoint.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

using Creators = std::map<std::string, TableGeneratorFactory::Creator>;
using SubPoint2 = OutputSubPoint<2>;
using SubPoint3 = OutputSubPoint<3>;

// ------------------------------------------------------------------ sub-points

// The three forms of a point, registered for one position function.
void addSubPoint(Creators& creators, const std::string& prefix, const SubPoint2::PositionFunction& position)
{
    // The two three-coordinate forms need the position function as SubPoint3's type, so it is
    // converted once here and copied into both of their creators.
    const SubPoint3::PositionFunction position3 = position;
    // The prefix makes the registered name: "SubSolarPoint" gives "SubSolarPointPlanetocentric".
    // The same string is the map key and the name handed to the output, so the two cannot drift
    // apart.
    const std::string planetocentric = prefix + "Planetocentric";
    const std::string celestiodetic = prefix + "Celestiodetic";
    const std::string planetographic = prefix + "Planetographic";
    // The name and the position function are captured by value because the creator is called after
    // this function has returned; a reference would dangle. As emplace keeps an existing entry, a
    // name registered earlier would win over this one.
    creators.emplace(planetocentric, [planetocentric, position] {
        // The pointer is converted to the base type explicitly, so the creator's return type is
        // the base pointer and not one to the concrete output.
        return std::shared_ptr<OutputBase>(
            std::make_shared<SubPoint2>(planetocentric, position,
                                        [](Ambrix&, NaifIdBody, const Pos<double>& point,
                                           std::array<Unit::eUnit, 2> units) { return point.convertToLonLat(units); }));
    });
    // This form and the next go through the engine with the body passed along, unlike the
    // planetocentric one, which converts the point by itself and takes two units instead of three.
    creators.emplace(celestiodetic, [celestiodetic, position3] {
        return std::shared_ptr<OutputBase>(std::make_shared<SubPoint3>(
            celestiodetic, position3,
            [](Ambrix& engine, NaifIdBody body, const Pos<double>& point, std::array<Unit::eUnit, 3> units) {
                // Two steps with similar names: the engine call turns the point into celestiodetic
                // coordinates for this body, then the member call expresses them in the three
                // requested units.
                return engine.convertToCelestiodetic(point, body).convertToCelestiodetic(units);
            }));
    });
    creators.emplace(planetographic, [planetographic, position3] {
        return std::shared_ptr<OutputBase>(std::make_shared<SubPoint3>(
            planetographic, position3,
            [](Ambrix& engine, NaifIdBody body, const Pos<double>& point, std::array<Unit::eUnit, 3> units) {
                return engine.convertToPlanetographic(point, body).convertToPlanetographic(units);
            }));
    });
}

// ---------------------------------------------------------------- value functions

Radians twice(Radians values)
{
    // The list is a by-value parameter, so doubling in place changes this function's own copy and
    // leaves the caller's values as they were.
    for (ScalarQuantity<double, Radian>& value : values)
        value = ScalarQuantity<double, Radian>(2.0 * value.data(), Radian());
    return values;
}

Radians equationOfTime(Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer,
                       const AppliedModel& models)
{
    // Code 10 is the Sun in the NAIF numbering. The engine call below takes no target, so without
    // this check another id would be accepted and silently given the Sun's equation of time.
    if (target.getCode() != 10)
        throw std::runtime_error("type '" + std::string("EquationOfTime") + "' requires the 'id' " +
                                 std::to_string(10) + ", but provided 'id' is (" + std::to_string(target.getCode()) +
                                 ")");
    return engine.getEquationOfTime(dates, observer, models);
}

Radians equatorialHorizontalParallax(Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer&,
                                     const AppliedModel& models)
{
    // The observer parameter is unnamed because this query does not use one; it stays in the
    // signature so that the function fits the observer outputs.
    return engine.getEquatorialHorizontalParallax(dates, Place(target), Radian(), models);
}

Radians angularRadius(Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer, Axis axis,
                      const AppliedModel& models)
{
    // The body is wrapped in a Place for this query, while the ring version below passes its ring
    // directly. Both return radians, which lets the diameter outputs reuse them.
    return engine.getAppAngularRadius(dates, Place(target), observer, Radian(), axis, models);
}

Radians ringAngularRadius(Ambrix& engine, const VectorDates& dates, Ring ring, const Observer& observer, Axis axis,
                          const AppliedModel& models)
{
    return engine.getAppAngularRadius(dates, ring, observer, Radian(), axis, models);
}

using JD = JulianDay<double, TT>;

// The date-list angle queries of a body seen by the observer, with a unit tag,
// members of the engine's query group Group.
template <class Group>
using ObservedQuery = Radians (Group::*)(const std::vector<JD>&, NaifIdBody, Observer, Radian, const AppliedModel&);

// The query is a template argument, not a runtime one, so an instantiation is an ordinary function
// whose address can be registered like a handwritten one. Group must be written out because a
// pointer to a member that Ambrix inherits has the type of the base class declaring it.
template <class Group, ObservedQuery<Group> Query>
Radians observed(Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer,
                 const AppliedModel& models)
{
    // The member pointer belongs to a base query group but is applied to the whole engine, which
    // works as long as Ambrix derives from that group. The Radian tag fixes the unit of the
    // result.
    return (engine.*Query)(dates, target, observer, Radian(), models);
}

// T decides both the output class and, through T::Function, the signature the function must have,
// so a function of the wrong shape fails to compile at the registration.
template <class T>
void addMade(Creators& creators, const char* name, typename T::Function function)
{
    // The name is copied into a string that the creator captures, so the creator does not depend
    // on the lifetime of the character pointer.
    const std::string type = name;
    creators.emplace(type,
                     [type, function] { return std::shared_ptr<OutputBase>(std::make_shared<T>(type, function)); });
}

} // namespace

void addOneValueCreators(Creators& creators)
{
    addSubPoint(creators, "SubObserverPoint",
                [](Ambrix& engine, const VectorDates& dates, NaifIdBody body, Observer observer, AppliedModel models) {
                    // The observer arrives as this lambda's own copy, so it can be moved into the
                    // query without affecting the caller.
                    return engine.getSubObserverPoint(dates, body, std::move(observer), models);
                });
    addSubPoint(creators, "SubSolarPoint",
                [](Ambrix& engine, const VectorDates& dates, NaifIdBody body, Observer observer, AppliedModel models) {
                    return engine.getSubSolarPoint(dates, body, std::move(observer), models);
                });

    // Without observer.
    addMade<OutputAngle>(creators, "EarthRotationAngle",
                         [](Ambrix& engine, const VectorDates& dates, const AppliedModel& models) {
                             // Some of these queries take a Radian tag and others, like this one,
                             // take no unit argument, so the calls differ although the results
                             // share one type.
                             return engine.getEarthRotationAngle(dates, models);
                         });
    addMade<OutputAngle>(creators, "EquationOfTheEquinoxes",
                         [](Ambrix& engine, const VectorDates& dates, const AppliedModel& models) {
                             return engine.getEquationOfTheEquinoxes(dates, Radian(), models);
                         });
    // Reduced into [-pi, pi) by the engine, so no jump of a whole turn.
    addMade<OutputAngle>(creators, "EquationOfTheOrigins",
                         [](Ambrix& engine, const VectorDates& dates, const AppliedModel& models) {
                             return engine.getEquationOfTheOrigins(dates, models);
                         });
    addMade<OutputAngle>(creators, "GreenwichMeanSiderealTime",
                         [](Ambrix& engine, const VectorDates& dates, const AppliedModel& models) {
                             return engine.getGreenwichMeanSiderealTime(dates, Radian(), models);
                         });
    addMade<OutputAngle>(creators, "GreenwichApparentSiderealTime",
                         [](Ambrix& engine, const VectorDates& dates, const AppliedModel& models) {
                             return engine.getGreenwichApparentSiderealTime(dates, Radian(), models);
                         });

    // A body seen by the observer.
    addMade<OutputAngleObs>(
        creators, "LocalApparentSiderealTime",
        [](Ambrix& engine, const VectorDates& dates, NaifIdBody, const Observer& observer, const AppliedModel& models) {
            // The target is left unnamed because local sidereal time depends on the observer and
            // the date, not on the body looked at.
            return engine.getLocalApparentSiderealTime(dates, observer, Radian(), models);
        });
    addMade<OutputAngleObs>(creators, "EquationOfTime", &equationOfTime);
    // The JD argument selects the overload for Julian dates in TT, matching the date list in
    // ObservedQuery. The group named first has to be the one that declares the query, here the
    // local angles and further down the illumination angles.
    addMade<OutputAngleObs>(creators, "ZenithDistance", &observed<LocalAngleQueries, &Ambrix::getZenithDistance<JD>>);
    addMade<OutputAngleObs>(creators, "ParallacticAngle",
                            &observed<LocalAngleQueries, &Ambrix::getParallacticAngle<JD>>);
    addMade<OutputAngleObs>(creators, "Phase", &observed<IlluminationQueries, &Ambrix::getPhase<JD>>);
    addMade<OutputAngleObs>(creators, "AngularDistanceFromCenterToTerminator",
                            &observed<IlluminationQueries, &Ambrix::getAppAngularDistanceFromCenterToTerminator<JD>>);
    addMade<OutputAngleObs>(creators, "AngularDistanceFromTerminatorToDarkLimb",
                            &observed<IlluminationQueries, &Ambrix::getAppAngularDistanceFromTerminatorToDarkLimb<JD>>);
    addMade<OutputAngleObs>(creators, "EquatorialHorizontalParallax", &equatorialHorizontalParallax);
    addMade<OutputAngleObs>(creators, "NorthPolePositionAngle",
                            &observed<IlluminationQueries, &Ambrix::getNorthPolePositionAngle<JD>>);
    addMade<OutputAngleObs>(creators, "SubSolarPointPositionAngle",
                            &observed<IlluminationQueries, &Ambrix::getSubSolarPointPositionAngle<JD>>);
    addMade<OutputAngleObs>(creators, "DefectIlluminationPositionAngle",
                            &observed<IlluminationQueries, &Ambrix::getDefectIlluminationPositionAngle<JD>>);
    addMade<OutputAngleObs>(creators, "PlanetocentricOrbitalLongitudeOfSun",
                            [](Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer,
                               const AppliedModel& models) {
                                // This query has no Radian parameter and so does not match
                                // ObservedQuery; a lambda makes the call instead of observed.
                                return engine.getPlanetocentricOrbitalLongitudeOfSun(dates, target, observer, models);
                            });

    // Angular sizes along an axis, of the body or of one of its rings.
    creators.emplace("AngularRadius", [] {
        // The output receives two functions, one for a body and one for a ring, since the engine
        // is queried with a different kind of target in the two cases.
        return std::shared_ptr<OutputBase>(
            std::make_shared<OutputAngularAxis>("AngularRadius", &angularRadius, &ringAngularRadius));
    });
    creators.emplace("AngularDiameter", [] {
        return std::shared_ptr<OutputBase>(std::make_shared<OutputAngularAxis>(
            "AngularDiameter",
            [](Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer, Axis axis,
               const AppliedModel& models) {
                // The diameter is the radius query doubled, so a radius of 0.0046 rad along the
                // chosen axis gives 0.0092 rad. Any change to the radius function therefore
                // carries over to the diameter.
                return twice(angularRadius(engine, dates, target, observer, axis, models));
            },
            [](Ambrix& engine, const VectorDates& dates, Ring ring, const Observer& observer, Axis axis,
               const AppliedModel& models) {
                return twice(ringAngularRadius(engine, dates, std::move(ring), observer, axis, models));
            }));
    });

    // Numbers and durations.
    addMade<OutputDoubleObs>(creators, "IlluminatedFraction",
                             [](Ambrix& engine, const VectorDates& dates, Place target, const Observer& observer,
                                const AppliedModel& models) {
                                 // The outputs of plain numbers are given a Place, but this query
                                 // needs a body, so the place is converted first. Magnitude and
                                 // air mass below pass the Place on as it is.
                                 const NaifIdBody body = static_cast<NaifIdBody>(target);
                                 return engine.getIlluminatedFraction(dates, body, observer, models);
                             });
    addMade<OutputDoubleObs>(creators, "Magnitude",
                             [](Ambrix& engine, const VectorDates& dates, Place target, const Observer& observer,
                                const AppliedModel& models) {
                                 return engine.getAppMagnitude(dates, target, observer, models);
                             });
    addMade<OutputDoubleObs>(
        creators, "AirMass",
        [](Ambrix& engine, const VectorDates& dates, Place target, const Observer& observer,
           const AppliedModel& models) { return engine.getAirMass(dates, std::move(target), observer, models); });
    // Light time returns a duration and so uses a separate output class; its function takes a body
    // code directly, not a Place.
    addMade<OutputElapsedTimeObs>(
        creators, "LightTime",
        [](Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer,
           const AppliedModel& models) { return engine.getLightTimeFrom(dates, target, observer, models); });
}

} // namespace ambrix::tablegenerator
