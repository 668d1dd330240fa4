/*
 * Turns TT dates into text by way of a table's date column: makeDateColumn sets up an OutputDate,
 * its compute makes the cells, and cellText rounds and prints each through the format. Both forms
 * build the column before the format specifier, so a failure in building the column comes first.
 * The list form builds each of them once for all its dates.
 */
#include "tablegenerator/roundtostring.h"

#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"
#include "format/roundformatdata.h"
#include "tablegenerator/outputdate.h"

#include <sstream>
#include <type_traits>
#include <variant>

namespace ambrix {

namespace {

using tablegenerator::OutputDate;
using tablegenerator::CellColumn;
using tablegenerator::ResultCell;

OutputDate makeDateColumn(const std::string& format, const std::string& dateUnit, const std::string& timescale)
{
    tablegenerator::OutputFormatRecord record;
    record.date = dateUnit;
    record.formatDate = format;
    record.skipEmptyLine = false;
    record.roundDate = true;
    return OutputDate(record, timescale);
}

std::string cellText(const FormatDataSpecifier& specifier, const ResultCell& cell, const AppliedModel& models)
{
    std::ostringstream text;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // An empty cell prints nothing, so its text is the empty string.
            if constexpr (std::is_same_v<V, std::monostate>) {
            } else if constexpr (std::is_same_v<V, std::string>) {
                text << v;
            } else if constexpr (std::is_same_v<V, Date<double>> || std::is_same_v<V, Pos<double>> ||
                                 std::is_same_v<V, DiffLonLatValue>) {
                // These types are rounded with the models at hand; a date in a UTC-family scale
                // needs TAI-UTC, for instance.
                text << roundFormatData(specifier, v, models);
            } else if constexpr (std::is_same_v<V, Angle<double>> || std::is_same_v<V, ElapsedTime<double>>) {
                text << roundFormatData(specifier, v);
            } else {
                // What is left, such as int and double, is printed without roundFormatData; a type
                // added to ResultCell lands here unless it gets a branch above.
                text << FormatData<V>(specifier, v);
            }
        },
        cell);
    return text.str();
}

} // namespace

std::vector<std::string> roundToString(const std::string& format, const std::string& dateUnit,
                                       const std::string& timescale, const std::vector<JulianDay<double, TT>>& dates,
                                       const AppliedModel& models)
{
    const OutputDate column = makeDateColumn(format, dateUnit, timescale);
    const FormatDataSpecifier specifier(std::vector<std::string>{format});
    const CellColumn cells = column.compute(dates, models);
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    // The texts keep the order of the cells, and a column without cells gives an empty list.
    for (std::size_t r = 0; r < cells.size(); ++r)
        texts.push_back(cellText(specifier, cells.cell(r), models));
    return texts;
}

std::string roundToString(const std::string& format, const std::string& dateUnit, const std::string& timescale,
                          JulianDay<double, TT> date, const AppliedModel& models)
{
    const OutputDate column = makeDateColumn(format, dateUnit, timescale);
    const FormatDataSpecifier specifier(std::vector<std::string>{format});
    // The cell of the one-date compute goes straight to cellText, with no CellColumn in between.
    return cellText(specifier, column.compute(date, models), models);
}

} // namespace ambrix
