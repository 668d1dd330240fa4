// Elongation, zenith distance, parallactic angle and the equation of time
// over observed positions (Ambrix::getElongation, getZenithDistance,
// getParallacticAngle, getEquationOfTime).
#include "engine/ambrix.h"

#include "config/appliedmodel.h"
#include "engine/equationoftime.h"
#include "frames/coordinatetransformation.h"
#include "frames/matrixrotation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace ambrix {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegreesPerRadian = 57.29577951308232;

VectorND<double, 3> vectorOf(const PosCartesian<double, Km>& p) { return {{p.x(), p.y(), p.z()}}; }

double norm(const VectorND<double, 3>& v) { return std::sqrt(dot(v, v)); }

// The length is not tested: a zero vector divides 0 by 0 and yields NaN components, which carry
// into the angles computed from them.
VectorND<double, 3> unit(const VectorND<double, 3>& v)
{
    const double n = norm(v);
    return {{v[0] / n, v[1] / n, v[2] / n}};
}

ScalarQuantity<double, Radian> radians(double value) { return ScalarQuantity<double, Radian>(value, Radian()); }

} // namespace

// The angle at the observer between the two directions, taken as the arc cosine of the dot product
// of their unit vectors, so it lies in [0, pi] and has no sign. The other getElongation overloads
// end in this one.
template <class JD>
ScalarQuantity<double, Radian> LocalAngleQueries::getElongation(JD date, const Place& first, const Place& second,
                                                                Observer observer, Radian, const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    // Equal places give an exact zero before any position is computed.
    if (first == second)
        return radians(0.0);
    // The reference air may refer to airScratch, so the scratch has to live as long as air is
    // used.
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    PosCartesian<double, Km> p1, p2;
    engine().getPos(date, first, observer, air, p1);
    engine().getPos(date, second, observer, air, p2);
    const double c = dot(unit(vectorOf(p1)), unit(vectorOf(p2)));
    // Rounding can push the product of two parallel unit vectors just past 1, such as
    // 1.0000000000000002, where acos gives NaN; the clamp brings it back to 1 and the angle to 0.
    return radians(std::acos(std::clamp(c, -1.0, 1.0)));
}

template <class JD>
ScalarQuantity<double, DegreeRaw<7>> LocalAngleQueries::getElongation(JD date, const Place& first, const Place& second,
                                                                      Observer observer, DegreeRaw<7>,
                                                                      const AppliedModel& models)
{
    // The Radian tag selects the overload that does the work; observer can be moved because this
    // copy has no later use.
    const double e = getElongation(date, first, second, std::move(observer), Radian(), models).data();
    return ScalarQuantity<double, DegreeRaw<7>>(e * kDegreesPerRadian, DegreeRaw<7>());
}

template <class JD>
ScalarQuantity<double, DegreeRaw<8>> LocalAngleQueries::getElongation(JD date, const Place& first, const Place& second,
                                                                      Observer observer, DegreeRaw<8>,
                                                                      const AppliedModel& models)
{
    // acos gives at most pi, 180 degrees after scaling, so a single shift by 360 is enough for the
    // fold below.
    double e = getElongation(date, first, second, std::move(observer), Radian(), models).data() * kDegreesPerRadian;
    // Into [0, 360); NaN stays NaN.
    if (e >= 360.0)
        e -= 360.0;
    else if (e < 0.0)
        e += 360.0;
    return ScalarQuantity<double, DegreeRaw<8>>(e, DegreeRaw<8>());
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> LocalAngleQueries::getElongation(const std::vector<JD>& dates,
                                                                             const Place& first, const Place& second,
                                                                             Observer observer, Radian unitTag,
                                                                             const AppliedModel& models)
{
    // Each date passes a fresh copy of observer; moving it, as the degree overloads do, would
    // leave later dates with a moved-from observer.
    return engine().transformVector(dates, [this, &first, &second, &observer, unitTag, &models](const JD& date) {
        return getElongation(date, first, second, observer, unitTag, models);
    });
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> LocalAngleQueries::getZenithDistance(const std::vector<JD>& dates,
                                                                                 NaifIdBody target, Observer observer,
                                                                                 Radian, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, target, &observer, &models](const JD& date) {
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        engine().getPos(date, Place(target), observer, models, azEl);
        return radians(kHalfPi - azEl.template cvalue<1>());
    });
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> LocalAngleQueries::getParallacticAngle(const std::vector<JD>& dates,
                                                                                   NaifIdBody target, Observer observer,
                                                                                   Radian, const AppliedModel& models)
{
    // Prepared once and shared by the dates through a reference, so airScratch has to outlive the
    // transformVector call.
    AppliedModel airScratch;
    const AppliedModel& air = models.airlessModels(airScratch);
    return engine().transformVector(dates, [this, target, &observer, &air](const JD& date) {
        // The vectors below take the z axis as the celestial pole of date, which is why another
        // frame is refused.
        if (!(observer.getFrame() == Frame(TrueOfDate{})))
            throw std::runtime_error("Computation of the parallactic angle requires that the frame of the "
                                     "terrestrial observer is the frame TrueOfDate");
        // The local vertical on true-of-date axes.
        const MatrixMN<double, 3, 3> m =
            engine().getCoordinateTransformationMatrix(date, LocalCelestiodeticENU{}, observer, air);
        // Column 2 is the Up axis of the local east, north, up triad.
        const VectorND<double, 3> zenith{{m(0, 2), m(1, 2), m(2, 2)}};
        PosCartesian<double, Km> position;
        // The target is seen from the centre of the body, while zenith stays the vertical of the
        // observer's own site.
        engine().getPos(date, Place(target), observer.getAtCenterOfBody(), air, position);
        const VectorND<double, 3> p = unit(vectorOf(position));
        // The z axis crossed with p: it points east at the target, and its length is the cosine of
        // the declination.
        const VectorND<double, 3> east{{-p[1], p[0], 0.0}};
        const VectorND<double, 3> north = cross(p, east);
        // Normal to the vertical plane through the target. The direction to the zenith is p x b,
        // so its north component is east . b and its east component is -(north . b).
        const VectorND<double, 3> b = cross(zenith, p);
        // north and east have equal lengths, so the divisors leave the ratio alone. A target
        // exactly at the pole or the zenith makes them zero and the angle NaN.
        const double nb = norm(north) * norm(b);
        const double eb = norm(east) * norm(b);
        // With p = (1, 0, 0) and zenith = (0, 1, 0), east is (0, 1, 0), north (0, 0, 1) and b (0,
        // 0, -1); atan2(1, 0) gives pi/2, the zenith lying due east of the target.
        return radians(std::atan2(-dot(north, b) / nb, dot(east, b) / eb));
    });
}

template <class JD>
std::vector<ScalarQuantity<double, Radian>> LocalAngleQueries::getEquationOfTime(std::vector<JD> dates,
                                                                                 Observer observer,
                                                                                 const AppliedModel& models)
{
    return engine().transformVector(dates, [this, &observer, &models](const JD& date) {
        const EquationOfTime& model = models.getSafeEquationOfTime();
        return model.compute(date, observer, engine(), models);
    });
}

using TTDate = JulianDay<double, TT>;
using TTDates = std::vector<TTDate>;
using Angles = std::vector<ScalarQuantity<double, Radian>>;

// The template bodies live in this source file, so callers elsewhere can link only to the
// combinations instantiated here; a new date or unit type needs its own line.
template ScalarQuantity<double, Radian> LocalAngleQueries::getElongation(TTDate, const Place&, const Place&, Observer,
                                                                         Radian, const AppliedModel&);
template ScalarQuantity<double, DegreeRaw<7>> LocalAngleQueries::getElongation(TTDate, const Place&, const Place&,
                                                                               Observer, DegreeRaw<7>,
                                                                               const AppliedModel&);
template ScalarQuantity<double, DegreeRaw<8>> LocalAngleQueries::getElongation(TTDate, const Place&, const Place&,
                                                                               Observer, DegreeRaw<8>,
                                                                               const AppliedModel&);
template Angles LocalAngleQueries::getElongation(const TTDates&, const Place&, const Place&, Observer, Radian,
                                                 const AppliedModel&);
template Angles LocalAngleQueries::getZenithDistance(const TTDates&, NaifIdBody, Observer, Radian, const AppliedModel&);
template Angles LocalAngleQueries::getParallacticAngle(const TTDates&, NaifIdBody, Observer, Radian,
                                                       const AppliedModel&);
template Angles LocalAngleQueries::getEquationOfTime(TTDates, Observer, const AppliedModel&);

} // namespace ambrix
