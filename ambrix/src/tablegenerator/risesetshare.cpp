/*
 * Finds, when built, which outputs of each part can use one search or one set of positions, then
 * hands these out as the outputs compute. The constructor fills groups_ and positions_, keyed by
 * the address of the output; compute opens the part's share if there is one and, inside it, tries
 * the group's search before turning to vcomputeobs. The outputs of a group point to one Group,
 * whose events and grid are filled by a search and cleared by the last output. The pending counts
 * expect one compute call per registered output.
 */
#include "tablegenerator/risesetshare.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/risesetmodel.h"
#include "tablegenerator/output/outputriseset.h"
#include "tablegenerator/output/outputtransit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <string>

namespace ambrix::tablegenerator {

namespace {

// What the searches of two outputs of one part share apart from their kinds.
using Signature = std::tuple<int, std::uint64_t, std::vector<std::string>, std::string, std::optional<std::string>,
                             std::optional<std::uint64_t>, std::optional<bool>>;

// None when the output's accuracy cannot be read: the output then fails by
// itself, in its turn.
std::optional<Signature> signatureOf(const OutputRiseSet& output)
{
    double accuracy = 0;
    try {
        accuracy = output.getAccuracy(0).data();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const OutputGrab::Grab& grab = output.getGrab();
    std::optional<std::uint64_t> step;
    if (grab.step)
        step = std::bit_cast<std::uint64_t>(*grab.step);
    // Bit patterns make the comparison exact: 0.0 and -0.0 count as different, and a NaN matches
    // itself.
    return Signature{static_cast<int>(output.getDisk()), std::bit_cast<std::uint64_t>(accuracy), output.getModels(),
                     output.getTimeScale(), output.getStartHour(), step, grab.firstOnly};
}

// Both parts of each date must agree in every bit, so equal instants split differently between
// date1 and date2 do not match; nor do lists of unequal length.
bool sameDates(const VectorDates& a, const VectorDates& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::bit_cast<std::uint64_t>(x.date1()) == std::bit_cast<std::uint64_t>(y.date1()) &&
               std::bit_cast<std::uint64_t>(x.date2()) == std::bit_cast<std::uint64_t>(y.date2());
    });
}

} // namespace

RiseSetShare::RiseSetShare(const ConfigTableGenerator::SingleTable& table)
{
    // An output object listed twice (in two parts, for two observers) keeps
    // its own searches.
    std::map<const OutputBase*, int> listed;
    // The count covers the whole table before any grouping: an output in parts 1 and 2 counts 2
    // and is then passed over in both.
    for (const ConfigTableGenerator::PartTable& part : table.content)
        for (const std::shared_ptr<OutputBase>& output : part.outputs)
            ++listed[output.get()];
    for (const ConfigTableGenerator::PartTable& part : table.content) {
        // Made anew for each part, so equal searches in different parts stay apart.
        std::vector<std::pair<Signature, std::shared_ptr<Group>>> groups;
        std::vector<std::pair<const OutputBase*, std::shared_ptr<Group>>> members;
        for (const std::shared_ptr<OutputBase>& output : part.outputs) {
            const auto* riseSet = dynamic_cast<const OutputRiseSet*>(output.get());
            if (riseSet == nullptr || riseSet->isCalculatedOnDateOfEvents() || listed.at(riseSet) > 1)
                continue;
            const std::vector<RiseSetPhenomena> kinds = riseSet->getSearchedKinds();
            if (kinds.empty())
                continue;
            const std::optional<Signature> signature = signatureOf(*riseSet);
            if (!signature)
                continue;
            auto found =
                std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == *signature; });
            if (found == groups.end())
                found = groups.insert(groups.end(), {*signature, std::make_shared<Group>()});
            Group& group = *found->second;
            group.kinds.insert(group.kinds.end(), kinds.begin(), kinds.end());
            ++group.pending;
            members.emplace_back(output.get(), found->second);
        }
        // The pending counts are complete only here; a group of one is left out, so its output
        // searches by itself.
        for (auto& [output, group] : members)
            if (group->pending > 1) {
                // unique drops only equal neighbours, hence the sort: kinds 2 3 and 1 3, gathered
                // as 2 3 1 3, become 1 2 3. Repeating this for the group's next member changes
                // nothing.
                std::sort(group->kinds.begin(), group->kinds.end());
                group->kinds.erase(std::unique(group->kinds.begin(), group->kinds.end()), group->kinds.end());
                groups_.emplace(output, group);
            }
        // The rise/set and transit outputs of the part, when it holds both.
        std::vector<const OutputBase*> riseSets, transits;
        for (const std::shared_ptr<OutputBase>& output : part.outputs) {
            if (output->isCalculatedOnDateOfEvents() || listed.at(output.get()) > 1)
                continue;
            if (dynamic_cast<const OutputRiseSet*>(output.get()) != nullptr)
                riseSets.push_back(output.get());
            else if (dynamic_cast<const OutputTransit*>(output.get()) != nullptr)
                transits.push_back(output.get());
        }
        if (riseSets.empty() || transits.empty())
            continue;
        const auto positions = std::make_shared<Positions>();
        positions->pending = riseSets.size() + transits.size();
        for (const std::vector<const OutputBase*>* list : {&riseSets, &transits})
            for (const OutputBase* output : *list)
                positions_.emplace(output, positions);
    }
}

bool RiseSetShare::compute(Ambrix& engine, const OutputBase& output, const VectorDates& dates,
                           const BoundDates& bounds, const Place& target, const Observer& observer,
                           const AppliedModel& models, VectorResultComputation& result)
{
    const auto found = positions_.find(&output);
    if (found == positions_.end())
        return computeGrouped(engine, output, dates, target, observer, models, result);
    Positions& positions = *found->second;
    const AppliedModel airless = models.selectAirlessModels();
    // A share serves one target, observer and set of airless models; for others a new one replaces
    // it.
    if (!positions.share || !positions.share->serves(target, observer, airless))
        positions.share = std::make_unique<AirlessPositionShare>(target, observer, airless);
    {
        // The scope lasts to the end of this block, so it is gone before the share it refers to
        // may be destroyed below.
        const AirlessPositionShare::Scope sharing(*positions.share);
        if (!computeGrouped(engine, output, dates, target, observer, models, result))
            output.vcomputeobs(engine, dates, bounds, target, observer, models, result);
    }
    if (--positions.pending == 0)
        positions.share.reset();
    return true;
}

bool RiseSetShare::computeGrouped(Ambrix& engine, const OutputBase& output, const VectorDates& dates,
                                  const Place& target, const Observer& observer, const AppliedModel& models,
                                  VectorResultComputation& result)
{
    const auto found = groups_.find(&output);
    const RiseSetModel* model = models.find<RiseSetModel>();
    // Each refusal comes before the group is touched, so the caller can still compute the output
    // in full by other means.
    if (found == groups_.end() || model == nullptr || !model->searchesEachKindAsAlone())
        return false;
    const auto& riseSet = static_cast<const OutputRiseSet&>(output);
    Group& group = *found->second;
    const VectorDates grid = riseSet.generateGrab(dates);
    std::vector<RiseSetStatus<JulianDay<double, TT>>> records;
    if (!grid.empty()) {
        if (!group.events || !sameDates(group.grid, grid)) {
            // Cleared first, so a search that throws leaves no events that a later output could
            // take for its own.
            group.events.reset();
            group.events = engine.getRiseSet(grid.front(), grid.back(), target, observer, group.kinds,
                                             riseSet.getDisk(), riseSet.getAccuracy(0), models);
            group.grid = grid;
        }
        // One record per interval between neighbouring dates: 4 dates give 3 records, one date
        // gives none. The test above keeps an empty grid from wrapping the subtraction.
        records.resize(grid.size() - 1);
        Ambrix::getPhenomenaStatus(grid, *group.events, records);
    }
    // Also called for an empty grid, with no records, and the output is counted down all the same.
    riseSet.fileRecords(dates, grid, records, models, result);
    if (--group.pending == 0) {
        group.events.reset();
        group.grid.clear();
    }
    return true;
}

} // namespace ambrix::tablegenerator
