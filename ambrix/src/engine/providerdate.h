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

// One kind of answer's memo: the provider's name for its answers, the date's
// two parts, the body and the centre's body.
using ProviderAnswerMemo = EvaluationMemo<std::array<std::uint64_t, 5>, ProviderAnswer>;

// read() (the provider's answer for body relative to centre at date) through
// memo while the provider names its answers (getPositionsMemoId, which names
// the velocities of the same files too) and the centre's axes are the
// barycentric ones; read() itself otherwise.
template <class Read>
ProviderAnswer memoisedProviderAnswer(ProviderAnswerMemo& memo, PosEphProvider& provider,
                                      const JulianDay<double, TDB>& date, NaifIdBody body, const Observer& centre,
                                      Read read)
{
    const std::uint64_t id = isEvaluationMemoEnabled() ? provider.getPositionsMemoId() : 0;
    const auto code = [](NaifIdBody b) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(b.getCode())); };
    return memoised(memo, id != 0 && centre.getFrame() == Frame(BCRF{}),
                    {id, memoBits(date.date1()), memoBits(date.date2()), code(body),
                     code(centre.getPlace().getNaifIdBody())},
                    read);
}

} // namespace ambrix
