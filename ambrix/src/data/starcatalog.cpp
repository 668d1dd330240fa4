/*
 * Supplies the answers of a catalogue that overrides nothing: empty optionals and untouched output
 * vectors.
 */
#include "data/starcatalog.h"

#include <algorithm>

namespace ambrix {

std::optional<StarPosData> StarCatalog::getStarPosData(const StarId&) const { return std::nullopt; }

void StarCatalog::getStarFieldPlane(JulianDay<double, TT>, double, const FieldProjSphere<double>&,
                                    const StarFieldCallback&, const MatrixMN<double, 3, 3>&, std::vector<Star>&) const
{
}

std::optional<StarNameData> StarCatalog::getStarNameData(const StarId&) const { return std::nullopt; }

void StarCatalog::getStarNameData(double, std::vector<StarNameData>&) const {}

std::optional<StarMagnitudeData> StarCatalog::getStarMagnitudeData(const StarId& star) const
{
    // This call is virtual, so a catalogue that overrides only the position lookup answers
    // magnitude as well.
    if (const std::optional<StarPosData> position = getStarPosData(star))
        return StarMagnitudeData{position->magnitude};
    return std::nullopt;
}

bool StarCatalog::support(SearchOperation operation) const
{
    return std::find(supportedOperations.begin(), supportedOperations.end(), operation) != supportedOperations.end();
}

std::string StarCatalog::trim(std::string text)
{
    const std::size_t last = text.find_last_not_of(" \t");
    // For "HIP 12 " the last kept index is 5 and erasing starts at 6; a text of only blanks gives
    // npos and is erased from 0.
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

} // namespace ambrix
