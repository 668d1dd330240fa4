// The base of the outputs that relate the table's target to a second body,
// the reference: it adds the reference's NAIF code, read from the required
// integer key "reference" after the common keys and written after them.
// Until configured the code is -2147483648; any code is accepted (the first
// position query of an unknown body fails).
#pragma once

#include "tablegenerator/outputobserver.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputReference : public OutputObserver {
public:
    OutputReference(const std::vector<std::string>& units, const std::vector<std::string>& formats,
                    const std::vector<std::string>& names)
        : OutputObserver(units, formats, names)
    {
    }
    ~OutputReference() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

protected:
    std::int32_t reference_ = std::numeric_limits<std::int32_t>::min();
};

} // namespace ambrix::tablegenerator
