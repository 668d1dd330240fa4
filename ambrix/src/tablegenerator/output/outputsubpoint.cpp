/*
 * Computes a sub-point of the target for each date and stores it as a single position cell. What
 * differs between the forms is injected through the constructor: position_ yields the points for
 * the whole date list, and conversion_ then brings each one into the requested units.
 */
#include "tablegenerator/output/outputsubpoint.h"

#include "base/exceptions.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <stdexcept>
#include <utility>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// The full list of three is cut to n, so n = 2 keeps the two angles and drops "Km". formatsOf and
// namesOf cut theirs the same way, which keeps the three lists aligned.
std::vector<std::string> unitsOf(std::size_t n)
{
    std::vector<std::string> units = {"DMS360", "DMS180", "Km"};
    units.resize(n);
    return units;
}

std::vector<std::string> formatsOf(std::size_t n)
{
    std::vector<std::string> formats = {"%3dd %2dm %5.2fs    ", "%+4dd %2dm %5.2fs", ""};
    formats.resize(n);
    return formats;
}

std::vector<std::string> namesOf(const std::string& type, std::size_t n)
{
    std::vector<std::string> names = {type + "-Longitude", type + "-Latitude", type + "-Distance"};
    names.resize(n);
    return names;
}

} // namespace

template <std::size_t N>
OutputSubPoint<N>::OutputSubPoint(std::string name, PositionFunction position, ConversionFunction conversion)
    : OutputObserver(unitsOf(N), formatsOf(N), namesOf(name, N)), position_(std::move(position)),
      conversion_(std::move(conversion))
{
}

template <std::size_t N>
OutputSubPoint<N>::~OutputSubPoint() = default;

template <std::size_t N>
void OutputSubPoint<N>::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates&, NaifIdBody target,
                                    const Observer& observer, const AppliedModel& models,
                                    VectorResultComputation& result) const
{
    // Guards the indexing below, which would read past the end of a shorter list.
    if (units_.size() < N)
        throw internalErrorSpaced("a sub-point output holds fewer units than values");
    std::array<Unit::eUnit, N> units{};
    for (std::size_t k = 0; k < N; ++k)
        units[k] = Unit::getUnitFromName(units_[k]);

    const std::vector<Pos<double>> points = position_(engine, dates, target, observer, models);
    std::vector<ResultCell> cells;
    cells.reserve(points.size());
    for (const Pos<double>& point : points)
        cells.emplace_back(std::in_place_type<Pos<double>>, conversion_(engine, target, point, units));

    // The invalid sample goes through the same conversion and units as real points, so it has the
    // same form as the cells beside it.
    const Pos<double> zero(Pos<double>::Cartesian(0.0, 0.0, 0.0, UnitSignedDistance(Unit::eUnit::Km)),
                           observer.getFrame());
    const ResultCell invalid(std::in_place_type<Pos<double>>, conversion_(engine, target, zero, units));
    result.emplaceBack(cells, invalid, std::nullopt, true);
}

// These match the extern template declarations in the header; the member bodies are visible only
// here.
template class OutputSubPoint<2>;
template class OutputSubPoint<3>;

} // namespace ambrix::tablegenerator
