/*
 * Finds in a single pass where the line from a body's centre to the observer meets the body's
 * reference ellipsoid. The light time sets the body back to the moment the light left it, while
 * the observer stays at the reception date. The difference of the two barycentric positions is
 * then rotated to body-fixed axes and intersected with the ellipsoid.
 */
#include "engine/subobserverpointcenter.h"

#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "frames/coordinatetransformation.h"
#include "frames/matrixrotation.h"

#include <array>
#include <tuple>

namespace ambrix {

template <class T>
PosLonLatDist<T, Radian, Radian, Km> SubObserverPointCenter::computeSOP(JulianDay<T, TDB> date, NaifIdBody body,
                                                                        Observer observer, Ambrix& engine,
                                                                        const AppliedModel& models) const
{
    // The light time, both positions and the rotation use this one reduced set, so they stay
    // consistent with each other.
    const AppliedModel m = models.selectAstrometricModels();
    const Observer here(observer.getPlace(), BCRF{});
    const Observer barycentre(NaifIdBody(0), BCRF{});

    // Stays equal to date when there is no light-time model. Otherwise a tau of 0.0058 days,
    // roughly one astronomical unit of travel, moves it back by about 500 seconds.
    JulianDay<T, TDB> emission = date;
    if (m.lightTimeTravel) {
        const ScalarQuantity<T, Day> tau = m.lightTimeTravel->compute(date, Place(body), here, engine, m,
                                                                      LightTimeTravel::Mode::ObserverReceives);
        emission = date - tau;
    }
    const PosCartesian<T, Km> bodyPos = engine.getPosGeometric(emission, Place(body), barycentre, Km(), m);
    // Taken at date, not at emission, because the light arrives then. The barycentre as common
    // origin is what allows subtracting positions of two different epochs.
    const PosCartesian<T, Km> observerPos = engine.getPosGeometric(date, observer.getPlace(), barycentre, Km(), m);
    const PosCartesian<T, Km> v = observerPos - bodyPos;
    const MatrixMN<T, 3, 3> rotation = engine.template getCoordinateTransformationMatrix<JulianDay<T, TDB>, BCRF, BodyFixed>(
        emission, Observer(body, BodyFixed{}), m);
    const PosCartesian<T, Km> w = rotation * v;

    T a, f;
    if (body.getCode() == 399) {
        // The L literals keep the precision of long double; a plain 6378.137 would be rounded to
        // double before being widened.
        if constexpr (std::is_same_v<T, double>) {
            a = 6378.137;
            f = 0.0033528106647474805;
        } else {
            a = 6378.137L;
            f = 0.0033528106647474805L;
        }
    } else {
        PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
        const std::array<ScalarQuantity<double, Km>, 3> radii = provider.getBodyRadii(body);
        const double r1 = radii[0].data();
        a = static_cast<T>(r1);
        // Radii of 3396.19 and 3376.20 km give 19.99 / 3396.19, about 0.00589.
        f = static_cast<T>((r1 - radii[2].data()) / r1);
    }
    std::tuple<T, T, T> out;
    intersectDirectionWithEllipsoid(w, a, f, out);
    return PosLonLatDist<T, Radian, Radian, Km>(std::get<0>(out), std::get<1>(out), std::get<2>(out));
}

template PosLonLatDist<double, Radian, Radian, Km>
SubObserverPointCenter::computeSOP<double>(JulianDay<double, TDB>, NaifIdBody, Observer, Ambrix&,
                                           const AppliedModel&) const;
template PosLonLatDist<long double, Radian, Radian, Km>
SubObserverPointCenter::computeSOP<long double>(JulianDay<long double, TDB>, NaifIdBody, Observer, Ambrix&,
                                                const AppliedModel&) const;

} // namespace ambrix
