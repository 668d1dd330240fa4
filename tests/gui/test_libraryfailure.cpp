// A table the shipped ephemeris has no answer for: computed through the
// window's compute button road (the event loop, the application's notify), it
// shows the ephemeris library's message in the log window and no table. Also
// the shipped configuration files named in the messages of their failures.
#include "appenvironment.h"
#include "guitestsupport.h"
#include "interface.h"
#include "logdlg.h"
#include "menu.h"
#include "resultdlg.h"
#include "startup.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct ShippedFailureFixture : ::testing::Test {
    ShippedFailureFixture()
    {
        guitest::clearSettings();
        AppEnvironment::setApplicationDir(QUELVAR_APP_DIR);
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        setDefaultSettings();
        QSettings().setValue("Interface/Language", "en");
    }
    ~ShippedFailureFixture() override
    {
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        guitest::clearSettings();
    }
};

// Selects the first leaf of the tree computing the table of the body.
bool selectTable(Interface& window, const std::string& table, int body)
{
    window.ephemerideTree()->clearSelection();
    for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        if (data.userType() != qMetaTypeId<EphemerideTreeItemData>())
            continue;
        const auto item = data.value<EphemerideTreeItemData>();
        if (item.tableName == table && item.id == body) {
            (*it)->setSelected(true);
            return true;
        }
    }
    return false;
}

TEST_F(ShippedFailureFixture, ADateOutsideTheEphemerisShowsTheLibrarysMessageAndNoTable)
{
    Interface window;
    window.show();
    // The shipped DE405 file covers 1959 to 2060.
    window.setStartDate(GregorianDateTT(2100, 6, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2100, 6, 3, 0, 0, 0.0));
    ASSERT_TRUE(selectTable(window, "pos_radec_astrometric_geocentric", 499));
    // As the button's click would: a call delivered by the event loop, whose
    // escaping exception the application turns into a log entry.
    QMetaObject::invokeMethod(&window, "compute", Qt::QueuedConnection);
    QCoreApplication::processEvents();
    const QString log = window.menu()->logWindow()->textEdit()->toPlainText();
    EXPECT_TRUE(log.contains("Compute data error")) << log.toStdString();
    EXPECT_TRUE(log.contains("Can't find the time")) << log.toStdString();
    EXPECT_TRUE(log.contains("499")) << log.toStdString();
    EXPECT_EQ(window.menu()->resultWindow()->tabs()->count(), 0);
    EXPECT_TRUE(window.menu()->logWindow()->isVisible());
}

TEST_F(ShippedFailureFixture, ABrokenConfigurationFileIsNamed)
{
    QTemporaryDir dir;
    AppEnvironment::setApplicationDir(dir.path());
    const std::string path = dir.path().toStdString() + "/jsonquelvar//quelvarconfig.json";
    guitest::writeFile(dir.path() + "/jsonquelvar/quelvarconfig.json", "{\"jsonPath\": ");
    const auto failure = [] {
        try {
            Interface window;
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    std::string message = failure();
    EXPECT_EQ(message.rfind("The configuration file '" + path + "' is invalid: invalid JSON format: ", 0), 0u)
        << message;
    // A missing key of the records: named with the file too.
    guitest::writeFile(dir.path() + "/jsonquelvar/quelvarconfig.json", "{}");
    message = failure();
    EXPECT_EQ(message.rfind("The configuration file '" + path + "' is invalid: ", 0), 0u) << message;
    // A missing file: the file error names it already.
    QFile::remove(dir.path() + "/jsonquelvar/quelvarconfig.json");
    message = failure();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(message.find("The configuration file"), std::string::npos) << message;
}

} // namespace
