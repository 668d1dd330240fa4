/*
 * Holds the settings and the date arithmetic shared by outputs that attach events to table dates.
 * A caller first extends its dates with generateGrab, then uses fileEvent to find the row of an
 * event, and last asks shouldKeepEvent whether the event lies within the window and rank allowed
 * for that row. The settings are read once from the configuration and are only read during
 * computation.
 */
#include "tablegenerator/output/outputgrab.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Days from a to b on the two parts (whole days, then fractions).
double daysBetween(JulianDay<double, TT> a, JulianDay<double, TT> b)
{
    // Subtracting like parts first keeps the small fractions from being rounded against large day
    // numbers: (2451545, 0.75) to (2451546, 0.25) gives 1 - 0.5 = 0.5.
    return (b.date1() - a.date1()) + (b.date2() - a.date2());
}

std::runtime_error badStep(double step)
{
    std::ostringstream text;
    // Seventeen significant digits identify a double exactly, so a tiny negative step is not shown
    // as a rounded value.
    text.precision(17);
    text << "'grabEvent.step' must be a finite number of days not below 0 (received : " << step << ")";
    return std::runtime_error(text.str());
}

} // namespace

ConfigReader& operator>>(ConfigReader& reader, OutputGrab::Grab& grab)
{
    reader.get("step", grab.step, "firstOnly", grab.firstOnly);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const OutputGrab::Grab& grab)
{
    writer.set("step", grab.step, "firstOnly", grab.firstOnly);
    return writer;
}

OutputGrab::~OutputGrab() = default;

void OutputGrab::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    loadConfigGrab(reader);
}

void OutputGrab::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("grabEvent", grab_);
}

void OutputGrab::loadConfigGrab(ConfigReader& reader)
{
    // Reading into a local means that a rejected step leaves grab_ as it was.
    std::optional<Grab> read;
    reader.get("grabEvent", read);
    if (!read)
        return;
    // A negative step would make the grab list descend and misfile every event.
    if (read->step && !(std::isfinite(*read->step) && *read->step >= 0.0))
        throw badStep(*read->step);
    // The whole struct is replaced, not merged: an object holding only "step" also clears a
    // "firstOnly" set earlier.
    grab_ = *read;
}

VectorDates OutputGrab::generateGrab(const VectorDates& dates) const
{
    if (dates.empty())
        return {};
    VectorDates grid = dates;
    const JulianDay<double, TT> last = dates.back();
    double spacing = 1.0;
    if (grab_.step)
        spacing = *grab_.step;
    else if (dates.size() > 1)
        spacing = daysBetween(dates[dates.size() - 2], last);
    // For dates at days 0, 1 and 3 without "step" the spacing is 2 and day 5 is appended; with a
    // step of 0.5 it is day 3.5.
    grid.push_back(last + ScalarQuantity<double, Day>(spacing, Day()));
    return grid;
}

bool OutputGrab::shouldKeepEvent(JulianDay<double, TT> event, JulianDay<double, TT> date,
                                 unsigned long long rank) const
{
    // Only the far end is tested, so the caller must already have filed the event under the right
    // date. With a step of 0.5, an event 0.5 day later stays and one 0.6 day later goes.
    if (grab_.step && daysBetween(date, event) > *grab_.step)
        return false;
    if (grab_.firstOnly)
        return !(rank > 0 && *grab_.firstOnly);
    return true;
}

ResultCell OutputGrab::angleCell(double radians, Unit::eUnit unit)
{
    const Angle<double> angle(Angle<double>::value_type(std::in_place_index<0>, radians), UnitAngle(Unit::eUnit::Rad));
    return ResultCell(std::in_place_type<Angle<double>>, angle.convertTo(unit));
}

std::optional<std::uint64_t> OutputGrab::fileEvent(const VectorDates& grid, std::size_t count,
                                                   JulianDay<double, TT> event)
{
    const std::int64_t index = findIndexOfTime(grid, event);
    // This must come before the unsigned cast below, where a negative index would turn into a huge
    // one and throw instead of dropping the event.
    if (index < 0)
        return std::nullopt;
    // With three table dates and a grid of four, an event between the last table date and the
    // appended one gets index 2 and is filed; one beyond the appended date gets index 3 and
    // throws.
    if (static_cast<std::uint64_t>(index) >= count)
        throw std::out_of_range("event after the last table date");
    return static_cast<std::uint64_t>(index);
}

} // namespace ambrix::tablegenerator
