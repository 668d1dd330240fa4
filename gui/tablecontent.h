// The text forms of a result page: aligned text (TXT) and CSV.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>
#include <tuple>

class QTableWidget;
class QWidget;

class TableContent : public QObject {
    Q_OBJECT

public:
    enum FormatType { TxtFormat = 0, CsvFormat = 1, UnsupportedFormat = 2 };
    Q_ENUM(FormatType)

    // From the file suffix, ignoring case: "txt", "csv", anything else unsupported.
    static FormatType getFormatType(const QString& fileName);

    static QString toString(int format, QTableWidget* table);
    static QString toString(int format, QList<QPair<QString, QString>> details);

    // Every column right-aligned in its width, each followed by three blanks.
    static QString toTxt(QTableWidget* table);
    // "label: value" lines, "<br>" in a value becoming a line feed.
    static QString toTxt(QList<QPair<QString, QString>> details);
    // Every field quoted and followed by a comma; embedded quotes doubled.
    static QString toCsv(QTableWidget* table);
    // The CSV form carries no details: always empty.
    static QString toCsv(QList<QPair<QString, QString>> details);
};

// Asks for a file name; returns it with its form, or nothing (cancelled or
// unsupported suffix, the latter after a message).
template <class T>
std::optional<std::tuple<QString, TableContent::FormatType>> saveDialog(T* parent);

// Writes the text to the file (text mode, the system locale's encoding),
// replacing its content once the whole new content is on the disk. On a
// failure the previous file stays as it was, and a message names the path and
// the system's reason; returns false.
bool writeTextFile(QWidget* parent, const QString& fileName, const QString& text);
