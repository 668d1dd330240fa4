// The equinoxes and solstices of a planet (Ambrix::getEquinoxSolstice): the
// dates at which the longitude of the Sun seen from the planet passes the
// kind's target while increasing. For the Earth the longitude is the Sun's
// apparent geocentric longitude on the true ecliptic and equinox of date; for
// another planet the planetocentric orbital longitude of the Sun
// (Ambrix::getPlanetocentricOrbitalLongitudeOfSun).
#pragma once

namespace ambrix {

// Target longitudes of the Sun: 0, pi/2, pi, 3 pi/2 radians.
enum class EquinoxSolstice : int { VernalEquinox = 0, SummerSolstice = 1, AutumnalEquinox = 2, WinterSolstice = 3 };

} // namespace ambrix
