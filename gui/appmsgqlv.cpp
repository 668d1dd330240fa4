/*
 * Supplies the application's title and its modal message box; showWriteFailure only composes a
 * text and hands it to showQuelvarMessage.
 */
#include "appmsgqlv.h"

#include <QCoreApplication>
#include <QIcon>

QString AppMsgQLV::title()
{
    return QCoreApplication::translate("QCoreApplication", "Quelvar - Quelvar Almanac");
}

QString AppMsgQLV::replace(const QString& text)
{
    return text;
}

// Only the title goes through AppMsgQLV::replace here. The call blocks until the box is closed.
int showQuelvarMessage(QWidget* parent, const QString& title, const QString& text, const QString& informativeText)
{
    QMessageBox box(parent);
    box.setWindowTitle(AppMsgQLV::replace(title));
    box.setIconPixmap(QIcon(":/intf/important.svg").pixmap(32, 32));
    box.setText(text);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    return box.exec();
}

// The bold tags make the box treat the text as rich text, so the path is escaped: a folder named
// "a&b" must not be read as markup.
int showWriteFailure(QWidget* parent, const QString& path)
{
    // The locations manager's texts, whichever window fails: one translation.
    return showQuelvarMessage(parent, QCoreApplication::translate("LocationManagerDlg", "Quelvar Message"),
                              "<b>" + QCoreApplication::translate("LocationManagerDlg", "Can't write the file : '") +
                                  path.toHtmlEscaped() + "'</b>",
                              QString());
}
