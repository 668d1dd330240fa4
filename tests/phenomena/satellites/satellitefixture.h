// An analytic planetary system for the satellite-phenomena tests: a planet of
// radii (a, a, c) at the barycentre with its pole along z (Euler angles 0),
// the Sun and the observer's body (399) fixed in its equatorial plane, and
// satellites on circular equatorial orbits. Beside it, the phenomena found by
// plain ray geometry (segment and ray against a sphere, scanned and bisected
// on booleans), independent of the engine's equation forms.
#pragma once

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/satplanetphenomena.h"
#include "posephstub.h"
#include "readerof.h"
#include "timescale/converttimescalemodels.h"

#include <array>
#include <functional>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {

using V3 = std::array<double, 3>;

inline double dot3(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V3 sub3(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 add3(const V3& a, const V3& b, double k) { return {a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]}; }
inline double norm3(const V3& a) { return std::sqrt(dot3(a, a)); }

constexpr double kLight = 299792.458;   // km/s
constexpr double kEpochTdb = 2451545.0; // TDB Julian day of the orbits' phase 0

struct CircularOrbit {
    double radius;   // km
    double period;   // days
    double phase;    // radians at the epoch
    double bodySize; // the satellite's own equatorial radius, km
};

class CircularSystem : public PosEphProviderStub {
public:
    using PosEphProvider::getPos;

    double planetRadius = 71492.0;
    double flattening = 0.0;
    V3 sun{-7.8e8, 0, 0};
    V3 observer{-3.15e8, -5.4559e8, 0}; // 6.3e8 km at 60 degrees from the Sun's direction
    std::map<int, CircularOrbit> satellites{{501, {421700.0, 1.769137786, 0.3, 1821.6}},
                                            {502, {671034.0, 3.551181041, 2.0, 1560.8}}};

    V3 at(int body, double tdb) const
    {
        if (body == 0 || body == 599 || body == 5)
            return {0, 0, 0};
        if (body == 10)
            return sun;
        if (body == 399)
            return observer;
        const CircularOrbit& o = satellites.at(body);
        const double angle = o.phase + 2 * M_PI * (tdb - kEpochTdb) / o.period;
        return {o.radius * std::cos(angle), o.radius * std::sin(angle), 0};
    }

    // Positions of failingBody in [failFrom, failTo] (TDB) throw.
    int failingBody = -1;
    double failFrom = 0, failTo = 0;

    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& from, Km) override
    {
        const double t = date.date1() + date.date2();
        if (body.getCode() == failingBody && t >= failFrom && t <= failTo)
            throw std::runtime_error("circular system: no position");
        const V3 a = at(body.getCode(), t);
        const V3 b = at(from.getPlace().getNaifIdBody().getCode(), t);
        return PosCartesian<double, Km>(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }
    SpeedKmPerSecond getSpeedOfLight() override { return {kLight}; }
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody& body) override
    {
        const double a = body.getCode() == 599 ? planetRadius : satellites.at(body.getCode()).bodySize;
        const double c = body.getCode() == 599 ? planetRadius * (1 - flattening) : a;
        return {ScalarQuantity<double, Km>(a, Km()), ScalarQuantity<double, Km>(a, Km()),
                ScalarQuantity<double, Km>(c, Km())};
    }
    ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody& body, Axis) override
    {
        return getBodyRadii(body)[0];
    }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody,
                                                                 const Observer&) override
    {
        return {ScalarQuantity<double, Radian>(0, Radian()), ScalarQuantity<double, Radian>(0, Radian()),
                ScalarQuantity<double, Radian>(0, Radian())};
    }
    bool isThreadSafe() const override { return threadSafe; }
    // Magnitudes at mean opposition for the magnitude model.
    std::map<std::string, std::vector<double>> getConstantsAsVector() override
    {
        return {{"BODY501_MAG_MO", {5.02, 5.2}}, {"BODY502_MAG_MO", {5.29, 5.2}}};
    }
    bool threadSafe = false;
};

// An engine whose only provider is a CircularSystem; its models: light time,
// TT-TDB, the body orientation from the provider and the magnitudes of
// the provider's constants.
struct CircularEngine {
    std::unique_ptr<Ambrix> engine = std::make_unique<Ambrix>();
    CircularSystem* system = nullptr;
    AppliedModel models;

    explicit CircularEngine(bool parallel = false)
    {
        engine->getDataManager().checkInDataProvider("circularsystem", [parallel] {
            auto system = std::make_unique<CircularSystem>();
            system->threadSafe = parallel;
            return system;
        });
        engine->loadConfig(readerOf(std::string(R"({"data": {"circularsystem": {}},
            "Aberration-LightTime-Newton": {"maxIteration": 6, "tolerance": 1E-20},
            "TimeScale-GeocentricTTmTDB-SOFA": {}, "OrientationBody-Tabulixprovider": {},
            "Magnitude-Tabulixprovider": {"equationH": [], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
                                          "equationSumTerms": [], "equationHG": []}})")));
        system = &dynamic_cast<CircularSystem&>(engine->getDataManager().getProvider<PosEphProvider>());
        models = AppliedModel(engine->getModels(
            {"Aberration-LightTime-Newton", "TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider",
             "Magnitude-Tabulixprovider"}));
    }

    double toTt(double tdb) const
    {
        const JulianDay<double, TDB> d(tdb, 0.0);
        const JulianDay<double, TT> t = convertTimeScale(d, TT(), models.getSafeGeocentricTTmTDB());
        return t.date1() + t.date2();
    }
};

// The first parameter k > 0 at which the ray p + k (q - p) enters the sphere
// of radius r about the origin, or -1 when it misses.
inline double rayEntry(const V3& p, const V3& q, double r)
{
    const V3 d = sub3(q, p);
    const double a = dot3(d, d), b = 2 * dot3(p, d), c = dot3(p, p) - r * r;
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return -1;
    const double k = (-b - std::sqrt(disc)) / (2 * a);
    return k > 0 ? k : -1;
}

struct GeometricEvent {
    SatPlanetPhenomenaType type;
    double observedTdb;
};

// The phenomena of one satellite by ray geometry over [from, to] (TDB): each
// state is scanned every minute and its changes bisected 40 times (to the
// resolution of a Julian day in one double, about 40 microseconds).
//  - eclipsed: the segment Sun-satellite(t) enters the sphere before the
//    satellite; seen at t + |S - O| / c;
//  - occulted: the segment observer-satellite(te) enters it before the
//    satellite; seen at te + |S - O| / c;
//  - in transit: the ray from the observer through the satellite, beyond it,
//    meets the sphere at a sunlit point (U . X > R^2); seen likewise;
//  - shadow on the disc: the ray from the Sun through the satellite, beyond
//    it, meets the sphere at a point visible from the observer (O . X > R^2);
//    the satellite taken at ts, seen at ts + |S| / c + |O| / c.
inline std::vector<GeometricEvent> geometricPhenomena(const CircularSystem& system, int satellite, double from,
                                                      double to)
{
    const double r = system.planetRadius;
    const V3 u = system.sun, o = system.observer;
    const auto seen = [&](double t) { return t + norm3(sub3(system.at(satellite, t), o)) / kLight / 86400; };
    struct State {
        SatPlanetPhenomenaType on, off;
        std::function<bool(double)> test;
        std::function<double(double)> observed;
    };
    const auto segmentHidden = [&](const V3& source, double t) {
        const double k = rayEntry(source, system.at(satellite, t), r);
        return k > 0 && k < 1;
    };
    const auto hitBeyond = [&](const V3& source, double t, V3& hit) {
        const V3 s = system.at(satellite, t);
        const double k = rayEntry(source, s, r);
        if (!(k > 1))
            return false;
        hit = add3(source, sub3(s, source), k);
        return true;
    };
    const std::vector<State> states{
        {SatPlanetPhenomenaType::ECD, SatPlanetPhenomenaType::ECR, [&](double t) { return segmentHidden(u, t); }, seen},
        {SatPlanetPhenomenaType::OCD, SatPlanetPhenomenaType::OCR, [&](double t) { return segmentHidden(o, t); }, seen},
        {SatPlanetPhenomenaType::TRI, SatPlanetPhenomenaType::TRE,
         [&](double t) {
             V3 x;
             return hitBeyond(o, t, x) && dot3(u, x) > r * r;
         },
         seen},
        {SatPlanetPhenomenaType::SHI, SatPlanetPhenomenaType::SHE,
         [&](double t) {
             V3 x;
             return hitBeyond(u, t, x) && dot3(o, x) > r * r;
         },
         [&](double t) {
             return t + (norm3(system.at(satellite, t)) + norm3(o)) / kLight / 86400;
         }},
    };
    std::vector<GeometricEvent> events;
    const double step = 1.0 / 1440;
    for (const State& state : states) {
        bool previous = state.test(from);
        for (double t = from + step; t <= to; t += step) {
            const bool current = state.test(t);
            if (current != previous) {
                double lo = t - step, hi = t;
                for (int i = 0; i < 40; ++i) {
                    const double mid = 0.5 * (lo + hi);
                    (state.test(mid) == previous ? lo : hi) = mid;
                }
                events.push_back({current ? state.on : state.off, state.observed(0.5 * (lo + hi))});
            }
            previous = current;
        }
    }
    return events;
}

} // namespace ambrix::test
