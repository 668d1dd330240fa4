/*
 * Tabulates solar eclipses with their type, magnitude and seven contact dates, one row per
 * eclipse. vcomputeobs wraps the engine in a Search, a set of callables, and compute checks the
 * parameters, then picks the local or the Earth-wide search from the observer's place. The two
 * searches return eclipses with different event data, so the template layout turns either into the
 * same nine columns. The configuration adds the stepLine_ settings to the common keys.
 */
#include "tablegenerator/output/outputsolareclipse.h"

#include "astro/solareclipse/eclipselines.h"
#include "engine/ambrix.h"

#include <array>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Type and magnitude take columns 0 and 1, so the seven dates run from 2 to 8. Adding a column
// before the dates means changing this value.
constexpr int kFirstDateColumn = 2;

} // namespace

// layout reads it with at(), so an eclipse type without a text throws instead of leaving an empty
// cell.
const std::map<SolarEclipseType, std::string> OutputSolarEclipse::maptype = kindTexts<SolarEclipseType>(1, 10);

// Units, titles and group sizes are parallel, nine of each: two descriptive columns, then the
// contacts in the order P1, U1, U2, greatest, U3, U4, P4.
OutputSolarEclipse::OutputSolarEclipse()
    : OutputObserver({"String", "Scalar", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms", "YMDhms"}, {},
                     {"Type", "Magnitude", "P1-Date", "U1-Date", "U2-Date", "Greatest-Date", "U3-Date", "U4-Date",
                      "P4-Date"},
                     std::vector<int>(9, 1))
{
    // Units by quantity name, separate from the column units above, which go by position.
    mapUnit_ = {{"type", "String"},        {"magnitude", "Scalar"},      {"obscuration", "Scalar"},
                {"date", "Iso8601"},       {"calendarDate", "Iso8601"},  {"zenith", "Deg360"},
                {"p", "Deg360"},           {"UT1-TT", "Second"},         {"apparentRadius", "Deg"},
                {"RA", "HMS"},             {"DEC", "DMS180"},            {"parallax", "DMS360"},
                {"deltaRA", "Arcsec"},     {"deltaDEC", "Arcsec"},       {"azimuth", "Deg360"},
                {"elevation", "Deg180"},   {"duration", "Minute"},       {"physicalRadius", "Km"},
                {"inverseFlattening", "Scalar"}};
}

OutputSolarEclipse::~OutputSolarEclipse() = default;

void OutputSolarEclipse::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    stepLine_.load(reader);
}

void OutputSolarEclipse::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    stepLine_.save(writer);
}

// The callables hold the engine by reference, so a Search must not outlive the engine it was made
// from.
OutputSolarEclipse::Search OutputSolarEclipse::engineSearch(Ambrix& engine)
{
    Search search;
    // This call and the local one reach overloads of the same engine method; the third argument,
    // an ellipsoid or an observer, selects which.
    search.earthWide = [&engine](const BoundDates& bounds, const CelestiodeticFrameProperty<double>& ellipsoid,
                                 ScalarQuantity<double, Second> tolerance, const Frame& frame,
                                 const AppliedModel& models) {
        return engine.getSolarEclipse(bounds.first, bounds.second, ellipsoid, tolerance, frame, models);
    };
    search.local = [&engine](const BoundDates& bounds, const Observer& observer,
                             ScalarQuantity<double, Second> tolerance, const Frame& frame,
                             const AppliedModel& models) {
        return engine.getSolarEclipse(bounds.first, bounds.second, observer, tolerance, frame, models);
    };
    // Takes an eclipse already found by the Earth-wide search, so it comes after earthWide. The
    // table does not call it.
    search.lines = [&engine](const EarthWideEclipse& eclipse, ScalarQuantity<double, Radian> step,
                             const CelestiodeticFrameProperty<double>& ellipsoid, const Frame& frame,
                             const AppliedModel& models) {
        return engine.getSolarEclipseVisibilityLimit(eclipse, step, ellipsoid, frame, models);
    };
    return search;
}

// Runs before any search, so a wrong request fails without computing. Code 10 is the Sun in NAIF
// numbering; the observer is checked only once the target has passed.
void OutputSolarEclipse::checkParams(NaifIdBody target, const Observer& observer)
{
    if (target.getCode() != 10)
        throw std::runtime_error("The target must be located the Sun");
    checkParamsEarthObserver(observer);
}

// The temporary Search lives until compute returns, which covers its whole use.
void OutputSolarEclipse::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                     NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                     VectorResultComputation& result) const
{
    compute(engineSearch(engine), dates, bounds, target, observer, models, result);
}

// Receives the searches as a parameter, so the choice and the layout do not depend on the engine
// itself.
void OutputSolarEclipse::compute(const Search& search, const VectorDates& dates, const BoundDates& bounds,
                                 NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                 VectorResultComputation& result) const
{
    checkParams(target, observer);
    // An observer given by geodetic coordinates gets the eclipses as seen from that spot; any
    // other accepted observer gets the Earth-wide ones, on the WGS84 ellipsoid. Accuracy and frame
    // are the same in both.
    if (observer.getPlace().isPosCelestiodetic())
        layout(dates, search.local(bounds, observer, accuracy_, observer.getFrame(), models), models, result);
    else
        layout(dates, search.earthWide(bounds, earthWgs84(), accuracy_, observer.getFrame(), models), models,
               result);
}

// A template because local and Earth-wide eclipses differ in their event data; the type, magnitude
// and contact list are read the same way from both.
template <class EventData>
void OutputSolarEclipse::layout(const VectorDates& dates,
                                const std::vector<SolarEclipse<JulianDay<double, TT>, EventData>>& eclipses,
                                const AppliedModel& models, VectorResultComputation& result) const
{
    ContactRows<EclipseEvent> rows(*this, dates, kFirstDateColumn, 1,
                                   {kContactDateColumns.begin(), kContactDateColumns.end()}, EclipseEvent::Greatest);
    std::vector<ResultCell> types;
    std::vector<ResultCell> magnitudes;
    for (const auto& eclipse : eclipses) {
        // Called once per eclipse, together with one type and one magnitude, so that the row
        // indexes and both vectors keep equal lengths.
        rows.add(eclipse.events, models);
        types.emplace_back(std::in_place_type<std::string>, maptype.at(eclipse.type));
        magnitudes.emplace_back(std::in_place_type<double>, eclipse.characteristics.magnitude);
    }
    // Appended in title order: type, magnitude, then the dates. The indexes are read after the
    // loop, once every eclipse has been added.
    result.emplaceBackString(types, rows.indexes());
    result.emplaceBackScalar<double>(magnitudes, rows.indexes());
    rows.appendDateColumns(result);
}

// The template body is in this source file, so both forms are instantiated here for use from other
// translation units. A further kind of event data would need its own line.
template void OutputSolarEclipse::layout(const VectorDates&, const std::vector<EarthWideEclipse>&,
                                         const AppliedModel&, VectorResultComputation&) const;
template void OutputSolarEclipse::layout(const VectorDates&, const std::vector<LocalEclipse>&,
                                         const AppliedModel&, VectorResultComputation&) const;

} // namespace ambrix::tablegenerator
