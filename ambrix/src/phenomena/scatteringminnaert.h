// "Scattering-Minnaert": the Minnaert law pow(mu0, v) pow(mu, v - 1) per
// normal, mu0 = n . s, mu = n . o (the power function decides for negative or
// zero cosines). The constant v of each body comes from the named constants of
// the first position-ephemeris provider through the name patterns of
// "constantV" (phenomena/constantnamepattern.h; library default
// "BODY{id}_MINNAERT_V"); the first value of a matching constant is v, the
// first pattern and then the first name in ascending order winning.
#pragma once

#include "phenomena/scattering.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix {

namespace scattering {

double minnaertLaw(double mu0, double mu, double v);

} // namespace scattering

class ScatteringMinnaert : public Scattering {
public:
    // "constantV" (array of strings), required.
    void loadConfig(ConfigReader& reader) override;
    // Fills the constants; without a provider they stay empty. A pattern that
    // is no valid expression throws std::regex_error (only when there is a
    // constant to test), a matching name without valid code std::stoi's error.
    void finishConfig(Ambrix& engine) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The constants from a list of named constants (name -> values).
    void loadConstants(const std::map<std::string, std::vector<double>>& constants);

    // A body without v throws std::runtime_error "Scattering constant v for
    // the Minnaert scattering model is not available", even without normals.
    std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals, NaifIdBody body,
                                                    ScalarQuantity<double, Radian> phase,
                                                    const VectorND<double, 3>& towardsSun,
                                                    const VectorND<double, 3>& towardsObserver) const override;

    const std::map<int, double>& getMinnaertConstants() const { return minnaertConstants_; }

private:
    std::vector<std::string> namePatterns_;
    std::map<int, double> minnaertConstants_;
};

} // namespace ambrix
