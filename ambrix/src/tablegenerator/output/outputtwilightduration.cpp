/*
 * Asks the engine for the lengths of the Sun's twilights over the span of the grab grid and sorts
 * them into six columns, one per twilight kind. The column formats decide which kinds are
 * searched. The returned list mixes the kinds, so it is scanned once per column, and an event
 * reaches the table when fileEvent finds it a row and shouldKeepEvent accepts it.
 */
#include "tablegenerator/output/outputtwilightduration.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/outputrts.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// The kind of each column, through the night.
constexpr std::array<RiseSetPhenomena, 6> kColumnKinds = {
    RiseSetPhenomena::AstronomicalDawn, RiseSetPhenomena::NauticalDawn, RiseSetPhenomena::CivilDawn,
    RiseSetPhenomena::CivilDusk,        RiseSetPhenomena::NauticalDusk, RiseSetPhenomena::AstronomicalDusk};

} // namespace

// The names must stay in the order of kColumnKinds, because vcomputeobs pairs column n with kind
// n.
OutputTwilightDuration::OutputTwilightDuration()
    : OutputGrab(std::vector<std::string>(6, "Minute"), {},
                 {"TwilightDuration-AstronomicalDawn", "TwilightDuration-NauticalDawn", "TwilightDuration-CivilDawn",
                  "TwilightDuration-CivilDusk", "TwilightDuration-NauticalDusk",
                  "TwilightDuration-AstronomicalDusk"},
                 std::vector<int>(6, 1))
{
}

OutputTwilightDuration::~OutputTwilightDuration() = default;

void OutputTwilightDuration::loadConfig(ConfigReader& reader)
{
    OutputGrab::loadConfig(reader);
    disk_ = OutputRTS::loadConfigDiskLocation(reader);
}

void OutputTwilightDuration::saveConfig(ConfigWriter& writer) const
{
    OutputGrab::saveConfig(writer);
    OutputRTS::saveConfigDiskLocation(writer, disk_);
}

void OutputTwilightDuration::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&,
                                         NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                         VectorResultComputation& result) const
{
    // 10 is the NAIF code of the Sun; the test comes before the search, so nothing is appended for
    // another body.
    if (target.getCode() != 10)
        throw std::runtime_error("Twilight could be only computed for the Sun");
    std::vector<RiseSetPhenomena> requested;
    for (std::size_t n = 0; n < kColumnKinds.size(); ++n)
        if (!formats_.at(n).empty())
            requested.push_back(kColumnKinds[n]);
    const VectorDates grid = generateGrab(dates);
    std::vector<std::tuple<JulianDay<double, TT>, RiseSetPhenomena, ScalarQuantity<double, Minute>>> durations;
    // front() and back() need a non-empty grid. When the grid is empty or no kind is requested,
    // durations stays empty and the loop below still appends six columns without cells.
    if (!requested.empty() && !grid.empty())
        durations = engine.getTwilightDuration(grid.front(), grid.back(), observer, requested, disk_, getAccuracy(0),
                                               models);
    for (std::size_t n = 0; n < kColumnKinds.size(); ++n) {
        const Unit::eUnit unit = Unit::getUnitFromName(units_.at(n));
        std::vector<ResultCell> cells;
        DateIndexes rows;
        for (const auto& [when, kind, minutes] : durations) {
            if (kind != kColumnKinds[n])
                continue;
            const auto index = fileEvent(grid, dates.size(), when);
            if (!index || !shouldKeepEvent(when, grid[*index], 0))
                continue;
            // Row and cell are pushed together, so that rows[i] remains the row of cells[i].
            rows.push_back(*index);
            // The engine's values are in minutes: in a column whose unit is "Hour", 90 minutes
            // become 1.5.
            cells.emplace_back(std::in_place_type<ElapsedTime<double>>,
                               ElapsedTime<double>(ElapsedTime<double>::value_type(minutes.data()),
                                                   UnitElapsedTime(Unit::eUnit::Minute))
                                   .convertTo(unit));
        }
        result.emplaceBackElapsedTime(cells, unit, rows);
    }
}

} // namespace ambrix::tablegenerator
