/*
 * Answers requests for the elements of a date from one table keyed by the two parts of the date.
 * Both kinds of request go through entry, which looks up and stores under the lock but computes
 * outside it, so threads do not wait for each other's computations. full adds mu on first need,
 * from the axis direction kept in the entry. With the shortcuts off, requests go straight to the
 * geometry and the table is not touched.
 */
#include "astro/solareclipse/besselelementsmemo.h"

#include "astro/eclipseshortcuts.h"
#include "base/evaluationmemo.h"

namespace ambrix::internal {

std::size_t BesselElementsMemo::KeyHash::operator()(const Key& key) const
{
    // The splitmix64 finaliser over the two words of the date.
    std::uint64_t h = key[0] ^ (key[1] * 0x9e3779b97f4a7c15u);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9u;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebu;
    h ^= h >> 31;
    return static_cast<std::size_t>(h);
}

BesselElementsMemo::Key BesselElementsMemo::keyOf(const Date& t) { return {memoBits(t.date1()), memoBits(t.date2())}; }

BesselElementsMemo::Entry BesselElementsMemo::entry(const Date& t)
{
    const Key key = keyOf(t);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = known_.find(key);
        if (found != known_.end())
            return found->second;
    }
    Entry computed;
    std::tie(computed.elements, computed.axis) = geometry_.computeBesselianElementsAndAxis(t);
    computed.auxiliary = geometry_.computeAuxiliaryElements(computed.elements);
    const std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an entry stored meanwhile by another thread in place and returns that one, so
    // a mu already added to it is not lost.
    return known_.emplace(key, computed).first->second;
}

BesselElementsMemo::Elements BesselElementsMemo::shadow(Date t)
{
    if (!isEclipseSearchShortcuts())
        return geometry_.computeShadowElements(t);
    const Entry e = entry(t);
    return {e.elements, e.auxiliary};
}

BesselElementsMemo::Elements BesselElementsMemo::full(Date t)
{
    if (!isEclipseSearchShortcuts())
        return geometry_.computeElements(t);
    Entry e = entry(t);
    if (!e.hasMu) {
        e.mu = geometry_.computeBesselianElementsMu(t, e.axis).data();
        e.hasMu = true;
        const std::lock_guard<std::mutex> lock(mutex_);
        // The entry exists by now, since entry stored it. Only the mu fields are written, under
        // the lock, while e is a private copy.
        Entry& stored = known_[keyOf(t)];
        stored.mu = e.mu;
        stored.hasMu = true;
    }
    Elements result{e.elements, e.auxiliary};
    std::get<0>(result).mu = e.mu;
    return result;
}

} // namespace ambrix::internal
