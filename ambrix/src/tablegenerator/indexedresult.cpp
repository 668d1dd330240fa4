#include "tablegenerator/indexedresult.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ambrix::tablegenerator {

std::vector<std::uint64_t> IndexedResult::countPerTime(bool skipEmptyLine, std::uint64_t n) const
{
    std::vector<std::uint64_t> counts(n, 0);
    for (std::size_t i = 0; i < computation.columns.size(); ++i) {
        const ResultComputation& column = computation.columns[i];
        if (column.dateIndexes) {
            std::vector<std::uint64_t> perDate(n, 0);
            for (const std::uint64_t index : *column.dateIndexes) {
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

void IndexedResult::copyOtherFields()
{
    for (const ResultComputation& column : computation.columns) {
        result.roundValues.push_back(column.roundValues ? 1 : 0);
        result.invalidCells.push_back(column.invalidCell);
    }
}

void IndexedResult::scatter(bool skipEmptyLine, std::uint64_t n)
{
    copyOtherFields();
    const std::vector<std::uint64_t> counts = countPerTime(result.hasDateColumn && skipEmptyLine, n);
    const std::vector<std::uint64_t> firstRows = accumPerTime(counts);
    std::uint64_t rows = 0;
    for (const std::uint64_t count : counts)
        rows += count;

    if (!computation.columns.empty()) {
        ResultComputation& dates = computation.columns.front();
        ResultComputation repeated;
        repeated.dateIndexes.emplace();
        for (std::uint64_t i = 0; i < n; ++i) {
            if (counts[i] == 0)
                continue;
            result.rowsPerDate.push_back(counts[i]);
            const ResultCell& cell = dates.cells.at(i);
            for (std::uint64_t r = 0; r < counts[i]; ++r) {
                repeated.cells.push_back(cell);
                repeated.dateIndexes->push_back(i);
            }
        }
        dates.cells = std::move(repeated.cells);
        dates.dateIndexes = std::move(repeated.dateIndexes);
    }

    for (std::size_t k = 0; k < computation.columns.size(); ++k) {
        const ResultComputation& column = computation.columns[k];
        std::vector<ResultCell> laid(rows);
        if (!result.formats.at(k).empty()) {
            if (column.dateIndexes) {
                const DateIndexes& indexes = *column.dateIndexes;
                if (indexes.size() != column.cells.size())
                    throw std::out_of_range("IndexedResult::scatter: " + std::to_string(indexes.size()) +
                                            " date indexes for " + std::to_string(column.cells.size()) + " cells");
                std::vector<std::uint64_t> next = firstRows;
                for (std::size_t j = 0; j < column.cells.size(); ++j) {
                    if (indexes[j] == outsideTableIndex)
                        continue;
                    std::uint64_t& row = next.at(indexes[j]);
                    laid.at(row) = column.cells[j];
                    ++row;
                }
            } else {
                if (column.cells.size() > n)
                    throw std::out_of_range("IndexedResult::scatter: " + std::to_string(column.cells.size()) +
                                            " cells for " + std::to_string(n) + " row dates");
                for (std::size_t i = 0; i < column.cells.size(); ++i)
                    if (counts[i] > 0)
                        laid.at(firstRows[i]) = column.cells[i];
            }
        }
        result.columns.push_back(std::move(laid));
    }
    computation.columns.clear();
}

void IndexedResult::safeMove()
{
    copyOtherFields();
    for (const ResultComputation& column : computation.columns) {
        if (!column.dateIndexes)
            continue;
        if (*column.dateIndexes != computation.columns.front().dateIndexes.value())
            throw std::runtime_error("Number and times of phenomena are not the same for all outputs");
    }
    for (ResultComputation& column : computation.columns)
        result.columns.push_back(std::move(column.cells));
    computation.columns.clear();
}

} // namespace ambrix::tablegenerator
