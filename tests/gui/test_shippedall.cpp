// Every shipped table computed through the window's road, one test per table
// and span so that ctest runs them side by side: the requests are the
// window's own (tags filled from the tree, the menu and the default place),
// for every body of each tree entry that lists the table (the first three
// where more), over the years 2027, 1963 and 2000 and hour by hour over
// 2027-08-17 .. 2027-08-21, in both languages, both date and both coordinate
// formats and both time scales. A table fails on an error, a NaN or an
// infinity printed, a cell that does not read as its unit prints, a date
// column that ignores the menu's Julian-day choice, a column empty in every
// row that its template does not declare as possibly empty, more than 90 %
// blank rows (unless every value column may be empty), or a header label that
// carries the unit the result window appends after it. An event table (one
// that skips its blank rows) over 2027 and hour by hour also fails when the
// rows of its first body at a concurrency budget of 1 differ from those on
// every hardware thread.
#include "budgetscope.h"
#include "interface.h"
#include "menu.h"
#include "resultdlg.h"
#include "shippedtreesupport.h"

#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One span of the computations with the menu's choices it is made with.
struct Span {
    const char* name;
    GregorianDateTT start, stop;
    const char* step;
    const char* stepUnit;
    const char* language;
    bool utc, iso, sexagesimal;
    // Whether the event tables are also computed at a concurrency budget of 1.
    bool compareBudgets;
};

// The first span is the application's default settings (French, UTC, ISO
// dates, sexagesimal coordinates, one day).
const Span kSpans[] = {
    {"Year2027", GregorianDateTT(2027, 1, 1, 0, 0, 0.0), GregorianDateTT(2028, 1, 1, 0, 0, 0.0), "1", "day", "fr", true,
     true, true, true},
    {"Year1963", GregorianDateTT(1963, 1, 1, 0, 0, 0.0), GregorianDateTT(1964, 1, 1, 0, 0, 0.0), "1", "day", "en",
     false, false, false, false},
    {"Year2000", GregorianDateTT(2000, 1, 1, 0, 0, 0.0), GregorianDateTT(2001, 1, 1, 0, 0, 0.0), "1", "day", "en",
     false, true, true, false},
    {"Hourly2027Aug17to21", GregorianDateTT(2027, 8, 17, 0, 0, 0.0), GregorianDateTT(2027, 8, 21, 0, 0, 0.0), "1",
     "hour", "fr", true, true, false, true},
};

// The shipped request templates by table name, in name order.
std::vector<std::string> shippedTables()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AMBRIX_SOURCE_DIR "/gui/jsonquelvar/tables"))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string templateText(const std::string& table)
{
    std::ifstream file(AMBRIX_SOURCE_DIR "/gui/jsonquelvar/tables/" + table + ".json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The columns a template declares as possibly empty over a whole span (the
// contacts of an eclipse that a year may not hold, an elevation after
// refraction below the horizon): the engine's column names, with or without
// their "-<position>", of the "possiblyEmpty" lists of its outputs (a key the
// engine does not read).
std::set<std::string> possiblyEmptyColumns(const std::string& table)
{
    std::set<std::string> names;
    static const QRegularExpression list("\"possiblyEmpty\"\\s*:\\s*\\[([^\\]]*)\\]");
    static const QRegularExpression name("\"([^\"]+)\"");
    for (auto lists = list.globalMatch(QString::fromStdString(templateText(table))); lists.hasNext();)
        for (auto names_ = name.globalMatch(lists.next().captured(1)); names_.hasNext();)
            names.insert(names_.next().captured(1).toStdString());
    return names;
}

// The engine's name of a column without its "-<position>".
std::string columnKind(const std::string& name)
{
    const std::size_t dash = name.rfind('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

bool isEventTable(const std::string& table)
{
    static const QRegularExpression skip("\"skipEmptyLine\"\\s*:\\s*true");
    return skip.match(QString::fromStdString(templateText(table))).hasMatch();
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDateUnit(const std::string& unit)
{
    return unit == "YMDhms" || unit == "YMDhm" || unit == "YMDh" || unit == "GregorianDate" || unit == "JD";
}

// Whether a cell reads as its unit prints it: dates, sexagesimal angles and
// times, integers, texts, and plain numbers for every other unit.
bool readsAsUnit(const std::string& cell, const std::string& unit)
{
    static const QRegularExpression calendar("^-?\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d(:\\d\\d)?)?$");
    static const QRegularExpression julianDay("^\\d{7}\\.\\d+$");
    // The letters are the format's choice: durations print "01 17 08".
    static const QRegularExpression sexagesimal(
        QString::fromUtf8("^[+-]?\\d+(h|°)?( \\d\\d(m|')?)?( \\d\\d(\\.\\d+)?(s|\")?)?$"));
    static const QRegularExpression integer("^[+-]?\\d+$");
    static const std::set<std::string> sexagesimalUnits = {"HMS24", "HMS", "HM", "HM24", "DMS180",
                                                           "DMS360", "DM180", "DM360"};
    const QString text = QString::fromStdString(cell);
    if (unit == "JD")
        return julianDay.match(text).hasMatch();
    if (isDateUnit(unit))
        return calendar.match(text).hasMatch();
    if (sexagesimalUnits.count(unit) != 0)
        return sexagesimal.match(text).hasMatch();
    if (unit == "Integer")
        return integer.match(text).hasMatch();
    if (unit == "String")
        return !cell.empty();
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    return !cell.empty() && end == cell.c_str() + cell.size();
}

// "nan", "-inf", "Infinity" as a word of a cell (not the "inf" of "inférieure").
bool printsNonFinite(const std::string& cell)
{
    static const QRegularExpression word("(?<!\\p{L})[+-]?(nan|inf(inity)?)(?!\\p{L})",
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(QString::fromUtf8(cell.c_str())).hasMatch();
}

// The whole record as one text: the column names, units and every cell in order.
std::string recordText(const Results& record)
{
    std::string text;
    for (std::size_t c = 0; c < record.name.size(); ++c)
        text += record.name[c] + "|" + (c < record.unit.size() ? record.unit[c] : "") + "\n";
    for (const auto& row : record.table) {
        for (const std::string& name : record.name) {
            const auto cell = row.find(name);
            text += (cell == row.end() ? "<none>" : cell->second) + "|";
        }
        text += "\n";
    }
    return text;
}

struct Case {
    std::string table;
    const Span* span;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.table << " " << c.span->name; }

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const std::string& table : shippedTables())
        for (const Span& span : kSpans)
            cases.push_back({table, &span});
    return cases;
}

struct EveryShippedTable : guitest::ShippedTreeFixture, ::testing::WithParamInterface<Case> {};

// The leaves of table: for every tree entry that lists it, its bodies (the
// first three), or the one leaf of an entry without bodies.
std::vector<QTreeWidgetItem*> leavesOfTable(Interface& window, const std::string& table)
{
    std::set<int> ids;
    bool withoutBody = false;
    for (const TreeNode& node : window.configuration().tree) {
        if (std::find(node.table.begin(), node.table.end(), table) == node.table.end())
            continue;
        if (node.id.empty())
            withoutBody = true;
        for (std::size_t k = 0; k < node.id.size() && k < 3; ++k)
            ids.insert(node.id[k]);
    }
    std::vector<QTreeWidgetItem*> leaves;
    std::set<int> found;
    for (QTreeWidgetItem* leaf :
         guitest::leavesWhere(window, [&](const std::string& name) { return name == table; })) {
        const int id = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>().id;
        if ((ids.count(id) != 0 && found.insert(id).second) || (withoutBody && ids.empty()))
            leaves.push_back(leaf);
    }
    EXPECT_EQ(found.size(), ids.size()) << table;
    return leaves;
}

// The checks of one computed record; where names the case in the messages.
void expectSound(const Results& record, const std::string& table, const std::set<std::size_t>& translated,
                 const Span& span, const std::string& where)
{
    ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
    ASSERT_EQ(record.unit.size(), record.name.size()) << where;

    // The header labels as the result window writes them: the label, a blank,
    // the unit's suffix. A label that already ends in a unit shows it twice.
    ResultPage page(span.iso, span.sexagesimal);
    try {
        page.set(record, "", "", "");
    } catch (const std::exception& error) {
        ADD_FAILURE() << where << ": the result window refuses the record: " << error.what();
        return;
    }
    QTableWidget* widget = page.tableWidget();
    EXPECT_EQ(widget->columnCount(), static_cast<int>(record.name.size())) << where;
    EXPECT_EQ(widget->rowCount(), static_cast<int>(record.table.size())) << where;
    static const QRegularExpression unitInLabel("\\([^()]*\\)\\s*$");
    for (std::size_t k = 0; k < record.header.size() && static_cast<int>(k + 1) < widget->columnCount(); ++k) {
        const QString label = widget->horizontalHeaderItem(static_cast<int>(k + 1))->text();
        const QString header = QString::fromUtf8(record.header[k].c_str());
        ASSERT_TRUE(label.startsWith(header + " ")) << where << " " << label.toStdString();
        const QString suffix = label.mid(header.size() + 1);
        EXPECT_FALSE(!suffix.isEmpty() && unitInLabel.match(header).hasMatch())
            << where << ": the unit printed twice in \"" << label.toStdString() << "\"";
    }

    // A date column follows the menu's choice: Julian days for TT dates when
    // chosen, calendar dates otherwise (UTC dates always print as calendar
    // dates). The time-scale table prints its instant in UTC, TT, TDB and UT1
    // as calendar dates whatever the choice.
    const bool julian = !span.iso && !span.utc;
    for (std::size_t c = 0; c < record.unit.size(); ++c) {
        if (isDateUnit(record.unit[c]) && !(table == "time_scales" && c > 0)) {
            EXPECT_EQ(record.unit[c] == "JD", julian) << where << " " << record.name[c] << " " << record.unit[c];
        }
    }

    const std::set<std::string> mayBeEmpty = possiblyEmptyColumns(table);
    std::set<std::string> names;
    for (const std::string& name : record.name) {
        names.insert(name);
        names.insert(columnKind(name));
    }
    for (const std::string& name : mayBeEmpty)
        EXPECT_EQ(names.count(name), 1u) << where << ": the template declares " << name << ", not a column of it";
    std::vector<std::size_t> filled(record.name.size(), 0);
    std::size_t blankRows = 0;
    int reported = 0;
    for (const auto& row : record.table) {
        bool blank = true;
        for (std::size_t c = 0; c < record.name.size(); ++c) {
            const auto found = row.find(record.name[c]);
            if (found == row.end()) {
                ADD_FAILURE() << where << ": a row without " << record.name[c];
                continue;
            }
            const std::string cell = trimmed(found->second);
            if (cell.empty())
                continue;
            ++filled[c];
            if (c > 0)
                blank = false;
            if (reported < 5 && printsNonFinite(cell)) {
                ++reported;
                ADD_FAILURE() << where << ": " << record.name[c] << " prints '" << cell << "' at "
                              << row.at(record.name[0]);
            }
            // A translated column shows the names of the engine's codes.
            if (reported < 5 && translated.count(c) == 0 && !readsAsUnit(cell, record.unit[c])) {
                ++reported;
                ADD_FAILURE() << where << ": " << record.name[c] << " '" << cell << "' does not read as "
                              << record.unit[c] << " at " << row.at(record.name[0]);
            }
        }
        blankRows += blank ? 1 : 0;
    }
    if (!record.table.empty()) {
        for (std::size_t c = 0; c < record.name.size(); ++c) {
            EXPECT_FALSE(filled[c] == 0 && mayBeEmpty.count(record.name[c]) == 0 &&
                         mayBeEmpty.count(columnKind(record.name[c])) == 0)
                << where << ": " << record.name[c] << " (\"" << (c == 0 ? "Date" : record.header[c - 1])
                << "\") is empty in every one of the " << record.table.size() << " rows";
        }
        // A table whose every value may be empty (a body more than 90 degrees from the
        // Moon has no place on the tangent plane) may be blank over a whole span.
        bool everyValueMayBeEmpty = record.name.size() > 1;
        for (std::size_t c = 1; c < record.name.size(); ++c)
            everyValueMayBeEmpty = everyValueMayBeEmpty && (mayBeEmpty.count(record.name[c]) != 0 ||
                                                            mayBeEmpty.count(columnKind(record.name[c])) != 0);
        EXPECT_TRUE(everyValueMayBeEmpty || blankRows * 10 <= record.table.size() * 9)
            << where << ": " << blankRows << " blank rows of " << record.table.size();
    }
}

TEST_P(EveryShippedTable, ComputesCleanly)
{
    const Case& c = GetParam();
    const Span& span = *c.span;
    QSettings().setValue("Interface/Language", span.language);
    Interface window;
    window.setStartDate(span.start);
    window.setStopDate(span.stop);
    window.setEpochPreferences(span.utc ? "UTC" : "TT", span.step, span.stepUnit);
    (span.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())->setChecked(true);
    (span.sexagesimal ? window.menu()->sexagesimalAction() : window.menu()->decimalAction())->setChecked(true);
    ASSERT_TRUE(window.isEpochDefined());

    // The positions (0 the date) of the columns the window translates.
    std::set<std::size_t> translated;
    const ConfigEphemeris& entry = window.configuration().table.at(c.table);
    if (entry.translatecolumn)
        for (int position : *entry.translatecolumn)
            translated.insert(static_cast<std::size_t>(position) - 1);
    const std::vector<QTreeWidgetItem*> leaves = leavesOfTable(window, c.table);
    ASSERT_FALSE(leaves.empty()) << c.table << " is in no entry of the tree";
    // The first body of an event table is also computed on one thread.
    bool compareBudgets = span.compareBudgets && isEventTable(c.table);
    const auto hardware = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    for (QTreeWidgetItem* leaf : leaves) {
        const int id = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>().id;
        const std::string where = c.table + " " + std::to_string(id) + " " + span.name;
        const auto compute = [&](std::int32_t budget, std::vector<Results>& records) {
            ambrix::testing::BudgetScope scope(budget);
            try {
                records = guitest::computeLeaf(window, leaf);
                return true;
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << ": " << error.what();
                return false;
            }
        };
        std::vector<Results> records;
        if (!compute(hardware, records))
            continue;
        ASSERT_EQ(records.size(), 1u) << where;
        expectSound(records.front(), c.table, translated, span, where);
        if (compareBudgets) {
            compareBudgets = false;
            std::vector<Results> single;
            if (compute(1, single) && single.size() == 1) {
                EXPECT_EQ(recordText(single.front()), recordText(records.front()))
                    << where << ": the rows at budget 1 differ from those on " << hardware << " threads";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedTables, EveryShippedTable, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.table + "_" + info.param.span->name;
                         });

} // namespace
