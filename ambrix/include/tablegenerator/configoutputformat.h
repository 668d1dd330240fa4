// The date-format record of a table request ("outputFormat"): how the date
// column, and the dates of event outputs, are printed.
//   "date":          text, required: the date unit ("YMDhms", "JD", "Iso8601", ...)
//   "formatDate":    text, optional: replaces the unit's default format; in a
//                    table request, present and empty removes the date column
//   "skipEmptyLine": bool, optional (false when absent): row layout
//   "roundDate":     bool, optional (true when absent): rounding of printed dates
// Nested in ConfigTableGenerator through this base (ConfigTableGenerator::OutputFormat).
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"

#include <optional>
#include <string>

namespace ambrix::tablegenerator {

struct ConfigTableGeneratorOutputFormat {
    struct OutputFormat {
        std::string date;
        std::optional<std::string> formatDate;
        std::optional<bool> skipEmptyLine;
        std::optional<bool> roundDate;
    };
};

using OutputFormatRecord = ConfigTableGeneratorOutputFormat::OutputFormat;

// "date", "formatDate", "skipEmptyLine", "roundDate" in one get, in this order.
ConfigReader& operator>>(ConfigReader& reader, OutputFormatRecord& format);
// "date", then each optional key when present.
ConfigWriter& operator<<(ConfigWriter& writer, const OutputFormatRecord& format);

} // namespace ambrix::tablegenerator
