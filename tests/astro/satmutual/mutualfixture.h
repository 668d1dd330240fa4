// Two satellites on coplanar circular orbits about a spherical planet at the
// origin, the Sun far along -x and the observer's body far along -y, all in
// the orbital plane: every event is central. The planet's shadow covers the
// anti-solar axis (|y| < the planet's radius, x > 0), so an eclipse of the
// outer satellite by the inner is lit only off that axis, the two satellites
// at different angles in line with the Sun (litEclipse below). Light travels
// at 1000 times its real speed, so the light time between the satellites
// (under a millisecond) does not move the closed-form dates, while the
// observer's light time (2 s) still separates the two time lines. The tests
// compute the contacts from the positions below with their own vector
// geometry.
#pragma once

#include "posephstub.h"
#include "readerof.h"

#include "astro/satmutual/satmutualphenomenarecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace ambrix::test::mutualfixture {

constexpr int kInner = 501;
constexpr int kOuter = 502;
constexpr int kPlanet = 599;
constexpr int kObserverBody = 499;
constexpr double kT0 = 2459000.5; // TDB = TT in the fixture
constexpr double kPi = 3.141592653589793;
constexpr double kSpeedOfLight = 299792458.0; // km/s, 1000 times the real one
constexpr double kSunDistance = 1.0e9;        // km
constexpr double kObserverDistance = 6.0e8;   // km
constexpr double kSunRadius = 696000.0;
constexpr double kPlanetRadius = 71492.0;

struct Orbit {
    double a;       // km
    double period;  // days
    double radius;  // km
    double albedo;
};
inline const Orbit kInnerOrbit{421800.0, 1.769137786, 1821.6, 0.63};
inline const Orbit kOuterOrbit{671100.0, 3.551181041, 1560.8, 0.67};

using Vec = std::array<double, 3>;
inline Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

// The barycentric positions of the fixture at a Julian day (one number):
// the inner satellite passes the angle theta0 at kT0, the outer theta0 plus
// outerShift.
struct MutualFixtureGeometry {
    double theta0 = 0.0;
    double outerShift = 0.0;

    Vec at(int body, double jd) const
    {
        const auto circle = [&](const Orbit& o, double start) {
            const double theta = start + 2 * kPi / o.period * (jd - kT0);
            return Vec{o.a * std::cos(theta), o.a * std::sin(theta), 0.0};
        };
        switch (body) {
        case kInner:
            return circle(kInnerOrbit, theta0);
        case kOuter:
            return circle(kOuterOrbit, theta0 + outerShift);
        case 10:
            return {-kSunDistance, 0.0, 0.0};
        case kObserverBody:
            return {0.0, -kObserverDistance, 0.0};
        default:
            return {0.0, 0.0, 0.0}; // the planet and the barycentre
        }
    }
};

// Both satellites in line with the Sun at kT0 on the anti-solar side, the
// inner `offset` km from the anti-solar axis (the planet's shadow reaches
// kPlanetRadius from it): the outer satellite is eclipsed by the inner, the
// event central. The outer's angle solves the alignment by fixed point.
inline MutualFixtureGeometry litEclipse(double offset = 2 * kPlanetRadius)
{
    const double inner = std::asin(offset / kInnerOrbit.a);
    const double x1 = kInnerOrbit.a * std::cos(inner);
    double y2 = offset;
    for (int i = 0; i < 20; ++i)
        y2 = offset * (std::sqrt(kOuterOrbit.a * kOuterOrbit.a - y2 * y2) + kSunDistance) / (x1 + kSunDistance);
    return {inner, std::asin(y2 / kOuterOrbit.a) - inner};
}

class MutualFixtureProvider : public ambrix::test::PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    MutualFixtureGeometry geometry;
    std::map<std::string, double> constants;
    bool threadSafe = false;
    // The distinct threads that asked for a position.
    std::mutex threadsMutex;
    std::set<std::thread::id> threads;

    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                    Km) override
    {
        {
            const std::lock_guard<std::mutex> lock(threadsMutex);
            threads.insert(std::this_thread::get_id());
        }
        const double jd = date.date1() + date.date2();
        const Vec p = sub(geometry.at(body.getCode(), jd), geometry.at(observer.getPlace().getNaifIdBody(), jd));
        return PosCartesian<double, Km>(p[0], p[1], p[2]);
    }
    double getConstantAsDouble(const std::string& name) override
    {
        const auto found = constants.find(name);
        if (found == constants.end())
            throw std::runtime_error(name + " not found");
        return found->second;
    }
    SpeedKmPerSecond getSpeedOfLight() override { return {kSpeedOfLight}; }
    ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody& body, Axis) override
    {
        return ScalarQuantity<double, Km>(radiusOf(body), Km());
    }
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody& body) override
    {
        const ScalarQuantity<double, Km> r(radiusOf(body), Km());
        return {r, r, r};
    }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody,
                                                                 const Observer&) override
    {
        const ScalarQuantity<double, Radian> zero(0.0, Radian());
        return {zero, zero, zero};
    }
    bool isThreadSafe() const override { return threadSafe; }

    static double radiusOf(const NaifIdBody& body)
    {
        switch (body.getCode()) {
        case kInner:
            return kInnerOrbit.radius;
        case kOuter:
            return kOuterOrbit.radius;
        case 10:
            return kSunRadius;
        case kPlanet:
            return kPlanetRadius;
        default:
            return 3389.5;
        }
    }
};

inline std::map<std::string, double> fixtureAlbedos()
{
    return {{"BODY501_ALBEDO", kInnerOrbit.albedo}, {"BODY502_ALBEDO", kOuterOrbit.albedo}};
}

// The engine over the fixture; provider, when given, receives the provider made.
inline std::unique_ptr<Ambrix> makeMutualFixtureEngine(MutualFixtureGeometry geometry, bool threadSafe = false,
                                                       std::map<std::string, double> constants = fixtureAlbedos(),
                                                       MutualFixtureProvider** provider = nullptr)
{
    auto engine = std::make_unique<Ambrix>();
    engine->getDataManager().checkInDataProvider("mutualfixture", [=] {
        auto made = std::make_unique<MutualFixtureProvider>();
        made->geometry = geometry;
        made->threadSafe = threadSafe;
        made->constants = constants;
        if (provider)
            *provider = made.get();
        return made;
    });
    engine->loadConfig(ambrix::test::readerOf(R"({"data": {"mutualfixture": {}},
        "TimeScale-GeocentricTTmTDB-Zero": {},
        "Aberration-LightTime-Newton": {"maxIteration": 6, "tolerance": 1E-20},
        "OrientationBody-Tabulixprovider": {}})"));
    return engine;
}

// Both satellites at the angle theta0 at kT0.
inline std::unique_ptr<Ambrix> makeMutualFixtureEngine(double theta0, bool threadSafe = false,
                                                       std::map<std::string, double> constants = fixtureAlbedos(),
                                                       MutualFixtureProvider** provider = nullptr)
{
    return makeMutualFixtureEngine(MutualFixtureGeometry{theta0, 0.0}, threadSafe, std::move(constants), provider);
}

inline AppliedModel mutualFixtureModels(const Ambrix& engine)
{
    return AppliedModel(
        engine.getModels({"TimeScale-GeocentricTTmTDB-Zero", "Aberration-LightTime-Newton", "OrientationBody-Tabulixprovider"}));
}

inline JulianDay<double, TT> ttOf(double jd) { return JulianDay<double, TT>(std::floor(jd), jd - std::floor(jd)); }
inline double jdOf(const JulianDay<double, TT>& t) { return t.date1() + t.date2(); }

inline Observer fixtureObserver() { return Observer(NaifIdBody(kObserverBody), Frame(BCRF{})); }

} // namespace ambrix::test::mutualfixture
