// Air mass after Pickering (2002): the formula's values and the refusals.
#include "engine/airmass.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "engine/modelfamilies.h"
#include "engine/refractionclosedforms.h"

#include "../config/confighelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ambrix::test {
namespace {

// Checks the air mass model three ways: its values against a table and against the formula written
// out here, the error texts when a needed model is absent, and its creation by name from a
// configuration. The value and refusal tests build their AppliedModel directly from model objects,
// without loading a configuration, and go through the engine's getAirMass.
ScalarQuantity<double, Radian> rad(double z) { return ScalarQuantity<double, Radian>(z, Radian()); }

TEST(AirMassPickering2002, ValuesToTwelveDigits)
{
    Ambrix engine;
    // The refraction model has to be present even though the formula below uses no refraction
    // value: without it the air mass is refused, as the Refusals test shows.
    const AppliedModel models({Model(std::make_shared<AirMassPickering2002>()), Model(std::make_shared<RefractionRadau>())});
    const Observer observer(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
    // X = 1 / sin(h + 244 / (165 + 47 h^1.1)) with h in degrees; no clamping at the zenith.
    struct Case {
        double z;
        double airMass;
    };
    // At the horizon h = 0, so the sine is taken of 244 / 165 = 1.4788 degrees and the air mass is
    // 38.75. At the zenith the argument is 90.036 degrees, just past the sine's maximum, hence a
    // value slightly above 1.
    const Case cases[] = {{0.0, 1.00000019617},
                          {0.7853981633974483, 1.41236964426},
                          {1.0471975511965976, 1.99315384641},
                          {1.5, 12.2269952325},
                          {1.5707963267948966, 38.7493987558}};
    for (const Case& c : cases) {
        // The table has twelve digits, so near 1 its rounding alone can reach 5e-12; the formula
        // evaluated in double below allows the tighter 1e-12.
        EXPECT_NEAR(engine.getAirMass(rad(c.z), observer, models), c.airMass, 6e-12 * c.airMass) << c.z;
        const double h = 90 - c.z * 180 / M_PI;
        EXPECT_NEAR(models.find<AirMass>()->compute(rad(c.z), observer, engine, models),
                    1 / std::sin((h + 244 / (165 + 47 * std::pow(h, 1.1))) * M_PI / 180), 1e-12 * c.airMass);
    }
    // Below the horizon the power is not real: NaN, no error; so is a NaN zenith distance.
    EXPECT_TRUE(std::isnan(engine.getAirMass(rad(std::nextafter(1.5707963267948966, 2.0)), observer, models)));
    EXPECT_TRUE(std::isnan(engine.getAirMass(rad(std::nan("")), observer, models)));
    // The observer does not enter the formula.
    const Observer elsewhere(NaifIdBody(301), Frame(BCRF{}));
    EXPECT_EQ(engine.getAirMass(rad(0.9), elsewhere, models), engine.getAirMass(rad(0.9), observer, models));
}

TEST(AirMassPickering2002, Refusals)
{
    Ambrix engine;
    const Observer observer(NaifIdBody(399), Frame(LocalCelestiodeticENU{}));
    const AppliedModel withoutRefraction({Model(std::make_shared<AirMassPickering2002>())});
    EXPECT_EQ(runtimeErrorOf([&] { engine.getAirMass(rad(0.0), observer, withoutRefraction); }),
              "The model AirMass-Pickering2002 requires a refraction model");
    const AppliedModel withoutAirMass({Model(std::make_shared<RefractionRadau>())});
    EXPECT_EQ(runtimeErrorOf([&] { engine.getAirMass(rad(0.0), observer, withoutAirMass); }),
              "A AirMass model should be provided.");
}

TEST(AirMassPickering2002, RegisteredAndWithoutKeys)
{
    Ambrix engine;
    engine.loadConfig(readerOf({R"({"data": {}, "AirMass-Pickering2002": {}})"}));
    // The cast proves that the name yields this class; the assertion stops the test before a null
    // model is dereferenced.
    const auto* model = dynamic_cast<const AirMassPickering2002*>(engine.getModel("AirMass-Pickering2002").get().get());
    ASSERT_NE(model, nullptr);
    ConfigWriter writer;
    model->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    EXPECT_TRUE(jsonOf(text.str()).empty()) << text.str();
}

} // namespace
} // namespace ambrix::test
