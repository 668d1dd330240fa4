/*
 * Gives the Moon's magnitude from its distance and an interpolated brightness factor that differs
 * between the waxing and waning halves. fillMap builds the table once into the object, and
 * computeApparent then reads it, so the map must be filled before a magnitude is asked for. Two
 * phase angles a short time apart tell which half applies, and magnitudeOf does the rest without
 * the engine.
 */
#include "phenomena/magnitudeliu2023.h"

#include "base/lagrangeinterpolation.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "timescale/interpolationspecialization.h"
#include "units/anglereduction.h"

#include <array>
#include <cmath>
#include <limits>

namespace ambrix {

namespace {

struct IpfRow {
    double alpha;
    double waxing; // NaN: the waxing half table has no row at this angle
    double waning;
};

// Marks rows to leave out of the waxing half; interpolation there runs straight from 130 to 155
// degrees.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Phase angle (degrees), waxing ipf, waning ipf.
constexpr std::array<IpfRow, 20> kRows{{
    {10, 0.787, 0.759},    {20, 0.603, 0.586},    {30, 0.466, 0.453},    {40, 0.356, 0.35},
    {50, 0.275, 0.273},    {60, 0.211, 0.211},    {70, 0.161, 0.156},    {80, 0.12, 0.111},
    {90, 0.0824, 0.078},   {100, 0.056, 0.0581},  {110, 0.0377, 0.0405}, {120, 0.0249, 0.0261},
    {130, 0.0151, 0.0158}, {140, kNone, 0.0093},  {150, kNone, 0.0046},  {155, 0.003, 0.003},
    {160, 0.002, 0.002},   {165, 0.0015, 0.0015}, {170, 0.001, 0.001},   {175, 0.0005, 0.0005},
}};

} // namespace

// Appends without clearing, so both vectors must come in empty for the abscissae to stay
// ascending.
void MagnitudeLiu2023::fillTable(std::vector<double>& angles, std::vector<double>& values)
{
    const auto waxingDown = [&](double offset, double sign) {
        // Walks the rows backwards because the angle is subtracted from the offset: 360 - 175 =
        // 185 comes first and 360 - 10 = 350 last.
        for (auto row = kRows.rbegin(); row != kRows.rend(); ++row)
            if (!std::isnan(row->waxing)) {
                angles.push_back(offset + sign * row->alpha);
                values.push_back(row->waxing);
            }
    };
    const auto waningUp = [&](double offset) {
        for (const IpfRow& row : kRows) {
            angles.push_back(offset + row.alpha);
            values.push_back(row.waning);
        }
    };
    // These calls must keep this order to give ascending angles: -175 to -10, 0, 10 to 175, 180,
    // 185 to 350, 360, 370 to 535.
    waxingDown(0, -1);
    angles.push_back(0);
    values.push_back(1.0);
    waningUp(0);
    angles.push_back(180);
    values.push_back(ipfNewMoon);
    waxingDown(360, -1);
    angles.push_back(360);
    values.push_back(1.0);
    waningUp(360);
}

double MagnitudeLiu2023::magnitudeOf(const std::vector<double>& angles, const std::vector<double>& values,
                                     double deltaAu, double alpha0Deg, double alpha1Deg)
{
    // With alpha0 = 90, a growing phase angle gives x = 90 and ipf 0.078, a shrinking one x = 270
    // and ipf 0.0824. An alpha0 of 0 on the waxing side gives 360, which reduces to 0.
    const double x = reduceIntoPositiveRange(alpha1Deg > alpha0Deg ? alpha0Deg : 360 - alpha0Deg, 360.0);
    static const InterpolationSpecialization<LagrangeInterpolationAlgorithm> linear(2);
    const double ipf = linear.interpolate(angles, values, x);
    // The logarithm needs a positive ipf; the tiny value at 180 degrees keeps it finite and adds
    // 100 magnitudes.
    return (std::log10(deltaAu) * 5 + 0.23) - std::log10(ipf) * 2.5;
}

void MagnitudeLiu2023::fillMap(std::map<int, MagnitudeLaw>&)
{
    addValidTarget(std::vector<int>{301});
    addValidObserver({399});
    fillTable(ipfAngles_, ipfValues_);
}

double MagnitudeLiu2023::computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer,
                                         Ambrix& engine, const AppliedModel& models) const
{
    PosCartesian<double, Km> position;
    engine.getPos(date, Place(target), observer, models.selectAstrometricModels(), position);
    const double deltaAu = magnitude::toAu(magnitude::normKm(position));
    const double alpha0 = computePhase(date, target, observer, engine, models).data();
    const double alpha1 =
        computePhase(date + ScalarQuantity<double, Day>(0.1, Day()), target, observer, engine, models).data();
    return magnitudeOf(ipfAngles_, ipfValues_, deltaAu, alpha0, alpha1);
}

} // namespace ambrix
