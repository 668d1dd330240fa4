// The provider of the long-term UT1-TT spline (data-section key
// "ut1mttsplinelongtermprovider"): it reads the coefficient file and builds the
// SplineEvaluator used by the model "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm".
//
// Configuration: "fileTTmUT", the path of the coefficient file (required).
// The file (read in binary mode): header lines up to the first row of
// numbers, of which "#FORMAT=<digits>" (a number sign at the very start, FORMAT=
// in capitals, optional blanks after the sign and at the end) declares the
// format; only 1 is accepted ("File '<path>': Unsupported format <line>"),
// other header lines are ignored. Then rows of at least seven numbers:
//   kind, start (UT1 JD), end (UT1 JD), c0, c1, c2, c3
// where kind 0 or 999 is a parabola (c0..c2; c3 ignored) and any other kind a
// cubic piece. The first parabola in the file serves the past, the second the
// future; the time argument of a parabola counts Julian centuries from
// JD 2451545.0 with format 1, from the parabola's start date without a format
// line. The values are TT-UT1 in seconds. A file without rows fails with
// std::out_of_range; a first row of fewer than seven numbers with
// "fileReader: Numbers of column asked too big".
#pragma once

#include "data/dataprovider.h"

#include <memory>
#include <string>
#include <vector>

namespace ambrix {

class ConfigReader;
class ConfigWriter;
class SplineEvaluator;

struct UT1mTTSplineLongTermConfigData {
    std::string fileTTmUT;
};

ConfigReader& operator>>(ConfigReader& reader, UT1mTTSplineLongTermConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const UT1mTTSplineLongTermConfigData& data);

class UT1mTTSplineLongTermProvider : public DataProvider {
public:
    ~UT1mTTSplineLongTermProvider() override = default;

    // Reads "fileTTmUT", then the coefficients.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Reads the file and replaces the evaluator; a failure keeps the previous one.
    void loadCoefficients();

    // The declared format number ("1"), empty without a FORMAT line.
    std::string detectFileFormat(const std::vector<std::string>& headerLines) const;

    // The evaluator of the loaded coefficients; null until they are loaded.
    const std::shared_ptr<SplineEvaluator>& getEvaluator() const { return evaluator_; }

    const UT1mTTSplineLongTermConfigData& getConfigData() const noexcept { return configData_; }

protected:
    std::shared_ptr<SplineEvaluator> evaluator_;

private:
    UT1mTTSplineLongTermConfigData configData_;
};

} // namespace ambrix
