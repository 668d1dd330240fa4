/*
 * Finds the lunar eclipses of a time span and lays each out over 22 columns with its type, sizes,
 * phase durations, contact dates and visibility for one site. compute checks the request, sight
 * gathers the eclipses with the Moon's elevation at the contacts and its risings and settings, and
 * layout turns these into cells without further searching. sight reaches the engine through the
 * functions held in a Search, so compute itself does not depend on the engine.
 */
#include "tablegenerator/output/outputlunareclipse.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/splitrange.h"
#include "tablegenerator/output/eclipsecolumns.h"
#include "tablegenerator/output/eventrows.h"

#include <cmath>
#include <limits>
#include <variant>

namespace ambrix::tablegenerator {

namespace {

// Columns 0 to 3 hold type, magnitude and the two radii, 4 to 6 the durations. Contact k has its
// date in column 7 + 2k and its flag in 8 + 2k, so the last contact takes 19 and 20, and the
// overall visibility is column 21.
constexpr int kContacts = 7;
constexpr int kPhases = 3;
constexpr int kFirstDurationColumn = 4;
constexpr int kFirstDateColumn = 7;

// The entries must stay in step with defaultNames and with the order in which layout appends its
// columns.
std::vector<std::string> defaultUnits()
{
    std::vector<std::string> units = {"String", "Scalar", "Deg", "Deg", "Minute", "Minute", "Minute"};
    for (int k = 0; k < kContacts; ++k) {
        units.push_back("YMDhms");
        units.push_back("Integer");
    }
    units.push_back("Integer");
    return units;
}

std::vector<std::string> defaultNames()
{
    std::vector<std::string> names = {"Type",
                                      "Magnitude",
                                      "Penumbral-Radius",
                                      "Umbral-Radius",
                                      "Penumbral-PhaseDuration",
                                      "Partial-PhaseDuration",
                                      "Total-PhaseDuration"};
    // layout casts the index k to LunarEclipseEvent, so this order has to match the numeric values
    // of that enumeration; "Greatest" at k = 3 labels columns 13 and 14.
    const char* contacts[kContacts] = {"P1", "U1", "U2", "Greatest", "U3", "U4", "P2"};
    for (const char* contact : contacts) {
        names.push_back(std::string(contact) + "-Date");
        names.push_back(std::string(contact) + "-Visibility");
    }
    names.push_back("Visibility");
    return names;
}

// Naming the int alternative outright fits the cells to the emplaceBackScalar<int> columns they go
// into.
ResultCell intCell(int value) { return ResultCell(std::in_place_type<int>, value); }

} // namespace

// layout reads this with at(), so a type without an entry throws instead of giving an empty cell.
const std::map<LunarEclipseType, std::string> OutputLunarEclipse::maptype = kindTexts<LunarEclipseType>(1, 4);

// The 22 group sizes come from 7 leading columns, 7 contacts with 2 columns each, and 1 overall
// flag; adding a column means changing this count too.
OutputLunarEclipse::OutputLunarEclipse() : OutputObserver(defaultUnits(), {}, defaultNames(), std::vector<int>(22, 1))
{
    mapUnit_ = {{"type", "String"},     {"magnitude", "Scalar"}, {"radius", "Deg"},
                {"date", "Iso8601"},    {"RA", "HMS"},           {"DEC", "DMS180"},
                {"parallax", "DMS360"}, {"duration", "Minute"},  {"axis", "Deg360"},
                {"p", "Deg360"},        {"calendarDate", "Iso8601"}, {"UT1-TT", "Second"}};
}

OutputLunarEclipse::~OutputLunarEclipse() = default;

// The functions capture the engine by reference, so the Search must not outlive it. vcomputeobs
// meets this by using the Search within a single call.
OutputLunarEclipse::Search OutputLunarEclipse::engineSearch(Ambrix& engine)
{
    Search search;
    search.eclipses = [&engine](const BoundDates& bounds, ScalarQuantity<double, Second> tolerance,
                                const Frame& frame, const AppliedModel& models) {
        return engine.getLunarEclipse(bounds.first, bounds.second, tolerance, frame, models);
    };
    search.moonElevation = [&engine](JulianDay<double, TT> date, const Observer& topocentric,
                                     const AppliedModel& airless) {
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        engine.getPos(date, Place(NaifIdBody(301)), topocentric, airless, azEl);
        // Component 1 is the elevation in radians; the azimuth is not needed.
        return azEl.template cvalue<1>();
    };
    search.moonRiseSet = [&engine](JulianDay<double, TT> first, JulianDay<double, TT> last,
                                   const Observer& topocentric, ScalarQuantity<double, Second> tolerance,
                                   const AppliedModel& models) {
        // Two dates bound one interval, so the answer is the first record; at(0) throws if the
        // engine returns none. The center of the disk is followed, not its upper or lower edge.
        const std::vector<Status> records =
            engine.getRiseSet(std::vector<JulianDay<double, TT>>{first, last}, Place(NaifIdBody(301)), topocentric,
                              {RiseSetPhenomena::Rising, RiseSetPhenomena::Setting}, RiseSetDisk::Center,
                              tolerance, models);
        return records.at(0);
    };
    search.policy = engine.getParallelPolicy();
    return search;
}

void OutputLunarEclipse::checkParams(NaifIdBody target, const Observer& observer)
{
    if (target.getCode() != 301)
        throw std::runtime_error("The target must be located the Moon");
    checkParamsEarthObserver(observer);
}

// All checks run before the costly search. For the radius columns just the exception of angleIn
// matters, as its result for 0.0 is dropped; a time unit such as "Minute" would be refused there.
void OutputLunarEclipse::checkRequest(NaifIdBody target, const Observer& observer) const
{
    // The radius units must be angle units (refused by the conversion).
    for (std::size_t column : {2u, 3u})
        angleIn(0.0, Unit::eUnit::Rad, Unit::getUnitFromName(units_.at(column)));
    // layout builds and appends the durations in minutes without converting, so another unit in
    // the configuration could not be honored.
    for (int k = 0; k < kPhases; ++k)
        if (units_.at(static_cast<std::size_t>(kFirstDurationColumn + k)) != "Minute")
            throw std::runtime_error("Unit for the duration of the phases of the eclipse should be expressed in minutes");
    checkParams(target, observer);
    // sight builds a local horizon frame at this place, which takes a position on the ellipsoid.
    if (!observer.getPlace().isPosCelestiodetic())
        throw std::runtime_error("The observer should have a celestiodetic position");
}

void OutputLunarEclipse::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                     NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                     VectorResultComputation& result) const
{
    compute(engineSearch(engine), dates, bounds, target, observer, models, result);
}

void OutputLunarEclipse::compute(const Search& search, const VectorDates& dates, const BoundDates& bounds,
                                 NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                 VectorResultComputation& result) const
{
    checkRequest(target, observer);
    layout(dates, sight(search, bounds, observer, models), models, result);
}

std::vector<OutputLunarEclipse::Sighting> OutputLunarEclipse::sight(const Search& search, const BoundDates& bounds,
                                                                    const Observer& observer,
                                                                    const AppliedModel& models) const
{
    // The contact elevations use the airless models, while the rise-set search below gets the full
    // models, so the two can differ slightly for a Moon close to the horizon.
    const AppliedModel airless = models.selectAirlessModels();
    // This observer has the same place but a local east-north-up frame for the Moon's elevation;
    // the eclipse search keeps the frame of the original observer.
    const Observer topocentric(observer.getPlace(), Frame(LocalCelestiodeticENU{}));
    std::vector<Sighting> sightings;
    for (Eclipse& eclipse : search.eclipses(bounds, accuracy_, observer.getFrame(), models))
        sightings.push_back(Sighting{std::move(eclipse), {}, std::nullopt});
    // Each eclipse on its own: the rise-set searches of its few hours, started
    // one after the other, would each start and join their own threads.
    forIndexBlocks(search.policy, sightings.size(), [&](std::size_t i) {
        // Blocks may run in parallel. Each index writes to its own element and the vector is
        // already at full size, so the reference stays valid. The Search functions have to allow
        // concurrent calls.
        Sighting& sighting = sightings[i];
        for (const auto& [event, contact] : sighting.eclipse.events)
            sighting.elevations.emplace(event, search.moonElevation(contact.first, topocentric, airless));
        const auto& events = sighting.eclipse.events;
        // The first and last contacts present bound the interval, P1 and P2 for instance. With
        // fewer than two contacts there is no span to search; interval then stays empty and layout
        // falls back on the contact flags.
        if (events.size() > 1)
            sighting.interval = search.moonRiseSet(events.begin()->second.first, events.rbegin()->second.first,
                                                   topocentric, accuracy_, models);
    });
    return sightings;
}

// An elevation of exactly 0 counts as visible, and a NaN gives 0.
int OutputLunarEclipse::contactVisibility(double elevation) { return elevation >= 0 ? 1 : 0; }

// A Moon that stays up gives 1. Otherwise one rising or setting proves it was up for part of the
// interval: one rising and no setting sum to 1, giving 1. With neither it stayed down, giving 0.
int OutputLunarEclipse::intervalVisibility(const Status& status)
{
    if (status.isAlwaysAbove(RiseSetElevation::Horizon))
        return 1;
    return status.count(RiseSetPhenomena::Rising) + status.count(RiseSetPhenomena::Setting) > 0 ? 1 : 0;
}

void OutputLunarEclipse::layout(const VectorDates& dates, const std::vector<Sighting>& sightings,
                                const AppliedModel& models, VectorResultComputation& result) const
{
    const Unit::eUnit penumbraUnit = Unit::getUnitFromName(units_.at(2));
    const Unit::eUnit umbraUnit = Unit::getUnitFromName(units_.at(3));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<LunarEclipseEvent> contacts;
    for (int k = 0; k < kContacts; ++k)
        contacts.push_back(static_cast<LunarEclipseEvent>(k));
    // The 7 and the 2 are the first date column and the step to the next, leaving room for a flag
    // after each date.
    ContactRows<LunarEclipseEvent> rows(*this, dates, kFirstDateColumn, 2, contacts, LunarEclipseEvent::Greatest);
    // Each of these lists receives one cell per sighting in the same pass, since the columns share
    // the row indexes of rows.
    std::vector<ResultCell> types, magnitudes, penumbraRadii, umbraRadii, visibility;
    std::vector<std::vector<ResultCell>> durations(kPhases), flags(kContacts);
    for (const Sighting& sighting : sightings) {
        const Eclipse& eclipse = sighting.eclipse;
        rows.add(eclipse.events, models);
        types.emplace_back(std::in_place_type<std::string>, maptype.at(eclipse.type));
        magnitudes.emplace_back(std::in_place_type<double>, eclipse.characteristics.magnitude);
        const auto greatest = eclipse.events.find(LunarEclipseEvent::Greatest);
        // Without a greatest phase the iterator must not be dereferenced; both radii then become
        // NaN. Otherwise they go from radians to the column's unit, for example 0.0125 rad to
        // about 0.716 degrees.
        const bool hasGreatest = greatest != eclipse.events.end();
        penumbraRadii.emplace_back(
            angleIn(hasGreatest ? greatest->second.second.penumbraRadius.data() : nan, Unit::eUnit::Rad,
                    penumbraUnit));
        umbraRadii.emplace_back(
            angleIn(hasGreatest ? greatest->second.second.umbraRadius.data() : nan, Unit::eUnit::Rad, umbraUnit));
        for (int j = 0; j < kPhases; ++j) {
            // A phase that did not occur, such as totality in a partial eclipse, has no entry and
            // gives NaN minutes rather than a duration of zero. The cast needs the phase values 0
            // to 2 to follow the order of the duration columns.
            const auto phase = eclipse.phaseDurations.find(static_cast<LunarEclipsePhase>(j));
            const double minutes = phase != eclipse.phaseDurations.end() ? phase->second.data() : nan;
            durations[static_cast<std::size_t>(j)].emplace_back(
                std::in_place_type<ElapsedTime<double>>,
                ElapsedTime<double>(ElapsedTime<double>::value_type(minutes), UnitElapsedTime(Unit::eUnit::Minute)));
        }
        for (int k = 0; k < kContacts; ++k) {
            const auto event = static_cast<LunarEclipseEvent>(k);
            const auto elevation = sighting.elevations.find(event);
            // A contact that did not take place gets 0, the same flag as a contact with the Moon
            // below the horizon; its date column tells them apart.
            const bool seen = eclipse.events.count(event) != 0 && elevation != sighting.elevations.end();
            flags[static_cast<std::size_t>(k)].push_back(intCell(seen ? contactVisibility(elevation->second) : 0));
        }
        // The interval can show a Moon that was up just between two contacts, which the contact
        // flags alone would miss.
        if (sighting.interval) {
            visibility.push_back(intCell(intervalVisibility(*sighting.interval)));
        } else {
            // Without an interval the eclipse counts as visible if at least one of its contacts
            // was; with no contacts the flag stays 0.
            int seen = 0;
            for (const auto& [event, elevation] : sighting.elevations)
                if (eclipse.events.count(event) != 0)
                    seen = std::max(seen, contactVisibility(elevation));
            visibility.push_back(intCell(seen));
        }
    }
    // From here the order of the calls fixes the column numbers, so it must follow defaultUnits
    // and defaultNames.
    result.emplaceBackString(types, rows.indexes());
    result.emplaceBackScalar<double>(magnitudes, rows.indexes());
    result.emplaceBackAngle(penumbraRadii, penumbraUnit, rows.indexes());
    result.emplaceBackAngle(umbraRadii, umbraUnit, rows.indexes());
    for (std::vector<ResultCell>& cells : durations)
        result.emplaceBackElapsedTime(cells, Unit::eUnit::Minute, rows.indexes());
    for (int k = 0; k < kContacts; ++k) {
        rows.appendDateColumn(result, static_cast<std::size_t>(k));
        result.emplaceBackScalar<int>(flags[static_cast<std::size_t>(k)], rows.indexes());
    }
    result.emplaceBackScalar<int>(visibility, rows.indexes());
}

} // namespace ambrix::tablegenerator
