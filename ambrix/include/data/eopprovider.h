// The provider of Earth orientation parameters (data-section key "eopprovider"):
// it reads the table of daily parameters and builds the EopEvaluator shared by
// the UT1-TT models and the Earth orientation model.
//
// Configuration: "fileSolution" (a C04 file), "filePrediction" (a second C04
// file, or empty), "interpolationPoints" (n, unsigned) and
// "interpolationMethod" (a registered name: "Lagrange"), all required. The
// prediction's rows after the solution's last date are appended; a prediction
// with fewer columns than the solution is refused, naming both files (its
// rows would leave the solution's extra columns short of the dates), and one
// with more columns fails with std::out_of_range. Both files are read before
// the method name is examined. A failing load leaves no new evaluator.
#pragma once

#include "data/dataprovider.h"
#include "data/factory.h"
#include "data/filereadereop.h"
#include "timescale/interpolation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ambrix {

class ConfigReader;
class ConfigWriter;
class EopEvaluator;

struct EopConfigData {
    std::string fileSolution;
    std::string filePrediction;
    std::uint32_t interpolationPoints = 0;
    std::string interpolationMethod;
};

// "fileSolution", "filePrediction", "interpolationPoints", "interpolationMethod".
ConfigReader& operator>>(ConfigReader& reader, EopConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const EopConfigData& data);

class EopProvider : public DataProvider {
public:
    using InterpolationCreator = std::function<std::shared_ptr<Interpolation>(std::uint64_t)>;
    using InterpolationFactory = Factory<std::shared_ptr<Interpolation>, InterpolationCreator>;

    // An empty table, no evaluator, the method "Lagrange" registered.
    EopProvider();
    ~EopProvider() override = default;

    // Registers "Lagrange" unless the name is already registered.
    void checkInDefaultInterpolationMethod();

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Appends the rows of the prediction file later than the table's last date.
    void appendPrediction();

    // The evaluator of the loaded table; null until a table is loaded.
    const std::shared_ptr<EopEvaluator>& getEvaluator() const { return evaluator_; }

    const FileReaderEOP& getEopTable() const noexcept { return *eopTable_; }
    const EopConfigData& getConfigData() const noexcept { return configData_; }
    const InterpolationFactory& getInterpolationFactory() const noexcept { return interpolationFactory_; }

protected:
    std::shared_ptr<EopEvaluator> evaluator_;

private:
    // Shared with the evaluator, which reads the columns: a model holding the
    // evaluator never reads a table that was released or reloaded.
    std::shared_ptr<FileReaderEOP> eopTable_;
    EopConfigData configData_;
    InterpolationFactory interpolationFactory_;
};

} // namespace ambrix
