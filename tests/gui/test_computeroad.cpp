// The compute road on a scratch configuration: tags of the window and of the
// tag file, translated columns, the engine cache, and the error block of a
// failing item.
#include "appenvironment.h"
#include "guitestsupport.h"
#include "interface.h"
#include "logdlg.h"
#include "menu.h"
#include "resultdlg.h"
#include "startup.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Runs whole computations on a small configuration written to a temporary directory and checks the
// rows, the log and the exceptions that come out. RoadFixture writes the JSON files and sets the
// application directory, clock and settings. The tests then build an Interface on them and either
// pass one leaf's data to computeSingleResult or select items and call getAllResults. The files
// must be in place before an Interface is constructed, because its constructor reads the
// configuration and the translations and throws on bad ones.
const char* const mainConfig = R"json({
  "jsonPath": {"quelvar_dir": "($JSON_DIR)", "eph_dir": "($JSON_DIR)", "translation_dir": "($JSON_DIR)",
               "translations": {"en": "($JSON_DIR)en.json"}},
  "tree": [{"path": "Time/Days", "id": [], "table": ["week", "named", "broken"]}],
  "table": {
    "week": {"ephFile": "($JSON_DIR)week.json", "libraryFile": "($JSON_DIR)engine.json",
             "quelvarFile": "($JSON_DIR)tags.json", "displayedText": "a week", "info": "+INFO+", "header": ["Day"],
             "timetozero": true},
    "named": {"ephFile": "($JSON_DIR)week.json", "libraryFile": "($JSON_DIR)engine.json",
              "quelvarFile": "($JSON_DIR)tags.json", "displayedText": "b named", "info": "", "header": ["Day"],
              "translatecolumn": [2]},
    "broken": {"ephFile": "($JSON_DIR)broken.json", "libraryFile": "($JSON_DIR)engine.json",
               "quelvarFile": "($JSON_DIR)tags.json", "displayedText": "c broken", "info": "", "header": []}
  },
  "icons": {}})json";

// The request echoes window tags into the output format so that they can be read back.
const char* const weekTemplate = R"json({
  "defaultModels": ["TIME"], "aliasModels": {},
  "startDate": {"value": "+VALUE_START_DATE+", "unit": "GregorianDate", "timescale": "+TIMESCALE_DATE+"},
  "step": {"value": +VALUE_STEP_DAY+, "unit": "Day"},
  "endDate": {"value": "+VALUE_END_DATE+", "unit": "GregorianDate", "timescale": "+TIMESCALE_DATE+"},
  "outputFormat": {"date": "YMDhms", "formatDate": "+FMT+ +UNIT_STEP+ +VALUE_STEP+ +ID+ %4dY-%02dM-%02dD"},
  "table": {"content": [{"output": [{"type": "DayOfWeek", "unit": ["Integer"], "format": ["%dN"]}]}]}})json";

// The three time-scale models stand under the alias TIME, the name that weekTemplate asks for in
// "defaultModels", so both texts have to agree on it.
const char* const engineConfig = R"json({
  "library": {"data": {}, "TimeScale-TAImUTC-SOFA": {}, "TimeScale-GeocentricTTmTDB-SOFA": {},
              "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.0}},
  "aliasModels": {"TIME": ["TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA",
                           "TimeScale-UT1mTT-FixedDifference"]}})json";

struct RoadFixture : ::testing::Test {
    QTemporaryDir dir;
    RoadFixture()
    {
        guitest::clearSettings();
        AppEnvironment::setApplicationDir(dir.path());
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        setDefaultSettings();
        // Set after the defaults so that it wins over whatever language they chose.
        QSettings().setValue("Interface/Language", "en");
        // "jsonquelvar/" below the application directory is where ($JSON_DIR) leads.
        const QString json = dir.path() + "/jsonquelvar/";
        guitest::writeFile(json + "quelvarconfig.json", mainConfig);
        // A cell is translated by putting its number between plus signs: "1" is looked up as "+1+"
        // and becomes "Tue".
        guitest::writeFile(json + "en.json", R"({"+INFO+": "Days", "+0+": "Mon", "+1+": "Tue", "+2+": "Wed", "+3+": "Thu"})");
        guitest::writeFile(json + "week.json", weekTemplate);
        // This text only fails when its table is computed; an Interface is still built with it in
        // place.
        guitest::writeFile(json + "broken.json", "{ not json");
        guitest::writeFile(json + "engine.json", engineConfig);
        // Once parsed, the value of "+FMT+" is q"x with a bare quote. It lands inside a JSON
        // string of weekTemplate, so it has to be escaped there to come back unchanged in
        // "Date-1".
        guitest::writeFile(json + "tags.json", R"({"iso": {"+FMT+": "q\"x"}, "jd": {"+FMT+": "jd"},
            "sexagesimal": {"+L+": ["a", "b"]}, "decimal": {"+L+": []}})");
    }
    // Directory, clock and settings are shared by the whole process, so they are put back for the
    // next test.
    ~RoadFixture() override
    {
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        guitest::clearSettings();
    }
    // Returns the data of the first node with this table name. A node without such data yields a
    // default-constructed value, and so does an unknown table.
    static EphemerideTreeItemData leaf(Interface& window, const std::string& table)
    {
        for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
            const auto data = (*it)->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            if (data.tableName == table)
                return data;
        }
        return {};
    }
};

TEST_F(RoadFixture, TagsTranslationsAndTheEngineCache)
{
    Interface window;
    // Both ends carry 13:45:10, so a step of one day from 5 to 7 March gives three rows.
    window.setStartDate(GregorianDateTT(2024, 3, 5, 13, 45, 10.0));
    window.setStopDate(GregorianDateTT(2024, 3, 7, 13, 45, 10.0));
    const Results week = window.computeSingleResult(leaf(window, "week"), 1.0, "Day");
    ASSERT_EQ(week.table.size(), 3u);
    // The start at 00:00 (timetozero), the tag-file text with its quote, the step tags.
    EXPECT_EQ(week.table[0].at("Date-1"), "q\"x Day 1.000000 -1 2024-03-05");
    EXPECT_EQ(week.info, "Days");
    // 5 March 2024 is a Tuesday, which is 1 when Monday is 0. The number stays as it is because
    // "week" has no "translatecolumn".
    EXPECT_EQ(week.table[0].at("DayOfWeek-2"), "1");
    EXPECT_EQ(week.timeScale, "UTC");
    EXPECT_FALSE(week.advancedLocation);

    const Results named = window.computeSingleResult(leaf(window, "named"), 0.5, "Hour");
    // "+VALUE_STEP_DAY+" is 1 for a step in hours.
    ASSERT_EQ(named.table.size(), 3u);
    // 13:45:10 printed to the day rounds to the next day.
    EXPECT_EQ(named.table[0].at("Date-1"), "q\"x Hour 0.500000 -1 2024-03-06");
    // The weekday follows the instant itself, still Tuesday 5 March, although the printed date has
    // rounded up to the 6th. Column 2 of "named" is translated, so "1" reads "Tue".
    EXPECT_EQ(named.table[0].at("DayOfWeek-2"), "Tue");
    EXPECT_EQ(named.table[2].at("DayOfWeek-2"), "Thu");
    // Both tables name the same engine.json, so the second computation reuses the first engine.
    EXPECT_EQ(window.engineCount(), 1u);

    std::vector<std::map<std::string, std::string>> rows = {{{"D-1", "x"}, {"N-2", "2"}}, {{"D-1", "y"}, {"N-2", ""}}};
    // Column 2 counts from 1 and so means "N-2". Its "2" becomes "Wed" through "+2+", while an
    // empty cell is left alone instead of being looked up.
    window.translateColumn({"D-1", "N-2"}, rows, leaf(window, "named"));
    EXPECT_EQ(rows[0].at("N-2"), "Wed");
    EXPECT_EQ(rows[1].at("N-2"), "");
    // A cell padded by the output is looked up without its padding; blanks alone stay as they are.
    rows = {{{"D-1", "x"}, {"N-2", "  3   "}}, {{"D-1", "y"}, {"N-2", "   "}}};
    window.translateColumn({"D-1", "N-2"}, rows, leaf(window, "named"));
    EXPECT_EQ(rows[0].at("N-2"), "Thu");
    EXPECT_EQ(rows[1].at("N-2"), "   ");
}

TEST_F(RoadFixture, FailingItemWritesTheErrorBlock)
{
    Interface window;
    // "week" can be computed and "broken" cannot, so the selection mixes a good item with a
    // failing one.
    for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
        const auto data = (*it)->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
        if (data.tableName == "week" || data.tableName == "broken")
            (*it)->setSelected(true);
    }
    EXPECT_THROW(window.getAllResults(), std::runtime_error);
    const QString log = window.menu()->logWindow()->textEdit()->toPlainText();
    EXPECT_TRUE(log.contains(QString(73, '-')));
    // The tree path stops at the parent: the item is "Time/Days", the log says "root/Time".
    EXPECT_TRUE(log.contains("Compute data error.\ntreepath: root/Time, table: broken")) << log.toStdString();
    EXPECT_TRUE(log.contains("Please report the following bug to "));
    // One failing item is enough to leave the result window without tabs, even though "week" was
    // selected too.
    EXPECT_EQ(window.menu()->resultWindow()->tabs()->count(), 0);
}

} // namespace

namespace {

TEST_F(RoadFixture, ConstructionFailuresReachTheCaller)
{
    const QString json = dir.path() + "/jsonquelvar/";
    std::string config = mainConfig;
    // The closing bracket in the search text picks the name in the tree's table list, not the key
    // of the table's definition. The 9 is the length of "broken"] with its quotes and bracket.
    config.replace(config.find("\"broken\"]"), 9, "\"absent\"]");
    guitest::writeFile(json + "quelvarconfig.json", config);
    try {
        Interface window;
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("the table 'absent' is invalid"), std::string::npos);
    }
    // A language without a translation file falls back to English with an error block.
    guitest::writeFile(json + "quelvarconfig.json", mainConfig);
    // mainConfig lists a translation for "en" only, so "de" is not found, yet the window is still
    // built.
    QSettings().setValue("Interface/Language", "de");
    Interface window;
    const QString log = window.menu()->logWindow()->textEdit()->toPlainText();
    EXPECT_TRUE(log.contains("The json key 'jsonPath/translations/de' doesn't exist. Fallback language for unfinished "
                             "translation is set to English."));
    // An empty tag in the translation file is refused with the file's name.
    guitest::writeFile(json + "en.json", R"({"": "x"})");
    QSettings().setValue("Interface/Language", "en");
    try {
        Interface broken;
        FAIL();
    } catch (const std::runtime_error& error) {
        // json already ends in a slash, so the expected path has two in a row, as ($JSON_DIR)
        // produces them.
        EXPECT_EQ(std::string(error.what()), "The file '" + json.toStdString() + "/en.json' holds an empty tag");
    }
}

} // namespace
