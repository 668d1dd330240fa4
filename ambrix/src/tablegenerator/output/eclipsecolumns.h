// What the eclipse and occultation outputs share: the Earth's WGS84
// ellipsoid of their Earth-wide searches, the date an event is filed under,
// the contact-date columns and the ground-line step key "stepLine".
//
// An event is filed under its greatest phase, or under its first contact
// when the record lacks the greatest phase (a record without any contact is
// refused: "The event has no contact"). A contact-date column holds one cell
// per event: the contact's date cell through the column's date output, or
// that output's placeholder when the event lacks the contact; it is rounded
// to its printed precision unless its date unit is "YMD" (a contact at
// hh:mm:59.996 prints as the next minute).
// Local to one computation on the table generator's thread.
#pragma once

#include "base/celestiodeticframeproperty.h"
#include "tablegenerator/outputbase.h"
#include "tablegenerator/outputdate.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {

// 6378.137 km, flattening 0.0033528106647474805 (1/298.257223563), "WGS84",
// body 399, built in place (not the engine's figure of the Earth).
CelestiodeticFrameProperty<double> earthWgs84();

// The date of the contact event, when the map holds it.
template <class Event, class Date, class Data>
std::optional<Date> contactDate(const std::map<Event, std::pair<Date, Data>>& contacts, Event event)
{
    const auto found = contacts.find(event);
    if (found == contacts.end())
        return std::nullopt;
    return found->second.first;
}

// The date of the greatest phase, else of the first contact.
template <class Event, class Date, class Data>
Date referenceDate(const std::map<Event, std::pair<Date, Data>>& contacts, Event greatest)
{
    if (const std::optional<Date> date = contactDate(contacts, greatest))
        return *date;
    if (contacts.empty())
        throw std::runtime_error("The event has no contact");
    return contacts.begin()->second.first;
}

// The row index of an event (OutputBase::findIndexOfTime; -1 kept as the
// out-of-range index the row layout refuses).
std::uint64_t eventRowIndex(const VectorDates& dates, JulianDay<double, TT> date);

class ContactDateColumn {
public:
    // The date output of the output's printed column (its unit and the
    // output's time scale).
    ContactDateColumn(const OutputBase& output, int column);

    void add(const std::optional<JulianDay<double, TT>>& date, const AppliedModel& models);
    void append(VectorResultComputation& result, const DateIndexes& indexes);

private:
    OutputDate converter_;
    std::vector<ResultCell> cells_;
};

// "stepLine": the angular step of the ground lines in degrees (a JSON
// number, 1 without the key, always written back). A step that is not a
// positive finite number is refused at load: "'stepLine' should be a
// positive number of degrees" (the line search would never end).
class GroundLineStep {
public:
    void load(ConfigReader& reader);
    void save(ConfigWriter& writer) const;
    double degrees() const { return degrees_; }
    ScalarQuantity<double, Radian> radians() const;

private:
    double degrees_ = 1.0;
};

} // namespace ambrix::tablegenerator
