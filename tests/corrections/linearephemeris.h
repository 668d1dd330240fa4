// An ephemeris-provider double whose bodies move on straight lines at constant
// velocity relative to the barycentre (body 0): position p0 + v (t - t0), t
// the TDB Julian day, t0 = 2451545.0, v in km/s. It serves positions,
// velocities, the speed of light, the Sun's GM and radii, and counts the
// position queries per body.
#pragma once

#include "base/observer.h"
#include "config/configreader.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "posephstub.h"

#include <array>
#include <map>
#include <stdexcept>

namespace ambrix::test {

struct LinearMotion {
    std::array<double, 3> p0{}; // km at t0
    std::array<double, 3> v{};  // km/s
};

class LinearEphemeris : public PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    static constexpr double c = 299792.458;
    static constexpr double sunGM = 1.32712440018e11; // km^3/s^2
    static constexpr double sunRadius = 696000.0;     // km

    std::map<int, LinearMotion> bodies;
    std::map<int, int> positionQueries;

    std::array<double, 3> at(int body, const JulianDay<double, TDB>& date) const
    {
        if (body == 0)
            return {0, 0, 0};
        const auto found = bodies.find(body);
        if (found == bodies.end())
            throw std::runtime_error("no motion for this body");
        const double seconds = ((date.date1() - 2451545.0) + date.date2()) * 86400.0;
        const LinearMotion& m = found->second;
        return {m.p0[0] + m.v[0] * seconds, m.p0[1] + m.v[1] * seconds, m.p0[2] + m.v[2] * seconds};
    }

    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                    Km) override
    {
        if (!(observer.getFrame() == Frame(BCRF{})))
            throw std::runtime_error("Observer must be in the BCRF");
        ++positionQueries[body.getCode()];
        const auto t = at(body.getCode(), date);
        const auto o = at(observer.getPlace().getNaifIdBody().getCode(), date);
        return PosCartesian<double, Km>(t[0] - o[0], t[1] - o[1], t[2] - o[2]);
    }
    VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB>, NaifIdBody body, const Observer& observer, Km,
                                            Second) override
    {
        if (!(observer.getFrame() == Frame(BCRF{})))
            throw std::runtime_error("Observer must be in the BCRF");
        auto velocity = [&](int code) {
            return code == 0 ? std::array<double, 3>{0, 0, 0} : bodies.at(code).v;
        };
        const auto t = velocity(body.getCode());
        const auto o = velocity(observer.getPlace().getNaifIdBody().getCode());
        return VelCartesian<double, Km, Second>(t[0] - o[0], t[1] - o[1], t[2] - o[2]);
    }
    SpeedKmPerSecond getSpeedOfLight() override { return {c}; }
    double getBodyGM(const NaifIdBody& body) override
    {
        if (body.getCode() != 10)
            throw std::runtime_error("no GM for this body");
        return sunGM;
    }
    ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody& body, Axis) override
    {
        if (body.getCode() != 10)
            throw std::runtime_error("no radius for this body");
        return ScalarQuantity<double, Km>(sunRadius, Km());
    }
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody& body) override
    {
        const double r = bodyRadii.at(body.getCode());
        return {ScalarQuantity<double, Km>(r, Km()), ScalarQuantity<double, Km>(r, Km()),
                ScalarQuantity<double, Km>(r * (1 - bodyFlattening), Km())};
    }
    // Euler angles a0 + r0 d, a1, a2 + r2 d (radians, d days from t0) per body.
    struct Rotation {
        double a0, r0, a1, a2, r2;
    };
    std::map<int, Rotation> rotations{{499, {0.3, 0.002, 0.45, 1.2, 6.1}}, {399, {0.1, 0.0, 0.2, 0.7, 6.3}}};
    std::array<double, 3> anglesAt(int body, const JulianDay<double, TDB>& date) const
    {
        const Rotation& r = rotations.at(body);
        const double d = (date.date1() - 2451545.0) + date.date2();
        return {r.a0 + r.r0 * d, r.a1, r.a2 + r.r2 * d};
    }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB> date, NaifIdBody body,
                                                                 const Observer& observer) override
    {
        if (!(observer.getFrame() == Frame(BCRF{})))
            throw std::runtime_error("Observer must be in the BCRF");
        const auto a = anglesAt(body.getCode(), date);
        return {ScalarQuantity<double, Radian>(a[0], Radian()), ScalarQuantity<double, Radian>(a[1], Radian()),
                ScalarQuantity<double, Radian>(a[2], Radian())};
    }
    std::map<int, double> bodyRadii{{10, sunRadius}, {499, 3396.19}};
    double bodyFlattening = 0.00589;
};

// An engine whose only provider is a LinearEphemeris, with the model
// sections of extra (a JSON object's members, leading comma included).
inline LinearEphemeris& loadLinearEngine(Ambrix& engine, const std::string& extra = "")
{
    engine.getDataManager().checkInDataProvider("linearephemeris", [] { return std::make_unique<LinearEphemeris>(); });
    const std::string document = R"({"data": {"linearephemeris": {}})" + extra + "}";
    engine.loadConfig(readerOf({document.c_str()}));
    return dynamic_cast<LinearEphemeris&>(engine.getDataManager().getProvider<PosEphProvider>());
}

} // namespace ambrix::test
