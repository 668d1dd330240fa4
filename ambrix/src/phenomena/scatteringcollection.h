// "Scattering-Collection": a scattering model per body (section "list" and
// "default", engine/modelcollection.h), to which every computation for that
// body is handed on unchanged.
#pragma once

#include "engine/modelcollection.h"
#include "phenomena/scattering.h"

namespace ambrix {

class ScatteringCollection : public Scattering, public ModelCollectionHolder<Scattering> {
public:
    ScatteringCollection() : collection_("Scattering", this) {}

    void loadConfig(ConfigReader& reader) override { collection_.loadConfig(reader); }
    void finishConfig(Ambrix& engine) override { collection_.finishConfig(engine); }
    void saveConfig(ConfigWriter& writer) const override { collection_.saveConfig(writer); }

    // The body's model, else the default; none throws "A model Scattering-...
    // should be provided for the target <code>".
    std::vector<double> computeNormalizedScattering(const std::vector<VectorND<double, 3>>& normals, NaifIdBody body,
                                                    ScalarQuantity<double, Radian> phase,
                                                    const VectorND<double, 3>& towardsSun,
                                                    const VectorND<double, 3>& towardsObserver) const override
    {
        return collection_.getSafeAssociatedModel(body)->computeNormalizedScattering(normals, body, phase, towardsSun,
                                                                                      towardsObserver);
    }

    const ModelCollection<Scattering>& getModelCollection() const override { return collection_; }

private:
    ModelCollection<Scattering> collection_;
};

} // namespace ambrix
