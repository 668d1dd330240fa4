// "Visibility-MagnitudeArcusVisionis" on given elevations and magnitudes: the
// worked limits, the boundaries, the order of the questions and the
// configuration.
#include "visibilitysupport.h"

#include "../support/exceptiontext.h"
#include "config/configwriter.h"
#include "engine/refractionclosedforms.h"
#include "phenomena/visibilitymagnitudearcusvisionis.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ambrix::test {
namespace {

// The pair enters as AV = -2.47 - 1.23 * m, so a target of magnitude -4 needs d = h - hS of at
// least 2.45 degrees, while magnitude 1 needs just -3.7. Tests that pass no layer decide with
// these values.
constexpr const char* kLibrary = R"({"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0})";

// The layer is laid over kLibrary, so a test names just the keys it changes. The call inside must
// stay qualified with test::, because this function hides the shared template of the same name
// within the unnamed namespace.
VisibilityMagnitudeArcusVisionis configured(const char* layer = "{}")
{
    return test::configured<VisibilityMagnitudeArcusVisionis>(kLibrary, layer);
}

struct Case {
    const char* layer;
    double h, hS, m;
    bool visible;
};

TEST(VisibilityMagnitudeArcusVisionis, DecidesTheWorkedCases)
{
    // Three conditions must hold together: the target at or above the minimal elevation, the Sun
    // below 0, and d at least AV. In the row with the Sun at 0, d = 5 is well above AV = -3.7, so
    // the Sun's own rule rejects it.
    const Case cases[] = {
        {"{}", 1, -2, -4, true},      // AV = 2.45, d = 3
        {"{}", 1, -0.5, -4, false},   // d = 1.5
        {"{}", 0.5, -0.1, 1, true},   // AV = -3.7, d = 0.6
        {"{}", 0, -1, 1, true},       // at the minimal elevation
        {"{}", -0.01, -1, 1, false},  // below it
        {"{}", 5, 0, 1, false},       // the Sun on the horizon
        {"{}", kNaN, -5, 1, false},   // no target elevation
        {R"({"arcusVisionis": [2, 0]})", 1, -1, 3, true},    // d = AV
        {R"({"arcusVisionis": [2, 0]})", 0.5, -1, 3, false}, // d < AV
        {R"({"minimalElevation": 10})", 9, -20, 1, false},
        {R"({"minimalElevation": 370})", 10, -20, 1, true},  // 370 acts as 10
    };
    for (const Case& c : cases) {
        StubInputs inputs;
        inputs.elevation = {{"499", c.h}, {"10", c.hS}};
        inputs.magnitudes = {{"499", c.m}};
        EXPECT_EQ(configured(c.layer).decide(j2000(), Place(NaifIdBody(499)), berlin(), inputs, refracted()),
                  c.visible)
            << c.layer << " h " << c.h << " hS " << c.hS << " m " << c.m;
    }
}

TEST(VisibilityMagnitudeArcusVisionis, ReducesTheElevationDifference)
{
    // d = 100 - (-100) = 200 reduces to -160, below every arcus visionis of a bright target.
    StubInputs inputs;
    // Real elevations differ by at most 180 degrees, so values beyond 90 are needed to reach the
    // reduction. Unreduced, 200 would exceed the 2.45 required at magnitude -4 and the target
    // would count as visible.
    inputs.elevation = {{"499", 100}, {"10", -100}};
    inputs.magnitudes = {{"499", -4}};
    EXPECT_FALSE(configured().decide(j2000(), Place(NaifIdBody(499)), berlin(), inputs, refracted()));
}

TEST(VisibilityMagnitudeArcusVisionis, AsksEverythingBeforeDeciding)
{
    StubInputs inputs;
    // The target at -5 already fails the minimal elevation of 0, yet the remaining questions still
    // follow. The NaN for the Sun brings in the airless question, which comes after the magnitude.
    inputs.elevation = {{"499", -5}, {"10", kNaN}};
    inputs.airlessElevation = {{"10", -30}};
    inputs.magnitudes = {{"499", 1}};
    EXPECT_FALSE(configured().decide(j2000(), Place(NaifIdBody(499)), berlin(), inputs, refracted()));
    EXPECT_EQ(inputs.log, (std::vector<std::string>{"elevation 499", "elevation 10", "magnitude 499",
                                                    "airless elevation 10"}));

    // A magnitude that cannot be given fails also below the horizon.
    StubInputs failing;
    // The failure is keyed by the text of the question as the log records it.
    failing.elevation = {{"499", -5}, {"10", -30}};
    failing.failures = {{"magnitude 499", "no magnitude"}};
    EXPECT_EQ(errorOf([&] { configured().decide(j2000(), Place(NaifIdBody(499)), berlin(), failing, refracted()); }),
              "no magnitude");
}

TEST(VisibilityMagnitudeArcusVisionis, UsesTheAirlessSunWhenRefractionGivesNone)
{
    StubInputs inputs;
    // The airless value gives d = 3 + 25 = 28 against AV = -3.7.
    inputs.elevation = {{"499", 3}, {"10", kNaN}};
    inputs.airlessElevation = {{"10", -25}};
    inputs.magnitudes = {{"499", 1}};
    EXPECT_TRUE(configured().decide(j2000(), Place(NaifIdBody(499)), berlin(), inputs, refracted()));
}

TEST(VisibilityMagnitudeArcusVisionis, RefusesObserversOffTheEarthOrOutOfTheLocalFrame)
{
    // One stub without data serves both refusals; its empty log at the end shows that place and
    // frame are checked before the first question. The first observer has an accepted frame but
    // the wrong body, the second the right place but the wrong frame.
    StubInputs inputs;
    const Place mars(NaifIdBody(499));
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  configured().decide(j2000(), mars, Observer(NaifIdBody(301), Frame(LocalCelestiodeticENU{})),
                                      inputs, refracted());
              }),
              "The observer should be located on Earth : Ambrix::isVisible");
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  configured().decide(j2000(), mars, Observer(berlin().getPlace(), Frame(GCRF{})), inputs,
                                      refracted());
              }),
              "The frame of the observer should be a celestiodetic frame : Ambrix::isVisible");
    EXPECT_TRUE(inputs.log.empty());
}

TEST(VisibilityMagnitudeArcusVisionis, ReadsAndWritesItsSection)
{
    // 200 - 360 = -160, and the reduced value is what gets written, so the saved text can differ
    // from the text that was read.
    EXPECT_EQ(saved(configured(R"({"minimalElevation": 200})")),
              saved(configured(R"({"minimalElevation": -160})")));
    EXPECT_NE(saved(configured(R"({"minimalElevation": 200})")).find("-160"), std::string::npos);
    const VisibilityMagnitudeArcusVisionis model = configured(R"({"arcusVisionis": [1.5, -2]})");
    ConfigWriter writer;
    model.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    VisibilityMagnitudeArcusVisionis again;
    ConfigReader back = readerOf(text.str());
    again.loadConfig(back);
    EXPECT_EQ(saved(again), text.str());

    // The library holds a valid pair, so the error can come only from the layer, once with too few
    // and once with too many entries.
    for (const char* bad : {R"({"arcusVisionis": [3]})", R"({"arcusVisionis": [1, 2, 3]})"})
        EXPECT_NE(errorOf([&] { configured(bad); }).find("json array of size 2"), std::string::npos) << bad;
    EXPECT_NE(errorOf([&] { configured(R"({"arcusVisionis": [1, "a"]})"); }).find("double"), std::string::npos);
    EXPECT_NE(errorOf([&] { configured(R"({"minimalElevation": "0"})"); }).find("double"), std::string::npos);
    // Both keys are absent here, so the message also pins which one is reported first.
    VisibilityMagnitudeArcusVisionis empty;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'minimalElevation'");
}

} // namespace
} // namespace ambrix::test
