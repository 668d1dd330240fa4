/*
 * Computes the equation of time as the difference between two hour angles of the Sun, one mean and
 * one apparent. The date is converted from TT to UT1, which drives both the sidereal time and the
 * fraction of the day. The Sun's right ascension comes from the engine with the applied models,
 * and the difference is reduced by whole turns. One function template serves both precisions, and
 * the model class merely forwards to it.
 */
#include "engine/equationoftime.h"

#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"

#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace {

template <class T>
ScalarQuantity<T, Radian> equationOfTime(JulianDay<T, TT> date, const Observer& observer, Ambrix& engine,
                                         const AppliedModel& models)
{
    const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
    const UT1mTTModel& ut1MinusTT = models.getSafeUT1mTT();
    const JulianDay<T, UT1> ut1 = convertTimeScale(date, UT1(), ut1MinusTT);
    const T theta = earth.computeGreenwichApparentSiderealTime(ut1, date);
    if (!models.properDirection)
        throw std::runtime_error("A Light Aberration model is required for the equation of time.");
    PosDirLonLat<T, Radian, Radian, SpecializePosLonLat> sun;
    // Keeps the observer's place but replaces its frame, because a right ascension can be
    // subtracted from apparent sidereal time only when both count from the true equinox of date.
    engine.getPos(date, Place(NaifIdBody(10)), Observer(observer.getPlace(), Frame(TrueOfDate{})), models, sun);
    const T alpha = sun.template cvalue<0>();

    const T pi = std::is_same_v<T, double> ? T(3.141592653589793) : T(3.141592653589793238462643383279502884L);
    const T twoPi = std::is_same_v<T, double> ? T(6.283185307179586) : T(6.283185307179586476925286766559005768L);
    // Julian days begin at noon, so half a day is taken off to count from midnight. A UT1 date of
    // 2460000.5 gives a fraction of 0 and a mean hour angle of -pi; 2460000.0 gives 0.5 and an
    // hour angle of 0 at mean noon.
    const T u = (ut1.date1() + ut1.date2()) - T(0.5);
    const T fraction = u - std::floor(u);
    const T meanHourAngle = twoPi * fraction - pi;
    const T apparentHourAngle = theta - alpha;
    const T g = apparentHourAngle - meanHourAngle;
    // The two hour angles are not reduced beforehand, so g can be off by whole turns. For g = 6.2,
    // e starts at -6.2 and one added turn makes it 0.0832.
    T e = -g;
    // Without this test an infinite g would keep the loops below running forever. Infinite and NaN
    // values are returned as they are.
    if (std::isfinite(g)) {
        if (g > pi) {
            while (e < -pi)
                e += twoPi;
        } else if (g <= -pi) {
            while (e >= pi)
                e -= twoPi;
        }
    }
    return ScalarQuantity<T, Radian>(e, Radian());
}

} // namespace

template <class M>
ScalarQuantity<double, Radian> EquationOfTimeChild<M>::compute(JulianDay<double, TT> date, Observer observer,
                                                               Ambrix& engine, const AppliedModel& models) const
{
    return equationOfTime(date, observer, engine, models);
}

template <class M>
ScalarQuantity<long double, Radian> EquationOfTimeChild<M>::compute(JulianDay<long double, TT> date,
                                                                    Observer observer, Ambrix& engine,
                                                                    const AppliedModel& models) const
{
    return equationOfTime(date, observer, engine, models);
}

// M appears in no computation; it just gives each named model its own base class.
template class EquationOfTimeChild<EquationOfTimeHughes1989>;

} // namespace ambrix
