/*
 * Reads and writes the dates of a table request, which are either an explicit set or a range. A
 * range has a start and a step, and ends after a number of steps or at an end date; the variant in
 * end remembers which, so that writing uses the same key again.
 */
#include "tablegenerator/configtablegeneratordates.h"

namespace ambrix::tablegenerator {

const std::string& ConfigTableGeneratorDateRecords::ConfigDate::getTimeScale() const
{
    if (isSetDate())
        return setDate().timescale;
    return rangeDate().startDate.timescale;
}

// For a range only the start date's time scale is set, the one getTimeScale returns; an end date
// keeps its own.
void ConfigTableGeneratorDateRecords::ConfigDate::setTimeScale(const std::string& timescale)
{
    if (isSetDate())
        setDate().timescale = timescale;
    else
        rangeDate().startDate.timescale = timescale;
}

ConfigReader& operator>>(ConfigReader& reader, StartDateRecord& date)
{
    reader.get("value", date.value, "unit", date.unit, "timescale", date.timescale);
    return reader;
}

ConfigReader& operator>>(ConfigReader& reader, StepRecord& step)
{
    reader.get("value", step.value, "unit", step.unit, "resetEachMonth", step.resetEachMonth);
    return reader;
}

ConfigReader& operator>>(ConfigReader& reader, SetDateRecord& dates)
{
    reader.get("value", dates.value, "unit", dates.unit, "timescale", dates.timescale);
    return reader;
}

// The keys present choose the form: "setDate" wins over a range and "countStep" over "endDate",
// and the losing keys are not read. dates is assigned only once its new value is complete, so a
// failed read leaves it unchanged.
ConfigReader& operator>>(ConfigReader& reader, ConfigDateRecord& dates)
{
    if (reader.contains("setDate")) {
        SetDateRecord set;
        reader.get("setDate", set);
        dates = std::move(set);
        return reader;
    }
    RangeDateRecord range;
    reader.get("startDate", range.startDate, "step", range.step);
    if (reader.contains("countStep")) {
        int count = 0;
        reader.get("countStep", count);
        range.end = count;
    } else {
        StartDateRecord end;
        reader.get("endDate", end);
        range.end = std::move(end);
    }
    dates = std::move(range);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const StartDateRecord& date)
{
    writer.set("value", date.value, "unit", date.unit, "timescale", date.timescale);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const StepRecord& step)
{
    writer.set("value", step.value, "unit", step.unit, "resetEachMonth", step.resetEachMonth);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const SetDateRecord& dates)
{
    writer.set("value", dates.value, "unit", dates.unit, "timescale", dates.timescale);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigDateRecord& dates)
{
    if (dates.isSetDate()) {
        writer.set("setDate", dates.setDate());
        return writer;
    }
    const RangeDateRecord& range = dates.rangeDate();
    writer.set("startDate", range.startDate, "step", range.step);
    // An end holding the int 12 is written as "countStep" 12; otherwise it holds a date.
    if (const int* count = std::get_if<int>(&range.end))
        writer.set("countStep", *count);
    else
        writer.set("endDate", std::get<StartDateRecord>(range.end));
    return writer;
}

} // namespace ambrix::tablegenerator
