#include "tablecontent.h"

#include "appmsgqlv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

QString headerText(QTableWidget* table, int column)
{
    const QTableWidgetItem* item = table->horizontalHeaderItem(column);
    return item != nullptr ? item->text() : QString();
}

QString cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

QString quoteCsv(QString text)
{
    return '"' + text.replace('"', QStringLiteral("\"\"")) + "\",";
}

// Writes the bytes into a temporary file beside fileName, flushes them to the
// disk and renames the temporary file over fileName: a previous file is
// replaced only by a whole new one. Returns the system's reason for a
// failure, or an empty text. On a failure the previous file is untouched and
// the temporary file is removed with `file`.
QString replaceWhole(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // Unbuffered: every write reaches the system at once, so that a failed one
    // keeps the system's reason, which a buffered device's later flush loses.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        // A short write (the disk just filled up) is followed by one that fails.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
#ifdef Q_OS_UNIX
    // The rename below flushes too, but does not say when that failed.
    if (::fsync(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

TableContent::FormatType TableContent::getFormatType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare("txt", Qt::CaseInsensitive) == 0)
        return TxtFormat;
    if (suffix.compare("csv", Qt::CaseInsensitive) == 0)
        return CsvFormat;
    return UnsupportedFormat;
}

QString TableContent::toString(int format, QTableWidget* table)
{
    switch (format) {
    case TxtFormat:
        return toTxt(table);
    case CsvFormat:
        return toCsv(table);
    default:
        return QString();
    }
}

QString TableContent::toString(int format, QList<QPair<QString, QString>> details)
{
    switch (format) {
    case TxtFormat:
        return toTxt(details);
    case CsvFormat:
        return toCsv(details);
    default:
        return QString();
    }
}

QString TableContent::toTxt(QTableWidget* table)
{
    const int columns = table->columnCount();
    const int rows = table->rowCount();
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        int width = headerText(table, c).size();
        for (int r = 0; r < rows; ++r)
            width = std::max(width, cellText(table, r, c).size());
        widths[static_cast<std::size_t>(c)] = width;
    }
    QString text;
    for (int c = 0; c < columns; ++c)
        text += headerText(table, c).rightJustified(widths[static_cast<std::size_t>(c)], ' ') + "   ";
    text += '\n';
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += cellText(table, r, c).rightJustified(widths[static_cast<std::size_t>(c)], ' ') + "   ";
        text += '\n';
    }
    return text;
}

QString TableContent::toTxt(QList<QPair<QString, QString>> details)
{
    QString text;
    for (const auto& detail : details) {
        QString value = detail.second;
        value.replace("<br>", "\n", Qt::CaseSensitive);
        text += QString("%1: %2").arg(detail.first, value) + '\n';
    }
    return text;
}

QString TableContent::toCsv(QTableWidget* table)
{
    const int columns = table->columnCount();
    QString text;
    for (int c = 0; c < columns; ++c)
        text += quoteCsv(headerText(table, c));
    text += '\n';
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c)
            text += quoteCsv(cellText(table, r, c));
        text += '\n';
    }
    return text;
}

QString TableContent::toCsv(QList<QPair<QString, QString>>)
{
    return QString();
}

bool writeTextFile(QWidget* parent, const QString& fileName, const QString& text)
{
    // The bytes a text stream writes by default: the system locale's encoding.
    const QString reason = replaceWhole(fileName, QTextCodec::codecForLocale()->fromUnicode(text));
    if (reason.isEmpty())
        return true;
    showQuelvarMessage(parent, QCoreApplication::translate("TableContent", "Quelvar Message"),
                       QCoreApplication::translate("TableContent", "<b>Cannot save the file</b>"),
                       QCoreApplication::translate("TableContent", "The file %1 cannot be written: %2")
                           .arg(fileName.toHtmlEscaped(), reason.toHtmlEscaped()));
    return false;
}
