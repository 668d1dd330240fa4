// The application object: an exception escaping an event handler becomes a
// log entry (exceptionThrown) instead of ending the program.
#pragma once

#include "logdlg.h"

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void exceptionThrown(LogDlg::LogLevel level, QString text);
};

// Registers the embedded resources of the static library.
void initQuelvarResources();
