#include "tablecontent.h"

#include "appmsgqlv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTextStream>

#include <algorithm>
#include <vector>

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
    QFile file(fileName);
    bool written = false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QTextStream stream(&file);
        stream << text;
        stream.flush();
        written = stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
        file.close();
        written = written && file.error() == QFileDevice::NoError;
    }
    if (!written)
        showQuelvarMessage(parent, QCoreApplication::translate("TableContent", "Quelvar Message"),
                           QCoreApplication::translate("TableContent", "<b>Cannot save the file</b>"),
                           QCoreApplication::translate("TableContent", "The file %1 cannot be written: %2")
                               .arg(fileName.toHtmlEscaped(), file.errorString().toHtmlEscaped()));
    return written;
}
