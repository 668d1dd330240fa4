// The TDB date at which the ephemeris provider is asked for a TT or TDB date,
// and the calling thread's memo of the provider's last answers.
#pragma once

#include "base/evaluationmemo.h"
#include "base/frame.h"
#include "base/observer.h"
#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "timescale/julianday.h"
#include "timescale/ttmtdbmodels.h"
#include "units/quantity.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace ambrix {

// A TDB date as it stands; a TT date less the models' geocentric TT-TDB.
template <class T, class TS>
JulianDay<T, TDB> providerDateOf(JulianDay<T, TS> date, const AppliedModel& models)
{
    static_assert(std::is_same_v<TS, TT> || std::is_same_v<TS, TDB>);
    if constexpr (std::is_same_v<TS, TT>) {
        const ScalarQuantity<T, Second> ttMinusTdb = models.getSafeGeocentricTTmTDB().template compute<T>(date);
        return JulianDay<T, TDB>((date - ttMinusTdb).data(), TDB());
    } else {
        return date;
    }
}

// Three components of a provider's answer (a position or a velocity).
struct ProviderAnswer {
    double x, y, z;
};

// A thread's memo of one kind of the provider's answers (positions or
// velocities) over the solutions of one date (a lunar eclipse's Moon and Sun
// seen from the Earth and the Earth seen from the Moon and the Sun ask about
// twenty positions, some of them in several solutions): 64 sets of two
// entries chosen by a hash of the key, so that a look-up reads one set however
// many answers are kept, a new answer taking the place of its set's older
// one. An entry whose provider name is 0 is empty (a key is looked up only
// with a name).
class ProviderAnswerTable {
public:
    // The key's words: the date's fraction, the date's day, the body, the
    // centre's body, the provider's name.
    using Key = std::array<std::uint64_t, 5>;

    const ProviderAnswer* find(const Key& key) const
    {
        const Set& set = sets_[setOf(key)];
        for (const Entry& entry : set.ways)
            if (sameKey(entry.key, key))
                return &entry.value;
        return nullptr;
    }

    void store(const Key& key, const ProviderAnswer& value)
    {
        Set& set = sets_[setOf(key)];
        set.ways[1] = set.ways[0];
        set.ways[0] = Entry{key, value};
    }

    static constexpr std::size_t kSets = 64;

    // The set of a key: the high bits of a product of the date's fraction
    // and day (the words that tell apart the dates of one search) and the
    // body and centre (the bodies of one date).
    static std::size_t setOf(const Key& key)
    {
        const std::uint64_t mixed = key[0] ^ (key[1] << 1) ^ (key[2] << 40) ^ (key[3] << 52);
        return static_cast<std::size_t>((mixed * 0x9e3779b97f4a7c15u) >> 58);
    }

private:
    // Key equality word by word (the array's operator== calls memcmp, a call
    // per look-up on the position road).
    static bool sameKey(const Key& a, const Key& b)
    {
        return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (a[4] ^ b[4])) == 0;
    }

    struct Entry {
        Key key;
        ProviderAnswer value;
    };
    struct Set {
        std::array<Entry, 2> ways;
    };
    std::array<Set, kSets> sets_{};
};
static_assert(ProviderAnswerTable::kSets == std::size_t{1} << (64 - 58));

// read() (the provider's answer for body relative to centre at date) through
// table while the memos and their rings are on, the provider names its answers
// (getPositionsMemoId, which names the velocities of the same files too) and
// the centre's axes are the barycentric ones; read() itself otherwise.
template <class Read>
ProviderAnswer memoisedProviderAnswer(ProviderAnswerTable& table, PosEphProvider& provider,
                                      const JulianDay<double, TDB>& date, NaifIdBody body, const Observer& centre,
                                      Read read)
{
    const std::uint64_t id = isEvaluationMemoEnabled() ? provider.getPositionsMemoId() : 0;
    if (id == 0 || !isEvaluationMemoRingsEnabled() || !(centre.getFrame() == Frame(BCRF{})))
        return read();
    const auto code = [](NaifIdBody b) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(b.getCode())); };
    const ProviderAnswerTable::Key key{memoBits(date.date2()), memoBits(date.date1()), code(body),
                                       code(centre.getPlace().getNaifIdBody()), id};
    if (const ProviderAnswer* found = table.find(key))
        return *found;
    const ProviderAnswer value = read();
    table.store(key, value);
    return value;
}

} // namespace ambrix
