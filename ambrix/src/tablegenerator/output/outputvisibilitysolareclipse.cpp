/*
 * Finds the solar eclipses of the table's span for the Earth as a whole, then asks for each
 * whether at least one of the configured places sees it. The work goes through checkParams, the
 * two functions held in Search, and layout, which turns eclipses and codes into columns. Because
 * compute takes the Search as an argument, the same path can run with functions other than the
 * engine's. Eclipses and codes are matched by position throughout, so neither list may be
 * reordered or filtered alone.
 */
#include "tablegenerator/output/outputvisibilitysolareclipse.h"

#include "engine/ambrix.h"
#include "tablegenerator/generatorbase.h"
#include "tablegenerator/output/eclipsecolumns.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/outputdate.h"

#include <limits>
#include <variant>

namespace ambrix::tablegenerator {

OutputVisibilitySolarEclipse::OutputVisibilitySolarEclipse()
    : OutputObserver({"YMDhms", "Integer"}, {}, {"Date", "Visibility"}, {1, 1})
{
}

OutputVisibilitySolarEclipse::~OutputVisibilitySolarEclipse() = default;

void OutputVisibilitySolarEclipse::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    reader.get("locations", locations_);
}

void OutputVisibilitySolarEclipse::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    // Each place is written into an object of its own, and the objects are then wrapped in one
    // list stored under the key that loadConfig reads.
    std::vector<ConfigWriter> places;
    for (const ConfigTableGenerator::CelestiodeticObserver& place : locations_) {
        ConfigWriter object;
        object << place;
        places.push_back(std::move(object));
    }
    ConfigWriter list;
    list.set(places);
    writer.set("locations", list);
}

OutputVisibilitySolarEclipse::Search OutputVisibilitySolarEclipse::engineSearch(Ambrix& engine)
{
    Search search;
    search.earthWide = OutputSolarEclipse::engineSearch(engine).earthWide;
    // The engine is captured by reference, so it must outlive the returned Search.
    search.visible = [&engine](const Eclipse& eclipse, const std::vector<Observer>& observers, const Frame& frame,
                               const AppliedModel& models) {
        return engine.getSolarEclipseVisibility(eclipse, observers, frame, models);
    };
    return search;
}

void OutputVisibilitySolarEclipse::checkParams(NaifIdBody target, const Observer& observer)
{
    // The order of the tests decides which message a request with several errors gets. 10 is the
    // NAIF code of the Sun.
    if (target.getCode() != 10)
        throw std::runtime_error("The target must be located the Sun");
    if (observer.getPlace().isPosCelestiodetic())
        throw std::runtime_error("The observer must be located at the center of Earth");
    // Adds the tests common to Earth observers: the body must be the Earth and the frame must not
    // be the local one.
    checkParamsEarthObserver(observer);
}

void OutputVisibilitySolarEclipse::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                               NaifIdBody target, const Observer& observer,
                                               const AppliedModel& models, VectorResultComputation& result) const
{
    compute(engineSearch(engine), dates, bounds, target, observer, models, result);
}

void OutputVisibilitySolarEclipse::compute(const Search& search, const VectorDates& dates, const BoundDates& bounds,
                                           NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                           VectorResultComputation& result) const
{
    const ScalarQuantity<double, Second> tolerance = getAccuracy(0);
    // Runs before the search, so a bad target or observer is refused without its cost.
    checkParams(target, observer);
    const std::vector<Eclipse> eclipses =
        search.earthWide(bounds, earthWgs84(), tolerance, observer.getFrame(), models);
    const std::string frame = observer.getFrame().getName();
    // The observers are built once, in the frame of the table's observer, and reused for each
    // eclipse. With no configured place the list is empty.
    std::vector<Observer> observers;
    for (const ConfigTableGenerator::CelestiodeticObserver& place : locations_)
        observers.push_back(GeneratorBase::getObserver(frame, place));
    std::vector<int> codes;
    for (const Eclipse& eclipse : eclipses)
        codes.push_back(search.visible(eclipse, observers, observer.getFrame(), models) ? 1 : 0);
    layout(dates, eclipses, codes, models, result);
}

void OutputVisibilitySolarEclipse::layout(const VectorDates& dates, const std::vector<Eclipse>& eclipses,
                                          const std::vector<int>& codes, const AppliedModel& models,
                                          VectorResultComputation& result) const
{
    const OutputDate dateColumn(getDateFormat(0), timeScale_);
    DateIndexes indexes;
    std::vector<JulianDay<double, TT>> greatest;
    std::vector<ResultCell> dateCells, codeCells;
    for (std::size_t k = 0; k < eclipses.size(); ++k) {
        // The greatest phase stands for the whole eclipse: it picks the row, fills the date cell
        // and is published as the date of the event.
        const JulianDay<double, TT> date = referenceDate(eclipses[k].events, EclipseEvent::Greatest);
        greatest.push_back(date);
        indexes.push_back(eventRowIndex(dates, date));
        dateCells.push_back(dateColumn.compute(date, models));
        // at() throws std::out_of_range when there are fewer codes than eclipses, and this happens
        // before a column is appended.
        codeCells.emplace_back(std::in_place_type<int>, codes.at(k));
    }
    result.emplaceBack(dateCells, dateColumn.getInvalidEntry(), indexes, dateColumn.getIsRoundedUnit());
    result.emplaceBack(codeCells, ResultCell(std::in_place_type<int>, std::numeric_limits<int>::max()), indexes, true);
    // Called outside the loop, so an empty list is published too when the span holds no eclipse.
    result.setDateOfEvents(greatest);
}

} // namespace ambrix::tablegenerator
