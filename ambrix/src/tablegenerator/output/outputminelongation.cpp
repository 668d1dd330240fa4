/*
 * Lists the elongation minima of a target that may be a body or another kind of place, as table
 * rows or as a structured array. Both entry points go through search with the same arguments, so
 * they report the same events and differ only in layout. Wherever the kind of target matters,
 * std::get_if is asked for a body: null means another place, which is written as the text from
 * targetText instead of a numeric code.
 */
#include "tablegenerator/output/outputminelongation.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"
#include "tablegenerator/structuredwriter.h"

#include <sstream>
#include <variant>

namespace ambrix::tablegenerator {

OutputMinElongation::OutputMinElongation()
    : OutputReference({"YMDhms", "Integer", "String", "Deg"}, {}, {"Date", "Body", "Phenomena", "Elongation"})
{
    formatGroupSizes_ = {1, 1, 1, 1};
    // The table form reads its angle unit from units_; these entries are keyed by the names
    // "angle" and "date" that generateJson passes.
    mapUnit_ = {{"angle", "Deg180"}, {"date", "Iso8601"}};
}

OutputMinElongation::~OutputMinElongation() = default;

std::string OutputMinElongation::targetText(Ambrix& engine, const Place& target)
{
    // A star is caught before the general case, which would stream the place's printed form
    // instead of the single word. The engine is needed for the star name only.
    if (const StarId* star = std::get_if<StarId>(&target.getPlace()))
        return generateStarNameSingleWord(engine, *star);
    std::ostringstream text;
    text << target;
    return text.str();
}

OutputMinElongation::Events OutputMinElongation::search(Ambrix& engine, const BoundDates& bounds,
                                                        const Place& target, const Observer& observer,
                                                        const AppliedModel& models) const
{
    const NaifIdBody* body = std::get_if<NaifIdBody>(&target.getPlace());
    // The null test has to stay first: it guards the dereference, and a target that is not a body
    // falls to the daily step.
    const double step = body != nullptr && Ambrix::isSatelliteOfPlanet(*body, NaifIdBody(reference_)) ? 0.05 : 1.0;
    return engine.getElongationPhenomena(bounds.first, bounds.second, target, Place(NaifIdBody(reference_)), observer,
                                         {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(step, Day()),
                                         getAccuracy(0), models);
}

void OutputMinElongation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                      Place target, const Observer& observer, const AppliedModel& models,
                                      VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    const NaifIdBody* body = std::get_if<NaifIdBody>(&target.getPlace());
    // Made once before the loop, as the target is the same for each event. The string alternative
    // is named explicitly, so the cell holds text here and a body code otherwise.
    const ResultCell targetCell = body != nullptr
                                      ? bodyCell(*body)
                                      : ResultCell(std::in_place_type<std::string>, targetText(engine, target));
    const Events events = search(engine, bounds, target, observer, models);
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> elongations;
    // The kind is not looked at: search asks for minima only, so the phenomenon text is fixed.
    for (const auto& [date, kind, elongation] : events) {
        rows.add(date, targetCell, "MinimalElongation", models);
        elongations.emplace_back(angleIn(elongation.data(), Unit::eUnit::Deg, unit));
    }
    rows.appendColumns(result);
    result.emplaceBackAngle(elongations, unit, rows.indexes());
    rows.publish(result);
}

void OutputMinElongation::generateobsStructured(Ambrix& engine, const VectorDates&, const BoundDates& bounds,
                                                Place target, const Observer& observer, const AppliedModel& models,
                                                StructuredWriter& writer) const
{
    const Events events = search(engine, bounds, target, observer, models);
    ConfigWriter value;
    generateJson(writer.options, engine, models, events, value, target);
    writer.writer.set("elongation", value);
}

void OutputMinElongation::generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine,
                                       const AppliedModel& models, const Events& events, ConfigWriter& value,
                                       const Place& target) const
{
    const NaifIdBody* body = std::get_if<NaifIdBody>(&target.getPlace());
    // Left empty for a body, whose code is written instead; otherwise the name is looked up once,
    // not per event.
    const std::string text = body != nullptr ? std::string() : targetText(engine, target);
    std::vector<ConfigWriter> objects;
    objects.reserve(events.size());
    for (const auto& [date, kind, elongation] : events) {
        ConfigWriter object;
        generateJsonDate(object, options, "date", "date", date, engine, models);
        // Source and target unit are both degrees, so the value is handed over unscaled and the
        // table's column unit in units_ has no effect here.
        generateJsonAngle(object, options, "angle", "angle", angleIn(elongation.data(), Unit::eUnit::Deg,
                                                                     Unit::eUnit::Deg));
        // "secondBody" is a number for a body and a string for another place, so a reader of the
        // output must accept both.
        if (body != nullptr)
            object.set("secondBody", static_cast<int>(*body));
        else
            object.set("secondBody", text);
        object.set("firstBody", static_cast<int>(reference_));
        objects.push_back(std::move(object));
    }
    value.set(objects);
}

} // namespace ambrix::tablegenerator
