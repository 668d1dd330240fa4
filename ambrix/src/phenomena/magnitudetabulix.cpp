/*
 * Turns named constants of an ephemeris into magnitude laws. Configuration supplies four lists of
 * name patterns, which must be loaded before finishConfig fetches the constants and passes them to
 * loadEquations. There each matching name yields a body code, and the loader for that pattern's
 * kind checks the number of values and registers a law. Laws with a phase or free distance factors
 * are stored as functions over the formulas at the top, the others as a single coefficient.
 */
#include "phenomena/magnitudetabulix.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "phenomena/constantnamepattern.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ambrix {

namespace magnitude {

// At alpha 0, t is 0 and both phase functions are 1, so the last term vanishes whatever g is and
// only h and the distance term remain.
double hgLaw(double h, double g, double deltaAu, double rAu, double alphaDeg)
{
    const double t = std::tan(alphaDeg * 0.017453292519943295 * 0.5);
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return h + 5 * std::log10(deltaAu * rAu) - 2.5 * std::log10((1 - g) * phi1 + g * phi2);
}

double sumTermsLaw(double c0, double c1, double c2, double deltaAu, double rAu)
{
    return (c1 * std::log10(rAu) + c0) + std::log10(deltaAu) * c2;
}

// Takes out the distance term of an opposition at r = a and Delta = a - 1. With v0 = 10 and a = 2
// the product is 2 and the result about 8.495.
double meanOppositionAbsolute(double v0, double a) { return v0 - 5 * std::log10((a - 1) * a); }

} // namespace magnitude

void MagnitudeTabulix::loadConfig(ConfigReader& reader)
{
    reader.get("equationH", equationH_, "equationMeanOpposition", equationMeanOpposition_, "equationSumTerms",
               equationSumTerms_, "equationHG", equationHG_);
}

void MagnitudeTabulix::saveConfig(ConfigWriter& writer) const
{
    // The keys must match those in loadConfig, or a saved configuration could not be read back.
    writer.set("equationH", equationH_, "equationMeanOpposition", equationMeanOpposition_, "equationSumTerms",
               equationSumTerms_, "equationHG", equationHG_);
}

void MagnitudeTabulix::finishConfig(Ambrix& engine)
{
    const std::shared_ptr<PosEphProvider> provider = engine.getDataManager().getPtrPosEphProvider();
    if (!provider)
        return;
    addValidObserver({399});
    loadEquations(provider->getConstantsAsVector());
}

void MagnitudeTabulix::loadEquations(const std::map<std::string, std::vector<double>>& constants)
{
    using Loader = void (MagnitudeTabulix::*)(int, const std::vector<double>&);
    std::vector<std::pair<Loader, ConstantNamePattern>> patterns;
    // The order of this array decides which kind is tried first for a name, and so which law a
    // body keeps when several match.
    const std::pair<Loader, const std::vector<std::string>*> kinds[] = {
        {&MagnitudeTabulix::loadEquationH, &equationH_},
        {&MagnitudeTabulix::loadEquationMeanOpposition, &equationMeanOpposition_},
        {&MagnitudeTabulix::loadEquationSumTerms, &equationSumTerms_},
        {&MagnitudeTabulix::loadEquationHG, &equationHG_},
    };
    // Compiling the patterns before the walk means a malformed one throws before any law has been
    // entered here.
    for (const auto& [loader, list] : kinds)
        for (const std::string& pattern : *list)
            patterns.emplace_back(loader, ConstantNamePattern(pattern));
    // The walk does not stop at a match: a name that fits several patterns reaches each of their
    // loaders. Mean opposition and H-G both take two values, so only the patterns tell them apart.
    for (const auto& [name, values] : constants)
        for (const auto& [loader, pattern] : patterns)
            if (const std::optional<int> code = pattern.match(name))
                (this->*loader)(*code, values);
}

void MagnitudeTabulix::loadEquationH(int code, const std::vector<double>& values)
{
    if (values.size() == 1)
        addValidTargetCoeff<1>(code, {values[0]});
}

// Reduces the pair to an absolute magnitude, so the body shares the one-coefficient form of
// equation H.
void MagnitudeTabulix::loadEquationMeanOpposition(int code, const std::vector<double>& values)
{
    if (values.size() == 2)
        addValidTargetCoeff<1>(code, {magnitude::meanOppositionAbsolute(values[0], values[1])});
}

void MagnitudeTabulix::loadEquationSumTerms(int code, const std::vector<double>& values)
{
    if (values.size() != 3)
        return;
    const double c0 = values[0], c1 = values[1], c2 = values[2];
    // Without this case three zeros would evaluate to magnitude 0, which looks like a real
    // brightness; NaN marks it as unknown.
    if (c0 == 0 && c1 == 0 && c2 == 0) {
        addValidtargetFunction(code, [](JulianDay<double, TT>, ScalarQuantity<double, Km>, ScalarQuantity<double, Km>,
                                        ScalarQuantity<double, DegreeRaw<7>>) {
            return std::numeric_limits<double>::quiet_NaN();
        });
    } else {
        // The coefficients are captured by value, so the law does not depend on the values vector
        // after this call.
        addValidtargetFunction(code, [c0, c1, c2](JulianDay<double, TT>, ScalarQuantity<double, Km> delta,
                                                  ScalarQuantity<double, Km> r, ScalarQuantity<double, DegreeRaw<7>>) {
            return magnitude::sumTermsLaw(c0, c1, c2, magnitude::toAu(delta.data()), magnitude::toAu(r.data()));
        });
    }
    // Reached from both branches, so a body whose law gives NaN is still a valid target.
    addValidTarget(code);
}

void MagnitudeTabulix::loadEquationHG(int code, const std::vector<double>& values)
{
    if (values.size() != 2)
        return;
    const double h = values[0], g = values[1];
    addValidtargetFunction(code, [h, g](JulianDay<double, TT>, ScalarQuantity<double, Km> delta,
                                        ScalarQuantity<double, Km> r, ScalarQuantity<double, DegreeRaw<7>> alpha) {
        return magnitude::hgLaw(h, g, magnitude::toAu(delta.data()), magnitude::toAu(r.data()), alpha.data());
    });
    addValidTarget(code);
}

} // namespace ambrix
