/*
 * Translates between unit identifiers and names, and gives the numeric bounds of the angle and
 * hour units that have them. Both directions take names from internal::unitNameOrNull, the reverse
 * one through a map built from it. Unknown input throws std::runtime_error, and name lookups list
 * the accepted names in the message.
 */
#include "units/unitbase.h"

#include "units/texthelpers.h"

#include <map>
#include <stdexcept>

namespace ambrix {

namespace {

// The (identifier, name) pairs of every named unit.
constexpr short namedIds[] = {1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                              20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 40, 41};

const std::map<std::string, Unit::eUnit>& unitsByName()
{
    // Built on the first call and shared afterwards; C++ makes this initialisation thread-safe.
    static const std::map<std::string, Unit::eUnit> map = [] {
        std::map<std::string, Unit::eUnit> m;
        // Each listed identifier must have a name, since a null pointer cannot become a
        // std::string key. An identifier left out of namedIds cannot be found by name.
        for (short id : namedIds)
            m.emplace(internal::unitNameOrNull(id), static_cast<Unit::eUnit>(id));
        return m;
    }();
    return map;
}

} // namespace

std::string Unit::getUnitFromId(short id)
{
    if (const char* name = internal::unitNameOrNull(id))
        return name;
    throw std::runtime_error("In Unit::getUnitFromId : Unknown unit '" + std::to_string(id) + "'");
}

Unit::eUnit Unit::getUnitFromName(const std::string& name)
{
    const auto& map = unitsByName();
    const auto found = map.find(name);
    if (found == map.end())
        throw std::runtime_error("In Unit::getUnitFromName : Unknown unit '" + name +
                                 "'. Possible values : " + buildStringFromKeysMap(map));
    return found->second;
}

template <>
std::tuple<double, double> Unit::getRangeFromName<double>(const std::string& name)
{
    // A unit without an entry here throws, even if getUnitFromName knows it.
    const std::map<std::string, std::tuple<double, double>> ranges = {
        {"Deg360", {0., 360.}},  {"DMS360", {0., 360.}},  {"DM360", {0., 360.}},
        {"Deg180", {-180., 180.}}, {"DMS180", {-180., 180.}}, {"DM180", {-180., 180.}},
        {"HMS24", {0., 24.}},    {"HM24", {0., 24.}},     {"Hour24", {0., 24.}},
    };
    const auto found = ranges.find(name);
    if (found == ranges.end())
        throw std::runtime_error("Unit::getRangeFromName : Unknown unit '" + name +
                                 "'. Possible values : " + buildStringFromKeysMap(ranges));
    return found->second;
}

} // namespace ambrix
