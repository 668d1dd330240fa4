// The JSON table document: the text in which every result table leaves the
// engine, written line by line without a JSON library.
//
//   { 
//     "timescale" : "<time scale of the first column>",     (printTimescale)
//     "types" : [ "<type>", ... ],                          (printTypes)
//     "unit" : [ "<unit>", ... ],
//     "name" : [ "<name>-<p>", ... ],
//     "table" : [
//       { "<name>-<p>" : <value>, ...  }, 
//       { ...  }
//     ]
//   }
// (the first line ends with a blank after the brace; every line ends with a
// line feed and a flush). A value is printed when its format text is not
// empty; p counts printed values from 1 over all columns. "unit" holds the
// units of the printed values, "types" the type of every column that prints a
// value, "name" the column names (cut to the length of "unit").
//
// A member's value is the cell's component printed through its format, after
// rounding to the printed precision when the column's rounding flag is set:
// a JSON string, or the printed text bare when stringify is off, the column
// is number-like (its sample prints as a number or as "nan") and the text is a
// JSON number (blanks around it allowed). An invalid cell (no value, or a
// value that is not finite: a number, an angle or a duration, any component of
// a position or a pair of differences, the seconds or day parts of a date) is
// written as null, or as "" when invalidAsNullValue is off. int, long and text
// cells are never invalid. Every text written between quotes (values, names,
// the time scale, types and units) is escaped for strict JSON: the quote, the
// backslash and every code below 0x20 ("\b" "\f" "\n" "\r" "\t", else
// "\u00XX").
//
// Scattered layout (default): one line per row, "    { ", the members of
// every column separated by ", ", "  }", ", " unless last. Gathered layout: one
// line per table date, " { ", the date member, then ", " "<name>" and
// " : [ " the values of that date's rows " ]" (cells without value left out),
// or " : null" when the date has none, "}", ", " unless last.
//
// Failures (exceptions; the text written before stays in the stream):
//   a name list shorter than the values: std::out_of_range, before anything;
//   printTimescale and no column: std::out_of_range, after line 1;
//   fewer column names than printed values: std::logic_error "The number of
//     printed column does not match the number of names of column", after
//     line 6;
//   gathered, columns and no date column: std::runtime_error "Gathered Json
//     formatting requires that the date has a non empty format", after line 6;
//   a column with fewer cells than the rows: std::out_of_range, mid-row;
//   a format whose keys do not fit the cell, rounding failures (a UTC date
//     without a TAI-UTC model): the printers' and rounding's errors;
//   a cell variant without value: std::bad_variant_access.
// The writer only reads the result and the options; one document per writer,
// on the caller's thread.
#pragma once

#include "format/formatdata.h"
#include "tablegenerator/resultcomputation.h"
#include "tablegenerator/tablegenerator.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ambrix {

struct FormatTableTextJsonOptions {
    bool printTimescale = true;
    bool printTypes = true;
    bool stringify = true;
    bool invalidAsNullValue = true;
    bool gathered = false;
    std::optional<std::vector<std::string>> columnNames;

    FormatTableTextJsonOptions& setBoolean(bool& flag, bool value)
    {
        flag = value;
        return *this;
    }
    FormatTableTextJsonOptions& setStringify(bool value) { return setBoolean(stringify, value); }
    FormatTableTextJsonOptions& setInvalidAsNullValue(bool value) { return setBoolean(invalidAsNullValue, value); }
    FormatTableTextJsonOptions& setColumnNames(const std::vector<std::string>& names)
    {
        columnNames = names;
        return *this;
    }
};

class FormatTable {
public:
    explicit FormatTable(const TableGenerator::Result& result) : result(result) {}

    const TableGenerator::Result& result;
};

class FormatTableTextJson : public FormatTable {
public:
    FormatTableTextJson(const FormatTableTextJsonOptions& options, const TableGenerator::Result& result)
        : FormatTable(result), options(options)
    {
    }

    const FormatTableTextJsonOptions options;
};

std::ostream& operator<<(std::ostream& stream, FormatTableTextJson writer);

// A text: the first element's prefix, the text escaped for JSON, its suffix.
// std::out_of_range without list 0 or without an element in it.
std::ostream& operator<<(std::ostream& stream, const FormatData<std::string>& data);

namespace tablegenerator {

std::string escapeJson(std::string text);

// Two blanks, "\"" key "\" : [ ", the elements between quotes separated by
// ", ", " ]"; key and elements written as given.
std::ostream& serializeAsJsonArray(std::ostream& stream, const std::string& key, const std::vector<std::string>& list);

// list[i] for every printed value whose value index i is within the list.
std::vector<std::string> selectByPrintedColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list);
// list[c] for every column c that prints a value and is within the list.
std::vector<std::string> selectByPrintingColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list);

// Every name between double quotes.
std::vector<std::string> buildQuotedName(const std::vector<std::string>& names);

// The given columnNames escaped, else "<name>-<p>" escaped for every printed
// value (std::out_of_range when the name list is shorter than the values).
std::vector<std::string> buildColumnNames(const FormatTableTextJson& writer);

// Per format text: whether the sample printed through that format alone (not
// rounded) reads as a number or as the text of a NaN; false for a sample
// without value or holding a text.
std::vector<bool> isConvertibleToNumber(const std::vector<std::string>& formats, const ResultCell& sample);

// True when the text is a JSON number with optional JSON white space around.
bool isJsonNumber(std::string_view text);

void writeScatterContentTable(std::ostream& stream, const std::vector<std::string>& names,
                              const FormatTableTextJson& writer);
void writeGatherContentTable(std::ostream& stream, const std::vector<std::string>& names,
                             const FormatTableTextJson& writer);

} // namespace tablegenerator

} // namespace ambrix
