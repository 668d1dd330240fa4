/*
 * Sets up the engine from a configuration and answers lookups on the result. The constructor fills
 * a table of model factories, and loadConfig then adds the settings of the requested library
 * version, loads the data, creates one model per section and finishes them. Later getModel and
 * getModels hand out the loaded models by name, and saveConfig writes the same sections back. The
 * order inside loadConfig matters: the data come before the models, and each model exists before
 * one is finished. Names declared under "new" let a section create a library model under a name of
 * its own.
 */
#include "engine/ambrix.h"

#include "base/fileutils.h"
#include "base/observer.h"
#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "config/modelsdata.h"
#include "data/posephprovider.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix {

Ambrix::Ambrix()
{
    // loadConfig matches section names against this table, so it has to be filled before a
    // configuration is read.
    checkInDefaultModelFactory();
}

void Ambrix::checkInDefaultModelFactory()
{
    for (const ModelRegistration& model : modelLibrary().models)
        modelFactories_.emplace(model.name, model.create);
}

// The search compares addresses, not names or types. A model that this engine has not loaded, or a
// null pointer that matches no entry, yields "unnamed" instead of an error.
std::string Ambrix::getModelName(const ModelBase* model) const
{
    for (const auto& [name, loaded] : loadedModels_)
        if (loaded.get().get() == model)
            return name;
    return "unnamed";
}

std::vector<std::string> Ambrix::getRegisteredModelNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : modelFactories_)
        names.push_back(entry.first);
    return names;
}

// Without a version, neither in the reader nor from an earlier call, the function returns and
// leaves the reader and the preload list as they are. An unknown version throws before the member
// state changes.
void Ambrix::loadDefaultConfig(ConfigReader& reader)
{
    // A version given earlier applies again when the reader has none; a refused
    // version is not kept.
    std::optional<std::string> requested = libraryVersion_;
    reader.get("use", requested);
    if (!requested)
        return;
    auto library = getModelsConfig();
    const auto version = library.find(*requested);
    if (version == library.end()) {
        // For two versions a and b the text becomes [ 'a', 'b' ], the comma being written from the
        // second entry on.
        std::string possible = "[ ";
        for (auto entry = library.begin(); entry != library.end(); ++entry)
            possible += (entry == library.begin() ? "'" : ", '") + entry->first + "'";
        possible += " ]";
        throw std::runtime_error("The value of the key 'use' (\"" + *requested +
                                 "\") is invalid. Possible value: " + possible);
    }
    libraryVersion_ = requested;
    reader.pushFront(std::get<0>(version->second));
    // The names are read into a fresh local and moved in whole, so they replace the preload list
    // of an earlier version instead of adding to it.
    std::vector<std::string> preload;
    std::get<1>(version->second).get("preload", preload);
    preloadModels_ = std::move(preload);
}

void Ambrix::loadConfig(const ConfigReader& reader)
{
    // The argument is const, while loadDefaultConfig has to push the library's settings into the
    // reader, hence a copy to work on.
    ConfigReader working(reader);
    loadDefaultConfig(working);

    ConfigReader data = working.getConfigReader("data");
    dataManager_.loadConfig(data);
    // Providers are only ever appended, so the first ephemeris provider stays
    // the first one and its address stays valid.
    posEphProvider_ = dataManager_.getPtrPosEphProvider().get();

    // When the optional stays empty, the names declared by an earlier load are kept, and the
    // checks below apply to them again.
    std::optional<std::map<std::string, std::string>> newNames;
    working.get("new", newNames);
    if (newNames)
        newModelNames_ = std::move(*newNames);

    const std::vector<std::string> keys = working.getKeyNames();
    // Both checks run before the first model is created, so a bad declaration leaves loadedModels_
    // untouched. The data manager has been loaded by then.
    for (const auto& [newName, reference] : newModelNames_) {
        if (modelFactories_.count(newName) != 0)
            throw std::runtime_error("New model name '" + newName +
                                     "' collides with an existing model of the library (reference model).");
        if (std::find(keys.begin(), keys.end(), newName) == keys.end())
            throw std::runtime_error("New model name '" + newName +
                                     "' should have its own parametrization. The following section must exist \"" +
                                     newName + "\":{ ... }");
    }

    for (const std::string& key : keys) {
        const auto declared = newModelNames_.find(key);
        // A declared name is translated to its reference for the factory lookup only. With "new"
        // mapping MyAir to AirMass-Pickering2002, the section MyAir configures a Pickering model
        // that is stored, and later found, as MyAir.
        const std::string& reference = declared != newModelNames_.end() ? declared->second : key;
        const auto factory = modelFactories_.find(reference);
        if (factory != modelFactories_.end()) {
            std::shared_ptr<ModelBase> model = factory->second();
            ConfigReader section = working.getConfigReader(key);
            model->loadConfig(section);
            // A second load with the same key replaces the model, while models under other keys
            // stay loaded.
            loadedModels_.insert_or_assign(key, Model(std::move(model)));
        } else if (key != "data" && key != "use" && key != "new") {
            // The three keys let through are the ones already handled above. Any other key without
            // a factory ends the load, with the models of the preceding keys already stored.
            throw std::out_of_range("key '" + reference + "' is not supported by the library");
        }
    }

    // A separate pass, because finishConfig receives the engine and may look up other models
    // there, whatever the order of their sections. Models kept from an earlier load are finished
    // again too.
    for (auto& [name, model] : loadedModels_)
        model.get()->finishConfig(*this);

    // The parallel policy is switched on once the ephemeris provider declares itself thread-safe.
    // In the other cases the member is left as it was.
    if (const std::shared_ptr<PosEphProvider> provider = dataManager_.getPtrPosEphProvider())
        if (provider->isThreadSafe())
            parallelPolicy_.emplace();
}

// Uses the pointer cached by loadConfig and turns to the data manager when there is none.
PosEphProvider& Ambrix::getPosEphProvider() const
{
    if (posEphProvider_ != nullptr)
        return *posEphProvider_;
    return dataManager_.getProvider<PosEphProvider>();
}

void Ambrix::guaranteeFetchData(const std::vector<NaifIdBody>& bodies)
{
    dataManager_.getProvider<PosEphProvider>().guaranteeFetchData(bodies);
}

void Ambrix::loadConfig(std::string path)
{
    ConfigReader reader;
    reader.loadFromFile(path);
    loadConfig(reader);
}

void Ambrix::saveConfig(ConfigWriter& writer) const
{
    ConfigWriter data;
    dataManager_.saveConfig(data);
    writer.set("data", data, "new", newModelNames_);
    if (libraryVersion_)
        writer.set("use", *libraryVersion_);
    // Each model is written under the name it was loaded with, so a name declared under "new" gets
    // back the section that loadConfig demands for it.
    for (const auto& [name, model] : loadedModels_) {
        ConfigWriter section;
        model.get()->saveConfig(section);
        writer.set(name.c_str(), section);
    }
}

void Ambrix::saveConfig(std::string path) const
{
    ConfigWriter writer;
    saveConfig(writer);
    writer.saveToFile(path);
}

Model Ambrix::getModel(const std::string& name) const
{
    const auto found = loadedModels_.find(name);
    if (found == loadedModels_.end())
        throw std::runtime_error("The model '" + name + "' is unknown or not loaded");
    return found->second;
}

// The result holds the named models in the order asked for, then the preload models that fill a
// gap. A name that is not loaded, in either list, throws through getModel.
std::vector<Model> Ambrix::getModels(const std::vector<std::string>& names) const
{
    std::vector<Model> models;
    models.reserve(names.size() + preloadModels_.size());
    for (const std::string& name : names)
        models.push_back(getModel(name));
    // Freezes the end of the named part. Preload models are compared with that part alone, so two
    // preload models of one family are both added when no named model belongs to it.
    const auto namedEnd = static_cast<std::ptrdiff_t>(models.size());
    for (const std::string& name : preloadModels_) {
        Model preload = getModel(name);
        // A preload model only fills a family that the named models left empty.
        const bool familyTaken =
            std::any_of(models.begin(), models.begin() + namedEnd, [&](const Model& model) {
                return model.get() && preload.get() && AppliedModel::shareFamily(*model.get(), *preload.get());
            });
        if (!familyTaken)
            models.push_back(std::move(preload));
    }
    return models;
}

// Guards computations that need a site on Earth, 399 being the NAIF code of the Earth. The body is
// tested before the frame, so an observer wrong on both counts gets the message about the Earth;
// name ends up in either message to tell which computation refused.
void Ambrix::checkTerrestrialObserverLocalFrame(const Observer& observer, const std::string& name)
{
    if (observer.getPlace().getNaifIdBody().getCode() != 399)
        throw std::runtime_error("The observer should be located on Earth : " + name);
    if (!(observer.getFrame() == Frame(LocalCelestiodeticENU{})))
        throw std::runtime_error("The frame of the observer should be a celestiodetic frame : " + name);
}

} // namespace ambrix
