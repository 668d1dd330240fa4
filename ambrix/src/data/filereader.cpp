/*
 * Reads a text file made of header lines followed by rows of numbers, and stores the numbers by
 * column. readStream resets the reader, takes the header, counts the numbers on the first data
 * line to size the columns, then parses the remaining lines. Header search and column count both
 * read a line ahead and seek back, so the stream must be seekable. lineCount_ runs through both
 * sections and gives the line number in format errors.
 */
#include "data/filereader.h"

#include "base/fileutils.h"

#include <cctype>
#include <iterator>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

// Matches are counted or tested as a whole, so the groups need not be captured.
constexpr std::regex::flag_type regexFlags = std::regex::ECMAScript | std::regex::nosubs;

// One line without its line end: a carriage return before the line feed goes.
bool readLine(std::istream& stream, std::string& line)
{
    if (!std::getline(stream, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// A line as the data section sees it: carriage return kept (it is white space).
bool readRawLine(std::istream& stream, std::string& line)
{
    return static_cast<bool>(std::getline(stream, line));
}

} // namespace

// A decimal point needs digits on both sides: "-1.5E-3" matches in full, ".5" and "5." do not, so
// a line holding one of those is not recognised as the first data line.
const char* const FileReader::numberPattern = R"([\+-]?\d+(\.\d+)?([Ee][\+-]?\d+)?)";

// A data line is one or more numbers, each at the line start or after white space, with white
// space allowed at the end. A blank line does not match and so stays in the header.
FileReader::FileReader()
    : numberRegex_(numberPattern, regexFlags),
      dataLineRegex_(std::string(R"(^((^|\s+))") + numberPattern + R"()+\s*$)", regexFlags)
{
}

void FileReader::readFile(const std::string& path, std::int32_t headerLineCount, std::int32_t requestedColumnCount,
                          std::optional<std::ios_base::openmode> openMode)
{
    // The counts travel in the capture because the reader function's signature has room for just
    // the stream and the target.
    const ReaderFunction<FileReader> reader = [headerLineCount, requestedColumnCount](std::istream& stream,
                                                                                      FileReader& target) {
        target.readStream(stream, headerLineCount, requestedColumnCount);
    };
    openAndRead(path, reader, *this, openMode);
}

void FileReader::readStream(std::istream& stream, std::int32_t headerLineCount, std::int32_t requestedColumnCount)
{
    lineCount_ = 0;
    columnCount_ = 0;
    headerLines_.clear();
    columnData_.clear();
    // Error flags are cleared first, since seekg does nothing on a stream that has failed.
    stream.clear();
    stream.seekg(0, std::ios_base::beg);
    if (headerLineCount != 0)
        getHeaderSection(stream, headerLineCount);
    getColumnDataSection(stream, requestedColumnCount);
}

void FileReader::getHeaderSection(std::istream& stream, std::int32_t headerLineCount)
{
    std::string line;
    if (headerLineCount > 0) {
        // A file with fewer lines than asked for ends the header early without an error.
        for (std::int32_t k = 0; k < headerLineCount; ++k) {
            if (!readLine(stream, line))
                return;
            ++lineCount_;
            headerLines_.push_back(line);
        }
        return;
    }
    if (headerLineCount == -1) {
        for (;;) {
            // The position is noted before each line so that the first data line can be handed
            // back. If no line matches, the whole file becomes header and the stream is left
            // failed, which the data section takes as no rows.
            const std::istream::pos_type start = stream.tellg();
            if (!readLine(stream, line))
                return;
            ++lineCount_;
            if (std::regex_match(line, dataLineRegex_)) {
                --lineCount_;
                stream.clear();
                stream.seekg(start);
                return;
            }
            headerLines_.push_back(line);
        }
    }
    // Any other negative count: no header line.
    readLine(stream, line);
    stream.clear();
    stream.seekg(0, std::ios_base::beg);
}

void FileReader::setColumnCount(std::istream& stream)
{
    const std::istream::pos_type start = stream.tellg();
    std::string line;
    if (!readRawLine(stream, line)) {
        columnCount_ = 0;
        return;
    }
    // The first data line sets the width for the whole file: "2020 1 1 58849" gives 4 columns.
    columnCount_ = getNbrOfColumn(line, numberRegex_);
    stream.clear();
    stream.seekg(start);
}

std::int32_t FileReader::getNbrOfColumn(const std::string& line, const std::regex& expression) const
{
    const auto begin = std::sregex_iterator(line.begin(), line.end(), expression);
    return static_cast<std::int32_t>(std::distance(begin, std::sregex_iterator()));
}

void FileReader::getColumnDataSection(std::istream& stream, std::int32_t requestedColumnCount)
{
    setColumnCount(stream);
    // No line left: no data row, and nothing to size.
    if (!stream)
        return;
    setFileColumnDataSize(requestedColumnCount);
    // With no column to fill, because 0 were requested or the first line holds no number, the rows
    // are not read.
    if (columnData_.empty())
        return;
    std::string line;
    while (readRawLine(stream, line)) {
        // Counted before parsing, so that an error names the line being parsed. A blank line here
        // is a row without numbers and is refused.
        ++lineCount_;
        storeColumnData(line);
    }
}

void FileReader::setFileColumnDataSize(std::int32_t requestedColumnCount)
{
    // A negative request keeps all the columns; 3 out of 16 keeps the first three, and 17 out of
    // 16 throws.
    std::int32_t retained = columnCount_;
    if (requestedColumnCount >= 0) {
        if (requestedColumnCount > columnCount_)
            throw std::runtime_error("fileReader: Numbers of column asked too big");
        retained = requestedColumnCount;
    }
    columnData_.resize(static_cast<std::size_t>(retained));
}

void FileReader::storeColumnData(const std::string& line)
{
    std::istringstream row(line);
    // The classic locale keeps the point as decimal separator whatever the global locale is.
    row.imbue(std::locale::classic());
    // Values are gathered first so that a bad row leaves every column the same length.
    std::vector<double> values(columnData_.size());
    // Just the retained columns are parsed; text further right on the line is not looked at.
    for (double& value : values) {
        row >> value;
        if (!row)
            throwFileFormatError("data must contain only numbers");
        // Extraction stops at the first character that cannot belong to the number, so "12;"
        // yields 12. Looking at the next character rejects such a field.
        const std::istringstream::int_type next = row.peek();
        if (next != std::istringstream::traits_type::eof() &&
            !std::isspace(static_cast<unsigned char>(std::istringstream::traits_type::to_char_type(next))))
            throwFileFormatError("data must contain only numbers");
    }
    for (std::size_t j = 0; j < values.size(); ++j)
        columnData_[j].push_back(values[j]);
}

void FileReader::throwFileFormatError(const std::string& text) const
{
    throw std::runtime_error("file format error: line " + std::to_string(lineCount_) + ": " + text);
}

void FileReader::pushBack(const FileReader& other, std::uint64_t fromRow)
{
    for (std::size_t j = 0; j < other.columnData_.size(); ++j) {
        const std::vector<double>& source = other.columnData_[j];
        std::vector<double>& target = columnData_.at(j);
        // A start row at or past the end means there is nothing to append, and skipping it keeps
        // the iterator below within the column.
        if (fromRow >= source.size())
            continue;
        target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(fromRow), source.end());
    }
}

std::ostream& operator<<(std::ostream& stream, const FileReader& reader)
{
    for (const std::string& line : reader.getHeaderLines())
        stream << line << '\n';
    const std::vector<std::vector<double>>& columns = reader.getColumnData();
    const std::size_t rows = reader.getRowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::vector<double>& column : columns)
            stream << column.at(i) << ' ';
        stream << '\n';
    }
    return stream;
}

} // namespace ambrix
