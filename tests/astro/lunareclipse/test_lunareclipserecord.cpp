// The lunar-eclipse records of Ambrix::getLunarEclipse on DE405: one record
// per eclipse of the search over 1960-2059, the greatest eclipse against
// Skyfield's eclipselib, the contacts and durations each type has; the first
// listed of a contact kind kept; the display texts.
#include "astro/lunareclipserecord.h"
#include "astro/lunareclipsesteps.h"

#include "../../phenomena/eventenginesupport.h"
#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

namespace ambrix::test {
namespace {

using E = LunarEclipseEvent;
using P = LunarEclipsePhase;
using T = LunarEclipseType;
using Time = JulianDay<double, TT>;
using Record = LunarEclipse<Time>;

// Rows are aggregate-initialised, so the field order here has to match the column order of the
// included table.
struct SkyfieldEclipseRow {
    double greatest;
    int kind;
};
// The included text lands inside the braces, so it may hold only comma-separated row initialisers
// and comments. Rows must run in ascending date, because the Skyfield test pairs them with the
// records through one running index.
const SkyfieldEclipseRow kSkyfieldEclipses[] = {
#include "reference/skyfield_lunareclipses.inc"
};

// Adds the two date parts into one double, which near 2.45 million days resolves about 40
// microseconds: ample for labels and for a tolerance of 30 s, while exact date checks compare the
// Time values themselves.
double jdOf(const Time& t) { return t.date1() + t.date2(); }

// Computes the century once for the suite, through both the record call and the plain search, and
// lets the tests read the two results in parallel. The tests must leave both vectors unchanged,
// since they share them.
class LunarEclipseRecords : public SuiteEngines<makeEventEngine> {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up runs first because the engine behind parallel is used on the next line.
        SuiteEngines<makeEventEngine>::SetUpTestSuite();
        const AppliedModel models = eventModels(*parallel);
        const ScalarQuantity<double, Second> accuracy(1.0, Second());
        // Both calls take identical arguments; the exact floating-point comparisons between their
        // results rely on that.
        century = new std::vector<Record>(parallel->getLunarEclipse(k1960, k2060, accuracy, Frame(BCRF{}), models));
        searched = new std::vector<LunarEclipseRecord>(
            parallel->searchLunarEclipse(k1960, k2060, accuracy, Frame(BCRF{}), models));
    }
    static void TearDownTestSuite()
    {
        // The pointers are reset after deletion so that nothing stale remains if the suite is set
        // up again in the same process.
        delete century;
        delete searched;
        century = nullptr;
        searched = nullptr;
        SuiteEngines<makeEventEngine>::TearDownTestSuite();
    }
    // Static because the suite hooks are static and GoogleTest builds a new fixture object for
    // each test.
    static inline std::vector<Record>* century = nullptr;
    static inline std::vector<LunarEclipseRecord>* searched = nullptr;
};

TEST_F(LunarEclipseRecords, OneRecordPerEclipseOfTheSearch)
{
    ASSERT_SHARED_DATA(de405Spk());
    // 227 as Swiss Ephemeris and Astronomy Engine find.
    ASSERT_EQ(century->size(), 227u);
    // Asserted rather than expected, since the loop indexes both vectors with the same unchecked
    // i.
    ASSERT_EQ(century->size(), searched->size());
    for (std::size_t i = 0; i < century->size(); ++i) {
        const Record& record = (*century)[i];
        const auto& [type, contacts, characteristics, durations] = (*searched)[i];
        // The label is the date of the last contact listed, so a searched eclipse must list at
        // least one contact.
        const std::string what = std::to_string(jdOf(std::get<1>(contacts.back())));
        EXPECT_EQ(record.type, type) << what;
        EXPECT_EQ(record.characteristics.magnitude, characteristics.magnitude) << what;
        ASSERT_EQ(record.phaseDurations.size(), durations.size()) << what;
        for (const auto& [phase, minutes] : durations)
            EXPECT_EQ(record.phaseDurations.at(phase).data(), minutes.data()) << what;
        // Events are keyed by contact kind, so a kind listed twice by the search would leave fewer
        // events than contacts and stop here.
        ASSERT_EQ(record.events.size(), contacts.size()) << what;
        for (const auto& [kind, date, data] : contacts) {
            const auto& [recordDate, recordData] = record.events.at(kind);
            EXPECT_TRUE(recordDate == date) << what;
            EXPECT_EQ(recordData.axisDistance.data(), data.axisDistance.data()) << what;
            EXPECT_EQ(recordData.positionAngle.data(), data.positionAngle.data()) << what;
        }
    }
}

TEST_F(LunarEclipseRecords, GreatestAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Skyfield's 2% rule adds the faint penumbral 2016-08-18 and 2042-10-28:
    // pass over them and match every other one in order.
    std::size_t j = 0;
    double worst = 0;
    for (const SkyfieldEclipseRow& row : kSkyfieldEclipses) {
        // Each window reaches one day either side of a skipped date. Lunar eclipses lie about a
        // month or more apart, so no neighbouring row can fall into it. The continue leaves j
        // where it is, keeping the later pairs aligned.
        if (std::fabs(row.greatest - 2457619.0) < 1 || std::fabs(row.greatest - 2467186.0) < 1)
            continue;
        // Stops before indexing past the records if Skyfield has more rows left than there are
        // records.
        ASSERT_LT(j, century->size()) << row.greatest;
        // Signed difference, days turned into seconds: positive when the record is later than
        // Skyfield. The 30 s limit is about 0.00035 day.
        const double seconds = 86400 * (jdOf((*century)[j].events.at(E::Greatest).first) - row.greatest);
        EXPECT_NEAR(seconds, 0, 30) << row.greatest;
        worst = std::max(worst, std::fabs(seconds));
        ++j;
    }
    // The opposite check to the one inside the loop: a record that no Skyfield row reached leaves
    // j short of the size.
    EXPECT_EQ(j, century->size());
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", worst);
    RecordProperty("worstSkyfieldSeconds", text);
}

TEST_F(LunarEclipseRecords, KeysOfEachType)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Compared as whole sets below, so a surplus contact fails just as a missing one does.
    const std::set<E> penumbral{E::P1, E::Greatest, E::P2};
    const std::set<E> partial{E::P1, E::U1, E::Greatest, E::U4, E::P2};
    const std::set<E> total{E::P1, E::U1, E::U2, E::Greatest, E::U3, E::U4, E::P2};
    std::map<T, int> counts;
    for (const Record& record : *century) {
        std::set<E> kinds;
        for (const auto& [kind, entry] : record.events)
            kinds.insert(kind);
        std::set<P> phases;
        for (const auto& [phase, minutes] : record.phaseDurations) {
            phases.insert(phase);
            // A phase that does not occur must have no entry at all; a zero duration fails here.
            EXPECT_GT(minutes.data(), 0.0);
        }
        const std::string what = std::to_string(jdOf(record.events.at(E::Greatest).first));
        ++counts[record.type];
        switch (record.type) {
        case T::Penumbral:
        case T::TotalPenumbral:
            EXPECT_EQ(kinds, penumbral) << what;
            EXPECT_EQ(phases, std::set<P>{P::Penumbral}) << what;
            break;
        case T::Partial:
            EXPECT_EQ(kinds, partial) << what;
            EXPECT_EQ(phases, (std::set<P>{P::Penumbral, P::Partial})) << what;
            break;
        case T::Total:
            EXPECT_EQ(kinds, total) << what;
            EXPECT_EQ(phases, (std::set<P>{P::Penumbral, P::Partial, P::Total})) << what;
            break;
        // Records a failure but lets the loop go on to the remaining eclipses.
        default: ADD_FAILURE() << "type " << static_cast<int>(record.type) << " " << what;
        }
    }
    // With the 227 records expected above, 55 partial and 88 total leave 84 for the two penumbral
    // types together.
    EXPECT_EQ(counts[T::Partial], 55);
    EXPECT_EQ(counts[T::Total], 88);
}

TEST_F(LunarEclipseRecords, EmptySpanAndFailuresPassThrough)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    const ScalarQuantity<double, Second> accuracy(1.0, Second());
    // A ten-day span without an eclipse gives an empty result, not an exception.
    EXPECT_TRUE(parallel->getLunarEclipse(ttDay(2458340.0, 0.5), ttDay(2458350.0, 0.5), accuracy, Frame(BCRF{}), models)
                    .empty());
    // This span contains the eclipse of 2018-07-27, so the search has work to do in the GCRF frame
    // and throws. Comparing the full message shows that getLunarEclipse passes the error on
    // unaltered.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  parallel->getLunarEclipse(ttDay(2458320.0, 0.5), ttDay(2458335.0, 0.5), accuracy, Frame(GCRF{}),
                                            models);
              }),
              "Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't compute the coordinate "
              "transformation matrix from GCRF to BodyFixed");
}

// A search result that lists contacts twice and out of order: the record
// keeps the first of each kind and orders them by kind.
TEST(LunarEclipseRecord, FirstListedOfEachContactKept)
{
    // The axis distance serves only as a tag telling which listed entry was kept.
    const auto dataAt = [](double axisDistance) {
        LunarEclipseEventData data{};
        data.axisDistance = ScalarQuantity<double, Radian>(axisDistance, Radian());
        return data;
    };
    // P1 is listed at 0.20 (tag 2) and then at 0.10 (tag 4). Keeping tag 2 shows that list order
    // decides, not the earlier date; likewise P2 keeps 0.30 (tag 1) over 0.35 (tag 3).
    const std::vector<LunarEclipseContact> contacts{
        {E::P2, ttDay(2458327.0, 0.30), dataAt(1)}, {E::P1, ttDay(2458327.0, 0.20), dataAt(2)},
        {E::P2, ttDay(2458327.0, 0.35), dataAt(3)}, {E::P1, ttDay(2458327.0, 0.10), dataAt(4)},
        {E::Greatest, ttDay(2458327.0, 0.25), dataAt(5)}};
    const LunarEclipseDurations durations{{P::Penumbral, ScalarQuantity<double, Minute>(144.0, Minute())}};
    const Record record =
        internal::lunarEclipseOf(LunarEclipseRecord(T::TotalPenumbral, contacts, LunarEclipseCharacteristics{1.01}, durations));
    EXPECT_EQ(record.type, T::TotalPenumbral);
    EXPECT_EQ(record.characteristics.magnitude, 1.01);
    ASSERT_EQ(record.phaseDurations.size(), 1u);
    EXPECT_EQ(record.phaseDurations.at(P::Penumbral).data(), 144.0);
    const struct {
        E kind;
        double fraction, axisDistance;
    } expected[] = {{E::P1, 0.20, 2}, {E::Greatest, 0.25, 5}, {E::P2, 0.30, 1}};
    // Must hold before the walk below, which advances entry once per expected row without checking
    // for the end.
    ASSERT_EQ(record.events.size(), std::size(expected));
    auto entry = record.events.begin();
    for (const auto& e : expected) {
        EXPECT_EQ(entry->first, e.kind);
        EXPECT_TRUE(entry->second.first == ttDay(2458327.0, e.fraction)) << static_cast<int>(e.kind);
        EXPECT_EQ(entry->second.second.axisDistance.data(), e.axisDistance) << static_cast<int>(e.kind);
        ++entry;
    }
}

TEST(LunarEclipseRecord, DisplayTexts)
{
    // The last two codes, 0 and 5, name no type and must give an empty string; EXPECT_STREQ would
    // tell a null pointer apart from it.
    const std::pair<T, const char*> types[] = {{T::Penumbral, "PenumbralEclipse"},
                                               {T::Partial, "PartialEclipse"},
                                               {T::Total, "TotalEclipse"},
                                               {T::TotalPenumbral, "TotalPenumbralEclipse"},
                                               {static_cast<T>(0), ""},
                                               {static_cast<T>(5), ""}};
    for (const auto& [type, text] : types)
        EXPECT_STREQ(toString(type), text) << static_cast<int>(type);
    // The index is the enumerator's numeric value, so renumbering the contacts breaks this test.
    // Value 7 lies past the last contact and gives the empty text.
    const char* events[] = {"P1", "U1", "U2", "greatest", "U3", "U4", "P2", ""};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(toString(static_cast<E>(i)), events[i]) << i;
    const char* phases[] = {"penumbral", "partial", "total", ""};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(toString(static_cast<P>(i)), phases[i]) << i;
}

} // namespace
} // namespace ambrix::test
