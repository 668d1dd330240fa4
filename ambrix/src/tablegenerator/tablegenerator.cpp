#include "tablegenerator/tablegenerator.h"

#include "base/exceptions.h"
#include "engine/ambrix.h"
#include "tablegenerator/aliasmodels.h"
#include "tablegenerator/generatorbase.h"
#include "tablegenerator/generatorvectordate.h"
#include "tablegenerator/indexedresult.h"
#include "tablegenerator/outputdate.h"
#include "tablegenerator/risesetshare.h"
#include "tablegenerator/tablememoryestimate.h"
#include "timescale/modelfamilies.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace ambrix {

using namespace tablegenerator;

TableGenerator::Result TableGenerator::compute(Ambrix& engine, ConfigReader& reader)
{
    NullOstream diagnostics;
    return compute(engine, reader, diagnostics);
}

TableGenerator::Result TableGenerator::compute(Ambrix& engine, ConfigReader& reader, std::ostream& diagnostics)
{
    // The decoded request is this call's own: its defaults are filled in place
    // (no copy of a long list of dates).
    ConfigTableGenerator request;
    reader >> request;
    GeneratorBase::setDefaultsForOutput(request);
    return computeInitializedTable(engine, request, diagnostics);
}

TableGenerator::Result TableGenerator::compute(Ambrix& engine, const ConfigTableGenerator& request,
                                               std::ostream& diagnostics)
{
    ConfigTableGenerator copy = request;
    GeneratorBase::setDefaultsForOutput(copy);
    return computeInitializedTable(engine, copy, diagnostics);
}

namespace {

// Appends the output's format groups, units and names (their checks come
// before anything is computed) and returns the number of its result columns.
std::size_t appendLists(const OutputBase& output, TableGenerator::Result& result)
{
    std::vector<std::vector<std::string>> formats;
    output.vgetFormat(formats);
    std::vector<std::string> units;
    output.vgetUnit(units);
    std::vector<std::string> names;
    output.vgetName(names);
    result.formats.insert(result.formats.end(), formats.begin(), formats.end());
    result.units.insert(result.units.end(), units.begin(), units.end());
    result.names.insert(result.names.end(), names.begin(), names.end());
    return formats.size();
}

// Whether two model sets turn date texts into the same TT dates: the same
// time-scale models (a list of dates depends on nothing else of the set).
bool sameDateModels(const AppliedModel& a, const AppliedModel& b)
{
    return a.find<TAImUTCModel>() == b.find<TAImUTCModel>() &&
           a.find<GeocentricTTmTDBModel>() == b.find<GeocentricTTmTDBModel>() &&
           a.find<UT1mTTModel>() == b.find<UT1mTTModel>() && a.find<TimeZoneModel>() == b.find<TimeZoneModel>();
}

} // namespace

TableGenerator::Result TableGenerator::computeInitializedTable(Ambrix& engine, const ConfigTableGenerator& request,
                                                               std::ostream& diagnostics)
{
    IndexedResult table;
    Result& result = table.result;
    VectorResultComputation& computation = table.computation;

    result.modelNames = expandAppliedModels(request.models, std::nullopt);
    result.appliedModel = AppliedModel(engine.getModels(result.modelNames));

    // A table the machine cannot hold is refused before its dates are made
    // when the request tells their number, else before any output computes.
    const std::uint64_t columns = TableMemoryEstimate::resultColumns(request);
    const std::uint64_t memoryLimit = TableMemoryEstimate::machineBytes();
    if (const std::optional<std::uint64_t> announced = TableMemoryEstimate::announcedRows(request.configDate))
        TableMemoryEstimate::check(*announced, columns, memoryLimit);

    GeneratorVectorDate generator;
    generator.parallelPolicy = engine.getParallelPolicy();
    const std::string& dateTimeScale = request.configDate.getTimeScale();
    const GeneratorVectorDate::BoundDates rowBounds =
        generator.getVectorBoundDates(request.configDate, dateTimeScale, result.appliedModel);
    const VectorDates& rowDates = std::get<0>(rowBounds);
    result.firstDayHours = generator.firstDayHours;
    if (rowDates.empty())
        throw std::runtime_error("The list of dates of the table is empty");
    TableMemoryEstimate::check(rowDates.size(), columns, memoryLimit);

    const std::optional<std::string>& formatDate = request.outputFormat.formatDate;
    result.hasDateColumn = !(formatDate && formatDate->empty());
    if (result.hasDateColumn) {
        const OutputDate dateColumn(request.outputFormat, dateTimeScale);
        dateColumn.vcompute(engine, rowDates, BoundDates(rowDates.front(), rowDates.back()), result.appliedModel,
                            computation);
        appendLists(dateColumn, result);
        result.timeScales.push_back(dateTimeScale);
        result.types.push_back(request.outputFormat.date);
    }

    // The row-date indexes of the event column that recorded the dates of events.
    std::optional<DateIndexes> eventIndexes;
    // The rise/set searches the outputs of one part share.
    RiseSetShare riseSets(request.table);

    const auto step = [&](std::optional<Place> target, const Observer& observer, const OutputBase& output) {
        const AppliedModel models = getAppliedModels(engine, request.models, output);
        const std::optional<std::string> startHour = output.getStartHour();
        // The rows' own list where the output reads the request's dates the same way.
        auto [dates, first, end] =
            !startHour && output.getTimeScale() == dateTimeScale && sameDateModels(models, result.appliedModel)
                ? rowBounds
                : generator.getVectorBoundDates(request.configDate, output.getTimeScale(), models, startHour);
        const std::size_t groups = appendLists(output, result);
        result.timeScales.insert(result.timeScales.end(), groups, output.getTimeScale());

        const bool onEvents = output.isCalculatedOnDateOfEvents() && computation.datesOfEventsSet;
        if (onEvents)
            dates = computation.datesOfEvents;
        const bool eventsBefore = computation.datesOfEventsSet;
        const std::size_t columnsBefore = computation.columns.size();

        const BoundDates bounds(first, end);
        if (target) {
            if (!riseSets.compute(engine, output, dates, bounds, *target, observer, models, computation))
                output.vcomputeobs(engine, dates, bounds, *target, observer, models, computation);
        } else {
            output.vcompute(engine, dates, bounds, models, computation);
        }

        const std::size_t appended = computation.columns.size() - columnsBefore;
        if (appended != groups)
            throw internalError("the output '" + output.getTypeName() + "' appended " + std::to_string(appended) +
                                " result columns for " + std::to_string(groups) + " format groups");
        if (!eventsBefore && computation.datesOfEventsSet)
            for (std::size_t k = columnsBefore; k < computation.columns.size() && !eventIndexes; ++k)
                if (computation.columns[k].dateIndexes)
                    eventIndexes = computation.columns[k].dateIndexes;
        // Values computed on the dates of events go to the rows of those events.
        if (onEvents && result.hasDateColumn && eventIndexes)
            for (std::size_t k = columnsBefore; k < computation.columns.size(); ++k) {
                ResultComputation& column = computation.columns[k];
                if (!column.dateIndexes && column.cells.size() == eventIndexes->size())
                    column.dateIndexes = eventIndexes;
            }
        result.types.insert(result.types.end(), groups, output.getTypeName());
    };
    GeneratorBase::processTable(request.table, step, diagnostics);

    if (result.hasDateColumn)
        table.scatter(request.outputFormat.skipEmptyLine.value_or(false), rowDates.size());
    else
        table.safeMove();
    return std::move(table.result);
}

} // namespace ambrix
