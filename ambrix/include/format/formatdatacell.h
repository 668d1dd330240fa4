// Printing of result-cell values through their column formats (formatdata.h).
//
// Element list i of the specifier prints component i of the value:
//   int, long, double                 list 0: the number (key 'N')
//   angle variant                     list 0: the stored alternative (a number
//                                     with key 'N', an AngleXMRaw or an
//                                     AngleXMSRaw through its printer)
//   Angle<double>, ElapsedTime<double> as their variant
//   differences in longitude, latitude lists 0 and 1: the two angles
//   Pos<double> by form:
//     0 Cartesian                     x, y, z (numbers)
//     1 LonLatDist, 5 Celestiodetic,  longitude, latitude (angles), distance or
//     6 Planetographic                height (number)
//     2 LonLat, 3 AzEl, 4 HaDec,      the two angles
//     7 PlaneCartesian, 8 PlaneDistAz
// Lists beyond the components are ignored; nothing is written between
// components (separators come from the formats' own texts), so an empty format
// hides its component without a trace. A list whose first element is the blank
// element prints nothing. A number list prints the number once per element, each
// in that element's layout followed by its suffix. Numbers print as stored, in
// their own unit: nothing here rounds, converts or names a unit or a frame.
//
// Failures (text written before them stays in the stream; the stream's flags,
// precision and fill are restored):
//   a number element whose key is not 'N': std::runtime_error "FormatData: For
//     the unit 'TFloat' with the format '<element>', the key: '<key>' is invalid."
//   fewer lists than components: std::out_of_range at the first missing list;
//   a position or angle variant without a value: std::bad_variant_access;
//   the sexagesimal printers' own refusals.
#pragma once

#include "base/pos.h"
#include "format/formatdata.h"
#include "units/angle.h"
#include "units/elapsedtime.h"

#include <ostream>
#include <type_traits>
#include <variant>

namespace ambrix {

using AngleValue = std::variant<double, AngleXMRaw, AngleXMSRaw>;
using DiffLonLatValue =
    TupleAngleQuantity<double, UnitAngle, UnitAngle, SpecializeDiffLonLat<double, UnitAngle, UnitAngle>>;

namespace internal::formatdata {

// printFormatData over an element list: the list is copied only when a sign
// is written (the sign handling adjusts the copy), else printed as it is.
template <class Tuple>
void printFieldsList(std::ostream& stream, const std::vector<FormatFlag>& flags, const Tuple& values,
                     const std::string& unitName, bool commonSign, bool signInWidth)
{
    if (flags.empty() || flags.front().conversion == '\0')
        return;
    if (!flags.front().prefix.empty())
        writeText(stream, flags.front().prefix);
    constexpr auto indexes = std::make_index_sequence<std::tuple_size_v<Tuple>>{};
    if (commonSign) {
        bool plus = false;
        for (const FormatFlag& flag : flags)
            plus = plus || flag.plus;
        if (plus || !invokeGetSign(values)) {
            std::vector<FormatFlag> copy = flags;
            printSign(stream, signInWidth, copy, values);
            for (const FormatFlag& flag : copy)
                invokePrintValueMatchFlag(stream, true, flag, unitName, values, indexes);
            return;
        }
    }
    for (const FormatFlag& flag : flags)
        invokePrintValueMatchFlag(stream, commonSign, flag, unitName, values, indexes);
}

void printXMSList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleXMSRaw& value);
void printXMList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleXMRaw& value);
void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, double value);
void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, int value);
void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, long value);
void printAngleList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleValue& value);

} // namespace internal::formatdata

template <class T>
    requires(std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, double>)
std::ostream& operator<<(std::ostream& stream, const FormatData<T>& data)
{
    internal::formatdata::printNumberList(stream, data.getSpecifier().getFlags(0), data.getValue());
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleValue>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<Angle<double>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<ElapsedTime<double>>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<DiffLonLatValue>& data);
std::ostream& operator<<(std::ostream& stream, const FormatData<Pos<double>>& data);

} // namespace ambrix
