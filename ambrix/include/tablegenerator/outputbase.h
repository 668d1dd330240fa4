// The base of every output column of a table.
//
// One object per entry of a table part's "output" list, created by its "type"
// through the output factory, then configured by loadConfig. It holds three
// parallel lists with one entry per printed value (unit, format, column name),
// the split of those values into result columns (formatGroupSizes: entry k is
// the number of consecutive formats of result column k; fewer than two
// entries: one column taking every format), and the common request keys:
//   "type" (text, required), "unit", "format" (arrays of texts), "timescale"
//   (text), "models" (array of texts), "startHour" (text), "accuracy" (number,
//   seconds), "onDatesOfEvents" (bool), "mapUnit", "mapFormat" (objects of texts).
// An empty format marks a value computed but not printed: its name and unit
// are handed out as empty texts.
//
// Without "format", each value takes the default format of its unit from a
// fixed table of 36 unit names (getDefaultMapFormat), except that an output
// keeps its own default format i while the requested unit prints like its
// default unit i.
//
// The compute operations of the base refuse (a subclass overrides the one it
// serves): without a target "type '<type>' should be related to an observer";
// a star target "type '<type>' should be not have a star as target"; the
// structured forms "StructuredGenerator doesnot support the type '<type>'".
// Every failure is std::runtime_error unless noted. Outputs are configured and
// computed on the table generator's thread; compute and save are const.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "base/starid.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "tablegenerator/configoutputformat.h"
#include "tablegenerator/resultcomputation.h"
#include "timescale/julianday.h"
#include "units/angle.h"
#include "units/elapsedtime.h"
#include "units/quantity.h"
#include "units/unitruntime.h"
#include "units/unittags.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {
class Ambrix;
class AppliedModel;
struct FormatStructuredTextJsonOptions;
} // namespace ambrix

namespace ambrix::tablegenerator {

// The target of the structured operations (a JSON writer and its options).
struct StructuredWriter;

using VectorDates = std::vector<JulianDay<double, TT>>;
// The first and the last (or end) date of an output's span.
using BoundDates = std::pair<JulianDay<double, TT>, JulianDay<double, TT>>;

class OutputBase {
public:
    OutputBase(const std::vector<std::string>& units, const std::vector<std::string>& formats,
               const std::vector<std::string>& names);
    OutputBase(const std::vector<std::string>& units, const std::vector<std::string>& formats,
               const std::vector<std::string>& names, const std::vector<int>& formatGroupSizes);
    OutputBase(const OutputBase&) = default;
    OutputBase& operator=(const OutputBase&) = default;
    virtual ~OutputBase();

    virtual void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                          const AppliedModel& models, VectorResultComputation& result) const;
    virtual void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                             const Observer& observer, const AppliedModel& models,
                             VectorResultComputation& result) const;
    virtual void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                             const Observer& observer, const AppliedModel& models,
                             VectorResultComputation& result) const;
    virtual void generateStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                    const AppliedModel& models, StructuredWriter& writer) const;
    virtual void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       Place target, const Observer& observer, const AppliedModel& models,
                                       StructuredWriter& writer) const;
    virtual void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                       NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                       StructuredWriter& writer) const;
    // Reads "unit" and "format", then the rest through the second form.
    virtual void loadConfig(ConfigReader& reader);
    // "type", "unit", "format" (effective lists), the optional keys as
    // requested, the two maps when the format map is not empty.
    virtual void saveConfig(ConfigWriter& writer) const;

    // The common keys given the already read "unit" and "format".
    void loadConfig(ConfigReader& reader, std::optional<std::vector<std::string>> units,
                    std::optional<std::vector<std::string>> formats);

    // Replaces current by requested when given; every key of current must be in
    // requested: "'<key>' is missing in the array '<keyName>'  of '<type>'".
    void fill(std::map<std::string, std::string>& current,
              const std::optional<std::map<std::string, std::string>>& requested, const char* keyName);

    // The 36 units and their default formats (built afresh on each call).
    static std::map<std::string, std::string> getDefaultMapFormat();

    // Appended to the table's lists. vgetName and vgetUnit fail with "not enough
    // name (unit) for the format in '<type>'" when the counts differ; vgetFormat
    // with "not enough formats" when the group sizes ask for more formats.
    void vgetName(std::vector<std::string>& out) const;
    void vgetUnit(std::vector<std::string>& out) const;
    void vgetFormat(std::vector<std::vector<std::string>>& out) const;

    bool isCalculatedOnDateOfEvents() const { return onDatesOfEvents_.value_or(false); }

    // "missing unit for '<name>' : [ 'key', ... ]" unless name is a unit-map key.
    void checkValidUnitKey(const char* name) const;

    // The time accuracy of an event search: "accuracy" when given; otherwise
    // 10^-(p+1) s when the finest date field the format prints is the seconds
    // field with precision p >= 0, else 1 s. The column form checks the index
    // (std::out_of_range) and gives the effective accuracy when the first unit is "JD".
    ScalarQuantity<double, Second> getAccuracy(int column) const;
    ScalarQuantity<double, Second> getAccuracy(const std::string& format) const;

    // The date-format record of unit column (std::out_of_range past the units)
    // or of the given unit: that date unit, "roundDate" true.
    OutputFormatRecord getDateFormat(int column) const;
    static OutputFormatRecord getDateFormat(std::string unit);

    // Index of the last date strictly before date in the ascending list, except
    // that a date equal to the first date gives 0; -1 for a date before the
    // first (an event outside the table) and for an empty list.
    static std::int64_t findIndexOfTime(const VectorDates& dates, JulianDay<double, TT> date);

    // "The observer should be related to the Earth." unless the place's body is
    // 399; then "The frame of the observer should not be 'LocalCelestiodeticENU'".
    static void checkParamsEarthObserver(const Observer& observer);

    const std::string& getTypeName() const { return typeName_; }
    const std::vector<std::string>& getUnits() const { return units_; }
    const std::vector<std::string>& getFormats() const { return formats_; }
    const std::vector<std::string>& getNames() const { return names_; }
    const std::vector<int>& getFormatGroupSizes() const { return formatGroupSizes_; }
    // The number of result columns the output appends.
    std::size_t getResultColumnCount() const;
    const std::optional<std::string>& getRequestedTimeScale() const { return requestedTimeScale_; }
    const std::string& getTimeScale() const { return timeScale_; }
    void setTimeScale(const std::string& timescale) { timeScale_ = timescale; }
    const std::optional<std::vector<std::string>>& getRequestedModels() const { return requestedModels_; }
    const std::vector<std::string>& getModels() const { return models_; }
    void setModels(const std::vector<std::string>& models) { models_ = models; }
    const std::optional<std::string>& getStartHour() const { return startHour_; }
    const std::map<std::string, std::string>& getMapUnit() const { return mapUnit_; }
    const std::map<std::string, std::string>& getMapFormat() const { return mapFormat_; }

    // Structured values (outputbasestructured.cpp). The value name is a key of
    // the unit map ("missing unit for ..." otherwise) and of the format map; the
    // value is converted into the unit-map unit, formatted with the format-map
    // format and stored under key (FormatStructuredData::set).
    //   date:     the date cell of the unit's date column in the output's time scale
    //   distance: "Km", "AU" or "TenMm" (1 au = 1.495978707e11 m)
    //   duration: "HMS", "HM", "Day", "Hour", "Minute", "Second"
    //   angle:    any angle unit
    void generateJsonDate(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name,
                          const char* key, JulianDay<double, TT> date, Ambrix& engine,
                          const AppliedModel& models) const;
    void generateJsonDistance(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name,
                              const char* key, ScalarQuantity<double, UnitSignedDistance> distance) const;
    void generateJsonElapsedTime(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                 const char* name, const char* key, ElapsedTime<double> duration) const;
    void generateJsonAngle(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name,
                           const char* key, Angle<double> angle) const;
    // A GeoJSON Point feature under key, longitude and latitude brought into
    // [-180, 180) when finite.
    void generateGeoJSON(ConfigWriter& writer, const char* key,
                         const PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>& position) const;
    // "body": the NAIF code of a body place, else the place's text; for a
    // star identifier with a name record, "name": its designation (Greek
    // form), a blank and its constellation, else its proper name, else nothing.
    static void generateBodyWithName(Ambrix& engine, const Place& place, ConfigWriter& writer);
    // The proper name, else the designation and the constellation joined, else
    // (also without a name record) the identifier's text ("HIP-32349").
    static std::string generateStarNameSingleWord(Ambrix& engine, const StarId& star);

protected:
    std::string typeName_;
    std::vector<int> formatGroupSizes_{-1};
    std::vector<std::string> units_;
    std::vector<std::string> formats_;
    std::vector<std::string> names_;
    std::optional<std::string> requestedTimeScale_;
    std::string timeScale_;
    std::optional<std::vector<std::string>> requestedModels_;
    std::vector<std::string> models_;
    std::optional<std::string> startHour_;
    ScalarQuantity<double, Second> accuracy_{1.0, Second()};
    std::optional<double> requestedAccuracy_;
    std::map<std::string, std::string> mapUnit_;
    std::map<std::string, std::string> mapFormat_;
    std::optional<bool> onDatesOfEvents_;
};

// Reads an output element: a fresh factory creates the object of "type"
// (unknown: "Unknown type :'<type>'. Possible values are :[ 'TimeTransformation', ... ]"),
// which then reads the element with its loadConfig. On failure output is unchanged.
ConfigReader& operator>>(ConfigReader& reader, std::shared_ptr<OutputBase>& output);
// The output's saveConfig.
ConfigWriter& operator<<(ConfigWriter& writer, const std::shared_ptr<OutputBase>& output);

} // namespace ambrix::tablegenerator
