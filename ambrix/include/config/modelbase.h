// The base of every pluggable model and the handle through which models are shared.
//
// A model is configured in two steps: loadConfig reads its parameters from the
// reader of its configuration section, then finishConfig, once every model of
// the engine exists, fetches what it needs from the engine (providers,
// constants, other models). saveConfig writes the parameters back. The base
// versions do nothing. Each family base derives directly from ModelBase and
// adds its own operations after these four.
#pragma once

#include <memory>
#include <utility>

namespace ambrix {

class Ambrix;
class ConfigReader;
class ConfigWriter;

class ModelBase {
public:
    virtual ~ModelBase() = 0;
    virtual void loadConfig(ConfigReader&) {}
    virtual void finishConfig(Ambrix&) {}
    virtual void saveConfig(ConfigWriter&) const {}

protected:
    ModelBase() = default;
    ModelBase(const ModelBase&) = default;
    ModelBase& operator=(const ModelBase&) = default;
};

inline ModelBase::~ModelBase() = default;

// One configured model; copies share it.
class Model {
public:
    Model() = default;
    explicit Model(std::shared_ptr<ModelBase> model) : model_(std::move(model)) {}

    const std::shared_ptr<ModelBase>& get() const { return model_; }

private:
    std::shared_ptr<ModelBase> model_;
};

} // namespace ambrix
