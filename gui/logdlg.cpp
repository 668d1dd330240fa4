#include "logdlg.h"

#include "appenvironment.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

LogDlg::LogDlg(QWidget* parent) : QDialog(parent)
{
    textEdit_ = new QTextEdit(this);
    textEdit_->setReadOnly(true);
    buttonBox_ = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Reset, this);
    resetButton()->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit_);
    layout->addWidget(buttonBox_);

    connect(textEdit_, &QTextEdit::textChanged, this, &LogDlg::contentChanged);
    connect(buttonBox_, &QDialogButtonBox::clicked, this, &LogDlg::clearContent);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &LogDlg::close);

    setWindowTitle(tr("Logs"));
    setWindowIcon(QIcon(":/logo/quelvar.png"));
    setMinimumSize(600, 400);
    setWindowFlags(Qt::WindowMinMaxButtonsHint);
}

QPushButton* LogDlg::resetButton() const
{
    return buttonBox_->button(QDialogButtonBox::Reset);
}

void LogDlg::add(LogDlg::LogLevel level, QString text)
{
    textEdit_->moveCursor(QTextCursor::Start);
    switch (level) {
    case InfoLevel:
        ++infoCount_;
        textEdit_->setTextColor(Qt::black);
        break;
    case WarningLevel:
        ++warningCount_;
        textEdit_->setTextColor(Qt::blue);
        break;
    case ErrorLevel:
        ++errorCount_;
        textEdit_->setTextColor(Qt::red);
        break;
    }
    // Plain text: a log line may hold '<' or '&' (messages quote file contents).
    const QString line = AppEnvironment::currentDateTime().toString(Qt::ISODate) + ": " + text;
    QTextCursor cursor(textEdit_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(textEdit_->textColor());
    if (!textEdit_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
    resetButton()->setEnabled(true);
    textEdit_->verticalScrollBar()->setValue(textEdit_->verticalScrollBar()->maximum());
}

void LogDlg::addLog(LogDlg::LogLevel level, QString text)
{
    add(level, std::move(text));
}

void LogDlg::closeEvent(QCloseEvent* event)
{
    emit logClosed();
    QDialog::closeEvent(event);
}

void LogDlg::contentChanged()
{
    emit logChanged(errorCount_ + warningCount_ + infoCount_);
}

void LogDlg::clearContent(QAbstractButton* button)
{
    if (buttonBox_->buttonRole(button) != QDialogButtonBox::ResetRole)
        return;
    errorCount_ = 0;
    warningCount_ = 0;
    infoCount_ = 0;
    resetButton()->setEnabled(false);
    textEdit_->clear();
}
