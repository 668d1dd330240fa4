// The principal phases of the Moon (Ambrix::getMoonPhase) and the orbital
// frame of the Earth-Moon barycentre they are measured in
// (Ambrix::getMatrixBCRFToEclipticFromEMBplane).
#include "phenomena/moonphase.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "frames/matrixrotation.h"
#include "phenomena/longitudetargetsearch.h"
#include "timescale/converttimescalemodels.h"

#include <cmath>
#include <map>

namespace ambrix {

namespace {

constexpr double kPi = 3.141592653589793;

using Time = JulianDay<double, TT>;
using Radians = ScalarQuantity<double, Radian>;

// The longitude (rad) of a BCRF vector in the frame of the rotation m; 0 on its pole.
double longitudeIn(const MatrixMN<double, 3, 3>& m, const PosCartesian<double, Km>& p)
{
    const PosCartesian<double, Km> q = m * p;
    return (q.x() * q.x() + q.y() * q.y() != 0) ? std::atan2(q.y(), q.x()) : 0.0;
}

// The phase value at a date: the Moon's minus the Sun's longitude in the
// orbital plane, wrapped into [0, 2 pi) (into (-pi, pi] for the new moon),
// minus the phase's target; rises by about 0.21 rad a day and drops by 2 pi
// once a month, never at the zero sought.
class MoonPhaseValue {
public:
    MoonPhaseValue(Ambrix& engine, const Observer& observer, const AppliedModel& models, double target)
        : engine_(engine), observer_(observer), models_(models), target_(target)
    {
    }

    Radians operator()(Time t) const
    {
        const PosCartesian<double, Km> sun =
            engine_.getPos(t, Place(NaifIdBody(10)), observer_, Km(), models_).getCartesianKm();
        const PosCartesian<double, Km> moon =
            engine_.getPos(t, Place(NaifIdBody(301)), observer_, Km(), models_).getCartesianKm();
        const MatrixMN<double, 3, 3> m = engine_.getMatrixBCRFToEclipticFromEMBplane(t, models_);
        return Radians(internal::offsetFromTarget(longitudeIn(m, moon) - longitudeIn(m, sun), target_), Radian());
    }

private:
    Ambrix& engine_;
    const Observer& observer_;
    const AppliedModel& models_;
    double target_;
};

} // namespace

std::vector<std::tuple<JulianDay<double, TT>, MoonPhase>> MoonPhaseSeasonQueries::getMoonPhase(
    std::vector<MoonPhase> phases, JulianDay<double, TT> t0, JulianDay<double, TT> t1,
    ScalarQuantity<double, Day> precision, const AppliedModel& models)
{
    const Observer observer(NaifIdBody(399), Frame(BCRF{}));
    const std::map<MoonPhase, double> targets{{MoonPhase::NewMoon, 0.0},
                                              {MoonPhase::FirstQuarter, 1.5707963267948966},
                                              {MoonPhase::FullMoon, 3.141592653589793},
                                              {MoonPhase::LastQuarter, 4.71238898038469}};
    const AppliedModel air = models.selectAirlessModels();
    return internal::findLongitudeTargets(engine(), phases, targets, t0, t1, 1.0, 25.0, precision, [&](double target) {
        return MoonPhaseValue(engine(), observer, air, target);
    });
}

std::vector<std::tuple<JulianDay<double, TT>, MoonPhase>> MoonPhaseSeasonQueries::getMoonPhase(
    JulianDay<double, TT> t0, JulianDay<double, TT> t1, ScalarQuantity<double, Day> precision,
    const AppliedModel& models)
{
    return getMoonPhase({MoonPhase::NewMoon, MoonPhase::FirstQuarter, MoonPhase::FullMoon, MoonPhase::LastQuarter},
                        t0, t1, precision, models);
}

MatrixMN<double, 3, 3> MoonPhaseSeasonQueries::getMatrixBCRFToEclipticFromEMBplane(JulianDay<double, TT> date,
                                                                                   const AppliedModel& models)
{
    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
    PosEphProvider& provider = engine().getPosEphProvider();
    const Observer sun(NaifIdBody(10), Frame(BCRF{}));
    const PosCartesian<double, Km> r = provider.getPos(tdb, NaifIdBody(3), sun, Km());
    const VelCartesian<double, Km, Second> v = provider.getVel(tdb, NaifIdBody(3), sun, Km(), Second());
    const double hx = r.y() * v.vz() - r.z() * v.vy();
    const double hy = r.z() * v.vx() - r.x() * v.vz();
    const double hz = r.x() * v.vy() - r.y() * v.vx();
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double nx = hx / hn, ny = hy / hn, nz = hz / hn;
    const double alpha = (nx == 0 && ny == 0) ? 0.0 : std::atan2(ny, nx);
    const double delta = std::atan2(nz, std::sqrt(nx * nx + ny * ny));
    const double i = kPi / 2 - delta;
    const double node = alpha + kPi / 2;
    const double ci = std::cos(i), si = std::sin(i), co = std::cos(node), so = std::sin(node);
    MatrixMN<double, 3, 3> m;
    m.rows = {{{co, so, 0.0}, {-ci * so, ci * co, si}, {si * so, -si * co, ci}}};
    return m;
}

} // namespace ambrix
