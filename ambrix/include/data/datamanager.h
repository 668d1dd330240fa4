// The engine's registry of data providers. The "data" section of an engine
// configuration names provider kinds by key; the manager creates one provider
// per key with the creator registered under it (keys in the reader's key order:
// ascending bytes for the first layer), lets it read its sub-section and keeps
// it. The rest of the engine finds providers by type: getProvider fails when no
// provider of the type is loaded, the getPtr... lookups give null instead.
// Among several providers of one type, the first created wins.
//
// Nothing is locked: after configuration the provider list is only read.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/dataprovider.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {

class PosEphProvider;
class EopProvider;
class UT1mTTSplineLongTermProvider;

class DataManager {
public:
    using Creator = std::function<std::unique_ptr<DataProvider>()>;

    // No provider; the registry holds the built-in provider kinds.
    DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Registers the built-in provider kinds under their keys.
    void checkInDefaultDataProvider();

    // Registers creator under key; a key already registered keeps its creator.
    void checkInDataProvider(const std::string& key, Creator creator);

    // One provider per key of the section, created and loaded in key order and
    // appended behind the providers already loaded. A key without creator throws
    // std::out_of_range "key '<key>' is not supported by the library (data
    // manager)"; a provider whose loadConfig fails is discarded and its error
    // passes unchanged. Providers of the earlier keys stay loaded.
    void loadConfig(ConfigReader& data);

    // One member per loaded provider, under its key, holding what it writes.
    void saveConfig(ConfigWriter& writer) const;

    // The first loaded provider of dynamic type T (or derived from T); throws
    // std::runtime_error "No available provider  (DataManager::getProvider)".
    template <class T>
    T& getProvider() const
    {
        if (T* provider = findProvider<T>())
            return *provider;
        throw std::runtime_error("No available provider  (DataManager::getProvider)");
    }

    // The same lookup as a non-owning pointer (its deleter does nothing), null
    // when no provider matches. Valid as long as the manager.
    template <class T>
    std::shared_ptr<T> getPtrXepProvider() const
    {
        return std::shared_ptr<T>(findProvider<T>(), XepProviderDeleter{});
    }

    std::shared_ptr<PosEphProvider> getPtrPosEphProvider() const;
    std::shared_ptr<EopProvider> getPtrEopProvider() const;
    std::shared_ptr<UT1mTTSplineLongTermProvider> getPtrUT1mTTSplineLongTermProvider() const;

private:
    struct XepProviderDeleter {
        void operator()(const void*) const noexcept {}
    };

    template <class T>
    T* findProvider() const
    {
        for (const auto& entry : providers_)
            if (T* provider = dynamic_cast<T*>(entry.second.get()))
                return provider;
        return nullptr;
    }

    std::vector<std::pair<std::string, std::unique_ptr<DataProvider>>> providers_;
    std::map<std::string, Creator> registry_;
};

} // namespace ambrix
