// Date texts of table requests: the ISO 8601 and Julian-day forms.
//
// The two forms are whole-text ECMAScript patterns (white space of the classic
// locale allowed before and after):
//   ISO 8601:   ^\s*(-?[0-9]{4})-(1[0-2]|0[1-9])-(3[01]|0[1-9]|[12][0-9])T(2[0-3]|[01][0-9]):([0-5][0-9]):([0-5][0-9]\.|[0-5][0-9]\.[0-9]+|[0-5][0-9])?\s*$
//   Julian day: ^\s*([0-9]{1,9})(\.[0-9]{0,40})?\s*$
// Groups of the first: year (four digits, optional minus), month 01-12, day
// 01-31 (not checked against the month), hour 00-23, minute 00-59, and the
// optional seconds text (00-59, optionally a point and digits; no second 60).
// Groups of the second: the whole days (1 to 9 digits) and an optional point
// with 0 to 40 digits.
//
// Both forms, and the spaced Gregorian form below, are read by a direct scan of
// the text that accepts exactly what the pattern matches (the patterns stay the
// forms' definitions); the UTC offset by its compiled pattern, built during
// static initialisation, before main, and only read afterwards: every function
// here may run on several threads at once. Texts longer than maxDateTextLength characters are
// refused with the form's message (std::regex recurses once per character).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ambrix {

inline constexpr std::size_t maxDateTextLength = 256;

// The pattern texts, character for character.
extern const char* const patternISO8601Date;
extern const char* const patternJulianDay;

// Reads an ISO 8601 text into year, month, day, hour, minute (base 10, a minus
// sign makes the year negative) and the seconds text exactly as written (empty
// when left out). `unit` ("Iso8601" or "JulianCalendarDate") names the form in
// the message. Failure: std::runtime_error
//   "'" + text + "' " + " is not a valid date " + unit + " : YYYY-MM-DDThh:mm:ss.ssss"
void parseISO8601Date(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                      std::string& seconds, std::string unit);

// Reads a Julian-day text into the whole days and the fraction (0 without the
// point group; "0" followed by the group otherwise, so "." gives 0), both by
// the classic-locale text-to-double conversion (exact up to nine digits).
// Failure: std::runtime_error
//   "'" + text + "' " + " is not a valid julian day : JJJJJJJJ.JJJJJJJ"
void parseJulianDay(std::string_view text, double& wholeDays, double& fraction);

// Whether the whole text matches the pattern; never throws.
bool matchRegexJulianDay(const std::string& text);
bool matchRegexIso8601Date(const std::string& text);

// The seconds value of a seconds text, as stream extraction in the classic
// locale reads it ("05" 5, "05." 5, "05.250" 5.25; digits with an optional
// point and digits by std::from_chars, to the same correctly rounded value);
// an empty text gives 0.
double readSecondsText(const std::string& seconds);

namespace internal {

// The spaced Gregorian form, "YYYY MM DD hh mm ss.ssss":
//   ^\s*(-?[0-9]{1,4})\s+([0-9]+)\s+([0-9]+)\s+([0-9]+)\s+([0-9]+)\s+([0-9]+\.[0-9]*|[0-9]+)?\s*$
// (month to minute without range; the blank before the seconds is required even
// when they are left out). Failure: std::runtime_error
//   "'" + text + "' " + " is not a valid gregorian date : YYYY MM DD hh mm ss.ssss";
// a field beyond int: std::out_of_range "stoi".
extern const char* const patternSpacedGregorianDate;
void parseSpacedGregorianText(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                              std::string& seconds);

// The UTC offset form ^UTC([\+\-])([0-9]{2}):([0-9]{2})$, as signed seconds
// sign x (hh x 3600 + mm x 60) (no range on either field). Failure:
// std::runtime_error "'" + text + "' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm"
extern const char* const patternUTCOffset;
int parseUTCOffsetSeconds(const std::string& text);

} // namespace internal

} // namespace ambrix
