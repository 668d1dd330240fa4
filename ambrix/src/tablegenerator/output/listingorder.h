// What the catalogue-wide listings share: the order of their records (by
// date: whole days, then the fraction), their sort into it and the text cell
// naming one listed place.
//
// The date order is a strict weak ordering also when a date is not a number:
// such a date sorts after every finite date and ties with another such date,
// so that std::sort stays defined whatever the searches return.
#pragma once

#include "base/place.h"
#include "timescale/julianday.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ambrix {
class Ambrix;
}

namespace ambrix::tablegenerator {

// True when a comes before b: the whole-day parts, then the fractions; a
// date with a NaN part after every other.
inline bool isEarlierListingDate(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b)
{
    const bool aNan = std::isnan(a.date1()) || std::isnan(a.date2());
    const bool bNan = std::isnan(b.date1()) || std::isnan(b.date2());
    if (aNan || bNan)
        return !aNan;
    if (a.date1() != b.date1())
        return a.date1() < b.date1();
    return a.date2() < b.date2();
}

// Sorts records (each with a member date) into that order.
template <class Record>
void sortByListingDate(std::vector<Record>& records)
{
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return isEarlierListingDate(a.date, b.date); });
}

// The name cell of a listed place: a star's one-word name
// (OutputBase::generateStarNameSingleWord), a body's decimal code ("301"),
// any other place's printed form.
std::string listedPlaceText(Ambrix& engine, const Place& place);

} // namespace ambrix::tablegenerator
