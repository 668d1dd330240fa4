// Unit identifiers and their names.
//
// Every unit is known by one 16-bit identifier (valid from 1 to 42); 33 of them
// have a name. A Unit holds only that identifier; the static unit tags
// (unittags.h) and the run-time unit families (unitruntime.h) derive from it.
// Name lookups are exact and case-sensitive. Unknown identifiers and names fail
// with std::runtime_error; the texts are fixed.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace ambrix {

class Unit {
public:
    enum class eUnit : std::int16_t {
        Km = 1,
        AU = 4,
        TenMm = 5,
        Rad = 6,
        Deg = 7,
        Deg360 = 8,
        Deg180 = 9,
        Arcmin = 10,
        Arcsec = 11,
        DMS360 = 12,
        DM360 = 13,
        DMS180 = 14,
        DM180 = 15,
        HMS = 16,
        HMS12 = 17,
        HMS24 = 18,
        HM = 19,
        HM12 = 20,
        HM24 = 21,
        Hour24 = 22,
        Day = 23,
        Hour = 24,
        Minute = 25,
        Second = 26,
        UT1 = 27,
        UTC = 28,
        TAI = 29,
        TT = 30,
        TCG = 31,
        TCB = 32,
        TDB = 33,
        UTCOffset = 34,   // no name
        LocalTime = 35,   // no name
        UnitSignedDistance = 36, // family identifiers of the run-time units, no name
        UnitAngle = 37,
        UnitDate = 38,
        UnitElapsedTime = 39,
        Celsius = 40,
        Kelvin = 41,
    };

    constexpr explicit Unit(std::int16_t id) noexcept : id_(static_cast<eUnit>(id)) {}
    constexpr explicit Unit(eUnit id) noexcept : id_(id) {}

    constexpr eUnit getId() const noexcept { return id_; }

    // Name of an identifier; throws std::runtime_error
    // "In Unit::getUnitFromId : Unknown unit '<id>'" for an unnamed one.
    static std::string getUnitFromId(short id);
    static std::string getUnitFromId(eUnit id) { return getUnitFromId(static_cast<short>(id)); }

    // Identifier of a name; throws std::runtime_error
    // "In Unit::getUnitFromName : Unknown unit '<name>'. Possible values : [ ... ]".
    static eUnit getUnitFromName(const std::string& name);

    // Half-open range [lower, upper) of a bounded unit name ("Deg360", "DMS360",
    // "DM360": [0, 360); "Deg180", "DMS180", "DM180": [-180, 180); "HMS24",
    // "HM24", "Hour24": [0, 24)); throws std::runtime_error for any other name.
    template <class T>
    static std::tuple<T, T> getRangeFromName(const std::string& name);

protected:
    eUnit id_;
};

template <>
std::tuple<double, double> Unit::getRangeFromName<double>(const std::string& name);

namespace internal {

// The constant name text of an identifier, or nullptr when it has none.
// Never allocates; the run-time units keep the pointer.
constexpr const char* unitNameOrNull(short id) noexcept
{
    switch (id) {
    case 1: return "Km";
    case 4: return "AU";
    case 5: return "TenMm";
    case 6: return "Rad";
    case 7: return "Deg";
    case 8: return "Deg360";
    case 9: return "Deg180";
    case 10: return "Arcmin";
    case 11: return "Arcsec";
    case 12: return "DMS360";
    case 13: return "DM360";
    case 14: return "DMS180";
    case 15: return "DM180";
    case 16: return "HMS";
    case 17: return "HMS12";
    case 18: return "HMS24";
    case 19: return "HM";
    case 20: return "HM12";
    case 21: return "HM24";
    case 22: return "Hour24";
    case 23: return "Day";
    case 24: return "Hour";
    case 25: return "Minute";
    case 26: return "Second";
    case 27: return "UT1";
    case 28: return "UTC";
    case 29: return "TAI";
    case 30: return "TT";
    case 31: return "TCG";
    case 32: return "TCB";
    case 33: return "TDB";
    case 40: return "Celsius";
    case 41: return "Kelvin";
    default: return nullptr;
    }
}

} // namespace internal

} // namespace ambrix
