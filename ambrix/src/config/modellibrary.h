// The model library as the lower areas see it: the families, each saying how
// the applied-model set files its models, and the models the registry creates
// by name. Each family defines its ModelFamily in its own area
// (<area>/modelfamilies.{h,cpp}: its ModelSlot, its table and its getSafe
// accessor); the one list of families and models, modelLibrary(), is defined
// by the model library at the top (models/modellibrary.cpp), so that no lower
// area includes the families or models above it.
#pragma once

#include "config/appliedmodel.h"
#include "config/modelbase.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {

// One family of the applied-model set.
struct ModelFamily {
    // The family in the texts of the applied-model set.
    const char* word;
    // The family in "A <word> model should be provided." for a family kept in
    // a slot; null for the others (their named accessors say it).
    const char* providedWord;
    // The family's slot of the applied-model set (ModelSlot), or noSlot for
    // the families of named members.
    std::size_t slot;
    // Files model under the family's member of models when the model belongs
    // to the family; true when it does. A second model of a single-model family
    // throws std::runtime_error "Two or more models for the <word> are used.
    // Only one model is required".
    bool (*file)(const ModelFamily& family, const std::shared_ptr<ModelBase>& model, AppliedModel& models);
    // Whether model belongs to the family.
    bool (*belongs)(const ModelBase& model);
};

inline constexpr std::size_t noSlot = static_cast<std::size_t>(-1);

// One model of the registry: its reference name and its creator.
struct ModelRegistration {
    const char* name;
    std::shared_ptr<ModelBase> (*create)();
};

struct ModelLibrary {
    // In the order the applied-model set tries them on each model.
    std::vector<const ModelFamily*> families;
    // In the order of registration.
    std::vector<ModelRegistration> models;
};

// The library of the engine (models/modellibrary.cpp).
const ModelLibrary& modelLibrary();

namespace internal::modellibrary {

[[noreturn]] void throwSecondModel(const char* word);

} // namespace internal::modellibrary

// A family of at most one model, kept in its slot (ModelSlot<F>).
template <class F>
constexpr ModelFamily slotModelFamily(const char* word, const char* providedWord)
{
    return ModelFamily{
        word,
        providedWord,
        ModelSlot<F>::index,
        [](const ModelFamily& family, const std::shared_ptr<ModelBase>& model, AppliedModel& models) {
            std::shared_ptr<const F> typed = std::dynamic_pointer_cast<const F>(model);
            if (!typed)
                return false;
            if (models.find<F>() != nullptr)
                internal::modellibrary::throwSecondModel(family.word);
            models.assign<F>(std::move(typed));
            return true;
        },
        [](const ModelBase& model) { return dynamic_cast<const F*>(&model) != nullptr; }};
}

// A family of at most one model, filed under a named member.
template <class F, std::shared_ptr<const F> AppliedModel::*member>
constexpr ModelFamily singleModelFamily(const char* word)
{
    return ModelFamily{
        word,
        nullptr,
        noSlot,
        [](const ModelFamily& family, const std::shared_ptr<ModelBase>& model, AppliedModel& models) {
            std::shared_ptr<const F> typed = std::dynamic_pointer_cast<const F>(model);
            if (!typed)
                return false;
            if (models.*member)
                internal::modellibrary::throwSecondModel(family.word);
            models.*member = std::move(typed);
            return true;
        },
        [](const ModelBase& model) { return dynamic_cast<const F*>(&model) != nullptr; }};
}

// A family of a list of models, appended to member in selection order.
template <class F, std::vector<std::shared_ptr<const F>> AppliedModel::*member>
constexpr ModelFamily listModelFamily(const char* word)
{
    return ModelFamily{
        word,
        nullptr,
        noSlot,
        [](const ModelFamily&, const std::shared_ptr<ModelBase>& model, AppliedModel& models) {
            std::shared_ptr<const F> typed = std::dynamic_pointer_cast<const F>(model);
            if (!typed)
                return false;
            (models.*member).push_back(std::move(typed));
            return true;
        },
        [](const ModelBase& model) { return dynamic_cast<const F*>(&model) != nullptr; }};
}

// The creator of a default-constructed T.
template <class T>
std::shared_ptr<ModelBase> createModel()
{
    return std::make_shared<T>();
}

} // namespace ambrix
