// The raw fields of a calendar date and the calendar-independent day stepping
// and comparisons.
//
// Fields: year (astronomical numbering, year 0 exists), month 1 to 12, day 1
// to the month's length, hour 0 to 23, minute 0 to 59, second from 0 to below
// 60 (below 61 in a UTC minute that ends with a positive leap second). The
// records enforce none of these ranges. Unset: INT_MAX in the five integers
// and a quiet NaN in the second.
#pragma once

#include <climits>
#include <functional>
#include <limits>
#include <ostream>

namespace ambrix {

// Proleptic Gregorian calendar.
struct GregorianCalendarDateRaw {
    int year = INT_MAX;
    int month = INT_MAX;
    int day = INT_MAX;
    int hour = INT_MAX;
    int minute = INT_MAX;
    double second = std::numeric_limits<double>::quiet_NaN();
};

// Julian calendar (a leap year every fourth year, years from -4712).
struct JulianCalendarDateRaw {
    int year = INT_MAX;
    int month = INT_MAX;
    int day = INT_MAX;
    int hour = INT_MAX;
    int minute = INT_MAX;
    double second = std::numeric_limits<double>::quiet_NaN();
};

// "Gregorian calendar [ y, m, d, h, mi, " + second (stream format) + " ]"
std::ostream& operator<<(std::ostream& stream, const GregorianCalendarDateRaw& date);
// "Julian calendar [ y, m, d, h, mi, " + second (stream format) + " ]"
std::ostream& operator<<(std::ostream& stream, const JulianCalendarDateRaw& date);

namespace internal {

// Day stepping and comparison shared by both calendars, which differ only in
// their days-in-month function (year, month) -> days. The functions fail only
// as the days-in-month function does, and only when they call it; an empty
// function object throws std::bad_function_call.
template <class Raw>
struct CalendarDateHelper {
    using DaysInMonth = std::function<int(int, int)>;

    // The next day at 00:00:00. The function is called once, with the date's own
    // year and month; a day beyond the month's length steps to day 1 of the next month.
    static Raw getNextDay(const Raw& date, const DaysInMonth& daysInMonth)
    {
        Raw next = date;
        const int length = daysInMonth(date.year, date.month);
        if (date.day + 1 > length) {
            next.day = 1;
            if (date.month + 1 == 13) {
                next.month = 1;
                next.year = date.year + 1;
            } else {
                next.month = date.month + 1;
            }
        } else {
            next.day = date.day + 1;
        }
        next.hour = 0;
        next.minute = 0;
        next.second = 0.0;
        return next;
    }

    // The previous day at 00:00:00. The function is called only from day 1, with
    // the previous month.
    static Raw getPreviousDay(const Raw& date, const DaysInMonth& daysInMonth)
    {
        Raw previous = date;
        if (date.day == 1) {
            if (date.month == 1) {
                previous.month = 12;
                previous.year = date.year - 1;
            } else {
                previous.month = date.month - 1;
            }
            previous.day = daysInMonth(previous.year, previous.month);
        } else {
            previous.day = date.day - 1;
        }
        previous.hour = 0;
        previous.minute = 0;
        previous.second = 0.0;
        return previous;
    }

    // 366 when February has 29 days, else 365.
    static int getDaysInYear(int year, const DaysInMonth& daysInMonth) { return daysInMonth(year, 2) == 29 ? 366 : 365; }

    // All six fields equal, the seconds compared exactly (a NaN second equals nothing).
    static bool cmpeq(const Raw& a, const Raw& b)
    {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
               a.second == b.second;
    }
    static bool cmpne(const Raw& a, const Raw& b) { return !cmpeq(a, b); }

    // Lexicographic on year, month, day, hour, minute, then a.second < b.second.
    static bool cmplt(const Raw& a, const Raw& b)
    {
        if (a.year != b.year)
            return a.year < b.year;
        if (a.month != b.month)
            return a.month < b.month;
        if (a.day != b.day)
            return a.day < b.day;
        if (a.hour != b.hour)
            return a.hour < b.hour;
        if (a.minute != b.minute)
            return a.minute < b.minute;
        return a.second < b.second;
    }
};

} // namespace internal

} // namespace ambrix
