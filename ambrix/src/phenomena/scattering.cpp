// The Lambert and Minnaert scattering laws.
#include "phenomena/scatteringlambert.h"
#include "phenomena/scatteringminnaert.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "phenomena/constantnamepattern.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace ambrix {

namespace {

double dotOf(const VectorND<double, 3>& a, const VectorND<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

// Gives one value per normal, in the same order: the cosine of the solar incidence angle divided
// by pi, provided the vectors have unit length. A normal 60 degrees from the Sun gives 0.5 / pi,
// about 0.159. The body, the angle and the last direction have no effect.
std::vector<double> ScatteringLambert::computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals,
                                                                   NaifIdBody, ScalarQuantity<double, Radian>,
                                                                   const VectorND<double, 3>& towardsSun,
                                                                   const VectorND<double, 3>&) const
{
    std::vector<double> values;
    values.reserve(normals.size());
    for (const VectorND<double, 3>& n : normals)
        values.push_back(dotOf(n, towardsSun) / 3.141592653589793);
    return values;
}

double scattering::minnaertLaw(double mu0, double mu, double v) { return std::pow(mu0, v) * std::pow(mu, v - 1); }

// Only the name patterns are configuration, under the same key as in saveConfig; the constants are
// rebuilt from the ephemeris by finishConfig.
void ScatteringMinnaert::loadConfig(ConfigReader& reader) { reader.get("constantV", namePatterns_); }

void ScatteringMinnaert::saveConfig(ConfigWriter& writer) const { writer.set("constantV", namePatterns_); }

// Needs the patterns already loaded. Without a provider no constant is read here, and the lack
// shows up only when computeNormalizedScattering looks for the body.
void ScatteringMinnaert::finishConfig(Ambrix& engine)
{
    const std::shared_ptr<PosEphProvider> provider = engine.getDataManager().getPtrPosEphProvider();
    if (provider)
        loadConstants(provider->getConstantsAsVector());
}

void ScatteringMinnaert::loadConstants(const std::map<std::string, std::vector<double>>& constants)
{
    for (const std::string& text : namePatterns_) {
        // Compiled only when there is a name to test.
        std::optional<ConstantNamePattern> pattern;
        for (const auto& [name, values] : constants) {
            if (!pattern)
                pattern.emplace(text);
            // The pattern yields the body code from the constant's name. emplace does not replace
            // an existing entry, so the earliest pattern that supplies a body's constant wins.
            // Constants without values are passed over.
            if (const std::optional<int> code = pattern->match(name))
                if (!values.empty())
                    minnaertConstants_.emplace(*code, values.front());
        }
    }
}

std::vector<double> ScatteringMinnaert::computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals,
                                                                    NaifIdBody body, ScalarQuantity<double, Radian>,
                                                                    const VectorND<double, 3>& towardsSun,
                                                                    const VectorND<double, 3>& towardsObserver) const
{
    // The lookup comes before the loop, so a body without a constant throws even when there are no
    // normals.
    const auto found = minnaertConstants_.find(body.getCode());
    if (found == minnaertConstants_.end())
        throw std::runtime_error("Scattering constant v for the Minnaert scattering model is not available");
    std::vector<double> values;
    values.reserve(normals.size());
    for (const VectorND<double, 3>& n : normals)
        values.push_back(scattering::minnaertLaw(dotOf(n, towardsSun), dotOf(n, towardsObserver), found->second));
    return values;
}

} // namespace ambrix
