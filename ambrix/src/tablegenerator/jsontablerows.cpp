#include "tablegenerator/formattabletextjson.h"

#include "base/execution.h"
#include "tablegenerator/jsoncellwriter.h"
#include "tablegenerator/rowblocks.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator {

using jsoncells::CellWriter;
using jsoncells::hasPlainTexts;
using jsoncells::ColumnPlan;
using jsoncells::isFiniteValue;
using jsoncells::printsValue;
using jsoncells::TextBuffer;
using jsoncells::ValuePlan;
using internal::formatdata::writeText;

namespace {

// The sample that decides number-likeness.
ResultCell scatterSample(const TableGenerator::Result& result, std::size_t c)
{
    const CellColumn& cells = result.columns.at(c);
    return cells.empty() ? result.invalidCells.at(c) : cells.cell(0);
}

ResultCell gatherSample(const TableGenerator::Result& result, std::size_t c)
{
    const CellColumn& cells = result.columns.at(c);
    for (std::size_t r = 0; r < cells.size(); ++r)
        if (cells.index(r) != 0)
            return cells.cell(r);
    return cells.empty() ? result.invalidCells.at(c) : cells.cell(0);
}

std::vector<ColumnPlan> buildColumnPlans(const FormatTableTextJson& writer, const std::vector<std::string>& names,
                                         bool gathered)
{
    const TableGenerator::Result& result = writer.result;
    const std::vector<std::string> quoted = buildQuotedName(names);
    std::size_t cursor = 0;
    std::vector<ColumnPlan> plans;
    plans.reserve(result.formats.size());
    for (std::size_t c = 0; c < result.formats.size(); ++c) {
        const std::vector<std::string>& formats = result.formats[c];
        ColumnPlan plan;
        if (printsValue(formats)) {
            const std::vector<bool> numberLike = isConvertibleToNumber(
                formats, gathered ? gatherSample(result, c) : scatterSample(result, c));
            for (std::size_t k = 0; k < formats.size(); ++k) {
                if (formats[k].empty())
                    continue;
                if (cursor >= quoted.size())
                    throw std::logic_error("The number of printed column does not match the number of names of column");
                plan.values.push_back(ValuePlan{k, quoted[cursor++], numberLike[k], false});
            }
            plan.specifier.emplace(formats);
            for (ValuePlan& value : plan.values)
                value.plainTexts = hasPlainTexts(plan.specifier->getFlags(static_cast<int>(value.component)));
            plan.round = result.roundValues.at(c) != 0;
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

// The text of a run of consecutive lines, printed on one thread: the offset
// after each line's end, and the failure that stopped the run (the text of a
// line cut short by it stays at the end).
struct LineBlock {
    std::size_t first = 0;
    std::size_t last = 0;
    TextBuffer text;
    std::ostream stream{&text};
    std::vector<std::size_t> lineEnds;
    std::exception_ptr failure;
};

// Lines per block: enough to outweigh a thread's start, few enough that a
// wave of blocks stays small beside the document.
constexpr std::size_t minimumBlockLines = 64;
constexpr std::size_t maximumBlockLines = 4096;
constexpr std::size_t blocksPerThread = 4;

// Room kept after a wave's texts for the lines that close the document.
constexpr std::size_t closingRoom = 4096;

// Appends the texts to a string buffer of the standard's own kind whose put
// position is at the end of its text, its storage grown once for all of them:
// a string buffer written into grows by doubling, each time copying its text
// into fresh pages, which costs more than printing the document. The get
// position is kept. False, with nothing changed, when the put position is
// elsewhere or the storage cannot grow.
bool appendToStringBuffer(std::stringbuf& buffer, const std::vector<std::string_view>& texts)
{
    const std::streampos put = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    if (put == std::streampos(-1) || static_cast<std::size_t>(put) != buffer.view().size())
        return false;
    const std::streampos get = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    std::size_t total = 0;
    for (const std::string_view text : texts)
        total += text.size();
    std::string content = std::move(buffer).str();
    const std::size_t size = content.size();
    bool grown = true;
    try {
        if (content.capacity() < size + total + closingRoom)
            content.reserve(std::max(size + total + closingRoom, 2 * content.capacity()));
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (grown)
        for (const std::string_view text : texts)
            content.append(text);
    buffer.str(std::move(content));
    buffer.pubseekoff(0, std::ios_base::end, std::ios_base::out);
    if (get != std::streampos(-1))
        buffer.pubseekpos(get, std::ios_base::in);
    return grown;
}

// Writes lines 0 to count - 1, printLine(cells, out, i) printing line i
// without its line end. The lines are printed in waves of blocks, the blocks
// of a wave at once on the threads of the concurrency budget, each into a
// text of its own through a cell writer of its own; then each block's lines
// go to the stream in order, each with its line feed and a flush (into a
// string buffer of the standard's own kind, the wave's texts at once). A failure
// is rethrown once the text printed before it, in line order, is in the
// stream: the same text and the same failure as printing line after line.
template <class PrintLine>
void writeRowBlocks(std::ostream& stream, const FormatTableTextJson& writer, std::size_t count, PrintLine printLine)
{
    const std::size_t threads = static_cast<std::size_t>(std::max<std::int32_t>(1, execution::getConcurrency()));
    // Four blocks per thread when there are lines enough: a thread that shares
    // its core with another prints fewer of them.
    const std::size_t perWave = threads > 1 ? blocksPerThread * threads : 1;
    const std::size_t blockLines =
        std::clamp<std::size_t>(count / perWave + 1, minimumBlockLines, maximumBlockLines);
    const std::size_t blockCount = std::min(perWave, (count + blockLines - 1) / blockLines);
    std::vector<std::unique_ptr<LineBlock>> blocks;
    for (std::size_t b = 0; b < blockCount; ++b) {
        blocks.push_back(std::make_unique<LineBlock>());
        blocks.back()->stream.copyfmt(stream);
        blocks.back()->stream.clear();
        blocks.back()->stream.exceptions(std::ios_base::goodbit);
        // Not flushing the caller's tied stream from the blocks' threads.
        blocks.back()->stream.tie(nullptr);
        // Numbers go straight into the block's text where the stream's own
        // output would give the same characters.
        blocks.back()->stream.iword(internal::formatdata::plainNumberWord()) =
            blocks.back()->stream.getloc() == std::locale::classic() ? 1 : 0;
    }
    // A flush does nothing on a string buffer of the standard's own kind
    // (it keeps the base class's sync) when no stream is tied: its lines may
    // then go in with one write per block, the same characters as a write
    // and a flush per line.
    const std::streambuf* const buffer = stream.rdbuf();
    const bool flushFree = stream.tie() == nullptr && buffer != nullptr && typeid(*buffer) == typeid(std::stringbuf);
    const auto print = [&](LineBlock* block) {
        try {
            CellWriter cells(block->stream, writer);
            for (std::size_t i = block->first; i < block->last; ++i) {
                printLine(cells, block->stream, i);
                internal::formatdata::writeText(block->stream, '\n');
                block->lineEnds.push_back(block->text.size());
            }
        } catch (...) {
            block->failure = std::current_exception();
        }
    };
    for (std::size_t start = 0; start < count;) {
        std::vector<LineBlock*> wave;
        for (const std::unique_ptr<LineBlock>& block : blocks) {
            if (start >= count)
                break;
            block->first = start;
            block->last = std::min(count, start + blockLines);
            block->text.clear();
            block->lineEnds.clear();
            block->failure = nullptr;
            start = block->last;
            wave.push_back(block.get());
        }
        if (wave.size() > 1)
            forEachBlock(wave.size(), [&](std::size_t b) { print(wave[b]); }, threads);
        else
            print(wave.front());
        if (flushFree && stream.good()) {
            // The wave's texts up to the first failure, at once.
            std::vector<std::string_view> texts;
            std::exception_ptr failure;
            for (const LineBlock* block : wave) {
                texts.push_back(block->text.view());
                if ((failure = block->failure))
                    break;
            }
            if (appendToStringBuffer(static_cast<std::stringbuf&>(*stream.rdbuf()), texts)) {
                if (failure)
                    std::rethrow_exception(failure);
                continue;
            }
        }
        for (const LineBlock* block : wave) {
            const std::string_view text = block->text.view();
            if (flushFree) {
                stream.write(text.data(), static_cast<std::streamsize>(text.size()));
            } else {
                std::size_t begin = 0;
                for (const std::size_t end : block->lineEnds) {
                    stream.write(text.data() + begin, static_cast<std::streamsize>(end - begin));
                    stream.flush();
                    begin = end;
                }
                stream.write(text.data() + begin, static_cast<std::streamsize>(text.size() - begin));
            }
            if (block->failure)
                std::rethrow_exception(block->failure);
        }
    }
}

} // namespace

void writeScatterContentTable(std::ostream& stream, const std::vector<std::string>& names,
                              const FormatTableTextJson& writer)
{
    const std::vector<ColumnPlan> plans = buildColumnPlans(writer, names, false);
    const auto& columns = writer.result.columns;
    if (columns.empty())
        return;
    const std::size_t rows = columns.front().size();
    writeRowBlocks(stream, writer, rows, [&](CellWriter& cells, std::ostream& out, std::size_t r) {
        writeText(out, "    { ");
        bool separator = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnPlan& plan = plans.at(c);
            columns[c].visit(r, [&](const auto& v) { cells.printMembers(plan, v, separator); });
        }
        writeText(out, "  }");
        if (r + 1 != rows)
            writeText(out, ", ");
    });
}

void writeGatherContentTable(std::ostream& stream, const std::vector<std::string>& names,
                             const FormatTableTextJson& writer)
{
    const TableGenerator::Result& result = writer.result;
    if (result.columns.empty())
        return;
    if (!result.hasDateColumn)
        throw std::runtime_error("Gathered Json formatting requires that the date has a non empty format");
    const std::vector<ColumnPlan> plans = buildColumnPlans(writer, names, true);
    const std::size_t dates = result.rowsPerDate.size();
    // The first row of every date.
    std::vector<std::size_t> firstRows(dates, 0);
    for (std::size_t d = 1; d < dates; ++d)
        firstRows[d] = firstRows[d - 1] + static_cast<std::size_t>(result.rowsPerDate[d - 1]);
    writeRowBlocks(stream, writer, dates, [&](CellWriter& cells, std::ostream& out, std::size_t d) {
        const std::size_t r0 = firstRows[d];
        const std::size_t n = result.rowsPerDate[d];
        writeText(out, " { ");
        bool separator = false;
        for (std::size_t c = 0; c < result.columns.size(); ++c) {
            const ColumnPlan& plan = plans.at(c);
            if (plan.values.empty())
                continue;
            const CellColumn& column = result.columns[c];
            if (c == 0) {
                column.visit(r0, [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Date<double>>)
                        cells.printMembers(plan, v, separator);
                    else
                        throw std::bad_variant_access();
                });
                continue;
            }
            std::size_t count = 0;
            for (std::size_t r = r0; r < r0 + n; ++r)
                if (column.index(r) != 0)
                    ++count;
            for (const ValuePlan& value : plan.values) {
                if (separator)
                    writeText(out, ", ");
                separator = true;
                writeText(out, value.quotedName);
                if (count == 0) {
                    writeText(out, " : null");
                    continue;
                }
                writeText(out, " : [ ");
                bool first = true;
                for (std::size_t r = r0; r < r0 + n; ++r) {
                    if (column.index(r) == 0)
                        continue;
                    if (!first)
                        writeText(out, ", ");
                    first = false;
                    column.visit(r, [&](const auto& v) {
                        if (isFiniteValue(v))
                            cells.printValue(plan, value, v);
                        else
                            writeText(out, cells.nullText());
                    });
                }
                writeText(out, " ]");
            }
        }
        writeText(out, "}");
        if (d + 1 != dates)
            writeText(out, ", ");
    });
}

} // namespace ambrix::tablegenerator
