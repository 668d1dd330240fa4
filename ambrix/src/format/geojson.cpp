#include "format/geojson.h"

#include "units/convertangletoxms.h"
#include "units/roundangle.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

// The angle in degrees as the text of "coordinatesDMS".
std::string toDMSText(double degrees)
{
    static const FormatDataSpecifier specifier("%dd:%02dm:%04.01fs");
    const DMS180 unit;
    ScalarQuantity<AngleXMSRaw, DMS180> value(convertAngleToXMS(degrees, unit), unit);
    const auto request = getUnitPrecision(getUnitRoundPriority(unit), specifier.getPrecisions().at(0));
    if (request)
        value.data() = round<DMS180>(value.data(), unit, std::get<0>(*request), std::get<1>(*request),
                                     std::get<2>(*request));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>(specifier, value);
    return text.str();
}

std::string toMetreText(double metres)
{
    static const FormatDataSpecifier specifier("%.01fN");
    std::ostringstream text;
    text.imbue(std::locale::classic());
    printFormatDataValue(text, specifier.getFlags(0).at(0), metres);
    return text.str();
}

} // namespace

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometry& geometry)
{
    writer.set("type", geometry.type, "coordinates", geometry.coordinates);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometry& geometry)
{
    reader.get("type", geometry.type, "coordinates", geometry.coordinates);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const GeoJsonGeometryPoint& point)
{
    const double longitude = point.longitude.data();
    const double latitude = point.latitude.data();
    const double metres = point.height.data() * 1000.0;
    ConfigWriter properties;
    properties.set("coordinatesDMS",
                   std::vector<std::string>{toDMSText(longitude), toDMSText(latitude), toMetreText(metres)});
    writer.set("type", "Feature", "geometry", GeoJsonGeometry{"Point", {longitude, latitude, metres}}, "properties",
               properties);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, GeoJsonGeometryPoint& point)
{
    std::string type;
    GeoJsonGeometry geometry;
    reader.get("type", type, "geometry", geometry);
    if (type != "Feature")
        throw std::runtime_error("GeoJson data should be : {\"type\" : \"Feature\", \"geometry\" : {...} }");
    if (geometry.type != "Point")
        throw std::runtime_error("GeoJson data should be a \"Point\"");
    const std::size_t count = geometry.coordinates.size();
    if (count < 2 || count > 3)
        throw std::runtime_error("The coordinates of the GeoJson data must contain only 2 or 3 coordinates");
    point.longitude = ScalarQuantity<double, DegreeRaw<7>>(geometry.coordinates[0], DegreeRaw<7>());
    point.latitude = ScalarQuantity<double, DegreeRaw<7>>(geometry.coordinates[1], DegreeRaw<7>());
    point.height = ScalarQuantity<double, Km>(count == 3 ? geometry.coordinates[2] / 1000.0 : 0.0, Km());
    return reader;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>& data)
{
    return stream << FormatData<AngleXMSRaw>(data.getSpecifier(), data.getValue().data());
}

} // namespace ambrix
