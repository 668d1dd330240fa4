// Texts that name the application, and the application's message box.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class AppMsgQLV {
public:
    // "Quelvar - Quelvar Almanac", translated in the context of QCoreApplication.
    static QString title();
    // The text unchanged: every message-box title passes through it.
    static QString replace(const QString& text);
};

// A modal message box: the title (passed through AppMsgQLV::replace), the icon
// ":/intf/important.svg" at 32 by 32 pixels, a text and an informative text,
// and one OK button. Returns the box's result.
int showQuelvarMessage(QWidget* parent, const QString& title, const QString& text, const QString& informativeText);

// The message of a file that could not be written (showQuelvarMessage with
// the locations manager's text "<b>Can't write the file : '<path>'</b>").
// Returns the box's result.
int showWriteFailure(QWidget* parent, const QString& path);
