/*
 * Compiles a name pattern once at construction, then reads the body code from each matching name:
 * "BODY{id}_GM" turns "BODY399_GM" into 399.
 */
#include "phenomena/constantnamepattern.h"

namespace ambrix {

std::string ConstantNamePattern::toExpression(const std::string& pattern)
{
    static const std::string id = "{id}";
    std::string expression = pattern;
    const std::size_t at = expression.find(id);
    if (at != std::string::npos)
        expression.replace(at, id.size(), "([0-9]{1,12})");
    return expression;
}

ConstantNamePattern::ConstantNamePattern(const std::string& pattern)
    : expression_(toExpression(pattern), std::regex::ECMAScript)
{
}

std::optional<int> ConstantNamePattern::match(const std::string& name) const
{
    std::smatch groups;
    if (!std::regex_match(name, groups, expression_))
        return std::nullopt;
    // Groups count from the leftmost parenthesis, so a capturing group written before "{id}" would
    // supply the code instead.
    const std::string code = groups.size() > 1 ? groups[1].str() : std::string();
    return std::stoi(code);
}

} // namespace ambrix
