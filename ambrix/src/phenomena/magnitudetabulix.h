// "Magnitude-Tabulixprovider": magnitude laws built, when the engine finishes
// its configuration, from the named constants of the first position-ephemeris
// provider, for observers on the Earth (399). Four kinds of constants, each
// recognised by its list of name patterns (phenomena/constantnamepattern.h):
//   "equationH"              [H]          m = H + 5 log10(r Delta)
//   "equationMeanOpposition" [V0, a]      the same with H = V0 - 5 log10((a - 1) a)
//   "equationSumTerms"       [c0, c1, c2] m = c0 + c1 log10(r) + c2 log10(Delta);
//                                         all three 0: NaN
//   "equationHG"             [H, G]       the H-G phase law (Bowell et al. 1989)
// Distances in au, alpha in degrees. A constant with another number of values
// is ignored. Constants are walked in ascending name order and, per name, in
// the order of the kinds above and of each list; the first law entered for a
// body stays.
#pragma once

#include "phenomena/magnitude.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix {

namespace magnitude {

// H - 2.5 log10((1 - G) Phi1 + G Phi2) + 5 log10(Delta r), with
// t = tan(alpha / 2), Phi1 = exp(-3.33 t^0.63), Phi2 = exp(-1.87 t^1.22).
double hgLaw(double h, double g, double deltaAu, double rAu, double alphaDeg);
// (c1 log10(r) + c0) + log10(Delta) c2.
double sumTermsLaw(double c0, double c1, double c2, double deltaAu, double rAu);
// V0 - 5 log10((a - 1) a): not finite for a <= 1.
double meanOppositionAbsolute(double v0, double a);

} // namespace magnitude

class MagnitudeTabulix : public MagnitudeMap {
public:
    ~MagnitudeTabulix() override = default;

    // The four pattern lists, all required, in the order above.
    void loadConfig(ConfigReader& reader) override;
    // Without a position-ephemeris provider, nothing (no valid observer);
    // otherwise 399 becomes the valid observer and loadEquations runs on all
    // the provider's constants (its failures pass unchanged).
    void finishConfig(Ambrix& engine) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Compiles the patterns (std::regex_error) and registers the laws of the
    // matching constants (std::stoi's errors for a group without a valid code).
    void loadEquations(const std::map<std::string, std::vector<double>>& constants);

    void loadEquationH(int code, const std::vector<double>& values);
    void loadEquationMeanOpposition(int code, const std::vector<double>& values);
    void loadEquationSumTerms(int code, const std::vector<double>& values);
    void loadEquationHG(int code, const std::vector<double>& values);

protected:
    void fillMap(std::map<int, MagnitudeLaw>&) override {}

private:
    std::vector<std::string> equationH_;
    std::vector<std::string> equationMeanOpposition_;
    std::vector<std::string> equationSumTerms_;
    std::vector<std::string> equationHG_;
};

} // namespace ambrix
