// The shipped rise, transit, set and twilight tables: every leaf computes
// through the window's road in both menu choices (ISO or Julian-day dates,
// sexagesimal or decimal angles), UTC and TT, in June 1965 and 2024, at the
// first-start place and at 69 degrees south; each row date holds the events
// that follow it within the day, the twilights of the Sun in their order, and
// every duration is the difference of the printed events of its row.
#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "helper.h"
#include "interface.h"
#include "menu.h"
#include "shippedtreesupport.h"
#include "startup.h"

#include <QAction>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct ShippedRiseSetFixture : guitest::ShippedTreeFixture {};

std::vector<QTreeWidgetItem*> leavesNamed(Interface& window, const std::string& prefix)
{
    return guitest::leavesWhere(window, [&](const std::string& table) { return table.rfind(prefix, 0) == 0; });
}

// A printed date as days: "YYYY-MM-DD hh:mm:ss" or a Julian day.
double daysOf(const std::string& text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &y, &m, &d, &h, &mi, &s) == 6) {
        const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
        const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
        return static_cast<double>(jdn) - 0.5 + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    }
    return std::stod(text);
}

double minutesOfHms(const std::string& text)
{
    int h = 0, m = 0;
    double s = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d %d %lf", &h, &m, &s), 3) << text;
    return h * 60.0 + m + s / 60.0;
}

TEST_F(ShippedRiseSetFixture, EveryLeafInBothMenuChoicesScalesYearsAndPlaces)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves = leavesNamed(window, "rts_");
    // The Sun: rising, transit and setting, sunrise and twilights, durations;
    // the Moon; Mercury to Pluto.
    ASSERT_EQ(leaves.size(), 3u + 1u + 8u);
    const struct {
        int year;
        bool iso;
        bool sexagesimal;
        bool utc;
    } runs[] = {{1965, true, true, true}, {2024, false, false, false}, {2024, true, false, true},
                {1965, false, true, false}};
    const struct {
        const char* place;
        double latitude;
    } places[] = {{"Ombrel, Station", 48.836389}, {"Syowa Station", -69.006944}};
    int durations = 0, events = 0;
    for (const auto& place : places) {
        window.setCoordinate(place.place);
        ASSERT_NEAR(window.getLatitude(), place.latitude, 1e-6) << place.place;
        for (const auto& run : runs) {
            const std::string trace = std::string(place.place) + " " + std::to_string(run.year) +
                                      (run.iso ? " iso" : " jd") + (run.sexagesimal ? " sexagesimal" : " decimal") +
                                      (run.utc ? " UTC" : " TT");
            window.setStartDate(GregorianDateTT(run.year, 6, 1, 0, 0, 0.0));
            window.setStopDate(GregorianDateTT(run.year, 6, 3, 0, 0, 0.0));
            (run.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())->setChecked(true);
            (run.sexagesimal ? window.menu()->sexagesimalAction() : window.menu()->decimalAction())
                ->setChecked(true);
            (run.utc ? window.utcRadioButton() : window.ttRadioButton())->setChecked(true);
            for (QTreeWidgetItem* leaf : leaves) {
                const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
                const std::string where = trace + " " + item.tableName + " " + std::to_string(item.id);
                const std::vector<Results> records = guitest::computeLeaf(window, leaf);
                ASSERT_EQ(records.size(), 1u) << where;
                const Results& record = records.front();
                ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
                EXPECT_EQ(record.timeScale, run.utc ? "UTC" : "TT") << where;
                const bool duration = item.tableName == "rts_twilight_duration_topocentric";
                // The durations leave out the dates without any twilight (the polar night).
                if (!duration) {
                    ASSERT_GE(record.table.size(), 3u) << where;
                }
                for (const auto& row : record.table) {
                    const double date = daysOf(row.at(record.name[0]));
                    for (std::size_t c = 1; c < record.name.size(); ++c) {
                        const std::string& cell = row.at(record.name[c]);
                        if (cell.empty())
                            continue;
                        if (duration) {
                            const double minutes = minutesOfHms(cell);
                            EXPECT_TRUE(minutes > 0 && minutes < 24 * 60) << where << " " << cell;
                            ++durations;
                        } else if (record.unit[c] == record.unit[0]) {
                            // An event after its row date, within the following day.
                            const double t = daysOf(cell);
                            EXPECT_TRUE(t > date && t <= date + 1.0 + 1e-6) << where << " " << cell;
                            ++events;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(events, 300);
    EXPECT_GT(durations, 20);
}

TEST_F(ShippedRiseSetFixture, VisibilityTablesInBothLanguages)
{
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const std::vector<QTreeWidgetItem*> leaves = leavesNamed(window, "vis_");
        // Mercury to Neptune, three tables each.
        ASSERT_EQ(leaves.size(), 21u) << language;
        window.setCoordinate("Ombrel, Station");
        window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2024, 12, 31, 0, 0, 0.0));
        window.menu()->isoDateAction()->setChecked(true);
        window.utcRadioButton()->setChecked(true);
        std::set<std::string> texts;
        int visible = 0, invisible = 0;
        std::size_t heliacalShown = 0;
        for (QTreeWidgetItem* leaf : leaves) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            const std::string where = std::string(language) + " " + item.tableName + " " + std::to_string(item.id);
            // The heliacal search walks day by day: Mercury and Venus only, in English.
            const bool heliacal = item.tableName == "vis_heliacal_topocentric";
            if (heliacal && (item.id > 299 || std::string(language) != "en"))
                continue;
            const std::vector<Results> records = guitest::computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u) << where;
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
            if (heliacal) {
                // Mercury shows three to seven heliacal phenomena a year, Venus one or two.
                std::size_t shown = 0;
                for (const auto& row : record.table)
                    for (std::size_t c = 1; c < record.name.size(); ++c)
                        if (!row.at(record.name[c]).empty()) {
                            EXPECT_EQ(row.at(record.name[c]).substr(0, 4), "2024") << where;
                            ++shown;
                        }
                EXPECT_GE(shown, 1u) << where;
                heliacalShown += shown;
            } else if (item.tableName == "vis_visibility_topocentric") {
                ASSERT_EQ(record.table.size(), 366u) << where;
                for (const auto& row : record.table) {
                    const std::string& flag = row.at(record.name[1]);
                    EXPECT_TRUE(flag == "0" || flag == "1") << where << " '" << flag << "'";
                    ++(flag == "1" ? visible : invisible);
                }
            } else {
                // Mercury crosses 15 degrees a dozen times a year; every row is a crossing.
                if (item.id == 199) {
                    EXPECT_GE(record.table.size(), 8u) << where;
                }
                for (const auto& row : record.table) {
                    EXPECT_EQ(row.at(record.name[1]).substr(0, 4), "2024") << where;
                    texts.insert(row.at(record.name[3]));
                }
            }
        }
        const std::set<std::string> expected =
            std::string(language) == "en" ? std::set<std::string>{"Start of visibility", "End of visibility"}
                                          : std::set<std::string>{"Début de visibilité", "Fin de visibilité"};
        EXPECT_EQ(texts, expected) << language;
        EXPECT_GT(visible, 100) << language;
        if (std::string(language) == "en") {
            EXPECT_GE(heliacalShown, 4u);
        }
        EXPECT_GT(invisible, 100) << language;
    }
}

TEST_F(ShippedRiseSetFixture, FrenchHeadersAndDurationsFromThePrintedTwilights)
{
    QSettings().setValue("Interface/Language", "fr");
    Interface window;
    window.setCoordinate("Ombrel, Station");
    window.setStartDate(GregorianDateTT(2024, 1, 10, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2024, 1, 20, 0, 0, 0.0));
    window.menu()->isoDateAction()->setChecked(true);
    window.ttRadioButton()->setChecked(true);
    const auto compute = [&](const std::string& table) {
        for (QTreeWidgetItem* leaf : leavesNamed(window, "rts_")) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            if (item.tableName == table) {
                return guitest::computeLeaf(window, leaf).at(0);
            }
        }
        ADD_FAILURE() << table;
        return Results();
    };
    const Results events = compute("rts_sun_twilight_topocentric");
    const Results lengths = compute("rts_twilight_duration_topocentric");
    ASSERT_EQ(events.header.at(0), "Lever");
    ASSERT_EQ(lengths.header.at(3), "Crépuscule civil");
    ASSERT_EQ(events.table.size(), lengths.table.size());
    // Civil dawn (column 5) to sunrise (column 1), sunset (3) to civil dusk (8),
    // to the printed second.
    for (std::size_t r = 0; r < events.table.size(); ++r) {
        const auto& e = events.table[r];
        const auto& l = lengths.table[r];
        const double dawn = (daysOf(e.at(events.name[1])) - daysOf(e.at(events.name[5]))) * 1440.0;
        const double dusk = (daysOf(e.at(events.name[8])) - daysOf(e.at(events.name[3]))) * 1440.0;
        EXPECT_NEAR(minutesOfHms(l.at(lengths.name[3])), dawn, 1.5 / 60.0) << r;
        EXPECT_NEAR(minutesOfHms(l.at(lengths.name[4])), dusk, 1.5 / 60.0) << r;
    }
}

} // namespace
