// The steps that the solar-eclipse and the occultation searches share, for
// the whole target and for one observer:
//
// - the candidates: the minima of the elongation of two places seen by an
//   observer over the span (elongationMinima), and the extrema of the
//   Moon-Sun elongation screened on its geometric values, the lunar-eclipse
//   search's maxima too (elongationExtremaScreened,
//   ScreenedExtremumRefinement);
// - the contact tasks: one zero search per (event, function, check) in the
//   4 hours before the greatest phase (events 0 to 4) or after it (6 to 10),
//   and the contacts they find followed by the greatest phase itself
//   (makeContactTask, contactsAroundGreatest), the four an observer sees
//   (localContactsAroundGreatest);
// - the run over the candidates: confirm, solve the contacts, classify, fill
//   each contact's data, finish the result or drop it, candidates taken by
//   the next free thread when allowed (searchCandidates);
// - the ground point of a contact (contactGroundPoint);
// - the ground point as a place and back (groundPlaceOf, geodeticOf), an
//   angle brought into [0, 360) (reduceDeg360);
// - the first listed contact of each code (firstPerCode, firstPerCodeEvents;
//   the lunar-eclipse records use the latter too),
//   the annularity at the greatest phase and at the U1 and U4 found
//   (annularityAtFound), the horizon filter (isOneAboveHorizon) and the
//   durations of the contacts (contactDurations).
//
// Contact lists are not sorted: a code listed twice keeps its first entry.
// Dates are TT.
#pragma once

#include "astro/solareclipse/solareclipse.h"
#include "base/distanceunit.h"
#include "base/execution.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "data/placegeodetic.h"
#include "engine/ambrix.h"
#include "phenomena/extremumphenomena.h"
#include "phenomena/extremumsearch.h"
#include "phenomena/searcheventlocalminmax.h"
#include "phenomena/splitrange.h"
#include "timescale/julianday.h"
#include "units/anglereduction.h"
#include "units/convertunitdyntostatic.h"
#include "units/quantity.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix::internal {

using EclipseDate = JulianDay<double, TT>;

// The half-width of a contact window and the sampling step of its search.
inline const ScalarQuantity<double, Day> kContactWindow(4.0 / 24.0, Day());

// The sampling step of the elongation minima of the Moon and the Sun.
inline const ScalarQuantity<double, Day> kLunationCandidateStep(3.5, Day());

// The grid indexes, ascending and each once, of the brackets (i - 2, i - 1, i)
// of the candidates i (each at least 2): the grid dates their exact samples
// need.
inline std::vector<std::size_t> bracketDates(const std::vector<std::size_t>& candidates, std::size_t gridSize)
{
    std::vector<bool> wanted(gridSize, false);
    for (const std::size_t i : candidates)
        wanted[i - 2] = wanted[i - 1] = wanted[i] = true;
    std::vector<std::size_t> dates;
    for (std::size_t i = 0; i < gridSize; ++i)
        if (wanted[i])
            dates.push_back(i);
    return dates;
}

// The dates of the minima of the elongation of place1 from place2 seen by the
// observer within [start, end], ascending; sampled every step, refined to
// accuracy, with the given models. The angle between two directions is the
// same in every frame: the search takes the observer's place with the axes of
// BCRF, so that its samples, days apart, need no rotation into a frame of
// date. Failures of the query pass through.
inline std::vector<EclipseDate> elongationMinima(Ambrix& engine, EclipseDate start, EclipseDate end,
                                                 const Place& place1, const Place& place2, const Observer& observer,
                                                 ScalarQuantity<double, Day> step,
                                                 ScalarQuantity<double, Second> accuracy, const AppliedModel& models)
{
    const Observer inertial(observer.getPlace(), Frame(BCRF{}));
    const auto minima = engine.getElongationPhenomena(start, end, place1, place2, inertial,
                                                      {ElongationPhenomena::Minimum}, step, accuracy, models);
    std::vector<EclipseDate> dates;
    dates.reserve(minima.size());
    for (const auto& minimum : minima)
        dates.push_back(std::get<0>(minimum));
    return dates;
}

// elongationMinima without the minima whose refinement shows that the
// elongation stays at dropAbove degrees or more (rate, in degrees per day,
// bounding the elongation's speed): before each bisection of a minimum's
// bracket (l, m, r), the least value the rate allows on each side,
// (f(l) + f(m) - rate (m - l)) / 2 and (f(m) + f(r) - rate (r - m)) / 2, is
// tested, and the minimum is dropped unrefined when both are at least
// dropAbove. The minima kept are elongationMinima's, bit for bit (the same
// grid and bisections); a value that is not a number drops nothing.
inline std::vector<EclipseDate> elongationMinimaBelow(Ambrix& engine, EclipseDate start, EclipseDate end,
                                                      const Place& place1, const Place& place2,
                                                      const Observer& observer, ScalarQuantity<double, Day> step,
                                                      ScalarQuantity<double, Second> accuracy,
                                                      const AppliedModel& models, double dropAbove, double rate)
{
    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    using Sample = std::tuple<EclipseDate, Degrees>;
    const auto hopeless = [dropAbove, rate](const Sample& l, const Sample& m, const Sample& r) {
        const double fl = std::get<1>(l).data(), fm = std::get<1>(m).data(), fr = std::get<1>(r).data();
        const double left = (fl + fm - rate * (std::get<0>(m) - std::get<0>(l)).data()) / 2;
        const double right = (fm + fr - rate * (std::get<0>(r) - std::get<0>(m)).data()) / 2;
        return left >= dropAbove && right >= dropAbove;
    };
    const Observer inertial(observer.getPlace(), Frame(BCRF{}));
    const auto minima = findElongationExtrema(engine, start, end, place1, place2, inertial,
                                              extremumKindList<ElongationPhenomena>({ElongationPhenomena::Minimum}),
                                              step, accuracy, models, hopeless);
    std::vector<EclipseDate> dates;
    dates.reserve(minima.size());
    for (const auto& minimum : minima)
        dates.push_back(std::get<0>(minimum));
    return dates;
}

// The bounds behind moonSunMinimaSeenFrom: the least geocentric distances
// (km) of the Moon (its least perigee is about 356,400 km) and of the Sun
// (the Earth's perihelion, about 1.471e8 km), and what one body's apparent
// direction may differ between the Earth's centre and a point of its surface
// beside the parallax (light time, aberration of the diurnal motion, light
// deflection: under 1 arcsecond), held at 36 arcseconds.
inline constexpr double kMoonLeastDistanceKm = 350000.0;
inline constexpr double kSunLeastDistanceKm = 1.4e8;
inline constexpr double kApparentMarginDegrees = 0.01;

// The greatest difference (degrees) between the Moon-Sun elongation seen
// from a point within reachKm of the Earth's centre and seen from the centre:
// both bodies' parallaxes at their least distances and the margins.
inline double moonSunElongationBound(double reachKm)
{
    constexpr double degrees = 180.0 / std::numbers::pi;
    return (std::asin(reachKm / kMoonLeastDistanceKm) + std::asin(reachKm / kSunLeastDistanceKm)) * degrees +
           2 * kApparentMarginDegrees;
}

// Above the rate of the Moon-Sun elongation seen from the Earth's centre
// (degrees per day): the Moon's geocentric motion stays under 16.5 degrees
// per day, the Sun's under 1.1, and light time and aberration change the
// rate by far less than a degree per day.
inline constexpr double kMoonSunElongationRateDegreesPerDay = 20.0;

// Whether sign f (degrees, of a date; sign +1 or -1) stays at least sign x
// over [a, b], given f's values va at a and vb at b: proven from the bound of
// its rate (between two dates it is at least the mean of their values less
// the rate times half their distance), splitting the interval where that is
// not enough; false once a value is beyond x or not a number, or a part under
// 0.001 day is not proven. staysAtLeast (sign +1) and staysAtMost (-1).
inline bool staysBeyond(const std::function<ScalarQuantity<double, DegreeRaw<7>>(EclipseDate)>& f, double sign,
                        EclipseDate a, double va, EclipseDate b, double vb, double x)
{
    const double sa = sign * va, sb = sign * vb, sx = sign * x;
    if (!(sa >= sx) || !(sb >= sx))
        return false;
    const double width = (b - a).data();
    if ((sa + sb - kMoonSunElongationRateDegreesPerDay * width) / 2 >= sx)
        return true;
    if (!(width >= 0.001))
        return false;
    const EclipseDate m = a + ScalarQuantity<double, Day>(width / 2, Day());
    const double vm = f(m).data();
    return staysBeyond(f, sign, a, va, m, vm, x) && staysBeyond(f, sign, m, vm, b, vb, x);
}

inline bool staysAtLeast(const std::function<ScalarQuantity<double, DegreeRaw<7>>(EclipseDate)>& f, EclipseDate a,
                         double va, EclipseDate b, double vb, double x)
{
    return staysBeyond(f, 1.0, a, va, b, vb, x);
}

inline bool staysAtMost(const std::function<ScalarQuantity<double, DegreeRaw<7>>(EclipseDate)>& f, EclipseDate a,
                        double va, EclipseDate b, double vb, double x)
{
    return staysBeyond(f, -1.0, a, va, b, vb, x);
}

// How far the geometric elongation of the Moon from the Sun seen from the
// Earth's centre may lie from the apparent one (degrees): per body the light
// time (the Sun's 8.3 minutes of its 1.02 degrees per day, 21 arcseconds; the
// Moon's 1.4 seconds of 16.5 degrees per day, under 1), the annual aberration
// (20.5 arcseconds) and the deflection by the Sun (under 2 arcseconds at
// the Sun's limb), under 0.02 degree for the two; held at 0.05.
inline constexpr double kGeometricElongationMarginDegrees = 0.05;

// The hopeless test of a refinement bracket (l, m, r), wl and wr its sides'
// widths in days: exact(fl, fm, fr, wl, wr) on the exact values; possible(gl,
// gm, gr, wl, wr, twoMargin) false only when the geometric values, each
// within half of twoMargin of the exact one, prove exact false; dated(l, m,
// r), when given, on the dates alone. The bracket is hopeless when dated or
// exact holds.
struct ScreenedHopeless {
    std::function<bool(double, double, double, double, double)> exact;
    std::function<bool(double, double, double, double, double, double)> possible;
    std::function<bool(const EclipseDate&, const EclipseDate&, const EclipseDate&)> dated;
};

// The hopeless test of elongationMinimaBelow: the least value the rate
// (degrees per day) allows on each side, (f(l) + f(m) - rate (m - l)) / 2 and
// (f(m) + f(r) - rate (r - m)) / 2, both at least dropAbove.
inline ScreenedHopeless minimaStayingAtLeast(double dropAbove, double rate)
{
    ScreenedHopeless test;
    test.exact = [dropAbove, rate](double fl, double fm, double fr, double wl, double wr) {
        const double left = (fl + fm - rate * wl) / 2;
        const double right = (fm + fr - rate * wr) / 2;
        return left >= dropAbove && right >= dropAbove;
    };
    test.possible = [dropAbove, rate](double gl, double gm, double gr, double wl, double wr, double twoMargin) {
        // Above the exact sides (the rounding of their sums held in the slack).
        constexpr double kSlack = 1e-9;
        const double upperLeft = (gl + gm + twoMargin - rate * wl) / 2;
        const double upperRight = (gm + gr + twoMargin - rate * wr) / 2;
        return !(upperLeft < dropAbove - kSlack || upperRight < dropAbove - kSlack);
    };
    return test;
}

// SearchEventLocalMinMax's refinement of an extremum (refineWithMidPoint and
// refine, comparator a < b for a minimum, a > b for a maximum, with a
// hopeless test), the same dates bit for bit, its exact values taken only
// where a decision needs them: each sample carries its geometric value g,
// within margin of the exact one, and a comparison (a < b or a > b, a == b)
// whose geometric values lie more than twice the margin apart, or a hopeless
// test whose geometric values show it cannot hold, is decided without them.
// Once a comparison of one refinement has needed the exact values, its
// bracket only narrows and its values only draw closer: its later samples
// take the exact value alone, without the geometric one that would no longer
// decide (a decision is the same bits either way, the exact values deciding
// whatever the geometric ones leave open). The elongation searches of the
// solar and the lunar eclipses share it.
class ScreenedExtremumRefinement {
public:
    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    struct Sample {
        EclipseDate t;
        double g = 0; // geometric value, when geometric
        double f = 0; // exact value, when known
        bool known = false;
        bool geometric = true;
    };
    // A refined extremum: its date and exact value.
    using Found = std::pair<EclipseDate, double>;

    ScreenedExtremumRefinement(std::function<Degrees(EclipseDate)> exact, std::function<Degrees(EclipseDate)> cheap,
                               double margin, double tolerance, bool maximum, ScreenedHopeless hopeless)
        : exact_(std::move(exact)), cheap_(std::move(cheap)), twoMargin_(2 * margin), tolerance_(tolerance),
          maximum_(maximum), hopeless_(std::move(hopeless))
    {
    }

    // A sample of t with its geometric value only, or (narrow) with its
    // exact value only.
    Sample sample(const EclipseDate& t, bool narrow = false) const
    {
        if (narrow)
            return {t, 0.0, exact_(t).data(), true, false};
        return {t, cheap_(t).data(), 0.0, false, true};
    }

    // refineWithMidPoint from the bracket (l, m, r): the refined extremum
    // goes to out unless the hopeless test drops it. Narrow: the new samples
    // take their exact values alone from the start.
    void refine(Sample l, Sample m, Sample r, std::vector<Found>& out, bool narrow = false) const
    {
        while ((r.t - l.t).data() > tolerance_) {
            if (hopeless(l, m, r))
                return;
            const double left = (m.t - l.t).data();
            const double right = (r.t - m.t).data();
            Sample a, b;
            if (left > right) {
                const EclipseDate x = l.t + ScalarQuantity<double, Day>(left * 0.5, Day());
                if (x == l.t || x == m.t)
                    break;
                a = sample(x, narrow);
                b = m;
            } else {
                const EclipseDate x = m.t + ScalarQuantity<double, Day>(right * 0.5, Day());
                if (x == m.t || x == r.t)
                    break;
                a = m;
                b = sample(x, narrow);
            }
            if (equal(a, b, narrow)) {
                refinePair(a, b, out, narrow);
                return;
            }
            if (better(a, b, narrow) && better(a, r, narrow)) {
                r = b;
                m = a;
            } else {
                l = a;
                m = b;
            }
        }
        out.emplace_back(m.t, exactOf(m));
    }

    // refine: the equal pair (p, q) from its midpoint.
    void refinePair(const Sample& p, const Sample& q, std::vector<Found>& out, bool narrow = false) const
    {
        const double h = (q.t - p.t).data() * 0.5;
        refine(p, sample(p.t + ScalarQuantity<double, Day>(h, Day()), narrow), q, out, narrow);
    }

private:
    double exactOf(Sample& s) const
    {
        if (!s.known) {
            s.f = exact_(s.t).data();
            s.known = true;
        }
        return s.f;
    }
    // a < b for a minimum, a > b for a maximum; narrow set once the
    // geometric values left the comparison open.
    bool better(Sample& a, Sample& b, bool& narrow) const
    {
        if (!a.known || !b.known) {
            if (a.geometric && b.geometric) {
                const double gap = maximum_ ? a.g - b.g : b.g - a.g;
                if (gap > twoMargin_)
                    return true;
                if (gap < -twoMargin_)
                    return false;
            }
            narrow = true;
        }
        const double fa = exactOf(a), fb = exactOf(b);
        return maximum_ ? fa > fb : fa < fb;
    }
    bool equal(Sample& a, Sample& b, bool& narrow) const
    {
        if (!a.known || !b.known) {
            if (a.geometric && b.geometric && std::abs(b.g - a.g) > twoMargin_)
                return false;
            narrow = true;
        }
        return exactOf(a) == exactOf(b);
    }
    bool hopeless(Sample& l, Sample& m, Sample& r) const
    {
        const double wl = (m.t - l.t).data(), wr = (r.t - m.t).data();
        // Without the three geometric values the exact test decides.
        const bool possible = !(l.geometric && m.geometric && r.geometric) ||
                              hopeless_.possible(l.g, m.g, r.g, wl, wr, twoMargin_);
        if (hopeless_.dated && hopeless_.dated(l.t, m.t, r.t))
            return true;
        if (!possible)
            return false;
        return hopeless_.exact(exactOf(l), exactOf(m), exactOf(r), wl, wr);
    }

    std::function<Degrees(EclipseDate)> exact_, cheap_;
    double twoMargin_, tolerance_;
    bool maximum_;
    ScreenedHopeless hopeless_;
};

// The extrema of the kind (minimum or maximum) of the elongation of place1
// from place2 (the Moon and the Sun seen from the Earth's centre), with the
// hopeless test of the refinement, at less cost than the search on the
// exact elongation (findElongationExtrema with hopeless): the grid is first
// sampled on the geometric directions (no light time, deflection or
// aberration), and a grid triple whose span the geometric values prove to
// stay beyond screenAt by the margin (at least screenAt plus the margin for
// minima, at most screenAt less the margin for maxima: staysAtLeast,
// staysAtMost on the geometric function) is left out: its extremum, if any,
// stays beyond screenAt, so that a caller dropping such extrema loses
// nothing. The samples of the other triples are taken on the exact function,
// and these triples are tested as the search does
// (SearchEventLocalMinMax::findOnInterval) and refined by
// ScreenedExtremumRefinement (the search's bisections and hopeless test,
// exact values only where a decision needs them): the extrema that come
// within screenAt are the exact search's, bit for bit (date and exact
// value), in ascending date order, with threads or without. On threads
// (one pool of forIndexOnCores, at most one per core) the grid and its
// proven steps are taken in blocks, then, by the same threads, the triples
// one by one, those nearest screenAt first, each evaluating the exact
// samples it needs unless another did;
// refined, when given, is called for each extremum within [start, end] on
// the thread that refined it, as soon as it is refined (a caller's work on
// each extremum then shares the refinements' threads instead of waiting for
// the last of them). Failures of the queries and of refined pass through.
inline std::vector<ScreenedExtremumRefinement::Found>
elongationExtremaScreened(Ambrix& engine, EclipseDate start, EclipseDate end, const Place& place1,
                          const Place& place2, const Observer& observer, ScalarQuantity<double, Day> step,
                          ScalarQuantity<double, Second> accuracy, const AppliedModel& models,
                          ElongationPhenomena kind, double screenAt, const ScreenedHopeless& hopeless,
                          const std::function<void(const ScreenedExtremumRefinement::Found&)>& refined = nullptr)
{
    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    using Search = SearchEventLocalMinMax<ElongationPhenomena, Degrees, ScalarQuantity<double, Day>>;
    using Sample = Search::Sample;
    using F = Search::Functions;
    using Found = ScreenedExtremumRefinement::Found;
    const bool maximum = kind == ElongationPhenomena::Maximum;
    const ScalarQuantity<double, Day> tolerance(accuracy.data() / 86400.0, Day());
    checkSearchSetting("step", step.data());
    checkSearchSetting("tolerance", tolerance.data());
    const AppliedModel airless = models.selectAirlessModels();
    const Observer inertial(observer.getPlace(), Frame(BCRF{}));
    const std::function<Degrees(EclipseDate)> exact = elongationValue(engine, place1, place2, inertial, airless);
    AppliedModel scratch;
    const AppliedModel& geometric = airless.geometricModels(scratch);
    const std::function<Degrees(EclipseDate)> cheap = [&](EclipseDate t) {
        const PosCartesian<double, Km> p1 = engine.getPosGeometric(t, place1, inertial, Km(), geometric);
        const PosCartesian<double, Km> p2 = engine.getPosGeometric(t, place2, inertial, Km(), geometric);
        return Degrees(elongationDegrees(p1, p2), DegreeRaw<7>());
    };
    const std::function<Search::Result(EclipseDate, ElongationPhenomena, Degrees)> toResult =
        &F::defaultConvertToResult;
    const std::function<double(Degrees)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Degrees, Degrees)> check = &F::defaultCheck;
    const F cheapFunctions{cheap, toResult, toFloat, check};

    Search search(engine, tolerance);
    const std::optional<execution::parallel_policy>& policy = search.getParallelPolicy();
    // Step j (samples j, j + 1) proven to stay beyond the bound.
    const double bound =
        maximum ? screenAt - kGeometricElongationMarginDegrees : screenAt + kGeometricElongationMarginDegrees;
    const double sign = maximum ? -1.0 : 1.0;
    const auto better = [maximum](double x, double y) { return maximum ? x > y : x < y; };
    const ScreenedExtremumRefinement refinement(exact, cheap, kGeometricElongationMarginDegrees, tolerance.data(),
                                                maximum, hopeless);
    using Lazy = ScreenedExtremumRefinement::Sample;
    std::vector<Sample> grid;
    std::vector<Sample> samples;
    std::vector<std::size_t> candidates;
    std::vector<std::vector<Found>> found;
    // findOnInterval on candidate k (comparator a < b or a > b), refined by
    // the refinement that takes exact values only where it needs them.
    const auto refineOne = [&](std::size_t k) {
        const std::size_t i = candidates[k];
        const auto lazy = [&](std::size_t n) {
            return Lazy{std::get<0>(samples[n]), std::get<1>(grid[n]).data(), std::get<1>(samples[n]).data(), true,
                        true};
        };
        const double a = std::get<1>(samples[i - 2]).data();
        const double c = std::get<1>(samples[i - 1]).data();
        const double d = std::get<1>(samples[i]).data();
        if (c == d) {
            if (better(c, a))
                refinement.refinePair(lazy(i - 1), lazy(i), found[k]);
        } else if (better(c, d) && better(c, a)) {
            refinement.refine(lazy(i - 2), lazy(i - 1), lazy(i), found[k]);
        }
        if (refined)
            for (const Found& e : found[k])
                if (!(e.first < start || end < e.first))
                    refined(e);
    };
    if (!policy || execution::getConcurrency() < 2) {
        // On the calling thread: the grid, the steps proven beyond the bound,
        // the exact samples of the candidates, then each candidate in date
        // order.
        grid = search.computeInitialValues(start, end, step, cheapFunctions);
        if (grid.size() < 3)
            return {};
        std::vector<char> proven(grid.size() - 1, 0);
        for (std::size_t j = 0; j < proven.size(); ++j)
            proven[j] = staysBeyond(cheap, sign, std::get<0>(grid[j]), std::get<1>(grid[j]).data(),
                                    std::get<0>(grid[j + 1]), std::get<1>(grid[j + 1]).data(), bound);
        for (std::size_t i = 2; i < grid.size(); ++i)
            if (!(proven[i - 2] && proven[i - 1]))
                candidates.push_back(i);
        samples.resize(grid.size());
        for (const std::size_t i : bracketDates(candidates, grid.size())) {
            const EclipseDate& t = std::get<0>(grid[i]);
            samples[i] = Sample(t, exact(t));
        }
        found.resize(candidates.size());
        for (std::size_t k = 0; k < candidates.size(); ++k)
            refineOne(k);
    } else {
        // On threads, one pool whose threads take, each item by the next free
        // thread: the grid's geometric values and the steps proven beyond the
        // bound, in blocks of steps; then, once every block is done and the
        // first thread through has listed and ordered the candidates, the
        // candidates, each taking the exact samples it needs (each evaluated
        // once, by the first that needs it) before its refinement. One pool
        // keeps its threads from the grid to the candidates instead of
        // handing them back and waking them again. The grid's dates are
        // computeInitialValues' (a search without threads, the values left
        // out).
        const Search dates(std::optional<execution::parallel_policy>(), tolerance);
        const F dateOnly{[](EclipseDate) { return Degrees(0.0, DegreeRaw<7>()); }, toResult, toFloat, check};
        grid = dates.computeInitialValues(start, end, step, dateOnly);
        if (grid.size() < 3)
            return {};
        const std::size_t steps = grid.size() - 1;
        constexpr std::size_t kGridBlock = 32;
        const std::size_t blocks = (steps + kGridBlock - 1) / kGridBlock;
        std::vector<char> proven(steps, 0);
        const auto gridBlock = [&](std::size_t block) {
            const std::size_t first = block * kGridBlock;
            const std::size_t last = std::min(first + kGridBlock, steps);
            // The sample at last is also the next block's first, the same
            // bits from either: this block keeps its own copy but for the
            // grid's end.
            double v = cheap(std::get<0>(grid[first])).data();
            std::get<1>(grid[first]) = Degrees(v, DegreeRaw<7>());
            for (std::size_t j = first; j < last; ++j) {
                const double w = cheap(std::get<0>(grid[j + 1])).data();
                if (j + 1 < last || j + 1 == steps)
                    std::get<1>(grid[j + 1]) = Degrees(w, DegreeRaw<7>());
                proven[j] = staysBeyond(cheap, sign, std::get<0>(grid[j]), v, std::get<0>(grid[j + 1]), w, bound);
                v = w;
            }
        };
        std::unique_ptr<std::once_flag[]> sampledOnce(new std::once_flag[grid.size()]);
        const auto sampleAt = [&](std::size_t i) {
            std::call_once(sampledOnce[i], [&] {
                const EclipseDate& t = std::get<0>(grid[i]);
                samples[i] = Sample(t, exact(t));
            });
        };
        // The candidates, those whose middle geometric value comes nearest
        // screenAt first: their refinements, and the caller's work on the
        // extrema they give, cost the most, and the cheap ones left last keep
        // every thread busy to the end. Made again from the start when a
        // thread retries it after a failure.
        std::vector<std::size_t> order;
        const auto arrange = [&] {
            candidates.clear();
            for (std::size_t i = 2; i < grid.size(); ++i)
                if (!(proven[i - 2] && proven[i - 1]))
                    candidates.push_back(i);
            samples.resize(grid.size());
            found.assign(candidates.size(), {});
            order.resize(candidates.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            const auto middle = [&](std::size_t k) { return std::get<1>(grid[candidates[k] - 1]).data(); };
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t x, std::size_t y) { return better(middle(x), middle(y)); });
        };
        std::atomic<std::size_t> nextBlock{0};
        std::atomic<std::size_t> nextCandidate{0};
        std::mutex gridLock;
        std::condition_variable gridDone;
        std::size_t blocksLeft = blocks;
        bool gridFailed = false;
        std::once_flag arranged;
        // Each item is one thread's run, as many as the steps allow (a
        // candidate or a block per thread at most): a thread waits only for
        // blocks already taken by running threads, so fewer threads than
        // items (a budget that shrank meanwhile) or a thread that did not
        // start still end. A failing block stops the candidates of every
        // thread, its failure rethrown by the thread that met it.
        forIndexOnCores(*policy, internal::threadsOnCores(execution::getConcurrency(), steps), [&](std::size_t) {
            std::exception_ptr failure;
            for (std::size_t b = nextBlock.fetch_add(1, std::memory_order_relaxed); b < blocks;
                 b = nextBlock.fetch_add(1, std::memory_order_relaxed)) {
                try {
                    gridBlock(b);
                } catch (...) {
                    failure = std::current_exception();
                }
                const std::lock_guard<std::mutex> lock(gridLock);
                gridFailed = gridFailed || failure != nullptr;
                if (--blocksLeft == 0)
                    gridDone.notify_all();
            }
            if (failure)
                std::rethrow_exception(failure);
            {
                std::unique_lock<std::mutex> lock(gridLock);
                gridDone.wait(lock, [&] { return blocksLeft == 0; });
                if (gridFailed)
                    return;
            }
            std::call_once(arranged, arrange);
            for (std::size_t n = nextCandidate.fetch_add(1, std::memory_order_relaxed); n < order.size();
                 n = nextCandidate.fetch_add(1, std::memory_order_relaxed)) {
                const std::size_t i = candidates[order[n]];
                sampleAt(i - 2);
                sampleAt(i - 1);
                sampleAt(i);
                refineOne(order[n]);
            }
        });
    }
    std::vector<Found> extrema;
    for (const std::vector<Found>& list : found)
        extrema.insert(extrema.end(), list.begin(), list.end());
    std::stable_sort(extrema.begin(), extrema.end(), [](const Found& a, const Found& b) { return a.first < b.first; });
    extrema.erase(std::remove_if(extrema.begin(), extrema.end(),
                                 [&](const Found& e) { return e.first < start || end < e.first; }),
                  extrema.end());
    return extrema;
}

// elongationMinimaBelow for the Moon and the Sun seen from the Earth's
// centre, at less cost (elongationExtremaScreened with screenAt dropAbove
// and minimaStayingAtLeast): the minima that reach under dropAbove are
// elongationMinimaBelow's, bit for bit. Failures of the queries pass through.
inline std::vector<EclipseDate> elongationMinimaScreened(Ambrix& engine, EclipseDate start, EclipseDate end,
                                                         const Place& place1, const Place& place2,
                                                         const Observer& observer, ScalarQuantity<double, Day> step,
                                                         ScalarQuantity<double, Second> accuracy,
                                                         const AppliedModel& models, double dropAbove, double rate)
{
    const auto minima =
        elongationExtremaScreened(engine, start, end, place1, place2, observer, step, accuracy, models,
                                  ElongationPhenomena::Minimum, dropAbove, minimaStayingAtLeast(dropAbove, rate));
    std::vector<EclipseDate> dates;
    dates.reserve(minima.size());
    for (const auto& minimum : minima)
        dates.push_back(minimum.first);
    return dates;
}

// The minima of the Moon-Sun elongation seen by the observer within [start,
// end]: elongationMinima's dates bit for bit, at less cost for an observer
// on the Earth's ellipsoid (elongationMinima itself for any other), without
// those that the screen shows to stay above dropAbove degrees (none left out
// when it is infinite). The search's grid is sampled from the Earth's
// centre, whose samples need no rotation of the Earth; the observer's
// elongation lies within B = moonSunElongationBound(a + |h|) of them, so
// that a grid sample can be the observer's minimum only where it is below
// both neighbours plus 2 B (NaN kept), and a minimum refined between the
// grid dates i - 2 and i is left out when the elongation from the centre
// stays at least dropAbove + B between them (staysAtLeast). The observer's
// own samples are taken at the candidates alone, on the same grid dates, and
// the candidates are tested and refined as the search does
// (SearchEventLocalMinMax::findOnInterval): the other grid samples never
// enter a refinement. Failures of the queries pass through (of the
// observer's only at the dates sampled).
inline std::vector<EclipseDate> moonSunMinimaSeenFrom(Ambrix& engine, EclipseDate start, EclipseDate end,
                                                      const Observer& observer, ScalarQuantity<double, Day> step,
                                                      ScalarQuantity<double, Second> accuracy,
                                                      const AppliedModel& models,
                                                      double dropAbove = std::numeric_limits<double>::infinity())
{
    const Place moon(NaifIdBody(301)), sun(NaifIdBody(10));
    const Place& place = observer.getPlace();
    if (!place.isPosCelestiodetic())
        return elongationMinima(engine, start, end, moon, sun, observer, step, accuracy, models);
    const PosCelestiodetic<double, Radian, Radian, Km> geodetic = geodeticRadiansKm(place, engine.getDataManager());
    const double reach = geodetic.ellipsoid.equatorialRadius.data() + std::fabs(geodetic.cvalue<2>());
    if (geodetic.ellipsoid.body != NaifIdBody(399) || !(reach < 0.02 * kMoonLeastDistanceKm))
        return elongationMinima(engine, start, end, moon, sun, observer, step, accuracy, models);
    const double bound = moonSunElongationBound(reach);
    const double twice = 2 * bound;

    using Degrees = ScalarQuantity<double, DegreeRaw<7>>;
    using Search = SearchEventLocalMinMax<ElongationPhenomena, Degrees, ScalarQuantity<double, Day>>;
    using Sample = Search::Sample;
    using F = Search::Functions;
    const ScalarQuantity<double, Day> tolerance(accuracy.data() / 86400.0, Day());
    checkSearchSetting("step", step.data());
    checkSearchSetting("tolerance", tolerance.data());
    const AppliedModel airless = models.selectAirlessModels();
    const std::function<Search::Result(EclipseDate, ElongationPhenomena, Degrees)> toResult =
        &F::defaultConvertToResult;
    const std::function<double(Degrees)> toFloat = &F::defaultConvertToFloat;
    const std::function<int(Degrees, Degrees)> check = &F::defaultCheck;
    const std::function<Degrees(EclipseDate)> fromCentre =
        elongationValue(engine, moon, sun, Observer(Place(NaifIdBody(399)), Frame(BCRF{})), airless);
    const std::function<Degrees(EclipseDate)> seen =
        elongationValue(engine, moon, sun, Observer(place, Frame(BCRF{})), airless);
    const F centreFunctions{fromCentre, toResult, toFloat, check};
    const F functions{seen, toResult, toFloat, check};

    Search search(engine, tolerance);
    const std::vector<Sample> grid = search.computeInitialValues(start, end, step, centreFunctions);
    // Candidate i tests sample i - 1 from the samples i - 2 .. i: a minimum
    // needs c <= d and c < a of the observer's values.
    std::vector<std::size_t> screened;
    for (std::size_t i = 2; i < grid.size(); ++i) {
        const double a = std::get<1>(grid[i - 2]).data();
        const double c = std::get<1>(grid[i - 1]).data();
        const double d = std::get<1>(grid[i]).data();
        if (!(c >= d + twice || c >= a + twice))
            screened.push_back(i);
    }
    const std::optional<execution::parallel_policy>& policy = search.getParallelPolicy();
    std::vector<char> dropped(screened.size(), 0);
    if (dropAbove < std::numeric_limits<double>::infinity())
        forIndexBlocks(policy, screened.size(), [&](std::size_t k) {
            const Sample& a = grid[screened[k] - 2];
            const Sample& b = grid[screened[k]];
            dropped[k] = staysAtLeast(fromCentre, std::get<0>(a), std::get<1>(a).data(), std::get<0>(b),
                                      std::get<1>(b).data(), dropAbove + bound);
        });
    std::vector<std::size_t> candidates;
    for (std::size_t k = 0; k < screened.size(); ++k)
        if (!dropped[k])
            candidates.push_back(screened[k]);
    const std::vector<std::size_t> sampled = bracketDates(candidates, grid.size());
    std::vector<Sample> samples(grid.size());
    forIndexBlocks(policy, sampled.size(), [&](std::size_t k) {
        const EclipseDate& t = std::get<0>(grid[sampled[k]]);
        samples[sampled[k]] = Sample(t, seen(t));
    });
    const Search::KindEntry kind = extremumKindList<ElongationPhenomena>({ElongationPhenomena::Minimum}).front();
    forIndexBlocks(policy, candidates.size(), [&](std::size_t k) {
        const auto at = samples.cbegin() + static_cast<std::ptrdiff_t>(candidates[k]);
        search.findOnInterval(kind, at, at + 1, functions);
    });
    search.sortResult();
    search.removeOutsideRange(start, end);
    std::vector<EclipseDate> dates;
    dates.reserve(search.getResult().size());
    for (const auto& minimum : search.getResult())
        dates.push_back(std::get<0>(minimum));
    return dates;
}

// The ground point (height 0) of a contact of the geometry at t, with x, y
// the elements and y1 = y / rho1: the axis on the limb (x, y1, 0) at C1 and
// C2; at the greatest phase the limb point towards the axis (sin a, cos a,
// 0), a = atan2(x, y1), for a non-central type, else the point under the axis
// (x, y1, sqrt(1 - x2 - y12), NaN when the axis misses the target); at any
// other contact (x / m, y1 / m, 0), m = sqrt(x2 + y12).
inline PosCelestiodetic<double, Radian, Radian, Km>
contactGroundPoint(const BesselPlaneEclipse& geometry,
                   const std::tuple<BesselPlaneEclipse::BesselianElements, BesselPlaneEclipse::AuxiliaryElements>& elements,
                   EclipseEvent event, bool nonCentral)
{
    const auto& [e, a] = elements;
    const double xi0 = e.x;
    const double eta0 = e.y / a.rho1;
    double xi = 0, eta = 0, zeta = 0;
    if (event == EclipseEvent::Greatest && nonCentral) {
        const double theta = std::atan2(xi0, eta0);
        xi = std::sin(theta);
        eta = std::cos(theta);
    } else if (event == EclipseEvent::Greatest) {
        xi = xi0;
        eta = eta0;
        zeta = std::sqrt(1 - xi0 * xi0 - eta0 * eta0);
    } else if (event == EclipseEvent::C1 || event == EclipseEvent::C2) {
        xi = xi0;
        eta = eta0;
    } else {
        const double d = std::sqrt(xi0 * xi0 + eta0 * eta0);
        xi = xi0 / d;
        eta = eta0 / d;
    }
    return geometry.convertPosFundSystemToGeodetic(xi, eta, zeta, e, a);
}

// The same from the elements at t (computeElements).
inline PosCelestiodetic<double, Radian, Radian, Km> contactGroundPoint(const BesselPlaneEclipse& geometry,
                                                                       const EclipseDate& t, EclipseEvent event,
                                                                       bool nonCentral)
{
    return contactGroundPoint(geometry, geometry.computeElements(t), event, nonCentral);
}

// A ground point in radians and km as a place.
inline Place groundPlaceOf(const PosCelestiodetic<double, Radian, Radian, Km>& point)
{
    using U = Unit::eUnit;
    const Angle<double> lon(Angle<double>::value_type(std::in_place_index<0>, point.cvalue<0>()), UnitAngle(U::Rad));
    const Angle<double> lat(Angle<double>::value_type(std::in_place_index<0>, point.cvalue<1>()), UnitAngle(U::Rad));
    return Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(point.cvalue<2>(), UnitSignedDistance(U::Km))},
        point.ellipsoid));
}

// The observer's geodetic position in radians and km, on its own ellipsoid
// ("The observer should have a celestiodetic position" when it has none).
inline PosCelestiodetic<double, Radian, Radian, Km> geodeticOf(Ambrix& engine, const Observer& observer)
{
    return geodeticRadiansKm(observer.getPlace(), engine.getDataManager());
}

// An angle in degrees brought into [0, 360) when finite (NaN and infinities
// unchanged); a value that rounds to 360 becomes 0, a huge one is reduced
// in one step.
inline double reduceDeg360(double degrees) { return reduceIntoPositiveRange(degrees, 360.0); }

// Whether a contact lies before the greatest phase (codes 0 to 4).
inline bool isBeforeGreatest(EclipseEvent event) { return static_cast<int>(event) < 5; }

// The task of event in its window: [greatest - 4 h, greatest] before the
// greatest phase, [greatest, greatest + 4 h] after it.
template <class Value>
EclipseContactTask<Value> makeContactTask(EclipseEvent event, const EclipseDate& greatest,
                                          std::function<Value(EclipseDate)> value,
                                          std::function<int(Value, Value)> check)
{
    const bool before = isBeforeGreatest(event);
    const EclipseDate t0 = before ? greatest - kContactWindow : greatest;
    const EclipseDate t1 = before ? greatest : greatest + kContactWindow;
    EclipseContactTask<Value> task;
    task.event = event;
    task.t0 = t0;
    task.t1 = t1;
    task.value = std::move(value);
    task.check = std::move(check);
    return task;
}

// The tolerance in days of an accuracy in seconds.
inline ScalarQuantity<double, Day> contactTolerance(ScalarQuantity<double, Second> accuracy)
{
    return ScalarQuantity<double, Day>(accuracy.data() / 86400.0, Day());
}

// The contacts of the tasks (searchEclipseContacts: in task order without
// threads, in the order the tasks end with them), then (greatest, 5).
template <class Value>
std::vector<EclipseContact> contactsAroundGreatest(const std::optional<execution::parallel_policy>& policy,
                                                   const EclipseDate& greatest,
                                                   const std::vector<EclipseContactTask<Value>>& tasks,
                                                   ScalarQuantity<double, Second> accuracy)
{
    std::vector<EclipseContact> found = searchEclipseContacts(policy, tasks, contactTolerance(accuracy));
    found.emplace_back(greatest, EclipseEvent::Greatest);
    return found;
}

// The contacts an observer sees: P1 and P4 of the geometry's outer contact
// function, U1 and U4 of its inner one (contactsAroundGreatest).
inline std::vector<EclipseContact> localContactsAroundGreatest(const std::optional<execution::parallel_policy>& policy,
                                                               const BesselPlaneEclipse& geometry,
                                                               const EclipseDate& greatest,
                                                               ScalarQuantity<double, Second> accuracy,
                                                               const Observer& observer)
{
    using Radians = BesselPlaneEclipse::Radians;
    const std::function<Radians(EclipseDate)> outer = [&geometry, observer](EclipseDate t) {
        return geometry.outerContact(t, observer);
    };
    const std::function<Radians(EclipseDate)> inner = [&geometry, observer](EclipseDate t) {
        return geometry.innerContact(t, observer);
    };
    const std::function<int(Radians, Radians)> check = &BesselPlaneEclipse::checkSolutionRadian;
    const std::vector<EclipseContactTask<Radians>> tasks{
        makeContactTask<Radians>(EclipseEvent::P1, greatest, outer, check),
        makeContactTask<Radians>(EclipseEvent::P4, greatest, outer, check),
        makeContactTask<Radians>(EclipseEvent::U1, greatest, inner, check),
        makeContactTask<Radians>(EclipseEvent::U4, greatest, inner, check),
    };
    return contactsAroundGreatest(policy, greatest, tasks, accuracy);
}

// The date of the first entry of each code in the contact list.
inline std::map<EclipseEvent, EclipseDate> firstPerCode(const std::vector<EclipseContact>& contacts)
{
    std::map<EclipseEvent, EclipseDate> byCode;
    for (const auto& [date, code] : contacts)
        byCode.emplace(code, date);
    return byCode;
}

// The (date, data) of the first triple (code, date, data) of each code, in
// ascending code order: the events of a result record.
template <class Code, class Data>
std::map<Code, std::pair<EclipseDate, Data>>
firstPerCodeEvents(const std::vector<std::tuple<Code, EclipseDate, Data>>& triples)
{
    std::map<Code, std::pair<EclipseDate, Data>> events;
    for (const auto& [code, date, data] : triples)
        events.emplace(code, std::make_pair(date, data));
    return events;
}

// The annularity tests of a classification: at the greatest phase, then at
// the U1 and at the U4 of byCode when they were found. A missing U1 or U4 is
// not tested (it neither makes the eclipse hybrid nor fails).
struct Annularity {
    bool all = true;  // annular at every instant tested
    bool any = false; // annular at one instant tested at least
};

inline Annularity annularityAtFound(const std::map<EclipseEvent, EclipseDate>& byCode,
                                    const std::function<bool(EclipseDate, EclipseEvent)>& isAnnularAt)
{
    Annularity result;
    for (const EclipseEvent event : {EclipseEvent::Greatest, EclipseEvent::U1, EclipseEvent::U4}) {
        const auto found = byCode.find(event);
        if (found == byCode.end())
            continue;
        const bool annular = isAnnularAt(found->second, event);
        result.all = result.all && annular;
        result.any = result.any || annular;
    }
    return result;
}

// Whether the elevation (radians) that elevationOf reads from the data of a
// triple is strictly above 0 for one triple at least (a NaN is not above).
template <class Code, class Data, class ElevationOf>
bool isOneAboveHorizon(const std::vector<std::tuple<Code, EclipseDate, Data>>& triples, ElevationOf elevationOf)
{
    for (const auto& triple : triples)
        if (elevationOf(std::get<2>(triple)) > 0)
            return true;
    return false;
}

// The umbral (U1 to U4) and penumbral (P1 to P4) durations of the triples,
// from the first entry of each code; 0 minutes when one is missing.
template <class Data>
SolarEclipseDurations contactDurations(const std::vector<std::tuple<EclipseEvent, EclipseDate, Data>>& triples)
{
    using E = EclipseEvent;
    return {BesselPlaneEclipse::findDuration(E::U1, E::U4, triples),
            BesselPlaneEclipse::findDuration(E::P1, E::P4, triples)};
}

// The run over the candidate dates: for a date t that confirm(t) accepts,
// contacts = contactsAt(t), type = typeOf(contacts); type 0 drops t; else
// every contact (date, code) gets dataOf(date, type, code) in list order, and
// finish(t, type, triples) gives the result of t or nothing (dropped). The
// results come in the order of the candidates. Each candidate is searched on
// its own, so with policy engaged and a budget of 2 or more the candidates
// run on threads of their own, each thread taking the next candidate left
// (forIndexShared: a candidate that is an eclipse costs far more than one
// that is not, and contiguous blocks left threads idle), with the same
// results; a failure of a step stops its thread and is rethrown once every
// thread ended (the last one stored when several fail), on one thread it
// ends the run.
//
// searchCandidatesWith is the same run with a state of each candidate (the
// quantities its steps share): makeState(t) gives an owning pointer to it
// once the candidate is confirmed, which lives until its result is finished,
// and contactsAt, typeOf, dataOf and finish take the state as their last
// argument.
template <class Result, class Type, class Data, class MakeState, class Confirm, class ContactsAt, class TypeOf,
          class DataOf, class Finish>
std::vector<Result> searchCandidatesWith(const std::optional<execution::parallel_policy>& policy,
                                         const std::vector<EclipseDate>& candidates, MakeState makeState,
                                         Confirm confirm, ContactsAt contactsAt, TypeOf typeOf, DataOf dataOf,
                                         Finish finish)
{
    std::vector<std::optional<Result>> found(candidates.size());
    const auto searchOne = [&](std::size_t i) {
        const EclipseDate& t = candidates[i];
        if (!confirm(t))
            return;
        auto state = makeState(t);
        const std::vector<EclipseContact> contacts = contactsAt(t, *state);
        const Type type = typeOf(contacts, *state);
        if (type == Type{})
            return;
        std::vector<std::tuple<EclipseEvent, EclipseDate, Data>> triples;
        triples.reserve(contacts.size());
        for (const auto& [date, code] : contacts)
            triples.emplace_back(code, date, dataOf(date, type, code, *state));
        found[i] = finish(t, type, std::move(triples), *state);
    };
    forIndexShared(policy, candidates.size(), searchOne);
    std::vector<Result> results;
    for (std::optional<Result>& result : found)
        if (result)
            results.push_back(std::move(*result));
    return results;
}

template <class Result, class Type, class Data, class Confirm, class ContactsAt, class TypeOf, class DataOf,
          class Finish>
std::vector<Result> searchCandidates(const std::optional<execution::parallel_policy>& policy,
                                     const std::vector<EclipseDate>& candidates, Confirm confirm,
                                     ContactsAt contactsAt, TypeOf typeOf, DataOf dataOf, Finish finish)
{
    struct NoState {};
    return searchCandidatesWith<Result, Type, Data>(
        policy, candidates, [](const EclipseDate&) { return std::make_unique<NoState>(); }, confirm,
        [&](const EclipseDate& t, NoState&) { return contactsAt(t); },
        [&](const std::vector<EclipseContact>& contacts, NoState&) { return typeOf(contacts); },
        [&](const EclipseDate& date, const auto& type, EclipseEvent code, NoState&) { return dataOf(date, type, code); },
        [&](const EclipseDate& t, const auto& type, std::vector<std::tuple<EclipseEvent, EclipseDate, Data>> triples,
            NoState&) { return finish(t, type, std::move(triples)); });
}

} // namespace ambrix::internal
