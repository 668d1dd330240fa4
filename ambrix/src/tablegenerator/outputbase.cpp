/*
 * Holds the behaviour shared by the table outputs: default computation entries, the reading and
 * saving of units and formats, and helpers for date formats, search accuracy and row lookup. The
 * computation entries form a chain from the most specific call (target and observer) to the most
 * general, and a derived class overrides the link it needs; a chain with no override ends in an
 * exception. loadConfig settles units_, formats_ and the two maps, on which the column
 * descriptions and getAccuracy then rely. An empty format marks a column as left out.
 */
#include "tablegenerator/outputbase.h"

#include "base/fileutils.h"
#include "format/formatdataspecifier.h"
#include "timescale/timescaletags.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ambrix::tablegenerator {

ConfigReader& operator>>(ConfigReader& reader, OutputFormatRecord& format)
{
    reader.get("date", format.date, "formatDate", format.formatDate, "skipEmptyLine", format.skipEmptyLine,
               "roundDate", format.roundDate);
    return reader;
}

// Uses the same keys as the reader above, so that a saved record can be read back.
ConfigWriter& operator<<(ConfigWriter& writer, const OutputFormatRecord& format)
{
    writer.set("date", format.date, "formatDate", format.formatDate, "skipEmptyLine", format.skipEmptyLine,
               "roundDate", format.roundDate);
    return writer;
}

OutputBase::OutputBase(const std::vector<std::string>& units, const std::vector<std::string>& formats,
                       const std::vector<std::string>& names)
    : units_(units), formats_(formats), names_(names)
{
}

// The group sizes tell vgetFormat how to cut the flat list of formats into result columns: {1, 1,
// 1} makes three columns of one format each.
OutputBase::OutputBase(const std::vector<std::string>& units, const std::vector<std::string>& formats,
                       const std::vector<std::string>& names, const std::vector<int>& formatGroupSizes)
    : formatGroupSizes_(formatGroupSizes), units_(units), formats_(formats), names_(names)
{
}

OutputBase::~OutputBase() = default;

// End of the chain: reached when a derived class has overridden neither this method nor an earlier
// link.
void OutputBase::vcompute(Ambrix&, const VectorDates&, const BoundDates&, const AppliedModel&,
                          VectorResultComputation&) const
{
    throw std::runtime_error("type '" + typeName_ + "' should be related to an observer");
}

// Narrows the target to a body and passes the call on. An output that accepts stars has to
// override this overload, since a target that is not a body stops here.
void OutputBase::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                             const Observer& observer, const AppliedModel& models,
                             VectorResultComputation& result) const
{
    if (!std::holds_alternative<NaifIdBody>(target.getPlace()))
        throw std::runtime_error("type '" + typeName_ + "' should be not have a star as target");
    vcomputeobs(engine, dates, bounds, std::get<NaifIdBody>(target.getPlace()), observer, models, result);
}

// Drops the target and the observer, so an output that depends on neither needs to override just
// vcompute.
void OutputBase::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody,
                             const Observer&, const AppliedModel& models, VectorResultComputation& result) const
{
    vcompute(engine, dates, bounds, models, result);
}

// Structured output is optional: a derived class that does not override this chain refuses it with
// this message.
void OutputBase::generateStructured(Ambrix&, const VectorDates&, const BoundDates&, const AppliedModel&,
                                    StructuredWriter&) const
{
    throw std::runtime_error("StructuredGenerator doesnot support the type '" + typeName_ + "'");
}

// Same narrowing as in vcomputeobs: the target must be a body before the next overload is called.
void OutputBase::generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       Place target, const Observer& observer, const AppliedModel& models,
                                       StructuredWriter& writer) const
{
    if (!std::holds_alternative<NaifIdBody>(target.getPlace()))
        throw std::runtime_error("type '" + typeName_ + "' should be not have a star as target");
    generateobsStructured(engine, dates, bounds, std::get<NaifIdBody>(target.getPlace()), observer, models, writer);
}

void OutputBase::generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       NaifIdBody, const Observer&, const AppliedModel& models,
                                       StructuredWriter& writer) const
{
    generateStructured(engine, dates, bounds, models, writer);
}

// Reads units and formats apart from the rest, so that the overload below can also be called with
// values obtained in another way. An absent key leaves its optional empty, which means that the
// defaults apply.
void OutputBase::loadConfig(ConfigReader& reader)
{
    std::optional<std::vector<std::string>> units;
    std::optional<std::vector<std::string>> formats;
    reader.get("unit", units, "format", formats);
    loadConfig(reader, std::move(units), std::move(formats));
}

void OutputBase::loadConfig(ConfigReader& reader, std::optional<std::vector<std::string>> units,
                            std::optional<std::vector<std::string>> formats)
{
    // The expected length comes from the formats, or from the units when the constructor gave no
    // format. It is taken before formats_ changes below.
    const std::size_t n = formats_.empty() ? units_.size() : formats_.size();

    // The type is read first because the error messages below quote it.
    reader.get("type", typeName_, "timescale", requestedTimeScale_, "models", requestedModels_, "startHour",
               startHour_, "accuracy", requestedAccuracy_, "onDatesOfEvents", onDatesOfEvents_);
    // The requested value is kept beside the effective one: saveConfig writes the request, and
    // getAccuracy needs to know whether there was one.
    if (requestedAccuracy_)
        accuracy_ = ScalarQuantity<double, Second>(*requestedAccuracy_, Second());
    if (requestedTimeScale_)
        timeScale_ = *requestedTimeScale_;
    if (requestedModels_)
        models_ = *requestedModels_;

    // Worked on as a copy, because units_ must keep the previous units until they have been
    // compared below.
    std::vector<std::string> requestedUnits = units_;
    if (units) {
        if (units->size() != n)
            throw std::runtime_error("For output: " + typeName_ + ", unit must be an array of " + std::to_string(n) +
                                     " elements");
        requestedUnits = *units;
    }

    if (formats) {
        if (formats->size() != n)
            throw std::runtime_error("For output: " + typeName_ + ", format must be an array of " +
                                     std::to_string(n) + " elements");
        // Given formats replace the current ones as they stand, including empty strings, which
        // leave their columns out.
        formats_ = *formats;
    } else {
        const std::map<std::string, std::string> table = getDefaultMapFormat();
        for (const std::string& unit : requestedUnits)
            if (table.find(unit) == table.end())
                throw std::runtime_error("Unknown unit '" + unit + "'. Possible values : " +
                                         buildStringFromKeysMap(table));
        if (formats_.empty()) {
            // The constructor gave no format, so each column takes the default of its unit.
            for (std::size_t i = 0; i < n; ++i)
                formats_.push_back(table.at(requestedUnits[i]));
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const std::string& wanted = table.at(requestedUnits[i]);
                // A format set by the constructor survives unless the new unit has another
                // default. With "%dN" and "Integer", a change to "DayOfYear" keeps "%dN", as both
                // units share a default, while a change to "Scalar" replaces it.
                if (table.at(units_.at(i)) != wanted)
                    formats_[i] = wanted;
            }
        }
    }
    units_ = std::move(requestedUnits);

    std::optional<std::map<std::string, std::string>> mapUnit;
    std::optional<std::map<std::string, std::string>> mapFormat;
    reader.get("mapUnit", mapUnit, "mapFormat", mapFormat);
    // The units come first, since the default formats of the keys are derived from them in the
    // loop below.
    fill(mapUnit_, mapUnit, "mapUnit");
    const std::map<std::string, std::string> table = getDefaultMapFormat();
    for (const auto& [name, unit] : mapUnit_) {
        const auto found = table.find(unit);
        if (found == table.end())
            throw std::runtime_error("Unknown unit '" + unit + "' for the key '" + name + "'. Possible values : " +
                                     buildStringFromKeysMap(table));
        // emplace adds a format where the key has none and leaves an existing entry alone.
        mapFormat_.emplace(name, found->second);
    }
    // By now mapFormat_ holds a format for each key of mapUnit_, so a requested map that lacks one
    // of them is refused.
    fill(mapFormat_, mapFormat, "mapFormat");
}

// Replaces the whole map and does not merge. The request must name each current key, may add
// others, and leaves the map unchanged when it is absent or refused.
void OutputBase::fill(std::map<std::string, std::string>& current,
                      const std::optional<std::map<std::string, std::string>>& requested, const char* keyName)
{
    if (!requested)
        return;
    for (const auto& entry : current)
        if (requested->find(entry.first) == requested->end())
            throw std::runtime_error("'" + entry.first + "' is missing in the array '" + keyName + "'  of '" +
                                     typeName_ + "'");
    current = *requested;
}

void OutputBase::saveConfig(ConfigWriter& writer) const
{
    // Units and formats are written as settled by loadConfig, while time scale, models and
    // accuracy are written as requested, so a default is not saved as if it had been asked for.
    writer.set("type", typeName_, "unit", units_, "format", formats_, "timescale", requestedTimeScale_, "models",
               requestedModels_, "startHour", startHour_, "accuracy", requestedAccuracy_, "onDatesOfEvents",
               onDatesOfEvents_);
    if (!mapFormat_.empty())
        writer.set("mapUnit", mapUnit_, "mapFormat", mapFormat_);
}

// Besides giving the default formats, the keys of this table are the unit names that loadConfig
// accepts when it has to look one up, and its error messages list them.
std::map<std::string, std::string> OutputBase::getDefaultMapFormat()
{
    std::map<std::string, std::string> table;
    // Gives one format to several units; emplace would keep the first format if a unit were listed
    // twice.
    const auto put = [&table](std::initializer_list<const char*> units, const char* format) {
        for (const char* unit : units)
            table.emplace(unit, format);
    };
    put({"AU", "Arcmin", "Arcsec", "Km", "Day", "Hour", "Hour24", "Minute", "Second", "Deg", "Deg360", "Deg180",
         "Rad", "Scalar"},
        "%23.16fN ");
    put({"Integer", "DayOfWeek", "DayOfYear"}, "%dN ");
    put({"String"}, "%s");
    put({"DMS180", "DMS360"}, "%3dd %2dm %5.2fs ");
    put({"DM180", "DM360"}, "%3dd %5.2fm ");
    put({"HMS", "HMS12", "HMS24"}, "%2dh %2dm %5.2fs ");
    put({"HM", "HM12", "HM24"}, "%2dh %5.2fm ");
    put({"JD"}, "%23.16fT ");
    put({"YMD"}, "%4dY %2dM %2dD ");
    put({"YMDh"}, "%4dY %2dM %2dD %2dh ");
    put({"YMDhm"}, "%4dY %2dM %2dD %2dh %2dm ");
    put({"YMDhms", "GregorianDate"}, "%4dY %2dM %2dD %2dh %2dm %5.2fs ");
    put({"Iso8601", "JulianCalendarDate"}, "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ");
    return table;
}

void OutputBase::vgetName(std::vector<std::string>& out) const
{
    // Makes the indexing of names_ in the loop valid, since the loop runs over the formats.
    if (names_.size() != formats_.size())
        throw std::runtime_error("not enough name for the format in '" + typeName_ + "'");
    // A column that is left out still gets an empty name, so positions stay aligned with the units
    // and formats.
    for (std::size_t i = 0; i < formats_.size(); ++i)
        out.push_back(formats_[i].empty() ? std::string() : names_[i]);
}

void OutputBase::vgetUnit(std::vector<std::string>& out) const
{
    if (units_.size() != formats_.size())
        throw std::runtime_error("not enough unit for the format in '" + typeName_ + "'");
    for (std::size_t i = 0; i < formats_.size(); ++i)
        out.push_back(formats_[i].empty() ? std::string() : units_[i]);
}

void OutputBase::vgetFormat(std::vector<std::vector<std::string>>& out) const
{
    // With fewer than two sizes there is nothing to cut, and all formats form a single group.
    if (formatGroupSizes_.size() < 2) {
        out.push_back(formats_);
        return;
    }
    std::vector<std::vector<std::string>> groups;
    std::size_t next = 0;
    for (const int size : formatGroupSizes_) {
        std::vector<std::string> group;
        // A size of zero or less yields an empty group, which keeps its place so that the number
        // of groups equals the number of sizes.
        if (size > 0) {
            const auto count = static_cast<std::size_t>(size);
            // next does not exceed the number of formats, so this subtraction cannot wrap around.
            // With three formats and sizes {2, 2}, the second group finds 1 left for 2 wanted and
            // throws.
            if (count > formats_.size() - next)
                throw std::runtime_error("not enough formats");
            group.assign(formats_.begin() + static_cast<std::ptrdiff_t>(next),
                         formats_.begin() + static_cast<std::ptrdiff_t>(next + count));
            next += count;
        }
        groups.push_back(std::move(group));
    }
    // Nothing is appended when the sizes ask for more formats than there are.
    out.insert(out.end(), groups.begin(), groups.end());
}

std::size_t OutputBase::getResultColumnCount() const
{
    // Must follow the same rule as vgetFormat, which appends this number of groups.
    return formatGroupSizes_.size() < 2 ? 1 : formatGroupSizes_.size();
}

// Lets a caller fail early with the list of known keys when a unit is missing.
void OutputBase::checkValidUnitKey(const char* name) const
{
    if (mapUnit_.find(name) == mapUnit_.end())
        throw std::runtime_error(std::string("missing unit for '") + name + "' : " + buildStringFromKeysMap(mapUnit_));
}

// Chooses how finely an event date is searched: an explicit request wins, otherwise the precision
// of the printed seconds decides, and accuracy_ is used when the format gives none.
ScalarQuantity<double, Second> OutputBase::getAccuracy(const std::string& format) const
{
    if (requestedAccuracy_)
        return accuracy_;
    const FormatDataSpecifier specifier(format.c_str());
    if (specifier.getPrecisions().empty())
        return accuracy_;
    const auto precision = getUnitPrecision(getUnitRoundPriority(TT()), specifier.getPrecisions().front());
    // One decimal finer than what is printed: 2 decimals of a second give 10^-3 = 0.001 s, and 0
    // decimals give 0.1 s.
    if (precision && std::get<1>(*precision) == 's' && std::get<2>(*precision) >= 0)
        return ScalarQuantity<double, Second>(std::pow(10.0, -(std::get<2>(*precision) + 1)), Second());
    return accuracy_;
}

ScalarQuantity<double, Second> OutputBase::getAccuracy(int column) const
{
    // An invalid column, a negative one included after the cast, makes at() throw
    // std::out_of_range.
    const std::string& format = formats_.at(static_cast<std::size_t>(column));
    if (units_.empty())
        throw std::out_of_range("OutputBase::getAccuracy: the output has no unit");
    // For a Julian day the format is not consulted; accuracy_ already holds the requested value if
    // there was one.
    if (units_.front() == "JD")
        return accuracy_;
    return getAccuracy(format);
}

OutputFormatRecord OutputBase::getDateFormat(int column) const
{
    return getDateFormat(units_.at(static_cast<std::size_t>(column)));
}

// Builds a record from a unit name, with rounding of the date switched on.
OutputFormatRecord OutputBase::getDateFormat(std::string unit)
{
    OutputFormatRecord record;
    record.date = std::move(unit);
    record.roundDate = true;
    return record;
}

// Gives the index of the last date strictly before the event, or -1 if there is none. The dates
// must be in ascending order for the binary search. With dates 10, 20, 30: 25 gives 1, 20 gives 0,
// 35 gives 2 and 5 gives -1, while 10 gives 0 by the exception below. An empty list gives -1.
std::int64_t OutputBase::findIndexOfTime(const VectorDates& dates, JulianDay<double, TT> date)
{
    const auto first = std::lower_bound(dates.begin(), dates.end(), date,
                                        [](const JulianDay<double, TT>& a, const JulianDay<double, TT>& b) {
                                            return a < b;
                                        });
    // Number of dates earlier than the event, so the row wanted is one less.
    const std::int64_t position = first - dates.begin();
    // An event at the first row date belongs to the first row, not outside the table.
    if (position == 0 && first != dates.end() && !(date < *first))
        return 0;
    return position - 1;
}

void OutputBase::checkParamsEarthObserver(const Observer& observer)
{
    // 399 is the NAIF code of the Earth.
    if (observer.getPlace().getNaifIdBody() != 399)
        throw std::runtime_error("The observer should be related to the Earth.");
    // The frame is compared by value with a freshly built local frame.
    if (observer.getFrame() == Frame(LocalCelestiodeticENU{}))
        throw std::runtime_error("The frame of the observer should not be 'LocalCelestiodeticENU'");
}

} // namespace ambrix::tablegenerator
