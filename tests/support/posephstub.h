// Base of the tests' ephemeris-provider doubles: every query a double does not
// override fails with a logic error naming it, so a test that reaches an
// unexpected query fails visibly.
#pragma once

#include "base/observer.h"
#include "data/posephprovider.h"

#include <stdexcept>
#include <string>

namespace ambrix::test {

class PosEphProviderStub : public PosEphProvider {
public:
    using PosEphProvider::getPos;
    void loadConfig(ConfigReader&) override {}
    void saveConfig(ConfigWriter&) const override {}
    double getConstantAsDouble(const std::string&) override { fail("getConstantAsDouble"); }
    void getConstantAsArray(const std::string&, std::array<double, 2>&) override { fail("getConstantAsArray"); }
    void getConstantAsArray(const std::string&, std::array<double, 3>&) override { fail("getConstantAsArray"); }
    // No named constants: configuring an engine lists them (the magnitude and
    // scattering models look for theirs).
    std::map<std::string, std::vector<double>> getConstantsAsVector() override { return {}; }
    SpeedKmPerSecond getSpeedOfLight() override { fail("getSpeedOfLight"); }
    ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody&, Axis) override { fail("getBodyRadius"); }
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody&) override { fail("getBodyRadii"); }
    double getBodyGM(const NaifIdBody&) override { fail("getBodyGM"); }
    PosCartesian<double, Km> getPos(JulianDay<double, TDB>, NaifIdBody, const Observer&, Km) override
    {
        fail("getPos");
    }
    VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB>, NaifIdBody, const Observer&, Km,
                                            Second) override
    {
        fail("getVel");
    }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody,
                                                                 const Observer&) override
    {
        fail("getEulerAngles");
    }
    ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB>) override { fail("getTTmTDB"); }
    bool isThreadSafe() const override { return false; }

private:
    [[noreturn]] static void fail(const std::string& what)
    {
        throw std::logic_error("test double: " + what + " is not served");
    }
};

} // namespace ambrix::test
