// Heliocentric osculating elements (Ambrix::getOsculatingElements): the
// geometric state of a body relative to the Sun's centre, rotated onto the
// ecliptic and equinox of J2000, turned into elements by xyzkhqpn and the
// conversions of engine/osculatingelements.h.
#include "engine/ambrix.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/osculatingelements.h"

#include <stdexcept>
#include <type_traits>

namespace ambrix {

// The other overloads start from this one, because k, h, q and p stay defined for circular and
// uninclined orbits, where the periapsis or the node has no direction of its own.
template <class JD, class A, class D>
void OsculatingElementQueries::getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame,
                                                     const AppliedModel& models,
                                                     KepEltALKHQP<typename JD::float_type, A, D>& result)
{
    // xyzkhqpn returns km and radians and its results are stored without conversion, so other unit
    // tags would mislabel the numbers.
    static_assert(std::is_same_v<JD, JulianDay<double, TT>> && std::is_same_v<A, Radian> && std::is_same_v<D, Km>);
    using T = typename JD::float_type;
    const Observer sun(NaifIdBody(10), Frame(BCRF{}));
    AppliedModel geometricScratch;
    // Position and velocity below share this set, so they describe one consistent state; it may
    // refer to geometricScratch, which has to stay alive with it.
    const AppliedModel& geometric = models.geometricModels(geometricScratch);
    const PosCartesian<T, Km> x = engine().getPosGeometric(date, Place(body), sun, Km(), geometric);
    const VelCartesian<T, Km, Second> v = engine().getVelGeometric(date, body, sun, Km(), Second(), geometric);
    // The frame is checked after the state is computed, so a failure in the state calls is
    // reported ahead of this one.
    if (!(frame == Frame(EclipticJ2000{})))
        throw std::runtime_error("getOsculatingElements supports only the frame : 'EclipticJ2000' ");
    PosEphProvider& provider = engine().getPosEphProvider();
    // Motion of one body relative to another follows the sum of their two GM values, here in
    // km^3/s^2 to match the km and km/s of the state.
    const T gm = provider.getBodyGM(NaifIdBody(10)) + provider.getBodyGM(body);
    const MatrixMN<T, 3, 3> r =
        engine().getCoordinateTransformationMatrix(date, BCRF{}, Observer(NaifIdBody(0), frame), models);
    const T position[3] = {x.x(), x.y(), x.z()};
    const T velocity[3] = {v.vx(), v.vy(), v.vz()};
    T xr[3], vr[3];
    // Both vectors take the same matrix, with no term for its rate of change, which holds because
    // the J2000 ecliptic axes are fixed relative to BCRF.
    for (int i = 0; i < 3; ++i) {
        xr[i] = r(i, 0) * position[0] + r(i, 1) * position[1] + r(i, 2) * position[2];
        vr[i] = r(i, 0) * velocity[0] + r(i, 1) * velocity[1] + r(i, 2) * velocity[2];
    }
    T elements[6];
    xyzkhqpn(xr, vr, gm, elements);
    // The order a, lambda, k, h, q, p is set by xyzkhqpn. lambda is stored unreduced;
    // toKepEltAEIOOM later brings the mean anomaly of an ellipse into range.
    result.aLambda = {{elements[0], elements[1]}, {}};
    result.k = elements[2];
    result.h = elements[3];
    result.q = elements[4];
    result.p = elements[5];
    result.gm = gm;
}

template <class JD, class A, class D>
void OsculatingElementQueries::getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame,
                                                     const AppliedModel& models,
                                                     KepEltSet1<typename JD::float_type, A, D, JD>& result)
{
    KepEltALKHQP<typename JD::float_type, A, D> nonSingular;
    getOsculatingElements<JD, A, D>(date, body, frame, models, nonSingular);
    // date is also the epoch from which the periapsis time is counted: a mean anomaly of pi/2 with
    // a mean motion of 1 degree per day puts periapsis 90 days before date, with a period of 360
    // days.
    result = toKepEltSet1(date, toKepEltAEIOOM(nonSingular));
}

template <class JD, class E>
void OsculatingElementQueries::getOsculatingElements(const std::vector<JD>& dates, NaifIdBody body, const Frame& frame,
                                                     const AppliedModel& models, std::vector<E>& result)
{
    using T = typename JD::float_type;
    // The element type is chosen at compile time, so for a given E just one branch is instantiated
    // and the lambda has a single return type.
    result = engine().transformVector(dates, [this, body, &frame, &models](const JD& date) {
        if constexpr (std::is_same_v<E, KepEltSet1<T, Radian, Km, JD>>) {
            E elements;
            getOsculatingElements<JD, Radian, Km>(date, body, frame, models, elements);
            return elements;
        } else {
            KepEltALKHQP<T, Radian, Km> nonSingular;
            getOsculatingElements<JD, Radian, Km>(date, body, frame, models, nonSingular);
            if constexpr (std::is_same_v<E, KepEltAEIOOM<T, Radian, Km>>) {
                return toKepEltAEIOOM(nonSingular);
            } else {
                // An E outside the three handled sets, KepEltALKHQP included, stops the
                // compilation here.
                static_assert(std::is_same_v<E, KepEltAEIOOT<T, Radian, Km, JD>>);
                return toKepEltAEIOOT(date, toKepEltAEIOOM(nonSingular));
            }
        }
    });
}

using OsculatingDate = JulianDay<double, TT>;

// Callers elsewhere link to these instantiations; a further element set for date lists needs a
// branch in the vector overload as well as a line here.
template void OsculatingElementQueries::getOsculatingElements<OsculatingDate, Radian, Km>(
    const OsculatingDate&, NaifIdBody, const Frame&, const AppliedModel&, KepEltALKHQP<double, Radian, Km>&);
template void OsculatingElementQueries::getOsculatingElements<OsculatingDate, Radian, Km>(
    const OsculatingDate&, NaifIdBody, const Frame&, const AppliedModel&,
    KepEltSet1<double, Radian, Km, OsculatingDate>&);
template void
OsculatingElementQueries::getOsculatingElements<OsculatingDate, KepEltSet1<double, Radian, Km, OsculatingDate>>(
    const std::vector<OsculatingDate>&, NaifIdBody, const Frame&, const AppliedModel&,
    std::vector<KepEltSet1<double, Radian, Km, OsculatingDate>>&);
template void OsculatingElementQueries::getOsculatingElements<OsculatingDate, KepEltAEIOOM<double, Radian, Km>>(
    const std::vector<OsculatingDate>&, NaifIdBody, const Frame&, const AppliedModel&,
    std::vector<KepEltAEIOOM<double, Radian, Km>>&);
template void
OsculatingElementQueries::getOsculatingElements<OsculatingDate, KepEltAEIOOT<double, Radian, Km, OsculatingDate>>(
    const std::vector<OsculatingDate>&, NaifIdBody, const Frame&, const AppliedModel&,
    std::vector<KepEltAEIOOT<double, Radian, Km, OsculatingDate>>&);

} // namespace ambrix
