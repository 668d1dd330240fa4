// The date records of a table request: an explicit set of date texts or a
// range (a start, a step and a count or an end date).
//
// They are nested in ConfigTableGenerator through this base, so that a
// request's records are named ConfigTableGenerator::StartDate and so on.
//
// Document form (every key required unless marked):
//   "setDate":   {"value": [texts], "unit": text, "timescale": text}
//   "startDate", "endDate": {"value": text, "unit": text, "timescale": text}
//   "step":      {"value": number, "unit": text, "resetEachMonth": bool (optional)}
//   "countStep": integer
// A ConfigDate is read from the top level of a request: when a layer holds
// "setDate" it is that set; otherwise a range of "startDate" and "step", then
// "countStep" when a layer holds it, else "endDate". A failure inside one of
// the date objects carries "-> in array: " and its key (the reader's suffix).
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/textlist.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

struct ConfigTableGeneratorDateRecords {
    struct StartDate {
        std::string value;     // the date text
        std::string unit;      // the date kind: "JD", "GregorianDate", "Iso8601", "JulianCalendarDate"
        std::string timescale; // "TT", "TDB", "UT1", "UTC", "UTC+hh:mm", "UTC-hh:mm", "LocalTime:<zone>"
    };

    struct Step {
        double value = 0.0;
        std::string unit; // an elapsed-time unit name
        std::optional<bool> resetEachMonth;
    };

    struct SetDate {
        TextList value; // date texts in request order
        std::string unit;
        std::string timescale;
    };

    struct RangeDate {
        Step step;
        StartDate startDate;
        std::variant<int, StartDate> end; // countStep or endDate
    };

    struct ConfigDate : std::variant<SetDate, RangeDate> {
        using std::variant<SetDate, RangeDate>::variant;
        ConfigDate() = default;

        bool isSetDate() const { return index() == 0; }
        const SetDate& setDate() const { return std::get<SetDate>(base()); }
        const RangeDate& rangeDate() const { return std::get<RangeDate>(base()); }
        SetDate& setDate() { return std::get<SetDate>(base()); }
        RangeDate& rangeDate() { return std::get<RangeDate>(base()); }

        // The time scale of the set, or of the start date of a range.
        const std::string& getTimeScale() const;
        // Replaces the same text (the end date of a range keeps its own).
        void setTimeScale(const std::string& timescale);

        const std::variant<SetDate, RangeDate>& base() const { return *this; }
        std::variant<SetDate, RangeDate>& base() { return *this; }
    };
};

using StartDateRecord = ConfigTableGeneratorDateRecords::StartDate;
using StepRecord = ConfigTableGeneratorDateRecords::Step;
using SetDateRecord = ConfigTableGeneratorDateRecords::SetDate;
using RangeDateRecord = ConfigTableGeneratorDateRecords::RangeDate;
using ConfigDateRecord = ConfigTableGeneratorDateRecords::ConfigDate;

ConfigReader& operator>>(ConfigReader& reader, StartDateRecord& date);
ConfigReader& operator>>(ConfigReader& reader, StepRecord& step);
ConfigReader& operator>>(ConfigReader& reader, SetDateRecord& dates);
// From the top level of a request (see above).
ConfigReader& operator>>(ConfigReader& reader, ConfigDateRecord& dates);

ConfigWriter& operator<<(ConfigWriter& writer, const StartDateRecord& date);
ConfigWriter& operator<<(ConfigWriter& writer, const StepRecord& step);
ConfigWriter& operator<<(ConfigWriter& writer, const SetDateRecord& dates);
// Into the top level of a request: "startDate", "step", then "countStep" or
// "endDate"; or "setDate".
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigDateRecord& dates);

} // namespace ambrix::tablegenerator
