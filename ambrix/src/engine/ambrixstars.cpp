// The engine's catalogue-star lookups: forwards to the star catalogue provider.
#include "engine/ambrix.h"

#include "data/starcatalogprovider.h"

namespace ambrix {

// Returns the provider's optional as it is, so the caller has to test for an empty result before
// using it.
std::optional<StarPosData> Ambrix::getStarPosData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getStarPosData(star);
}

// Returns a plain value instead of an optional, which leaves the caller no empty case to test;
// what happens to an unresolved star is decided by the provider.
StarPosData Ambrix::getSafeStarPosData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getSafeStarPosData(star);
}

std::optional<StarNameData> Ambrix::getStarNameData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getStarNameData(star);
}

StarNameData Ambrix::getSafeStarNameData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getSafeStarNameData(star);
}

// Selects by magnitude limit rather than by star. The provider fills a local vector through its
// output parameter, and the vector is then returned by value.
std::vector<StarNameData> Ambrix::getStarNameData(double magnitudeLimit) const
{
    const StarCatalogProvider& provider = dataManager_.getProvider<StarCatalogProvider>();
    std::vector<StarNameData> names;
    provider.getStarNameData(magnitudeLimit, names);
    return names;
}

std::optional<StarMagnitudeData> Ambrix::getStarMagnitudeData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getStarMagnitudeData(star);
}

StarMagnitudeData Ambrix::getSafeStarMagnitudeData(const StarId& star) const
{
    return dataManager_.getProvider<StarCatalogProvider>().getSafeStarMagnitudeData(star);
}

} // namespace ambrix
