/*
 * Resolves a place to longitude, latitude and height with run-time units, in double or long
 * double. Both public overloads pass the place's variant to one template, which branches on the
 * index of the alternative held: an observatory code goes to the provider, a stored position is
 * copied, and the rest throw.
 */
#include "data/placeposition.h"

#include "data/datamanager.h"
#include "data/observatorycodeprovider.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace ambrix {

namespace {

template <class T>
void copyPosCelestiodetic(const Place::variant_type& place, const DataManager& data,
                          PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance>& out)
{
    using Target = PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance>;
    // The labels are variant indices, so they must follow the order of alternatives in
    // Place::variant_type.
    switch (place.index()) {
    case 1: {
        const ObservatoryCodeProvider& provider = data.getProvider<ObservatoryCodeProvider>();
        const std::string& code = std::get<1>(place).code;
        if constexpr (std::is_same_v<T, double>) {
            out = provider.getPosition<double>(code);
        } else {
            // Computed in T from the observatory record, not widened from the double result.
            const PosCelestiodetic<T, Radian, Radian, Km> position =
                ObservatoryCodeProvider::computePosition<T>(provider.getSafeObservatory(code));
            // Radian and Km are compile-time tags here; the raw form carries the same numbers with
            // run-time units.
            const PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance> raw(
                position.template cvalue<0>(), position.template cvalue<1>(), position.template cvalue<2>(),
                UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Rad), UnitSignedDistance(Unit::eUnit::Km));
            out = Target(raw, position.ellipsoid);
        }
        return;
    }
    case 2:
    case 3:
        // std::get selects by type, so one line serves both indices and a position of the other
        // floating type throws instead of being converted.
        out = std::get<Target>(place);
        return;
    default:
        throw std::runtime_error("The observer should have a celestiodetic position");
    }
}

} // namespace

void getPosCelestiodetic(const Place& place, const DataManager& data,
                         PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>& out)
{
    copyPosCelestiodetic(place.getPlace(), data, out);
}

void getPosCelestiodetic(const Place& place, const DataManager& data,
                         PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>& out)
{
    copyPosCelestiodetic(place.getPlace(), data, out);
}

} // namespace ambrix
