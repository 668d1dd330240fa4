// Per-body model collections: a list of (bodies, model name) entries and a
// default model name, resolved to models of the engine in finishConfig, and the
// model that applies to a body. Held by the collection models of a family
// ("OrientationBody-Collection", "Scattering-Collection"), which forward their
// loadConfig, finishConfig and saveConfig to it.
//
// Section: "list" (array of {"body": [codes], "model": name}, may be empty) and
// "default" (a name), both required; "default" is read first. A code named by
// several entries gets the model of the last one.
//
// After finishConfig the collection is only read; lookups may run on several
// threads at once.
#pragma once

#include "base/naifidbody.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelbase.h"
#include "engine/ambrix.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {

// One entry of a collection's "list".
struct SpecializedModelCollection {
    std::vector<int> body; // NAIF codes, in the order written
    std::string model;
};

// "body" (array of integers) then "model" (text), both required.
ConfigReader& operator>>(ConfigReader& reader, SpecializedModelCollection& entry);
ConfigWriter& operator<<(ConfigWriter& writer, const SpecializedModelCollection& entry);

template <class T>
class ModelCollection;

// Implemented by the models that hold a collection of family T, so that a
// collection can follow the names of the collections it names.
template <class T>
class ModelCollectionHolder {
public:
    virtual ~ModelCollectionHolder() = default;
    virtual const ModelCollection<T>& getModelCollection() const = 0;
};

template <class T>
class ModelCollection {
public:
    // category: the family name used in messages ("OrientationBody");
    // owner: the model holding the collection.
    ModelCollection(std::string category, const ModelBase* owner) : category_(std::move(category)), owner_(owner) {}

    // Reads "default" and "list"; the configured names are added to, not replaced.
    void loadConfig(ConfigReader& reader)
    {
        std::vector<SpecializedModelCollection> list;
        reader.get("default", defaultName_, "list", list);
        for (const SpecializedModelCollection& entry : list)
            for (int code : entry.body)
                names_.insert_or_assign(code, entry.model);
    }

    // Resolves the names in ascending code order, then the default name, with
    // Ambrix::getModel. A model of another family throws std::runtime_error
    // "'<name>' should be a model <category>-..."; a lookup that would come back
    // to a collection it passed through (the collection itself, directly or
    // through others) throws std::runtime_error "The model collection '<name>'
    // refers to itself for the target <code>" ("... for the targets without an
    // entry of their own" through the default models).
    void finishConfig(Ambrix& engine)
    {
        for (const auto& [code, name] : names_)
            models_.insert_or_assign(code, resolve(engine, name));
        defaultModel_ = Resolved{};
        defaultModel_ = resolve(engine, defaultName_);
        checkNoSelfReference(engine);
    }

    // "default", then "list" with one entry per configured code, ascending.
    void saveConfig(ConfigWriter& writer) const
    {
        std::vector<SpecializedModelCollection> list;
        for (const auto& [code, name] : names_)
            list.push_back({{code}, name});
        writer.set("default", defaultName_, "list", list);
    }

    // The model of the body, else the default model; none throws
    // std::runtime_error "A model <category>-...  should be provided for the target <code>".
    std::shared_ptr<const T> getSafeAssociatedModel(NaifIdBody body) const
    {
        std::shared_ptr<const T> model = getAssociatedModel(body);
        if (!model)
            throw std::runtime_error("A model " + category_ + "-...  should be provided for the target " +
                                     std::to_string(body.getCode()));
        return model;
    }

    // The same lookup, null when there is no model.
    std::shared_ptr<const T> getAssociatedModel(NaifIdBody body) const
    {
        const auto found = models_.find(body.getCode());
        return (found != models_.end() ? found->second : defaultModel_).get();
    }

    // The same lookups without taking a share of the model, for the calls made
    // while the engine holds its models (a shared handle's count is one cache
    // line that every thread would write).
    const T* findAssociatedModel(NaifIdBody body) const
    {
        const auto found = models_.find(body.getCode());
        return (found != models_.end() ? found->second : defaultModel_).raw();
    }
    const T& getSafeAssociatedModelRef(NaifIdBody body) const
    {
        const T* model = findAssociatedModel(body);
        if (!model)
            throw std::runtime_error("A model " + category_ + "-...  should be provided for the target " +
                                     std::to_string(body.getCode()));
        return *model;
    }

    const std::map<int, std::string>& getConfiguredNames() const { return names_; }
    const std::string& getDefaultName() const { return defaultName_; }
    const std::string& getCategory() const { return category_; }

private:
    // A resolved model. Another collection is not owned (collections naming each
    // other would otherwise own each other and never be released); it lives as
    // long as the engine or a set that selects it.
    struct Resolved {
        std::shared_ptr<const T> owned;
        std::weak_ptr<const T> collection;
        std::shared_ptr<const T> get() const { return owned ? owned : collection.lock(); }
        // A nested collection is kept by the engine: the pointer outlives the lock.
        const T* raw() const { return owned ? owned.get() : collection.lock().get(); }
    };

    Resolved resolve(Ambrix& engine, const std::string& name) const
    {
        const std::shared_ptr<ModelBase> base = engine.getModel(name).get();
        std::shared_ptr<const T> model = std::dynamic_pointer_cast<const T>(base);
        if (!model)
            throw std::runtime_error("'" + name + "' should be a model " + category_ + "-...");
        if (dynamic_cast<const ModelCollectionHolder<T>*>(base.get()) != nullptr)
            return Resolved{nullptr, model};
        return Resolved{std::move(model), {}};
    }

    // The name a collection gives a target (an absent code: a target without entry).
    static const std::string& nameFor(const ModelCollection& collection, const std::optional<int>& code)
    {
        if (code) {
            const auto found = collection.names_.find(*code);
            if (found != collection.names_.end())
                return found->second;
        }
        return collection.defaultName_;
    }

    // Follows, for every code named in the collections reached and for the
    // targets without entry, the chain of collections a lookup passes through.
    void checkNoSelfReference(Ambrix& engine) const
    {
        std::set<int> codes;
        std::vector<const ModelCollection*> pending{this};
        std::set<const ModelCollection*> seen{this};
        while (!pending.empty()) {
            const ModelCollection* collection = pending.back();
            pending.pop_back();
            for (const auto& [code, name] : collection->names_)
                codes.insert(code);
            std::vector<std::string> named{collection->defaultName_};
            for (const auto& entry : collection->names_)
                named.push_back(entry.second);
            for (const std::string& name : named)
                if (const ModelCollection* next = collectionOf(engine, name))
                    if (seen.insert(next).second)
                        pending.push_back(next);
        }
        std::vector<std::optional<int>> targets(codes.begin(), codes.end());
        targets.push_back(std::nullopt);
        for (const std::optional<int>& target : targets) {
            std::set<const ModelBase*> passed{owner_};
            const ModelCollection* collection = this;
            while (true) {
                const std::string& name = nameFor(*collection, target);
                const Model model = engine.getModel(name);
                const ModelCollection* next = collectionOf(engine, name);
                if (next == nullptr)
                    break;
                if (!passed.insert(model.get().get()).second)
                    throw std::runtime_error("The model collection '" + name + "' refers to itself for the " +
                                             (target ? "target " + std::to_string(*target)
                                                     : std::string("targets without an entry of their own")));
                collection = next;
            }
        }
    }

    static const ModelCollection* collectionOf(Ambrix& engine, const std::string& name)
    {
        const auto* holder = dynamic_cast<const ModelCollectionHolder<T>*>(engine.getModel(name).get().get());
        return holder != nullptr ? &holder->getModelCollection() : nullptr;
    }

    std::map<int, Resolved> models_;
    Resolved defaultModel_;
    std::map<int, std::string> names_;
    std::string defaultName_;
    std::string category_;
    const ModelBase* owner_;
};

} // namespace ambrix
