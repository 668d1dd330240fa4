/*
 * Loads the Earth orientation table named in the configuration, extends it with an optional
 * prediction file and builds the evaluator that interpolates it. loadConfig runs these steps in a
 * fixed order, since the evaluator derives its dates once, from the rows present when it is built.
 * The interpolation method is chosen by name from a factory that the constructor fills.
 */
#include "data/eopprovider.h"

#include "base/lagrangeinterpolation.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/eopevaluator.h"
#include "timescale/interpolationspecialization.h"

#include <stdexcept>

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, EopConfigData& data)
{
    // The count is read into a local of the type the reader is given and copied over once the read
    // has succeeded.
    unsigned int points = 0;
    reader.get("fileSolution", data.fileSolution, "filePrediction", data.filePrediction, "interpolationPoints",
               points, "interpolationMethod", data.interpolationMethod);
    data.interpolationPoints = points;
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const EopConfigData& data)
{
    writer.set("fileSolution", data.fileSolution, "filePrediction", data.filePrediction, "interpolationPoints",
               static_cast<unsigned int>(data.interpolationPoints), "interpolationMethod", data.interpolationMethod);
    return writer;
}

EopProvider::EopProvider() : eopTable_(std::make_shared<FileReaderEOP>())
{
    checkInDefaultInterpolationMethod();
}

void EopProvider::checkInDefaultInterpolationMethod()
{
    interpolationFactory_.creators.emplace("Lagrange", [](std::uint64_t n) -> std::shared_ptr<Interpolation> {
        return std::make_shared<InterpolationSpecialization<LagrangeInterpolationAlgorithm>>(n);
    });
}

void EopProvider::loadConfig(ConfigReader& reader)
{
    reader >> configData_;
    // A fresh table: an evaluator built before keeps the table it was built on.
    eopTable_ = std::make_shared<FileReaderEOP>();
    // The first -1 ends the header at the first line made of numbers, the second keeps all the
    // columns of the file.
    eopTable_->readFile(configData_.fileSolution, -1, -1);
    // Prediction rows must join the table before the evaluator exists; rows added later would be
    // in the columns but not in its date vectors.
    if (!configData_.filePrediction.empty())
        appendPrediction();
    const std::shared_ptr<Interpolation> interpolation = interpolationFactory_.checkAndCreate(
        "Unknown interpolation method", configData_.interpolationMethod,
        static_cast<std::uint64_t>(configData_.interpolationPoints));
    evaluator_ = std::make_shared<EopEvaluator>(interpolation, eopTable_);
}

void EopProvider::saveConfig(ConfigWriter& writer) const
{
    writer << configData_;
}

void EopProvider::appendPrediction()
{
    // A reader of its own puts the prediction through the same header and daily row checks as the
    // solution.
    FileReaderEOP prediction;
    prediction.readFile(configData_.filePrediction, -1, -1);
    const std::size_t solutionColumns = eopTable_->getColumnData().size();
    const std::size_t predictionColumns = prediction.getColumnData().size();
    // Rows are appended column by column, so a narrower prediction would leave the last solution
    // columns shorter than the others.
    if (predictionColumns < solutionColumns)
        throw std::runtime_error("The prediction file '" + configData_.filePrediction + "' has " +
                                 std::to_string(predictionColumns) + " columns, fewer than the " +
                                 std::to_string(solutionColumns) + " of the solution file '" +
                                 configData_.fileSolution + "'");
    const std::vector<GregorianDate<UTC>>& dates = eopTable_->getDates();
    if (dates.empty())
        return;
    const GregorianCalendarDateRaw last = dates.back().data();
    const std::vector<GregorianDate<UTC>>& predicted = prediction.getDates();
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        // The solution wins where the files overlap: if it ends on the 10th and the prediction
        // starts on the 8th, rows 0 to 2 are skipped and row 3, the 11th, is the first one
        // appended. A prediction with no later row adds nothing.
        if (internal::CalendarDateHelper<GregorianCalendarDateRaw>::cmplt(last, predicted[i].data())) {
            eopTable_->pushBack(prediction, i);
            return;
        }
    }
}

} // namespace ambrix
