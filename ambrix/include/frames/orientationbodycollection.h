// "OrientationBody-Collection": a body-orientation model per body, chosen from
// a collection of the family (section "list" and "default").
#pragma once

#include "config/modelcollection.h"
#include "frames/orientationbody.h"

namespace ambrix {

class OrientationBodyCollection : public OrientationBody, public ModelCollectionHolder<OrientationBody> {
public:
    OrientationBodyCollection() : collection_("OrientationBody", this) {}

    void loadConfig(ConfigReader& reader) override { collection_.loadConfig(reader); }
    void finishConfig(Ambrix& engine) override { collection_.finishConfig(engine); }
    void saveConfig(ConfigWriter& writer) const override { collection_.saveConfig(writer); }

    // The model of body 399 (its entry, else the default) when it is an Earth
    // orientation model; null otherwise, also before finishConfig.
    const OrientationBodyEarth* getOrientationBodyEarth() const override;

    // The model of a body, else the default; none throws (see ModelCollection).
    std::shared_ptr<const OrientationBody> getSafeAssociatedModel(NaifIdBody body) const
    {
        return collection_.getSafeAssociatedModel(body);
    }

    const ModelCollection<OrientationBody>& getModelCollection() const override { return collection_; }

private:
    ModelCollection<OrientationBody> collection_;
};

} // namespace ambrix
