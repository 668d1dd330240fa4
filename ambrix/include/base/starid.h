// Identifiers of catalogue stars and their text forms.
//
// HIPStar: a Hipparcos number, written "HIP-" + number.
// TYCStar: the three parts of a Tycho-2 identifier, written "TYC-a-b-c".
// WDSStar: the 10-character coordinate identifier of the Washington Visual
// Double Star Catalog without its leading "J" (HHMMm+DDMM, J2000), written
// "WDS-J" + the 10 characters; ordered character by character.
// StarId: none (written as nothing) or one of the three, in that order.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <variant>

namespace ambrix {

struct HIPStar {
    std::int32_t number = 0;
};

struct TYCStar {
    std::int32_t tyc1 = 0; // region number
    std::int32_t tyc2 = 0; // running number within the region
    std::int32_t tyc3 = 0; // component
};

class WDSStar {
public:
    // From 10 characters, or 11 of which the first is 'J'; the characters
    // themselves are not tested. Otherwise RuntimeError of kind 2
    // "identifier of the 'Washington Visual Double Star Catalog' should be 10
    // characters or 11 characters ('<text>')" or "... should be 11 characters
    // with the prefix J ('<text>')".
    explicit WDSStar(const std::string& text);

    const std::array<char, 10>& getIdentifier() const noexcept { return identifier_; }

private:
    std::array<char, 10> identifier_{};
};

using StarId = std::variant<std::monostate, HIPStar, TYCStar, WDSStar>;

bool operator==(const HIPStar& a, const HIPStar& b);
bool operator==(const TYCStar& a, const TYCStar& b);
bool operator==(const WDSStar& a, const WDSStar& b);
bool operator<(const WDSStar& a, const WDSStar& b);

std::ostream& operator<<(std::ostream& stream, const HIPStar& star);
std::ostream& operator<<(std::ostream& stream, const TYCStar& star);
std::ostream& operator<<(std::ostream& stream, const WDSStar& star);
std::ostream& operator<<(std::ostream& stream, const StarId& star);

} // namespace ambrix
