// The authored kernel data/spice/de405_constants.tpc against the constants
// record of the DE405 binary, both read through the library: every value to
// the 17 digits written.
#include "ephemerissupport.h"

#include <cmath>
#include <map>

namespace ambrix::test {
namespace {

double constantOf(t_tabulixbin* handle, const char* name)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(tabulix_getconstant(handle, name, &value), 1) << name;
    return value;
}

TEST(De405ConstantsKernel, EveryValueFollowsFromTheBinarysHeader)
{
    ASSERT_SHARED_DATA(de405Binary());
    const RawHandle binary({de405Binary()}, false);
    ASSERT_NE(binary.get(), nullptr);
    const double au = constantOf(binary.get(), "AU");
    const double emrat = constantOf(binary.get(), "EMRAT");
    const double gmb = constantOf(binary.get(), "GMB");
    // AU^3/day^2 to km^3/s^2, in the order of operations of the script.
    const double scale = au * au * au / (86400.0 * 86400.0);
    const auto gm = [&](const char* name) { return constantOf(binary.get(), name) * scale; };
    const std::map<std::string, double> expected = {
        {"CLIGHT", constantOf(binary.get(), "CLIGHT")},
        {"AU", au},
        {"BODY10_GM", gm("GMS")},
        {"BODY1_GM", gm("GM1")},
        {"BODY2_GM", gm("GM2")},
        {"BODY3_GM", gmb * scale},
        {"BODY4_GM", gm("GM4")},
        {"BODY5_GM", gm("GM5")},
        {"BODY6_GM", gm("GM6")},
        {"BODY7_GM", gm("GM7")},
        {"BODY8_GM", gm("GM8")},
        {"BODY9_GM", gm("GM9")},
        {"BODY199_GM", gm("GM1")},
        {"BODY299_GM", gm("GM2")},
        {"BODY399_GM", gmb * emrat / (1.0 + emrat) * scale},
        {"BODY301_GM", gmb / (1.0 + emrat) * scale},
        {"BODY2000001_GM", gm("MA0001")},
        {"BODY2000002_GM", gm("MA0002")},
        {"BODY2000004_GM", gm("MA0004")},
    };

    const RawHandle kernel({authoredConstants()}, false);
    ASSERT_NE(kernel.get(), nullptr);
    std::map<std::string, double> written;
    for (int i = 1; i <= tabulix_getconstantcount(kernel.get()); ++i) {
        char name[64] = {};
        double value = 0.0;
        ASSERT_EQ(tabulix_getconstantindex(kernel.get(), i, name, &value), 1) << i;
        written.emplace(name, value);
    }
    EXPECT_EQ(written.size(), expected.size());
    for (const auto& [name, value] : expected) {
        ASSERT_EQ(written.count(name), 1u) << name;
        EXPECT_EQ(written.at(name), value) << name;
    }
    // Published DE405 values (Standish, JPL IOM 312.F-98-048): GM of the Sun,
    // the Earth and the Moon in km^3/s^2.
    EXPECT_NEAR(written.at("BODY10_GM"), 132712440018.0, 1.0);
    EXPECT_NEAR(written.at("BODY399_GM"), 398600.433, 1e-3);
    EXPECT_NEAR(written.at("BODY301_GM"), 4902.801, 1e-3);
    EXPECT_EQ(written.at("CLIGHT"), 299792.458);
}

} // namespace
} // namespace ambrix::test
