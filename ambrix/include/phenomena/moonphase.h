// The principal phases of the Moon (Ambrix::getMoonPhase): the dates at which
// the longitude of the Moon minus that of the Sun, seen from the Earth's
// centre with the airless models and counted in the orbital plane of the
// Earth-Moon barycentre at the date, reaches the phase's target angle.
#pragma once

#include <cstdint>

namespace ambrix {

// Target angles: 0, pi/2, pi, 3 pi/2 radians.
enum class MoonPhase : std::int32_t { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

} // namespace ambrix
