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

    // 100 < code < 1000 and code mod 100 = 99.
    constexpr bool isPlanet() const noexcept { return code_ > 100 && code_ < 1000 && code_ % 100 == 99; }
    // 100 < code < 1000 and code mod 100 from 1 to 98.
    constexpr bool isNaturalSatellite() const noexcept
    {
        return code_ > 100 && code_ < 1000 && code_ % 100 >= 1 && code_ % 100 <= 98;
    }

private:
    std::int32_t code_ = 0;
};

std::ostream& operator<<(std::ostream& stream, const NaifIdBody& body);

} // namespace ambrix
