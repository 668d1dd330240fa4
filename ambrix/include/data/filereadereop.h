// A file of daily Earth orientation parameters in the IERS C04 column layout:
// a header with the column titles, then one row per day of
//   0 year, 1 month, 2 day, 3 MJD (0h UTC), 4 x ("), 5 y ("), 6 UT1-UTC (s),
//   7 LOD (s), 8 dX ("), 9 dY ("), 10..15 the formal errors of 4..9,
// in ascending date order. The numbers are kept column by column (FileReader,
// read in binary mode so that CRLF files read alike) and the first three
// columns of each row become a UTC calendar date at 0h.
//
// Header checks, in this order, letters of any case:
//   a line beginning (after blanks) with "(0h UTC)", else
//     "file format error: (0h UTC) not found";
//   a line matching the column titles
//     Date MJD x y UT1-UTC LOD dX dY x Err y Err UT1-UTC Err LOD Err dX Err dY Err
//   (any white space between titles, exactly one inside each "... Err", the
//   thirteenth also read as "dY Err"), else the expected and the found title
//   lines are written to standard output and
//     "file format error: column order have changed";
//   the header ends after a "(0h UTC)" line (the last line or the one before
//   it) or with a blank line, else
//     "file format error: line <header lines>: data must contain only numbers".
// A file with fewer than three columns (no data row included) fails with
// std::out_of_range when the dates are built. The rows must follow each other
// day by day: a removed, repeated or swapped day fails with
//   "file format error: line <n>: the row of <yyyy-mm-dd> does not follow the
//    row of <yyyy-mm-dd> by one day, in the file '<path>'"
// (n the line in the file). Date fields are truncated toward
// zero and not validated here: the TAI-UTC conversion refuses bad dates; a
// field beyond the int range becomes INT_MAX, which that conversion refuses.
#pragma once

#include "data/filereader.h"
#include "timescale/gregoriandate.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ambrix {

class FileReaderEOP {
public:
    // Reads the file (FileReader::readFile in binary mode), checks the header
    // and builds the dates.
    void readFile(const std::string& path, std::int32_t headerLineCount, std::int32_t requestedColumnCount);

    // The three header checks on the stored header lines.
    void checkEopHeaderValidity() const;
    void checkHas0hUtc(const std::vector<std::string>& lines) const;
    void checkFileFormat(const std::vector<std::string>& lines) const;
    void checkEndHeaderIsValid(const std::vector<std::string>& lines) const;

    // Rebuilds the dates from columns 0, 1 and 2.
    void computeEopDateColsToCalendarDate();
    // Refuses a row whose date is not the day after the previous row's; rows
    // whose fields make no calendar date are left to the TAI-UTC conversion.
    void checkDailyRows(const std::string& path) const;

    // Appends the dates and the rows of other from fromRow on; the header
    // lines stay this reader's.
    void pushBack(const FileReaderEOP& other, std::uint64_t fromRow);

    const std::vector<GregorianDate<UTC>>& getDates() const noexcept { return dates_; }
    const FileReader& getReader() const noexcept { return reader_; }
    const std::vector<std::vector<double>>& getColumnData() const noexcept { return reader_.getColumnData(); }
    std::size_t getRowCount() const noexcept { return dates_.size(); }

    // The 133-character title line written after "Excepted: ".
    static const char* const expectedTitleLine;

private:
    std::vector<GregorianDate<UTC>> dates_;
    FileReader reader_;
};

// The rows only: each column's value and one blank, then a line end.
std::ostream& operator<<(std::ostream& stream, const FileReaderEOP& reader);

} // namespace ambrix
