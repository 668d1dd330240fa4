/*
 * Moves computed columns into the final result, either laid out as table rows or as they stand.
 * For a table, scatter asks countPerTime how many rows each date needs, accumPerTime turns these
 * counts into first row numbers, and each cell is then placed by its date index. safeMove does no
 * layout and only checks that the indexed columns agree. Both empty computation.columns at the
 * end, so a result is built by one of them, once.
 */
#include "tablegenerator/indexedresult.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

// Gives each of the n dates the largest number of cells that one column has for it. For n = 3, a
// column with date indexes {0, 0, 2} gives {2, 0, 1}. A column without indexes has one cell per
// date and lifts zeros to one, giving {2, 1, 1}; with skipEmptyLine, column 0 does not do this, so
// a date with no other cell gets no row.
std::vector<std::uint64_t> IndexedResult::countPerTime(bool skipEmptyLine, std::uint64_t n) const
{
    std::vector<std::uint64_t> counts(n, 0);
    for (std::size_t i = 0; i < computation.columns.size(); ++i) {
        const ResultComputation& column = computation.columns[i];
        if (column.dateIndexes) {
            std::vector<std::uint64_t> perDate(n, 0);
            for (const std::uint64_t index : *column.dateIndexes) {
                // Such cells belong to no row. They must be passed over here and in scatter alike,
                // or the counts and the placement would disagree.
                if (index == outsideTableIndex)
                    continue;
                ++perDate.at(index);
            }
            for (std::uint64_t k = 0; k < n; ++k)
                counts[k] = std::max(counts[k], perDate[k]);
        } else if (!(skipEmptyLine && i == 0)) {
            for (std::uint64_t& count : counts)
                if (count == 0)
                    count = 1;
        }
    }
    return counts;
}

// Running sum that excludes the current date: counts {2, 0, 1} give first rows {0, 2, 2}. A date
// without rows therefore has the same number as the next one and must not be written to.
std::vector<std::uint64_t> IndexedResult::accumPerTime(const std::vector<std::uint64_t>& counts) const
{
    std::vector<std::uint64_t> firstRows(counts.size(), 0);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        firstRows[i] = sum;
        sum += counts[i];
    }
    return firstRows;
}

// Has to run while computation.columns is still filled. It appends one entry per column, in column
// order, so the entries line up with result.columns.
void IndexedResult::copyOtherFields()
{
    for (const ResultComputation& column : computation.columns) {
        result.roundValues.push_back(column.roundValues ? 1 : 0);
        result.invalidCells.push_back(column.invalidCell);
    }
}

// Lays the columns out so that all get the same number of rows, with dates in order and the cells
// of one date on consecutive rows.
void IndexedResult::scatter(bool skipEmptyLine, std::uint64_t n)
{
    copyOtherFields();
    // Empty lines can be dropped only if the result has a date column.
    const std::vector<std::uint64_t> counts = countPerTime(result.hasDateColumn && skipEmptyLine, n);
    const std::vector<std::uint64_t> firstRows = accumPerTime(counts);
    std::uint64_t rows = 0;
    for (const std::uint64_t count : counts)
        rows += count;
    // Every row date has one row: row i is date i, and plain columns keep
    // their cells where they are (moved, never copied).
    const bool oneRowPerDate = std::all_of(counts.begin(), counts.end(), [](std::uint64_t c) { return c == 1; });

    if (!computation.columns.empty()) {
        ResultComputation& dates = computation.columns.front();
        if (oneRowPerDate) {
            // Here n is at least 1, so n - 1 does not wrap around.
            if (dates.cells.size() < n)
                (void)dates.cells.cell(n - 1);
            dates.cells.resize(static_cast<std::size_t>(n));
        } else {
            // Repeats each date's cell once per row and records its index, making column 0 an
            // indexed column for the loop below. Counts {2, 0, 1} give the cells of dates 0, 0, 2
            // and indexes {0, 0, 2}.
            DateIndexes indexes;
            indexes.reserve(static_cast<std::size_t>(rows));
            CellColumn repeated;
            repeated.reserve(static_cast<std::size_t>(rows));
            for (std::uint64_t i = 0; i < n; ++i) {
                if (counts[i] == 0)
                    continue;
                const ResultCell cell = dates.cells.cell(i);
                for (std::uint64_t r = 0; r < counts[i]; ++r) {
                    repeated.push_back(cell);
                    indexes.push_back(i);
                }
            }
            dates.cells = std::move(repeated);
            dates.dateIndexes = std::move(indexes);
        }
        result.rowsPerDate.reserve(
            static_cast<std::size_t>(std::count_if(counts.begin(), counts.end(), [](std::uint64_t c) { return c != 0; })));
        // Dates without rows leave no entry, so positions here follow the dates shown, not the
        // original date indexes.
        for (std::uint64_t i = 0; i < n; ++i)
            if (counts[i] != 0)
                result.rowsPerDate.push_back(counts[i]);
    }

    result.columns.reserve(result.columns.size() + computation.columns.size());
    for (std::size_t k = 0; k < computation.columns.size(); ++k) {
        ResultComputation& column = computation.columns[k];
        CellColumn cells = std::move(column.cells);
        // An empty format means the column is not printed; it still receives a column of full
        // length, without its computed cells.
        const bool printed = !result.formats.at(k).empty();
        if (printed && k == 0 && oneRowPerDate) {
            // The date column already holds one cell per row.
            result.columns.push_back(std::move(cells));
            continue;
        }
        // With one row per date, rows equals n and cell i already sits in row i, so resizing only
        // fills in missing cells at the end. A column with more than n cells goes on to the check
        // that throws.
        if (printed && !column.dateIndexes && cells.size() <= n && oneRowPerDate) {
            cells.resize(static_cast<std::size_t>(rows));
            result.columns.push_back(std::move(cells));
            continue;
        }
        // The cell of every row (noCell: none), then the rows appended in order.
        constexpr std::size_t noCell = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> source(printed ? static_cast<std::size_t>(rows) : 0, noCell);
        if (printed) {
            if (column.dateIndexes) {
                const DateIndexes& indexes = *column.dateIndexes;
                if (indexes.size() != cells.size())
                    throw std::out_of_range("IndexedResult::scatter: " + std::to_string(indexes.size()) +
                                            " date indexes for " + std::to_string(cells.size()) + " cells");
                // Next free row of each date, advanced as cells are placed. With counts {2, 0, 1},
                // a column with indexes {0, 2} puts cell 0 in row 0 and cell 1 in row 2, leaving
                // row 1 empty. The cursor cannot run into the next date, since counts holds the
                // maximum over all columns.
                std::vector<std::uint64_t> next = firstRows;
                for (std::size_t j = 0; j < cells.size(); ++j) {
                    if (indexes[j] == outsideTableIndex)
                        continue;
                    std::uint64_t& row = next.at(indexes[j]);
                    source.at(row) = j;
                    ++row;
                }
            } else {
                if (cells.size() > n)
                    throw std::out_of_range("IndexedResult::scatter: " + std::to_string(cells.size()) +
                                            " cells for " + std::to_string(n) + " row dates");
                // A cell without index appears only in the first row of its date: with counts {2,
                // 1}, cells 0 and 1 go to rows 0 and 2.
                for (std::size_t i = 0; i < cells.size(); ++i)
                    if (counts[i] > 0)
                        source.at(firstRows[i]) = i;
            }
        }
        CellColumn laid;
        if (printed) {
            laid.reserve(source.size());
            for (const std::size_t j : source)
                laid.push_back(j == noCell ? ResultCell() : cells.cell(j));
        } else {
            laid.resize(static_cast<std::size_t>(rows));
        }
        cells.clear();
        result.columns.push_back(std::move(laid));
    }
    computation.columns.clear();
}

// Hands the columns over unchanged. Columns without indexes are not checked; the others must match
// those of column 0, whose value() throws if it has none.
void IndexedResult::safeMove()
{
    copyOtherFields();
    for (const ResultComputation& column : computation.columns) {
        if (!column.dateIndexes)
            continue;
        if (*column.dateIndexes != computation.columns.front().dateIndexes.value())
            throw std::runtime_error("Number and times of phenomena are not the same for all outputs");
    }
    // A separate loop, so no cells have been moved when a mismatch throws.
    for (ResultComputation& column : computation.columns)
        result.columns.push_back(std::move(column.cells));
    computation.columns.clear();
}

} // namespace ambrix::tablegenerator
