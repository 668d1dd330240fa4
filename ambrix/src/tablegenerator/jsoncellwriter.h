// The printing of one JSON table's cells: the plan of every printed value of
// a column (its name, whether it may print bare as a number, whether its
// texts need no escaping), the printing of a value's component through its
// format, the test of a value printed as null, and CellWriter, which writes
// a cell's members into a stream, rounded first when the column asks.
#pragma once

#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"
#include "format/roundformatdata.h"
#include "tablegenerator/formattabletextjson.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ambrix::tablegenerator::jsoncells {

// Appends the escaped text.
void appendEscaped(std::string& out, const std::string& text);

// Whether a column prints at least one value.
bool printsValue(const std::vector<std::string>& formats);

using internal::formatdata::writeText;

inline void writeEscaped(std::ostream& stream, std::string_view text)
{
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        writeText(stream, text.substr(start, i - start));
        std::string escaped;
        appendEscaped(escaped, std::string(1, text[i]));
        writeText(stream, escaped);
        start = i + 1;
    }
    writeText(stream, text.substr(start));
}

// A text buffer whose characters are read without a copy. Its put area is
// the whole of its storage, so that a stream's characters go in without a
// call per character; the storage grows (at least doubling) when full.
class TextBuffer : public std::streambuf {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    std::string_view view() const { return {pbase(), size()}; }
    std::size_t size() const { return static_cast<std::size_t>(pptr() - pbase()); }
    void clear() { setp(storage_.data(), storage_.data() + storage_.size()); }

    // Appends a text without the stream.
    void append(const char* text, std::size_t n)
    {
        if (static_cast<std::size_t>(epptr() - pptr()) < n)
            grow(n);
        std::memcpy(pptr(), text, n);
        advance(n);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void append(char c)
    {
        if (pptr() == epptr())
            grow(1);
        *pptr() = c;
        pbump(1);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            append(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    // Room for more characters after the ones written.
    void grow(std::size_t more)
    {
        const std::size_t used = size();
        const std::size_t capacity = std::max({used + more, 2 * storage_.size(), std::size_t{256}});
        storage_.resize(capacity);
        setp(storage_.data(), storage_.data() + capacity);
        advance(used);
    }
    // pbump takes an int: a long advance in pieces.
    void advance(std::size_t n)
    {
        constexpr std::size_t step = static_cast<std::size_t>(std::numeric_limits<int>::max());
        for (; n > step; n -= step)
            pbump(static_cast<int>(step));
        pbump(static_cast<int>(n));
    }

    std::vector<char> storage_;
};

// Component k of a value through one element list; nothing for a component
// the value does not have.
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, int value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, long value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, double value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printNumberList(stream, flags, value);
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const std::string& value, std::size_t k)
{
    if (k != 0)
        return;
    const FormatFlag& flag = flags.at(0);
    writeText(stream, flag.prefix);
    printFormatDataValue(stream, flag, value);
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Angle<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.getValue());
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const ElapsedTime<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.getValue());
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Date<double>& value,
                    std::size_t k)
{
    if (k == 0)
        internal::formatdata::printDateList(stream, flags, value);
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const DiffLonLat& value, std::size_t k)
{
    if (k == 0)
        internal::formatdata::printAngleList(stream, flags, value.cvalue<0>());
    else if (k == 1)
        internal::formatdata::printAngleList(stream, flags, value.cvalue<1>());
}
inline void printComponent(std::ostream& stream, const std::vector<FormatFlag>& flags, const Pos<double>& value,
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

inline bool needsEscape(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
            return true;
    return false;
}

// No literal text to escape and no text field (zone names, strings).
inline bool hasPlainTexts(const std::vector<FormatFlag>& flags)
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
                writeText(stream_, nullText_);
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
            writeText(stream_, ", ");
        separator = true;
        writeText(stream_, value.quotedName);
        writeText(stream_, " : ");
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
            writeText(stream_, nullText_);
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
                writeText(stream_, '"');
                printComponent(stream_, flags, v, value.component);
                writeText(stream_, '"');
                return;
            }
        }
        text_.clear();
        printComponent(buffer_, flags, v, value.component);
        if (bareAllowed && isJsonNumber(text_.view())) {
            writeText(stream_, text_.view());
        } else {
            writeText(stream_, '"');
            writeEscaped(stream_, text_.view());
            writeText(stream_, '"');
        }
    }

    std::ostream& stream_;
    const FormatTableTextJson& writer_;
    TextBuffer text_;
    std::ostream buffer_;
    std::string nullText_;
};

} // namespace ambrix::tablegenerator::jsoncells
