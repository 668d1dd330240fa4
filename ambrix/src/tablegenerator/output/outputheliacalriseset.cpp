/*
 * Sorts the heliacal phenomena of one target into four date columns, one per kind. The engine
 * returns a single mixed list; each entry is routed by its kind to a column, filed under a table
 * date with the grab helpers, and formatted by that column's own converter. The columns are
 * appended only after the whole list has been handled.
 */
#include "tablegenerator/output/outputheliacalriseset.h"

#include "engine/ambrix.h"
#include "phenomena/heliacalriseset.h"
#include "tablegenerator/outputdate.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// The column of each kind (0 morning rising, 1 evening rising, 2 morning
// setting, 3 evening setting).
constexpr std::array<std::size_t, 4> kColumnOfKind = {0, 2, 1, 3};

} // namespace

OutputHeliacalRiseSet::OutputHeliacalRiseSet()
    : OutputGrab(std::vector<std::string>(4, "YMDhms"), {},
                 {"Heliacal-Apparent-Morning-Rising", "Heliacal-Apparent-Morning-Setting",
                  "Heliacal-Apparent-Evening-Rising", "Heliacal-Apparent-Evening-Setting"},
                 {1, 1, 1, 1})
{
}

OutputHeliacalRiseSet::~OutputHeliacalRiseSet() = default;

void OutputHeliacalRiseSet::loadConfig(ConfigReader& reader)
{
    // The base overload called below does not go through OutputGrab::loadConfig, so "grabEvent"
    // has to be read here or its step would be ignored.
    loadConfigGrab(reader);
    std::optional<std::vector<std::string>> units;
    std::optional<std::vector<std::string>> formats;
    reader.get("unit", units, "format", formats);
    OutputBase::loadConfig(reader, std::move(units), std::move(formats));
}

void OutputHeliacalRiseSet::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                        Place target, const Observer& observer, const AppliedModel& models,
                                        VectorResultComputation& result) const
{
    const VectorDates grid = generateGrab(dates);
    const auto phenomena =
        engine.getHeliacalRiseSet(bounds.first, bounds.second, target, observer, engine, getAccuracy(0), models);
    // Each column carries its own row indexes because the kinds occur on different dates and in
    // different numbers; cells and rows must grow together.
    struct Column {
        OutputDate converter;
        std::vector<ResultCell> cells;
        DateIndexes rows;
    };
    std::vector<Column> columns;
    for (int c = 0; c < 4; ++c)
        columns.push_back(Column{OutputDate(getDateFormat(c), timeScale_), {}, {}});
    for (const auto& [when, kind] : phenomena) {
        // Kind 1, evening rising, goes to column 2, since the headers put both morning columns
        // first. A kind above 3 makes at() throw rather than land in a wrong column.
        Column& column = columns.at(kColumnOfKind.at(static_cast<std::size_t>(kind)));
        const auto index = fileEvent(grid, dates.size(), when);
        // The index test must stay first, because the second operand dereferences it. The rank is
        // fixed at 0, so only the step window can drop an event here.
        if (!index || !shouldKeepEvent(when, grid[*index], 0))
            continue;
        column.rows.push_back(*index);
        column.cells.push_back(column.converter.compute(when, models));
    }
    // A column without any event is appended too, which keeps the four results in step with the
    // four headers.
    for (Column& column : columns)
        result.emplaceBack(column.cells, column.converter.getInvalidEntry(), column.rows, true);
}

} // namespace ambrix::tablegenerator
