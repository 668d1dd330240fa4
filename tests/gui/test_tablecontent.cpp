// The TXT and CSV forms of a result page, the result window's tabs and the
// saving of one tab or all tabs, a failed save keeping the previous file.
#include "guitestsupport.h"
#include "resultdlg.h"
#include "tablecontent.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextStream>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

QTableWidget* makeTable(QWidget* parent, const QStringList& labels, const QList<QStringList>& rows)
{
    auto* table = new QTableWidget(parent);
    table->setColumnCount(labels.size());
    table->setHorizontalHeaderLabels(labels);
    for (const QStringList& row : rows) {
        const int r = table->rowCount();
        table->insertRow(r);
        for (int c = 0; c < row.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(row[c]));
    }
    return table;
}

TEST(TableContent, FormatFromSuffix)
{
    const struct {
        const char* name;
        TableContent::FormatType format;
    } cases[] = {
        {"table.TXT", TableContent::TxtFormat},     {"table.Csv", TableContent::CsvFormat},
        {"table.tar.csv", TableContent::CsvFormat}, {"table", TableContent::UnsupportedFormat},
        {"table.txt.bak", TableContent::UnsupportedFormat}, {"/a.b/table", TableContent::UnsupportedFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableContent::getFormatType(c.name), c.format) << c.name;
}

TEST(TableContent, AlignedTextAndCsvOfTheExample)
{
    QWidget parent;
    QTableWidget* table = makeTable(&parent, {"Date", "Dist (au)"}, {{"1", "2.5"}, {"10", "0.25"}});
    EXPECT_EQ(TableContent::toTxt(table).toStdString(), "Date   Dist (au)   \n"
                                                        "   1         2.5   \n"
                                                        "  10        0.25   \n");
    EXPECT_EQ(TableContent::toCsv(table).toStdString(), "\"Date\",\"Dist (au)\",\n"
                                                        "\"1\",\"2.5\",\n"
                                                        "\"10\",\"0.25\",\n");
    EXPECT_EQ(TableContent::toString(0, table), TableContent::toTxt(table));
    EXPECT_EQ(TableContent::toString(1, table), TableContent::toCsv(table));
    EXPECT_TRUE(TableContent::toString(2, table).isEmpty());
}

TEST(TableContent, WideCellsAndEmbeddedQuotes)
{
    QWidget parent;
    QTableWidget* table = makeTable(&parent, {"D", QString::fromUtf8("Dec (° ' \")")},
                                    {{"2024-01-01", QString::fromUtf8("+12° 03' 04.5\"")}});
    EXPECT_EQ(TableContent::toTxt(table).toUtf8().toStdString(),
              "         D      Dec (° ' \")   \n"
              "2024-01-01   +12° 03' 04.5\"   \n");
    // A double quote inside a field is doubled, so that the file stays CSV.
    EXPECT_EQ(TableContent::toCsv(table).toUtf8().toStdString(),
              "\"D\",\"Dec (° ' \"\")\",\n"
              "\"2024-01-01\",\"+12° 03' 04.5\"\"\",\n");
}

TEST(TableContent, Details)
{
    const QList<QPair<QString, QString>> details = {{"Body", "Mars"}, {"Info", "one<br>two<BR>three"}};
    EXPECT_EQ(TableContent::toTxt(details).toStdString(), "Body: Mars\nInfo: one\ntwo<BR>three\n");
    EXPECT_TRUE(TableContent::toCsv(details).isEmpty());
    EXPECT_TRUE(TableContent::toString(1, details).isEmpty());
}

Results makeRecord(const std::string& title, bool location)
{
    Results r;
    r.title = title;
    r.displayedText = "Positions";
    r.info = "Line one<br>line two";
    r.header = {"RA", "Dec", "n"};
    r.timeScale = "UTC";
    r.unit = {"YMDhms", "HMS24", "DMS180", "Integer"};
    r.name = {"Date-1", "RA-2", "Dec-3", "n-4"};
    r.table = {{{"Date-1", "2024-01-01 00:00:00"}, {"RA-2", "01 02 03.45"}, {"Dec-3", "+10 20 30.4\""}, {"n-4", "7"}},
               {{"Date-1", "2024-01-02 00:00:00"}, {"RA-2", "01 06 03.45"}, {"Dec-3", "+10 40 30.4\""}, {"n-4", "8"}}};
    r.advancedLocation = location;
    return r;
}

TEST(ResultDlg, PagesLabelsDetailsAndColours)
{
    ResultDlg window;
    EXPECT_FALSE(window.toolBar()->isEnabled());
    window.addResult(makeRecord("Mars", false), "002° 20' 14\" E", "48° 50' 11\" N", "67 m", true, true);
    window.addResult(makeRecord("Venus", true), "002° 20' 14\" E", "48° 50' 11\" N", "67 m", true, true);
    EXPECT_TRUE(window.toolBar()->isEnabled());
    ResultTab* tabs = window.tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "#0");
    EXPECT_EQ(tabs->tabText(1), "#1");
    EXPECT_EQ(tabs->currentIndex(), 1);

    auto* first = qobject_cast<ResultPage*>(tabs->widget(0));
    QTableWidget* table = first->tableWidget();
    QStringList labels;
    for (int c = 0; c < table->columnCount(); ++c)
        labels << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(labels, QStringList({"Date", "RA (h m s)", QString::fromUtf8("Dec (° ' \")"), "n "}));
    EXPECT_EQ(table->item(0, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(table->item(1, 0)->background().color(), QColor(227, 239, 254));
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(first->getDetails().size(), 4);
    EXPECT_EQ(tabs->tabToolTip(0), "Body: Mars<br>Coordinate: Positions<br>Info: Line one<br>line two<br>Time scale: UTC<br>");
    auto* second = qobject_cast<ResultPage*>(tabs->widget(1));
    ASSERT_EQ(second->getDetails().size(), 5);
    EXPECT_EQ(second->getDetails()[4].second, QString::fromUtf8("002° 20' 14\" E 48° 50' 11\" N 67 m"));

    // Closing one tab keeps the counter; closing the last disables the tool bar.
    tabs->tabCloseRequested(0);
    EXPECT_TRUE(window.toolBar()->isEnabled());
    window.addResult(makeRecord("Moon", false), "", "", "", true, true);
    EXPECT_EQ(tabs->tabText(1), "#2");
    tabs->tabCloseRequested(0);
    tabs->tabCloseRequested(0);
    EXPECT_FALSE(window.toolBar()->isEnabled());
    window.addResult(makeRecord("Moon", false), "", "", "", true, true);
    EXPECT_EQ(tabs->tabText(0), "#3");
    window.closeTabs();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_FALSE(window.toolBar()->isEnabled());
    window.addResult(makeRecord("Moon", false), "", "", "", true, true);
    EXPECT_EQ(tabs->tabText(0), "#0");
}

TEST(ResultDlg, BadRecordsAreRefusedAndLeaveEarlierTabs)
{
    ResultDlg window;
    window.addResult(makeRecord("Mars", false), "", "", "", true, true);
    Results wrongHeader = makeRecord("Mars", false);
    wrongHeader.header.pop_back();
    try {
        window.addResult(wrongHeader, "", "", "", true, true);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\nFor the table 'Positions', the number of header's item in the Json is invalid.\nCurrent Json "
                  "header value (without the date) :\n [ 'RA', 'Dec' ]\nValue return by the library:\n[ 'Date-1', "
                  "'RA-2', 'Dec-3', 'n-4' ]");
    }
    Results unknownUnit = makeRecord("Mars", false);
    unknownUnit.unit[1] = "HMS12";
    try {
        window.addResult(unknownUnit, "", "", "", true, true);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()), "HMS12 unknown by the application");
    }
    Results missingCell = makeRecord("Mars", false);
    missingCell.table[1].erase("n-4");
    EXPECT_THROW(window.addResult(missingCell, "", "", "", true, true), std::out_of_range);
    Results julianDay = makeRecord("Mars", false);
    julianDay.unit[0] = "JD";
    julianDay.unit[3] = "JD";
    EXPECT_NO_THROW(window.addResult(julianDay, "", "", "", false, true));
    EXPECT_EQ(window.tabs()->count(), 2);
    auto* page = qobject_cast<ResultPage*>(window.tabs()->widget(1));
    EXPECT_EQ(page->tableWidget()->horizontalHeaderItem(3)->text(), "n ");
}

// A table as wide as the lunar eclipses: a date, ten contact times and ten
// short counts.
Results makeWideRecord()
{
    Results r = makeRecord("Moon", false);
    r.header.clear();
    r.unit = {"YMDhms"};
    r.name = {"Date-1"};
    for (int k = 0; k < 20; ++k) {
        r.header.push_back("Contact " + std::to_string(k + 1));
        r.unit.push_back(k % 2 == 0 ? "YMDhms" : "Integer");
        r.name.push_back("C-" + std::to_string(k + 2));
    }
    for (auto& row : r.table) {
        row.clear();
        for (std::size_t k = 0; k < r.name.size(); ++k)
            row[r.name[k]] = r.unit[k] == "Integer" ? "7" : "2027-08-02 10:07:50";
    }
    return r;
}

void settle()
{
    for (int k = 0; k < 10; ++k)
        QCoreApplication::processEvents();
}

// Every header label and cell of the page is shown whole: its column is at
// least as wide as the text in the font it is drawn with.
void expectReadable(QTableWidget* table)
{
    const QFontMetrics headerMetrics(table->horizontalHeader()->font());
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString label = table->horizontalHeaderItem(c)->text();
        EXPECT_GE(table->columnWidth(c), headerMetrics.horizontalAdvance(label)) << label.toStdString();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* item = table->item(r, c);
            EXPECT_GE(table->columnWidth(c), QFontMetrics(item->font()).horizontalAdvance(item->text()))
                << "column " << c << " row " << r;
        }
    }
}

int sectionsLength(QTableWidget* table)
{
    int length = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        length += table->columnWidth(c);
    return length;
}

TEST(ResultDlg, WideTablesScrollAndNarrowOnesStretch)
{
    ResultDlg window;
    window.addResult(makeRecord("Mars", false), "", "", "", true, true);
    window.addResult(makeWideRecord(), "", "", "", true, true);
    window.resize(900, 600);
    window.show();
    settle();
    QTableWidget* narrow = qobject_cast<ResultPage*>(window.tabs()->widget(0))->tableWidget();
    QTableWidget* wide = qobject_cast<ResultPage*>(window.tabs()->widget(1))->tableWidget();
    ASSERT_EQ(wide->columnCount(), 21);

    // Twenty-one columns do not fit in 900 pixels: they keep their
    // widths and the table scrolls.
    EXPECT_EQ(wide->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    expectReadable(wide);
    EXPECT_TRUE(wide->horizontalScrollBar()->isVisible());
    EXPECT_GT(wide->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(sectionsLength(wide), wide->viewport()->width());

    // Four short columns still share the width.
    window.tabs()->setCurrentIndex(0);
    settle();
    EXPECT_EQ(narrow->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    expectReadable(narrow);
    EXPECT_FALSE(narrow->horizontalScrollBar()->isVisible());
    EXPECT_EQ(sectionsLength(narrow), narrow->viewport()->width());
    EXPECT_LE(std::abs(narrow->columnWidth(0) - narrow->columnWidth(3)), 1);

    // Resizing the window decides again, both ways: wide enough for equal
    // shares, it stretches; wide enough for the contents only, every column
    // gets its width and a share of the rest, without a scroll bar; narrow
    // again, it scrolls.
    window.tabs()->setCurrentIndex(1);
    const int contents = sectionsLength(wide);
    struct {
        int width;
        QHeaderView::ResizeMode mode;
        bool scrolls;
    } const steps[] = {
        {contents * 3, QHeaderView::Stretch, false},
        {contents + 200, QHeaderView::Interactive, false},
        {900, QHeaderView::Interactive, true},
    };
    for (const auto& step : steps) {
        window.resize(step.width, 600);
        settle();
        EXPECT_EQ(wide->horizontalHeader()->sectionResizeMode(0), step.mode) << step.width;
        EXPECT_EQ(wide->horizontalScrollBar()->isVisible(), step.scrolls) << step.width;
        expectReadable(wide);
        if (!step.scrolls) {
            EXPECT_EQ(sectionsLength(wide), wide->viewport()->width()) << step.width;
        }
    }
    EXPECT_EQ(sectionsLength(wide), contents);

    // A column the user has resized keeps its width through later resizes.
    wide->horizontalHeader()->resizeSection(0, 400);
    window.resize(contents + 200, 600);
    settle();
    EXPECT_EQ(wide->columnWidth(0), 400);
    EXPECT_TRUE(wide->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive);
}

// Answers the next save dialog with the given file name, then the message box
// that follows when one is expected.
void answerSaveDialog(const QString& fileName, guitest::MessageRecord* then = nullptr)
{
    guitest::onNextModal([fileName, then](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog == nullptr) {
            widget->close();
            return;
        }
        // Typed as a user would: the directory, then the name in the name field
        // (selectFile leaves a focused name field as it is).
        dialog->setDirectory(QFileInfo(fileName).absolutePath());
        if (auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            nameEdit->setText(QFileInfo(fileName).fileName());
        else
            dialog->selectFile(fileName);
        // Accepted as the user's choice, without the dialog's checks of its
        // directory view (which the offscreen platform does not fill in time).
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        if (then != nullptr)
            guitest::answerNextMessageBox(*then);

    });
}

struct SaveFixture : ::testing::Test {
    QTemporaryDir dir;
    ResultDlg window;
    SaveFixture()
    {
        Results a;
        a.title = "Mars";
        a.displayedText = "Distance";
        a.info = "One<br>Two";
        a.timeScale = "TT";
        a.header = {"Dist"};
        a.unit = {"YMDhms", "AU"};
        a.name = {"Date-1", "Dist-2"};
        a.table = {{{"Date-1", "1"}, {"Dist-2", "2.5"}}, {{"Date-1", "10"}, {"Dist-2", "0.25"}}};
        a.advancedLocation = false;
        Results b = a;
        b.title = "Venus";
        b.table = {{{"Date-1", "3"}, {"Dist-2", "\"q\""}}};
        window.addResult(a, "", "", "", true, true);
        window.addResult(b, "", "", "", true, true);
    }
};

const char* const pageA = "Body: Mars\nCoordinate: Distance\nInfo: One\nTwo\nTime scale: TT\n\n"
                          "Date   Dist (au)   \n   1         2.5   \n  10        0.25   \n";
const char* const pageB = "Body: Venus\nCoordinate: Distance\nInfo: One\nTwo\nTime scale: TT\n\n"
                          "Date   Dist (au)   \n   3         \"q\"   \n";

TEST_F(SaveFixture, SaveAllInBothForms)
{
    const QString txt = dir.filePath("all.txt");
    answerSaveDialog(txt);
    window.saveAllAction()->trigger();
    EXPECT_EQ(guitest::readFile(txt), std::string(pageA) + "\n---\n" + pageB + "\n---\n");

    const QString csv = dir.filePath("all.CSV");
    answerSaveDialog(csv);
    window.saveAllAction()->trigger();
    EXPECT_EQ(guitest::readFile(csv), "\"Date\",\"Dist (au)\",\n\"1\",\"2.5\",\n\"10\",\"0.25\",\n\n\n"
                                      "\"Date\",\"Dist (au)\",\n\"3\",\"\"\"q\"\"\",\n\n\n");
}

TEST_F(SaveFixture, SaveCurrentTabAndRefusals)
{
    window.tabs()->setCurrentIndex(0);
    const QString csv = dir.filePath("one.csv");
    answerSaveDialog(csv);
    window.tabs()->saveAsAction()->trigger();
    EXPECT_EQ(guitest::readFile(csv), "\"Date\",\"Dist (au)\",\n\"1\",\"2.5\",\n\"10\",\"0.25\",\n");
    const QString txt = dir.filePath("one.txt");
    answerSaveDialog(txt);
    window.tabs()->saveAsAction()->trigger();
    EXPECT_EQ(guitest::readFile(txt), pageA);

    // An unsupported suffix: a message, nothing written.
    guitest::MessageRecord unsupported;
    const QString bak = dir.filePath("one.txt.bak");
    answerSaveDialog(bak, &unsupported);
    window.tabs()->saveAsAction()->trigger();
    EXPECT_TRUE(unsupported.shown);
    EXPECT_EQ(unsupported.text, "<b>Unsupported format</b>");
    EXPECT_EQ(unsupported.title, "Quelvar Message");
    EXPECT_FALSE(QFile::exists(bak));

    // A file that cannot be written: a message naming the path, and false.
    guitest::MessageRecord failure;
    const QString blocked = dir.filePath("missing-dir/x.txt");
    guitest::answerNextMessageBox(failure);
    EXPECT_FALSE(writeTextFile(nullptr, blocked, "text"));
    EXPECT_TRUE(failure.shown);
    EXPECT_EQ(failure.text, "<b>Cannot save the file</b>");
    EXPECT_TRUE(failure.informative.contains(blocked)) << failure.informative.toStdString();
    EXPECT_TRUE(writeTextFile(nullptr, dir.filePath("ok.txt"), "text"));
    EXPECT_EQ(guitest::readFile(dir.filePath("ok.txt")), "text");
}

// A save over an existing file that fails once the new file is open (the
// process may not grow a file past 16 bytes, as on a full disk): the previous
// file stays byte for byte, no temporary file is left beside it, and the
// message gives the system's reason.
TEST_F(SaveFixture, FailedWriteKeepsThePreviousFile)
{
    const struct {
        const char* name;
        bool allTabs;
    } cases[] = {{"old.txt", false}, {"old.csv", false}, {"all.txt", true}, {"all.CSV", true}};
    std::string previous;
    for (int line = 0; line < 100; ++line)
        previous += "   " + std::to_string(line) + "   previous export, kept whole   \n";
    window.tabs()->setCurrentIndex(0);
    for (const auto& c : cases) {
        const QString folder = dir.filePath(QString(c.name) + "-folder");
        QDir().mkpath(folder);
        const QString path = folder + "/" + c.name;
        guitest::writeFile(path, previous);
        guitest::MessageRecord failure;
        answerSaveDialog(path, &failure);
        {
            const guitest::FileSizeLimit limit(16);
            (c.allTabs ? window.saveAllAction() : window.tabs()->saveAsAction())->trigger();
        }
        EXPECT_TRUE(failure.shown) << c.name;
        EXPECT_EQ(failure.text, "<b>Cannot save the file</b>") << c.name;
        EXPECT_EQ(failure.informative,
                  "The file " + path + " cannot be written: " + QString::fromLocal8Bit(std::strerror(EFBIG)))
            << c.name;
        EXPECT_EQ(guitest::readFile(path), previous) << c.name;
        EXPECT_EQ(guitest::entries(folder), QStringList{c.name}) << c.name;
    }
}

// A save over a longer previous file holds the new bytes and nothing else:
// the text in the system locale's encoding, as a text stream writes it, and
// no temporary file beside it.
TEST_F(SaveFixture, SaveReplacesThePreviousFileWhole)
{
    const QString folder = dir.filePath("exports");
    QDir().mkpath(folder);
    const QString txt = folder + "/one.txt";
    guitest::writeFile(txt, std::string(10000, 'o'));
    window.tabs()->setCurrentIndex(0);
    answerSaveDialog(txt);
    window.tabs()->saveAsAction()->trigger();
    EXPECT_EQ(guitest::readFile(txt), pageA);

    const QString text = QString::fromUtf8("Lat (° \u2032 \")   \n  48° 50\u2032 11.0\" N, Montréal   \n");
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&streamed) << text;
    EXPECT_TRUE(writeTextFile(nullptr, txt, text));
    EXPECT_EQ(guitest::readFile(txt), streamed.data().toStdString());
    EXPECT_EQ(guitest::entries(folder), QStringList{"one.txt"});
}

} // namespace
