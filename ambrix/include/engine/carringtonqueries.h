// The Carrington rotations of the Sun.
// Members of the engine (engine/ambrix.h: class Ambrix derives from CarringtonQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class CarringtonQueries {
public:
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

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
