/*
 * Builds the brightness laws for one magnitude model and enters them by body code. Most bodies are
 * rows of a static coefficient table; fillMap turns each row into entries for its codes, while
 * Venus, whose law is piecewise, goes in as a function between the first row and the rest.
 * Distances reach the Venus function in kilometres and are converted to au there.
 */
#include "phenomena/magnitudeastronomicalalmanac2013.h"

#include <cmath>

namespace ambrix {

namespace magnitude {

const std::vector<AlmanacLaw>& almanac2013Laws()
{
    // Mercury must stay the first row, since fillMap enters it ahead of Venus and loops from index
    // 1. A count outside 1 to 3 is entered with all four coefficients.
    static const std::vector<AlmanacLaw> laws{
        {{199, 1}, 4, {-0.6, 0.0498, -0.000488, 3.02e-06}}, // Mercury
        {{399, 3}, 4, {-3.87, 0.013, 1.9e-05, 4.8e-07}},    // Earth
        {{499, 4}, 2, {-1.52, 0.016, 0, 0}},                // Mars
        {{599, 5}, 2, {-9.4, 0.005, 0, 0}},                 // Jupiter
        {{699, 6}, 2, {-8.88, 0.044, 0, 0}},                // Saturn, globe only
        {{799, 7}, 2, {-7.19, 0.002, 0, 0}},                // Uranus
        {{899, 8}, 1, {-6.87, 0, 0, 0}},                    // Neptune
        {{999, 9}, 1, {-1.01, 0, 0, 0}},                    // Pluto
        {{501}, 3, {-1.68, 0.046, -0.001, 0}},              // Io
        {{502}, 3, {-1.41, 0.0312, -0.00125, 0}},           // Europa
        {{503}, 3, {-2.09, 0.0323, -0.00066, 0}},           // Ganymede
        {{504}, 3, {-1.05, 0.078, -0.00274, 0}},            // Callisto
    };
    return laws;
}

double venusAlmanac2013(double deltaAu, double rAu, double alphaDeg)
{
    const double distance = 5 * std::log10(deltaAu * rAu);
    // At alpha 100 the cubic gives 1.73 - 4.47 = -2.74. At 163.6 the two branches nearly meet,
    // about -0.690 against -0.689.
    if (alphaDeg >= 0 && alphaDeg <= 163.6)
        return ((1.3e-07 * alphaDeg + 5.7e-05) * alphaDeg + 0.0103) * alphaDeg - 4.47 + distance;
    return 0.98 - 0.0102 * alphaDeg + distance;
}

} // namespace magnitude

void MagnitudeAstronomicalAlmanac2013::fillMap(std::map<int, MagnitudeLaw>&)
{
    addValidTarget(std::vector<int>{299});
    addValidTarget(std::vector<int>{2});
    addValidObserver({399});

    const std::vector<magnitude::AlmanacLaw>& table = magnitude::almanac2013Laws();
    const auto enter = [this](const magnitude::AlmanacLaw& law) {
        for (int code : law.codes) {
            const std::array<double, 4>& c = law.coefficients;
            // The coefficient number is a template argument, so the run-time count has to be
            // mapped case by case: Mars, count 2, enters {-1.52, 0.016} under 499 and 4.
            switch (law.count) {
            case 1: addValidTargetCoeff<1>(code, {c[0]}); break;
            case 2: addValidTargetCoeff<2>(code, {c[0], c[1]}); break;
            case 3: addValidTargetCoeff<3>(code, {c[0], c[1], c[2]}); break;
            default: addValidTargetCoeff<4>(code, c); break;
            }
        }
    };
    enter(table.front()); // Mercury
    const MagnitudeLaw venus = [](JulianDay<double, TT>, ScalarQuantity<double, Km> delta,
                                  ScalarQuantity<double, Km> r, ScalarQuantity<double, DegreeRaw<7>> alpha) {
        return magnitude::venusAlmanac2013(magnitude::toAu(delta.data()), magnitude::toAu(r.data()), alpha.data());
    };
    addValidtargetFunction(299, venus);
    addValidtargetFunction(2, venus);
    for (std::size_t k = 1; k < table.size(); ++k)
        enter(table[k]);
}

} // namespace ambrix
