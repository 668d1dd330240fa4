// The zero-crossing search (SearchEventLocalZero): the dates in [t0, t1] at
// which the events of one kind of a function of time occur, in practice the
// dates at which convertToFloat(value(t)) changes sign in the direction that
// the search's check accepts (searcheventfunctions.h).
//
// findSequential samples the function with a fixed step and asks check about
// every pair of consecutive samples: an event exactly at a sample (code 2) is
// appended as it is; a bracket (code 1) is refined by findbyDekker to the
// tolerance; two samples of the same strict sign whose derivatives show a turn
// towards zero inside the step go to findbyDichotomy, which looks for a pair
// of roots hidden between them (a grazing event). After each refined event the
// stepping restarts at the refined date plus the skip, when the skip is
// positive. find searches [t0, t1] chunk by chunk (forDateChunks, chunks of
// at least 64 steps, the same for every budget and with the parallel switch
// off), on threads of their own when the switch is on and the budget allows;
// findPooled (no skip) keeps those chunks but hands their sampling, their
// stepping and each of their refinements to the threads as separate items.
// Nothing sorts: the owner calls sortResult after the search.
//
// Settings: the step and the tolerance must be positive and finite (else
// std::runtime_error naming the setting, before any evaluation); a refinement
// also stops once its bracket can no longer be split at the resolution of the
// two-part dates. A restart date after an event that is not before t1 ends the
// stepping without evaluating value there, so a search may end within one skip
// of the end of the ephemeris.
//
// Failures: an exception of a callback or of the date arithmetic leaves the
// search unchanged (elements appended before it stay); in a parallel find the
// other chunks run to their end, every thread is joined, the budget is given
// back and the last stored exception is rethrown.
//
// Cost: one evaluation of value per plain step; a step reaching the grazing
// test costs three (the sample and the two dates of its derivative), the
// derivative at the end of a step serving as the next step's start derivative
// (setGrazingShortcuts trims both tests for the solar contact searches;
// setGrazingClearance spares the lunar ones a test that a clearance at the
// step's midpoint proves idle).
#pragma once

#include "phenomena/searcheventdiscretefunction.h"
#include "phenomena/searcheventfunctions.h"
#include "phenomena/splitrange.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

template <class Float, class Kind, class Value, class Result, class Step, class Time>
class SearchEventLocalZero : public SearchEventDiscreteFunction<Float, Value, Result, Step> {
    using Base = SearchEventDiscreteFunction<Float, Value, Result, Step>;

public:
    using Functions = SearchEventFunctions<Float, Kind, Value, Result, Time>;
    // (low date, high date, value at each, derivative per day at each).
    using Bracket = std::tuple<Time, Time, Value, Value, Float, Float>;

    using Base::Base;

    // The shortest chunk of find, in steps.
    static constexpr double kStepsPerChunk = 64;

    // The bound of find and findSequential: none (a rate of 0 passes over nothing).
    static constexpr auto noDistance = [](Float) { return Float(0); };
    static constexpr auto noClearance = [](const Time&) { return std::nan(""); };

    // Searches [t0, t1] for the events of kind chunk by chunk, on threads of
    // their own when allowed; returns after every thread ended.
    template <class U>
    void find(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, ScalarQuantity<double, U> skip,
              const Functions& functions)
    {
        findBounded(kind, t0, t1, step, skip, functions, 0.0, noDistance, noClearance);
    }

    // Searches [t0, t1] on the calling thread (a caller splitting the span
    // itself runs it per chunk).
    template <class U>
    void findSequential(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, ScalarQuantity<double, U> skip,
                        const Functions& functions)
    {
        findSequentialBounded(kind, t0, t1, step, skip, functions, 0.0, noDistance, noClearance);
    }

    // find with a bound on the function: rate (per day) bounds the speed of
    // convertToFloat(value) taken as a continuous function, and distance(x)
    // is how far a converted value x lies from the nearest value at which an
    // event can occur (or check can answer other than 0). A step that the
    // last evaluated sample proves free of such values is passed over
    // without evaluating value, and a step whose two ends prove it free of
    // them skips the grazing test: the stepping of findSequential would have
    // found nothing in either, provided check answers 0 for two values of a
    // path that holds no event value and is at most rate * step long.
    // clearance(t), where it is not NaN, is a lower bound of that distance at
    // t from a cheaper function than value, asked before value at a sample
    // that no evaluated one has cleared. The events, their order and their
    // bits are those of find. A rate that is not positive and finite passes
    // over nothing.
    template <class U, class Distance, class Clearance>
    void findBounded(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, ScalarQuantity<double, U> skip,
                     const Functions& functions, double rate, const Distance& distance, const Clearance& clearance)
    {
        checkSettings(step);
        forDateChunks(this->policy_, t0, t1, kStepsPerChunk * internal::durationInDays<U>(step.data()),
                      [&](const Time& a, const Time& b) {
                          findSequentialBounded(kind, a, b, step, skip, functions, rate, distance, clearance);
                      });
    }

    // findSequential with the bound of findBounded.
    template <class U, class Distance, class Clearance>
    void findSequentialBounded(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step,
                               ScalarQuantity<double, U> skip, const Functions& functions, double rate,
                               const Distance& distance, const Clearance& clearance)
    {
        stepAndRefine(kind, t0, t1, step, skip, functions, rate, distance, clearance, nullptr);
    }

    // A refinement that a stepping with no skip leaves for later: a bracket
    // of check code 1 for findbyDekker, or a grazing step (its ends and their
    // derivatives) for findbyDichotomy, then findbyDekker on the sub-bracket
    // it finds.
    struct Refinement {
        Bracket bracket;
        bool grazing = false;
    };

    // findSequential with no skip, its refinements appended to deferred in
    // stepping order instead of run: with no skip the stepping goes on from
    // the step's end whatever a refinement finds, so each refinement can run
    // later, on any thread, through refine, with the events and bits of
    // findSequential.
    template <class U>
    void findSequentialDeferred(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step,
                                const Functions& functions, std::vector<Refinement>& deferred)
    {
        stepAndRefine(kind, t0, t1, step, ScalarQuantity<double, U>(0.0, U()), functions, 0.0, noDistance,
                      noClearance, &deferred);
    }

    // findSequentialDeferred, each refinement appended to out as (tag,
    // refinement), those found before a failure too (then rethrown).
    template <class U>
    void findSequentialDeferred(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step,
                                const Functions& functions, std::size_t tag,
                                std::vector<std::pair<std::size_t, Refinement>>& out)
    {
        std::vector<Refinement> deferred;
        const auto keep = [&] {
            for (const Refinement& r : deferred)
                out.emplace_back(tag, r);
        };
        try {
            findSequentialDeferred(kind, t0, t1, step, functions, deferred);
        } catch (...) {
            keep();
            throw;
        }
        keep();
    }

    // Runs one refinement left by findSequentialDeferred; appends what it finds.
    void refine(Kind kind, const Refinement& r, const Functions& f)
    {
        const Bracket& b = r.bracket;
        if (!r.grazing) {
            findbyDekker(kind, std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b), f);
            return;
        }
        Bracket out;
        if (findbyDichotomy(kind, b, out, f) == 1)
            findbyDekker(kind, std::get<0>(out), std::get<1>(out), std::get<2>(out), std::get<3>(out), f);
    }

    // The dates the stepping of findSequential over [t0, t1] with no skip may
    // evaluate outside its refinements, by the stepping's own date
    // arithmetic: each grid date from t0 (the last one t1) and the two
    // derivative dates beside it. The grid is stepped when built; the
    // derivative dates of grid date j are computed by complete(j), so that
    // the work spreads over the threads that sample them. Date 3 j + 1 is
    // grid date j, 3 j and 3 j + 2 the earlier and later derivative dates.
    // Once every grid date is completed it is only read, from any thread.
    class SteppedDates {
    public:
        SteppedDates() = default;
        template <class U>
        SteppedDates(Time t0, Time t1, ScalarQuantity<double, U> step)
            : h_(internal::durationInDays<U>(step.data()) / 100.0)
        {
            Time current = t0;
            dates_.push_back({current, current, current});
            while (current < t1) {
                Time next = current + step;
                if (next > t1)
                    next = t1;
                dates_.push_back({next, next, next});
                current = next;
            }
        }
        // The number of grid dates.
        std::size_t gridSize() const { return dates_.size(); }
        void complete(std::size_t j)
        {
            std::array<Time, 3>& d = dates_[j];
            d[0] = d[1] + ScalarQuantity<double, Day>(-h_, Day());
            d[2] = d[1] + ScalarQuantity<double, Day>(h_, Day());
        }
        const Time& operator[](std::size_t i) const { return dates_[i / 3][i % 3]; }
        // The index of the date (by its bits), or 3 gridSize() when it is
        // none of them.
        std::size_t indexOf(const Time& t) const
        {
            // The grid rises; a date lies within a step of its grid date
            // (two steps beside a short last step).
            const auto above = std::lower_bound(dates_.begin(), dates_.end(), t,
                                                [](const std::array<Time, 3>& d, const Time& x) { return d[1] < x; });
            const std::size_t p = static_cast<std::size_t>(above - dates_.begin());
            const std::size_t from = p < 2 ? 0 : p - 2, to = std::min(dates_.size(), p + 2);
            for (std::size_t j = from; j < to; ++j)
                for (std::size_t side = 0; side < 3; ++side)
                    if (sameBits(dates_[j][side], t))
                        return 3 * j + side;
            return 3 * dates_.size();
        }

    private:
        static bool sameBits(const Time& a, const Time& b)
        {
            return std::bit_cast<std::uint64_t>(a.date1()) == std::bit_cast<std::uint64_t>(b.date1()) &&
                   std::bit_cast<std::uint64_t>(a.date2()) == std::bit_cast<std::uint64_t>(b.date2());
        }
        double h_ = 0;
        std::vector<std::array<Time, 3>> dates_;
    };

    // find with no skip for a value that is a function of the date alone,
    // the work of its chunks pooled (forChunkStages): the value at every date
    // of the chunks' SteppedDates, each chunk's stepping from those values
    // once they are all known (findSequentialDeferred), and every refinement
    // of every chunk, as items handed to the next free thread, so that
    // neither the chunk count nor chunks of uneven cost leave threads idle.
    // The chunks, hence the events and their bits, are find's; with the
    // parallel switch off or a budget under 2 it is find.
    template <class U>
    void findPooled(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, const Functions& functions)
    {
        findPooled(kind, t0, t1, step, functions,
                   [this](ChunkStages& stages) { runChunkStages(this->policy_, {&stages}); });
    }

    // findPooled handing its stages to run (which runs them before it
    // returns, alone or in one pool with other searches' stages); with the
    // parallel switch off or a budget under 2 it is find and run is not
    // called.
    template <class U>
    void findPooled(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, const Functions& functions,
                    const ChunkStagesRunner& run)
    {
        checkSettings(step);
        if (!this->policy_ || execution::getConcurrency() < 2) {
            find(kind, t0, t1, step, ScalarQuantity<double, U>(0.0, U()), functions);
            return;
        }
        const auto chunks = searchChunks(t0, t1, kStepsPerChunk * internal::durationInDays<U>(step.data()));
        std::vector<SteppedDates> dates(chunks.size());
        std::vector<std::size_t> counts;
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            dates[c] = SteppedDates(std::get<0>(chunks[c]), std::get<1>(chunks[c]), step);
            counts.push_back(dates[c].gridSize());
        }
        // A date whose value fails is left to the stepping, which fails
        // there only if it needs the date.
        std::vector<std::vector<Value>> values(chunks.size());
        std::vector<std::vector<unsigned char>> held(chunks.size());
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            values[c].resize(3 * counts[c]);
            held[c].assign(3 * counts[c], 0);
        }
        // Each chunk's stepping and refinements answer the dates held from
        // the values, the others from the function.
        std::vector<std::function<Value(Time)>> lookups;
        lookups.reserve(chunks.size());
        for (std::size_t c = 0; c < chunks.size(); ++c)
            lookups.emplace_back([&, c](Time t) {
                const std::size_t k = dates[c].indexOf(t);
                return k < held[c].size() && held[c][k] ? values[c][k] : functions.value(t);
            });
        const auto functionsOf = [&](std::size_t c) {
            return Functions{lookups[c], functions.convertToResult, functions.convertToFloat, functions.check};
        };
        auto stages = makeChunkStages<std::pair<std::size_t, Refinement>>(
            std::move(counts),
            [&](std::size_t c, std::size_t j) {
                dates[c].complete(j);
                for (std::size_t k = 3 * j; k < 3 * j + 3; ++k) {
                    try {
                        values[c][k] = functions.value(dates[c][k]);
                        held[c][k] = 1;
                    } catch (...) {
                    }
                }
            },
            [&](std::size_t c, std::vector<std::pair<std::size_t, Refinement>>& out) {
                // The refinements found before a failure still run.
                findSequentialDeferred(kind, std::get<0>(chunks[c]), std::get<1>(chunks[c]), step, functionsOf(c),
                                       c, out);
            },
            [&](const std::pair<std::size_t, Refinement>& r) { refine(kind, r.second, functionsOf(r.first)); });
        run(stages);
    }

private:
    template <class U, class Distance, class Clearance>
    void stepAndRefine(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, ScalarQuantity<double, U> skip,
                       const Functions& functions, double rate, const Distance& distance,
                       const Clearance& clearance, std::vector<Refinement>* deferred)
    {
        checkSettings(step);
        const auto& f = functions;
        const bool bounded = rate > 0 && std::isfinite(rate);
        const ScalarQuantity<double, Day> h(internal::durationInDays<U>(step.data()) / 100.0, Day());
        Time current = t0;
        std::optional<Value> vc = f.value(t0);
        std::optional<Float> dc;
        // The last sample evaluated (or cleared cheaply) and the days after
        // it within which the function cannot reach an event value (NaN:
        // none).
        Time anchor = t0;
        double clearDays = 0;
        const auto setAnchor = [&](const Time& t, const Value& v) {
            anchor = t;
            clearDays = bounded ? double(distance(f.convertToFloat(v))) / rate : 0.0;
        };
        const auto cleared = [&](const Time& t) { return bounded && (t - anchor).data() < clearDays; };
        setAnchor(t0, *vc);
        while (current < t1) {
            Time next = current + step;
            if (next > t1)
                next = t1;
            if (!vc && !cleared(next)) {
                const double cheap = bounded ? double(clearance(current)) : std::nan("");
                if (cheap == cheap) {
                    anchor = current;
                    clearDays = cheap / rate;
                }
                if (!cleared(next)) {
                    vc = f.value(current);
                    setAnchor(current, *vc);
                }
            }
            if (cleared(next)) {
                current = next;
                vc.reset();
                dc.reset();
                continue;
            }
            const Value vn = f.value(next);
            const int code = f.check(*vc, vn);
            if (code == 2)
                this->append(f.convertToResult(current, kind, *vc));
            const Float fc = f.convertToFloat(*vc);
            const Float fn = f.convertToFloat(vn);
            if (code == 1 && deferred) {
                deferred->push_back(Refinement{Bracket(current, next, *vc, vn, 0, 0), false});
                current = next;
                vc = vn;
                setAnchor(next, vn);
                dc.reset();
                continue;
            }
            if (code == 1) {
                const Time r = findbyDekker(kind, current, next, *vc, vn, f);
                if (skip.data() > 0) {
                    current = r + skip;
                    if (!(current < t1))
                        break;
                    vc = f.value(current);
                    setAnchor(current, *vc);
                } else {
                    current = next;
                    vc = vn;
                    setAnchor(next, vn);
                }
                dc.reset();
                continue;
            }
            // Two ends farther from an event value, together, than the
            // path's bound: no pair of roots can hide between them.
            if (code == 0 && fc * fn > 0 && bounded &&
                double(distance(fc)) + double(distance(fn)) > rate * (next - current).data()) {
                current = next;
                vc = vn;
                setAnchor(next, vn);
                dc.reset();
                continue;
            }
            // The midpoint's clearance proving that the bounded dichotomy
            // would find nothing: the grazing test is not needed.
            if (code == 0 && fc * fn > 0 && bounded && grazingShortcuts_ && grazingClearance_ &&
                midpointClears(current, next, fc, fn, rate, distance, clearance)) {
                current = next;
                vc = vn;
                setAnchor(next, vn);
                dc.reset();
                continue;
            }
            if (code == 0 && fc * fn > 0) {
                if (!dc)
                    dc = computeDerivative(current, h, f);
                // The end's derivative only decides when the start turns
                // towards zero; with the shortcuts it is left to the next
                // step otherwise (the same value, value being a function of
                // the date alone).
                std::optional<Float> dn;
                if (!grazingShortcuts_ || fc * *dc < 0)
                    dn = computeDerivative(next, h, f);
                if (dn && *dc * *dn < 0 && fc * *dc < 0 && deferred && !(bounded && grazingShortcuts_)) {
                    deferred->push_back(Refinement{Bracket(current, next, *vc, vn, *dc, *dn), true});
                } else if (dn && *dc * *dn < 0 && fc * *dc < 0) {
                    Bracket out;
                    const Bracket whole(current, next, *vc, vn, *dc, *dn);
                    const int inner =
                        bounded && grazingShortcuts_
                            ? findbyDichotomy(kind, whole, out, f,
                                              [&](const Time& a, const Time& b, const Value& ya, const Value& yb) {
                                                  return provenEmpty(double(distance(f.convertToFloat(ya))),
                                                                     double(distance(f.convertToFloat(yb))), rate,
                                                                     a, b);
                                              })
                            : findbyDichotomy(kind, whole, out, f);
                    if (inner == 1) {
                        const Time r = findbyDekker(kind, std::get<0>(out), std::get<1>(out), std::get<2>(out),
                                                    std::get<3>(out), f);
                        if (skip.data() > 0) {
                            current = r + skip;
                            if (!(current < t1))
                                break;
                            vc = f.value(current);
                            setAnchor(current, *vc);
                            dc.reset();
                            continue;
                        }
                    }
                }
                current = next;
                vc = vn;
                setAnchor(next, vn);
                dc = dn;
                continue;
            }
            current = next;
            vc = vn;
            setAnchor(next, vn);
            dc.reset();
        }
    }

public:
    // Narrows the bracket (tLow, tHigh), check(yLow, yHigh) = 1, by secant
    // steps and bisection until it is no wider than the tolerance; appends the
    // event and returns the last trial date (also when it gives the bracket
    // up on a check code 0). The secant candidate B - (B - C) fB / (fB - fC)
    // replaces the midpoint when it lies between the best point B and the
    // midpoint and is neither end of the bracket.
    Time findbyDekker(Kind kind, Time tLow, Time tHigh, Value yLow, Value yHigh, const Functions& f)
    {
        const double tolerance = this->tolerance_.data();
        Time b, c;
        Float fb, fc;
        if (std::abs(f.convertToFloat(yHigh)) > std::abs(f.convertToFloat(yLow))) {
            b = tLow;
            c = tHigh;
            fb = f.convertToFloat(yLow);
            fc = f.convertToFloat(yHigh);
        } else {
            b = tHigh;
            c = tLow;
            fb = f.convertToFloat(yHigh);
            fc = f.convertToFloat(yLow);
        }
        Time low = tLow, high = tHigh;
        Value yl = yLow, yh = yHigh;
        Time trial;
        Value yt = yLow;
        int code = 0;
        for (;;) {
            const Time middle = midpoint(low, high);
            trial = middle;
            if (fb != fc) {
                const double s = (b - c).data() * (fb / (fb - fc));
                const Time x = b + ScalarQuantity<double, Day>(-s, Day());
                const bool between = (b <= x && x <= middle) || (middle <= x && x <= b);
                if (between && !(x == low) && !(x == high))
                    trial = x;
            }
            yt = f.value(trial);
            code = f.check(yl, yt);
            if (code == 1) {
                high = trial;
                yh = yt;
            } else {
                code = f.check(yt, yh);
                if (code == 0)
                    return trial;
                if (code == 2) {
                    this->append(f.convertToResult(trial, kind, yt));
                    return trial;
                }
                low = trial;
                yl = yt;
            }
            const Float ft = f.convertToFloat(yt);
            if (std::abs(ft) > std::abs(fb)) {
                c = trial;
                fc = ft;
            } else {
                c = b;
                fc = fb;
                b = trial;
                fb = ft;
            }
            if (!((high - low).data() > tolerance) || !splittable(low, high))
                break;
        }
        if (code == 1)
            this->append(f.convertToResult(trial, kind, yt));
        return trial;
    }

    // Looks inside a step whose ends have the same sign while the converted
    // value turns towards zero (d0 d1 < 0): bisects towards the turn until a
    // midpoint of the other sign is met; returns the code of the last check
    // (0 when none was made) and, on a code other than 0, the sub-bracket in
    // out (derivatives 0). Appends an event met exactly at a midpoint.
    int findbyDichotomy(Kind kind, Bracket bracket, Bracket& out, const Functions& f)
    {
        return findbyDichotomy(kind, bracket, out, f, [](const Time&, const Time&, const Value&, const Value&) {
            return false;
        });
    }

    // findbyDichotomy passing over the halves that empty(t0, t1, y0, y1)
    // proves free of event values (and of the values at which check answers
    // other than 0): their bisection would only meet midpoints of the sign of
    // their ends, so the same bracket is returned, and the derivative at a
    // midpoint both of whose halves are proven empty is not computed.
    template <class Empty>
    int findbyDichotomy(Kind kind, Bracket bracket, Bracket& out, const Functions& f, const Empty& empty)
    {
        const double halfTolerance = this->tolerance_.data() / 2;
        std::deque<Bracket> queue{bracket};
        int code = 0;
        while (!queue.empty()) {
            const auto [t0, t1, y0, y1, d0, d1] = queue.front();
            queue.pop_front();
            const double width = (t1 - t0).data();
            const Time m = t0 + ScalarQuantity<double, Day>(width / 2, Day());
            const Value ym = f.value(m);
            if (f.convertToFloat(ym) * f.convertToFloat(y0) > 0) {
                if ((m - t0).data() > halfTolerance && !(m == t1)) {
                    const bool emptyLow = empty(t0, m, y0, ym), emptyHigh = empty(m, t1, ym, y1);
                    if (emptyLow && emptyHigh)
                        continue;
                    const Float dm = computeDerivative(m, ScalarQuantity<double, Day>(width / 100, Day()), f);
                    if (d0 * dm < 0 && !emptyLow)
                        queue.emplace_back(t0, m, y0, ym, d0, dm);
                    if (d1 * dm < 0 && !emptyHigh)
                        queue.emplace_back(m, t1, ym, y1, dm, d1);
                }
                continue;
            }
            code = f.check(y0, ym);
            if (code != 0) {
                out = Bracket(t0, m, y0, ym, 0, 0);
                return code;
            }
            code = f.check(ym, y1);
            if (code == 2) {
                this->append(f.convertToResult(m, kind, ym));
                continue;
            }
            if (code == 0)
                continue;
            out = Bracket(m, t1, ym, y1, 0, 0);
            return code;
        }
        return code;
    }

    // (F(t + h) - F(t - h)) / (2 h), per day, F = convertToFloat(value(.)),
    // the earlier date evaluated first.
    template <class U>
    Float computeDerivative(Time t, ScalarQuantity<double, U> h, const Functions& f) const
    {
        const double days = internal::durationInDays<U>(h.data());
        const Float fm = f.convertToFloat(f.value(t + ScalarQuantity<double, Day>(-days, Day())));
        const Float fp = f.convertToFloat(f.value(t + ScalarQuantity<double, Day>(days, Day())));
        return (fp - fm) / (2 * days);
    }

    // The shortcuts of the grazing test (off by default), for a value that
    // is a function of the date alone: the derivative at a step's end is
    // computed only when the step's start turns towards zero (else the next
    // step computes it if it needs it), and findSequentialBounded also bounds
    // its dichotomy, the halves of a grazing step that the bound proves free
    // of event values not bisected. The events and their bits are the same.
    void setGrazingShortcuts(bool on) { grazingShortcuts_ = on; }

    // With the grazing shortcuts and a bound, a step reaching the grazing
    // test first asks the clearance at the midpoint that findbyDichotomy
    // would evaluate first: when that lower bound of the midpoint's distance
    // proves both halves empty, the bounded dichotomy would meet a midpoint
    // of the ends' sign, prove both halves empty and find nothing whatever
    // the derivatives, so neither is computed (the next step computes its
    // start's if it needs it, where it would have reused this end's). The
    // events and their bits are the same, with no more evaluations. Off by
    // default.
    void setGrazingClearance(bool on) { grazingClearance_ = on; }

private:
    bool grazingShortcuts_ = false;
    bool grazingClearance_ = false;

    // Whether the clearance at the midpoint of (t0, t1), a lower bound of the
    // distance of the value there, proves both halves free of event values
    // by findbyDichotomy's test (the sum only grows with the true distance).
    template <class Distance, class Clearance>
    static bool midpointClears(const Time& t0, const Time& t1, Float f0, Float f1, double rate,
                               const Distance& distance, const Clearance& clearance)
    {
        const Time m = t0 + ScalarQuantity<double, Day>((t1 - t0).data() / 2, Day());
        const double cheap = double(clearance(m));
        if (!(cheap == cheap))
            return false;
        return provenEmpty(double(distance(f0)), cheap, rate, t0, m) &&
               provenEmpty(cheap, double(distance(f1)), rate, m, t1);
    }

    // Whether (a, b) holds no event value: the distances of its ends' values
    // from one (each a lower bound) exceed what the rate can cover between
    // them.
    static bool provenEmpty(double distanceA, double distanceB, double rate, const Time& a, const Time& b)
    {
        return distanceA + distanceB > rate * (b - a).data();
    }

    template <class U>
    void checkSettings(const ScalarQuantity<double, U>& step) const
    {
        internal::checkSearchSetting("step", step.data());
        this->checkTolerance();
    }

    static Time midpoint(const Time& low, const Time& high)
    {
        return low + ScalarQuantity<double, Day>((high - low).data() / 2, Day());
    }
    // Whether the midpoint of (low, high) differs from both ends.
    static bool splittable(const Time& low, const Time& high)
    {
        const Time m = midpoint(low, high);
        return !(m == low) && !(m == high);
    }
};

} // namespace ambrix
