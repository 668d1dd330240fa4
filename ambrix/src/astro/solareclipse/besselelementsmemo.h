// The Besselian elements of the dates of one eclipse, each computed once
// (BesselElementsMemo).
//
// The contact functions of one Earth-wide eclipse sample the same dates: the
// five functions of one side of the greatest phase share their window, their
// 0.02-day grid and the dates of their derivatives, and a contact's ground
// point is asked at the date its refinement ended on. A date's elements are
// those of the geometry (computeShadowElements, computeElements) whichever
// function asks first, so the results are those without the memo bit for
// bit. With the eclipse searches' shortcuts off (astro/eclipseshortcuts.h)
// the memo computes every date in full.
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace ambrix::internal {

// The elements of the dates of one eclipse, shared by its contact threads
// (one lock; a date two threads ask at once may be computed twice, with the
// same bits). Lives for one candidate of a search.
class BesselElementsMemo {
public:
    using Date = BesselPlaneEclipse::Date;
    using Elements = std::tuple<BesselPlaneEclipse::BesselianElements, BesselPlaneEclipse::AuxiliaryElements>;

    explicit BesselElementsMemo(const BesselPlaneEclipse& geometry) : geometry_(geometry) {}
    BesselElementsMemo(const BesselElementsMemo&) = delete;
    BesselElementsMemo& operator=(const BesselElementsMemo&) = delete;

    // geometry.computeShadowElements(t) (mu NaN), bit for bit.
    Elements shadow(Date t);
    // geometry.computeElements(t) (with mu), bit for bit: mu is added to the
    // stored elements of t from their axis direction.
    Elements full(Date t);
    const BesselPlaneEclipse& geometry() const { return geometry_; }

private:
    using Key = std::array<std::uint64_t, 2>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        BesselPlaneEclipse::BesselianElements elements; // mu NaN
        BesselPlaneEclipse::AuxiliaryElements auxiliary;
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> axis;
        bool hasMu = false;
        double mu = 0;
    };
    static Key keyOf(const Date& t);
    // The entry of t, computed and stored when missing.
    Entry entry(const Date& t);

    const BesselPlaneEclipse& geometry_;
    std::mutex mutex_;
    std::unordered_map<Key, Entry, KeyHash> known_;
};

} // namespace ambrix::internal
