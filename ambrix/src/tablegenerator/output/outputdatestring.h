// The base of the event outputs with one date column and one text column
// (moon phases, equinoxes and solstices).
//
// Columns: "Date" ("YMDhms", default format of its unit) and the text column
// named at construction ("String", "%s"); one value per result column.
#pragma once

#include "tablegenerator/outputbase.h"

namespace ambrix::tablegenerator {

class OutputDateString : public OutputBase {
public:
    explicit OutputDateString(const char* name);
    ~OutputDateString() override;
};

} // namespace ambrix::tablegenerator
