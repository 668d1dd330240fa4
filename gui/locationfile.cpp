#include "locationfile.h"

#include "application.h"
#include "logdlg.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTextCodec>

namespace {

// The logical lines of an INI file as Qt's INI reader (QSettings::IniFormat)
// cuts them: a line ends at an unquoted line break or ';', a backslash takes
// the next character (a line break too) into the line, a ';' that starts a
// line makes the rest of it a comment, and leading blanks and empty lines are
// skipped. Scanning the bytes the same way finds what that reader passes over
// without a word.
enum { Blank = 0x1, Special = 0x2 };

int traits(char c)
{
    switch (c) {
    case ' ':
    case '\t':
        return Blank;
    case '\n':
    case '\r':
        return Blank | Special;
    case '"':
    case ';':
    case '=':
    case '\\':
        return Special;
    default:
        return 0;
    }
}

struct IniLine {
    int start = 0;
    int length = 0;
    int equals = -1; // position of the first unquoted '=', or -1
};

bool nextIniLine(const QByteArray& data, int& pos, IniLine& line)
{
    const int size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && (traits(data[line.start]) & Blank))
        ++line.start;
    int i = line.start;
    bool ended = false;
    while (i < size && !ended) {
        const char ch = data[i++];
        if (!(traits(ch) & Special))
            continue;
        switch (ch) {
        case '=':
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
            break;
        case '\n':
        case '\r':
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
            break;
        case '\\':
            if (i < size) {
                const char next = data[i++];
                if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
            break;
        case '"':
            inQuotes = !inQuotes;
            break;
        default: // ';'
            if (i == line.start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        }
    }
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// The number of the text line (from 1) that holds each position, counted
// forwards: "\r\n", "\n" and a lone "\r" each end a line.
class LineCounter {
public:
    explicit LineCounter(const QByteArray& data) : data_(data) {}
    int at(int pos)
    {
        for (; next_ < pos; ++next_) {
            const char c = data_[next_];
            if (c == '\n' || (c == '\r' && (next_ + 1 >= data_.size() || data_[next_ + 1] != '\n')))
                ++number_;
        }
        return number_;
    }

private:
    const QByteArray& data_;
    int next_ = 0;
    int number_ = 1;
};

// A group header as Qt's INI reader decodes it: a backslash is the group
// separator, "%XX" and "%UXXXX" the character of that hexadecimal code (the
// writer's escapes), and any other byte the character of that code (Latin-1);
// with utf8, a run of bytes beyond ASCII is read as UTF-8 instead.
QString unescapedKey(const QByteArray& key, bool utf8)
{
    QString result;
    const int size = key.size();
    int i = 0;
    while (i < size) {
        const auto ch = static_cast<unsigned char>(key[i]);
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (utf8 && ch >= 0x80) {
            int end = i;
            while (end < size && static_cast<unsigned char>(key[end]) >= 0x80)
                ++end;
            result += QString::fromUtf8(key.constData() + i, end - i);
            i = end;
            continue;
        }
        if (ch != '%' || i == size - 1) {
            result += QLatin1Char(static_cast<char>(ch));
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (key[first] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const int code = first + digits <= size ? key.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

bool isUtf8(const QByteArray& data)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

LocationFile LocationFile::read(const QString& path)
{
    LocationFile file;
    file.path_ = path;
    QFile input(path);
    const QByteArray data = input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
    // The application's writer escapes every character beyond ASCII, so only
    // a file written by hand holds such bytes: as UTF-8 when they are valid
    // UTF-8, else as the settings reader takes them (Latin-1).
    const bool utf8 = isUtf8(data);
    const auto lineText = [utf8](const QByteArray& bytes) {
        return (utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes)).trimmed();
    };

    // The group names as the settings reader gives them, with the names as written.
    QHash<QString, QString> writtenNames;
    QSet<QString> cutGroups;
    bool inGroup = false;
    int pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    LineCounter lines(data);
    IniLine line;
    while (nextIniLine(data, pos, line)) {
        const QByteArray raw = data.mid(line.start, line.length);
        const int number = lines.at(line.start);
        if (raw.startsWith('[')) {
            const int close = raw.indexOf(']');
            const QByteArray header = (close < 0 ? raw.mid(1) : raw.mid(1, close - 1)).trimmed();
            if (close < 0)
                file.problems_ << tr("Locations file '%1', line %2: the group header %3 is cut short; its place is "
                                     "not used.")
                                      .arg(path, QString::number(number), lineText(raw));
            // "[General]" in any letter case holds the keys of no group.
            inGroup = qstricmp(header.constData(), "general") != 0;
            if (!inGroup)
                continue;
            QString group;
            QString written;
            if (qstricmp(header.constData(), "%general") == 0)
                group = written = QString::fromLatin1(header.mid(1));
            else {
                group = unescapedKey(header, false);
                written = unescapedKey(header, utf8);
            }
            if (!writtenNames.contains(group))
                writtenNames.insert(group, written);
            if (close < 0)
                cutGroups.insert(group);
        } else if (line.equals < 0 || raw.left(line.equals - line.start).trimmed().isEmpty()) {
            file.problems_ << tr("Locations file '%1', line %2 cannot be read: %3")
                                  .arg(path, QString::number(number), lineText(raw));
        } else if (!inGroup) {
            file.problems_ << tr("Locations file '%1', line %2 belongs to no place: %3")
                                  .arg(path, QString::number(number), lineText(raw));
        }
    }

    QSettings settings(path, QSettings::IniFormat);
    for (const QString& group : settings.childGroups()) {
        Location place = Location::read(settings, group);
        place.name = writtenNames.value(group, group);
        bool usable = !cutGroups.contains(group);
        settings.beginGroup(group);
        const struct {
            QLatin1String key;
            QLatin1String first;
            QLatin1String second;
        } coordinates[] = {{QLatin1String("longitude"), QLatin1String("W"), QLatin1String("E")},
                           {QLatin1String("latitude"), QLatin1String("N"), QLatin1String("S")}};
        for (const auto& c : coordinates) {
            const QString value = settings.value(c.key).toString();
            const QStringList fields = value.split(' ', Qt::KeepEmptyParts);
            QString problem;
            if (!settings.contains(c.key))
                problem = tr("Locations file '%1': the place \"%2\" is not used: it has no %3.")
                              .arg(path, place.name, c.key);
            else if (fields.size() < 4 || fields[0].isEmpty() || fields[1].isEmpty() || fields[2].isEmpty())
                problem = tr("Locations file '%1': the place \"%2\" is not used: its %3 \"%4\" lacks a field.")
                              .arg(path, place.name, c.key, value);
            else if (fields[3] != c.first && fields[3] != c.second)
                problem = tr("Locations file '%1': the place \"%2\" is not used: its %3 \"%4\" holds the "
                             "hemisphere \"%5\" instead of %6 or %7.")
                              .arg(path, place.name, c.key, value, fields[3], c.first, c.second);
            if (!problem.isEmpty()) {
                usable = false;
                file.problems_ << problem;
            }
        }
        settings.endGroup();
        file.places_.append(place);
        file.usable_.append(usable);
    }
    return file;
}

LocationFile LocationFile::open(const QString& path)
{
    LocationFile file = read(path);
    // What was last said of each path: the main window, the menu and the
    // dialogs read the file one after the other, and an unchanged fault is
    // said once.
    static QHash<QString, QStringList> said;
    if (file.problems_.isEmpty()) {
        said.remove(path);
    } else if (said.value(path) != file.problems_) {
        said.insert(path, file.problems_);
        if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
            for (const QString& text : file.problems_)
                emit application->exceptionThrown(LogDlg::WarningLevel, text);
    }
    return file;
}

QList<Location> LocationFile::usablePlaces() const
{
    QList<Location> places;
    for (int k = 0; k < places_.size(); ++k)
        if (usable_[k])
            places.append(places_[k]);
    return places;
}

const Location* LocationFile::findUsable(const QString& name) const
{
    for (int k = 0; k < places_.size(); ++k)
        if (usable_[k] && places_[k].name == name)
            return &places_[k];
    return nullptr;
}
