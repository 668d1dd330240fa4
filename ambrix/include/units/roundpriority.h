// Fields a printed value of a unit can show, most significant first.
//
// UnitRound<U>::roundPriority is a constant text of field keys for the static
// unit or time-scale tag U: 'd' degrees, 'h' hours, 'i' minutes of arc,
// 'm' minutes, 's' seconds, 'N' a plain number; for dates 'Y' year, 'M' month,
// 'D' day, 'h' hour, 'm' minute, 's' second. The formatter rounds at the last
// key of the list that a column format prints (roundangle.h). The lists are
// compile-time constants keyed by the tag's identifier, so any tag with a
// static `id` (the time-scale tags of the date layer included) has one.
//   12 DMS360, 14 DMS180                    "dims"
//   16 HMS, 17 HMS12, 18 HMS24              "hims"
//   13 DM360, 15 DM180                      "dm"
//   19 HM, 20 HM12, 21 HM24                 "hm"
//   27 to 35 (UT1 ... LocalTime)            "YMDhms"
//   1, 4, 5, 6 to 11, 22 to 26 (plain)      "N"
#pragma once

#include <string_view>

namespace ambrix {

namespace internal {

// The list of an identifier; empty for an identifier that is none of the above.
constexpr std::string_view roundPriorityOf(short id) noexcept
{
    switch (id) {
    case 12: case 14: return "dims";
    case 16: case 17: case 18: return "hims";
    case 13: case 15: return "dm";
    case 19: case 20: case 21: return "hm";
    case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: return "YMDhms";
    case 1: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 22: case 23: case 24: case 25: case 26: return "N";
    default: return {};
    }
}

} // namespace internal

template <class U>
struct UnitRound {
    static_assert(!internal::roundPriorityOf(U::id).empty(), "no printed fields for this unit");
    static constexpr std::string_view roundPriority = internal::roundPriorityOf(U::id);
};

} // namespace ambrix
