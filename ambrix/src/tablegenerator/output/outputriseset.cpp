/*
 * Lists risings, settings and, on request, twilights as pairs of date and azimuth columns. The
 * configuration is read first, because it decides how many columns exist and which kinds have a
 * date format. A computation then turns the table dates into a grid, runs one engine query for the
 * requested kinds and hands the records to fileRecords, which attaches each kept event to a table
 * date. That last step stands apart from the query, so records found by a wider search can be
 * filed the same way.
 */
#include "tablegenerator/output/outputriseset.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/outputrts.h"
#include "tablegenerator/outputdate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// Eight kinds of two columns each; the first two kinds, rising and setting, fill the first four.
constexpr std::size_t kAllColumns = 16;
constexpr std::size_t kRiseSetColumns = 4;

// Only a list of exactly sixteen entries is shortened. An absent list or one of another length
// goes on unchanged to the base, which receives it as the user wrote it.
void cutToRiseSet(std::optional<std::vector<std::string>>& list)
{
    if (list && list->size() == kAllColumns)
        list->resize(kRiseSetColumns);
}

} // namespace

// Starts with the full twilight layout, which loadConfig shortens when twilight is off. Every unit
// begins as a date and the odd columns are then overwritten: for j = 2, column 4 stays the
// CivilDawn date and column 5 becomes its azimuth.
OutputRiseSet::OutputRiseSet()
    : OutputGrab(std::vector<std::string>(kAllColumns / 2 * 2, "YMDhms"), {}, {}, std::vector<int>(kAllColumns, 1))
{
    const char* kinds[] = {"Rising",           "Setting",   "CivilDawn",    "NauticalDawn",
                           "AstronomicalDawn", "CivilDusk", "NauticalDusk", "AstronomicalDusk"};
    for (std::size_t j = 0; j < kAllColumns / 2; ++j) {
        units_[2 * j + 1] = "Deg360";
        names_.push_back(std::string(kinds[j]) + "-Date");
        names_.push_back(std::string(kinds[j]) + "-Azimuth");
    }
}

OutputRiseSet::~OutputRiseSet() = default;

void OutputRiseSet::loadConfig(ConfigReader& reader)
{
    loadConfigGrab(reader);
    reader.get("twilight", twilight_);
    std::optional<std::vector<std::string>> units;
    std::optional<std::vector<std::string>> formats;
    // The two lists are read here, not by the base, because they may have to be cut before the
    // base receives them together with the resized column lists.
    reader.get("unit", units, "format", formats);
    if (!twilight_) {
        cutToRiseSet(units);
        cutToRiseSet(formats);
        units_.resize(kRiseSetColumns);
        names_.resize(kRiseSetColumns);
        formatGroupSizes_.resize(kRiseSetColumns);
    }
    disk_ = OutputRTS::loadConfigDiskLocation(reader);
    OutputBase::loadConfig(reader, std::move(units), std::move(formats));
}

void OutputRiseSet::saveConfig(ConfigWriter& writer) const
{
    OutputGrab::saveConfig(writer);
    writer.set("twilight", twilight_);
    OutputRTS::saveConfigDiskLocation(writer, disk_);
}

// Kind j owns columns 2j and 2j + 1, and only the date format at 2j decides whether it is
// searched. Without twilight, an empty format in column 2 leaves Rising alone, even if column 3
// has a format. The bound on formats_ keeps the index valid when fewer formats than kinds are
// present.
std::vector<RiseSetPhenomena> OutputRiseSet::getSearchedKinds() const
{
    std::vector<RiseSetPhenomena> kinds = {RiseSetPhenomena::Rising, RiseSetPhenomena::Setting};
    if (twilight_)
        kinds = RiseSetStatus<JulianDay<double, TT>>::getAllPhenomena();
    std::vector<RiseSetPhenomena> requested;
    for (std::size_t j = 0; j < kinds.size() && j < formats_.size() / 2; ++j)
        if (!formats_[2 * j].empty())
            requested.push_back(kinds[j]);
    return requested;
}

void OutputRiseSet::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                const Observer& observer, const AppliedModel& models,
                                VectorResultComputation& result) const
{
    const std::vector<RiseSetPhenomena> requested = getSearchedKinds();
    const VectorDates grid = generateGrab(dates);
    std::vector<RiseSetStatus<JulianDay<double, TT>>> records;
    // With nothing to search the engine is not called, but fileRecords still runs on the empty
    // records so that the columns are emitted.
    if (!requested.empty() && !grid.empty())
        records = engine.getRiseSet(grid, target, observer, requested, disk_, getAccuracy(0), models);
    fileRecords(dates, grid, records, models, result);
}

void OutputRiseSet::fileRecords(const VectorDates& dates, const VectorDates& grid,
                                const std::vector<RiseSetStatus<JulianDay<double, TT>>>& records,
                                const AppliedModel& models, VectorResultComputation& result) const
{
    // The number of columns depends on twilight alone, not on the kinds searched, so an unsearched
    // kind still yields its two columns, without events.
    const std::size_t kinds = twilight_ ? kAllColumns / 2 : kRiseSetColumns / 2;
    const std::vector<RiseSetPhenomena> searched = getSearchedKinds();
    struct Column {
        OutputDate converter;
        Unit::eUnit azimuthUnit;
        std::vector<ResultCell> dates, azimuths;
        DateIndexes rows;
    };
    std::vector<Column> columns;
    columns.reserve(kinds);
    for (std::size_t j = 0; j < kinds; ++j)
        columns.push_back(Column{OutputDate(getDateFormat(static_cast<int>(2 * j)), timeScale_),
                                 Unit::getUnitFromName(units_.at(2 * j + 1)), {}, {}, {}});
    for (const auto& record : records)
        for (const auto& [kind, events] : record.getEvents()) {
            // The events of a search shared with other outputs include kinds this one does not list.
            if (std::find(searched.begin(), searched.end(), kind) == searched.end())
                continue;
            // The enumerator's value is the column index, so RiseSetPhenomena must keep the order
            // of the names set in the constructor. The filter above has to come first: without
            // twilight there are only two entries here, and at() would throw for a dawn or dusk.
            Column& column = columns.at(static_cast<std::size_t>(kind));
            for (std::size_t r = 0; r < events.size(); ++r) {
                const JulianDay<double, TT> when = std::get<0>(events[r]);
                const auto index = fileEvent(grid, dates.size(), when);
                // r is the event's rank among those of its kind in this record. An event that
                // fileEvent gives no table date is dropped before grid is indexed.
                if (!index || !shouldKeepEvent(when, grid[*index], r))
                    continue;
                // The three lists grow together, so entry i of each describes the same event; a
                // push skipped in one would shift the others.
                column.rows.push_back(*index);
                column.dates.push_back(column.converter.compute(when, models));
                column.azimuths.push_back(angleCell(std::get<2>(events[r]).data(), column.azimuthUnit));
            }
        }
    for (Column& column : columns) {
        result.emplaceBack(column.dates, column.converter.getInvalidEntry(), column.rows, true);
        result.emplaceBackAngle(column.azimuths, column.azimuthUnit, column.rows);
    }
}

} // namespace ambrix::tablegenerator
