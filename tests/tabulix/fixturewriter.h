// Test-only writer of small VESKAR and DE ephemeris files whose coefficients encode
// known cubic polynomials, so that position, velocity, acceleration and jerk are known
// exactly at every date.
//
// Every quantity q (body slot, nutations, librations, time-scale difference, asteroid,
// angular momentum) and component j holds p(u) = c0 + c1 u + c2 u^2 + c3 u^3 with
// u = date - referenceDate (days), in the file's units. On each sub-interval [a, b]
// the writer expands p in x = 2 (t - a) / (b - a) - 1 and stores its Chebyshev
// coefficients (degree 3 at most, the higher ones 0). Velocity series (records of six
// components) hold p' (per day), or p' / 86400 in a file whose time unit is the second.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tabulixtest {

// Identifiers of the encoded quantities.
constexpr int kQuantityNutations = 11;
constexpr int kQuantityLibrations = 12;
constexpr int kQuantityTimeScale = 13;
constexpr int kQuantityAsteroid = 100;  // + index in the asteroid list
constexpr int kQuantityAngularMomentum = 200;  // + body slot

struct FixtureSpec {
    bool veskar = false;
    bool swapped = false;       // written in the byte order opposite to the machine's
    int denum = 430;            // DE kind only
    double start = 2451536.5;
    double step = 32.0;         // days per record
    int records = 3;
    double AU = 149597870.7;
    double EMRAT = 81.3005690699;
    std::vector<std::pair<std::string, double>> constants;  // VESKAR: UNITE, FORMAT... are added from below
    int count = 8;              // coefficients per component
    int subintervals[11] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 4, 2};  // body slots 0 to 10
    bool bodyPresent[11] = {true, true, true, true, true, true, true, true, true, true, true};
    bool nutations = true;      // DE kind only
    int nutationSubintervals = 4;
    bool librations = true;
    int librationSubintervals = 4;
    bool timeScale = false;     // TT-TDB (or TCG-TCB) block
    int timeScaleSubintervals = 2;
    bool thirteenth = false;    // DE kind only: a quantity the library only counts
    // VESKAR kind only.
    int components = 6;         // 6 (position and velocity series) or 3
    int unite = 0;              // 0 AU and days, 1 km and days, 2 km and seconds
    bool writeUnite = true;
    int timesc = 0;             // 0 TDB, 1 TCB
    std::vector<int> asteroids; // asteroid numbers (an empty list with asteroidBlock gives A = 0)
    bool asteroidBlock = false;
    int asteroidKind = 1;
    bool angularMomentumBlock = false;
    int angularMomentumComponents = 3;
    bool angularMomentumBodies[11] = {true, true, true, true, true, true, true, true, true, true, true};
    bool writeFormat = true;
    int extraConstantsForDE = 0;  // DE kind: constants beyond the 400 names of the header
};

// Where the writer put things (byte offsets into the file), for corrupting tests.
struct FixtureLayout {
    std::int64_t R = 0;                 // record length in doubles
    std::int64_t asteroidInfoRecord = 0;  // 1-based main record numbers
    std::int64_t angularMomentumInfoRecord = 0;
    std::int64_t fileSize = 0;
};

struct Fixture {
    std::string bytes;
    FixtureLayout layout;
};

Fixture writeFixture(const FixtureSpec& spec);

// The reference date of the polynomials of a fixture (the middle of its span).
double referenceDate(const FixtureSpec& spec);

// Derivative 'derivative' (0 to 3) per day of the polynomial of quantity q, component
// j, at the date JD0 + time, computed in long double from the two date parts.
long double polyValue(const FixtureSpec& spec, int quantity, int component, int derivative, double JD0, double time);

// Writes a 4-byte integer or an 8-byte double into the bytes of a fixture at a byte
// offset, in the fixture's byte order.
void patchInt32(std::string& bytes, std::size_t offset, std::int32_t value, bool swapped);
void patchDouble(std::string& bytes, std::size_t offset, double value, bool swapped);

} // namespace tabulixtest
