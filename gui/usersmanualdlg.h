// The user's manual: the French HTML manual beside the executable, in a
// browser window.
#pragma once

#include <QDialog>

class QTextBrowser;

class UsersManualDlg : public QDialog {
    Q_OBJECT

public:
    explicit UsersManualDlg(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};
