// Runs the desktop application's tests in one offscreen application object
// whose settings live in a fresh scratch directory.
#include "application.h"
#include "appenvironment.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

// Under LeakSanitizer: allocations that the system's font and graphics
// libraries and Qt's offscreen platform keep for the life of the process are
// not leaks of this program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n";
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", settingsDir.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    // Qt's own dialogs, which the tests can answer, whatever the platform offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ::testing::InitGoogleTest(&argc, argv);
    initQuelvarResources();
    Application app(argc, argv);
    AppEnvironment::setSettingsIdentity();
    // The saved files are read back as UTF-8, the system encoding of a UTF-8 locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
