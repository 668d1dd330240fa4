// The log window: lines of three levels, each prefixed with the local date and time.
#pragma once

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QPushButton;
class QTextEdit;

class LogDlg : public QDialog {
    Q_OBJECT

public:
    enum LogLevel { InfoLevel = 0, WarningLevel = 1, ErrorLevel = 2 };
    Q_ENUM(LogLevel)

    explicit LogDlg(QWidget* parent = nullptr);

    void add(LogDlg::LogLevel level, QString text);

    // The editor, for reading what was logged.
    QTextEdit* textEdit() const { return textEdit_; }
    QPushButton* resetButton() const;

public slots:
    void addLog(LogDlg::LogLevel level, QString text);

signals:
    void logClosed();
    void logChanged(int count);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void contentChanged();
    void clearContent(QAbstractButton* button);

private:
    QTextEdit* textEdit_;
    QDialogButtonBox* buttonBox_;
    int errorCount_ = 0;
    int warningCount_ = 0;
    int infoCount_ = 0;
};
