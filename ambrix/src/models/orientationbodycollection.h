// "OrientationBody-Collection": a body-orientation model per body, chosen from
// a collection of the family (section "list" and "default"), to which every
// matrix request for that body is handed on unchanged; a collection named by a
// collection passes the request on again. Collections that lead back to
// themselves are refused when the configuration is finished.
#pragma once

#include "engine/modelcollection.h"
#include "frames/orientationbody.h"

namespace ambrix {

class OrientationBodyCollection : public OrientationBodyChild<OrientationBodyCollection>,
                                  public ModelCollectionHolder<OrientationBody> {
public:
    OrientationBodyCollection() : collection_("OrientationBody", this) {}

    void loadConfig(ConfigReader& reader) override { collection_.loadConfig(reader); }
    void finishConfig(Ambrix& engine) override;
    void saveConfig(ConfigWriter& writer) const override { collection_.saveConfig(writer); }

    // The model of body 399 (its entry, else the default) when it is itself an
    // Earth orientation model; null otherwise (an Earth model behind a nested
    // collection is not looked for), also before finishConfig. Found when the
    // collection is resolved: the lookup is made at every observed position.
    const OrientationBodyEarth* getOrientationBodyEarth() const override { return earth_; }

    // The same operation of the model of body (its entry, else the default);
    // none throws "A model OrientationBody-...  should be provided for the target <code>".
    template <class From, class To, class T>
    MatrixMN<T, 3, 3> computeCoordinateTransformationMatrixTmpl(const From& from, const To& to,
                                                                const JulianDay<T, TDB>& date, NaifIdBody body,
                                                                Ambrix& ambrix, const AppliedModel& models) const
    {
        return collection_.getSafeAssociatedModelRef(body).computeCoordinateTransformationMatrix(from, to, date, body,
                                                                                                  ambrix, models);
    }

    // The identity of the model the body's matrices are handed to; 0 without one.
    std::uint64_t memoId(NaifIdBody body) const override
    {
        const OrientationBody* model = collection_.findAssociatedModel(body);
        return model ? model->memoId(body) : 0;
    }
    // The model of a body, else the default; none throws (see ModelCollection).
    std::shared_ptr<const OrientationBody> getSafeAssociatedModel(NaifIdBody body) const
    {
        return collection_.getSafeAssociatedModel(body);
    }

    const ModelCollection<OrientationBody>& getModelCollection() const override { return collection_; }

private:
    // The Earth model of the resolved collection, kept equal to the lookup after every
    // resolution (also one that throws part way).
    void findEarth();

    ModelCollection<OrientationBody> collection_;
    const OrientationBodyEarth* earth_ = nullptr;
};

} // namespace ambrix
