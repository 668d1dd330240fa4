// The refusal of a search setting that would make a search loop forever.
#include "phenomena/searcheventdiscretefunction.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ambrix::internal {

void checkSearchSetting(const char* name, double value)
{
    if (std::isfinite(value) && value > 0)
        return;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    throw std::runtime_error(std::string("The ") + name + " of an event search should be positive and finite : '" +
                             std::string(text, written.ptr) + "'");
}

} // namespace ambrix::internal
