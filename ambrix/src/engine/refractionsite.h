// The observer's latitude and height as the refraction models use them: the
// celestiodetic position of the observer's place on the engine's data
// (getPosCelestiodetic, data/placeposition.h), asked in the floating type the place stores
// (double unless the place holds a long double position) and converted to T.
#pragma once

#include "base/observer.h"
#include "base/pos.h"
#include "data/placeposition.h"
#include "engine/ambrix.h"
#include "units/convertdistance.h"

#include <type_traits>
#include <variant>

namespace ambrix::internal {

template <class T>
struct RefractionSite {
    T latitude; // radians
    T height;   // kilometres
};

template <class T>
RefractionSite<T> getRefractionSite(const Observer& observer, const Ambrix& engine)
{
    const auto toSite = [](const auto& position) {
        using U = std::decay_t<decltype(position.getHeight())>;
        U km{};
        Km tag;
        convertUnit(km, tag, position.getHeight(), position.getHeightUnit());
        return RefractionSite<T>{T(std::get<0>(position.getLatitude().convertTo(Unit::eUnit::Rad).getValue())), T(km)};
    };
    const Place& place = observer.getPlace();
    if (place.index() == 3) {
        PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance> position;
        getPosCelestiodetic(place, engine.getDataManager(), position);
        return toSite(position);
    }
    PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> position;
    getPosCelestiodetic(place, engine.getDataManager(), position);
    return toSite(position);
}

} // namespace ambrix::internal
