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

#include "astro/solareclipse/solareclipserecords.h"
#include "base/celestiodeticframeproperty.h"
#include "tablegenerator/outputbase.h"
#include "tablegenerator/outputdate.h"

#include <array>
#include <map>
#include <optional>
#include <string>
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

// The contacts of the seven date columns of the solar-eclipse and
// occultation outputs, in column order (C1, P2, P3 and C2 have none).
inline constexpr std::array<EclipseEvent, 7> kContactDateColumns = {
    EclipseEvent::P1, EclipseEvent::U1, EclipseEvent::U2, EclipseEvent::Greatest,
    EclipseEvent::U3, EclipseEvent::U4, EclipseEvent::P4};

// The display texts of the kinds first to last (toString of each).
template <class Kind>
std::map<Kind, std::string> kindTexts(int first, int last)
{
    std::map<Kind, std::string> texts;
    for (int kind = first; kind <= last; ++kind)
        texts.emplace(static_cast<Kind>(kind), toString(static_cast<Kind>(kind)));
    return texts;
}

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

// The rows of events with contact-date columns: one row index per event
// (its reference date) and one date column per listed contact, the printed
// column of contact k being firstColumn + k * stride.
template <class Event>
class ContactRows {
public:
    ContactRows(const OutputBase& output, const VectorDates& dates, int firstColumn, int stride,
                std::vector<Event> events, Event greatest)
        : dates_(dates), events_(std::move(events)), greatest_(greatest)
    {
        for (std::size_t k = 0; k < events_.size(); ++k)
            columns_.emplace_back(output, firstColumn + static_cast<int>(k) * stride);
    }

    template <class Date, class Data>
    void add(const std::map<Event, std::pair<Date, Data>>& contacts, const AppliedModel& models)
    {
        indexes_.push_back(eventRowIndex(dates_, referenceDate(contacts, greatest_)));
        for (std::size_t k = 0; k < events_.size(); ++k)
            columns_[k].add(contactDate(contacts, events_[k]), models);
    }

    const DateIndexes& indexes() const { return indexes_; }
    void appendDateColumn(VectorResultComputation& result, std::size_t k) { columns_.at(k).append(result, indexes_); }
    void appendDateColumns(VectorResultComputation& result)
    {
        for (ContactDateColumn& column : columns_)
            column.append(result, indexes_);
    }

private:
    const VectorDates& dates_;
    std::vector<Event> events_;
    Event greatest_;
    std::vector<ContactDateColumn> columns_;
    DateIndexes indexes_;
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
