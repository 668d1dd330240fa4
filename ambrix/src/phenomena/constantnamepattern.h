// A pattern of ephemeris-file constant names that carry a body code: an
// ECMAScript regular expression, case-sensitive, in which the first "{id}"
// stands for the code and becomes "([0-9]{1,12})" (a later "{id}" stays as
// written). A name matches only in full; the code is the text of the first
// group converted by std::stoi.
#pragma once

#include <optional>
#include <regex>
#include <string>

namespace ambrix {

class ConstantNamePattern {
public:
    // Compiles the expression; an invalid one throws std::regex_error.
    explicit ConstantNamePattern(const std::string& pattern);

    // The expression made from pattern.
    static std::string toExpression(const std::string& pattern);

    // Nothing when name does not match in full. Otherwise the code of the first
    // group (the empty text without group or when it took no part): no digits
    // throw std::invalid_argument "stoi", a code beyond int std::out_of_range "stoi".
    std::optional<int> match(const std::string& name) const;

private:
    std::regex expression_;
};

} // namespace ambrix
