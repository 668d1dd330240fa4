/*
 * Finds the risings, upper transits and settings of a target in one combined engine call and files
 * them in three slots, each a date column followed by an angle column. Slot s covers columns 2s
 * and 2s + 1. Both kinds of record pass through the same filing step, which picks the table date,
 * applies the filters and appends to the slot's parallel lists. The helpers for the disk location
 * are static and keep no state, so other outputs can read and write the same key.
 */
#include "tablegenerator/output/outputrts.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/outputdate.h"
#include "units/anglereduction.h"
#include "units/texthelpers.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// One table serves reading, writing and the error text. Being a std::map, it is sorted by name,
// which is why the message lists Center before UpperLimb.
const std::map<std::string, RiseSetDisk>& diskNames()
{
    static const std::map<std::string, RiseSetDisk> names = {{"UpperLimb", RiseSetDisk::UpperLimb},
                                                             {"Center", RiseSetDisk::Center}};
    return names;
}

constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

OutputRTS::OutputRTS()
    : OutputGrab({"YMDhms", "Deg360", "YMDhms", "Deg180", "YMDhms", "Deg360"}, {},
                 {"Rising-Date", "Rising-Azimuth", "UpperTransit-Date", "UpperTransit-Elevation", "Setting-Date",
                  "Setting-Azimuth"},
                 {1, 1, 1, 1, 1, 1})
{
}

OutputRTS::~OutputRTS() = default;

RiseSetDisk OutputRTS::loadConfigDiskLocation(ConfigReader& reader)
{
    std::string name;
    reader.get("diskLocation", name);
    const auto found = diskNames().find(name);
    if (found == diskNames().end())
        throw std::runtime_error("Possible values for 'diskLocation' are : " + buildStringFromKeysMap(diskNames()));
    return found->second;
}

void OutputRTS::saveConfigDiskLocation(ConfigWriter& writer, RiseSetDisk disk)
{
    // Reverse lookup by value; the first match is written. The throw below is reached only for a
    // disk that has no name in the table.
    for (const auto& [name, value] : diskNames())
        if (value == disk) {
            writer.set("diskLocation", name);
            return;
        }
    throw std::out_of_range("diskLocation");
}

void OutputRTS::loadConfig(ConfigReader& reader)
{
    loadConfigGrab(reader);
    disk_ = loadConfigDiskLocation(reader);
    OutputBase::loadConfig(reader);
    reader.getSingle("refractionAtTransit", refractionAtTransit_);
    reader.getSingle("transitOnlyAboveHorizon", transitOnlyAboveHorizon_);
}

void OutputRTS::saveConfig(ConfigWriter& writer) const
{
    OutputGrab::saveConfig(writer);
    saveConfigDiskLocation(writer, disk_);
    writer.set("refractionAtTransit", refractionAtTransit_, "transitOnlyAboveHorizon", transitOnlyAboveHorizon_);
}

void OutputRTS::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                            const Observer& observer, const AppliedModel& models,
                            VectorResultComputation& result) const
{
    const std::array<Unit::eUnit, 3> angleUnits = {Unit::getUnitFromName(units_.at(1)),
                                                   Unit::getUnitFromName(units_.at(3)),
                                                   Unit::getUnitFromName(units_.at(5))};
    std::vector<RiseSetPhenomena> kinds;
    // Rising is left out only when both its formats are empty, so an azimuth column alone still
    // triggers the search. OutputRiseSet differs: there the date format alone decides.
    if (!(formats_.at(0).empty() && formats_.at(1).empty()))
        kinds.push_back(RiseSetPhenomena::Rising);
    if (!(formats_.at(4).empty() && formats_.at(5).empty()))
        kinds.push_back(RiseSetPhenomena::Setting);

    const VectorDates grid = generateGrab(dates);
    // The rise/set and transit searches together: they sample the same
    // airless positions, their work in one pool.
    const AppliedModel transitModels = refractionAtTransit_ ? models : models.selectAirlessModels();
    // Stays empty when the grid is empty, and the six columns are then emitted without events. The
    // transit search takes its accuracy from column 2, while rising and setting share that of
    // column 0.
    Ambrix::RiseTransitSetStatus found;
    if (!grid.empty())
        found = engine.getRiseTransitSet(grid, target, observer, kinds, disk_, getAccuracy(0), getAccuracy(2), models,
                                         transitModels);
    const std::vector<RiseSetStatus<JulianDay<double, TT>>>& riseSet = found.riseSet;
    const std::vector<TransitStatus<JulianDay<double, TT>>>& transits = found.transits;

    // Columns 0-1 rising, 2-3 transit, 4-5 setting.
    const std::array<OutputDate, 3> converters = {OutputDate(getDateFormat(0), timeScale_),
                                                  OutputDate(getDateFormat(2), timeScale_),
                                                  OutputDate(getDateFormat(4), timeScale_)};
    std::array<std::vector<ResultCell>, 3> dateCells, angleCells;
    std::array<DateIndexes, 3> rows;
    // Files one event in its slot, or drops it. rank is the event's position within its record and
    // kind, counted before any filter: if the transit of rank 0 lies below the horizon, the next
    // one is still tested with rank 1 and does not take its place.
    const auto file = [&](std::size_t slot, const auto& event, unsigned long long rank, bool aboveHorizonTest) {
        const JulianDay<double, TT> when = std::get<0>(event);
        const auto index = fileEvent(grid, dates.size(), when);
        if (!index || !shouldKeepEvent(when, grid[*index], rank))
            return;
        // The third element is the slot's angle in radians: an azimuth for rising and setting, an
        // elevation for transits.
        const double radians = std::get<2>(event).data();
        if (aboveHorizonTest) {
            // The reduction makes the sign meaningful for an elevation given as a positive turn:
            // 6.1087 radians is about 350 degrees, which reduces to -10, so the transit is
            // dropped. Exactly 0 is kept. The cell itself is built from the unreduced radians.
            if (reduceIntoCenteredRange(radians * kDegreesPerRadian, 360.0) < 0.0)
                return;
        }
        rows[slot].push_back(*index);
        // The date is converted with the full models, also for a transit searched with the airless
        // ones.
        dateCells[slot].push_back(converters[slot].compute(when, models));
        angleCells[slot].push_back(angleCell(radians, angleUnits[slot]));
    };
    for (const auto& record : riseSet)
        for (const auto& [kind, events] : record.getEvents()) {
            // Everything that is not Rising lands in the setting columns. This holds because only
            // Rising and Setting are ever put in kinds; a further kind would need its own slot.
            const std::size_t slot = kind == RiseSetPhenomena::Rising ? 0 : 2;
            for (std::size_t r = 0; r < events.size(); ++r)
                file(slot, events[r], r, false);
        }
    // The kind of a transit is not looked at: whatever this search returns goes to slot 1, the
    // only one subject to the horizon test.
    for (const auto& record : transits)
        for (const auto& [kind, events] : record.getEvents())
            for (std::size_t r = 0; r < events.size(); ++r)
                file(1, events[r], r, transitOnlyAboveHorizon_);

    // The slots must be emitted in this order, date before angle, to match the column names given
    // to the constructor.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        result.emplaceBack(dateCells[slot], converters[slot].getInvalidEntry(), rows[slot], true);
        result.emplaceBackAngle(angleCells[slot], angleUnits[slot], rows[slot]);
    }
}

} // namespace ambrix::tablegenerator
