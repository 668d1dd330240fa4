// The detached text label of a PDS3 product (".lbl") as a flat table of
// keyword = value statements, with typed lookups of a value and of the unit
// written after it in angle brackets.
//
// Only one-line statements are understood: a line matching
// "^\s*([A-Z_]+)\s*=\s*(.+)\r?$" (ECMAScript) adds the keyword and the rest of
// the line; every other line (blank, comment, "END", continuation, pointer
// "^IMAGE = ...", keywords holding digits or lower-case letters) is skipped.
// Objects and groups are not interpreted: their statements, "OBJECT" and
// "END_OBJECT" included, all share one namespace. A keyword written several
// times keeps every value; a lookup returns one of them.
//
// A raw value splits into a token of [A-Za-z0-9/._"'-] and an optional unit
// "<deg>" or "<pix/deg>" (lower-case letters, at most one slash); anything else
// (inner blanks, a trailing comment, an upper-case unit) leaves both empty.
// Quotes belong to the token. Built once, then only read.
#pragma once

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ambrix {

class LblReader {
public:
    // Reads and parses the whole label; the file errors of the text-file reader
    // ("Open data") propagate.
    explicit LblReader(std::string path);

    // The token and the unit of keyword. An absent keyword writes nothing;
    // otherwise the unit output is always set (maybe to the empty text).
    void get(const std::string& keyword, std::string& value, std::string* unit = nullptr) const;
    // std::stoi / std::stod of the token: std::invalid_argument "stoi"/"stod"
    // for an empty or non-numeric token (an absent keyword included), and
    // std::out_of_range for a number beyond the type's range.
    void get(const std::string& keyword, int& value, std::string* unit = nullptr) const;
    void get(const std::string& keyword, double& value, std::string* unit = nullptr) const;

    // get, then the unit check (when expectedUnit is given), then the value
    // check (when expectedValue is given, NaN never equal), failing with
    // std::runtime_error:
    //   "LblReader::getAndCheck : no unit for <k>, expected: <u>"
    //   "LblReader::getAndCheck : invalid unit for <k>: got: <unit> but expected: <u>"
    //   "LblReader::getAndCheck : invalid value for <k>: got:<value> but expected: <v>"
    // (values written as a default output stream writes them).
    template <class T>
    void getAndCheck(const std::string& keyword, T& value, const std::optional<std::string>& expectedUnit = std::nullopt,
                     const std::optional<T>& expectedValue = std::nullopt) const
    {
        std::string unit;
        get(keyword, value, &unit);
        if (expectedUnit) {
            if (unit.empty())
                throw std::runtime_error("LblReader::getAndCheck : no unit for " + keyword +
                                         ", expected: " + *expectedUnit);
            if (unit != *expectedUnit)
                throw std::runtime_error("LblReader::getAndCheck : invalid unit for " + keyword + ": got: " + unit +
                                         " but expected: " + *expectedUnit);
        }
        if (expectedValue && !(value == *expectedValue)) {
            std::ostringstream message;
            message << "LblReader::getAndCheck : invalid value for " << keyword << ": got:" << value
                    << " but expected: " << *expectedValue;
            throw std::runtime_error(message.str());
        }
    }

    const std::string& getPath() const noexcept { return path_; }
    const std::unordered_multimap<std::string, std::string>& getStatements() const noexcept { return statements_; }

private:
    std::string path_;
    std::unordered_multimap<std::string, std::string> statements_;
};

} // namespace ambrix
