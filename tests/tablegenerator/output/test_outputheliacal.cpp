// The heliacal column on a heliacal model double: each kind of the engine's
// answer in its column (morning rising, morning setting, evening rising,
// evening setting), filed under the table date before it, "step" dropping the
// later ones, "firstOnly" without effect, and a span without phenomena.
#include "eventoutputsupport.h"

#include "phenomena/heliacalphenomena.h"
#include "phenomena/heliacalriseset.h"
#include "tablegenerator/output/outputheliacalriseset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using H = HeliacalPhenomena;

// The whole value goes in the first part of the two-part Julian day and the second part stays
// zero.
JulianDay<double, TT> day(double jd) { return JulianDay<double, TT>(jd, 0.0); }

// Fixed phenomena, trimmed to the asked span as the models do.
struct FixedHeliacal : HeliacalRiseSet {
    // The body, observer, engine, step and models are ignored, so the answer depends on the asked
    // span alone.
    HeliacalEvents getHeliacalRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place&, Observer,
                                      Ambrix&, ScalarQuantity<double, Second>, const AppliedModel&) const override
    {
        // In time order, with one event for each of three kinds and two evening settings 0.1 day
        // apart, so that one column receives two events under the same table date.
        const HeliacalEvents all = {{day(2459216.25), H::MorningRising},  {day(2459217.75), H::MorningSetting},
                                    {day(2459217.8), H::EveningRising},   {day(2459219.1), H::EveningSetting},
                                    {day(2459219.2), H::EveningSetting}};
        HeliacalEvents kept;
        // Both ends are inclusive: an event exactly at t0 or t1 is kept. The test is written with
        // the less-than operator alone.
        for (const auto& e : all)
            if (!(std::get<0>(e) < t0) && !(t1 < std::get<0>(e)))
                kept.push_back(e);
        return kept;
    }
};

Ambrix& heliacalEngine()
{
    // Built on the first call and then shared by every test here. The double is checked in under
    // its name before the configuration that uses that name is loaded.
    static const std::unique_ptr<Ambrix> engine = [] {
        auto made = std::make_unique<Ambrix>();
        made->checkInModel<FixedHeliacal>("HeliacalRiseSet-FixedDouble");
        made->loadConfig(readerOfText("{" + dataSection(false) + R"(,
            "TimeScale-GeocentricTTmTDB-SOFA": {}, "HeliacalRiseSet-FixedDouble": {}})"));
        return made;
    }();
    return *engine;
}

// Runs one output element over the table dates and returns its columns. The searched span runs
// from the first date to the last, so dates must not be empty.
tablegenerator::VectorResultComputation heliacalOf(const std::string& element, const tablegenerator::VectorDates& dates)
{
    Ambrix& engine = heliacalEngine();
    const AppliedModel models(engine.getModels({"TimeScale-GeocentricTTmTDB-SOFA", "HeliacalRiseSet-FixedDouble"}));
    auto output = readOutput(element);
    // The elements used here carry no time scale, so it is set by hand; jdOf reads its cells as TT
    // days.
    output->setTimeScale("TT");
    const Observer observer(Place(earthPlace<double>(2.35, 48.86, 0.0)), Frame(LocalCelestiodeticENU{}));
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(engine, dates, {dates.front(), dates.back()}, Place(NaifIdBody(299)), observer, models,
                        result);
    return result;
}

// Works only on cells printed as a TT Julian day: for any other alternative, such as a Gregorian
// date, std::get throws std::bad_variant_access.
double jdOf(const tablegenerator::ResultCell& cell)
{
    return static_cast<double>(std::get<JulianDay<double, TT>>(std::get<Date<double>>(cell).template cvalue<0>()));
}

// Expected rows are indexes into this list: 2459217.75 lies after the date at index 1 and before
// the one at index 2, so it is filed under 1.
const tablegenerator::VectorDates kDates = {day(2459216.0), day(2459217.0), day(2459218.0), day(2459219.0),
                                            day(2459220.0)};

TEST(HeliacalRiseSetOutput, EachKindInItsColumnUnderItsDate)
{
    const auto output = readOutput(R"({"type": "HeliacalRiseSet"})");
    EXPECT_EQ(output->getNames(),
              (std::vector<std::string>{"Heliacal-Apparent-Morning-Rising", "Heliacal-Apparent-Morning-Setting",
                                        "Heliacal-Apparent-Evening-Rising", "Heliacal-Apparent-Evening-Setting"}));
    // Both lists have one entry per column, in the order of the names above; rows[k][j] is the
    // table index of the event dates[k][j]. With step 0.5, 2459217.75 is 0.75 day after its date
    // and goes, while 2459216.25 is only 0.25 day after and stays.
    const struct {
        const char* element;
        std::vector<std::vector<std::uint64_t>> rows;
        std::vector<std::vector<double>> dates;
    } cases[] = {
        {R"({"type": "HeliacalRiseSet", "unit": ["JD", "JD", "JD", "JD"]})",
         {{0}, {1}, {1}, {3, 3}},
         {{2459216.25}, {2459217.75}, {2459217.8}, {2459219.1, 2459219.2}}},
        // Two of one kind under one date both stay with "firstOnly".
        {R"({"type": "HeliacalRiseSet", "unit": ["JD", "JD", "JD", "JD"], "grabEvent": {"firstOnly": true}})",
         {{0}, {1}, {1}, {3, 3}},
         {{2459216.25}, {2459217.75}, {2459217.8}, {2459219.1, 2459219.2}}},
        // "step" 0.5 day drops what lies later after its date.
        {R"({"type": "HeliacalRiseSet", "unit": ["JD", "JD", "JD", "JD"], "grabEvent": {"step": 0.5}})",
         {{0}, {}, {}, {3, 3}},
         {{2459216.25}, {}, {}, {2459219.1, 2459219.2}}},
    };
    for (const auto& c : cases) {
        const auto result = heliacalOf(c.element, kDates);
        // Fatal on purpose, since the loop below indexes four columns.
        ASSERT_EQ(result.columns.size(), 4u) << c.element;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(*result.columns[k].dateIndexes, c.rows[k]) << c.element << " " << k;
            ASSERT_EQ(result.columns[k].cells.size(), c.dates[k].size()) << c.element << " " << k;
            // Near 2.46 million a double resolves about 4.7e-10 day, so the 1e-9 tolerance allows
            // roughly two rounding steps.
            for (std::size_t j = 0; j < c.dates[k].size(); ++j)
                EXPECT_NEAR(jdOf(result.columns[k].cells[j]), c.dates[k][j], 1e-9) << c.element << " " << k;
        }
    }
    // Each date column with its own converter: a Julian day in the second alone.
    const auto mixed = heliacalOf(R"({"type": "HeliacalRiseSet", "unit": ["YMDhms", "JD", "YMDhms", "YMDhms"]})", kDates);
    ASSERT_EQ(mixed.columns[1].cells.size(), 1u);
    EXPECT_NEAR(jdOf(mixed.columns[1].cells[0]), 2459217.75, 1e-9);
    EXPECT_TRUE(std::holds_alternative<GregorianDate<TT>>(
        std::get<Date<double>>(mixed.columns[0].cells[0]).template cvalue<0>()));
    // A span without phenomena: four columns without cells.
    const auto none = heliacalOf(R"({"type": "HeliacalRiseSet"})", {day(2459230.0), day(2459231.0)});
    // The span starts after the last fixed event, 2459219.2, so the double returns nothing, yet
    // the columns must still be there.
    ASSERT_EQ(none.columns.size(), 4u);
    for (const auto& column : none.columns) {
        EXPECT_TRUE(column.cells.empty());
        EXPECT_TRUE(column.dateIndexes->empty());
    }
    // Without a heliacal model the engine refuses.
    Ambrix& engine = heliacalEngine();
    // The engine still has the double loaded; it is only left out of the applied models, and that
    // alone must cause the refusal.
    const AppliedModel plain(engine.getModels({"TimeScale-GeocentricTTmTDB-SOFA"}));
    tablegenerator::VectorResultComputation refused;
    auto bare = readOutput(R"({"type": "HeliacalRiseSet"})");
    bare->setTimeScale("TT");
    EXPECT_EQ(messageOf([&] {
                  bare->vcomputeobs(engine, kDates, {kDates.front(), kDates.back()}, Place(NaifIdBody(299)),
                                    Observer(Place(earthPlace<double>(2.35, 48.86, 0.0)), Frame(LocalCelestiodeticENU{})),
                                    plain, refused);
              }),
              "A HeliacalRiseSet model should be provided.");
}

} // namespace
} // namespace ambrix::test
