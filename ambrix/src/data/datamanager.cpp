/*
 * Turns a configuration section into loaded data providers and writes them back. The constructor
 * fills a registry that maps a section key to a creator; loadConfig looks up each key of its input
 * there, builds the provider and hands it its own subsection. Loaded providers are kept as key and
 * pointer pairs in load order, which saveConfig follows. A further provider kind has to be
 * registered before loadConfig meets its key, or the load fails.
 */
#include "data/datamanager.h"

#include "data/constellationboundaryprovider.h"
#include "data/eopprovider.h"
#include "data/jittabulixprovider.h"
#include "data/observatorycodeprovider.h"
#include "data/pdsgdrdemprovider.h"
#include "data/posephprovider.h"
#include "data/starcatalogprovider.h"
#include "data/tabulixprovider.h"
#include "data/ut1mttsplinelongtermprovider.h"

namespace ambrix {

DataManager::DataManager()
{
    checkInDefaultDataProvider();
}

void DataManager::checkInDefaultDataProvider()
{
    // Each provider kind of the engine registers here under its data-section
    // key ("tabulixprovider", "eopprovider", ...) once it is part of the engine.
    checkInDataProvider("tabulixprovider", [] { return std::make_unique<TabulixProvider>(); });
    checkInDataProvider("jittabulixprovider", [] { return std::make_unique<JitTabulixProvider>(); });
    checkInDataProvider("eopprovider", [] { return std::make_unique<EopProvider>(); });
    checkInDataProvider("observatorycodeprovider", [] { return std::make_unique<ObservatoryCodeProvider>(); });
    checkInDataProvider("pdsgdrdemprovider", [] { return std::make_unique<PdsGdrDemProvider>(); });
    checkInDataProvider("starcatalogprovider", [] { return std::make_unique<StarCatalogProvider>(); });
    checkInDataProvider("ut1mttsplinelongtermprovider", [] { return std::make_unique<UT1mTTSplineLongTermProvider>(); });
    checkInDataProvider("constellationboundaryprovider", [] { return std::make_unique<ConstellationBoundaryProvider>(); });
}

void DataManager::checkInDataProvider(const std::string& key, Creator creator)
{
    // emplace leaves an existing entry alone: registering "eopprovider" a second time keeps the
    // first creator and drops the new one without an error.
    registry_.emplace(key, std::move(creator));
}

void DataManager::loadConfig(ConfigReader& data)
{
    for (const std::string& key : data.getKeyNames()) {
        const auto creator = registry_.find(key);
        if (creator == registry_.end())
            throw std::out_of_range("key '" + key + "' is not supported by the library (data manager)");
        std::unique_ptr<DataProvider> provider = creator->second();
        ConfigReader section = data.getConfigReader(key);
        provider->loadConfig(section);
        // The provider is stored after its own load has returned, so one that throws is not kept,
        // while those of earlier keys stay in the list.
        providers_.emplace_back(key, std::move(provider));
    }
}

void DataManager::saveConfig(ConfigWriter& writer) const
{
    for (const auto& [key, provider] : providers_) {
        // A new writer for each provider keeps the keys of one section out of the next.
        ConfigWriter section;
        provider->saveConfig(section);
        writer.set(key.c_str(), section);
    }
}

std::shared_ptr<PosEphProvider> DataManager::getPtrPosEphProvider() const
{
    return getPtrXepProvider<PosEphProvider>();
}

std::shared_ptr<EopProvider> DataManager::getPtrEopProvider() const
{
    return getPtrXepProvider<EopProvider>();
}

std::shared_ptr<UT1mTTSplineLongTermProvider> DataManager::getPtrUT1mTTSplineLongTermProvider() const
{
    return getPtrXepProvider<UT1mTTSplineLongTermProvider>();
}

} // namespace ambrix
