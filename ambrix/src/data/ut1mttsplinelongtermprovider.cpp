/*
 * Turns a coefficient file into a SplineEvaluator. Loading stores the configured path, reads the
 * file, takes the format from the header lines, sorts the rows into cubic pieces and parabolas,
 * and publishes the new evaluator as its last step. The format decides the date from which the
 * time of a parabola counts.
 */
#include "data/ut1mttsplinelongtermprovider.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/filereader.h"
#include "data/splineevaluator.h"

#include <regex>
#include <stdexcept>

namespace ambrix {

namespace {

bool isParabolaKind(double kind) { return kind == 999.0 || kind == 0.0; }

} // namespace

ConfigReader& operator>>(ConfigReader& reader, UT1mTTSplineLongTermConfigData& data)
{
    reader.get("fileTTmUT", data.fileTTmUT);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const UT1mTTSplineLongTermConfigData& data)
{
    writer.set("fileTTmUT", data.fileTTmUT);
    return writer;
}

void UT1mTTSplineLongTermProvider::loadConfig(ConfigReader& reader)
{
    reader >> configData_;
    loadCoefficients();
}

void UT1mTTSplineLongTermProvider::saveConfig(ConfigWriter& writer) const
{
    writer << configData_;
}

std::string UT1mTTSplineLongTermProvider::detectFileFormat(const std::vector<std::string>& headerLines) const
{
    static const std::regex formatLine(R"(^#\s*FORMAT=([0-9]+)\s*$)", std::regex::ECMAScript);
    std::string format;
    for (const std::string& line : headerLines) {
        std::smatch match;
        // The whole line must match, so "#FORMAT=1 x" is passed over like a remark and does not
        // declare a format.
        if (!std::regex_match(line, match, formatLine))
            continue;
        // The digits are compared as text, so "01" is refused just as "2" is.
        if (match[1].str() != "1")
            throw std::runtime_error("File '" + configData_.fileTTmUT + "': Unsupported format " + line);
        format = match[1].str();
    }
    return format;
}

void UT1mTTSplineLongTermProvider::loadCoefficients()
{
    FileReader reader;
    reader.readFile(configData_.fileTTmUT, -1, 7, std::ios_base::binary);
    const bool formatOne = detectFileFormat(reader.getHeaderLines()) == "1";
    const std::vector<std::vector<double>>& columns = reader.getColumnData();
    const std::size_t rows = columns.at(0).size();
    if (rows == 0)
        throw std::out_of_range("File '" + configData_.fileTTmUT + "' holds no coefficient row");

    // Both lists are built in locals, so an exception while reading rows leaves evaluator_
    // untouched.
    std::vector<SplineEvaluator::TCoeff<4>> cubicPieces;
    std::vector<SplineEvaluator::TCoeffParabola<3>> parabolas;
    const JulianDay<double, UT1> j2000(2451545.0, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
        const JulianDay<double, UT1> start(columns[1][i], 0.0);
        const JulianDay<double, UT1> end(columns[2][i], 0.0);
        if (isParabolaKind(columns[0][i])) {
            // With format 1, JD 2488070.0 lies 36525 days after j2000 and gives a time of 1
            // century, whatever the start of the row. Parabolas are kept in file order, which
            // tells the past one from the future one.
            parabolas.push_back({start, end, {columns[3][i], columns[4][i], columns[5][i]}, formatOne ? j2000 : start});
        } else {
            cubicPieces.push_back({start, end, {columns[3][i], columns[4][i], columns[5][i], columns[6][i]}});
        }
    }
    evaluator_ = std::make_shared<SplineEvaluator>(std::move(cubicPieces), std::move(parabolas));
}

} // namespace ambrix
