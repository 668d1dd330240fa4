// Run-time unit dispatch: from a unit identifier to the static tag of that unit.
//
// visitUnitImpl<I> compares the identifier with the tag at position I of a
// tuple of static tags, calls the visitor with that tag on a match, and goes on
// with position I - 1 otherwise: a chain of 16-bit integer comparisons fixed at
// compile time, with no table, virtual call or allocation. When position 0 does
// not match either it throws std::runtime_error:
//   "Invalid unit identifier  " (two blanks) + id, for an id outside 1 to 42;
//   "Unit " + name + " is not in the list " + list text, otherwise (the name by
//   Unit::getUnitFromId, whose own error comes first for an unnamed id).
// The visitor is called once, with the tag by const reference; what it throws
// passes through unchanged.
#pragma once

#include "units/unittags.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace ambrix {

namespace internal {
[[noreturn]] void throwUnitNotInList(short id, const char* list);
} // namespace internal

template <std::size_t I, class F, class Tuple>
void visitUnitImpl(F&& f, short id, const Tuple& tags, const char* list)
{
    using Tag = std::tuple_element_t<I, Tuple>;
    if (id == Tag::id) {
        f(std::get<I>(tags));
        return;
    }
    if constexpr (I == 0)
        internal::throwUnitNotInList(id, list);
    else
        visitUnitImpl<I - 1>(std::forward<F>(f), id, tags, list);
}

using AngleUnitTags =
    std::tuple<Radian, DegreeRaw<7>, DegreeRaw<8>, DegreeRaw<9>, Arcminute, Arcsecond, DMS360, DMS180, HMSRaw<16>,
               HMSRaw<18>, HMSRaw<17>, HMRaw<19>, HMRaw<20>, HMRaw<21>, DM360, DM180, HourRaw<24>, HourRaw<22>, Second>;
inline constexpr const char* angleUnitList =
    "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, HM24, DM360, DM180, "
    "Hour, Hour24, Second";

using ElapsedTimeUnitTags = std::tuple<HMSRaw<16>, HMRaw<19>, Day, HourRaw<24>, Minute, Second>;
inline constexpr const char* elapsedTimeUnitList = "HMS, HM, Day, Hour, Minute, Second";

using DistanceUnitTags = std::tuple<Km, AU, TenMm>;
inline constexpr const char* distanceUnitList = "Km, AU, TenMm";

template <class Tags, class F>
void visitUnitList(F&& f, short id, const char* list)
{
    constexpr Tags tags{};
    visitUnitImpl<std::tuple_size_v<Tags> - 1>(std::forward<F>(f), id, tags, list);
}

// The 19 angle units.
template <class F>
void visitUnitAngle(F&& f, short id)
{
    visitUnitList<AngleUnitTags>(std::forward<F>(f), id, angleUnitList);
}

// The six duration units.
template <class F>
void visitUnitElapsedTime(F&& f, short id)
{
    visitUnitList<ElapsedTimeUnitTags>(std::forward<F>(f), id, elapsedTimeUnitList);
}

// The three distance units.
template <class F>
void visitUnitDistance(F&& f, short id)
{
    visitUnitList<DistanceUnitTags>(std::forward<F>(f), id, distanceUnitList);
}

} // namespace ambrix
