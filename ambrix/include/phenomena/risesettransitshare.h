// The airless positions that the rise/set and transit searches of one place
// seen by one observer share (AirlessPositionShare). Both searches sample the
// same airless position at the same dates (the quarter-day grid from the same
// chunk starts and the derivative dates beside it): whichever searches first
// keeps what it computed at each date, by the exact bits of the date, and the
// other takes it from there instead of solving the position again.
//
// A sample holds what was computed at its date: the observed airless position
// in the observer's frame (Cartesian km, the engine's own vector, from which
// the azimuth and elevation follow by the engine's own conversion), the
// azimuth and elevation alone when only they were asked, and the astrometric
// position of the upper limb when that was asked. A reader that finds less
// than it needs computes the rest; what it takes is always the bits the
// engine gives for that date, so the events are those of the searches alone.
//
// A caller that runs both searches installs a share for its place, observer
// and airless models on its thread (Scope); a search asks current() on the
// calling thread before it splits its span, so that its worker threads use the
// same share. The share serves only the searches of its place and observer
// whose airless models hold the same models of the families the position road
// reads (time scales, orientation, light path); otherwise current() is null.
// Thread-safe without a lock: a date's sample is a node of a fixed table of
// chains, published at the head of its chain by compare-exchange, each part
// of it written once, by the thread that claimed it, before a state of its
// own says it is there. It stops keeping new dates once it holds kCapacity of them (threads
// storing at that moment may add one each; the searches then compute the
// rest).
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "timescale/julianday.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ambrix {

class AirlessPositionShare {
public:
    using Time = JulianDay<double, TT>;
    using Key = std::array<std::uint64_t, 2>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    using AzEl = PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>;

    struct Sample {
        bool hasCartesian = false;
        bool hasAzEl = false;
        bool hasAstrometric = false;
        PosCartesian<double, Km> cartesian; // observed airless, the observer's frame
        AzEl azEl;                          // azimuth and elevation of the same position
        PosCartesian<double, Km> astrometric;
    };

    // The most samples kept (about 40 years of one body's rise, set and transit).
    static constexpr std::size_t kCapacity = std::size_t(1) << 18;

    AirlessPositionShare(const Place& place, const Observer& observer, const AppliedModel& airless);
    AirlessPositionShare(const AirlessPositionShare&) = delete;
    AirlessPositionShare& operator=(const AirlessPositionShare&) = delete;
    ~AirlessPositionShare();

    // Whether the share serves the positions of place seen by observer with
    // the airless models.
    bool serves(const Place& place, const Observer& observer, const AppliedModel& airless) const;

    // The sample kept at the date (by its bits); false when none is kept.
    bool find(const Time& date, Sample& sample) const;
    // Keeps what sample holds at the date, beside what is already kept there.
    void store(const Time& date, const Sample& sample);
    // The number of samples kept.
    std::size_t size() const { return size_.load(std::memory_order_relaxed); }

    // The azimuth and elevation of an observed Cartesian position in frame,
    // the bits of Ambrix::getPos in that form.
    static AzEl azElOf(const PosCartesian<double, Km>& cartesian, const Frame& frame);

    // The dates a zero-crossing search samples whatever its function: from
    // each chunk's start the grid of the step and the derivative dates beside
    // each grid date (SearchEventLocalZero's date arithmetic), for the one
    // chunk [a, b] (chunkGrid) or for the chunks find cuts [t0, t1] into
    // (searchGrid). Where the other search samples the same dates, only these
    // are worth keeping. They are kept chunk by chunk, each chunk's keys
    // sorted, with the first and last of its dates: a date is looked up in the
    // chunks whose dates span it only.
    class Dates {
    public:
        bool contains(const Time& date) const;

    private:
        friend class AirlessPositionShare;
        struct Part {
            std::vector<Key> keys; // sorted, each once
            Time first, last;
        };
        std::vector<Part> parts_;
        static void add(Part& part, const Time& date, double h);
        static Part chunk(const Time& a, const Time& b, double stepDays);
    };
    static Dates chunkGrid(const Time& a, const Time& b, double stepDays);
    static Dates searchGrid(const Time& t0, const Time& t1, double stepDays, double shortestChunkDays);

    // The vector of pos into out when pos is a Cartesian form in km (the form
    // the engine gives an airless position in, rebuilt to the bit by
    // Pos<double>(out, frame)); false otherwise.
    static bool cartesianOf(const Pos<double>& pos, PosCartesian<double, Km>& out);

    // Installs share on the calling thread for its lifetime (the previous one
    // comes back after it).
    class Scope {
    public:
        explicit Scope(AirlessPositionShare& share);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AirlessPositionShare* previous_;
    };

    // The share installed on the calling thread when it serves the place,
    // observer and airless models; else null.
    static AirlessPositionShare* current(const Place& place, const Observer& observer, const AppliedModel& airless);

private:
    // A kept date: its key and next node fixed before the node is published
    // at the head of its chain (release); each part's state 0 (empty),
    // claimed once (1), then, the part written, 2 (release), so that a reader
    // that sees 2 (acquire) reads the whole part and no part is written twice.
    struct Node {
        Key key{};
        Node* next = nullptr;
        std::atomic<std::uint8_t> cartesianState{0};
        std::atomic<std::uint8_t> azElState{0};
        std::atomic<std::uint8_t> astrometricState{0};
        PosCartesian<double, Km> cartesian;
        AzEl azEl;
        PosCartesian<double, Km> astrometric;
    };
    // The chains, heads published by compare-exchange, nodes owned by the
    // share: a year of one body's rise, set and transit keeps some 4,500
    // dates.
    static constexpr std::size_t kChains = std::size_t(1) << 14;
    // The nodes, taken in turn from slabs of kSlab made when first needed
    // (published by compare-exchange) and freed with the share: enough for
    // kCapacity dates and the nodes of dates two threads added at once (the
    // second one's left unused).
    static constexpr std::size_t kSlab = 1024;
    static constexpr std::size_t kSlabs = kCapacity / kSlab + 2;

    // A new node, null when the slabs are used up.
    Node* newNode();

    // The node of key in the chain from head down to (not including) end.
    static Node* findNode(const Key& key, Node* head, const Node* end = nullptr);
    // Adds the parts of sample that node does not hold yet.
    static void complete(Node& node, const Sample& sample);

    static Key keyOf(const Time& date);
    // The models of the position road, by identity.
    static std::vector<const void*> positionModelsOf(const AppliedModel& airless);

    Place place_;
    Observer observer_;
    std::vector<const void*> models_;
    std::unique_ptr<std::atomic<Node*>[]> chains_;
    std::unique_ptr<std::atomic<Node*>[]> slabs_;
    std::atomic<std::size_t> nodesTaken_{0};
    std::atomic<std::size_t> size_{0};
};

} // namespace ambrix
