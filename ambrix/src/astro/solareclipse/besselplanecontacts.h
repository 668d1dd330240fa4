// The minute-tabulation contact search on the fundamental plane: from a date
// of greatest phase the elements are tabulated every minute outward (before
// and after) until the penumbra has left the target; each contact is the
// last table step across which its function turns from negative to not
// negative, refined there by the zero search. The elements come from a
// function of the date, so that BesselPlaneEclipse and tests on given
// geometry share the search.
//
// A table also stops at a value of the penumbral function that is not a
// number (degenerate elements) and after ten days of minutes (a penumbra
// that never leaves the target); a contact not bracketed in such a table is
// absent.
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix::internal {

class BesselContactSearch {
public:
    using Date = BesselPlaneEclipse::Date;
    using Table = BesselPlaneEclipse::Table;
    using TableEntry = BesselPlaneEclipse::TableEntry;
    using ContactFunction = BesselPlaneEclipse::ContactFunction;
    using Contact = BesselPlaneEclipse::Contact;
    using ElementsAt = std::function<std::tuple<BesselPlaneEclipse::BesselianElements,
                                                BesselPlaneEclipse::AuxiliaryElements>(Date)>;

    // The longest table: ten days of one-minute steps after its first entry.
    static constexpr std::size_t kMaxSteps = 14400;

    explicit BesselContactSearch(ElementsAt elementsAt) : elementsAt(std::move(elementsAt)) {}

    // As BesselPlaneEclipse::getEvent and its helpers.
    std::vector<Contact> getEvent(Date t, ScalarQuantity<double, Second> precision,
                                  const std::vector<EclipseEvent>& codes) const;
    Table findLimitEvent(Date t0, ScalarQuantity<double, Minute> step, const ContactFunction& f) const;
    std::optional<Date> findSingleEvent(Date t, EclipseEvent code, const Table& table, const ContactFunction& f,
                                        ScalarQuantity<double, Second> precision) const;
    std::optional<Date> findAccuratelySingleEvent(Date t, EclipseEvent code, Date start, Date end,
                                                  const ContactFunction& f,
                                                  ScalarQuantity<double, Second> precision) const;

    // The five contact functions of a table entry.
    static double penumbralExternal(const TableEntry& entry);
    static double penumbralInternal(const TableEntry& entry);
    static double umbralExternal(const TableEntry& entry);
    static double umbralInternal(const TableEntry& entry);
    static double central(const TableEntry& entry);

private:
    ElementsAt elementsAt;
};

} // namespace ambrix::internal
