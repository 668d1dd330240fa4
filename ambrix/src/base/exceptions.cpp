/*
 * Composes error texts and returns them as a string or a std::logic_error; the caller has to throw
 * the result itself.
 */
#include "base/exceptions.h"

#include <sstream>

namespace ambrix {

// errorNumber gives the main text and failure's own code the part in parentheses, so the two can
// differ when the caller passes unrelated values.
std::string errorMsg(const std::string& action, const std::string& path,
                     const std::system_error& failure, int errorNumber)
{
    std::ostringstream text;
    // generic_category().message() is strerror's text, without its shared buffer.
    text << action << ", of the file: '" << path << "', fails : "
         << std::generic_category().message(errorNumber) << " (" << failure.code().message() << ")";
    return text.str();
}

std::logic_error internalError(const std::string& detail)
{
    return std::logic_error("Internal error: " + detail);
}

// Same as internalError except for the space before the colon.
std::logic_error internalErrorSpaced(const std::string& detail)
{
    return std::logic_error("Internal error : " + detail);
}

std::logic_error internalErrorAt(const std::string& where, const std::string& detail)
{
    return std::logic_error("Internal error (" + where + "): " + detail);
}

std::logic_error internalErrorIn(const std::string& where, const std::string& detail)
{
    return std::logic_error("Internal error in   " + where + " : " + detail);
}

} // namespace ambrix
