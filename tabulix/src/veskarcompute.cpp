// States and orientation angles of a VESKAR/DE ephemeris: validation of the target
// and centre, NAIF codes, combination of the stored quantities (the Earth and the Moon
// from the Earth-Moon barycentre, the geocentric Moon and the Earth-Moon mass ratio),
// sub-interval selection, Chebyshev evaluation and unit conversion.
#include "veskar.h"

#include "chebyshev.h"
#include "errorreport.h"

#include <cmath>

namespace tabulix_impl {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// The largest magnitude of a stored coefficient, in the file's units. Positions in
// the solar system stay below 1e12 km, angles below 1e7 rad and time-scale
// differences below 1e4 s; the coefficients of a record of random bytes reach 1e308
// and are refused rather than carried into states and dates.
constexpr double kMaxCoefficient = 1e20;

// Slots of the quantities beyond the bodies.
constexpr int kSlotNutations = 13;
// These slots are the library target numbers 14 to 17 less one, which is how
// tabulix_veskar_compute_unit_oldid forms them. They are not indexes into data.slots: the
// nutations, slot 13 here, are stored in data.slots[11].
constexpr int kSlotLibrations = 14;
constexpr int kSlotTTmTDB = 15;
constexpr int kSlotTCGmTCB = 16;

int fileTimeUnit(const VeskarData& data)
{
    return data.timeDay ? TABULIX_UNIT_DAY : TABULIX_UNIT_SEC;
}

// The triplet, components and units of a slot, refusing a quantity the file lacks.
struct SlotLayout {
    // Points into the VeskarData it was made from, so a layout must not outlive that data.
    const Triplet* triplet;
    int components;
    int units;
};

// Fills layout only on success. Messages print slot + 1 because callers know the library number,
// not the slot.
int tabulix_interpol_PV_planet_check(const VeskarData& data, int slot, SlotLayout& layout)
{
    const auto used = [](const Triplet& t) { return t.count > 0 && t.subintervals > 0; };
    if (slot >= 0 && slot <= 10) {
        if (!used(data.slots[slot])) {
            tabulix_fatalerror("The ephemeris file doesn't contain coefficients for the object %d.\n", slot + 1);
            return 0;
        }
        layout = {&data.slots[slot], data.reader.components,
                  (data.coeffAU ? TABULIX_UNIT_AU : TABULIX_UNIT_KM) | fileTimeUnit(data)};
        return 1;
    }
    switch (slot) {
    case kSlotNutations:
        if (!data.hasNutations) {
            tabulix_fatalerror(" The file doesn't have IAU 1980 nutations angles.\n");
            return 0;
        }
        // Nutations have two components, whatever the component count of the bodies in the same
        // record.
        layout = {&data.slots[11], 2, TABULIX_UNIT_RAD | fileTimeUnit(data)};
        return 1;
    case kSlotLibrations:
        if (!used(data.librations)) {
            tabulix_fatalerror(" The file doesn't have lunar librations.\n");
            return 0;
        }
        layout = {&data.librations, data.reader.components, TABULIX_UNIT_RAD | fileTimeUnit(data)};
        return 1;
    case kSlotTTmTDB:
    case kSlotTCGmTCB: {
        const bool tdb = slot == kSlotTTmTDB;
        if (!data.hasTimeScale) {
            tabulix_fatalerror(tdb ? " The file doesn't have TT-TDB data.\n"
                                   : " The file doesn't have TCG-TCB data.\n");
            return 0;
        }
        // A file carries a single time-scale quantity, and timeScale tells which of the two it is.
        // Asking a TCB file for TT-TDB must therefore fail, even though coefficients are there.
        if (data.timeScale != (tdb ? 0 : 1)) {
            tabulix_fatalerror(tdb ? " The file is not expressed in the TDB time scale.\n"
                                   : " The file is not expressed in the TCB time scale.\n");
            return 0;
        }
        // The second is the unit of the difference itself and says nothing about its rates, which
        // are taken per day of the time argument.
        layout = {&data.timeScaleTriplet, data.timeScaleComponents, TABULIX_UNIT_SEC};
        return 1;
    }
    default:
        tabulix_fatalerror("target=%d or center=%d is invalid\n", slot + 1, 0);
        return 0;
    }
}

// The record is found before the slot is checked, so a date that no record covers is reported
// ahead of a missing quantity.
int tabulix_interpol_PV_planet(VeskarData& data, double JD0, double time, int slot, int order, int& units,
                               stateType& state)
{
    const double date = JD0 + time;
    RecordCursor cursor = data.reader.current;
    if (!cursorHolds(cursor, date) && !tabulix_veskar_seekreadcoeff(data.reader, cursor, date))
        return 0;
    SlotLayout layout{};
    if (!tabulix_interpol_PV_planet_check(data, slot, layout))
        return 0;
    // Rates of a file in seconds are per second of the time argument; the bodies and
    // angles of such a file are differentiated per second too.
    const bool perSecond = !data.timeDay && slot != kSlotTTmTDB && slot != kSlotTCGmTCB;
    // Passing the path switches on the test for coefficients beyond kMaxCoefficient, and the path
    // then appears in its message.
    if (!tabulix_interpol_PV_an(data.reader, cursor, JD0, time, *layout.triplet, layout.components, order, perSecond,
                                state, data.path.c_str()))
        return 0;
    units = layout.units;
    return 1;
}

int tabulix_veskar_unit_convert(const VeskarData& data, stateType& state, int slot, int have, int want)
{
    // Equal masks need no work. Should want carry further bits, such as an orientation flag, the
    // code goes on, and the branches below change only the units that differ.
    if (have == want)
        return 1;
    if (slot == kSlotNutations || slot == kSlotLibrations) {
        if (!(want & TABULIX_UNIT_RAD)) {
            tabulix_fatalerror("Units for libration or nutations must be in radians\n");
            return 0;
        }
        if (!(have & TABULIX_UNIT_RAD)) {
            tabulix_fatalerror("Input units for libration or nutations must be in radians\n");
            return 0;
        }
        // Radians need no scaling, so only the time unit of the rates can change.
        return tabulix_unit_convert_quantities_time(state, have, want);
    }
    if (slot == kSlotTTmTDB || slot == kSlotTCGmTCB) {
        // For these two quantities the day or second asked for is the unit of the value. A TT-TDB
        // of 43.2 s asked for in days becomes 43.2 / 86400 = 0.0005.
        const bool wantDay = (want & TABULIX_UNIT_DAY) != 0;
        const bool wantSec = (want & TABULIX_UNIT_SEC) != 0;
        if (!wantDay && !wantSec) {
            reportMissingTimeUnit();
            return 0;
        }
        if (wantDay && wantSec) {
            tabulix_fatalerror("Units must include only one value : TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
            return 0;
        }
        // Only the difference itself changes unit; its rates stay as interpolated.
        for (double& value : state.v[0]) {
            if (wantDay && (have & TABULIX_UNIT_SEC))
                value /= kSecondsPerDay;
            else if (wantSec && (have & TABULIX_UNIT_DAY))
                value *= kSecondsPerDay;
        }
        return 1;
    }
    const bool wantAU = (want & TABULIX_UNIT_AU) != 0;
    const bool wantKm = (want & TABULIX_UNIT_KM) != 0;
    if (!wantAU && !wantKm) {
        tabulix_fatalerror("Units must include TABULIX_UNIT_AU or TABULIX_UNIT_KM \n");
        return 0;
    }
    if (wantAU && wantKm) {
        tabulix_fatalerror("Units must include only one value : TABULIX_UNIT_AU or TABULIX_UNIT_KM \n");
        return 0;
    }
    // data.AU is the number of kilometres in one au, so going to kilometres multiplies and going
    // to au divides. The length scale applies to the value and its rates alike; the time unit of
    // the rates follows separately.
    if (wantKm && (have & TABULIX_UNIT_AU))
        tabulix_stateType_mul_scale(state, data.AU);
    else if (wantAU && (have & TABULIX_UNIT_KM))
        tabulix_stateType_div_scale(state, data.AU);
    return tabulix_unit_convert_quantities_time(state, have, want);
}

// One quantity (slot) in the requested units.
int tabulix_veskar_interpol_PV(VeskarData& data, double JD0, double time, int slot, int flags, int order,
                               stateType& state)
{
    const double date = JD0 + time;
    // Both ends of the span are accepted. The test covers asteroids too, although they come from a
    // reader of their own.
    if (date < data.start || date > data.end) {
        tabulix_fatalerror("time %g isn't in the interval [%.16g , %.16g] \n", date, data.start, data.end);
        return 0;
    }
    int units = 0;
    // Asteroid targets start at 2000001, which arrives here as slot 2000000. Adding one gives back
    // the number that the asteroid search compares.
    if (slot < 2000000) {
        if (!tabulix_interpol_PV_planet(data, JD0, time, slot, order, units, state))
            return 0;
    } else if (!tabulix_interpol_PV_asteroid(data, JD0, time, slot + 1, units, order, state)) {
        return 0;
    }
    return tabulix_veskar_unit_convert(data, state, slot, units, flags);
}

// EMRAT / (1 + EMRAT) and 1 / (1 + EMRAT), taken at their first use in a query.
struct MassRatio {
    bool known = false;
    double moonFactor = 0.0;
    double earthFactor = 0.0;
};

int massRatio(const VeskarData& data, MassRatio& ratio)
{
    if (ratio.known)
        return 1;
    const double emrat = data.EMRAT;
    // Written as a negated comparison so that a NaN fails as well as zero and negative values.
    if (!(emrat > 0.0) || !std::isfinite(emrat)) {
        tabulix_fatalerror("Can't find the constant EMRAT\n");
        return 0;
    }
    // The two factors add up to 1. With EMRAT = 81.3 they are 81.3 / 82.3 = 0.98785 and 1 / 82.3 =
    // 0.01215.
    ratio.moonFactor = emrat / (1.0 + emrat);
    ratio.earthFactor = 1.0 / (1.0 + emrat);
    ratio.known = true;
    return 1;
}

// Target t relative to centre c (library numbers, already validated).
int tabulix_veskar_compute_unit_oldid(VeskarData& data, double JD0, double time, int t, int c, int flags, int order,
                                      double* PV)
{
    // A body relative to itself is zero in every order. Nothing is read, so neither the date nor
    // the presence of the body in the file is checked in this case.
    if (t == c) {
        tabulix_PV_set_0(PV, order);
        return 1;
    }
    // Slot 9 is the Moon relative to the Earth. It is fetched once, up front, and serves both as a
    // direct answer and as a correction to the Earth-Moon barycentre.
    stateType moon{};
    const bool needMoon = t == 10 || t == 3 || c == 10 || c == 3;
    if (needMoon && !tabulix_veskar_interpol_PV(data, JD0, time, 9, flags, order, moon))
        return 0;
    // The Earth-Moon pair is stored as such, so these two cases need neither the barycentre nor
    // EMRAT, and one is the negative of the other.
    if (c == 3 && t == 10) {
        tabulix_PV_set_stateType(PV, moon);
        return 1;
    }
    if (t == 3 && c == 10) {
        tabulix_PV_neg_stateType(PV, moon);
        return 1;
    }
    // Angles and time scales are quantities on their own: they are returned as interpolated,
    // without the sum of bodies below.
    if (t >= 14 && t <= 17 && c == 0) {
        stateType quantity;
        if (!tabulix_veskar_interpol_PV(data, JD0, time, t - 1, flags, order, quantity))
            return 0;
        tabulix_PV_set_stateType(PV, quantity);
        return 1;
    }
    // Records whether any stored quantity has entered the result, so that a pair made only of
    // origins can be refused at the end.
    bool interpolated = needMoon;
    MassRatio ratio;
    tabulix_PV_set_0(PV, order);
    // Moon (10), Earth (3) and Earth-Moon barycentre (13) all begin from slot 2. Numbers 12 and 0
    // give 11 and -1, which the tests below skip: they stand for an origin and add nothing.
    const auto bodySlot = [](int number) { return number == 10 || number == 13 ? 2 : number - 1; };

    const int targetSlot = bodySlot(t);
    if (targetSlot != 11 && targetSlot != -1) {
        stateType state;
        if (!tabulix_veskar_interpol_PV(data, JD0, time, targetSlot, flags, order, state))
            return 0;
        tabulix_PV_set_stateType(PV, state);
        interpolated = true;
    }
    // The Moon lies from the barycentre along the geocentric Moon vector by moonFactor, the Earth
    // the opposite way by earthFactor. For a Moon at 384400 km and EMRAT = 81.3 the Earth is
    // displaced by about 4671 km.
    if (t == 10) {
        if (!massRatio(data, ratio))
            return 0;
        tabulix_PV_fma_stateType(PV, ratio.moonFactor, moon);
    } else if (t == 3) {
        if (!massRatio(data, ratio))
            return 0;
        tabulix_PV_fms_stateType(PV, ratio.earthFactor, moon);
    }

    // The centre is subtracted, so its Moon terms take the opposite signs to those of the target.
    // Mars relative to the Earth is Mars - barycentre + earthFactor * moon. For target 13 and
    // centre 3 the barycentre cancels and only the Moon term remains.
    const int centreSlot = bodySlot(c);
    if (centreSlot != 11 && centreSlot != -1) {
        stateType state;
        if (!tabulix_veskar_interpol_PV(data, JD0, time, centreSlot, flags, order, state))
            return 0;
        tabulix_PV_sub_stateType(PV, state);
        interpolated = true;
    }
    if (c == 10) {
        if (!massRatio(data, ratio))
            return 0;
        tabulix_PV_fms_stateType(PV, ratio.moonFactor, moon);
    } else if (c == 3) {
        if (!massRatio(data, ratio))
            return 0;
        tabulix_PV_fma_stateType(PV, ratio.earthFactor, moon);
    }
    // Reached for target 12 with centre 0, or the reverse, where neither side has coefficients.
    if (!interpolated) {
        tabulix_fatalerror("target=%d or center=%d is invalid\n", t, c);
        return 0;
    }
    return 1;
}

void reportTarget(int target)
{
    tabulix_fatalerror("Target object %d is not available in the ephemeris file.\n", target);
}

void reportCentre(int centre)
{
    tabulix_fatalerror("Center object %d is not available in the ephemeris file.\n", centre);
}

// Valid numbers are 0 to 17 and those above 2000000, the asteroids. Whether the file holds the
// body is found out only when it is interpolated.
bool outsideNumbering(int number)
{
    return number < 0 || (number >= 18 && number <= 2000000);
}

} // namespace

int tabulix_unit_convert_quantities_time(stateType& state, int have, int want)
{
    const bool wantDay = (want & TABULIX_UNIT_DAY) != 0;
    const bool wantSec = (want & TABULIX_UNIT_SEC) != 0;
    if (wantDay == wantSec) {
        reportMissingTimeUnit();
        return 0;
    }
    // The value itself is untouched and only the rates scale: 1 km/s becomes 86400 km/day. Nothing
    // changes when have already uses the wanted unit.
    if (wantDay && (have & TABULIX_UNIT_SEC))
        tabulix_stateType_mul_time(state, kSecondsPerDay);
    else if (wantSec && (have & TABULIX_UNIT_DAY))
        tabulix_stateType_div_time(state, kSecondsPerDay);
    return 1;
}

// NAIF 3 is the Earth-Moon barycentre and 399 the Earth, hence 13 and 3. The codes from 1000000000
// on must stay explicit cases, or the default would take them for asteroids. No code leads to 14
// or 15, as angles are asked for through tabulix_veskar_orient_unit. Failure is -1, since 0 is a
// valid result.
int tabulix_veskar_convertid_spiceid2old_id(int code)
{
    switch (code) {
    case 0: return 12;
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: return code;
    case 3: return 13;
    case 10: return 11;
    case 301: return 10;
    case 399: return 3;
    case 1000000000: return 0;
    case 1000000001: return 16;
    case 1000000002: return 17;
    default: return code >= 2000001 ? code : -1;
    }
}

int tabulix_interpol_PV_an(RecordReader& reader, const RecordCursor& cursor, double JD0, double JD1,
                           const Triplet& triplet, int components, int order, bool timeInSeconds, stateType& state,
                           const char* path)
{
    // The two date parts and the record's first date are split into whole and
    // fractional days; the whole days are combined exactly.
    const double i0 = std::trunc(JD0), f0 = JD0 - i0;
    // Julian dates are large, so subtracting whole days from whole days first keeps the fraction
    // of the day from losing digits in a sum such as JD0 + JD1.
    const double i1 = std::trunc(JD1), f1 = JD1 - i1;
    const double iF = std::trunc(cursor.first), fF = cursor.first - iF;
    const int s = triplet.subintervals;
    const int n = triplet.count;
    const double length = cursor.length;
    double x0, x1;
    int k = 0;
    if (s == 1) {
        x0 = (i0 + i1 - iF) / length;
        x1 = (f0 + f1 - fF) / length;
    } else {
        const double date = JD0 + JD1;
        const double sub = length / s;
        // The comparison is strict, so a date on the border of two sub-intervals belongs to the
        // earlier one, at x = 1. The start of the record leaves k at 0, at x = -1.
        for (int j = s - 1; j >= 1; --j)
            if (cursor.first + j * sub < date) {
                k = j;
                break;
            }
        // Example: first = 2451536.5, length = 32, s = 2, JD0 = 2451560, JD1 = 0.25. Then sub = 16
        // and k = 1, x0 = 24 / 16 = 1.5, x1 = -0.25 / 16 - 1 = -1.015625, and x = 2 * 0.484375 - 1
        // = -0.03125.
        x0 = (i0 + i1 - iF) / sub;
        x1 = (f0 + f1 - fF) / sub - k;
    }
    const double x = 2.0 * (x0 + x1) - 1.0;
    // This is dx/dt, which turns derivatives in x into rates: a sub-interval of 16 days covers x
    // from -1 to 1, so the scale is 0.125 per day.
    double scale = 2.0 * s / length;
    if (timeInSeconds)
        scale /= kSecondsPerDay;
    // The position is 1-based, and each sub-interval stores the n coefficients of all components
    // together. With position 3, three components, n = 13 and k = 1 the offset is 2 + 39 = 41.
    const std::int64_t offset = (triplet.position - 1) + static_cast<std::int64_t>(components) * k * n;
    // Must come before the coefficients are touched: after a jump the buffer holds only some
    // chunks of the record, and the others do not yet belong to it.
    if (!tabulix_veskar_loadcoeff(reader, cursor, offset, static_cast<std::int64_t>(components) * n, JD0 + JD1))
        return 0;
    const double* coeffs = cursor.record + offset;
    // Infinite and NaN coefficients are passed over here on purpose; they make the state
    // non-finite and are reported after the evaluation.
    if (path != nullptr)
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(components) * n; ++i)
            if (std::fabs(coeffs[i]) > kMaxCoefficient && std::isfinite(coeffs[i])) {
                tabulix_fatalerror("Read a bad block [%.16g , %.16g ] (record %lld) in the ephemeris file '%s' at "
                                   "the time %g: the coefficient %g is out of range\n",
                                   cursor.first, cursor.last, static_cast<long long>(cursor.index + 1), path,
                                   JD0 + JD1, coeffs[i]);
                return 0;
            }
    tabulix_interpol_PV_lowlevel(state, coeffs, x, scale, n, components, order);
    // A record whose coefficients are not finite is a bad block, not a state.
    for (int k = 0; k <= order; ++k)
        for (double v : state.v[k])
            if (!std::isfinite(v)) {
                reportBadBlock(cursor, JD0 + JD1);
                return 0;
            }
    return 1;
}

// Brings both numberings to library numbers and checks them before anything is read. Messages use
// the numbers the caller gave, not the converted ones.
int tabulix_veskar_compute_unit(VeskarData& data, double JD0, double time, int target, int centre, int flags, int order,
                                double* PV)
{
    int t = target, c = centre;
    if (flags & TABULIX_USE_NAIFID) {
        t = tabulix_veskar_convertid_spiceid2old_id(target);
        c = tabulix_veskar_convertid_spiceid2old_id(centre);
        if (t == -1) {
            reportTarget(target);
            return 0;
        }
        if (c == -1) {
            reportCentre(centre);
            return 0;
        }
        // From here on the numbers are the library's own. Clearing the bit also lets the flags
        // compare equal to the file's units, so the conversion can be skipped.
        flags &= ~TABULIX_USE_NAIFID;
    }
    if (outsideNumbering(t)) {
        reportTarget(target);
        return 0;
    }
    if (outsideNumbering(c)) {
        reportCentre(centre);
        return 0;
    }
    // In NAIF codes the centre required here is 1000000000, which has become 0 by now.
    if (t >= 14 && t <= 17 && c != 0) {
        tabulix_fatalerror("Center object should be 0 (instead of %d) for the given target %d.\n", centre, target);
        return 0;
    }
    // Angles and time-scale differences are no centres of a body's state.
    if (c >= 14 && c <= 17) {
        reportCentre(centre);
        return 0;
    }
    return tabulix_veskar_compute_unit_oldid(data, JD0, time, t, c, flags, order, PV);
}

int tabulix_veskar_orient_unit(VeskarData& data, double JD0, double time, int target, int flags, int order, double* PV)
{
    // Without a kind the Euler angles are meant. With both kinds set, kind equals neither
    // constant, so the request falls through to the error for an unsupported orientation.
    int kind = flags & (TABULIX_ORIENT_EULER | TABULIX_ORIENT_NUTATION);
    if (kind == 0) {
        flags |= TABULIX_ORIENT_EULER;
        kind = TABULIX_ORIENT_EULER;
    }
    // Only one body is accepted per kind: the Moon for Euler angles (301, or 15 in library
    // numbers) and the Earth for nutations (399, or 14).
    const bool naif = (flags & TABULIX_USE_NAIFID) != 0;
    int quantity = 0;
    if (kind == TABULIX_ORIENT_EULER && target == (naif ? 301 : 15))
        quantity = 15;
    else if (kind == TABULIX_ORIENT_NUTATION && target == (naif ? 399 : 14))
        quantity = 14;
    if (quantity == 0) {
        if (kind & TABULIX_ORIENT_NUTATION)
            tabulix_fatalerror("Orientation for the target object %d is not supported : Nutation angles.\n", target);
        else
            tabulix_fatalerror("Orientation for the target object %d is not supported.\n", target);
        return 0;
    }
    // Goes past the checks of tabulix_veskar_compute_unit, as the quantity is 14 or 15 and the
    // centre is 0, a pair already known to be valid.
    return tabulix_veskar_compute_unit_oldid(data, JD0, time, quantity, 0, flags & ~TABULIX_USE_NAIFID, order, PV);
}

void reportMissingTimeUnit()
{
    tabulix_fatalerror("Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
}

int checkFiniteDate(double JD0, double time)
{
    // The sum is tested too, because two finite parts can overflow together: 1e308 + 1e308 is
    // infinite.
    if (!std::isfinite(JD0) || !std::isfinite(time) || !std::isfinite(JD0 + time)) {
        tabulix_fatalerror("The date (%g , %g) is not a finite number.\n", JD0, time);
        return 0;
    }
    return 1;
}

int checkOrder(int order)
{
    // The order is the highest derivative, not a count: tabulix_interpol_PV_an walks state.v from
    // 0 up to and including it.
    if (order < 0 || order > 3) {
        tabulix_fatalerror("The derivative order %d isn't supported (0 to 3).\n", order);
        return 0;
    }
    return 1;
}

} // namespace tabulix_impl
