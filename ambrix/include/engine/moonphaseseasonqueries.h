// The searches of the Moon's phases and age and of the equinoxes and solstices.
// Members of the engine (engine/ambrix.h: class Ambrix derives from MoonPhaseSeasonQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/matrix.h"
#include "base/naifidbody.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class MoonPhase : std::int32_t;
enum class EquinoxSolstice : int;

class MoonPhaseSeasonQueries {
public:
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

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
