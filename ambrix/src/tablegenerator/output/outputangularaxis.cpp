/*
 * Turns the request's axis and ring texts into one stored value function that measures an angular
 * size of a body or of a ring. The constructor hands the base an empty function and keeps the two
 * engine functions; loadConfig then picks between them and installs the real one. Loading and
 * saving share one text table, so a saved axis can be read back.
 */
#include "tablegenerator/output/outputangularaxis.h"

#include "base/fileutils.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace ambrix::tablegenerator {

namespace {

// The single list of accepted axis texts: loadConfig looks texts up in it and lists its keys in
// the error message, and textOf searches it backwards.
const std::map<std::string, Axis>& axisByText()
{
    static const std::map<std::string, Axis> table = {
        {"Equatorial", Axis::Equatorial},
        {"Polar", Axis::Polar},
        {"MajorEllipsis", Axis::MajorEllipsis},
        {"MinorEllipsis", Axis::MinorEllipsis},
    };
    return table;
}

// Scans the table by value; an Axis without an entry throws instead of saving a text that
// loadConfig would refuse.
std::string textOf(Axis axis)
{
    for (const auto& [text, value] : axisByText())
        if (value == axis)
            return text;
    throw std::logic_error("Unknown axis value in OutputAngularAxis");
}

} // namespace

OutputAngularAxis::OutputAngularAxis(std::string name, BodyFunction bodyFunction, RingFunction ringFunction)
    : OutputAngleObs(std::move(name), Function()), bodyFunction_(std::move(bodyFunction)),
      ringFunction_(std::move(ringFunction))
{
}

OutputAngularAxis::~OutputAngularAxis() = default;

void OutputAngularAxis::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    std::optional<std::string> axis;
    std::optional<std::string> ring;
    reader.get("axis", axis, "ring", ring);
    // Without the key, axis_ keeps its current value: Equatorial on a new object, the earlier
    // choice on a repeated load. ring_ is replaced either way.
    if (axis) {
        const std::map<std::string, Axis>& table = axisByText();
        const auto found = table.find(*axis);
        if (found == table.end())
            throw std::runtime_error("The value of the key 'axis' for the type: " + typeName_ +
                                     ", is unknown. Possible value are " + buildStringFromKeysMap(table));
        axis_ = found->second;
    }
    ring_ = std::move(ring);

    // The function holds its own copies of the choice and of the two engine
    // functions, so a copy of this output stays valid on its own; only
    // loadConfig changes the choice, and it installs a new function each time.
    function_ = [axisChoice = axis_, ringName = ring_, body = bodyFunction_,
                 ringOf = ringFunction_](Ambrix& engine, const VectorDates& dates, NaifIdBody target,
                                         const Observer& observer, const AppliedModel& models) {
        if (ringName && !ringName->empty())
            return ringOf(engine, dates, Ring{target, *ringName}, observer, axisChoice, models);
        return body(engine, dates, target, observer, axisChoice, models);
    };
}

void OutputAngularAxis::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("axis", textOf(axis_));
    if (ring_)
        writer.set("ring", *ring_);
}

} // namespace ambrix::tablegenerator
