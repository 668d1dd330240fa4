// The log window: counts, reset, time stamps and plain-text lines.
#include "appenvironment.h"
#include "logdlg.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Runs a LogDlg directly and reads back its text, its button state and its signals. The fixture
// installs a clock fixed at 5 March 2024, 14:07:09 before each test body and hands back a null one
// afterwards, so stamped lines can be compared as exact text. One test follows the message count
// through adding and resetting; the other checks the colour of each level and what closing leaves
// behind.
struct LogFixture : ::testing::Test {
    LogFixture()
    {
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime); });
    }
    ~LogFixture() override { AppEnvironment::setClock(nullptr); }
};

TEST_F(LogFixture, CountsResetAndStamps)
{
    LogDlg log;
    EXPECT_TRUE(log.textEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(log.resetButton()->isEnabled());
    EXPECT_EQ(log.windowTitle(), "Logs");
    EXPECT_EQ(log.minimumSize(), QSize(600, 400));

    QSignalSpy changed(&log, &LogDlg::logChanged);
    log.add(LogDlg::ErrorLevel, "first");
    log.addLog(LogDlg::ErrorLevel, "second");
    // The tags and the entity must come back literally, so a message has to be inserted as plain
    // text and not as HTML.
    log.add(LogDlg::WarningLevel, "third <b>&amp;</b>");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toInt(), 3);
    EXPECT_TRUE(log.resetButton()->isEnabled());
    EXPECT_EQ(log.textEdit()->toPlainText(), "2024-03-05T14:07:09: first\n2024-03-05T14:07:09: second\n"
                                             "2024-03-05T14:07:09: third <b>&amp;</b>");

    log.resetButton()->click();
    EXPECT_EQ(changed.last().at(0).toInt(), 0);
    EXPECT_TRUE(log.textEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(log.resetButton()->isEnabled());
    log.add(LogDlg::InfoLevel, "again");
    EXPECT_EQ(changed.last().at(0).toInt(), 1);
}

TEST_F(LogFixture, ColoursAndClose)
{
    LogDlg log;
    log.add(LogDlg::ErrorLevel, "e");
    log.add(LogDlg::WarningLevel, "w");
    log.add(LogDlg::InfoLevel, "i");
    // Each message is its own text block, so stepping through the blocks meets the levels in the
    // order they were added.
    QTextBlock block = log.textEdit()->document()->begin();
    const QColor colours[] = {Qt::red, Qt::blue, Qt::black};
    for (const QColor& colour : colours) {
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), colour) << block.text().toStdString();
        block = block.next();
    }
    QSignalSpy closed(&log, &LogDlg::logClosed);
    log.show();
    log.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(log.textEdit()->toPlainText().isEmpty());
}

} // namespace
