/*
 * Reads an Earth orientation file on top of the general column reader and accepts it only if its
 * header and dates have the expected form. readFile loads the text, checks the "(0h UTC)" mark,
 * the column titles and the end of the header, then builds calendar dates from the first three
 * columns and requires daily rows. The dates run parallel to the reader's columns, so pushBack
 * extends both from the same row.
 */
#include "data/filereadereop.h"

#include <erfa.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <regex>
#include <stdexcept>

namespace ambrix {

namespace {

const std::regex& zeroHourUtcRegex()
{
    // Built on the first call and shared afterwards, as compiling a regular expression is costly.
    static const std::regex expression(R"(^\s*\(0h UTC\))", std::regex::ECMAScript | std::regex::icase);
    return expression;
}

const std::regex& zeroHourUtcLineRegex()
{
    static const std::regex expression(R"(^\s*\(0h UTC\).*$)", std::regex::ECMAScript | std::regex::icase);
    return expression;
}

const std::regex& blankLineRegex()
{
    static const std::regex expression(R"(^\s*$)", std::regex::ECMAScript);
    return expression;
}

const std::regex& titleRegex()
{
    // The names must come in this order, since columns are later picked by position; spacing and
    // letter case may vary. The ninth error title may read "dX Err" or "dY Err".
    static const std::regex expression(
        R"(^\s*Date\s*MJD\s*x\s*y\s*UT1-UTC\s*LOD\s*dX\s*dY\s*x\sErr\s*y\sErr\s*UT1-UTC\sErr\s*LOD\sErr\s*d[XY]\sErr\s*dY\sErr\s*$)",
        std::regex::ECMAScript | std::regex::icase);
    return expression;
}

// A date field: truncated toward zero; beyond the int range INT_MAX, a value
// that no calendar conversion accepts.
int dateField(double value)
{
    // Converting a double outside the int range is undefined, hence the test first. It is written
    // so that NaN fails it too and gives INT_MAX. Fractions are cut: 3.9 becomes 3 and -0.5
    // becomes 0.
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0))
        return INT_MAX;
    return static_cast<int>(value);
}

// The day number (MJD) of a calendar date, or nothing when the fields make no
// Gregorian date (those rows are refused by the TAI-UTC conversion).
std::optional<double> dayNumber(const GregorianDate<UTC>& date)
{
    const GregorianCalendarDateRaw fields = date.data();
    double djm0 = 0.0;
    double djm = 0.0;
    // The function splits the Julian date into a fixed 2400000.5 and the MJD, so djm alone is the
    // day number. A negative status marks an invalid year, month or day.
    if (eraCal2jd(fields.year, fields.month, fields.day, &djm0, &djm) < 0)
        return std::nullopt;
    return djm;
}

std::string dateText(const GregorianDate<UTC>& date)
{
    const GregorianCalendarDateRaw fields = date.data();
    // Three int values of at most 11 characters, two hyphens and the terminator take 36 bytes, so
    // even INT_MAX fields fit.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields.year, fields.month, fields.day);
    return text;
}

} // namespace

const char* const FileReaderEOP::expectedTitleLine =
    "     Date     MJD     x     y     UT1-UTC     LOD     dX     dY     x Err     y Err     UT1-UTC Err     LOD Err"
    "     dX Err     dY Err";

void FileReaderEOP::readFile(const std::string& path, std::int32_t headerLineCount, std::int32_t requestedColumnCount)
{
    // Binary mode turns off line end translation, so the positions used to step back are plain
    // byte offsets; the line reader removes carriage returns from header lines itself.
    reader_.readFile(path, headerLineCount, requestedColumnCount, std::ios_base::binary);
    const std::vector<std::string>& lines = reader_.getHeaderLines();
    checkHas0hUtc(lines);
    checkFileFormat(lines);
    checkEndHeaderIsValid(lines);
    // The dates have to be built before the daily check, which reads dates_ and not the columns.
    computeEopDateColsToCalendarDate();
    checkDailyRows(path);
}

void FileReaderEOP::checkDailyRows(const std::string& path) const
{
    const std::size_t headerLines = reader_.getHeaderLines().size();
    for (std::size_t i = 1; i < dates_.size(); ++i) {
        const std::optional<double> previous = dayNumber(dates_[i - 1]);
        const std::optional<double> current = dayNumber(dates_[i]);
        // Day numbers are whole, so the exact comparison holds: 2016-12-31 is 57753 and 2017-01-01
        // is 57754. A gap, a repeated day or a step back all fail.
        if (!previous || !current || *current - *previous == 1.0)
            continue;
        throw std::runtime_error("file format error: line " + std::to_string(headerLines + i + 1) + ": the row of " +
                                 dateText(dates_[i]) + " does not follow the row of " + dateText(dates_[i - 1]) +
                                 " by one day, in the file '" + path + "'");
    }
}

void FileReaderEOP::checkEopHeaderValidity() const
{
    const std::vector<std::string>& lines = reader_.getHeaderLines();
    checkHas0hUtc(lines);
    checkFileFormat(lines);
    checkEndHeaderIsValid(lines);
}

void FileReaderEOP::checkHas0hUtc(const std::vector<std::string>& lines) const
{
    for (const std::string& line : lines)
        if (std::regex_search(line, zeroHourUtcRegex()))
            return;
    throw std::runtime_error("file format error: (0h UTC) not found");
}

void FileReaderEOP::checkFileFormat(const std::vector<std::string>& lines) const
{
    std::string found;
    for (const std::string& line : lines) {
        // The last line that mentions UT1-UTC is kept for the message below, to show what stood in
        // place of the expected titles.
        if (line.find("UT1-UTC") != std::string::npos)
            found = line;
        if (std::regex_match(line, titleRegex()))
            return;
    }
    std::cout << "Excepted: " << expectedTitleLine << std::endl;
    std::cout << "Found: " << found << std::endl;
    throw std::runtime_error("file format error: column order have changed");
}

void FileReaderEOP::checkEndHeaderIsValid(const std::vector<std::string>& lines) const
{
    const std::size_t count = lines.size();
    // The header runs up to the first line made of numbers, so a damaged first row would be
    // counted as its last line. The mark must therefore be on the last or second-last line, or the
    // last line must be blank.
    if (count >= 2 && std::regex_search(lines[count - 2], zeroHourUtcRegex()))
        return;
    if (count >= 1 && (std::regex_match(lines[count - 1], blankLineRegex()) ||
                       std::regex_match(lines[count - 1], zeroHourUtcLineRegex())))
        return;
    throw std::runtime_error("file format error: line " + std::to_string(count) + ": data must contain only numbers");
}

void FileReaderEOP::computeEopDateColsToCalendarDate()
{
    const std::vector<std::vector<double>>& columns = reader_.getColumnData();
    // Columns 0, 1 and 2 hold year, month and day; a read that kept fewer than three columns makes
    // at() throw.
    const std::vector<double>& years = columns.at(0);
    const std::vector<double>& months = columns.at(1);
    const std::vector<double>& days = columns.at(2);
    dates_.clear();
    dates_.reserve(years.size());
    for (std::size_t i = 0; i < years.size(); ++i)
        dates_.emplace_back(dateField(years[i]), dateField(months.at(i)), dateField(days.at(i)), 0, 0, 0.0, UTC());
}

void FileReaderEOP::pushBack(const FileReaderEOP& other, std::uint64_t fromRow)
{
    // Past the end nothing is inserted, in line with the column reader, so dates and columns gain
    // the same rows.
    if (fromRow < other.dates_.size())
        dates_.insert(dates_.end(), other.dates_.begin() + static_cast<std::ptrdiff_t>(fromRow), other.dates_.end());
    reader_.pushBack(other.reader_, fromRow);
}

std::ostream& operator<<(std::ostream& stream, const FileReaderEOP& reader)
{
    const std::vector<std::vector<double>>& columns = reader.getColumnData();
    // Writes the numeric rows without the header lines, unlike the output of the general reader.
    const std::size_t rows = reader.getReader().getRowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::vector<double>& column : columns)
            stream << column.at(i) << ' ';
        stream << '\n';
    }
    return stream;
}

} // namespace ambrix
