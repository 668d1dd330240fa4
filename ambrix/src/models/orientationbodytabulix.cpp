/*
 * Builds the rotation matrix between the BCRF and a body's own axes, in either direction, from
 * three angles read from the ephemeris provider. Both overloads get the angles from one helper and
 * differ only in the order and signs of three elementary rotations, so at the same date each
 * matrix is the inverse of the other. Nothing is kept between calls: the provider is looked up
 * through the engine each time.
 */
#include "models/orientationbodytabulix.h"

#include "base/observer.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "frames/matrixrotation.h"

#include <array>

namespace ambrix {

namespace {

template <class T>
std::array<T, 3> eulerAngles(const JulianDay<T, TDB>& date, NaifIdBody body, Ambrix& ambrix)
{
    PosEphProvider& provider = ambrix.getDataManager().getProvider<PosEphProvider>();
    // The two date parts are rounded separately, never summed: near 2451545 a single double
    // resolves only about 40 microseconds, while a separate day fraction keeps far finer steps.
    const JulianDay<double, TDB> d({static_cast<double>(date.date1()), static_cast<double>(date.date2())}, TDB());
    const std::array<ScalarQuantity<double, Radian>, 3> a = provider.getEulerAngles(d, body, Observer(body, BCRF{}));
    return {static_cast<T>(a[0].data()), static_cast<T>(a[1].data()), static_cast<T>(a[2].data())};
}

} // namespace

template <class T>
MatrixMN<T, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl(const BCRF&, const BodyFixed&,
                                                                                    const JulianDay<T, TDB>& date,
                                                                                    NaifIdBody body, Ambrix& ambrix,
                                                                                    const AppliedModel&) const
{
    const std::array<T, 3> a = eulerAngles(date, body, ambrix);
    // The inverse of a product reverses the factors and negates each angle. With angles 0.1, 0.2,
    // 0.3 this is Rz(-0.3) Rx(-0.2) Rz(-0.1), which cancels Rz(0.1) Rx(0.2) Rz(0.3) from the
    // inside out. Change both overloads together.
    return (matrixRz(-a[2]) * matrixRx(-a[1])) * matrixRz(-a[0]);
}

template <class T>
MatrixMN<T, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl(const BodyFixed&, const BCRF&,
                                                                                    const JulianDay<T, TDB>& date,
                                                                                    NaifIdBody body, Ambrix& ambrix,
                                                                                    const AppliedModel&) const
{
    const std::array<T, 3> a = eulerAngles(date, body, ambrix);
    return (matrixRz(a[0]) * matrixRx(a[1])) * matrixRz(a[2]);
}

// The template bodies are visible only in this source file, so other scalar types would fail to
// link without an instantiation here for each direction.
template MatrixMN<double, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl<double>(
    const BCRF&, const BodyFixed&, const JulianDay<double, TDB>&, NaifIdBody, Ambrix&, const AppliedModel&) const;
template MatrixMN<long double, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl<long double>(
    const BCRF&, const BodyFixed&, const JulianDay<long double, TDB>&, NaifIdBody, Ambrix&,
    const AppliedModel&) const;
template MatrixMN<double, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl<double>(
    const BodyFixed&, const BCRF&, const JulianDay<double, TDB>&, NaifIdBody, Ambrix&, const AppliedModel&) const;
template MatrixMN<long double, 3, 3> OrientationBodyTabulix::computeCoordinateTransformationMatrixTmpl<long double>(
    const BodyFixed&, const BCRF&, const JulianDay<long double, TDB>&, NaifIdBody, Ambrix&,
    const AppliedModel&) const;

} // namespace ambrix
