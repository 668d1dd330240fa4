// The memory a table will hold, estimated before its outputs are computed,
// and the refusal of a table this machine cannot hold.
//
// Per row date the table holds one stored cell (estimatedCellBytes, the size
// of an angle or a duration in a CellColumn; a number or a date takes less,
// a position 160 bytes) in every result column (the date column and
// every format group of every output), one full cell (sizeof(ResultCell)
// bytes) of the output being computed, which may hand its cells over as a
// std::vector, and two dates (the row dates and the dates of the output being
// computed); the estimate is that, times the rows, without the written
// document. The
// limit is the machine's physical memory (0 when the system does not tell,
// and then nothing is refused).
//
// A table over the limit fails, before anything is computed, with
// std::runtime_error "The table of <rows> rows would need about <n> MB of
// memory, more than the <m> MB of this machine".
#pragma once

#include "tablegenerator/configtablegenerator.h"

#include <cstdint>
#include <optional>

namespace ambrix::tablegenerator {

class TableMemoryEstimate {
public:
    static constexpr std::uint64_t estimatedCellBytes = 40;

    // Bytes of a table of rows row dates and columns result columns.
    static std::uint64_t tableBytes(std::uint64_t rows, std::uint64_t columns);
    // The machine's physical memory in bytes, 0 when unknown.
    static std::uint64_t machineBytes();
    // The date column and every format group of the request's outputs (an
    // output whose formats cannot be listed counts one: its own failure comes
    // later, in the table's order).
    static std::uint64_t resultColumns(const ConfigTableGenerator& request);
    // The row dates a request announces before its list is made: the set's
    // size, or countStep (the number of dates); nothing for a range to an end date or a count
    // the date sequences refuse themselves (above maxSequenceDates).
    static std::optional<std::uint64_t> announcedRows(const ConfigTableGenerator::ConfigDate& dates);
    // The refusal above when tableBytes(rows, columns) exceeds a non-zero limit.
    static void check(std::uint64_t rows, std::uint64_t columns, std::uint64_t limitBytes);
};

} // namespace ambrix::tablegenerator
