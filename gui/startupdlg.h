// The progress window shown while the main window is built.
#pragma once

#include <QDialog>

class QProgressBar;

class StartupDlg : public QDialog {
    Q_OBJECT

public:
    StartupDlg(int maximum, QWidget* parent = nullptr);
    // Sets the bar and paints the window at once: the work that follows blocks the event loop.
    void setValue(int value);
    int value() const;

private:
    QProgressBar* progressBar;
};
