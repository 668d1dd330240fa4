#include "tablegenerator/formattabletextjson.h"

#include "base/execution.h"
#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"
#include "format/roundformatdata.h"
#include "tablegenerator/rowblocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <locale>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <type_traits>
#include <variant>

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const FormatData<std::string>& data)
{
    const FormatFlag& flag = data.getSpecifier().getFlags(0).at(0);
    stream << flag.prefix << tablegenerator::escapeJson(data.getValue()) << flag.suffix;
    return stream;
}

namespace tablegenerator {

namespace {

const char* const hexDigits = "0123456789abcdef";

// Appends the escaped text.
void appendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hexDigits[u >> 4];
                out += hexDigits[u & 0xF];
            } else {
                out += c;
            }
        }
    }
}

void writeEscaped(std::ostream& stream, const std::string& text)
{
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        stream.write(text.data() + start, static_cast<std::streamsize>(i - start));
        std::string escaped;
        appendEscaped(escaped, std::string(1, text[i]));
        stream << escaped;
        start = i + 1;
    }
    stream.write(text.data() + start, static_cast<std::streamsize>(n - start));
}

void endLine(std::ostream& stream) { stream << '\n' << std::flush; }

bool printsValue(const std::vector<std::string>& formats)
{
    for (const std::string& f : formats)
        if (!f.empty())
            return true;
    return false;
}

// A text buffer whose characters are read without a copy.
class TextBuffer : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// Component k of a value through one element list; nothing for a component
// the value does not have.
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, int value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, long value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, double value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const std::string& value, std::size_t k)
{
    if (k != 0)
        return;
    const FormatFlag& flag = flags.at(0);
    stream << flag.prefix;
    printFormatDataValue(stream, flag, value);
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Angle<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.getValue());
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const ElapsedTime<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.getValue());
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Date<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printDateList(stream, flags, value);
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const DiffLonLat& value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.cvalue<0>());
    else if (k == 1)
        internal::formatdata::printAngleList(stream, flags, value.cvalue<1>());
}
void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Pos<double>& value,
                    std::size_t k)
{
    std::visit(
        [&](const auto& form) {
            using F = std::decay_t<decltype(form)>;
            using P = Pos<double>;
            if constexpr (std::is_same_v<F, P::Cartesian>) {
                if (k < 3)
                    internal::formatdata::printNumberList(stream, flags, form.vector()[k]);
            } else if constexpr (std::is_same_v<F, P::LonLatDist> || std::is_same_v<F, P::Celestiodetic> ||
                                 std::is_same_v<F, P::Planetographic>) {
                if (k == 0)
                    internal::formatdata::printAngleList(stream, flags, form.template cvalue<0>());
                else if (k == 1)
                    internal::formatdata::printAngleList(stream, flags, form.template cvalue<1>());
                else if (k == 2)
                    internal::formatdata::printNumberList(stream, flags, form.template cvalue<2>());
            } else {
                if (k == 0)
                    internal::formatdata::printAngleList(stream, flags, form.template cvalue<0>());
                else if (k == 1)
                    internal::formatdata::printAngleList(stream, flags, form.template cvalue<1>());
            }
        },
        value.getPos());
}

// Whether a cell's value prints as a value (else as the null text).
template <class V>
bool isFiniteValue(const V& v)
{
    if constexpr (std::is_same_v<V, std::monostate>) {
        return false;
    } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long> || std::is_same_v<V, std::string>) {
        return true;
    } else if constexpr (std::is_same_v<V, double>) {
        return isFinite(v);
    } else if constexpr (std::is_same_v<V, Angle<double>> || std::is_same_v<V, ElapsedTime<double>>) {
        return internal::isFiniteComponent(v.getValue());
    } else if constexpr (std::is_same_v<V, DiffLonLat>) {
        return isFiniteN(v);
    } else if constexpr (std::is_same_v<V, Pos<double>>) {
        return std::visit(
            [](const auto& form) -> bool {
                using F = std::decay_t<decltype(form)>;
                if constexpr (std::is_same_v<F, Pos<double>::Cartesian>)
                    return isFinite(form.x()) && isFinite(form.y()) && isFinite(form.z());
                else
                    return isFiniteN(form);
            },
            v.getPos());
    } else {
        static_assert(std::is_same_v<V, Date<double>>);
        return std::visit(
            [](const auto& date) -> bool {
                using D = std::decay_t<decltype(date)>;
                using TS = std::decay_t<decltype(date.template cunit<0>())>;
                if constexpr (std::is_same_v<D, JulianDay<double, TS>>)
                    return isFinite(date.date1()) && isFinite(date.date2());
                else
                    return isFinite(date.data().second);
            },
            std::get<0>(v.cvalues()));
    }
}

// One printed value of a column.
struct ValuePlan {
    std::size_t component = 0;
    std::string quotedName;
    bool numberLike = false;
    bool plainTexts = false; // nothing the format writes of its own needs escaping
};

bool needsEscape(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
            return true;
    return false;
}

// No literal text to escape and no text field (zone names, strings).
bool hasPlainTexts(const std::vector<FormatFlag>& flags)
{
    for (const FormatFlag& flag : flags)
        if (needsEscape(flag.prefix) || needsEscape(flag.suffix) || flag.key == 'z' || flag.key == 'Z' ||
            flag.conversion == 's')
            return false;
    return true;
}

// What a document needs of one column, made once per document.
struct ColumnPlan {
    std::optional<FormatDataSpecifier> specifier; // absent when the column prints nothing
    std::vector<ValuePlan> values;
    bool round = false;
};

// Writes cells of the planned columns.
class CellWriter {
public:
    CellWriter(std::ostream& stream, const FormatTableTextJson& writer)
        : stream_(stream), writer_(writer), buffer_(&text_),
          nullText_(writer.options.invalidAsNullValue ? "null" : "\"\"")
    {
        buffer_.copyfmt(stream);
        buffer_.clear();
    }

    const std::string& nullText() const { return nullText_; }

    // The text of value k of a valid cell value, rounded first when the column asks.
    template <class V>
    void printValue(const ColumnPlan& column, const ValuePlan& value, const V& v)
    {
        if (column.round && isRounded<V>) {
            const ResultCell rounded = roundCell(column, v);
            std::visit([&](const auto& r) { printUnrounded(column, value, r); }, rounded);
        } else {
            printUnrounded(column, value, v);
        }
    }

    // Every value of a cell value as a member, each after ", " when a member
    // came before; the value rounded once.
    template <class V>
    void printMembers(const ColumnPlan& column, const V& v, bool& separator)
    {
        if (column.values.empty())
            return;
        if (!isFiniteValue(v)) {
            for (const ValuePlan& value : column.values) {
                startMember(value, separator);
                stream_ << nullText_;
            }
            return;
        }
        if (column.round && isRounded<V>) {
            const ResultCell rounded = roundCell(column, v);
            std::visit([&](const auto& r) { printValidMembers(column, r, separator); }, rounded);
        } else {
            printValidMembers(column, v, separator);
        }
    }

private:
    void startMember(const ValuePlan& value, bool& separator)
    {
        if (separator)
            stream_ << ", ";
        separator = true;
        stream_ << value.quotedName << " : ";
    }

    template <class V>
    void printValidMembers(const ColumnPlan& column, const V& v, bool& separator)
    {
        for (const ValuePlan& value : column.values) {
            startMember(value, separator);
            printUnrounded(column, value, v);
        }
    }

    template <class V>
    void printUnrounded(const ColumnPlan& column, const ValuePlan& value, const V& v)
    {
        if constexpr (std::is_same_v<V, std::monostate>)
            stream_ << nullText_;
        else
            printText(column, value, v);
    }

    // The kinds that rounding changes.
    template <class V>
    static constexpr bool isRounded = std::is_same_v<V, Date<double>> || std::is_same_v<V, Pos<double>> ||
                                      std::is_same_v<V, Angle<double>> || std::is_same_v<V, ElapsedTime<double>> ||
                                      std::is_same_v<V, DiffLonLat>;

    template <class V>
    ResultCell roundCell(const ColumnPlan& column, const V& v) const
    {
        if constexpr (std::is_same_v<V, Angle<double>> || std::is_same_v<V, ElapsedTime<double>> ||
                      std::is_same_v<V, DiffLonLat> || std::is_same_v<V, Pos<double>>)
            return roundValue(*column.specifier, v);
        else if constexpr (std::is_same_v<V, Date<double>>)
            return roundValue(*column.specifier, v, writer_.result.appliedModel);
        else
            return v;
    }

    template <class V>
    void printText(const ColumnPlan& column, const ValuePlan& value, const V& v)
    {
        const std::vector<FormatFlag>& flags = column.specifier->getFlags(static_cast<int>(value.component));
        const bool bareAllowed = value.numberLike && !writer_.options.stringify;
        if constexpr (!std::is_same_v<V, std::string>) {
            if (value.plainTexts && !bareAllowed) {
                // Printed numbers need no escaping: straight into the document.
                stream_ << '"';
                printComponent(stream_, flags, v, value.component);
                stream_ << '"';
                return;
            }
        }
        text_.text.clear();
        printComponent(buffer_, flags, v, value.component);
        if (bareAllowed && isJsonNumber(text_.text)) {
            stream_ << text_.text;
        } else {
            stream_ << '"';
            writeEscaped(stream_, text_.text);
            stream_ << '"';
        }
    }

    std::ostream& stream_;
    const FormatTableTextJson& writer_;
    TextBuffer text_;
    std::ostream buffer_;
    std::string nullText_;
};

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

// Writes lines 0 to count - 1, printLine(cells, out, i) printing line i
// without its line end. The lines are printed in waves of blocks, the blocks
// of a wave at once on the threads of the concurrency budget, each into a
// text of its own through a cell writer of its own; then each block's lines
// go to the stream in order, each with its line feed and a flush. A failure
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
    const auto print = [&](LineBlock* block) {
        try {
            CellWriter cells(block->stream, writer);
            for (std::size_t i = block->first; i < block->last; ++i) {
                printLine(cells, block->stream, i);
                block->stream << '\n';
                block->lineEnds.push_back(block->text.text.size());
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
            block->text.text.clear();
            block->lineEnds.clear();
            block->failure = nullptr;
            start = block->last;
            wave.push_back(block.get());
        }
        if (wave.size() > 1)
            forEachBlock(wave.size(), [&](std::size_t b) { print(wave[b]); }, threads);
        else
            print(wave.front());
        for (const LineBlock* block : wave) {
            const std::string& text = block->text.text;
            std::size_t begin = 0;
            for (const std::size_t end : block->lineEnds) {
                stream.write(text.data() + begin, static_cast<std::streamsize>(end - begin));
                stream.flush();
                begin = end;
            }
            if (block->failure) {
                stream.write(text.data() + begin, static_cast<std::streamsize>(text.size() - begin));
                std::rethrow_exception(block->failure);
            }
        }
    }
}

} // namespace

std::string escapeJson(std::string text)
{
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

std::ostream& serializeAsJsonArray(std::ostream& stream, const std::string& key, const std::vector<std::string>& list)
{
    stream << "  \"" << key << "\" : [ ";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0)
            stream << ", ";
        stream << '"' << list[i] << '"';
    }
    stream << " ]";
    return stream;
}

std::vector<std::string> selectByPrintedColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list)
{
    std::vector<std::string> selected;
    std::size_t index = 0;
    for (const auto& formats : writer.result.formats)
        for (const std::string& format : formats) {
            if (!format.empty() && index < list.size())
                selected.push_back(list[index]);
            ++index;
        }
    return selected;
}

std::vector<std::string> selectByPrintingColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list)
{
    std::vector<std::string> selected;
    const auto& formats = writer.result.formats;
    for (std::size_t c = 0; c < formats.size() && c < list.size(); ++c)
        if (printsValue(formats[c]))
            selected.push_back(list[c]);
    return selected;
}

std::vector<std::string> buildQuotedName(const std::vector<std::string>& names)
{
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    for (const std::string& name : names)
        quoted.push_back('"' + name + '"');
    return quoted;
}

std::vector<std::string> buildColumnNames(const FormatTableTextJson& writer)
{
    std::vector<std::string> names;
    if (writer.options.columnNames) {
        for (const std::string& name : *writer.options.columnNames)
            names.push_back(escapeJson(name));
        return names;
    }
    std::size_t index = 0;
    std::size_t printed = 0;
    for (const auto& formats : writer.result.formats)
        for (const std::string& format : formats) {
            if (!format.empty())
                names.push_back(escapeJson(writer.result.names.at(index) + "-" + std::to_string(++printed)));
            ++index;
        }
    return names;
}

std::vector<bool> isConvertibleToNumber(const std::vector<std::string>& formats, const ResultCell& sample)
{
    // Made once: building the expression costs more than the matches.
    static const std::regex number = [] {
        char nanText[16];
        std::snprintf(nanText, sizeof nanText, "%f", std::numeric_limits<double>::quiet_NaN());
        return std::regex(std::string("^\\s*(([-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?)|") + nanText + ")\\s*$",
                          std::regex::ECMAScript);
    }();
    if (sample.valueless_by_exception())
        throw std::bad_variant_access();
    std::vector<bool> flags(formats.size(), false);
    if (sample.index() == 0 || std::holds_alternative<std::string>(sample))
        return flags;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        std::vector<std::string> only(formats.size());
        only[k] = formats[k];
        const FormatDataSpecifier specifier(only);
        std::ostringstream text;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<V, std::monostate> && !std::is_same_v<V, std::string>)
                    text << FormatData<V>(specifier, v);
            },
            sample);
        flags[k] = std::regex_match(text.str(), number);
    }
    return flags;
}

bool isJsonNumber(const std::string& text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    if (i < n && text[i] == '-')
        ++i;
    if (i >= n || !isDigit(text[i]))
        return false;
    if (text[i] == '0')
        ++i;
    else
        while (i < n && isDigit(text[i]))
            ++i;
    if (i < n && text[i] == '.') {
        ++i;
        if (i >= n || !isDigit(text[i]))
            return false;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= n || !isDigit(text[i]))
            return false;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    while (i < n && isSpace(text[i]))
        ++i;
    return i == n;
}

void writeScatterContentTable(std::ostream& stream, const std::vector<std::string>& names,
                              const FormatTableTextJson& writer)
{
    const std::vector<ColumnPlan> plans = buildColumnPlans(writer, names, false);
    const auto& columns = writer.result.columns;
    if (columns.empty())
        return;
    const std::size_t rows = columns.front().size();
    writeRowBlocks(stream, writer, rows, [&](CellWriter& cells, std::ostream& out, std::size_t r) {
        out << "    { ";
        bool separator = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnPlan& plan = plans.at(c);
            columns[c].visit(r, [&](const auto& v) { cells.printMembers(plan, v, separator); });
        }
        out << "  }";
        if (r + 1 != rows)
            out << ", ";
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
        out << " { ";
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
                    out << ", ";
                separator = true;
                out << value.quotedName;
                if (count == 0) {
                    out << " : null";
                    continue;
                }
                out << " : [ ";
                bool first = true;
                for (std::size_t r = r0; r < r0 + n; ++r) {
                    if (column.index(r) == 0)
                        continue;
                    if (!first)
                        out << ", ";
                    first = false;
                    column.visit(r, [&](const auto& v) {
                        if (isFiniteValue(v))
                            cells.printValue(plan, value, v);
                        else
                            out << cells.nullText();
                    });
                }
                out << " ]";
            }
        }
        out << "}";
        if (d + 1 != dates)
            out << ", ";
    });
}

} // namespace tablegenerator

std::ostream& operator<<(std::ostream& stream, FormatTableTextJson writer)
{
    using namespace tablegenerator;
    const TableGenerator::Result& result = writer.result;
    const std::vector<std::string> names = buildColumnNames(writer);
    stream << "{ ";
    endLine(stream);
    if (writer.options.printTimescale) {
        const std::string timescale = escapeJson(result.timeScales.at(0));
        stream << "  \"timescale\" : \"" << timescale << "\",";
        endLine(stream);
    }
    const auto escapedList = [](std::vector<std::string> list) {
        for (std::string& s : list)
            s = escapeJson(s);
        return list;
    };
    if (writer.options.printTypes) {
        serializeAsJsonArray(stream, "types", escapedList(selectByPrintingColumn(writer, result.types))) << ",";
        endLine(stream);
    }
    const std::vector<std::string> units = escapedList(selectByPrintedColumn(writer, result.units));
    serializeAsJsonArray(stream, "unit", units) << ",";
    endLine(stream);
    const std::vector<std::string> shown(names.begin(),
                                         names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), units.size())));
    serializeAsJsonArray(stream, "name", shown) << ",";
    endLine(stream);
    stream << "  \"table\" : [";
    endLine(stream);
    if (writer.options.gathered)
        writeGatherContentTable(stream, names, writer);
    else
        writeScatterContentTable(stream, names, writer);
    stream << "  ]";
    endLine(stream);
    stream << "}";
    endLine(stream);
    return stream;
}

} // namespace ambrix
