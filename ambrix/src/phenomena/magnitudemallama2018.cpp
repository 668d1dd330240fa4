#include "phenomena/magnitudemallama2018.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace magnitude {

double saturnMallama2018(double rAu, double deltaAu, double alphaDeg, double phiObserverDeg, double phiSunDeg)
{
    double s = 0;
    if (!(phiObserverDeg * phiSunDeg < 0)) {
        const double beta = std::sqrt(phiObserverDeg * phiSunDeg);
        if (beta > 27)
            throw std::runtime_error("Magnitude-Mallama-2018 doesnot support beta of Saturn >27\u00B0");
        s = std::sin(beta * 0.017453292519943295);
    }
    if (alphaDeg > 6.5)
        throw std::runtime_error("Magnitude-Mallama-2018 doesnot support a phase of Saturn >6.5\u00B0");
    return ((-8.914 - 1.825 * s) - 0.378 * s * std::exp(-2.25 * alphaDeg)) + 0.026 * alphaDeg +
           5 * std::log10(rAu * deltaAu);
}

} // namespace magnitude

namespace {

double latitudeDeg(const Pos<double>& point)
{
    PosDirLonLat<double, DegreeRaw<7>, DegreeRaw<7>, SpecializePosLonLat> direction;
    point.getConvertTo(direction);
    return direction.cvalue<1>();
}

} // namespace

void MagnitudeMallama2018::fillMap(std::map<int, MagnitudeLaw>&)
{
    addValidTarget(std::vector<int>{699});
    addValidTarget(std::vector<int>{6});
    addValidObserver({399});
}

double MagnitudeMallama2018::computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer,
                                             Ambrix& engine, const AppliedModel& models) const
{
    const Observer working = observer.getFrame().isAttachedBody() ? Observer(observer.getPlace(), Frame(TrueOfDate{}))
                                                                  : observer;
    const auto [delta, r] = computeDistances(date, target, working, engine, models);
    const double alpha = computePhase(date, target, observer, engine, models).data();
    const double phiObserver = latitudeDeg(engine.getSubObserverPoint(date, target, working, models));
    const double phiSun = latitudeDeg(engine.getSubSolarPoint(date, target, working, models));
    return magnitude::saturnMallama2018(magnitude::toAu(r.data()), magnitude::toAu(delta.data()), alpha, phiObserver,
                                        phiSun);
}

} // namespace ambrix
