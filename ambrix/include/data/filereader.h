// A text file of header lines followed by rows of numbers separated by white
// space, kept as the header lines and the numbers column by column.
//
// Header modes (headerLineCount): n > 0 takes the next n lines as header,
// whatever they hold; -1 takes every line up to the first one made only of
// numbers (dataLineRegex matched as a whole); any other negative value and 0
// take none. The first data row fixes the column count: every substring
// matching numberPattern counts, so "3abc" counts one and "2024-02-29" three.
// A requested column count of 0 or more keeps exactly that many columns
// (more than the first row holds: "fileReader: Numbers of column asked too
// big"); a negative request keeps all of them. Each row must then begin with
// that many numbers, each followed by white space or the end of the line;
// otherwise "file format error: line <n>: data must contain only numbers",
// n the 1-based line number in the file. Numbers past the kept columns are not
// read. Header lines are stored without their line end (a carriage return
// before the line feed is dropped); numbers are read in the classic locale.
//
// The end of the file ends the reading without error at any point. A new read
// replaces everything of the previous one; after a failure the reader holds
// what was read before the failing line.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace ambrix {

class FileReader {
public:
    // Compiles the two expressions once for all the reads of this reader.
    FileReader();

    // Opens path for input (plus openMode) through openAndRead and reads it;
    // open and read failures are the "Open data" file error.
    void readFile(const std::string& path, std::int32_t headerLineCount, std::int32_t requestedColumnCount,
                  std::optional<std::ios_base::openmode> openMode = std::nullopt);

    // Reads a whole file from its start.
    void readStream(std::istream& stream, std::int32_t headerLineCount, std::int32_t requestedColumnCount);

    void getHeaderSection(std::istream& stream, std::int32_t headerLineCount);
    // The number of numbers of the next line, which is left unread.
    void setColumnCount(std::istream& stream);
    // Non-overlapping matches of expression in line, from left to right.
    std::int32_t getNbrOfColumn(const std::string& line, const std::regex& expression) const;
    void getColumnDataSection(std::istream& stream, std::int32_t requestedColumnCount);
    void setFileColumnDataSize(std::int32_t requestedColumnCount);
    void storeColumnData(const std::string& line);
    // std::runtime_error "file format error: line <lineCount>: <text>".
    [[noreturn]] void throwFileFormatError(const std::string& text) const;

    // Appends rows fromRow to the end of every column j of other to column j
    // of this reader; header lines are untouched. A column of other that this
    // reader lacks throws std::out_of_range, the earlier columns being extended.
    void pushBack(const FileReader& other, std::uint64_t fromRow);

    const std::vector<std::string>& getHeaderLines() const noexcept { return headerLines_; }
    const std::vector<std::vector<double>>& getColumnData() const noexcept { return columnData_; }
    // Number of rows: the length of the first column, 0 without columns.
    std::size_t getRowCount() const noexcept { return columnData_.empty() ? 0 : columnData_.front().size(); }
    std::uint64_t getLineCount() const noexcept { return lineCount_; }
    std::int32_t getColumnCount() const noexcept { return columnCount_; }

    static const char* const numberPattern;

private:
    std::regex numberRegex_;
    std::regex dataLineRegex_;
    std::vector<std::string> headerLines_;
    std::vector<std::vector<double>> columnData_;
    std::uint64_t lineCount_ = 0;
    std::int32_t columnCount_ = 0;
};

// Every header line and a line end, then each row: every column's value in the
// stream's formatting followed by one blank, then a line end. The row count
// is the first column's length.
std::ostream& operator<<(std::ostream& stream, const FileReader& reader);

} // namespace ambrix
