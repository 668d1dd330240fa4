/*
 * Fills one column with the Moon's age at each table date. loadConfig keeps the optional rounding
 * name as plain text; vcomputeobs turns it into a function through getRoundFunc once the unit,
 * target and observer have passed their checks, then asks the engine for the age at each date and
 * rounds it if there is a function. An unknown name is therefore reported on computing, not on
 * loading.
 */
#include "tablegenerator/output/outputmoonage.h"

#include "engine/ambrix.h"
#include "units/texthelpers.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace ambrix::tablegenerator {

OutputMoonAge::OutputMoonAge() : OutputObserver({"Day"}, {"%10.5fN"}, {"MoonAge"}) {}

OutputMoonAge::~OutputMoonAge() = default;

void OutputMoonAge::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    reader.getSingle("round", round_);
}

void OutputMoonAge::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    // Written only if it was given, so a configuration without the key is saved without it.
    if (round_)
        writer.set("round", *round_);
}

ScalarQuantity<double, Day> OutputMoonAge::roundNone(ScalarQuantity<double, Day> age) { return age; }

ScalarQuantity<double, Day> OutputMoonAge::roundPlusOne(ScalarQuantity<double, Day> age)
{
    // Rounds up first, then adds one: 3.2 gives 4 + 1 = 5, while a whole 3.0 stays at 3 and gives
    // 4.
    return ScalarQuantity<double, Day>(std::ceil(age.data()) + 1.0, Day());
}

OutputMoonAge::RoundFunction OutputMoonAge::getRoundFunc() const
{
    // The empty function means no rounding; vcomputeobs tests for it before the call, as calling
    // it would throw.
    if (!round_)
        return {};
    const std::map<std::string, RoundFunction> table = {{"none", &roundNone}, {"plusone", &roundPlusOne}};
    const auto found = table.find(*round_);
    if (found == table.end())
        throw std::runtime_error("The value of the key 'round' for the type: " + typeName_ +
                                 ", is unknown. Possible value are " + buildStringFromKeysMap(table));
    return found->second;
}

void OutputMoonAge::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                const Observer& observer, const AppliedModel& models,
                                VectorResultComputation& result) const
{
    if (Unit::getUnitFromName(units_.at(0)) != Unit::eUnit::Day)
        throw std::runtime_error("The unit for the Age of the Moon must be in day");
    if (target != 301)
        throw std::runtime_error("The target for the Age of the Moon should be 301 (Moon)");
    if (observer.getPlace().getNaifIdBody() != 399)
        throw std::runtime_error("The observer for the Age of the Moon should be 399 (Earth)");
    // Resolved before the loop, so an unknown name fails even for an empty list of dates.
    const RoundFunction round = getRoundFunc();
    // The accuracy is in seconds and the engine takes days: the default of 1 s becomes 1 / 86400,
    // about 0.0000116 day.
    const ScalarQuantity<double, Day> tolerance(requestedAccuracy_.value_or(1.0) / 86400.0, Day());
    std::vector<ResultCell> cells;
    cells.reserve(dates.size());
    for (const JulianDay<double, TT>& date : dates) {
        ScalarQuantity<double, Day> age = engine.getMoonAge(date, tolerance, models);
        if (round)
            age = round(age);
        cells.emplace_back(std::in_place_type<ElapsedTime<double>>,
                           ElapsedTime<double>::value_type(age.data()), UnitElapsedTime(Unit::eUnit::Day));
    }
    const ResultCell invalid(std::in_place_type<ElapsedTime<double>>,
                             ElapsedTime<double>::value_type(std::numeric_limits<double>::quiet_NaN()),
                             UnitElapsedTime(Unit::eUnit::Day));
    result.emplaceBack(cells, invalid, std::nullopt, true);
}

} // namespace ambrix::tablegenerator
