// The airless positions shared by the rise/set and transit searches
// (phenomena/risesettransitshare.h).
#include "phenomena/risesettransitshare.h"

#include "engine/modelfamilies.h"
#include "frames/modelfamilies.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/splitrange.h"
#include "timescale/modelfamilies.h"
#include "units/convertunitdyntostatic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

namespace ambrix {

namespace {

// Each thread has its own pointer, null until a Scope is made on that thread, so a share installed
// by one thread is not seen by the workers it starts; each of them needs a Scope of its own.
thread_local AirlessPositionShare* installed = nullptr;

double radiansOf(const Angle<double>& angle)
{
    double value = 0;
    Radian tag;
    convertUnitDynToStatic<double, Radian>(value, tag, angle.getValue(), angle.getUnit());
    return value;
}

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, while a NaN equals another with
// the same bits.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Two angle values given as decimal numbers, to the bit (a sexagesimal value is
// taken as different).
template <class Value>
bool sameDecimal(const Value& a, const Value& b)
{
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    return x != nullptr && y != nullptr && sameBits(*x, *y);
}

// Whether two places are the same to the bit: body and observatory codes by
// value, celestiodetic places by their components, units and ellipsoid; any
// other kind of place is taken as different (nothing is shared).
bool samePlace(const Place& a, const Place& b)
{
    if (a.index() != b.index())
        return false;
    switch (a.index()) {
    case 0:
    case 1:
        return a == b;
    case 2: {
        using Geodetic = PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>;
        const Geodetic& x = std::get<2>(a.getPlace());
        const Geodetic& y = std::get<2>(b.getPlace());
        return sameDecimal(x.cvalue<0>(), y.cvalue<0>()) && sameDecimal(x.cvalue<1>(), y.cvalue<1>()) &&
               sameBits(x.cvalue<2>(), y.cvalue<2>()) && x.cunit<0>().getUnit() == y.cunit<0>().getUnit() &&
               x.cunit<1>().getUnit() == y.cunit<1>().getUnit() && x.cunit<2>().getUnit() == y.cunit<2>().getUnit() &&
               sameBits(x.ellipsoid.equatorialRadius.data(), y.ellipsoid.equatorialRadius.data()) &&
               sameBits(x.ellipsoid.flattening, y.ellipsoid.flattening) &&
               std::strcmp(x.ellipsoid.getName(), y.ellipsoid.getName()) == 0 &&
               x.ellipsoid.body.getCode() == y.ellipsoid.body.getCode();
    }
    default:
        return false;
    }
}

} // namespace

AirlessPositionShare::AirlessPositionShare(const Place& place, const Observer& observer, const AppliedModel& airless)
    : place_(place), observer_(observer), models_(positionModelsOf(airless)),
      chains_(std::make_unique<std::atomic<Node*>[]>(kChains)), slabs_(std::make_unique<std::atomic<Node*>[]>(kSlabs))
{
    // Relaxed stores are enough here, since no other thread can reach the object while it is being
    // built.
    for (std::size_t c = 0; c < kChains; ++c)
        chains_[c].store(nullptr, std::memory_order_relaxed);
    for (std::size_t k = 0; k < kSlabs; ++k)
        slabs_[k].store(nullptr, std::memory_order_relaxed);
}

// The list is compared element by element with the one kept in models_, so its order must stay
// fixed. Models are told apart by address: two objects with equal settings count as different. The
// raw pointers do not keep the models alive.
std::vector<const void*> AirlessPositionShare::positionModelsOf(const AppliedModel& airless)
{
    // Every family a position may read; the rise/set and transit models (and
    // refraction, which an airless set holds none of) left out.
    return {airless.lightTimeTravel.get(),
            airless.lightDeflection.get(),
            airless.properDirection.get(),
            airless.refraction.get(),
            airless.find<GeocentricTTmTDBModel>(),
            airless.find<TAImUTCModel>(),
            airless.find<UT1mTTModel>(),
            airless.find<TimeZoneModel>(),
            airless.find<OrientationBody>(),
            airless.find<EquationOfTime>(),
            airless.find<SubObserverPointModel>(),
            airless.find<SubSolarPointModel>(),
            airless.find<AirMass>(),
            airless.find<Scattering>(),
            airless.find<Visibility>(),
            airless.find<HeliacalRiseSet>()};
}

// Place, observer's place, observer's frame and models must all agree, because a node's key holds
// the date alone; positions for any other input would be taken for this one's.
bool AirlessPositionShare::serves(const Place& place, const Observer& observer, const AppliedModel& airless) const
{
    return samePlace(place, place_) && samePlace(observer.getPlace(), observer_.getPlace()) &&
           observer.getFrame() == observer_.getFrame() && positionModelsOf(airless) == models_;
}

// The key is the bits of both date parts, not the instant they add up to. The pairs (2451545.0,
// 0.5) and (2451545.5, 0.0) name the same moment but give two keys, so a date split differently is
// simply not found.
AirlessPositionShare::Key AirlessPositionShare::keyOf(const Time& date)
{
    return {std::bit_cast<std::uint64_t>(date.date1()), std::bit_cast<std::uint64_t>(date.date2())};
}

std::size_t AirlessPositionShare::KeyHash::operator()(const Key& key) const noexcept
{
    // The shifts and multiplications bring the high bits of both parts down, so that the remainder
    // by kChains taken by the callers depends on the whole key.
    std::uint64_t h = key[0] * 0x9e3779b97f4a7c15u ^ (key[1] + 0x632be59bd9b4e019u);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9u;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// The slabs own the nodes and the chains merely link them, so freeing the slabs frees everything,
// nodes that never got into a chain included. A slab never made is null, which delete[] accepts.
// No thread may still be using the share.
AirlessPositionShare::~AirlessPositionShare()
{
    for (std::size_t k = 0; k < kSlabs; ++k)
        delete[] slabs_[k].load(std::memory_order_relaxed);
}

AirlessPositionShare::Node* AirlessPositionShare::newNode()
{
    // The counter gives each caller an index of its own, so two threads never get the same node.
    // Index kSlab, for example, is place 0 of slab 1. Nodes are not handed back, and once all are
    // taken the caller gets null.
    const std::size_t taken = nodesTaken_.fetch_add(1, std::memory_order_relaxed);
    if (taken >= kSlabs * kSlab)
        return nullptr;
    std::atomic<Node*>& slot = slabs_[taken / kSlab];
    // The acquire pairs with the release of the exchange below, so a thread that sees the slab
    // also sees its nodes constructed.
    Node* slab = slot.load(std::memory_order_acquire);
    if (slab == nullptr) {
        // The first thread to need the slab makes it; another that made one
        // at the same moment frees its own and takes the one published.
        Node* const made = new Node[kSlab];
        // On failure the exchange puts the published pointer into slab, which is why the losing
        // thread can delete its own and go on to the return.
        if (slot.compare_exchange_strong(slab, made, std::memory_order_acq_rel, std::memory_order_acquire))
            slab = made;
        else
            delete[] made;
    }
    return slab + taken % kSlab;
}

// Looks from head up to, but not including, end. No lock is needed: a node's key and next are set
// before it is linked and stay unchanged afterwards, and nodes are not unlinked.
AirlessPositionShare::Node* AirlessPositionShare::findNode(const Key& key, Node* head, const Node* end)
{
    for (Node* node = head; node != end; node = node->next)
        if (node->key == key)
            return node;
    return nullptr;
}

namespace {

// The states of a node's part.
constexpr std::uint8_t kEmpty = 0, kWriting = 1, kReady = 2;

// Copies a part of a node that is ready.
template <class Part>
bool readPart(const std::atomic<std::uint8_t>& state, const Part& part, Part& out)
{
    // The acquire pairs with the release store of kReady in writePart, so the copy below sees the
    // whole part. While the state is empty or writing, out is left untouched.
    if (state.load(std::memory_order_acquire) != kReady)
        return false;
    out = part;
    return true;
}

// Writes a part of a node unless another thread has claimed it.
template <class Part>
void writePart(std::atomic<std::uint8_t>& state, Part& part, const Part& value)
{
    std::uint8_t empty = kEmpty;
    // The plain load comes first to spare the costlier exchange when the part is already taken.
    // The exchange lets one thread through; the state then goes from empty to writing to ready and
    // never back, so a ready part can be copied without a lock. A later value is dropped.
    if (state.load(std::memory_order_relaxed) != kEmpty ||
        !state.compare_exchange_strong(empty, kWriting, std::memory_order_acquire, std::memory_order_relaxed))
        return;
    part = value;
    state.store(kReady, std::memory_order_release);
}

} // namespace

// Each part has a state of its own, so a node stored with a Cartesian vector alone can gain its
// other parts from a later sample.
void AirlessPositionShare::complete(Node& node, const Sample& sample)
{
    if (sample.hasCartesian)
        writePart(node.cartesianState, node.cartesian, sample.cartesian);
    if (sample.hasAzEl)
        writePart(node.azElState, node.azEl, sample.azEl);
    if (sample.hasAstrometric)
        writePart(node.astrometricState, node.astrometric, sample.astrometric);
}

// True means that the date has a node, not that any part is there: another thread may still be
// writing. The caller must look at the three flags. On false, sample is unchanged.
bool AirlessPositionShare::find(const Time& date, Sample& sample) const
{
    const Key key = keyOf(date);
    const Node* node = findNode(key, chains_[KeyHash()(key) % kChains].load(std::memory_order_acquire));
    if (node == nullptr)
        return false;
    Sample kept;
    kept.hasCartesian = readPart(node->cartesianState, node->cartesian, kept.cartesian);
    kept.hasAzEl = readPart(node->azElState, node->azEl, kept.azEl);
    kept.hasAstrometric = readPart(node->astrometricState, node->astrometric, kept.astrometric);
    sample = kept;
    return true;
}

// Adds the sample to the date's node, or links a new node at the head of the chain. When there is
// no room left the sample is silently not kept, so callers cannot count on finding it later.
void AirlessPositionShare::store(const Time& date, const Sample& sample)
{
    const Key key = keyOf(date);
    std::atomic<Node*>& chain = chains_[KeyHash()(key) % kChains];
    Node* head = chain.load(std::memory_order_acquire);
    if (Node* kept = findNode(key, head)) {
        complete(*kept, sample);
        return;
    }
    // Tested after the search, so a full share still completes the dates it has. Several threads
    // may pass together and take size_ a little over kCapacity; the firm limit is the one in
    // newNode.
    if (size_.load(std::memory_order_relaxed) >= kCapacity)
        return;
    Node* const node = newNode();
    if (node == nullptr)
        return;
    // Until the exchange below succeeds no other thread knows this node. Its release makes the
    // key, the parts and next visible to those who read the chain.
    node->key = key;
    complete(*node, sample);
    for (;;) {
        // Set again on every try, since a failed exchange loads the current head into head.
        node->next = head;
        // Marks how far the chain has been searched, so that only nodes linked in front of it are
        // looked at next. If the weak exchange fails for no reason, head equals seen and that
        // search is empty.
        Node* const seen = head;
        if (chain.compare_exchange_weak(head, node, std::memory_order_release, std::memory_order_acquire)) {
            size_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        // Nodes added since: one of them may be this date's.
        if (Node* kept = findNode(key, head, seen)) {
            // The node taken for this call stays unlinked in its slab until the share is
            // destroyed.
            complete(*kept, sample);
            return;
        }
    }
}

AirlessPositionShare::AzEl AirlessPositionShare::azElOf(const PosCartesian<double, Km>& cartesian, const Frame& frame)
{
    // Ambrix::getPos's conversion of its observed vector to this form.
    const Pos<double> azEl = Pos<double>(cartesian, frame).convertToAzEl({Unit::eUnit::Rad, Unit::eUnit::Rad});
    const auto& form = std::get<Pos<double>::AzEl>(azEl.getPos());
    return AzEl(radiansOf(form.getFirstAngle()), radiansOf(form.getSecondAngle()));
}

bool AirlessPositionShare::Dates::contains(const Time& date) const
{
    // The keys are ordered by bits, not by time, so the search must use the same ordering as the
    // sort in chunk. The bounds spare it for parts that cannot hold the date.
    const Key key = keyOf(date);
    for (const Part& part : parts_)
        if (!(date < part.first) && !(part.last < date) &&
            std::binary_search(part.keys.begin(), part.keys.end(), key))
            return true;
    return false;
}

void AirlessPositionShare::Dates::add(Part& part, const Time& date, double h)
{
    const Time before = date + ScalarQuantity<double, Day>(-h, Day());
    const Time after = date + ScalarQuantity<double, Day>(h, Day());
    for (const Time& t : {date, before, after}) {
        part.keys.push_back(keyOf(t));
        // The bounds take in every date kept (a date that compares with none,
        // not a number, is never left out by them).
        if (t < part.first)
            part.first = t;
        if (part.last < t)
            part.last = t;
    }
}

AirlessPositionShare::Dates::Part AirlessPositionShare::Dates::chunk(const Time& a, const Time& b, double stepDays)
{
    Part part;
    part.first = a;
    part.last = a;
    // The three dates of each grid date.
    const double grid = ((b.date2() - a.date2()) + (b.date1() - a.date1())) / stepDays;
    // The range test keeps a NaN or huge quotient away from the integer cast; the vector then just
    // grows as needed.
    if (grid > 0 && grid < 1e7)
        part.keys.reserve(3 * (static_cast<std::size_t>(grid) + 2));
    const ScalarQuantity<double, Day> step(stepDays, Day());
    const double h = stepDays / 100.0;
    Time current = a;
    add(part, current, h);
    // Steps are added one to the next, as rounding decides the key's bits; a + n * step could give
    // other keys. The last step is cut to end on b. stepDays must be positive or the loop would
    // not get there.
    while (current < b) {
        Time next = current + step;
        if (next > b)
            next = b;
        add(part, next, h);
        current = next;
    }
    // Sorted for the binary search in contains.
    std::sort(part.keys.begin(), part.keys.end());
    part.keys.erase(std::unique(part.keys.begin(), part.keys.end()), part.keys.end());
    return part;
}

AirlessPositionShare::Dates AirlessPositionShare::chunkGrid(const Time& a, const Time& b, double stepDays)
{
    Dates dates;
    dates.parts_.push_back(Dates::chunk(a, b, stepDays));
    return dates;
}

AirlessPositionShare::Dates AirlessPositionShare::searchGrid(const Time& t0, const Time& t1, double stepDays,
                                                             double shortestChunkDays)
{
    // The chunks of forDateChunks, each on its own (a pool's start costs more
    // than the few thousand dates).
    Dates dates;
    // The grid starts anew at each chunk's first date, so the chunk length has to be the one used
    // by the search whose dates are to be recognised.
    for (const auto& [a, b] : searchChunks(t0, t1, shortestChunkDays))
        dates.parts_.push_back(Dates::chunk(a, b, stepDays));
    return dates;
}

// Takes only a Cartesian position already in kilometres; for any other form or unit it returns
// false and leaves out as it was.
bool AirlessPositionShare::cartesianOf(const Pos<double>& pos, PosCartesian<double, Km>& out)
{
    if (pos.getPos().index() != 0)
        return false;
    const Pos<double>::Cartesian& form = std::get<0>(pos.getPos());
    if (form.getUnit().getUnit() != Unit::eUnit::Km)
        return false;
    out = pos.getCartesianKm();
    return true;
}

// Keeps the pointer it replaces, so scopes can be nested: the inner share serves until its scope
// ends, then the outer one again. A scope must end on the thread that made it, in reverse order,
// and the share must outlive it.
AirlessPositionShare::Scope::Scope(AirlessPositionShare& share) : previous_(std::exchange(installed, &share)) {}

AirlessPositionShare::Scope::~Scope() { installed = previous_; }

// Null both when this thread has no share installed and when the installed one was made for other
// inputs.
AirlessPositionShare* AirlessPositionShare::current(const Place& place, const Observer& observer,
                                                    const AppliedModel& airless)
{
    return installed != nullptr && installed->serves(place, observer, airless) ? installed : nullptr;
}

} // namespace ambrix
