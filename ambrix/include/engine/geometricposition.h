// The geometric position and velocity of a target relative to an observer at
// a TDB date: the straight vector (and its rate) between the two at the same
// instant, in km (km/s), on the axes of the observer's frame, with no light
// time, deflection, aberration or refraction.
//
// Body centres come from the first ephemeris provider, asked relative to the
// centre of the observer's body (it answers only for observers in BCRF and
// refuses others with "Observer must be in the BCRF"). A place on a body (an
// observatory code, a celestiodetic position, a constant vector) adds its
// offset from the body's centre, rotated from BodyFixed (or from the vector's
// own frame) into BCRF at the TT date; the TT date comes from the applied
// geocentric TT-TDB model, needed only then. An observer placed on a body has
// its own offset subtracted. The velocity of a body centre is the provider's;
// an observer placed on a body adds the symmetric difference of its geometric
// positions 5 s before and after the date, divided by 10 s.
//
// Stars are not served here: a star target fails with std::logic_error
// "Internal error : Ambrix::getPosGeometric is not supporting <target>
// finalTarget.isPosFixedGeometric()0observer<observer>".
//
// Nothing is cached; every call stands alone and may run on several threads.
#pragma once

#include "base/geodesy.h"
#include "base/matrix.h"
#include "base/observer.h"
#include "base/pos.h"
#include "base/velcartesian.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/julianday.h"
#include "units/convertunitdyntostatic.h"

#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace ambrix {

namespace internal::geometric {

template <class T>
PosCartesian<T, Km> rotate(const MatrixMN<T, 3, 3>& m, const PosCartesian<T, Km>& p)
{
    const VectorND<T, 3> v = m * VectorND<T, 3>{{p.x(), p.y(), p.z()}};
    return PosCartesian<T, Km>(v[0], v[1], v[2]);
}

template <class T>
PosCartesian<T, Km> widen(const PosCartesian<double, Km>& p)
{
    return PosCartesian<T, Km>(T(p.x()), T(p.y()), T(p.z()));
}

[[noreturn]] void refuseTarget(const Place& target, const Observer& observer);

} // namespace internal::geometric

template <class T, class TS, class U>
PosCartesian<T, U> Ambrix::getPosGeometric(JulianDay<T, TS> date, Place target, Observer observer, U,
                                           const AppliedModel& models)
{
    static_assert(std::is_same_v<TS, TDB> && std::is_same_v<U, Km>, "the TDB form in km");
    using namespace internal::geometric;
    PosEphProvider& provider = dataManager_.getProvider<PosEphProvider>();
    const Observer centre = observer.getAtCenterOfBody();
    PosCartesian<T, Km> term;
    if (target.index() == 0) {
        term = provider.getPos(date, static_cast<NaifIdBody>(target), centre, Km());
    } else if (target.isPosNotAtCenter()) {
        const NaifIdBody body = target.getNaifIdBody();
        PosCartesian<T, Km> offset;
        Frame source{BodyFixed{}};
        if (target.isPosCelestiodetic()) {
            PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> place;
            target.getPosCelestiodetic(dataManager_, place);
            T lon{}, lat{}, height{};
            Radian radian;
            Km km;
            convertUnitDynToStatic<T, Radian>(lon, radian, place.template cvalue<0>(), place.template cunit<0>());
            convertUnitDynToStatic<T, Radian>(lat, radian, place.template cvalue<1>(), place.template cunit<1>());
            convertUnit(height, km, place.template cvalue<2>(), place.template cunit<2>());
            PosCelestiodetic<T, Radian, Radian, Km> fixed(
                PosCelestiodeticRaw<T, Radian, Radian, Km>(lon, lat, height), place.ellipsoid);
            convertCelestiodeticToCartesian(fixed, offset);
        } else {
            const auto& vector = std::get<Place::ConstantVector>(target.getPlace());
            PosCartesian<double, Km> cartesian;
            vector.position.getConvertTo(cartesian);
            offset = widen<T>(cartesian);
            source = vector.position.getFrame();
        }
        const bool sameBody = body.getCode() == observer.getPlace().getNaifIdBody().getCode();
        if (!(sameBody && observer.getFrame() == Frame(BodyFixed{}))) {
            const JulianDay<T, TT> tt = convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
            offset = rotate(getCoordinateTransformationMatrix(tt, source, Observer(body, Frame(BCRF{})), models),
                            offset);
            offset = rotate(getCoordinateTransformationMatrix(tt, BCRF{}, centre, models), offset);
        }
        term = provider.getPos(date, body, centre, Km()) + offset;
    } else {
        refuseTarget(target, observer);
    }
    if (observer.getPlace().isPosNotAtCenter())
        return term - getPosGeometric(date, observer.getPlace(), centre, Km(), models);
    return term;
}

template <class T, class TS, class D, class S>
VelCartesian<T, D, S> Ambrix::getVelGeometric(JulianDay<T, TS> date, NaifIdBody target, Observer observer, D, S,
                                              const AppliedModel& models)
{
    static_assert(std::is_same_v<TS, TDB> && std::is_same_v<D, Km> && std::is_same_v<S, Second>,
                  "the TDB form in km/s");
    PosEphProvider& provider = dataManager_.getProvider<PosEphProvider>();
    const Observer centre = observer.getAtCenterOfBody();
    const JulianDay<double, TDB> rounded(JulianDay<double, TDB>({double(date.date1()), double(date.date2())}, TDB()));
    const VelCartesian<double, Km, Second> v = provider.getVel(rounded, target, centre, Km(), Second());
    VelCartesian<T, Km, Second> result(T(v.vx()), T(v.vy()), T(v.vz()));
    if (observer.getPlace().isPosNotAtCenter()) {
        const Place body(observer.getPlace().getNaifIdBody());
        const ScalarQuantity<T, Second> five(T(5), Second());
        const PosCartesian<T, Km> before = getPosGeometric(date - five, body, observer, Km(), models);
        const PosCartesian<T, Km> after = getPosGeometric(date + five, body, observer, Km(), models);
        result = result + VelCartesian<T, Km, Second>((after.x() - before.x()) / 10, (after.y() - before.y()) / 10,
                                                      (after.z() - before.z()) / 10);
    }
    return result;
}

template <class T, class TS, class D, class S>
VelCartesian<T, D, S> Ambrix::getVelGeometric(JulianDay<T, TS> date, const Observer& target,
                                              const Observer& observer, D, S, const AppliedModel& models)
{
    const NaifIdBody body = target.getPlace().getNaifIdBody();
    VelCartesian<T, D, S> v = getVelGeometric(date, body, observer, D(), S(), models);
    if (target.getPlace().isPosNotAtCenter())
        v = v - getVelGeometric(date, body, target, D(), S(), models);
    return v;
}

} // namespace ambrix
