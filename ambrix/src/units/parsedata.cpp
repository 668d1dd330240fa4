#include "units/parsedata.h"

#include <cstddef>
#include <stdexcept>

namespace ambrix {

template <>
double ParseData::parseTFloat<double, 0>(const std::string& text)
{
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used != text.size())
        throw std::runtime_error("The angle " + text + " should be a floating-point number");
    return value;
}

} // namespace ambrix
