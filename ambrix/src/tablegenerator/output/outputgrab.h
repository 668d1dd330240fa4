// The base of the outputs that grab the events following each table date
// (rise and set, rise/transit/set, transits, twilight durations, heliacal
// phenomena), and the filing shared by every event output.
//
// "grabEvent" (optional object, taken whole from the highest layer holding it):
//   "step" (number, days): the window after each date in which events are kept
//     and the distance of the date appended after the last one; negative or not
//     finite: std::runtime_error "'grabEvent.step' must be a finite number of
//     days not below 0 (received : <step>)" while the output is read;
//   "firstOnly" (bool): true keeps only the first event of each kind of a date.
// Wrong JSON types fail with the reader's type message.
//
// An event is filed under the last table date strictly before it
// (OutputBase::findIndexOfTime; one exactly at the first date goes under date
// 0, one before it is dropped). Outputs keep no state between computations.
#pragma once

#include "tablegenerator/outputobserver.h"

#include <cstdint>
#include <optional>

namespace ambrix::tablegenerator {

class OutputGrab : public OutputObserver {
public:
    struct Grab {
        std::optional<double> step; // days
        std::optional<bool> firstOnly;
    };

    using OutputObserver::OutputObserver;
    ~OutputGrab() override;

    // The common keys, then "grabEvent".
    void loadConfig(ConfigReader& reader) override;
    // The common keys, then "grabEvent" (an empty object when nothing is set).
    void saveConfig(ConfigWriter& writer) const override;

    // Reads "grabEvent" alone; without it the settings are unchanged.
    void loadConfigGrab(ConfigReader& reader);

    // The dates with one more appended: last + step when "step" is set, else
    // last + 1 day for one date, else last + (last - previous). Empty stays empty.
    VectorDates generateGrab(const VectorDates& dates) const;

    // Whether an event filed under date, the rank-th of its kind there (0 for
    // the first), is kept: dropped beyond "step" days after date (exactly step
    // passes), then dropped when "firstOnly" is true and rank > 0.
    bool shouldKeepEvent(JulianDay<double, TT> event, JulianDay<double, TT> date, unsigned long long rank) const;

    const Grab& getGrab() const { return grab_; }

    // The row-date index of an event among the requested dates (count of them,
    // first entries of grid): nullopt for an event before the first date;
    // std::out_of_range "event after the last table date" past the count.
    static std::optional<std::uint64_t> fileEvent(const VectorDates& grid, std::size_t count,
                                                  JulianDay<double, TT> event);

protected:
    // An angle cell: radians converted to unit.
    static ResultCell angleCell(double radians, Unit::eUnit unit);

    Grab grab_;
};

ConfigReader& operator>>(ConfigReader& reader, OutputGrab::Grab& grab);
ConfigWriter& operator<<(ConfigWriter& writer, const OutputGrab::Grab& grab);

} // namespace ambrix::tablegenerator
