// The notice that a newer release should exist, shown at start-up.
#pragma once

#include <QDialog>

class NewReleaseDlg : public QDialog {
    Q_OBJECT

public:
    explicit NewReleaseDlg(QWidget* parent = nullptr);
};
