// Bodies at fixed barycentric places: the engine of the worked cases of the
// outputs relative to a reference body, with the reference (1000) and the
// target (1001) at chosen directions seen from body 399 at the origin.
#pragma once

#include "requestsupport.h"
#include "posephstub.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace ambrix::test {

class FixedPlaces : public PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    std::map<int, std::array<double, 3>> places;

    PosCartesian<double, Km> getPos(JulianDay<double, TDB>, NaifIdBody body, const Observer& observer, Km) override
    {
        const auto& t = places.at(body.getCode());
        const auto& o = places.at(observer.getPlace().getNaifIdBody().getCode());
        return PosCartesian<double, Km>(t[0] - o[0], t[1] - o[1], t[2] - o[2]);
    }
};

// A place at longitude and latitude (degrees) and distance (km).
inline std::array<double, 3> fixedAt(double lonDeg, double latDeg, double distanceKm = 1e8)
{
    constexpr double deg = std::numbers::pi / 180.0;
    const double lon = lonDeg * deg, lat = latDeg * deg;
    return {distanceKm * std::cos(lat) * std::cos(lon), distanceKm * std::cos(lat) * std::sin(lon),
            distanceKm * std::sin(lat)};
}

constexpr int kFixedReference = 1000;
constexpr int kFixedTarget = 1001;

// An engine whose reference and target stand at the given directions.
inline std::unique_ptr<Ambrix> fixedEngine(double refLon, double refLat, double lon, double lat)
{
    auto engine = std::make_unique<Ambrix>();
    const std::map<int, std::array<double, 3>> places = {
        {399, {0.0, 0.0, 0.0}}, {kFixedReference, fixedAt(refLon, refLat)}, {kFixedTarget, fixedAt(lon, lat, 3e8)}};
    engine->getDataManager().checkInDataProvider("fixedplaces", [places] {
        auto provider = std::make_unique<FixedPlaces>();
        provider->places = places;
        return provider;
    });
    engine->loadConfig(readerOfText(R"({"data": {"fixedplaces": {}}, "TimeScale-GeocentricTTmTDB-Zero": {}})"));
    return engine;
}

inline AppliedModel fixedModels(const Ambrix& engine)
{
    return AppliedModel(engine.getModels({"TimeScale-GeocentricTTmTDB-Zero"}));
}

inline JulianDay<double, TT> tt(double jd) { return JulianDay<double, TT>({jd, 0.0}, TT()); }

} // namespace ambrix::test
