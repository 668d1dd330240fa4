// The engine's own exception classes and the text of a file failure.
// Each derives publicly from one standard exception, so a handler written for
// the standard class also catches it; what() is always the base's.
#pragma once

#include <cstdint>
#include <ios>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ambrix {

// A runtime error carrying an integer kind, so that a caller can recognise one
// particular failure and recover from it. The kinds are fixed numbers.
class RuntimeError : public std::runtime_error {
public:
    enum Kind : std::int32_t {
        SpacecraftWithoutGeodeticPosition = 0,
        UnknownObservatoryCode = 1,
        StarNotAvailable = 2,
        BodyRadiusNotAvailable = 3,
        PlanetCenterNotAvailable = 4,
        NoMagnitudeModel = 5,
        PhaseOfTheSun = 6,
    };

    RuntimeError(const std::string& message, std::int32_t kind)
        : std::runtime_error(message), kind_(kind) {}

    std::int32_t kind() const noexcept { return kind_; }

private:
    std::int32_t kind_;
};

// An out-of-range error raised by the calendar conversions; the code names the
// calendar field that was out of range.
class OutOfRange : public std::out_of_range {
public:
    enum class Code : std::int32_t {
        GregorianYear = 0,
        GregorianMonth = 1,
        GregorianDay = 2,
        GregorianHour = 3,
        GregorianMinute = 4,
        GregorianSecond = 5,
        JulianCalendarYear = 6,
        JulianCalendarMonth = 7,
        JulianCalendarDay = 8,
        JulianCalendarHour = 9,
        JulianCalendarMinute = 10,
        JulianCalendarSecond = 11,
        UnacceptableDate = 12,
    };

    OutOfRange(Code code, const std::string& message)
        : std::out_of_range(message), code_(code) {}

    Code code() const noexcept { return code_; }

private:
    Code code_;
};

namespace internal {

// The failure of a file operation. Its own type lets a file opened inside the
// reader of another one pass its already composed failure through the outer
// operation unchanged, so the text always names the innermost file.
// what() is the message, ": " and the message of the error code.
class IORecusiveError : public std::ios_base::failure {
public:
    IORecusiveError(const std::string& message, const std::error_code& code)
        : std::ios_base::failure(message, code) {}
};

} // namespace internal

// Text of a file failure: action, ", of the file: '", path, "', fails : ",
// the system's description of errorNumber, " (", failure.code().message(), ")".
// Thread-safe (no strerror).
std::string errorMsg(const std::string& action, const std::string& path,
                     const std::system_error& failure, int errorNumber);

// A broken internal invariant (a fault of the program, never of its input), as
// the std::logic_error to throw. The messages have four spellings, kept as they are:
//   internalError(detail)            "Internal error: " + detail
//   internalErrorSpaced(detail)      "Internal error : " + detail
//   internalErrorAt(where, detail)   "Internal error (" + where + "): " + detail
//   internalErrorIn(where, detail)   "Internal error in   " + where + " : " + detail
std::logic_error internalError(const std::string& detail);
std::logic_error internalErrorSpaced(const std::string& detail);
std::logic_error internalErrorAt(const std::string& where, const std::string& detail);
std::logic_error internalErrorIn(const std::string& where, const std::string& detail);

} // namespace ambrix
