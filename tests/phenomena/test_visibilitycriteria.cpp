// The fixed arcus visionis, elongation and delay criteria on given
// elevations, elongations and rise/set records: the rules in their order,
// the boundaries, the per-target settings and the configuration.
#include "visibilitysupport.h"

#include "../support/exceptiontext.h"
#include "config/configwriter.h"
#include "engine/refractionclosedforms.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilityfixedarcusvisionis.h"
#include "phenomena/visibilitytime.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix::test {
namespace {

const Place kMars(NaifIdBody(499));
const Place kJupiter(NaifIdBody(599));
const Place kSun(NaifIdBody(10));

template <class Model>
std::string roundTrip(const Model& model)
{
    // Writes a model, reads the text into a fresh one and writes that again. Comparing the result
    // with saved(model) shows whether any setting is lost or altered on the way, without access to
    // the members.
    Model again;
    ConfigReader back = readerOf(saved(model));
    again.loadConfig(back);
    return saved(again);
}

bool hasQuestion(const StubInputs& inputs, const std::string& question)
{
    // Compares whole log entries, so "airless elevation 499" is not mistaken for "elevation 499".
    return std::find(inputs.log.begin(), inputs.log.end(), question) != inputs.log.end();
}

// ---- Fixed arcus visionis

constexpr const char* kFixedLibrary =
    R"({"arcusVisionis": {}, "default": 8, "minimalElevation": 0, "minimalElongation": 0})";

// One decision: the configuration layer put over the library's section, the target's NAIF number,
// the elevations of the target and of the Sun, their elongation, all angles in degrees, and the
// expected answer.
struct FixedCase {
    const char* layer;
    int target;
    double h, s, elongation;
    bool visible;
};

TEST(VisibilityFixedArcusVisionis, DecidesByItsRulesInOrder)
{
    const char* mars11 = R"({"arcusVisionis": {"499": 11}})";
    const char* av30 = R"({"default": 30})";
    const char* elong20 = R"({"minimalElongation": 20})";
    // The arcus visionis is the target's elevation minus the Sun's, and reaching the limit is
    // enough: 3 - (-5) = 8 passes. Several rows satisfy one rule to show that another still
    // decides: a difference of 40 does not help with the Sun at 0, and a default of -3 still needs
    // the Sun below the horizon. A minimal elevation of 370 acts as 10, so 9.9 fails and 10
    // passes.
    const FixedCase cases[] = {
        {"{}", 499, 2, -7, 0, true},          // 9 >= 8
        {"{}", 499, 2, -5, 0, false},         // 7 < 8
        {"{}", 499, 3, -5, 0, true},          // exactly the arcus visionis
        {"{}", 499, 0, -8, 0, true},          // at the minimal elevation
        {av30, 499, 1, -18, 0, true},         // dark sky: no arcus visionis
        {av30, 499, 1, -17.99, 0, false},
        {"{}", 499, 40, 0, 0, false},         // the Sun on the horizon
        {"{}", 499, -5, -30, 0, false},       // below the horizon in a dark sky
        {mars11, 499, 2, -8.5, 0, false},     // Mars takes 11
        {mars11, 599, 2, -8.5, 0, true},      // Jupiter the default 8
        {R"({"default": -3})", 499, 0, -0.1, 0, true},
        {R"({"minimalElevation": 370})", 499, 9.9, -30, 0, false},
        {R"({"minimalElevation": 370})", 499, 10, -30, 0, true},
        {elong20, 499, 5, -30, 20, true},     // elongation equal to the minimum passes
        {elong20, 499, 5, -30, 19.9, false},
        {R"({"minimalElongation": 179})", 499, 5, -30, 180, true},
        {R"({"minimalElongation": 200})", 499, 5, -30, 0, true}, // 200 acts as -160: no test
        {"{}", 499, kNaN, -30, 0, false},
    };
    for (const FixedCase& c : cases) {
        // A new stub for each row, so no answer or log entry of an earlier case is left over.
        StubInputs inputs;
        const std::string id = std::to_string(c.target);
        inputs.elevation = {{id, c.h}, {"10", c.s}};
        // The stub finds an elongation under the two NAIF numbers joined by a hyphen, target
        // first, as in "499-10".
        inputs.elongations = {{id + "-10", c.elongation}};
        const auto model = configured<VisibilityFixedArcusVisionis>(kFixedLibrary, c.layer);
        EXPECT_EQ(model.decide(j2000(), Place(NaifIdBody(c.target)), berlin(), inputs, refracted()), c.visible)
            << c.layer << " target " << c.target << " h " << c.h << " s " << c.s << " E " << c.elongation;
    }
}

TEST(VisibilityFixedArcusVisionis, AsksTheElongationOnlyForAPositiveMinimum)
{
    for (const char* layer : {R"({"minimalElongation": 0})", R"({"minimalElongation": -5})"}) {
        StubInputs inputs;
        inputs.elevation = {{"499", 5}, {"10", -30}};
        EXPECT_TRUE(configured<VisibilityFixedArcusVisionis>(kFixedLibrary, layer)
                        .decide(j2000(), kMars, berlin(), inputs, refracted()));
        // The whole log is compared, which fixes the order of the questions, the target before the
        // Sun, and shows that a minimum of 0 or below skips the elongation altogether.
        EXPECT_EQ(inputs.log, (std::vector<std::string>{"elevation 499", "elevation 10"})) << layer;
    }
    // The Sun as target has elongation 0 without a question.
    StubInputs inputs;
    inputs.elevation = {{"10", -30}};
    EXPECT_FALSE(configured<VisibilityFixedArcusVisionis>(kFixedLibrary, R"({"minimalElongation": 1})")
                     .decide(j2000(), kSun, berlin(), inputs, refracted()));
    // Two entries leave no room for an elongation question, although the minimum of 1 is positive.
    EXPECT_EQ(inputs.log.size(), 2u);
}

TEST(VisibilityFixedArcusVisionis, TakesTheAirlessSunButNeverTheAirlessTarget)
{
    StubInputs inputs;
    inputs.elevation = {{"499", 5}, {"10", kNaN}};
    // The refracted elevation of the Sun is NaN here, so the decision falls back on the airless
    // value of -40, a dark sky. A target without a refracted elevation has no such fallback: it is
    // reported as not visible and its airless elevation is not even asked.
    inputs.airlessElevation = {{"10", -40}};
    const auto model = configured<VisibilityFixedArcusVisionis>(kFixedLibrary, "{}");
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), inputs, refracted()));
    StubInputs lost;
    lost.elevation = {{"499", kNaN}, {"10", -40}};
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), lost, refracted()));
    EXPECT_FALSE(hasQuestion(lost, "airless elevation 499"));
}

TEST(VisibilityFixedArcusVisionis, ReadsAndWritesItsSection)
{
    const auto model = configured<VisibilityFixedArcusVisionis>(
        kFixedLibrary, R"({"arcusVisionis": {"499": 11, "default": 3}, "minimalElevation": 370})");
    EXPECT_EQ(roundTrip(model), saved(model));
    // The number is kept and written as it was read, although it acts as 10 in a decision. The
    // elongation criterion below differs: it folds the angle while reading and writes the folded
    // value.
    EXPECT_NE(saved(model).find("370"), std::string::npos);
    // A member "default" inside the object matches no target.
    const auto withMember =
        configured<VisibilityFixedArcusVisionis>(kFixedLibrary, R"({"arcusVisionis": {"default": 30}})");
    StubInputs inputs;
    // The difference is 2 + 7 = 9 degrees, which passes the default of 8 but would fail 30, so the
    // result tells which of the two was applied to Jupiter.
    inputs.elevation = {{"599", 2}, {"10", -7}};
    EXPECT_TRUE(withMember.decide(j2000(), kJupiter, berlin(), inputs, refracted()));
    // A bare model has no built-in values: each key must come from some layer, and the library's
    // section normally supplies them all. The error names the key that was sought in vain.
    VisibilityFixedArcusVisionis empty;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'minimalElevation'");
    ConfigReader partial = readerOf(R"({"minimalElevation": 0, "minimalElongation": 0, "default": 1})");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(partial); }), "ConfigReader::get(): missing key 'arcusVisionis'");
    // The object of a higher layer replaces the library's whole.
    const auto replaced = configured<VisibilityFixedArcusVisionis>(
        R"({"arcusVisionis": {"499": 11}, "default": 8, "minimalElevation": 0, "minimalElongation": 0})",
        R"({"arcusVisionis": {"599": 2}})");
    // The objects of two layers are not merged, so Mars loses its own value of 11 and falls back
    // to the default as soon as a higher layer names only Jupiter.
    EXPECT_EQ(saved(replaced).find("499"), std::string::npos);
    // The stub holds no answers, since the observer on the Moon has to be refused with an
    // exception and not with a plain false.
    StubInputs observerless;
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  model.decide(j2000(), kMars, Observer(NaifIdBody(301), Frame(LocalCelestiodeticENU{})),
                               observerless, refracted());
              }),
              "The observer should be located on Earth : Ambrix::isVisible");
}

// ---- Elongation

constexpr const char* kElongationLibrary = R"({"elongationCriterion": {}, "default": 10, "minimalElevation": 0})";

struct ElongationCase {
    const char* layer;
    int target;
    double h, hS, elongation;
    bool visible;
};

TEST(VisibilityElongation, DecidesByItsRulesInOrder)
{
    const char* mars15 = R"({"elongationCriterion": {"499": 15}})";
    // Here the elongation must exceed the criterion, unlike the arcus visionis, which need only be
    // reached. A criterion of -15 counts by its size: 14 fails and 16 passes, though both are
    // above -15. With 180 nothing can pass, as no elongation is larger.
    const ElongationCase cases[] = {
        {"{}", 499, 0, -1, 10.5, true},  // at the minimal elevation
        {"{}", 499, 5, 0, 50, false},    // the Sun on the horizon
        {"{}", 499, 5, -1, 10, false},   // equal to the criterion fails
        {R"({"default": -15})", 499, 5, -1, 14, false},
        {R"({"default": -15})", 499, 5, -1, 16, true},
        {R"({"default": 180})", 499, 5, -1, 180, false},
        {mars15, 499, 5, -1, 12, false},
        {mars15, 599, 5, -1, 12, true},
        {R"({"minimalElevation": 350})", 499, -9, -1, 50, true}, // 350 acts as -10
        {"{}", 499, -0.1, -1, 50, false},
    };
    for (const ElongationCase& c : cases) {
        StubInputs inputs;
        const std::string id = std::to_string(c.target);
        inputs.elevation = {{id, c.h}, {"10", c.hS}};
        inputs.elongations = {{id + "-10", c.elongation}};
        const auto model = configured<VisibilityElongation>(kElongationLibrary, c.layer);
        EXPECT_EQ(model.decide(j2000(), Place(NaifIdBody(c.target)), berlin(), inputs, refracted()), c.visible)
            << c.layer << " target " << c.target << " h " << c.h << " hS " << c.hS << " E " << c.elongation;
    }
}

TEST(VisibilityElongation, AsksTheElongationLastAndTheAirlessSunOnly)
{
    const auto model = configured<VisibilityElongation>(kElongationLibrary, R"({"minimalElevation": -10})");
    StubInputs inputs;
    inputs.elevation = {{"499", 5}, {"10", kNaN}};
    inputs.airlessElevation = {{"10", -1}};
    inputs.elongations = {{"499-10", 40}};
    EXPECT_TRUE(model.decide(j2000(), kMars, berlin(), inputs, refracted()));
    // The order is part of the contract: the airless Sun is asked only after its refracted
    // elevation came back as NaN, and the elongation only once both elevations have passed.
    EXPECT_EQ(inputs.log, (std::vector<std::string>{"elevation 499", "elevation 10", "airless elevation 10",
                                                    "elongation 499-10"}));
    StubInputs lost;
    // The Sun is well below the horizon here, so the missing elevation of the target alone makes
    // the answer false.
    lost.elevation = {{"499", kNaN}, {"10", -5}};
    EXPECT_FALSE(model.decide(j2000(), kMars, berlin(), lost, refracted()));
    // No observer check: another frame passes through to the questions.
    StubInputs other;
    other.elevation = {{"499", 5}, {"10", -5}};
    other.elongations = {{"499-10", 40}};
    // A geocentric observer in GCRF is accepted without an exception, so whoever calls this
    // criterion must not rely on it to reject an unsuitable observer. The fixed arcus visionis
    // does check where its observer is.
    EXPECT_TRUE(model.decide(j2000(), kMars, Observer(NaifIdBody(399), Frame(GCRF{})), other, refracted()));
}

TEST(VisibilityElongation, TheExplicitTestIgnoresElevationsAndTheSun)
{
    StubInputs inputs;
    inputs.elongations = {{"499-10", 30}};
    // The criterion passed here is in radians, while the stub's elongation is in degrees: 30
    // degrees are 0.524 rad, above 0.5 and below 0.6. The sign is dropped as in the configured
    // rule, and a NaN criterion gives false because no comparison with it holds.
    EXPECT_TRUE(VisibilityElongation::testElongation(j2000(), kMars, berlin(), -0.5, inputs, refracted()));
    EXPECT_FALSE(VisibilityElongation::testElongation(j2000(), kMars, berlin(), 0.6, inputs, refracted()));
    EXPECT_FALSE(VisibilityElongation::testElongation(j2000(), kMars, berlin(), kNaN, inputs, refracted()));
    // No elevation was given to the stub or asked of it; each of the three calls asked one
    // elongation, the one with NaN included.
    EXPECT_EQ(inputs.log, (std::vector<std::string>(3, "elongation 499-10")));
    StubInputs sun;
    // The Sun's elongation from itself is taken as 0 without asking, and 0 does not exceed a
    // criterion of 0.
    EXPECT_FALSE(VisibilityElongation::testElongation(j2000(), kSun, berlin(), 0.0, sun, refracted()));
    EXPECT_TRUE(sun.log.empty());
}

TEST(VisibilityElongation, ReadsAndWritesItsSection)
{
    const auto model = configured<VisibilityElongation>(kElongationLibrary, R"({"minimalElevation": 350})");
    // The minimal elevation is folded into the range from -180 to 180 while reading: 350 becomes
    // -10 and -190 becomes 170, and the folded value is what gets saved.
    EXPECT_NE(saved(model).find("-10"), std::string::npos);
    EXPECT_NE(saved(configured<VisibilityElongation>(kElongationLibrary, R"({"minimalElevation": -190})"))
                  .find("170"),
              std::string::npos);
    const auto mapped =
        configured<VisibilityElongation>(kElongationLibrary, R"({"elongationCriterion": {"499": 15, "-7": 3}})");
    EXPECT_EQ(roundTrip(mapped), saved(mapped));
    VisibilityElongation empty;
    ConfigReader none = readerOf("{}");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'elongationCriterion'");
    ConfigReader wrong = readerOf(R"({"elongationCriterion": {"499": "a"}, "default": 1, "minimalElevation": 0})");
    // Only the word for the expected type is looked for in the message, so the rest of its wording
    // may change.
    EXPECT_NE(errorOf([&] { empty.loadConfig(wrong); }).find("double"), std::string::npos);
}

// ---- Delay after sunset and before sunrise

constexpr const char* kTimeLibrary = R"({"accuracy": 1, "delayCriterion": {}, "default": 15})";

using Status = RiseSetStatus<JulianDay<double, TT>>;

Status always(bool above)
{
    // A day without a rising or setting: the horizon is marked as computed and exactly one of the
    // two flags is set. The decision reads these flags before it looks at events.
    Status status;
    auto& threshold = status.getThreshold(RiseSetElevation::Horizon);
    threshold.computed = true;
    threshold.alwaysAbove = above;
    threshold.alwaysBelow = !above;
    return status;
}

// A day with events at the given fractions after its start.
Status eventsAt(JulianDay<double, TT> start, std::vector<std::pair<double, RiseSetPhenomena>> events)
{
    Status status;
    // Computed with neither flag set means that the body rises and sets. The events are added in
    // the order given, which some cases below deliberately leave out of time order.
    status.getThreshold(RiseSetElevation::Horizon).computed = true;
    for (const auto& [after, kind] : events)
        status.add({start + ScalarQuantity<double, Day>(after, Day()), kind, ScalarQuantity<double, Radian>(0, Radian())});
    return status;
}

// The accuracy passed on to the rise and set searches; the stub's events are exact, so it does not
// shift the dates checked below.
const ScalarQuantity<double, Second> kMinute(60, Second());

bool timeDecision(StubInputs& inputs, double delayMinutes, const Place& target = kMars)
{
    // The decision is made for 0.25 day after the base date, and the stubbed events count from
    // this same instant, which is the start variable of the delay test.
    return VisibilityTime::decide(j2000(0.25), target, berlin(), kMinute,
                                  ScalarQuantity<double, Minute>(delayMinutes, Minute()), inputs, refracted());
}

TEST(VisibilityTime, DecidesFromTheStaysFlagsFirst)
{
    struct Flags {
        int sun, target; // 1 stays above, -1 stays below, 0 rises and sets
        bool visible;
    };
    // The rows cover the answers that need no check date. A Sun that stays up hides everything and
    // a target that stays down is never seen, whatever the other does. In the remaining rows the
    // target is up at some time while the Sun is down, so the delay plays no part.
    for (const Flags& f : {Flags{1, 1, false}, Flags{1, 0, false}, Flags{-1, -1, false}, Flags{0, -1, false},
                           Flags{-1, 1, true}, Flags{-1, 0, true}, Flags{0, 1, true}}) {
        StubInputs inputs;
        inputs.riseSet = [&](JulianDay<double, TT> t0, JulianDay<double, TT>, const Place& place, RiseSetDisk disk) {
            const int flag = place == kSun ? f.sun : f.target;
            // The Sun is searched by its upper limb and the target by its centre; mixing them up
            // would shift the Sun's events by about a minute or more.
            EXPECT_EQ(disk, place == kSun ? RiseSetDisk::UpperLimb : RiseSetDisk::Center);
            return flag == 0 ? eventsAt(t0, {{0.2, RiseSetPhenomena::Setting}, {0.7, RiseSetPhenomena::Rising}})
                             : always(flag > 0);
        };
        EXPECT_EQ(timeDecision(inputs, 15), f.visible) << f.sun << " " << f.target;
        // Both searches are made even where the Sun's flag alone would settle the answer, and no
        // position is asked afterwards.
        EXPECT_EQ(inputs.log, (std::vector<std::string>{"riseset 10", "riseset 499"}));
    }
}

TEST(VisibilityTime, ChecksADelayAfterTheSettingAndBeforeTheRising)
{
    const JulianDay<double, TT> start = j2000(0.25);
    const auto day = [&](std::vector<std::pair<double, RiseSetPhenomena>> sunEvents) {
        // The inner function is stored in a stub and called after day has returned, so it holds
        // its events by copy; a reference to the parameter would dangle.
        return [sunEvents, start](JulianDay<double, TT>, JulianDay<double, TT>, const Place& place, RiseSetDisk) {
            return place == kSun ? eventsAt(start, sunEvents)
                                 : eventsAt(start, {{0.1, RiseSetPhenomena::Rising}, {0.5, RiseSetPhenomena::Setting}});
        };
    };
    const auto seconds = [&](JulianDay<double, TT> t) { return 86400.0 * (t - start).data(); };
    // The Sun below and the target above only at the check after the setting.
    StubInputs inputs;
    inputs.riseSet = day({{0.2, RiseSetPhenomena::Setting}, {0.7, RiseSetPhenomena::Rising}});
    // The setting at 0.2 day is 17280 s, and 15 minutes later is 18180 s. The other check comes 15
    // minutes before the rising at 60480 s, at 59580 s.
    const double afterSetting = 0.2 * 86400 + 15 * 60;
    inputs.lonLatAt = [&](JulianDay<double, TT> t, const Place& place) {
        // The dates went through Julian day arithmetic, which rounds, so the instant is recognised
        // within a millisecond and not by equality.
        const bool atSetting = std::abs(seconds(t) - afterSetting) < 1e-3;
        return std::pair<double, double>(0.0, place == kSun ? -0.01 : (atSetting ? 0.1 : -0.1));
    };
    EXPECT_TRUE(timeDecision(inputs, 15));
    // One passing check is enough for a true answer, yet the second date is still evaluated after
    // the first has passed. Two dates with two bodies make four positions.
    ASSERT_EQ(inputs.lonLatDates.size(), 4u); // every check date is evaluated: target, then Sun
    EXPECT_NEAR(seconds(inputs.lonLatDates[0]), afterSetting, 1e-3);
    EXPECT_NEAR(seconds(inputs.lonLatDates[2]), 0.7 * 86400 - 15 * 60, 1e-3);
    EXPECT_EQ(inputs.log[2], "lonlat 499");
    EXPECT_EQ(inputs.log[3], "lonlat 10");

    // A negative delay checks before the setting and after the rising; 0 at the events.
    for (double delay : {-20.0, 0.0}) {
        // With -20 minutes the checks move to 17280 - 1200 = 16080 s and 60480 + 1200 = 61680 s,
        // so one formula serves either sign.
        StubInputs moved;
        moved.riseSet = day({{0.2, RiseSetPhenomena::Setting}, {0.7, RiseSetPhenomena::Rising}});
        moved.lonLatAt = [](JulianDay<double, TT>, const Place&) { return std::pair<double, double>(0.0, 0.0); };
        EXPECT_FALSE(timeDecision(moved, delay)); // elevations exactly 0 pass neither test
        EXPECT_NEAR(seconds(moved.lonLatDates[0]), 0.2 * 86400 + delay * 60, 1e-3);
        EXPECT_NEAR(seconds(moved.lonLatDates[2]), 0.7 * 86400 - delay * 60, 1e-3);
    }

    // Two settings give no check date from the settings; none at all: not visible.
    StubInputs two;
    // With two settings it is not clear which one the delay belongs to, so they are left out. The
    // single rising at 43200 s remains and gives one check at 42300 s, hence two positions, target
    // and Sun.
    two.riseSet = day({{0.2, RiseSetPhenomena::Setting}, {0.9, RiseSetPhenomena::Setting}, {0.5, RiseSetPhenomena::Rising}});
    two.lonLatAt = [](JulianDay<double, TT>, const Place& place) {
        return std::pair<double, double>(0.0, place == kSun ? -1.0 : 1.0);
    };
    EXPECT_TRUE(timeDecision(two, 15));
    ASSERT_EQ(two.lonLatDates.size(), 2u);
    EXPECT_NEAR(seconds(two.lonLatDates[0]), 0.5 * 86400 - 15 * 60, 1e-3);
    StubInputs none;
    none.riseSet = day({{0.2, RiseSetPhenomena::Setting}, {0.9, RiseSetPhenomena::Setting},
                        {0.3, RiseSetPhenomena::Rising}, {0.5, RiseSetPhenomena::Rising}});
    // Both kinds occur twice, so no check date is left and the answer is false without a single
    // position being asked.
    EXPECT_FALSE(timeDecision(none, 15));
    EXPECT_TRUE(none.lonLatDates.empty());
}

TEST(VisibilityTime, ChecksTheObserverAndTheDateBeforeAnySearch)
{
    StubInputs inputs;
    // The stub would answer a search without complaint, so the empty log at the end proves that
    // none was started.
    inputs.riseSet = [](JulianDay<double, TT>, JulianDay<double, TT>, const Place&, RiseSetDisk) { return always(true); };
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  VisibilityTime::decide(j2000(), kMars, Observer(berlin().getPlace(), Frame(GCRF{})), kMinute,
                                         ScalarQuantity<double, Minute>(15, Minute()), inputs, refracted());
              }),
              "The frame of the observer should be a celestiodetic frame : Ambrix::isVisible");
    // The fraction of 1.5 is outside a proper split of the date. The helper gives "no error" when
    // nothing is thrown, so this accepts whatever exception the date check raises without fixing
    // its text.
    EXPECT_NE(errorOf([&] {
                  VisibilityTime::decide(JulianDay<double, TT>({2451545.0, 1.5}, TT()), kMars, berlin(), kMinute,
                                         ScalarQuantity<double, Minute>(15, Minute()), inputs, refracted());
              }),
              "no error");
    EXPECT_TRUE(inputs.log.empty());
}

TEST(VisibilityTime, ReadsAndWritesItsSectionAndLooksUpTheDelay)
{
    const auto model =
        configured<VisibilityTime>(kTimeLibrary, R"({"delayCriterion": {"301": 40, "Sirius": 5}, "default": 20})");
    EXPECT_EQ(model.delayOf(Place(NaifIdBody(301))), 40);
    EXPECT_EQ(model.delayOf(kMars), 20);
    EXPECT_EQ(configured<VisibilityTime>(kTimeLibrary, "{}").delayOf(kMars), 15);
    EXPECT_EQ(roundTrip(model), saved(model));
    VisibilityTime empty;
    ConfigReader none = readerOf(R"({"delayCriterion": {}, "default": 15})");
    EXPECT_EQ(errorOf([&] { empty.loadConfig(none); }), "ConfigReader::get(): missing key 'accuracy'");
}

// A delay is a number of minutes within a day either way; beyond it (as far as
// 1e300 minutes, where the check dates stop being finite numbers) the reading
// refuses it, naming the parameter and its value, and keeps the model unchanged.
TEST(VisibilityTime, RefusesADelayBeyondADayEitherWayNamingIt)
{
    const char* tail = " should be a number of minutes from -1440 to 1440: ";
    // Each case pairs a layer with the full message expected. The second lists a valid delay for
    // 301 before the bad one for Sirius, so a reading that stored entries as it went would be
    // caught.
    struct Case {
        const char* layer;
        std::string message;
    } cases[] = {
        {R"({"delayCriterion": {"301": -1e300}})", std::string("The value of 'delayCriterion' '301' of 'Visibility-Time'") +
                                                       tail + "-1e+300"},
        {R"({"delayCriterion": {"301": 40, "Sirius": 1e308}})",
         std::string("The value of 'delayCriterion' 'Sirius' of 'Visibility-Time'") + tail + "1e+308"},
        {R"({"delayCriterion": {"499": 1440.5}})",
         std::string("The value of 'delayCriterion' '499' of 'Visibility-Time'") + tail + "1440.5"},
        {R"({"default": -1e300})", std::string("The value of 'default' of 'Visibility-Time'") + tail + "-1e+300"},
        {R"({"default": -1441})", std::string("The value of 'default' of 'Visibility-Time'") + tail + "-1441"},
    };
    for (const Case& c : cases) {
        // The model starts with settings that differ from those in the layers. After the refused
        // reading it must still give 40 for the Moon and 15 for Mars, so all values have to be
        // checked before the first is stored.
        VisibilityTime model = configured<VisibilityTime>(kTimeLibrary, R"({"delayCriterion": {"301": 40}})");
        ConfigReader reader = sectionOf(kTimeLibrary, c.layer);
        EXPECT_EQ(messageOf<std::runtime_error>([&] { model.loadConfig(reader); }), c.message) << c.layer;
        EXPECT_EQ(model.delayOf(Place(NaifIdBody(301))), 40) << c.layer;
        EXPECT_EQ(model.delayOf(kMars), 15) << c.layer;
    }
    // A day either way, and 0, are delays.
    const auto bounds = configured<VisibilityTime>(kTimeLibrary,
                                                   R"({"delayCriterion": {"301": -1440, "499": 0}, "default": 1440})");
    EXPECT_EQ(bounds.delayOf(Place(NaifIdBody(301))), -1440);
    // A delay of 0 is a real setting: if it were taken for a missing one, Mars would get the
    // default of 1440.
    EXPECT_EQ(bounds.delayOf(kMars), 0);
    EXPECT_EQ(bounds.delayOf(Place(NaifIdBody(599))), 1440);
    for (const double minutes : {-1440.0, 0.0, 1440.0})
        EXPECT_NO_THROW(VisibilityTime::checkDelay(minutes, "x")) << minutes;
    // NaN fails every comparison, so a test for being too small or too large would let it through;
    // the check has to demand that the value lies inside the range. Only the beginning of the
    // message is compared, because the printed form of NaN and infinity can vary between
    // platforms.
    for (const double minutes : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(messageOf<std::runtime_error>([&] { VisibilityTime::checkDelay(minutes, "'x'"); }).rfind(
                      "The value of 'x' should be a number of minutes from -1440 to 1440: ", 0),
                  0u)
            << minutes;
}

} // namespace
} // namespace ambrix::test
