/*
 * Finds the contact dates of one eclipse from its date of greatest phase. The BesselPlaneEclipse
 * methods at the end wrap their own computeElements in a BesselContactSearch and forward to it.
 * There getEvent builds one table before and one after the greatest phase, chooses a contact
 * function by event code, brackets its sign change in the table and refines the bracket. The
 * contact functions share one sign rule, negative inside the contact and positive outside, and
 * both the tabulation and the bracketing rest on it.
 */
#include "astro/solareclipse/besselplanecontacts.h"

#include "astro/solareclipse/solareclipse.h"
#include "phenomena/searcheventlocalzero.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace ambrix {

namespace internal {

namespace {

using Date = BesselContactSearch::Date;
using E = EclipseEvent;

// "Earlier" by whole days first, then by fractions.
bool isEarlier(const Date& a, const Date& b)
{
    const auto& pa = a.data();
    const auto& pb = b.data();
    return pa[0] != pb[0] ? pa[0] < pb[0] : pa[1] < pb[1];
}

} // namespace

// Zero where the penumbra touches the target's outline from outside. On a spherical target with l1
// = 0.55 that is an axis distance of 1.55 target radii.
double BesselContactSearch::penumbralExternal(const TableEntry& entry)
{
    const auto& [t, e, a] = entry;
    return BesselPlaneEclipse::evalDiscrimantContact(e, a, e.l1);
}

// The negated radius moves the contact inside the outline: with l1 = 0.55 on a sphere the zero
// lies at 1 - 0.55 = 0.45 radii.
double BesselContactSearch::penumbralInternal(const TableEntry& entry)
{
    const auto& [t, e, a] = entry;
    return BesselPlaneEclipse::evalDiscrimantContact(e, a, -e.l1);
}

// l2 changes sign when the vertex of the umbral cone crosses the fundamental plane. The contact
// depends on the radius alone, hence the absolute value.
double BesselContactSearch::umbralExternal(const TableEntry& entry)
{
    const auto& [t, e, a] = entry;
    return BesselPlaneEclipse::evalDiscrimantContact(e, a, std::abs(e.l2));
}

double BesselContactSearch::umbralInternal(const TableEntry& entry)
{
    const auto& [t, e, a] = entry;
    return BesselPlaneEclipse::evalDiscrimantContact(e, a, -std::abs(e.l2));
}

// Zero when the shadow axis itself meets the outline. Dividing y by rho1 stretches the flattened
// outline into the unit circle.
double BesselContactSearch::central(const TableEntry& entry)
{
    const auto& [t, e, a] = entry;
    const double yScaled = e.y / a.rho1;
    return e.x * e.x + yScaled * yScaled - 1;
}

std::vector<BesselContactSearch::Contact> BesselContactSearch::getEvent(Date t,
                                                                       ScalarQuantity<double, Second> precision,
                                                                       const std::vector<EclipseEvent>& codes) const
{
    const auto [e, a] = elementsAt(t);
    // Written as a negated comparison so that a value that is not a number also ends here. Without
    // a penumbra on the target at t nothing is returned, not even Greatest.
    if (!(penumbralExternal({t, e, a}) < 0))
        return {};
    // Both tables are bounded by the outer penumbral contact, the widest of the contacts, so the
    // same two tables can bracket the inner ones too.
    const Table before = findLimitEvent(t, ScalarQuantity<double, Minute>(-1.0, Minute()), penumbralExternal);
    const Table after = findLimitEvent(t, ScalarQuantity<double, Minute>(1.0, Minute()), penumbralExternal);
    const std::map<E, ContactFunction> mapBeforeFEval{
        {E::P1, penumbralExternal}, {E::U1, umbralExternal}, {E::C1, central},
        {E::U2, umbralInternal},    {E::P2, penumbralInternal}};
    const std::map<E, ContactFunction> mapAfterFEval{
        {E::P3, penumbralInternal}, {E::U3, umbralInternal}, {E::C2, central},
        {E::U4, umbralExternal},    {E::P4, penumbralExternal}};

    std::vector<Contact> found;
    // The result follows the order of codes, not of dates. A contact that does not occur is left
    // out, and a code in neither map throws.
    for (const E code : codes) {
        if (code == E::Greatest) {
            found.emplace_back(t, code);
            continue;
        }
        std::optional<Date> r;
        if (const auto b = mapBeforeFEval.find(code); b != mapBeforeFEval.end())
            r = findSingleEvent(t, code, before, b->second, precision);
        else if (const auto f = mapAfterFEval.find(code); f != mapAfterFEval.end())
            r = findSingleEvent(t, code, after, f->second, precision);
        else
            throw std::logic_error("EclipseEvent is missing in mapBeforeFEval or mapAfterFEval");
        if (r)
            found.emplace_back(*r, code);
    }
    return found;
}

BesselContactSearch::Table BesselContactSearch::findLimitEvent(Date t0, ScalarQuantity<double, Minute> step,
                                                              const ContactFunction& f) const
{
    const ScalarQuantity<double, Day> stepDays(step.data() / 1440.0, Day());
    Table table;
    Date t = t0;
    for (;;) {
        const auto [e, a] = elementsAt(t);
        table.emplace_back(t, e, a);
        const double g = f(table.back());
        t = t + stepDays;
        // The entry that ends the table is already stored, so a normal table closes with its first
        // positive value. The size test allows t0 and 14400 further entries, 14401 in all.
        if (g > 0 || !std::isfinite(g) || table.size() > kMaxSteps)
            break;
    }
    return table;
}

std::optional<Date> BesselContactSearch::findSingleEvent(Date t, EclipseEvent code, const Table& table,
                                                         const ContactFunction& f,
                                                         ScalarQuantity<double, Second> precision) const
{
    // Scans from the far end towards the greatest phase for the outermost negative entry. Values
    // -3, -1, 2, 5 give found = 1, and the bracket is entries 1 and 2. If nothing is negative the
    // contact does not occur, as for the umbra in a partial eclipse.
    std::size_t k = table.size();
    while (k > 0 && !(f(table[k - 1]) < 0))
        --k;
    if (k == 0)
        return std::nullopt;
    const std::size_t found = k - 1;
    // A table stopped short (a value that is not a number, or ten days)
    // brackets nothing beyond its last entry.
    const bool closed = penumbralExternal(table.back()) > 0;
    // The function is still negative at the table's end. In a table that stopped short the contact
    // is simply unknown; in one the penumbra has left, an inner contact still open contradicts the
    // geometry and throws.
    if (found + 1 == table.size()) {
        if (!closed)
            return std::nullopt;
        throw std::logic_error("Event of the eclipse is before the last element");
    }
    const double vFound = f(table[found]);
    const double vNext = f(table[found + 1]);
    if (!std::isfinite(vNext))
        return std::nullopt;
    if (vFound * vNext > 0)
        throw std::logic_error("Event of the eclipse is not between the given timeslice");
    const Date& a = std::get<0>(table[found]);
    const Date& b = std::get<0>(table[found + 1]);
    // The table before the greatest phase runs backwards in time, so its outer entry is the
    // earlier one. The refinement needs start before end for a positive step.
    return isEarlier(a, b) ? findAccuratelySingleEvent(t, code, a, b, f, precision)
                           : findAccuratelySingleEvent(t, code, b, a, f, precision);
}

std::optional<Date> BesselContactSearch::findAccuratelySingleEvent(Date t, EclipseEvent code, Date start, Date end,
                                                                   const ContactFunction& f,
                                                                   ScalarQuantity<double, Second> precision) const
{
    using Search = SearchEventLocalZero<double, EclipseEvent, double, Contact, ScalarQuantity<double, Day>, Date>;
    const std::function<double(Date)> value = [&](Date u) {
        const auto [e, a] = elementsAt(u);
        return f({u, e, a});
    };
    const std::function<Contact(Date, EclipseEvent, double)> toResult = &BesselPlaneEclipse::convToResult;
    const std::function<double(double)> toFloat = Search::Functions::defaultConvertToFloat;
    const std::function<int(double, double)> check = &BesselPlaneEclipse::checkSolution;
    Search search(std::nullopt, ScalarQuantity<double, Day>(precision.data() / 86400.0, Day()));
    // A quarter of the bracket, so a one-minute bracket is scanned in steps of 15 seconds.
    const ScalarQuantity<double, Day> step((end - start).data() * 0.25, Day());
    search.findSequential(code, start, end, step, ScalarQuantity<double, Day>(0.0, Day()),
                          Search::Functions{value, toResult, toFloat, check});
    const auto& roots = search.getResult();
    if (roots.empty())
        return std::nullopt;
    // Several roots can lie in one bracket; the one nearest the greatest phase is returned, and on
    // a tie the first listed.
    const auto distance = [&](const Contact& c) { return std::abs((std::get<0>(c) - t).data()); };
    const Contact* best = &roots.front();
    for (const Contact& c : roots)
        if (distance(c) < distance(*best))
            best = &c;
    return std::get<0>(*best);
}

} // namespace internal

namespace {

// The search keeps a reference to geometry, so it must not outlive it. The callers below use it as
// a temporary within one call.
internal::BesselContactSearch contactSearchOf(const BesselPlaneEclipse& geometry)
{
    return internal::BesselContactSearch([&geometry](BesselPlaneEclipse::Date u) { return geometry.computeElements(u); });
}

} // namespace

std::vector<BesselPlaneEclipse::Contact> BesselPlaneEclipse::getEvent(Date t, ScalarQuantity<double, Second> precision,
                                                                     const std::vector<EclipseEvent>& codes) const
{
    return contactSearchOf(*this).getEvent(t, precision, codes);
}

BesselPlaneEclipse::Table BesselPlaneEclipse::findLimitEvent(Date t0, ScalarQuantity<double, Minute> step,
                                                            const ContactFunction& f) const
{
    return contactSearchOf(*this).findLimitEvent(t0, step, f);
}

std::optional<BesselPlaneEclipse::Date> BesselPlaneEclipse::findSingleEvent(Date t, EclipseEvent code,
                                                                           const Table& table,
                                                                           const ContactFunction& f,
                                                                           ScalarQuantity<double, Second> precision) const
{
    return contactSearchOf(*this).findSingleEvent(t, code, table, f, precision);
}

std::optional<BesselPlaneEclipse::Date>
BesselPlaneEclipse::findAccuratelySingleEvent(Date t, EclipseEvent code, Date start, Date end, const ContactFunction& f,
                                              ScalarQuantity<double, Second> precision) const
{
    return contactSearchOf(*this).findAccuratelySingleEvent(t, code, start, end, f, precision);
}

// The zero search also passes the function's value at the root, which a contact does not record.
BesselPlaneEclipse::Contact BesselPlaneEclipse::convToResult(Date t, EclipseEvent code, double) { return {t, code}; }

} // namespace ambrix
