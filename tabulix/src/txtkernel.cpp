/*
 * Loads a text kernel into a table of named assignments and answers queries on it. The whole file
 * is read into one buffer, its identification word is checked, and a scanner walks the data
 * sections, recording for each name a list of values. A value is a pair of pointers into that
 * buffer, so entries are valid only as long as the text is kept; numbers are converted when they
 * are asked for. When several kernels are used together, the merge step settles which table holds
 * a name and where += values go.
 */
#include "txtkernel.h"

#include "errorreport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>

namespace tabulix_impl {
namespace {

// Line ends count as blanks, which lets an assignment or a list run over several lines.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsNumber(char c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.';
}

// Accepts more than real numbers: a token such as 1-2 passes the scanner, and is refused only when
// numberShape checks it on conversion.
bool isNumberChar(char c)
{
    return isDigit(c) || c == '.' || c == 'D' || c == 'd' || c == 'E' || c == 'e' || c == '+' || c == '-';
}

// 1-based line of a position of the text.
int lineOf(const char* text, const char* position)
{
    return 1 + static_cast<int>(std::count(text, position, '\n'));
}

// Fortran exponents become E so that the kept text reads as a number.
void rewriteExponents(char* begin, char* end)
{
    // Works in place and keeps the length, so pointers into the text stay right: 1.5D3 becomes
    // 1.5E3.
    for (char* p = begin; p != end; ++p)
        if (*p == 'D' || *p == 'd')
            *p = 'E';
}

// The scanner of one data section after another.
class Scanner {
public:
    // start is the offset just after the identification word. The scanner borrows the table and
    // writes into its text, so the buffer may not be replaced while it runs.
    Scanner(TxtPckTable& table, std::size_t start)
        : table_(table), text_(table.text.get()), end_(table.text.get() + table.size), p_(table.text.get() + start)
    {
    }

    // What lies between data sections is skipped as free text. The result is 1 when no further
    // marker is found, and 0 as soon as a section fails, the error being reported by then.
    int run()
    {
        static constexpr std::string_view kBegin = "\\begindata";
        for (;;) {
            const char* found = static_cast<const char*>(
                memmem(p_, static_cast<std::size_t>(end_ - p_), kBegin.data(), kBegin.size()));
            if (found == nullptr)
                return 1;
            // Moves past the marker before testing it, so that a rejected marker is not found
            // again by the next search.
            p_ = const_cast<char*>(found) + kBegin.size();
            // A marker followed by other words on its line is taken as prose and does not open a
            // section.
            if (!onlyBlanksToLineEnd())
                continue;
            if (!dataSection())
                return 0;
        }
    }

private:
    bool onlyBlanksToLineEnd() const
    {
        // Stopping at a carriage return as well accepts files with CR LF line ends. p_ itself does
        // not move.
        for (const char* q = p_; q != end_ && *q != '\n' && *q != '\r'; ++q)
            if (*q != ' ' && *q != '\t')
                return false;
        return true;
    }

    void skipBlanks()
    {
        while (p_ != end_ && isBlank(*p_))
            ++p_;
    }

    // Returns 0 so that callers can report and fail in one statement, whether they return int or
    // bool.
    int malformed(const char* where, const char* detail)
    {
        tabulix_fatalerror("The file '%s' is malformed at line %d: %s\n", table_.path.c_str(), lineOf(text_, where),
                           detail);
        return 0;
    }

    // A quoted text from the quote at p_; '' stands for one quote and does not end it.
    bool quoted(TxtPckValue& value)
    {
        // The value keeps both outer quotes, and doubled quotes stay doubled;
        // tabulix_txtpck_getvalue_string removes them later. An unclosed text is reported at its
        // opening quote, as the scan has by then reached the end of the file.
        const char* start = p_;
        ++p_;
        for (;;) {
            if (p_ == end_)
                return malformed(start, "a quoted text is not closed");
            if (*p_ == '\'') {
                // In 'it''s' the second quote is followed by another, so both are skipped and the
                // scan goes on to the last one.
                if (p_ + 1 != end_ && p_[1] == '\'') {
                    p_ += 2;
                    continue;
                }
                ++p_;
                value = {start, p_};
                return true;
            }
            ++p_;
        }
    }

    // Values are separated by blanks, a comma or both, so (1, 2 3) holds three values. An empty
    // list is accepted.
    bool list(std::vector<TxtPckValue>& values)
    {
        const char* open = p_;
        ++p_;
        for (;;) {
            skipBlanks();
            // A backslash here means that the section ends with the list still open; the error
            // names the line of the opening parenthesis, not the place where the scan stopped.
            if (p_ == end_ || *p_ == '\\')
                return malformed(open, "unbalanced parentheses (the list is not closed)");
            if (*p_ == ')') {
                ++p_;
                return true;
            }
            if (*p_ == '(')
                return malformed(p_, "unbalanced parentheses (a list inside a list)");
            TxtPckValue value;
            if (*p_ == '\'') {
                if (!quoted(value))
                    return false;
            } else {
                char* start = p_;
                while (p_ != end_ && !isBlank(*p_) && *p_ != ',' && *p_ != ')' && *p_ != '(' && *p_ != '\'')
                    ++p_;
                // Only tokens that begin like a number are rewritten, so a bare word such as DATE
                // keeps its D.
                if (startsNumber(*start))
                    rewriteExponents(start, p_);
                // The token is empty only when p_ stands on a comma, so (1,,2) yields 1, an empty
                // value and 2. That comma is consumed below, which keeps the loop moving.
                value = {start, p_};
            }
            values.push_back(value);
            skipBlanks();
            if (p_ != end_ && *p_ == ',')
                ++p_;
        }
    }

    // Reads assignments until the text ends or a word starts with a backslash, both giving 1. Each
    // one is recorded only after its value has been read completely.
    int dataSection()
    {
        for (;;) {
            skipBlanks();
            if (p_ == end_)
                return 1;
            // Whatever the word is, it ends the section and is skipped whole; run then searches
            // for the next marker from there.
            if (*p_ == '\\') {
                while (p_ != end_ && !isBlank(*p_))
                    ++p_;
                return 1;
            }
            const char* nameStart = p_;
            // A plus sign ends the name only when = follows it, so a lone + belongs to the name.
            while (p_ != end_ && !isBlank(*p_) && *p_ != '=' && !(*p_ == '+' && p_ + 1 != end_ && p_[1] == '='))
                ++p_;
            const std::string name(nameStart, static_cast<std::size_t>(p_ - nameStart));
            skipBlanks();
            bool incremental = false;
            if (p_ != end_ && *p_ == '+' && p_ + 1 != end_ && p_[1] == '=') {
                incremental = true;
                p_ += 2;
            } else if (p_ != end_ && *p_ == '=') {
                ++p_;
            } else {
                return malformed(p_ == end_ ? nameStart : p_, "an assignment needs '=' or '+=' after its name");
            }
            if (name.empty())
                return malformed(nameStart, "an assignment without a name");
            skipBlanks();
            std::vector<TxtPckValue> values;
            if (p_ != end_ && *p_ == '\'') {
                TxtPckValue value;
                if (!quoted(value))
                    return 0;
                values.push_back(value);
            } else if (p_ != end_ && *p_ == '(') {
                if (!list(values))
                    return 0;
            } else if (p_ != end_ && startsNumber(*p_)) {
                char* start = p_;
                while (p_ != end_ && isNumberChar(*p_))
                    ++p_;
                // Outside a list a number must be followed by a blank or the end of the text, so
                // 12abc is an error and not the number 12.
                if (p_ != end_ && !isBlank(*p_))
                    return malformed(p_, "a number is followed by other characters");
                rewriteExponents(start, p_);
                values.push_back({start, p_});
            } else {
                tabulix_fatalerror(
                    "Can't find  the character '(' , ' or a digit after the keyword '%.*s' in the file '%s' at line "
                    "%d\n",
                    static_cast<int>(name.size()), name.c_str(), table_.path.c_str(),
                    lineOf(text_, p_ == end_ ? nameStart : p_));
                return 0;
            }
            record(name, std::move(values), incremental);
        }
    }

    // Within one file, = replaces the earlier values and += appends to them. A += with no earlier
    // assignment keeps its mark, so that the merge can attach it to another file: A += 1 then A +=
    // 2 gives (1 2), still incremental, whereas A = 1 then A += 2 gives (1 2) as a plain entry.
    void record(const std::string& name, std::vector<TxtPckValue>&& values, bool incremental)
    {
        const auto found = index_.find(name);
        if (found == index_.end()) {
            // The size before the insertion is the index of the new entry, so this must come
            // before push_back.
            index_.emplace(name, table_.entries.size());
            table_.entries.push_back({name, std::move(values), incremental});
            return;
        }
        TxtPckEntry& entry = table_.entries[found->second];
        if (incremental) {
            entry.values.insert(entry.values.end(), values.begin(), values.end());
        } else {
            entry.values = std::move(values);
            entry.incremental = false;
        }
    }

    TxtPckTable& table_;
    const char* text_;
    char* end_;
    char* p_;
    // Maps a name to its index in the entries and not to a pointer, which would dangle when the
    // vector grows.
    std::unordered_map<std::string, std::size_t> index_;
};

// Splits a number of the kernel language: [sign] digits [. digits] [exponent], with at
// least one digit in the mantissa; the exponent letter may be E, e, D or d.
bool numberShape(std::string_view s)
{
    // The digits on both sides of the point are counted together, so 5. and .5 pass while a lone
    // point or sign does not. An exponent letter needs at least one digit after it.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    // Anything left over, as in 1-2, makes the whole token invalid.
    return i == s.size();
}

const TxtPckEntry* findEntry(const TxtPckTable& table, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const TxtPckEntry& entry : table.entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace

// Converts independently of the locale, and leaves number unchanged when it returns false.
bool tabulix_txtpck_value_number(const TxtPckValue& value, double& number)
{
    if (value.begin == nullptr || value.isText())
        return false;
    const std::string_view s(value.begin, value.size());
    // The length limit keeps the copy within buffer, which has room for 401 characters.
    if (!numberShape(s) || s.size() > 400)
        return false;
    char buffer[401];
    std::size_t n = 0;
    for (char c : s) {
        // from_chars does not accept a leading plus sign, so it is dropped; the one in 1E+5 is
        // kept, since n is no longer 0 there.
        if (n == 0 && c == '+')
            continue;
        buffer[n++] = (c == 'D' || c == 'd' || c == 'e') ? 'E' : c;
    }
    double result = 0.0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, result, std::chars_format::general);
    if (end != buffer + n || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    // A number outside the range of a double, such as 1E999, is refused and not replaced by an
    // infinity.
    if (error == std::errc::result_out_of_range)
        return false;
    number = result;
    return true;
}

// Tries a plain integer first, then a real with no fractional part, so 2.0E3 gives 2000 and 2.5 is
// refused. value_int leaves number unchanged on failure.
bool tabulix_txtpck_value_int(const TxtPckValue& value, int& number)
{
    if (value.begin == nullptr || value.isText())
        return false;
    std::string_view s(value.begin, value.size());
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long whole = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), whole, 10);
    // Unless the whole token was consumed, the result is ignored: for 2000. the integer parse
    // stops at the point and the real conversion below decides.
    if (error == std::errc() && end == s.data() + s.size()) {
        if (whole < INT_MIN || whole > INT_MAX)
            return false;
        number = static_cast<int>(whole);
        return true;
    }
    double real = 0.0;
    if (!tabulix_txtpck_value_number(value, real) || real != std::floor(real) || real < INT_MIN || real > INT_MAX)
        return false;
    number = static_cast<int>(real);
    return true;
}

int tabulix_txtpck_parse(TxtPckTable& table, const char* header)
{
    // Blank lines before the identification word are allowed.
    std::size_t start = 0;
    while (start < table.size && isBlank(table.text[start]))
        ++start;
    const std::size_t headerSize = std::strlen(header);
    // The length is tested first so that the comparison can't run past the end of a short file.
    if (table.size - start < headerSize || std::memcmp(table.text.get() + start, header, headerSize) != 0) {
        // The message includes the text of the system error, so errno is given a meaningful value
        // first.
        errno = EINVAL;
        tabulix_fatalerror("Can't read the header of the ephemeris file '%s'\nSystem error : '%s'\n",
                           table.path.c_str(), tabulix_strerror_errno().text);
        return 0;
    }
    Scanner scanner(table, start + headerSize);
    if (!scanner.run()) {
        // A failed scan leaves no entries, so a half-read table can't be queried.
        table.entries.clear();
        return 0;
    }
    return 1;
}

// Takes over the file and closes it on both success and failure. The caller gets either a complete
// table or one without text and entries.
int tabulix_txtpck_load(std::FILE* file, const char* path, const char* header, TxtPckTable& table)
{
    table = TxtPckTable{};
    table.path = path;
    const auto fail = [&]() {
        std::fclose(file);
        tabulix_txtpck_close(table);
        return 0;
    };
    struct stat status;
    // On some systems a directory can be opened for reading, so it is caught here, before its size
    // is asked for.
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        tabulix_fatalerror("Can't read the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    if (fseeko(file, 0, SEEK_END) != 0) {
        tabulix_fatalerror("Can't jump to the end of the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    const off_t size = ftello(file);
    if (size < 0) {
        tabulix_fatalerror("Can't get the size of the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    const auto bytes = static_cast<unsigned long>(size);
    // One byte more than the file holds, for the final zero; table.size does not count it. The
    // nothrow form makes a failed allocation a reported error and not an exception.
    table.text.reset(new (std::nothrow) char[bytes + 1]);
    if (!table.text) {
        errno = ENOMEM;
        tabulix_fatalerror("Can't allocate memory for %lu bytes\nSystem error : '%s'\n", bytes + 1,
                           tabulix_strerror_errno().text);
        return fail();
    }
    table.text[bytes] = '\0';
    table.size = bytes;
    if (fseeko(file, 0, SEEK_SET) != 0) {
        tabulix_fatalerror("Can't jump to the end of the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    // A short read may leave errno untouched, for example if the file shrank meanwhile; clearing
    // it first lets the code below tell this apart and use EIO.
    errno = 0;
    if (std::fread(table.text.get(), 1, bytes, file) != bytes) {
        if (errno == 0)
            errno = EIO;
        tabulix_fatalerror("Can't read the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    if (!tabulix_txtpck_parse(table, header))
        return fail();
    std::fclose(file);
    return 1;
}

void tabulix_txtpck_close(TxtPckTable& table)
{
    // The entries go first because their values point into the text released next. The path is
    // kept.
    table.entries.clear();
    table.text.reset();
    table.size = 0;
}

// Brings a newly loaded table in line with those loaded before it. If an earlier table has A = (1
// 2), A += 3 here makes that one (1 2 3) and drops the entry from this table, while A = 3 erases
// the earlier A and stays here. Appended values still point into this table's text, which must
// therefore live as long as the earlier tables are used.
void tabulix_txtpck_merge_incrementalassignment(const std::vector<TxtPckTable*>& earlier, TxtPckTable& table)
{
    std::vector<TxtPckEntry> kept;
    kept.reserve(table.entries.size());
    for (TxtPckEntry& entry : table.entries) {
        if (!entry.incremental) {
            for (TxtPckTable* other : earlier)
                std::erase_if(other->entries, [&](const TxtPckEntry& e) { return e.name == entry.name; });
            kept.push_back(std::move(entry));
            continue;
        }
        TxtPckEntry* target = nullptr;
        for (TxtPckTable* other : earlier) {
            for (TxtPckEntry& e : other->entries)
                if (e.name == entry.name) {
                    target = &e;
                    break;
                }
            if (target != nullptr)
                break;
        }
        if (target != nullptr) {
            target->values.insert(target->values.end(), entry.values.begin(), entry.values.end());
        } else {
            // With nothing to extend, the entry becomes an ordinary assignment of this table.
            entry.incremental = false;
            kept.push_back(std::move(entry));
        }
    }
    // The old entries have been partly moved from, so they are replaced as a whole after the loop.
    table.entries = std::move(kept);
}

const TxtPckEntry* tabulix_txtpck_getptrconstant(const TxtPckTable& table, const char* name)
{
    return findEntry(table, name);
}

// Stores at most n numbers but returns how many there are, so a caller can detect a short array.
// Values that are not numbers are skipped without leaving a gap: (1 'x' 2 3) with n = 2 stores 1
// and 2 and returns 3.
int tabulix_txtpck_getconstant_vd2(const TxtPckEntry& entry, double* values, int n)
{
    int count = 0;
    for (const TxtPckValue& value : entry.values) {
        double number;
        if (!tabulix_txtpck_value_number(value, number))
            continue;
        if (count < n)
            values[count] = number;
        ++count;
    }
    return count;
}

int tabulix_txtpck_getconstant_vd(const TxtPckTable& table, const char* name, double* values, int n)
{
    const TxtPckEntry* entry = findEntry(table, name);
    return entry == nullptr ? 0 : tabulix_txtpck_getconstant_vd2(*entry, values, n);
}

int tabulix_txtpck_getconstant_int2(const TxtPckEntry& entry, int& value)
{
    // Takes the first value that reads as an integer, passing over the others; value stays
    // unchanged if there is none.
    for (const TxtPckValue& v : entry.values)
        if (tabulix_txtpck_value_int(v, value))
            return 1;
    return 0;
}

int tabulix_txtpck_getconstant_int(const TxtPckTable& table, const char* name, int& value)
{
    const TxtPckEntry* entry = findEntry(table, name);
    return entry != nullptr && tabulix_txtpck_getconstant_int2(*entry, value);
}

int tabulix_txtpck_getconstant_matrixnxn(const TxtPckTable& table, const char* name, int rows, int columns,
                                         double* values)
{
    const TxtPckEntry* entry = findEntry(table, name);
    const std::size_t wanted = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // Extra values after the wanted ones are accepted, but a list that is too short is not.
    if (entry == nullptr || rows <= 0 || columns <= 0 || entry->values.size() < wanted)
        return 0;
    // Here a value that is not a number fails the call and is not skipped, since skipping it would
    // shift the later elements. The values fill the matrix in the order of the list, and those
    // before the failure have already been written.
    for (std::size_t i = 0; i < wanted; ++i)
        if (!tabulix_txtpck_value_number(entry->values[i], values[i]))
            return 0;
    return 1;
}

int tabulix_txtpck_getconstant_intmatrixnxn(const TxtPckTable& table, const char* name, int rows, int columns,
                                            int* values)
{
    const TxtPckEntry* entry = findEntry(table, name);
    const std::size_t wanted = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    if (entry == nullptr || rows <= 0 || columns <= 0 || entry->values.size() < wanted)
        return 0;
    for (std::size_t i = 0; i < wanted; ++i)
        if (!tabulix_txtpck_value_int(entry->values[i], values[i]))
            return 0;
    return 1;
}

int tabulix_txtpck_getconstant_txtpckvalue(const TxtPckTable& table, const char* name, TxtPckValue& value)
{
    const TxtPckEntry* entry = findEntry(table, name);
    if (entry == nullptr)
        return 0;
    // Returns the first quoted value, still with its quotes and still pointing into the table's
    // text.
    for (const TxtPckValue& v : entry->values)
        if (v.isText()) {
            value = v;
            return 1;
        }
    return 0;
}

int tabulix_txtpck_getconstantcount(const TxtPckTable& table)
{
    return static_cast<int>(table.entries.size());
}

// index counts from 1 and is lowered by one for each entry passed, so the caller can go on in the
// next table: index 5 on a table of 3 entries comes back as 2 with found false. A result of 0 with
// found true is a constant without numbers.
int tabulix_txtpck_getconstantindex(const TxtPckTable& table, int& index, char* name, std::size_t nameSize,
                                    double* value, bool& found)
{
    found = false;
    for (const TxtPckEntry& entry : table.entries) {
        if (index != 1) {
            --index;
            continue;
        }
        found = true;
        if (name != nullptr && nameSize > 0) {
            // A name that does not fit is cut to nameSize - 1 characters, leaving room for the
            // final zero.
            const std::size_t n = std::min(entry.name.size(), nameSize - 1);
            std::memcpy(name, entry.name.data(), n);
            name[n] = '\0';
        }
        double first = 0.0;
        const int count = tabulix_txtpck_getconstant_vd2(entry, &first, 1);
        if (count > 0 && value != nullptr)
            *value = first;
        return count;
    }
    return 0;
}

int tabulix_txtpck_cmpvalue(const TxtPckValue& a, const TxtPckValue& b)
{
    // The result tells only equal (0) from different (1) and gives no ordering. The raw characters
    // are compared, quotes included, and empty values never reach memcmp.
    if (a.size() != b.size())
        return 1;
    return a.size() == 0 ? 0 : (std::memcmp(a.begin, b.begin, a.size()) == 0 ? 0 : 1);
}

// The quotes belong to the value, so the text must include them: the value 'KM' has 4 characters
// and differs from the 2 characters KM.
int tabulix_txtpck_cmpszvalue(const TxtPckValue& a, const char* text)
{
    const std::size_t n = std::strlen(text);
    if (a.size() != n)
        return 1;
    return n == 0 ? 0 : (std::memcmp(a.begin, text, n) == 0 ? 0 : 1);
}

// Strips the outer quotes and turns each doubled quote into one, so 'it''s' gives it's. The text
// is emptied even when the value is not a quoted one and false is returned.
bool tabulix_txtpck_getvalue_string(const TxtPckValue& value, std::string& text)
{
    text.clear();
    if (!value.isText() || value.size() < 2)
        return false;
    for (const char* p = value.begin + 1; p < value.end - 1; ++p) {
        text.push_back(*p);
        if (*p == '\'' && p + 1 < value.end - 1 && p[1] == '\'')
            ++p;
    }
    return true;
}

} // namespace tabulix_impl
