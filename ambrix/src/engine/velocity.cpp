// Geometric velocities (Ambrix::getVelGeometric): the provider's velocity of a
// body's centre, and for an observer placed on a body its motion about the
// body's centre. On the Earth turned by an Earth orientation model, a place
// fixed to the Earth moves at omega k x p (p its offset from the centre on BCRF
// axes, k the CIP unit vector at the date, omega the Earth's rotation rate):
// one orientation instead of two. Elsewhere the motion is the symmetric
// difference of geometric positions 5 s apart.
#include "engine/ambrix.h"

#include "base/evaluationmemo.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/providerdate.h"
#include "frames/modelfamilies.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/ttmtdbmodels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ambrix {

namespace {

// The Earth's rotation rate, rad/s (2 pi times 1.00273781191135448 per day of
// 86400 s, the rate of the Earth rotation angle).
constexpr long double kEarthRotationRate = 7.292115146706979e-5L;

// The Earth orientation model that turns the observer's place, when the place
// is fixed to the Earth (a celestiodetic place, an observatory code or a
// constant vector on body-fixed axes) and the applied body orientation hands
// the Earth to an Earth orientation model; null otherwise.
const OrientationBodyEarth* rotatingEarth(const Place& place, const AppliedModel& models)
{
    const OrientationBody* orientation = models.find<OrientationBody>();
    if (place.getNaifIdBody().getCode() != 399 || orientation == nullptr)
        return nullptr;
    const bool fixed = place.isPosCelestiodetic() ||
                       (place.isPosFixedGeometric() &&
                        std::get<Place::ConstantVector>(place.getPlace()).position.getFrame() == Frame(BodyFixed{}));
    return fixed ? orientation->getOrientationBodyEarth() : nullptr;
}

// The provider's velocity of body relative to centre; a long double date is
// rounded to the provider's double date. A double date goes through the
// calling thread's memo of the last answers while the provider names its
// positions (getPositionsMemoId, which names the velocities of the same
// files too): the aberration of every body seen at one date asks the
// observer's velocity at that date.
template <class T>
VelCartesian<T, Km, Second> providerVelocity(PosEphProvider& provider, const JulianDay<T, TDB>& tdb, NaifIdBody body,
                                             const Observer& centre)
{
    if constexpr (std::is_same_v<T, double>) {
        thread_local ProviderAnswerTable memo;
        const ProviderAnswer v = memoisedProviderAnswer(memo, provider, tdb, body, centre, [&] {
            const VelCartesian<double, Km, Second> w = provider.getVel(tdb, body, centre, Km(), Second());
            return ProviderAnswer{w.vx(), w.vy(), w.vz()};
        });
        return VelCartesian<double, Km, Second>(v.x, v.y, v.z);
    } else {
        const JulianDay<double, TDB> rounded({static_cast<double>(tdb.date1()), static_cast<double>(tdb.date2())},
                                             TDB());
        const VelCartesian<double, Km, Second> v = provider.getVel(rounded, body, centre, Km(), Second());
        return VelCartesian<T, Km, Second>(v.vx(), v.vy(), v.vz());
    }
}

// The motion of the observer's body centre relative to the observer (zero for
// an observer at the centre), added to the provider's velocity.
template <class T, class TS>
VelCartesian<T, Km, Second> addCentreMotion(Ambrix& engine, VelCartesian<T, Km, Second> velocity,
                                            JulianDay<T, TS> date, const Observer& observer,
                                            const AppliedModel& models)
{
    // A place fixed to the Earth is a place off the centre.
    if (!observer.getPlace().isPosNotAtCenter())
        return velocity;
    if (const OrientationBodyEarth* earth = rotatingEarth(observer.getPlace(), models)) {
        // The Earth's centre seen from the observer is -p; its velocity
        // -omega k x p = omega k x (-p).
        const PosCartesian<T, Km> own =
            engine.getPosGeometric(date, observer.getPlace(), observer.getAtCenterOfBody(), Km(), models);
        JulianDay<T, TT> tt;
        if constexpr (std::is_same_v<TS, TT>)
            tt = date;
        else
            tt = convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
        T x, y;
        earth->computeCIP(tt, x, y);
        const T z = std::sqrt(T(1) - (x * x + y * y));
        const T w = static_cast<T>(kEarthRotationRate);
        const T px = -own.x(), py = -own.y(), pz = -own.z();
        velocity = velocity + VelCartesian<T, Km, Second>(w * (y * pz - z * py), w * (z * px - x * pz),
                                                          w * (x * py - y * px));
    } else {
        const Place bodyCentre(observer.getPlace().getNaifIdBody());
        const ScalarQuantity<T, Second> step(T(5), Second());
        const PosCartesian<T, Km> before = engine.getPosGeometric(date - step, bodyCentre, observer, Km(), models);
        const PosCartesian<T, Km> after = engine.getPosGeometric(date + step, bodyCentre, observer, Km(), models);
        velocity = velocity + VelCartesian<T, Km, Second>((after.x() - before.x()) / T(10),
                                                          (after.y() - before.y()) / T(10),
                                                          (after.z() - before.z()) / T(10));
    }
    return velocity;
}

} // namespace

template <class T, class TS>
VelCartesian<T, Km, Second> Ambrix::getVelGeometric(JulianDay<T, TS> date, NaifIdBody target, Observer observer,
                                                    Km, Second, const AppliedModel& models)
{
    const JulianDay<T, TDB> tdb = providerDateOf(date, models);
    const VelCartesian<T, Km, Second> velocity =
        providerVelocity(getPosEphProvider(), tdb, target, observer.getAtCenterOfBody());
    return addCentreMotion(*this, velocity, date, observer, models);
}

template <class T>
VelCartesian<T, Km, Second> Ambrix::getVelGeometric(JulianDay<T, TDB> date, const Observer& target,
                                                    const Observer& observer, Km, Second,
                                                    const AppliedModel& models)
{
    const NaifIdBody body = target.getPlace().getNaifIdBody();
    VelCartesian<T, Km, Second> velocity = getVelGeometric(date, body, observer, Km(), Second(), models);
    if (target.getPlace().isPosNotAtCenter()) {
        // The body's centre relative to itself: once the provider has answered
        // the body at this date on the same axes, the tabulix provider gives
        // exact zeros (both kinds of file, and a derived planet centre as its
        // state minus itself), which need no read. The pseudo-bodies of the
        // time scales and angles (codes from 1000000000) keep the read and its
        // refusal.
        const bool ownZero = target.getFrame() == observer.getFrame() && body.getCode() >= 0 &&
                             body.getCode() < 1000000000;
        const VelCartesian<T, Km, Second> own =
            ownZero ? VelCartesian<T, Km, Second>(T(0), T(0), T(0))
                    : providerVelocity(getPosEphProvider(), date, body, target.getAtCenterOfBody());
        velocity = velocity - addCentreMotion(*this, own, date, target, models);
    }
    return velocity;
}

template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, NaifIdBody, Observer, Km,
                                                                  Second, const AppliedModel&);
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TT>, NaifIdBody, Observer, Km,
                                                                  Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>, NaifIdBody,
                                                                       Observer, Km, Second, const AppliedModel&);
template VelCartesian<double, Km, Second> Ambrix::getVelGeometric(JulianDay<double, TDB>, const Observer&,
                                                                  const Observer&, Km, Second, const AppliedModel&);
template VelCartesian<long double, Km, Second> Ambrix::getVelGeometric(JulianDay<long double, TDB>,
                                                                       const Observer&, const Observer&, Km, Second,
                                                                       const AppliedModel&);

} // namespace ambrix
