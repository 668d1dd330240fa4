/*
 * Fills result columns with the position of a target seen by an observer, in five coordinate
 * forms. A vcomputeobs method picks the number of units and a conversion, then hands both to one
 * of two templates. computeSimpleColumn makes and converts a row inside parallel blocks, while
 * computeColumn fetches the whole list of positions first and lets the caller convert it, which
 * the hour angle output uses to add the observer's longitude. Both templates look the units up
 * before any position is computed and append to the result as their last step, so an exception on
 * the way leaves the result as it was. The compute methods are const and read units_ and origin_,
 * so configuration has to be loaded before them.
 */
#include "tablegenerator/output/outputposobserver.h"

#include "base/exceptions.h"
#include "base/fileutils.h"
#include "base/pos.h"
#include "data/placeposition.h"
#include "engine/ambrix.h"
#include "tablegenerator/rowblocks.h"
#include "units/anglereduction.h"
#include "units/unitbase.h"

#include <array>
#include <cstddef>
#include <exception>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

using Units1 = std::array<Unit::eUnit, 1>;
using Units2 = std::array<Unit::eUnit, 2>;
using Units3 = std::array<Unit::eUnit, 3>;

// Turns the first K unit names into unit values. Names beyond K are ignored, not refused: the
// Cartesian output holds three names but asks for K = 1.
template <std::size_t K>
std::array<Unit::eUnit, K> lookUpUnits(const std::vector<std::string>& names)
{
    // This check keeps names[k] below in range. A list that is too short is an internal error
    // because a column cannot be formed with a unit missing.
    if (names.size() < K)
        throw internalErrorSpaced("an observer position output holds fewer units than values");
    std::array<Unit::eUnit, K> units{};
    for (std::size_t k = 0; k < K; ++k)
        units[k] = Unit::getUnitFromName(names[k]);
    return units;
}

// Stands in for a position where there is none: it is the source of the sample invalid cell and
// the initial filler of computeSimpleColumn's cells. It carries the observer's frame so that it
// goes through the same conversion as a real position.
Pos<double> zeroPosition(const Observer& observer)
{
    return Pos<double>(Pos<double>::Cartesian(0.0, 0.0, 0.0, UnitSignedDistance(Unit::eUnit::Km)),
                       observer.getFrame());
}

// The road shared by the observer position outputs. convert(positions, units)
// turns all positions into cells (called after every position is known);
// convertOne(position, units) makes the sample invalid cell.
template <std::size_t K, class ConvertAll, class ConvertOne>
void computeColumn(const std::vector<std::string>& unitNames, Ambrix& engine, const VectorDates& dates,
                   const Place& target, const Observer& observer, const AppliedModel& models,
                   VectorResultComputation& result, ConvertAll convertAll, ConvertOne convertOne)
{
    // Done before the engine call, so an unknown unit name fails without the cost of computing
    // positions.
    const std::array<Unit::eUnit, K> units = lookUpUnits<K>(unitNames);
    const Observer copy = observer;
    const std::vector<Pos<double>> positions = engine.getPos(dates, target, copy, Km(), models);
    std::vector<ResultCell> cells;
    cells.reserve(positions.size());
    // The callback must append one cell per position, in the order given, since rows are matched
    // to dates by index alone.
    convertAll(positions, units, cells);
    // Converted after the rows, so a failure in a row is the one reported. With no dates this is
    // still executed, and a unit the conversion refuses is then refused here.
    const ResultCell invalid(std::in_place_type<Pos<double>>, convertOne(zeroPosition(copy), units));
    result.emplaceBack(cells, invalid, std::nullopt, true);
}

// Rows per block of the position loop: as few as the engine's own loop over
// dates gives a block. Four blocks per unit of the budget: a thread that
// shares its core with another finishes fewer of them.
constexpr std::size_t minimumPositionRows = 30;
constexpr std::size_t positionBlocksPerUnit = 4;

// Every position through one conversion, a row's position and its cell made
// on the same thread of the block loop. A failing position is reported before
// a failing conversion, as when every position is made before any cell: a
// block whose conversion failed goes on with its positions only.
template <std::size_t K, class Convert>
void computeSimpleColumn(const std::vector<std::string>& unitNames, Ambrix& engine, const VectorDates& dates,
                         const Place& target, const Observer& observer, const AppliedModel& models,
                         VectorResultComputation& result, Convert convert)
{
    // The unit array is complete before the blocks start and is then only read, so the threads
    // share it without a lock.
    const std::array<Unit::eUnit, K> units = lookUpUnits<K>(unitNames);
    const Observer copy = observer;
    // Every row's cell is written by the loop; the zero position holds the places until then.
    std::vector<Pos<double>> cells(dates.size(), zeroPosition(copy));
    // The first failed conversion of each block, by the block's first row.
    std::map<std::size_t, std::exception_ptr> conversionFailures;
    // Guards the failure map, which blocks on different threads may fill at once. The cells vector
    // needs no lock: it already has its full size, so it does not reallocate, and a row writes its
    // own element.
    std::mutex failuresMutex;
    forRowBlocks(
        engine.getParallelPolicy(), dates.size(),
        [&](std::size_t begin, std::size_t end) {
            // Local to the block, so a failed conversion in one block does not stop conversions in
            // another.
            bool converting = true;
            for (std::size_t k = begin; k < end; ++k) {
                // Outside the try on purpose: an exception from getPos leaves the lambda at once
                // and so takes precedence over the conversion failures, which are merely stored
                // until the loop is over.
                const Pos<double> position = engine.getPos(dates[k], target, copy, Km(), models);
                if (!converting)
                    continue;
                // Caught here so that the remaining positions of the block are still computed. If
                // row 12 of a block of rows 0 to 29 cannot be converted, rows 13 to 29 still call
                // getPos, and a failure there is reported instead of row 12's.
                try {
                    cells[k] = convert(position, units);
                } catch (...) {
                    converting = false;
                    // At most one entry per block gets here, because converting is already false
                    // for the block's later rows.
                    const std::lock_guard<std::mutex> lock(failuresMutex);
                    conversionFailures.emplace(begin, std::current_exception());
                }
            }
        },
        minimumPositionRows, positionBlocksPerUnit);
    // The map is sorted by first row, so begin() is the earliest failing block whatever the thread
    // timing. With failures stored under 30 and 0, the one under 0 is rethrown, as a loop in date
    // order would have done.
    if (!conversionFailures.empty())
        std::rethrow_exception(conversionFailures.begin()->second);
    // Reached only when the rows have succeeded. It also runs for an empty date list, so the
    // conversion is tried at least once.
    const ResultCell invalid(std::in_place_type<Pos<double>>, convert(zeroPosition(copy), units));
    CellColumn column(std::move(cells));
    result.emplaceBack(column, invalid, std::nullopt, true);
}

// Gives the plain number of radians. std::get throws std::bad_variant_access if the converted
// value is not held as a double.
double radians(const Angle<double>& angle)
{
    return std::get<double>(angle.convertTo(Unit::eUnit::Rad).getValue());
}

// The one list of accepted "origin" texts, read by loadConfig from text to value and by saveConfig
// the other way round. A new origin needs an entry here as well as a case in vcomputeobs.
const std::map<std::string, OutputPosHaDec::Origin>& originByText()
{
    // A local static is built on first use, once, even when several threads arrive together.
    static const std::map<std::string, OutputPosHaDec::Origin> table = {
        {"ZeroMeridian", OutputPosHaDec::Origin::ZeroMeridian},
        {"LocalMeridian", OutputPosHaDec::Origin::LocalMeridian},
    };
    return table;
}

} // namespace

// ---------------------------------------------------------------- PosLonLatDist

OutputPosLonLatDist::OutputPosLonLatDist()
    : OutputObserver({"DMS360", "DMS180", "Km"}, {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs    ", "%30.16fN"},
                     {"PosLonLatDist-Longitude", "PosLonLatDist-Latitude", "PosLonLatDist-Distance"})
{
}

OutputPosLonLatDist::~OutputPosLonLatDist() = default;

// Wraps the body in a Place, the target type the shared template takes. The template argument 3
// has to agree with the Units3 parameter of the lambda and with the three default units.
void OutputPosLonLatDist::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                      const Observer& observer, const AppliedModel& models,
                                      VectorResultComputation& result) const
{
    computeSimpleColumn<3>(units_, engine, dates, Place(target), observer, models, result,
                           [](const Pos<double>& p, const Units3& u) { return p.convertToLonLatDist(u); });
}

// -------------------------------------------------------------------- PosLonLat

OutputPosLonLat::OutputPosLonLat()
    : OutputObserver({"DMS360", "DMS180"}, {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"},
                     {"PosLonLat-Longitude", "PosLonLat-Latitude"})
{
}

OutputPosLonLat::~OutputPosLonLat() = default;

// Passes the target on unchanged, since it is already a Place. Two units are read, longitude then
// latitude, in the order of the default units and captions.
void OutputPosLonLat::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                  const Observer& observer, const AppliedModel& models,
                                  VectorResultComputation& result) const
{
    computeSimpleColumn<2>(units_, engine, dates, target, observer, models, result,
                           [](const Pos<double>& p, const Units2& u) { return p.convertToLonLat(u); });
}

// --------------------------------------------------------------------- PosHaDec

OutputPosHaDec::OutputPosHaDec()
    : OutputObserver({"HMS24", "DMS180"}, {"%3dh %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"},
                     {"PosHaDec-HourAngle", "PosLhaDec-Declination"})
{
}

OutputPosHaDec::~OutputPosHaDec() = default;

void OutputPosHaDec::loadConfig(ConfigReader& reader)
{
    // The base part is loaded first, so a wrong "origin" is reported after any failure there.
    OutputBase::loadConfig(reader);
    const std::map<std::string, Origin>& table = originByText();
    std::string text;
    reader.get("origin", text);
    // The match is exact, case included: "localMeridian" is refused. origin_ is assigned after the
    // check, so a refused text leaves the previous origin in place.
    const auto found = table.find(text);
    if (found == table.end())
        throw std::runtime_error("Possible values for 'origin' are : " + buildStringFromKeysMap(table));
    origin_ = found->second;
}

void OutputPosHaDec::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    // The table is inverted here. If two texts were ever given the same origin, emplace would keep
    // the first in alphabetical order, and that one would be written.
    std::map<Origin, std::string> textByOrigin;
    for (const auto& [text, value] : originByText())
        textByOrigin.emplace(value, text);
    // at() throws std::out_of_range for an origin that has no text, such as a value cast from an
    // unlisted integer and given to setOrigin.
    writer.set("origin", textByOrigin.at(origin_));
}

void OutputPosHaDec::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                 const Observer& observer, const AppliedModel& models,
                                 VectorResultComputation& result) const
{
    // Also makes the sample invalid cell, for both origins, so that cell does not have the
    // observer's longitude added.
    const auto convert = [](const Pos<double>& p, const Units2& u) { return p.convertToHaDec(u); };
    const Origin origin = origin_;
    computeColumn<2>(
        units_, engine, dates, target, observer, models, result,
        [&](const std::vector<Pos<double>>& positions, const Units2& units, std::vector<ResultCell>& cells) {
            // Both cases return from the lambda. The throw after the switch is reached only by a
            // value outside the two enumerators.
            switch (origin) {
            case Origin::ZeroMeridian:
                for (const Pos<double>& position : positions)
                    cells.emplace_back(std::in_place_type<Pos<double>>, position.convertToHaDec(units));
                return;
            case Origin::LocalMeridian: {
                // With no positions the observer's place is not looked up, so an empty table
                // cannot fail on it.
                if (positions.empty())
                    return;
                // The observer's longitude is the same for every date.
                PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> site;
                // The longitude is fetched on the first pass, after the first position has been
                // converted. A position that has no hour angle form is therefore reported before a
                // place whose longitude cannot be found.
                bool haveSite = false;
                constexpr Units2 rad{Unit::eUnit::Rad, Unit::eUnit::Rad};
                constexpr double turn = 2.0 * std::numbers::pi;
                double longitude = 0.0;
                for (const Pos<double>& position : positions) {
                    // Converted to radians first, whatever units were asked for, because the
                    // longitude is added as a number of radians.
                    const Pos<double> zero = position.convertToHaDec(rad);
                    const auto& form = std::get<Pos<double>::HaDec>(zero.getPos());
                    if (!haveSite) {
                        getPosCelestiodetic(observer.getPlace(), engine.getDataManager(), site);
                        longitude = radians(site.getLongitude());
                        haveSite = true;
                    }
                    // Whole turns, without a loop: a huge longitude cannot hang the table.
                    const double h = reduceIntoPositiveRange(radians(form.getFirstAngle()) + longitude, turn);
                    // Example: an hour angle of 3.0 and a longitude of 4.0 give 7.0, which is
                    // reduced to 7.0 - 2 pi, about 0.717 rad.
                    const Angle<double> hourAngle(h, UnitAngle(Unit::eUnit::Rad));
                    // The declination is carried over unchanged, as a change of meridian affects
                    // the hour angle alone.
                    const Pos<double> local(Pos<double>::HaDec(hourAngle, form.getSecondAngle()), zero.getFrame());
                    cells.emplace_back(std::in_place_type<Pos<double>>, local.convertToHaDec(units));
                }
                return;
            }
            }
            throw std::logic_error("Unknown origin value in OutputPosHaDec::vcomputeobs");
        },
        convert);
}

// ---------------------------------------------------------------------- PosAzEl

OutputPosAzEl::OutputPosAzEl()
    : OutputObserver({"DMS360", "DMS180"}, {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs"},
                     {"PosAzEl-Azimuth", "PosAzEl-Elevation"})
{
}

OutputPosAzEl::~OutputPosAzEl() = default;

void OutputPosAzEl::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, Place target,
                                const Observer& observer, const AppliedModel& models,
                                VectorResultComputation& result) const
{
    // The elevation is expressed first: with two wrong units, the elevation's is reported.
    computeSimpleColumn<2>(units_, engine, dates, target, observer, models, result,
                           [](const Pos<double>& p, const Units2& u) {
                               (void)Angle<double>(0.0, UnitAngle(Unit::eUnit::Rad)).convertTo(u[1]);
                               // The trial conversion above works on a constant 0 rad and its
                               // result is dropped, so it fails because of the unit and not
                               // because of the position. It is repeated for each row and for the
                               // sample cell.
                               return p.convertToAzEl(u);
                           });
}

// ----------------------------------------------------------------- PosCartesian

OutputPosCartesian::OutputPosCartesian()
    : OutputObserver({"Km", "Km", "Km"}, {"%18.8fN", "   %18.8fN", "    %18.8fN"},
                     {"PosCartesian-X", "PosCartesian-Y", "PosCartesian-Z"})
{
}

OutputPosCartesian::~OutputPosCartesian() = default;

void OutputPosCartesian::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    // The size is tested first so that the indexes 1 and 2 exist. Names are compared as text:
    // "Km", "Km", "AU" is refused. This check is what allows vcomputeobs to look at the first unit
    // alone.
    if (units_.size() != 3 || units_[0] != units_[1] || units_[0] != units_[2])
        throw std::runtime_error("The three units of the output 'PosCartesian' should be the same.");
}

void OutputPosCartesian::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                     const Observer& observer, const AppliedModel& models,
                                     VectorResultComputation& result) const
{
    // K is 1: units_[0] serves for x, y and z, and the two other names are not looked up.
    computeSimpleColumn<1>(units_, engine, dates, Place(target), observer, models, result,
                           [](const Pos<double>& p, const Units1& u) { return p.convertToCartesian(u[0]); });
}

} // namespace ambrix::tablegenerator
