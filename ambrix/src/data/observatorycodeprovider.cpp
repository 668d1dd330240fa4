/*
 * Loads a table of observatory codes from a JSON file and turns a code into a geodetic position on
 * the WGS84 ellipsoid. loadConfig reads the file name and format, picks the matching reader from a
 * registry and lets it fill the map that the lookups share, so it has to run before them.
 * getPosition then chains getSafeObservatory, which refuses unknown codes and records without a
 * longitude, and computePosition, which works in fixed radians and kilometres. Its last step
 * attaches run-time unit tags to the same numbers.
 */
#include "data/observatorycodeprovider.h"

#include "base/exceptions.h"
#include "base/fileutils.h"
#include "base/geodesy.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace ambrix {

namespace {

using ObservatoryMap = std::map<std::string, MPCObservatoryData>;

constexpr double earthEquatorialRadiusKm = 6378.137;
constexpr double wgs84Flattening = 0.0033528106647474805;
// The same ratio as the double constant above, but divided in long double so that the long double
// instantiation keeps its extra digits.
constexpr long double wgs84FlatteningLong = 1.0L / 298.257223563L;

// Each precision gets its own literal: widening the double value to long double would carry the
// double's rounding error into the result. Any type other than double takes the long double
// branch.
template <class T>
constexpr T degreesToRadians()
{
    if constexpr (std::is_same_v<T, double>)
        return 0.017453292519943295;
    else
        return 0.017453292519943295769L;
}

template <class T>
constexpr T flatteningOf()
{
    if constexpr (std::is_same_v<T, double>)
        return wgs84Flattening;
    else
        return wgs84FlatteningLong;
}

// The reader of the "MPCjson" document: one member per code.
void readListObservatoryCodeFormatMPC(std::istream& stream, ObservatoryMap& observatories)
{
    ConfigReader document;
    stream >> document;
    if (!document.isObject())
        throw std::runtime_error("The MPCjson document should be a json object of observatory codes");
    for (const std::string& code : document.getKeyNames()) {
        MPCObservatoryData& entry = observatories[code];
        ConfigReader member = document.getConfigReader(code);
        if (member.isObject())
            member >> entry;
        else
            document.get(code.c_str(), entry); // the reader's type error for a non-object value
    }
    // The code is the member's key and not part of its value, so operator>> leaves the field
    // unset. It is copied from the map key here, which keeps key and field equal for every entry.
    for (auto& [code, entry] : observatories)
        entry.code = code;
}

const std::map<std::string, ReaderFunction<ObservatoryMap>>& formatRegistry()
{
    // Built on the first call and shared afterwards. A new format needs a reader with the same
    // signature and one more entry here; loadConfig then finds it and lists it in its error
    // message.
    static const std::map<std::string, ReaderFunction<ObservatoryMap>> registry{
        {"MPCjson", readListObservatoryCodeFormatMPC}};
    return registry;
}

} // namespace

ConfigReader& operator>>(ConfigReader& reader, MPCObservatoryData& data)
{
    // The three numbers are optional: an absent longitude is what getSafeObservatory later takes
    // as the mark of a spacecraft.
    reader.getSingle("Longitude", data.longitude);
    reader.getSingle("cos", data.parallaxCos);
    reader.getSingle("sin", data.parallaxSin);
    reader.get("Name", data.name);
    return reader;
}

ConfigReader& operator>>(ConfigReader& reader, ObservatoryCodeConfigData& data)
{
    reader.get("file", data.file, "format", data.format);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ObservatoryCodeConfigData& data)
{
    writer.set("file", data.file, "format", data.format);
    return writer;
}

void ObservatoryCodeProvider::loadConfig(ConfigReader& reader)
{
    reader >> config_;
    const auto& registry = formatRegistry();
    const auto format = registry.find(config_.format);
    // The format is checked before the file is opened, so a misspelt format is reported as such
    // and not as a reading error.
    if (format == registry.end())
        throw std::runtime_error("The format '" + config_.format + "' is not in the list " +
                                 buildStringFromKeysMap(registry));
    openAndRead(config_.file, format->second, observatories_);
}

void ObservatoryCodeProvider::saveConfig(ConfigWriter& writer) const
{
    writer << config_;
}

const MPCObservatoryData& ObservatoryCodeProvider::getSafeObservatory(const std::string& code) const
{
    const auto found = observatories_.find(code);
    if (found == observatories_.end())
        throw RuntimeError("IAU/MPC observatory code '" + code + "' is not available or unknown",
                           RuntimeError::UnknownObservatoryCode);
    // This test lets computePosition read the longitude without a further check when it is called
    // through getPosition. The parallax constants are not tested here.
    if (!found->second.longitude)
        throw RuntimeError("spacecraft " + found->second.name + " (IAU/MPC observatory code '" + code +
                               "') does not provide a geodetic position",
                           RuntimeError::SpacecraftWithoutGeodeticPosition);
    return found->second;
}

template <class T>
PosCelestiodetic<T, Radian, Radian, Km> ObservatoryCodeProvider::computePosition(const MPCObservatoryData& data)
{
    // value() throws std::bad_optional_access on an empty optional, so a direct caller needs all
    // three numbers in the record.
    const T longitude = static_cast<T>(data.longitude.value());
    const T parallaxCos = static_cast<T>(data.parallaxCos.value());
    const T parallaxSin = static_cast<T>(data.parallaxSin.value());
    const T radius = static_cast<T>(earthEquatorialRadiusKm);
    const T lambda = longitude * degreesToRadians<T>();
    // The parallax constants are in equatorial radii, so one multiplication gives kilometres. For
    // Greenwich, 6378.137 * 0.62411 is about 3980.66 km from the axis and 6378.137 * 0.77873 about
    // 4966.85 km north of the equatorial plane.
    const PosCartesian<T, Km> geocentric(radius * std::cos(lambda) * parallaxCos,
                                         radius * std::sin(lambda) * parallaxCos, radius * parallaxSin);
    std::tuple<T, T, T> geodetic;
    convertCartesianToCelestiodetic(geocentric, radius, flatteningOf<T>(), geodetic);
    const PosCelestiodeticRaw<T, Radian, Radian, Km> raw(std::get<0>(geodetic), std::get<1>(geodetic),
                                                         std::get<2>(geodetic));
    return PosCelestiodetic<T, Radian, Radian, Km>(
        raw, CelestiodeticFrameProperty<T>(radius, flatteningOf<T>(), "WGS84", NaifIdBody(399)));
}

template <class T>
PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance>
ObservatoryCodeProvider::getPosition(const std::string& code) const
{
    const PosCelestiodetic<T, Radian, Radian, Km> position = computePosition<T>(getSafeObservatory(code));
    // The numbers stay as they are; the unit objects must therefore name exactly what
    // computePosition returns, radians twice and then kilometres.
    const PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance> raw(
        position.template cvalue<0>(), position.template cvalue<1>(), position.template cvalue<2>(),
        UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Rad), UnitSignedDistance(Unit::eUnit::Km));
    return PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance>(raw, position.ellipsoid);
}

// The template bodies live in this source file, so other sources can link only against the
// instantiations listed here. Using getPosition with another type needs a new line here and its
// extern counterpart in the header.
template PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>
ObservatoryCodeProvider::getPosition<double>(const std::string& code) const;
template PosCelestiodetic<double, Radian, Radian, Km>
ObservatoryCodeProvider::computePosition<double>(const MPCObservatoryData& data);
template PosCelestiodetic<long double, Radian, Radian, Km>
ObservatoryCodeProvider::computePosition<long double>(const MPCObservatoryData& data);

} // namespace ambrix
