// The transit model "Transit-Recurrence" (phenomena/transitrecurrence.h).
#include "phenomena/transitrecurrence.h"

#include "base/execution.h"
#include "engine/ambrix.h"
#include "phenomena/splitrange.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace {

// The shortest chunk of a span (days): about 16 rotations of the Earth.
constexpr double kShortestChunkDays = 16.0;

using Time = JulianDay<double, TT>;

double longitudeOf(const Transit::Direction& d) { return d.template cvalue<0>(); }

Time plusDays(const Time& t, double days) { return t + ScalarQuantity<double, Day>(days, Day()); }

} // namespace

ScalarQuantity<double, Second> TransitRecurrence::getApproximateRotationPeriodOfEarth(Ambrix& engine,
                                                                                      JulianDay<double, TT> date,
                                                                                      const AppliedModel& models)
{
    const double theta0 = engine.getGreenwichApparentSiderealTime(date, Radian(), models).data();
    const double theta1 = engine.getGreenwichApparentSiderealTime(plusDays(date, 1.0 / 24), Radian(), models).data();
    double delta = theta1 - theta0;
    // Sidereal time restarts at zero after each turn: 6.2 rad followed by 0.1793 gives -6.0207,
    // and the added turn restores the true rise of 0.2625 rad.
    if (delta < 0)
        delta += 6.283185307179586;
    return ScalarQuantity<double, Second>(22619.46710584651 / delta, Second());
}

// Alternates prediction and correction: j is a guess, the inner loop moves it to a nearby zero of
// the longitude, and the next guess is one rotation after the refined date. The recurrence starts
// from t0 alone, so a chunk needs nothing from the one before it.
void TransitRecurrence::computeTransitSequential(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                 const PositionFunction& position, TransitPhenomena kind,
                                                 ScalarQuantity<double, Second> precision, Ambrix& engine,
                                                 const AppliedModel& models,
                                                 ConcurrentWriter<std::vector<Event>>& writer) const
{
    const double p = precision.data();
    const double period = std::abs(getApproximateRotationPeriodOfEarth(engine, t0, models).data()) / 86400.0;
    // A guess can be up to about half a turn late, so guesses a little past t1 are still followed
    // back to a transit inside the span; those that land outside are dropped below.
    const Time end = plusDays(t1, period / 2);
    const auto latitudeAt = [&](const Time& t) {
        return ScalarQuantity<double, Radian>(position(t).template cvalue<1>(), Radian());
    };
    Time j = t0;
    while (j < end) {
        Time i = j;
        for (int n = 0; n < 10; ++n) {
            double longitude = longitudeOf(position(j)) * 57.29577951308232;
            if (std::isfinite(longitude)) {
                while (longitude < -180)
                    longitude += 360;
                while (longitude >= 180)
                    longitude -= 360;
            }
            // At 90 degrees the zero is taken to be 0.25 day ahead. A star falls about 360.9856
            // degrees a day, so this overshoots by about 59 s, and the next round leaves about
            // 0.16 s. A negative longitude steps back in time.
            i = plusDays(j, longitude / 360);
            if (std::abs((j - i).data()) * 86400 <= p / 2)
                break;
            j = i;
        }
        const Time ta = plusDays(i, -p / 2 / 86400), tb = plusDays(i, p / 2 / 86400);
        // The test is negated so that a NaN longitude, or one of exactly zero at either end,
        // throws as well.
        if (!(longitudeOf(position(ta)) * longitudeOf(position(tb)) < 0))
            throw std::logic_error("TransitAngle::computeTransit reports an invalid state (not centered time)");
        if (!(ta < t0) && !(tb > t1)) {
            writer.push_back(Event(i, kind, latitudeAt(i)));
        } else {
            const Time lo = ta < t0 ? t0 : ta;
            const Time hi = tb > t1 ? t1 : tb;
            // With a precision of 1 s and a transit 0.2 s before t0, the longitude is negative at
            // both lo and hi, so nothing is reported here; a chunk that ends at this t0 reports it
            // instead.
            if (lo < t1 && hi > t0 && longitudeOf(position(lo)) * longitudeOf(position(hi)) < 0)
                writer.push_back(Event(lo, kind, latitudeAt(lo)));
        }
        j = plusDays(i, period);
    }
}

std::vector<Transit::Event> TransitRecurrence::computeTransit(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                              const PositionFunction& position,
                                                              TransitPhenomena kind,
                                                              ScalarQuantity<double, Second> precision,
                                                              Ambrix& engine, const AppliedModel& models) const
{
    std::vector<Event> results;
    ConcurrentWriter<std::vector<Event>> writer(results);
    const auto run = [&](const Time& a, const Time& b) {
        computeTransitSequential(a, b, position, kind, precision, engine, models, writer);
    };
    forDateChunks(engine.getParallelPolicy(), t0, t1, kShortestChunkDays, run);
    // Chunks may append out of order when they run in parallel, so the dates ascend only after the
    // sort.
    sortEventsByDate(results);
    return results;
}

} // namespace ambrix
