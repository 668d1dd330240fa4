// The engine's relative positions: a target on the tangent plane at a
// reference body, differences in longitude and latitude, and residuals.
#include "engine/ambrix.h"

#include "base/place.h"
#include "config/appliedmodel.h"
#include "data/fieldprojsphere.h"
#include "units/anglereduction.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace ambrix {

namespace {

using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
using PlaneCartesianRad = TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>;
using PlaneDistAzRad =
    TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneDistAz<double, Radian, Radian>>;
using DiffRad = TupleAngleQuantity<double, Radian, Radian, SpecializeDiffLonLat<double, Radian, Radian>>;
using DiffDeg = TupleAngleQuantity<double, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<double, DegreeRaw<9>, DegreeRaw<9>>>;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadianToDegree = 57.29577951308232;

// The field of the plane projections: tangent point and centre the reference
// direction, no rotation, no limit to its extent.
FieldProjSphere<double> fieldAt(const Proj<double>& proj, const Direction& reference)
{
    constexpr double unlimited = std::numeric_limits<double>::max();
    return FieldProjSphere<double>{proj,
                                   reference,
                                   reference,
                                   ScalarQuantity<double, Radian>(0.0, Radian()),
                                   ScalarQuantity<double, Radian>(unlimited, Radian()),
                                   ScalarQuantity<double, Radian>(unlimited, Radian())};
}

} // namespace

// ------------------------------------------------------------ plane position

template <class JD, class Target, class Reference, class Result>
void RelativePositionQueries::getPosPlane(JD date, Target target, Reference reference, Observer observer,
                                          const Proj<double>& proj, const AppliedModel& models, Result& result)
{
    // Result is a template parameter, but only the distance and azimuth form in radians is
    // accepted; the overload for several dates returns Cartesian plane coordinates instead.
    static_assert(std::is_same_v<Result, PlaneDistAzRad>);
    Direction referenceDirection;
    // Reference and target are asked with the same date, observer and models, so that both
    // directions are comparable. The field has to be built after the reference is known, because
    // that direction is its tangent point.
    engine().getPos(date, Place(reference), observer, models, referenceDirection);
    const FieldProjSphere<double> field = fieldAt(proj, referenceDirection);
    Direction targetDirection;
    engine().getPos(date, Place(target), observer, models, targetDirection);
    const PlaneCartesianRad plane = field.toPlaneCartesian(targetDirection);
    const double xi = plane.cvalue<0>();
    const double eta = plane.cvalue<1>();
    // xi comes first in atan2, so the azimuth is counted from the eta axis towards xi: (0, 1)
    // gives 0, (1, 0) gives pi/2 and (-1, 0) gives -pi/2. It is not shifted into a positive range.
    // When target and reference coincide, both values are 0.
    result = PlaneDistAzRad(std::sqrt(xi * xi + eta * eta), std::atan2(xi, eta));
}

template <class JD, class Target, class Reference, class U>
std::vector<Pos<double>> RelativePositionQueries::getPosPlane(const std::vector<JD>& dates, Target target,
                                                              Reference reference, Observer observer,
                                                              const Proj<double>& proj, U, const AppliedModel& models)
{
    // The unnamed U argument only selects the unit at compile time; its value is never read.
    static_assert(std::is_same_v<U, Radian>);
    // A position has no empty state: the slots of the loop are optionals.
    const std::vector<std::optional<Pos<double>>> slots =
        engine().transformVector(dates, [this, target, reference, &observer, &proj, &models](const JD& date) {
            // The tangent point moves with the date, so the reference and the field are computed
            // anew for each one. Both directions are locals of the lambda, which leaves nothing
            // written in common between dates.
            Direction referenceDirection;
            engine().getPos(date, Place(reference), observer, models, referenceDirection);
            const FieldProjSphere<double> field = fieldAt(proj, referenceDirection);
            Direction targetDirection;
            engine().getPos(date, Place(target), observer, models, targetDirection);
            return std::optional<Pos<double>>(Pos<double>(field.toPlaneCartesian(targetDirection), observer.getFrame()));
        });
    std::vector<Pos<double>> positions;
    positions.reserve(slots.size());
    // Dereferencing without a test is valid because the lambda returns a filled optional on each
    // normal exit. The order of the slots is kept.
    for (const std::optional<Pos<double>>& slot : slots)
        positions.push_back(*slot);
    return positions;
}

// ------------------------------------------------------ longitude and latitude

namespace {

// First minus second in radians, not reduced.
template <class Engine, class JD>
DiffRad differenceInRadians(Engine& engine, const JD& date, const Place& first, const Place& second,
                            const Observer& observer, const AppliedModel& models)
{
    Direction a;
    Direction b;
    engine.getPos(date, first, observer, models, a);
    engine.getPos(date, second, observer, models, b);
    // Callers have to reduce the longitude themselves: 179 minus -179 degrees arrives here as 358
    // degrees, in radians.
    return DiffRad(a.cvalue<0>() - b.cvalue<0>(), a.cvalue<1>() - b.cvalue<1>());
}

// The longitude difference into [-pi, pi): places either side of longitude
// 180 degrees are near each other, not about 2 pi apart.
DiffRad reducedLongitude(const DiffRad& difference)
{
    // Those 358 degrees, about 6.248 rad, become -2 degrees, about -0.035 rad. The latitude
    // difference passes unchanged, since two latitudes are never more than pi apart.
    return DiffRad(reduceIntoCenteredRange(difference.cvalue<0>(), kTwoPi), difference.cvalue<1>());
}

} // namespace

// The type of result chooses the unit: DiffDeg receives degrees, an optional DiffRad receives
// radians and is filled on every normal return. Swapping first and second flips the sign of the
// difference.
template <class JD, class Result>
void RelativePositionQueries::getPosDiffDelta(JD date, const Place& first, const Place& second, Observer observer,
                                              const AppliedModel& models, Result& result)
{
    const DiffRad difference = differenceInRadians(engine(), date, first, second, observer, models);
    if constexpr (std::is_same_v<Result, DiffDeg>) {
        // Converted before it is reduced, hence the period of 360: longitudes 350 and 10 differ by
        // 340, which becomes -20.
        result = DiffDeg(reduceIntoCenteredRange(difference.cvalue<0>() * kRadianToDegree, 360.0),
                         reduceIntoCenteredRange(difference.cvalue<1>() * kRadianToDegree, 360.0));
    } else {
        // Another result type stops the build here instead of falling into the radian branch.
        static_assert(std::is_same_v<Result, std::optional<DiffRad>>);
        result = reducedLongitude(difference);
    }
}

template <class JD, class U>
std::vector<DiffRad> RelativePositionQueries::getPosDiffDelta(const std::vector<JD>& dates, const Place& first,
                                                              const Place& second, Observer observer, U,
                                                              const AppliedModel& models)
{
    static_assert(std::is_same_v<U, Radian>);
    // Applies the same two steps as the radian branch for a single date, so both forms agree. The
    // captured references are used only while this call runs.
    return engine().transformVector(dates, [this, &first, &second, &observer, &models](const JD& date) {
        return reducedLongitude(differenceInRadians(engine(), date, first, second, observer, models));
    });
}

// ------------------------------------------------------------------ residual

template <class JD, class U1, class U2>
TupleAngleQuantity<double, U1, U2, SpecializeDiffLonLat<double, U1, U2>> RelativePositionQueries::getPosResidual(
    JD date, const PosDirLonLat<double, U1, U2, SpecializePosLonLat>& observed, Residual kind, NaifIdBody target,
    Observer observer, const AppliedModel& models)
{
    // The conversion below is written for degrees alone, so other units are refused at compile
    // time although the signature would take them.
    static_assert(std::is_same_v<U1, DegreeRaw<9>> && std::is_same_v<U2, DegreeRaw<9>>);
    Direction radians;
    engine().getPos(date, Place(target), observer, models, radians);
    // The computed direction is brought to the unit of the observed one, with longitude in the
    // centred range: 350 degrees becomes -10.
    const PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat> computed(
        reduceIntoCenteredRange(radians.cvalue<0>() * kRadianToDegree, 360.0),
        reduceIntoCenteredRange(radians.cvalue<1>() * kRadianToDegree, 360.0));
    // Observed minus computed: a positive latitude residual means the observation lies north of
    // the computed place.
    const DiffDeg result = observed - computed;
    switch (kind) {
    case Residual::Longitude:
        return result;
    case Residual::LongitudeCosLatitude:
        // Scales the longitude residual to true angle on the sky. At latitude 60 the cosine is
        // 0.5, so 0.002 degrees becomes 0.001. The computed latitude is used, taken back to
        // radians for cos, and the latitude residual stays as it is.
        return DiffDeg(result.cvalue<0>() * std::cos(computed.cvalue<1>() / kRadianToDegree), result.cvalue<1>());
    }
    // Reached when kind holds a value that neither case handles. With no default label, a compiler
    // can warn about an enumerator left out of the switch.
    throw std::logic_error("Ambrix::getPosResidual : Unknown kind of computed residuals");
}

// ---------------------------------------------------------- residual statistics

template <class T, class U>
StatisticPosResidual<T, U> RelativePositionQueries::getStatisticsPosResidual(
    const std::vector<ResidualPair<T, U>>& residuals)
{
    using Pair = ResidualPair<T, U>;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const Pair zero(T(0), T(0));
    // Filled by position: six pairs, four scalars, then the count. For empty input this is the
    // answer as it stands, with zero pairs, NaN for variances, covariance and correlation, and a
    // count of 0.
    StatisticPosResidual<T, U> s{zero, zero, zero, zero, zero, zero,
                                 nan,  nan,  nan,  nan,  residuals.size()};
    if (residuals.empty())
        return s;
    // Extremes: only a strictly smaller or larger entry replaces the running one.
    T minA = residuals.front().template cvalue<0>(), maxA = minA;
    // front() is valid only because empty input has already returned.
    T minB = residuals.front().template cvalue<1>(), maxB = minB;
    T sumA = 0, sumB = 0, sumAbsA = 0, sumAbsB = 0, sumSqA = 0, sumSqB = 0;
    for (const Pair& r : residuals) {
        const T a = r.template cvalue<0>();
        const T b = r.template cvalue<1>();
        // Comparisons with NaN are false, so a NaN after the first entry leaves the extremes alone
        // but still turns the sums, and the means with them, into NaN.
        if (a < minA)
            minA = a;
        if (a > maxA)
            maxA = a;
        if (b < minB)
            minB = b;
        if (b > maxB)
            maxB = b;
        sumA += a;
        sumB += b;
        sumAbsA += std::fabs(a);
        sumAbsB += std::fabs(b);
        sumSqA += a * a;
        sumSqB += b * b;
    }
    const T n = static_cast<T>(residuals.size());
    const T meanA = sumA / n;
    const T meanB = sumB / n;
    T va = 0, vb = 0, c = 0;
    // A second pass, since deviations need the finished means. Summing squared deviations loses
    // less precision than subtracting the squared mean from the mean square when the scatter is
    // small beside the mean.
    for (const Pair& r : residuals) {
        const T da = r.template cvalue<0>() - meanA;
        const T db = r.template cvalue<1>() - meanB;
        va += da * da;
        vb += db * db;
        c += da * db;
    }
    // Divided by n, not n - 1: the entries count as the whole population, and a single one gives
    // variance 0 rather than a division by zero.
    va /= n;
    vb /= n;
    c /= n;
    s.minimum = Pair(minA, minB);
    s.maximum = Pair(maxA, maxB);
    s.meanArithmeticError = Pair(meanA, meanB);
    s.meanAbsoluteError = Pair(sumAbsA / n, sumAbsB / n);
    // Taken about zero, so it includes any constant offset, while the standard deviation is taken
    // about the mean. Entries 1 and 3 give a root mean square of about 2.236 but a standard
    // deviation of 1.
    s.rootMeanSquareDeviation = Pair(std::sqrt(sumSqA / n), std::sqrt(sumSqB / n));
    s.standardDeviation = Pair(std::sqrt(va), std::sqrt(vb));
    s.varianceLongitude = va;
    s.varianceLatitude = vb;
    s.covariance = c;
    // Pairs (1, 2) and (3, 6) give variances 1 and 4 and covariance 2, hence 2 / (1 * 2) = 1. If
    // either coordinate does not vary, as with a single pair, this is 0 / 0 and yields NaN.
    s.correlationCoefficientPearson = c / (std::sqrt(va) * std::sqrt(vb));
    return s;
}

// The instances the engine offers.
template void RelativePositionQueries::getPosPlane(JulianDay<double, TT>, NaifIdBody, NaifIdBody, Observer,
                                                   const Proj<double>&, const AppliedModel&, PlaneDistAzRad&);
template std::vector<Pos<double>> RelativePositionQueries::getPosPlane(const std::vector<JulianDay<double, TT>>&,
                                                                       NaifIdBody, NaifIdBody, Observer,
                                                                       const Proj<double>&, Radian,
                                                                       const AppliedModel&);
template void RelativePositionQueries::getPosDiffDelta(JulianDay<double, TT>, const Place&, const Place&, Observer,
                                                       const AppliedModel&, DiffDeg&);
// One instance for each branch of the if constexpr in getPosDiffDelta; the templates are defined
// in this source, so other sources can link only to the combinations listed.
template void RelativePositionQueries::getPosDiffDelta(JulianDay<double, TT>, const Place&, const Place&, Observer,
                                                       const AppliedModel&, std::optional<DiffRad>&);
template std::vector<DiffRad> RelativePositionQueries::getPosDiffDelta(const std::vector<JulianDay<double, TT>>&,
                                                                       const Place&, const Place&, Observer, Radian,
                                                                       const AppliedModel&);
template DiffDeg RelativePositionQueries::getPosResidual(
    JulianDay<double, TT>, const PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>&, Residual,
    NaifIdBody, Observer, const AppliedModel&);
// The unit is only carried along in the pair type here; the statistics work on the bare numbers.
template StatisticPosResidual<double, DegreeRaw<7>> RelativePositionQueries::getStatisticsPosResidual(
    const std::vector<ResidualPair<double, DegreeRaw<7>>>&);

} // namespace ambrix
