// The structured-value helpers of the output base.
#include "tablegenerator/outputbase.h"

#include "base/distanceunit.h"
#include "data/starnamedata.h"
#include "engine/ambrix.h"
#include "format/formatstructureddata.h"
#include "format/geojson.h"
#include "tablegenerator/outputdate.h"
#include "units/anglereduction.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Into [-180, 180) when finite: the result of adding or removing 360 one
// turn at a time, computed without a loop (a huge longitude would never leave it).
double wrapDegrees(double degrees) { return reduceIntoCenteredRange(degrees, 360.0); }

} // namespace

// The TT date goes through a temporary OutputDate built from the unit stored under name and from
// this object's timeScale_, so the JSON value meets the same conversions and refusals as a date
// column. name picks the unit and the format, while key is the label handed to the writer.
void OutputBase::generateJsonDate(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                  const char* name, const char* key, JulianDay<double, TT> date, Ambrix&,
                                  const AppliedModel& models) const
{
    // Runs ahead of the at() lookups below, which would throw std::out_of_range for a name missing
    // from the maps.
    checkValidUnitKey(name);
    const OutputDate column(getDateFormat(mapUnit_.at(name)), timeScale_);
    const ResultCell cell = column.compute(date, models);
    FormatStructuredData::set(writer, options, key, mapFormat_.at(name).c_str(), std::get<Date<double>>(cell),
                              models);
}

void OutputBase::generateJsonDistance(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                      const char* name, const char* key,
                                      ScalarQuantity<double, UnitSignedDistance> distance) const
{
    checkValidUnitKey(name);
    const Unit::eUnit unit = Unit::getUnitFromName(mapUnit_.at(name));
    // Converts from the unit the distance carries to the one stored under name. The bare number is
    // then wrapped with that same unit, so both must change together.
    const double value = convertDistanceUnit(distance.data(), distance.cunit<0>(), unit);
    FormatStructuredData::set(writer, options, key, mapFormat_.at(name).c_str(),
                              ScalarQuantity<double, UnitSignedDistance>(value, UnitSignedDistance(unit)));
}

void OutputBase::generateJsonElapsedTime(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                         const char* name, const char* key, ElapsedTime<double> duration) const
{
    checkValidUnitKey(name);
    const Unit::eUnit unit = Unit::getUnitFromName(mapUnit_.at(name));
    // ElapsedTime, like Angle below, converts itself with convertTo, so value and unit need not be
    // put together by hand as for the distance.
    FormatStructuredData::set(writer, options, key, mapFormat_.at(name).c_str(), duration.convertTo(unit));
}

void OutputBase::generateJsonAngle(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                   const char* name, const char* key, Angle<double> angle) const
{
    checkValidUnitKey(name);
    const Unit::eUnit unit = Unit::getUnitFromName(mapUnit_.at(name));
    FormatStructuredData::set(writer, options, key, mapFormat_.at(name).c_str(), angle.convertTo(unit));
}

// Takes neither unit nor format from the maps: the point is in degrees and kilometres whatever the
// column asks for. Component 0 is the longitude, 1 the latitude and 2 the height.
void OutputBase::generateGeoJSON(ConfigWriter& writer, const char* key,
                                 const PosCelestiodetic<double, DegreeRaw<9>, DegreeRaw<9>, Km>& position) const
{
    GeoJsonGeometryPoint point;
    // Only the unit type changes here, the number of degrees being kept apart from the wrapping:
    // 190 becomes -170, and 180 becomes -180 because the upper end is excluded.
    point.longitude = ScalarQuantity<double, DegreeRaw<7>>(wrapDegrees(position.cvalue<0>()), DegreeRaw<7>());
    point.latitude = ScalarQuantity<double, DegreeRaw<7>>(wrapDegrees(position.cvalue<1>()), DegreeRaw<7>());
    point.height = ScalarQuantity<double, Km>(position.cvalue<2>(), Km());
    writer.set(key, point);
}

void OutputBase::generateBodyWithName(Ambrix& engine, const Place& place, ConfigWriter& writer)
{
    // A NAIF body is written as its integer code and gets no "name" entry; any other place is
    // written as text.
    if (const NaifIdBody* body = std::get_if<NaifIdBody>(&place.getPlace())) {
        writer.set("body", static_cast<int>(body->getCode()));
        return;
    }
    writer.set("body", place.toString());
    const StarId* star = std::get_if<StarId>(&place.getPlace());
    if (star == nullptr)
        return;
    const std::optional<StarNameData> names = engine.getStarNameData(*star);
    if (!names)
        return;
    // The Bayer designation wins over the proper name here, the reverse of
    // generateStarNameSingleWord. A star with neither gets no "name" entry at all.
    if (!names->bayerGreek.empty())
        writer.set("name", names->bayerGreek + " " + names->constellation);
    else if (!names->name.empty())
        writer.set("name", names->name);
}

// Tries the proper name, then the Bayer letter and constellation joined without a space ("a" and
// "b" give "ab", where generateBodyWithName writes "a b").
std::string OutputBase::generateStarNameSingleWord(Ambrix& engine, const StarId& star)
{
    if (const std::optional<StarNameData> names = engine.getStarNameData(star)) {
        if (!names->name.empty())
            return names->name;
        if (!names->bayerGreek.empty())
            return names->bayerGreek + names->constellation;
    }
    // Reached when the engine has no record for the star or when both names in it are empty, so
    // the caller still gets the identifier as text.
    std::ostringstream text;
    text << star;
    return text.str();
}

} // namespace ambrix::tablegenerator
