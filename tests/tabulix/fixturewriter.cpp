/*
 * Builds a whole ephemeris file in memory from a FixtureSpec, with coefficients computed from
 * cubic polynomials that tests can evaluate independently. writeFixture first assigns word
 * positions to the quantities, which fixes the record length R; the header, the constants, the
 * data records and the optional VESKAR blocks then take their offsets from R. writeRecords turns
 * the polynomials into Chebyshev series, and polyValue evaluates the same polynomials directly, so
 * both must keep using polynomial() and referenceDate(). The output goes through a growing byte
 * buffer that applies the chosen byte order to numbers.
 */
#include "fixturewriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tabulixtest {
namespace {

// Coefficients by ascending power of u, in days from the reference date.
struct Poly {
    long double c[4];
};

long double unitScale(const FixtureSpec& spec, int quantity)
{
    // Bodies and asteroids of a file in kilometres get kilometre-like magnitudes.
    const bool body = quantity < kQuantityNutations || (quantity >= kQuantityAsteroid && quantity < kQuantityAngularMomentum);
    return spec.veskar && spec.unite != 0 && body ? 1e8L : 1.0L;
}

Poly polynomial(const FixtureSpec& spec, int q, int j)
{
    // The constant term differs for each quantity and component of one scale, and the signs vary
    // with j, so a mixed-up slot or axis shows in the value. For q = 2, j = 1 and s = 1: c0 =
    // 0.83, c1 = -0.009, c2 = 2e-5, c3 = 6e-7.
    const long double s = unitScale(spec, q);
    Poly p;
    p.c[0] = s * (0.5L + 0.13L * q + 0.07L * j);
    p.c[1] = s * 0.003L * (1 + q % 5) * (j % 2 ? -1 : 1);
    p.c[2] = s * 1e-5L * (1 + j);
    p.c[3] = s * 2e-7L * (1 + q % 3) * (j == 2 ? -1 : 1);
    return p;
}

Poly derivative(const Poly& p)
{
    // Differentiating shifts the coefficients down one power, so a cubic can go through this
    // repeatedly and ends at zero after four passes.
    return Poly{{p.c[1], 2 * p.c[2], 3 * p.c[3], 0.0L}};
}

// Chebyshev coefficients of p on [a, b] (u = t - tref), degree 3 at most.
void chebyshev(const Poly& p, long double a, long double b, long double tref, int count, double* out)
{
    // beta is the half-length of the interval and alpha its midpoint relative to tref, so u =
    // alpha + beta x with x from -1 to 1.
    const long double beta = (b - a) / 2;
    const long double alpha = a + beta - tref;
    // p(alpha + beta x) = d0 + d1 x + d2 x^2 + d3 x^3
    long double d[4] = {0, 0, 0, 0};
    const long double binom[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    // Binomial expansion of each c[k] (alpha + beta x)^k. When the interval is centred on tref
    // alpha is 0, and the terms with m = k rely on pow(0, 0) being 1.
    for (int k = 0; k < 4; ++k)
        for (int m = 0; m <= k; ++m)
            d[m] += p.c[k] * binom[k][m] * std::pow(alpha, static_cast<long double>(k - m)) *
                    std::pow(beta, static_cast<long double>(m));
    // Uses x^2 = (T0 + T2) / 2 and x^3 = (3 T1 + T3) / 4. For p = u^2 on 32 days centred on tref,
    // d[2] = 256, which gives 128 for both T0 and T2.
    const long double t[4] = {d[0] + d[2] / 2, d[1] + 3 * d[3] / 4, d[2] / 2, d[3] / 4};
    // A count below 4 drops the upper terms, and the stored series then no longer equals the
    // cubic.
    for (int i = 0; i < count; ++i)
        out[i] = i < 4 ? static_cast<double>(t[i]) : 0.0;
}

// File image that grows on demand: writes may come in any order, and gaps read as zero bytes. Byte
// order affects the numbers, not the text.
class Bytes {
public:
    explicit Bytes(bool swapped) : swapped_(swapped) {}
    void ensure(std::size_t size)
    {
        if (data_.size() < size)
            data_.resize(size, '\0');
    }
    void i32(std::size_t offset, std::int32_t value)
    {
        ensure(offset + 4);
        patchInt32(data_, offset, value, swapped_);
    }
    void f64(std::size_t offset, double value)
    {
        ensure(offset + 8);
        patchDouble(data_, offset, value, swapped_);
    }
    void text(std::size_t offset, const std::string& text, std::size_t width)
    {
        // Text fields have a fixed width: shorter strings are padded with blanks and longer ones
        // cut.
        ensure(offset + width);
        for (std::size_t i = 0; i < width; ++i)
            data_[offset + i] = i < text.size() ? text[i] : ' ';
    }
    std::string& data() { return data_; }

private:
    bool swapped_;
    std::string data_;
};

// Place of one quantity in a data record. The position counts doubles from 1, and words 1 and 2
// hold the record's dates, so the first item starts at 3.
struct Item {
    int quantity;
    int position;  // 1-based
    int count;
    int subintervals;
    int components;
};

// Writes the coefficient records of the items: records of recordLength doubles from
// byte offset 'offset'.
void writeRecords(Bytes& out, const FixtureSpec& spec, const std::vector<Item>& items, std::int64_t offset,
                  std::int64_t recordLength, bool secondsVelocity)
{
    const long double tref = referenceDate(spec);
    std::vector<double> coeffs(static_cast<std::size_t>(spec.count));
    for (int r = 0; r < spec.records; ++r) {
        const std::int64_t base = offset + static_cast<std::int64_t>(r) * 8 * recordLength;
        const long double first = spec.start + static_cast<long double>(r) * spec.step;
        const long double last = first + spec.step;
        out.f64(base, static_cast<double>(first));
        out.f64(base + 8, static_cast<double>(last));
        // Extends the image to the full record, so words that no item covers stay zero.
        out.ensure(static_cast<std::size_t>(base + 8 * recordLength));
        for (const Item& item : items) {
            const long double sub = (last - first) / item.subintervals;
            // Coefficients run by sub-interval, then component, then degree. Position 3 gives word
            // 2, hence byte 16 of the record, just after the two dates.
            std::int64_t word = item.position - 1;
            for (int k = 0; k < item.subintervals; ++k) {
                const long double a = first + k * sub;
                for (int j = 0; j < item.components; ++j) {
                    Poly p;
                    // Components 3 to 5 of a six-component item are the derivatives of components
                    // 0 to 2, expanded as series of their own.
                    if (item.components == 6 && j >= 3) {
                        p = derivative(polynomial(spec, item.quantity, j - 3));
                        if (secondsVelocity)
                            for (long double& c : p.c)
                                c /= 86400.0L;
                    } else {
                        p = polynomial(spec, item.quantity, j);
                    }
                    chebyshev(p, a, a + sub, tref, item.count, coeffs.data());
                    for (int i = 0; i < item.count; ++i)
                        out.f64(base + 8 * (word++), coeffs[i]);
                }
            }
        }
    }
}

} // namespace

double referenceDate(const FixtureSpec& spec)
{
    // With the default spec this is 2451536.5 + 0.5 * 3 * 32 = 2451584.5. Keeping u small around
    // the middle limits the size of the higher powers.
    return spec.start + 0.5 * spec.records * spec.step;
}

long double polyValue(const FixtureSpec& spec, int quantity, int component, int derivativeOrder, double JD0,
                      double time)
{
    Poly p = polynomial(spec, quantity, component);
    for (int k = 0; k < derivativeOrder; ++k)
        p = derivative(p);
    // The large dates are subtracted before time is added, so a small time part keeps its digits.
    const long double u = (static_cast<long double>(JD0) - referenceDate(spec)) + time;
    return ((p.c[3] * u + p.c[2]) * u + p.c[1]) * u + p.c[0];
}

void patchInt32(std::string& bytes, std::size_t offset, std::int32_t value, bool swapped)
{
    // The range offset to offset + 4 must already lie inside the string, as nothing is resized
    // here. memcpy allows unaligned offsets, which the header has.
    std::uint32_t u;
    std::memcpy(&u, &value, 4);
    if (swapped)
        u = __builtin_bswap32(u);
    std::memcpy(bytes.data() + offset, &u, 4);
}

void patchDouble(std::string& bytes, std::size_t offset, double value, bool swapped)
{
    // The bytes are reversed in an integer copy, because the reversed pattern is not a meaningful
    // double. As with patchInt32, the 8 bytes must already exist.
    std::uint64_t u;
    std::memcpy(&u, &value, 8);
    if (swapped)
        u = __builtin_bswap64(u);
    std::memcpy(bytes.data() + offset, &u, 8);
}

Fixture writeFixture(const FixtureSpec& spec)
{
    Bytes out(spec.swapped);
    const int bodyComponents = spec.veskar ? spec.components : 3;

    // Coefficient layout of a data record.
    std::vector<Item> items;
    // Next free word, counted from 1. The lambda records the position, count and sub-intervals for
    // the header and advances by the words used, so the order of the add calls is the order in the
    // record.
    int position = 3;
    int triplets[12][3] = {};
    auto add = [&](int quantity, int subintervals, int components, int* triplet) {
        items.push_back(Item{quantity, position, spec.count, subintervals, components});
        triplet[0] = position;
        triplet[1] = spec.count;
        triplet[2] = subintervals;
        position += spec.count * subintervals * components;
    };
    // An absent body takes no words and keeps a zero triplet in the header.
    for (int slot = 0; slot < 11; ++slot)
        if (spec.bodyPresent[slot])
            add(slot, spec.subintervals[slot], bodyComponents, triplets[slot]);
    if (!spec.veskar && spec.nutations)
        add(kQuantityNutations, spec.nutationSubintervals, 2, triplets[11]);
    int libration[3] = {};
    if (spec.librations)
        add(kQuantityLibrations, spec.librationSubintervals, bodyComponents, libration);
    int thirteenth[3] = {};
    if (!spec.veskar && spec.thirteenth) {
        // Counted in the record length only; its coefficients are zeros.
        thirteenth[0] = position;
        thirteenth[1] = 2;
        thirteenth[2] = 1;
        // The 6 words are 2 coefficients * 1 sub-interval * 3 components. No Item is added, so
        // writeRecords leaves them zero.
        position += 6;
    }
    int timeScale[3] = {};
    if (spec.timeScale)
        add(kQuantityTimeScale, spec.timeScaleSubintervals, spec.veskar ? bodyComponents : 1, timeScale);

    // Constants.
    std::vector<std::pair<std::string, double>> constants = spec.constants;
    if (spec.veskar) {
        if (spec.writeUnite)
            constants.emplace_back("UNITE", spec.unite);
        if (spec.writeFormat) {
            // One decimal digit per feature: three components with a time scale and no other block
            // give 11.
            const int format = (spec.components == 3 ? 1 : 0) + (spec.timeScale ? 10 : 0) +
                               (spec.asteroidBlock ? 100 : 0) + (spec.angularMomentumBlock ? 1000 : 0);
            constants.emplace_back("FORMAT", format);
        }
        constants.emplace_back("TIMESC", spec.timesc);
    } else {
        for (int i = 0; i < spec.extraConstantsForDE; ++i)
            constants.emplace_back("C" + std::to_string(i), 1000.0 + i);
    }
    const int N = static_cast<int>(constants.size());

    // The default DE spec uses 2 date words + 456 for bodies + 64 for nutations + 96 for
    // librations, so R = 618.
    std::int64_t R = position - 1;
    // After the common 2856 bytes, VESKAR has R and one triplet (16 bytes); DE has the names
    // beyond 400 at 6 bytes each, then two triplets (24 bytes).
    const std::int64_t headerBytes =
        spec.veskar ? 2856 + 16 : 2856 + (N > 400 ? 6 * (N - 400) : 0) + 24;
    // A VESKAR record is widened to hold its header, at least 359 doubles, whereas a DE layout
    // that is too short is rejected below.
    if (spec.veskar)
        R = std::max<std::int64_t>(R, (headerBytes + 7) / 8);
    if (8 * R < headerBytes || R < N)
        throw std::logic_error("fixture: the header does not fit in one record");

    // Header record.
    out.text(0, "Fixture ephemeris written by the tabulix tests", 84);
    out.text(84, "", 84);
    out.text(168, "", 84);
    for (int i = 0; i < 400; ++i)
        out.text(252 + 6 * i, i < N ? constants[i].first : "", 6);
    // The 400 names of 6 bytes end at 252 + 2400 = 2652, so the doubles from here on are not
    // 8-byte aligned.
    out.f64(2652, spec.start);
    out.f64(2660, spec.start + spec.records * spec.step);
    out.f64(2668, spec.step);
    out.i32(2676, N);
    out.f64(2680, spec.AU);
    out.f64(2688, spec.EMRAT);
    for (int slot = 0; slot < 12; ++slot)
        for (int k = 0; k < 3; ++k)
            out.i32(2696 + 12 * slot + 4 * k, triplets[slot][k]);
    out.i32(2840, spec.veskar ? 100 : spec.denum);
    for (int k = 0; k < 3; ++k)
        out.i32(2844 + 4 * k, libration[k]);
    if (spec.veskar) {
        out.i32(2856, static_cast<std::int32_t>(R));
        for (int k = 0; k < 3; ++k)
            out.i32(2860 + 4 * k, timeScale[k]);
    } else {
        // The extra names push the triplets back: with N = 405 they take 30 bytes, and the
        // triplets start at 2886 and 2898.
        std::size_t offset = 2856;
        for (int i = 400; i < N; ++i, offset += 6)
            out.text(offset, constants[i].first, 6);
        for (int k = 0; k < 3; ++k)
            out.i32(offset + 4 * k, thirteenth[k]);
        for (int k = 0; k < 3; ++k)
            out.i32(offset + 12 + 4 * k, timeScale[k]);
    }
    // Constant record.
    for (int i = 0; i < N; ++i)
        out.f64(8 * R + 8 * i, constants[i].second);
    out.ensure(static_cast<std::size_t>(16 * R));

    const bool secondsVelocity = spec.veskar && spec.unite == 2;
    writeRecords(out, spec, items, 16 * R, R, secondsVelocity);

    Fixture fixture;
    fixture.layout.R = R;
    // First free main record, counted from 1: the header and constants are records 1 and 2, and
    // the data records start at 3. Record B begins at byte (B - 1) * 8 R.
    std::int64_t B = 3 + spec.records;
    if (spec.veskar && spec.asteroidBlock) {
        const int A = static_cast<int>(spec.asteroids.size());
        std::vector<Item> asteroidItems;
        int word = 3;
        for (int i = 0; i < A; ++i) {
            asteroidItems.push_back(Item{kQuantityAsteroid + i, word, spec.count, 2, bodyComponents});
            word += spec.count * 2 * bodyComponents;
        }
        // Rounded up to whole main records, since the block is addressed by record number. With R
        // = 1106, four asteroids of 96 words need 386 words and so one record; an empty list also
        // gives 1.
        const std::int64_t length = (word - 1 + R - 1) / R;  // main records per asteroid record
        const std::int64_t firstCoefficientRecord = B + 4;
        const std::int64_t next = firstCoefficientRecord + spec.records * length;
        const std::int64_t info = (B - 1) * 8 * R;
        fixture.layout.asteroidInfoRecord = B;
        // Record numbers here count from 1. The first word links to the angular momentum block,
        // which starts at next, or is 0 when there is none.
        const std::int32_t words[12] = {static_cast<std::int32_t>(spec.angularMomentumBlock ? next : 0), 0, A,
                                        spec.asteroidKind, static_cast<std::int32_t>(B + 1), 0,
                                        static_cast<std::int32_t>(B + 2), 0, static_cast<std::int32_t>(B + 3), 0,
                                        static_cast<std::int32_t>(firstCoefficientRecord),
                                        static_cast<std::int32_t>(length)};
        for (int k = 0; k < 12; ++k)
            out.i32(info + 4 * k, words[k]);
        // The numbers, values and triplets get one main record each, B + 1 to B + 3, so the list
        // must be short enough for 12 bytes per asteroid to fit in 8 R.
        for (int i = 0; i < A; ++i) {
            out.i32(B * 8 * R + 4 * i, spec.asteroids[i]);
            out.f64((B + 1) * 8 * R + 8 * i, 1e-10 * (i + 1));
            out.i32((B + 2) * 8 * R + 12 * i, asteroidItems[i].position);
            out.i32((B + 2) * 8 * R + 12 * i + 4, spec.count);
            out.i32((B + 2) * 8 * R + 12 * i + 8, 2);
        }
        out.ensure(static_cast<std::size_t>((B + 3) * 8 * R));
        writeRecords(out, spec, asteroidItems, (firstCoefficientRecord - 1) * 8 * R, length * R, false);
        // The angular momentum block must start exactly where the link in the asteroid information
        // record points.
        B = next;
    }
    if (spec.veskar && spec.angularMomentumBlock) {
        fixture.layout.angularMomentumInfoRecord = B;
        std::vector<Item> pamItems;
        std::int32_t triplet[12][3] = {};
        int word = 3;
        for (int slot = 0; slot < 11; ++slot) {
            if (!spec.angularMomentumBodies[slot])
                continue;
            pamItems.push_back(Item{kQuantityAngularMomentum + slot, word, spec.count, 1, spec.angularMomentumComponents});
            triplet[slot][0] = word;
            triplet[slot][1] = spec.count;
            triplet[slot][2] = 1;
            word += spec.count * spec.angularMomentumComponents;
        }
        const std::int64_t info = (B - 1) * 8 * R;
        out.i32(info, 0);
        out.i32(info + 4, 1);
        out.i32(info + 8, spec.angularMomentumComponents);
        out.i32(info + 12, static_cast<std::int32_t>(B + 1));
        // Slot 11 has no body and stays zero. The 36 integers fill bytes 16 to 159, which puts the
        // record length at 160.
        for (int slot = 0; slot < 12; ++slot)
            for (int k = 0; k < 3; ++k)
                out.i32(info + 16 + 12 * slot + 4 * k, triplet[slot][k]);
        out.i32(info + 160, word - 1);
        out.ensure(static_cast<std::size_t>(B * 8 * R));
        // These records are packed at word - 1 doubles instead of being rounded up to a multiple
        // of R, so the file may end inside a main record.
        writeRecords(out, spec, pamItems, B * 8 * R, word - 1, false);
    }
    // The library reads 18496 bytes to recognise a file.
    out.ensure(18496);
    // Moving empties the builder, so this must follow the last write; the size is then taken from
    // the moved string.
    fixture.bytes = std::move(out.data());
    fixture.layout.fileSize = static_cast<std::int64_t>(fixture.bytes.size());
    return fixture;
}

} // namespace tabulixtest
