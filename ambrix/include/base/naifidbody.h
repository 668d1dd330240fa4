// The NAIF integer code of a solar-system body or barycentre (10 the Sun,
// 301 the Moon, 399 the Earth). Any value is accepted. Written "NAIFID_" and
// the code in decimal, with no blank.
#pragma once

#include <cstdint>
#include <ostream>

namespace ambrix {

class NaifIdBody {
public:
    constexpr NaifIdBody() noexcept = default;
    constexpr NaifIdBody(std::int32_t code) noexcept : code_(code) {}

    constexpr std::int32_t getCode() const noexcept { return code_; }
    constexpr operator std::int32_t() const noexcept { return code_; }

private:
    std::int32_t code_ = 0;
};

std::ostream& operator<<(std::ostream& stream, const NaifIdBody& body);

} // namespace ambrix
