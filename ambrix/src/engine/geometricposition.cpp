/*
 * Provides the compiled instantiations of the engine's geometric positions and velocities for TDB
 * dates, in double and long double, plus the error raised for a target that the geometric
 * computation cannot handle. The template bodies come from the included header; keeping the
 * message here spares that header the string streams.
 */
#include "engine/geometricposition.h"

#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace internal::geometric {

// Does not return: it ends in a std::logic_error, which a handler for std::runtime_error does not
// catch. The text carries the target, the flag as 1 or 0 and the observer, so the refused
// combination can be read from the message.
void refuseTarget(const Place& target, const Observer& observer)
{
    std::ostringstream text;
    text << "Internal error : Ambrix::getPosGeometric is not supporting " << target
         << "finalTarget.isPosFixedGeometric()" << (target.isPosFixedGeometric() ? 1 : 0) << "observer" << observer;
    throw std::logic_error(text.str());
}

} // namespace internal::geometric

template PosCartesian<double, Km> Ambrix::getPosGeometric(JulianDay<double, TDB>, Place, Observer, Km,
                                                          const AppliedModel&);
template PosCartesian<long double, Km> Ambrix::getPosGeometric(JulianDay<long double, TDB>, Place, Observer, Km,
                                                               const AppliedModel&);
// This velocity form takes a body code and an observer.
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, NaifIdBody, Observer, Km,
                                                                  Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>, NaifIdBody,
                                                                       Observer, Km, Second, const AppliedModel&);
// This one takes two observers, so either end can carry its own place and frame.
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, const Observer&,
                                                                  const Observer&, Km, Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>, const Observer&,
                                                                       const Observer&, Km, Second,
                                                                       const AppliedModel&);

} // namespace ambrix
