/*
 * Estimates the memory of a result table from its rows and columns and refuses one that exceeds
 * the machine's physical memory. The table computation calls the check once with the announced row
 * count, if there is one, and again with the real count.
 */
#include "tablegenerator/tablememoryestimate.h"

#include "tablegenerator/outputbase.h"
#include "tablegenerator/resultcomputation.h"
#include "timescale/julianday.h"
#include "timescale/sequencestep.h"
#include "units/angle.h"

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

constexpr std::uint64_t bytesPerMegabyte = 1024 * 1024;

// An angle as a CellColumn stores it.
static_assert(TableMemoryEstimate::estimatedCellBytes == sizeof(Angle<double>));

} // namespace

// The cell and the two dates are counted once per row, whatever the number of columns. Zero rows
// give zero bytes.
std::uint64_t TableMemoryEstimate::tableBytes(std::uint64_t rows, std::uint64_t columns)
{
    const std::uint64_t perRow =
        sizeof(ResultCell) + columns * estimatedCellBytes + 2 * sizeof(JulianDay<double, TT>);
    return rows * perRow;
}

// Total physical memory, not what is free at the moment. Zero means unknown, which check takes as
// no limit.
std::uint64_t TableMemoryEstimate::machineBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened first so that the product is formed in 64 bits: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// Starts at one, then adds each output's format groups; outputs of 3 groups, a null one and one
// that throws give 1 + 3 + 1 + 1 = 6.
std::uint64_t TableMemoryEstimate::resultColumns(const ConfigTableGenerator& request)
{
    std::uint64_t columns = 1;
    for (const ConfigTableGenerator::PartTable& part : request.table.content)
        for (const auto& output : part.outputs) {
            if (!output) {
                ++columns;
                continue;
            }
            // An error here only makes the estimate coarser; appendLists asks for the formats
            // again and lets it through.
            try {
                std::vector<std::vector<std::string>> formats;
                output->vgetFormat(formats);
                columns += formats.empty() ? 1 : formats.size();
            } catch (const std::exception&) {
                ++columns;
            }
        }
    return columns;
}

// Empty when the request gives no usable count; the caller then relies on the check after the
// dates are made.
std::optional<std::uint64_t> TableMemoryEstimate::announcedRows(const ConfigTableGenerator::ConfigDate& dates)
{
    if (dates.isSetDate())
        return dates.setDate().value.size();
    const auto& end = dates.rangeDate().end;
    // A count the date sequences refuse gets their message.
    if (const int* count = std::get_if<int>(&end); count && *count >= 0 && *count <= maxSequenceDates)
        return static_cast<std::uint64_t>(*count);
    return std::nullopt;
}

void TableMemoryEstimate::check(std::uint64_t rows, std::uint64_t columns, std::uint64_t limitBytes)
{
    // Equality passes. Figures in the message are rounded down: 2000000 bytes print as 1 MB.
    const std::uint64_t bytes = tableBytes(rows, columns);
    if (limitBytes == 0 || bytes <= limitBytes)
        return;
    throw std::runtime_error("The table of " + std::to_string(rows) + " rows would need about " +
                             std::to_string(bytes / bytesPerMegabyte) + " MB of memory, more than the " +
                             std::to_string(limitBytes / bytesPerMegabyte) + " MB of this machine");
}

} // namespace ambrix::tablegenerator
