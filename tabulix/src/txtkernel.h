// Text kernels in NAIF's kernel-pool language (text PCK "KPL/PCK", meta-kernel
// "KPL/MK", and the constants of frame kernels "KPL/FK"): the file read into a table
// of assignments, the lookups on one table (numbers, integers, matrices, texts,
// enumeration) and the joining of a newly loaded table to the tables loaded before.
//
// Language as read here: free text outside data sections; a data section starts at
// "\begindata" alone on its line (blanks after it allowed) and ends at the next
// backslash ("\begintext"). In a section: NAME = value or NAME += value, where a value
// is a number (digits, '.', exponent letters D, d, E, e, signs), a quoted text ('' is
// one quote) or a list in parentheses of numbers, bare words (dates such as
// @1972-JAN-1) and quoted texts, separated by blanks or commas; line ends count as
// blanks. Fortran exponents (D, d) are rewritten as E in the kept text.
//
// Assignment semantics (those of the public kernel pool): "=" replaces every earlier
// value of the name (in the same file, and in the tables loaded before when the table
// joins a set); "+=" appends to the existing value, or creates the name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tabulix_impl {

// One value: a slice [begin, end) of a table's text. A text value starts at its
// opening quote and ends after its closing quote. Values stay valid while the table
// that owns the text is alive (after joining, a value may point into the text of
// another table of the same set; a set closes all its tables together).
struct TxtPckValue {
    const char* begin = nullptr;
    const char* end = nullptr;

    bool isText() const { return begin != end && *begin == '\''; }
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
};

struct TxtPckEntry {
    std::string name;
    std::vector<TxtPckValue> values;
    bool incremental = false;  // created by "+=" and not yet merged into an earlier table
};

struct TxtPckTable {
    std::string path;
    std::unique_ptr<char[]> text;  // the whole file plus a terminating NUL
    std::size_t size = 0;          // bytes of the file
    std::vector<TxtPckEntry> entries;  // in order of first assignment in the file
};

// Reads the file (after blank lines, it must start with the header text; "" accepts a
// kernel without identification word) into table; 1, or 0 after a
// report (the table is then left empty). The file is closed in both cases.
int tabulix_txtpck_load(std::FILE* file, const char* path, const char* header, TxtPckTable& table);
// Parses a text already in memory (size bytes, text[size] == 0); used by the loader.
int tabulix_txtpck_parse(TxtPckTable& table, const char* header);
void tabulix_txtpck_close(TxtPckTable& table);

// Joins table to the tables loaded before it (in load order): each name that the new
// table assigns with "=" is removed from the earlier tables; each name it assigns
// only with "+=" has its values appended to the earlier table's entry of that name
// (the first one that has it) and disappears from the new table; an incremental name
// that no earlier table has stays in the new table as an ordinary entry.
void tabulix_txtpck_merge_incrementalassignment(const std::vector<TxtPckTable*>& earlier, TxtPckTable& table);

// Lookups on one table (absent names give 0 without a message).
const TxtPckEntry* tabulix_txtpck_getptrconstant(const TxtPckTable& table, const char* name);
// Number values of the name: the count of values that are numbers (texts and bare
// words that are not numbers are skipped); the first n of them are written.
int tabulix_txtpck_getconstant_vd(const TxtPckTable& table, const char* name, double* values, int n);
int tabulix_txtpck_getconstant_vd2(const TxtPckEntry& entry, double* values, int n);
// The first value of the entry that is an integer (or a number with an integral
// value within the range of int); 1 or 0.
int tabulix_txtpck_getconstant_int(const TxtPckTable& table, const char* name, int& value);
int tabulix_txtpck_getconstant_int2(const TxtPckEntry& entry, int& value);
// The first rows x columns values, each a number (an integer for the int form),
// in file order; 1 or 0 (fewer values, or a value that is not a number).
int tabulix_txtpck_getconstant_matrixnxn(const TxtPckTable& table, const char* name, int rows, int columns,
                                         double* values);
int tabulix_txtpck_getconstant_intmatrixnxn(const TxtPckTable& table, const char* name, int rows, int columns,
                                            int* values);
// The first text value of the name; 1 or 0.
int tabulix_txtpck_getconstant_txtpckvalue(const TxtPckTable& table, const char* name, TxtPckValue& value);
int tabulix_txtpck_getconstantcount(const TxtPckTable& table);
// Enumeration over one table with a running 1-based index (lowered by one per entry
// passed). When the index reaches the entry: its name is copied into name (at most
// nameSize - 1 characters and a NUL), value = its first number, and the result is the
// number of numeric values (0 when none, value then untouched); found = true.
int tabulix_txtpck_getconstantindex(const TxtPckTable& table, int& index, char* name, std::size_t nameSize,
                                    double* value, bool& found);

// Value operations.
int tabulix_txtpck_cmpvalue(const TxtPckValue& a, const TxtPckValue& b);   // 0 when equal texts
int tabulix_txtpck_cmpszvalue(const TxtPckValue& a, const char* text);      // 0 when equal (quotes included)
// The characters of a text value between its quotes, '' standing for one quote;
// false (and an empty text) for a value that is not a text.
bool tabulix_txtpck_getvalue_string(const TxtPckValue& value, std::string& text);
// A value that is a number in the kernel language, converted; false otherwise.
bool tabulix_txtpck_value_number(const TxtPckValue& value, double& number);
bool tabulix_txtpck_value_int(const TxtPckValue& value, int& number);

} // namespace tabulix_impl
