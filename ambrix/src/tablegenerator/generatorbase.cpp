/*
 * Prepares a decoded table request for computation: it fills in output defaults, finds the target,
 * builds an observer for each part and calls the given step for each output. processTable drives
 * this and takes the observers from validateOptionalObserver, which insists that target and
 * observer come together or not at all. validateObserver then turns the kind of location found
 * into an Observer. Places on the Earth pass checkGeodeticPlace before they are built, and
 * refusals are thrown as std::runtime_error carrying the request's own text where there is one.
 */
#include "tablegenerator/generatorbase.h"

#include "base/pos.h"
#include "base/starposdata.h"
#include "frames/framemanager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ambrix::tablegenerator {

namespace {

constexpr double earthEquatorialRadiusKm = 6378.137;
constexpr double earthFlattening = 0.0033528106647474805;
// a (1 - f): the depth of the Earth's centre below the WGS84 poles.
constexpr double earthPolarRadiusKm = earthEquatorialRadiusKm * (1.0 - earthFlattening);
// No place needs more than a few turns; ever larger longitudes lose the digits
// of their fraction (a double near 1e16 keeps none).
constexpr double maxLongitudeDeg = 1e6;

// The shortest decimal text that reads back as value, without an exponent
// below 1e15 in magnitude.
std::string shortestText(double value)
{
    // Fixed notation of a double near 1e-308 takes more than 300 characters, which the buffer has
    // to hold.
    char buffer[400];
    const auto [end, error] = std::fabs(value) < 1e15
                                  ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                  : std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string impossiblePlace(const char* rule, const std::string& text)
{
    return std::string("The ") + rule + ": '" + text + "'";
}

} // namespace

// The whole text as one number, blanks around it allowed; anything else (a
// trailing letter, a decimal comma, no digits, a value out of range, NaN or
// infinity) is refused naming the field.
double GeneratorBase::readObserverNumber(const std::string& text, const char* field)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    // from_chars accepts no leading plus, so "+5" is read from the 5 on. In "+-5" the plus stays
    // and the text is refused; skipping it would read -5.
    if (first < last && text[first] == '+' && last - first > 1 && text[first + 1] != '-')
        ++first;
    double value = 0.0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // A partial read is a failure too: "1,5" stops at the comma, before end. from_chars also reads
    // "inf" and "nan", so finiteness needs its own test.
    if (first == last || error != std::errc() || stop != end || !std::isfinite(value))
        throw std::runtime_error(std::string("The value of '") + field + "' of the observer is not a finite number: '" +
                                 text + "'");
    return value;
}

void GeneratorBase::checkGeodeticPlace(double longitudeDeg, double latitudeDeg, double altitudeKm,
                                       const std::string& longitudeText, const std::string& latitudeText,
                                       const std::string& altitudeText)
{
    // The conditions are written as negated ranges, so that a NaN, for which every comparison is
    // false, is refused as well. When several values are impossible, the latitude is reported
    // first, then the longitude, then the altitude.
    if (!(latitudeDeg >= -90.0 && latitudeDeg <= 90.0))
        throw std::runtime_error(impossiblePlace("latitude of the observer must lie in [-90, 90] degrees", latitudeText));
    if (!(std::fabs(longitudeDeg) <= maxLongitudeDeg))
        throw std::runtime_error(
            impossiblePlace("longitude of the observer must not exceed 1e6 degrees in magnitude", longitudeText));
    if (!(altitudeKm >= -earthPolarRadiusKm))
        throw std::runtime_error(impossiblePlace(
            "altitude of the observer lies below the centre of the Earth (under -6356.752314245179 km)",
            altitudeText));
}

void GeneratorBase::checkGeodeticPlace(const ConfigTableGenerator::CelestiodeticObserver& record)
{
    // Checks only the three numbers; the record's body and ellipsoid name are tested in
    // getObserver.
    const double longitude = readObserverNumber(record.longitude, "longitude");
    const double latitude = readObserverNumber(record.latitude, "latitude");
    const double altitude = readObserverNumber(record.altitude, "altitude");
    checkGeodeticPlace(longitude, latitude, altitude, record.longitude, record.latitude, record.altitude);
}

void GeneratorBase::checkGeodeticPlace(const GeoJsonGeometryPoint& point)
{
    // The height is held in km here, like the altitude of a record; only the message goes back to
    // metres, so 0.5 km is shown as 500 m.
    const double longitude = point.longitude.data();
    const double latitude = point.latitude.data();
    const double height = point.height.data();
    // A GeoJSON height is written in metres.
    checkGeodeticPlace(longitude, latitude, height, shortestText(longitude), shortestText(latitude),
                       shortestText(height * 1000.0) + " m");
}

namespace {

Place earthSurfacePlace(double longitudeDeg, double latitudeDeg, double heightKm)
{
    // The units are stated with the values: degrees for both angles, km for the height. Ellipsoid
    // and body are fixed to the Earth, so callers must have ruled out other bodies.
    const PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance> raw(
        longitudeDeg, latitudeDeg, heightKm, UnitAngle(Unit::eUnit::Deg), UnitAngle(Unit::eUnit::Deg),
        UnitSignedDistance(Unit::eUnit::Km));
    return Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
        raw, CelestiodeticFrameProperty<double>(earthEquatorialRadiusKm, earthFlattening, "WGS84", NaifIdBody(399))));
}

Observer defaultObserver()
{
    // Given to outputs of a part that has neither target nor observer. INT_MIN fills the body code
    // and must not be looked up as a real body.
    return Observer(NaifIdBody(INT_MIN), Frame());
}

} // namespace

void throwExceptionPartTable(const std::string& message, const ConfigTableGenerator::PartTable& part)
{
    ConfigWriter writer;
    writer << part;
    std::ostringstream text;
    text << "In the section\n" << writer << "\n" << message << "\n";
    throw std::runtime_error(text.str());
}

void GeneratorBase::setDefaultsForOutput(ConfigTableGenerator& request)
{
    // Changes the outputs in place through their shared pointers, and leaves a scale or models
    // already requested alone. processTable fills in nothing, so this has to run before it.
    const std::string& timescale = request.configDate.getTimeScale();
    for (ConfigTableGenerator::PartTable& part : request.table.content)
        for (const std::shared_ptr<OutputBase>& output : part.outputs) {
            if (!output->getRequestedTimeScale())
                output->setTimeScale(timescale);
            if (!output->getRequestedModels())
                output->setModels(request.models.defaultModels);
        }
}

void GeneratorBase::processTable(const ConfigTableGenerator::SingleTable& table, const Step& step,
                                 std::ostream& diagnostics)
{
    // Only the first identifier counts. An empty "id" list is treated as absent, so "starid" is
    // tried next; when both are filled, "id" wins.
    std::optional<Place> target;
    if (table.id && !table.id->empty())
        target = Place(NaifIdBody(table.id->front()));
    else if (table.starid && !table.starid->empty())
        target = Place(StarPosData::decodeStar(table.starid->front()));

    for (const ConfigTableGenerator::PartTable& part : table.content) {
        // Each part's observer is built just before its outputs, so a faulty second part fails
        // after the steps of the first have already run.
        const Observer observer = validateOptionalObserver(part, target.has_value());
        for (const std::shared_ptr<OutputBase>& output : part.outputs) {
            diagnostics << "    processing the output '" << output->getTypeName() << "' ..." << std::endl;
            step(target, observer, *output);
            diagnostics << std::endl;
        }
        diagnostics << std::endl;
    }
}

Observer GeneratorBase::validateOptionalObserver(const ConfigTableGenerator::PartTable& part, bool hasTarget)
{
    if (hasTarget) {
        // throwExceptionPartTable does not return, so the location is present when it is
        // dereferenced below.
        if (!part.location)
            throwExceptionPartTable("'frame' and 'observer' are missing. 'id' is present", part);
        return validateObserver(*part.location);
    }
    if (part.location)
        throwExceptionPartTable("'id' is missing. An observer is present ", part);
    return defaultObserver();
}

Observer GeneratorBase::validateObserver(const ConfigTableGenerator::Location& location)
{
    const FrameManager frames;
    // The first kind present wins, in the order of these tests; a location with a body code never
    // has its other fields read.
    if (location.body)
        return Observer(NaifIdBody(*location.body), frames.getFrameFromName(location.frame));
    if (location.celestiodetic)
        return getObserver(location.frame, *location.celestiodetic);
    if (location.observatoryCode)
        return Observer(ObservatoryCode{location.observatoryCode->observatoryCode},
                        frames.getFrameFromName(location.frame));
    if (location.fixedGeometric) {
        const ConfigTableGenerator::FixedGeometricObserver& fixed = *location.fixedGeometric;
        // Two frames are in play: the vector is expressed in the record's own frame, while the
        // observer carries the frame of the part. Mixing them up would rotate the position.
        const Frame positionFrame = frames.getFrameFromName(fixed.frame);
        const Frame frame = frames.getFrameFromName(location.frame);
        const Pos<double> position(Pos<double>::Cartesian(fixed.fixedGeometricPosition[0],
                                                          fixed.fixedGeometricPosition[1],
                                                          fixed.fixedGeometricPosition[2],
                                                          UnitSignedDistance(Unit::eUnit::Km)),
                                   positionFrame);
        return Observer(Place(position, NaifIdBody(fixed.body)), frame);
    }
    // Last kind left: value() throws std::bad_optional_access if no kind is present at all.
    const GeoJsonGeometryPoint& point = location.geoJsonPoint.value();
    checkGeodeticPlace(point);
    return Observer(earthSurfacePlace(point.longitude.data(), point.latitude.data(), point.height.data()),
                    frames.getFrameFromName(location.frame));
}

Observer GeneratorBase::getObserver(const std::string& frameName,
                                    const ConfigTableGenerator::CelestiodeticObserver& record)
{
    const Frame frame = FrameManager().getFrameFromName(frameName);
    // The numbers are read before body and ellipsoid are tested, so a record with both an
    // unreadable longitude and body 301 reports the longitude.
    const double longitude = readObserverNumber(record.longitude, "longitude");
    const double latitude = readObserverNumber(record.latitude, "latitude");
    const double altitude = readObserverNumber(record.altitude, "altitude");
    // earthSurfacePlace builds on body 399 and the WGS84 ellipsoid whatever the record says, so
    // any other body or ellipsoid has to be refused first.
    if (record.body != 399)
        throw std::runtime_error("observer::body should be 399");
    if (record.celestiodeticFrame != "WGS84")
        throw std::runtime_error("celestiodeticFrame should be 'WGS84'");
    checkGeodeticPlace(longitude, latitude, altitude, record.longitude, record.latitude, record.altitude);
    return Observer(earthSurfacePlace(longitude, latitude, altitude), frame);
}

Observer GeneratorBase::getObserver(ConfigReader& reader)
{
    ConfigTableGenerator::Location location;
    reader >> location;
    return validateObserver(location);
}

} // namespace ambrix::tablegenerator
