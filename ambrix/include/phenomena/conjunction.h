// The kinds of the sought-longitude searches (Ambrix::getConjunctionPhenomena,
// getOppositionPhenomena, getQuadraturePhenomena, getStationaryPhenomena,
// getConjunctionPhenomenaEqPlanet): the dates at which the difference of the
// longitudes of two bodies takes a sought value, or at which the longitude of
// one body stops and turns back.
#pragma once

namespace ambrix {

// The event kind of the sought-longitude searches: it carries nothing, a
// result of those searches is its date alone.
struct Phenomena {};

// Printed "InferiorConjunction", "SuperiorConjunction" and "Conjunction".
enum class ConjunctionPhenomena : int { InferiorConjunction = 0, SuperiorConjunction = 1, Conjunction = 2 };

} // namespace ambrix
