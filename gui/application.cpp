/*
 * Reports exceptions that escape event delivery as signals, and registers the embedded resources.
 */
#include "application.h"

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Queued connections need the type registered under the name used in the signal.
    qRegisterMetaType<LogDlg::LogLevel>("LogDlg::LogLevel");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        emit exceptionThrown(LogDlg::ErrorLevel, QString::fromUtf8(error.what()));
    } catch (...) {
        emit exceptionThrown(LogDlg::WarningLevel, tr("Unexpected error"));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

static void initResourcesOutsideNamespace()
{
    Q_INIT_RESOURCE(quelvar);
}

void initQuelvarResources()
{
    initResourcesOutsideNamespace();
}
