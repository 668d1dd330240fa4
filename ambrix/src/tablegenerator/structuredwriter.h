// The target of the structured operations of outputs: the JSON object being
// built and the options that decide how its values are stored (numbers or texts).
#pragma once

#include "config/configwriter.h"
#include "format/formatstructureddata.h"

namespace ambrix::tablegenerator {

struct StructuredWriter {
    ConfigWriter writer;
    FormatStructuredTextJsonOptions options;
};

} // namespace ambrix::tablegenerator
