// The table under construction and its row layout.
//
// With a date column (scatter): every row date gets as many rows as the event
// column with the most events on it, at least one as soon as a plain column
// counts (with skipEmptyLine the date column does not count); dates without
// rows vanish. The date cell is repeated on every row of its group, event j of
// a column goes to the next free row of its date's group, plain cell i to the
// first row of date i's group; a column with an empty format list stays empty.
// An event whose date index is the all-ones value (an event before the first
// row date, outside the table) is dropped. Any other index out of its list
// throws std::out_of_range.
// Without a date column (safeMove): every event column must have the date
// indexes of column 0 (else std::runtime_error "Number and times of phenomena
// are not the same for all outputs"; column 0 plain: std::bad_optional_access),
// and the columns pass unchanged.
#pragma once

#include "tablegenerator/resultcomputation.h"
#include "tablegenerator/tablegenerator.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace ambrix::tablegenerator {

// The date index of an event outside the table (findIndexOfTime's -1).
inline constexpr std::uint64_t outsideTableIndex = std::numeric_limits<std::uint64_t>::max();

class IndexedResult {
public:
    TableGenerator::Result result;
    VectorResultComputation computation;

    std::vector<std::uint64_t> countPerTime(bool skipEmptyLine, std::uint64_t n) const;
    std::vector<std::uint64_t> accumPerTime(const std::vector<std::uint64_t>& counts) const;
    void copyOtherFields();
    void scatter(bool skipEmptyLine, std::uint64_t n);
    void safeMove();
};

} // namespace ambrix::tablegenerator
