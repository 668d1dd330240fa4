/*
 * Answers positions, velocities, orientation angles, time-scale differences and named constants
 * from ephemeris files opened through the tabulix C library. Loading opens the files, then
 * prefetches, then builds the planet-centre table, which needs the open handle. An error reported
 * by the library's callback waits in a thread-local slot until the current scope object checks it
 * and throws. GM and radii are kept in a locked map and in a last value per thread; changing files
 * clears the map and renews the identity that the thread values are matched against. Positions and
 * velocities share computeState, which asks the library directly or goes through
 * TabulixPlanetCenter.
 */
#include "data/tabulixprovider.h"

#include "base/evaluationmemo.h"
#include "base/exceptions.h"
#include "base/fileutils.h"
#include "base/observer.h"
#include "tabulix.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

namespace ambrix {

namespace {

// The library's unit flags as the provider combines them.
constexpr int kFlagsPosition = TABULIX_USE_NAIFID + TABULIX_UNIT_DAY + TABULIX_UNIT_KM; // 38
// Seconds instead of the days used for positions, so that velocities come out in km per second.
constexpr int kFlagsVelocity = TABULIX_USE_NAIFID + TABULIX_UNIT_SEC + TABULIX_UNIT_KM; // 42
// No length unit here, since the result is a time difference in seconds.
constexpr int kFlagsTimeScale = TABULIX_USE_NAIFID + TABULIX_UNIT_SEC;                  // 40
constexpr int kFlagsEuler = TABULIX_USE_NAIFID + TABULIX_UNIT_RAD + TABULIX_UNIT_DAY;   // 52

// The time-scale pseudo-bodies of the library: TT-TDB is 1000000001 relative to 1000000000.
constexpr int kTTmTDBTarget = 1000000001;
constexpr int kTimeCentre = 1000000000;

// The thread's registered message holder and pending error.
thread_local TabulixProviderMsgCErrors* tabulixprovidermsgptr = nullptr;
// Holds one error at most; a later report replaces an earlier one that nobody has checked.
thread_local std::exception_ptr tabulixproviderexceptionptr;
// Whether the pending slot holds an error: the slot itself is touched only then.
thread_local bool tabulixproviderpending = false;

void clearPending()
{
    if (tabulixproviderpending) {
        tabulixproviderexceptionptr = nullptr;
        tabulixproviderpending = false;
    }
}

void setPending(std::exception_ptr error)
{
    tabulixproviderexceptionptr = std::move(error);
    tabulixproviderpending = true;
}

const char* const kNoFiles = "No tabulix files provided";

// The library's text for a failed open, followed by the opened files when it
// names none of them (an allocation failure, an unknown kernel type).
std::string openFailure(const std::string& text, const std::vector<std::string>& files)
{
    // Empty names are skipped because an empty string is found in every text and would suppress
    // the file list.
    for (const std::string& file : files)
        if (!file.empty() && text.find(file) != std::string::npos)
            return text;
    return text + "(ephemeris files: " + buildStringFromVectorString(files) + ")";
}

std::string bodyConstant(const NaifIdBody& body, const char* suffix)
{
    // Body 399 with the suffix "_GM" gives "BODY399_GM".
    return "BODY" + std::to_string(body.getCode()) + suffix;
}

void checkObserverFrame(const Observer& observer)
{
    // Results are handed out as the library gives them, with no rotation into the observer's
    // frame, so any other frame is refused.
    if (observer.getFrame() != Frame(BCRF()))
        throw std::runtime_error("Observer must be in the BCRF");
}

// A record bound x (TDB Julian day) as a two-part day: floor(x) and the rest.
JulianDay<double, TDB> splitBound(double x)
{
    double whole = std::floor(x);
    double fraction = x - whole;
    // Rounding can make the rest a full day: for x = -1e-20 the floor is -1 and the difference
    // rounds to 1.0, which is carried to give 0 and 0. Ordinary values such as 2451545.25 split
    // into 2451545 and 0.25.
    if (fraction >= 1.0) {
        whole += 1.0;
        fraction -= 1.0;
    }
    return JulianDay<double, TDB>({whole, fraction}, TDB());
}

} // namespace

// ---------------------------------------------------------------------------
// Error bridge

void TabulixProviderMsgCErrors::set(const char* text)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
}

// Stores the text and builds the exception under one lock, so the exception carries this text even
// when another thread reports through the same holder.
std::exception_ptr TabulixProviderMsgCErrors::setAndMakeError(const char* text)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
    return std::make_exception_ptr(std::runtime_error(text_));
}

std::string TabulixProviderMsgCErrors::get() const
{
    // The copy is made under the lock, so the caller never sees a text that is half replaced.
    const std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

// Scopes nest on a thread: the previous holder is saved before being replaced and comes back in
// the destructor. Opening a scope also drops any pending error, including one an outer scope has
// not checked yet, so the outer scope has to check first if it needs it.
TabulixProviderCatchCErrors::TabulixProviderCatchCErrors(TabulixProviderMsgCErrors* holder)
    : holder_(holder), previous_(tabulixprovidermsgptr)
{
    clearPending();
    tabulixprovidermsgptr = holder;
}

TabulixProviderCatchCErrors::~TabulixProviderCatchCErrors()
{
    // An error nobody checked ends with the scope, so it can't surface in a later, unrelated call.
    clearPending();
    tabulixprovidermsgptr = previous_;
}

void TabulixProviderCatchCErrors::check()
{
    if (!tabulixproviderpending)
        return;
    // The slot is emptied before the throw, so the same error is not reported twice.
    std::exception_ptr pending = std::move(tabulixproviderexceptionptr);
    tabulixproviderexceptionptr = nullptr;
    tabulixproviderpending = false;
    if (pending)
        std::rethrow_exception(pending);
}

void TabulixProviderCatchCErrors::check(bool failed)
{
    // An error from the callback goes first, as it was raised during the calls themselves; the
    // failed status matters only when the callback reported nothing.
    check();
    if (!failed)
        return;
    const char* const last = tabulix_getlasterror();
    const std::string text = last != nullptr && *last != '\0' ? last : "The ephemeris library failed without a message";
    if (holder_ != nullptr)
        holder_->set(text.c_str());
    throw std::runtime_error(text);
}

// The library passes only the text, so the handler finds the current scope through the
// thread-local holder. The error is parked rather than thrown because an exception must not unwind
// through C code.
void defaultTabulixErrorHandler(const char* text)
{
    // Called from inside the library: nothing may escape.
    try {
        // Without a scope on this thread a general message is parked instead, and the next scope
        // to open discards it.
        if (tabulixprovidermsgptr != nullptr)
            setPending(tabulixprovidermsgptr->setAndMakeError(text != nullptr ? text : ""));
        else
            setPending(std::make_exception_ptr(std::runtime_error("Unsafe tabulix exception")));
    } catch (...) {
        setPending(std::current_exception());
    }
}

void TabulixProvider::setDefaultErrorHandler()
{
    tabulix_seterrorhandler(3, defaultTabulixErrorHandler);
}

// ---------------------------------------------------------------------------
// Configuration

ConfigReader& operator>>(ConfigReader& reader, TabulixConfigData& data)
{
    reader.get("prefetch", data.prefetch, "files", data.files, "planetcenter", data.planetcenter);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const TabulixConfigData& data)
{
    writer.set("prefetch", data.prefetch, "files", data.files, "planetcenter", data.planetcenter);
    return writer;
}

TabulixProvider::~TabulixProvider()
{
    // Nothing may leave a destructor, so errors from closing are dropped. The scope can still use
    // messages_, because members are destroyed after this body.
    try {
        TabulixProviderCatchCErrors scope(&messages_);
        if (handle_ != nullptr)
            tabulix_close(handle_);
        handle_ = nullptr;
    } catch (...) {
    }
}

void TabulixProvider::loadConfig(ConfigReader& reader)
{
    // The configuration is stored before the files are opened, so after a failed open saveConfig
    // writes the new values.
    reader >> config_;
    open(config_.files);
    prefetchIfConfigured();
    initializePlanetCenter();
}

void TabulixProvider::saveConfig(ConfigWriter& writer) const
{
    writer << config_;
}

void TabulixProvider::prefetchIfConfigured()
{
    // Prefetching is optional: no result is checked here, and loading goes on without it.
    if (config_.prefetch && handle_ != nullptr)
        tabulix_prefetch(handle_);
}

void TabulixProvider::open(const std::vector<std::string>& files)
{
    TabulixProviderCatchCErrors scope(&messages_);
    // Whatever the outcome, the constants read before are not those of the new
    // handle. The kept ones go before the identities are renewed: a thread that
    // sees a new identity then finds no old constant kept.
    clearKeptConstants();
    constantsMemoId_.store(nextEvaluationMemoId(), std::memory_order_release);
    positionsMemoId_.store(nextEvaluationMemoId(), std::memory_order_release);
    speedOfLight_.store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_release);
    // The old handle is closed and nulled before the new open, so a failed open leaves a provider
    // without files, not one with the previous files.
    if (handle_ != nullptr) {
        tabulix_close(handle_);
        handle_ = nullptr;
    }
    // These pointers refer to the strings in files, which outlive the library call.
    std::vector<const char*> names;
    names.reserve(files.size());
    for (const std::string& file : files)
        names.push_back(file.c_str());
    handle_ = tabulix_open_array(static_cast<int>(names.size()), names.data());
    try {
        // A null handle for an empty list is not a failure: a provider may have no files, and
        // later requests then throw kNoFiles. An error from the callback is still thrown.
        scope.check(handle_ == nullptr && !names.empty());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(openFailure(error.what(), files));
    }
}

void TabulixProvider::close()
{
    TabulixProviderCatchCErrors scope(&messages_);
    // Same order as in open: what was remembered is dropped first, then the handle goes.
    clearKeptConstants();
    constantsMemoId_.store(nextEvaluationMemoId(), std::memory_order_release);
    positionsMemoId_.store(nextEvaluationMemoId(), std::memory_order_release);
    speedOfLight_.store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_release);
    if (handle_ != nullptr) {
        tabulix_close(handle_);
        handle_ = nullptr;
    }
    // Checked last, when handle_ is already null, so an error while closing still leaves the
    // provider closed.
    scope.check();
}

void TabulixProvider::clearKeptConstants()
{
    // Exclusive lock, because readers search these maps under a shared one.
    const std::unique_lock lock(keptMutex_);
    kept_ = KeptConstants();
}

// Returns the library's total count, which can exceed max although no more than max values are
// written; 0 means the constant is missing.
int TabulixProvider::readConstantValues(const std::string& name, double* values, int max)
{
    return tabulix_getconstantvd(handle_, name.c_str(), values, max);
}

void TabulixProvider::checkFilesLoaded() const
{
    if (handle_ == nullptr)
        throw std::runtime_error(kNoFiles);
}

bool TabulixProvider::isThreadSafe() const
{
    TabulixProviderCatchCErrors scope(&messages_);
    // No files gives false here, where most other requests throw.
    if (handle_ == nullptr)
        return false;
    const bool safe = tabulix_isthreadsafe(handle_) != 0;
    scope.check();
    return safe;
}

// ---------------------------------------------------------------------------
// Named constants

double TabulixProvider::getConstantAsDouble(const std::string& name)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    double value = 0.0;
    const int count = tabulix_getconstant(handle_, name.c_str(), &value);
    // Tested before scope.check so that a missing constant gives this text with its name; the
    // scope's destructor then drops the library's own report.
    if (count == 0)
        throw std::runtime_error(name + " not found");
    scope.check();
    return value;
}

void TabulixProvider::getConstantAsArray(const std::string& name, std::array<double, 2>& values)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    // The caller's array is overwritten even if the request fails; elements that were not
    // delivered stay NaN.
    values.fill(std::numeric_limits<double>::quiet_NaN());
    const int count = tabulix_getconstantvd(handle_, name.c_str(), values.data(), 2);
    // At least two values are required. A longer constant is accepted and its first two are used.
    if (count <= 1)
        throw std::runtime_error(name + " not found");
    scope.check();
}

void TabulixProvider::getConstantAsArray(const std::string& name, std::array<double, 3>& values)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    values.fill(std::numeric_limits<double>::quiet_NaN());
    const int count = tabulix_getconstantvd(handle_, name.c_str(), values.data(), 3);
    // As for two values, but three are required; extra ones are ignored.
    if (count <= 2)
        throw std::runtime_error(name + " not found");
    scope.check();
}

std::map<std::string, std::vector<double>> TabulixProvider::getConstantsAsVector()
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    std::map<std::string, std::vector<double>> constants;
    // The library numbers its constants from 1.
    for (int i = 1; i <= tabulix_getconstantcount(handle_); ++i) {
        // The library writes at most 32 characters and the terminator; room to spare.
        char name[64] = {};
        double first = 0.0;
        const int n = tabulix_getconstantindex(handle_, i, name, &first);
        // An entry without numeric values is skipped and does not end the listing.
        if (n <= 0)
            continue;
        std::vector<double> values(static_cast<std::size_t>(n));
        const int m = tabulix_getconstantvd(handle_, name, values.data(), n);
        if (m <= 0)
            continue;
        // The library answers the total count; only min(m, n) values were written.
        values.resize(static_cast<std::size_t>(std::min(m, n)));
        // When a name occurs twice, the first values stay, as emplace does not replace.
        constants.emplace(name, std::move(values));
    }
    // One check covers the whole listing, so an error in a single entry discards the complete
    // result.
    scope.check();
    return constants;
}

SpeedKmPerSecond TabulixProvider::getSpeedOfLight()
{
    // NaN marks a value not read since the last open or close. Threads that find it together each
    // read the constant and store the same result.
    const double cached = speedOfLight_.load(std::memory_order_acquire);
    if (!std::isnan(cached))
        return SpeedKmPerSecond{cached};
    double c = getConstantAsDouble("CLIGHT");
    if (c == 0.0)
        throw std::runtime_error("Can't find CLIGHT");
    // The unit is inferred from the size: 299792458 is taken as m/s and becomes 299792.458, while
    // 299.792458 is scaled up to the same value. Anything between 3000 and 3000000 is taken as
    // km/s already.
    if (c > 3000000.0) {
        c = c * 0.001;
    } else if (c < 3000.0) {
        c = c * 1000.0;
        // Negative values land in this branch and stay negative after scaling, so they are refused
        // here.
        if (c <= 0.0)
            throw std::runtime_error("Can't obtain the speed of light");
    }
    speedOfLight_.store(c, std::memory_order_release);
    return SpeedKmPerSecond{c};
}

namespace {

// The last GM and radii each thread was given, under the constants' memo
// identity of the provider (0: none kept): the kept maps' reader lock is a
// cache line that every thread would write at every deflection and limb.
struct LastGM {
    std::uint64_t id = 0;
    int code = 0;
    double gm = 0.0;
};
struct LastRadii {
    std::uint64_t id = 0;
    int code = 0;
    std::pair<int, std::array<double, 3>> radii;
};
// One slot serves whichever providers the thread uses, so a hit needs both the identity and the
// body code to match.
thread_local LastGM lastGM;
thread_local LastRadii lastRadii;

} // namespace

// Looks in the thread's last value, then in the shared map, then in the library, and leaves the
// answer in the faster places for the next call. Both axes are read together, so asking for the
// second one costs no library call.
ScalarQuantity<double, Km> TabulixProvider::getBodyRadius(const NaifIdBody& body, Axis axis)
{
    std::pair<int, std::array<double, 3>> radii;
    bool found = false;
    // The identity is read before the maps, which open and close clear before
    // renewing it.
    const std::uint64_t id = getConstantsMemoId();
    if (id != 0 && lastRadii.id == id && lastRadii.code == body.getCode()) {
        radii = lastRadii.radii;
        found = true;
    }
    if (!found) {
        const std::shared_lock lock(keptMutex_);
        const auto entry = kept_.radii.find(body.getCode());
        if (entry != kept_.radii.end()) {
            radii = entry->second;
            found = true;
        }
    }
    if (!found) {
        TabulixProviderCatchCErrors scope(&messages_);
        checkFilesLoaded();
        radii.second = {0.0, 0.0, 0.0};
        radii.first = readConstantValues(bodyConstant(body, "_RADII"), radii.second.data(), 3);
        // Thrown with its own code so that callers can tell a missing radius from other failures.
        // It is not remembered, so the next call asks the library again.
        if (radii.first == 0)
            throw RuntimeError("radius of the body " + std::to_string(body.getCode()) +
                                   " is not available in the ephemeris file",
                               RuntimeError::BodyRadiusNotAvailable);
        scope.check();
        // The library was read without this lock held. If another thread has stored the body
        // meanwhile, emplace keeps that entry.
        const std::unique_lock lock(keptMutex_);
        kept_.radii.emplace(body.getCode(), radii);
    }
    // Stored under the identity read at the start: if the files changed in between, the renewed
    // identity no longer matches and the value is not reused.
    lastRadii = {id, body.getCode(), radii};
    switch (axis) {
    case Axis::Equatorial:
        return ScalarQuantity<double, Km>(radii.second[0], Km());
    case Axis::Polar:
        // The third value is the polar radius when there are exactly three: 6378, 6378, 6357 gives
        // 6357. With any other count the first value serves for both axes, so a single 1737
        // describes a sphere.
        return ScalarQuantity<double, Km>(radii.first == 3 ? radii.second[2] : radii.second[0], Km());
    default:
        throw std::runtime_error("Axis of a body should be equatorial or polar");
    }
}

std::array<ScalarQuantity<double, Km>, 3> TabulixProvider::getBodyRadii(const NaifIdBody& body)
{
    // The radii kept by getBodyRadius serve when the constant has exactly three values;
    // any other count takes the reading below, which refuses it.
    std::pair<int, std::array<double, 3>> radii{0, {0.0, 0.0, 0.0}};
    const std::uint64_t id = getConstantsMemoId();
    if (id != 0 && lastRadii.id == id && lastRadii.code == body.getCode()) {
        radii = lastRadii.radii;
    } else {
        const std::shared_lock lock(keptMutex_);
        const auto entry = kept_.radii.find(body.getCode());
        if (entry != kept_.radii.end())
            radii = entry->second;
    }
    // Reached with a count of 0 when nothing was kept, or with the wrong count kept by
    // getBodyRadius, which is more lenient.
    if (radii.first != 3) {
        TabulixProviderCatchCErrors scope(&messages_);
        checkFilesLoaded();
        const std::string name = bodyConstant(body, "_RADII");
        double values[3] = {0.0, 0.0, 0.0};
        if (readConstantValues(name, values, 3) != 3)
            throw std::runtime_error(name + " should contain 3 components");
        scope.check();
        radii = {3, {values[0], values[1], values[2]}};
        const std::unique_lock lock(keptMutex_);
        // Stored with its count of 3, so getBodyRadius can use the entry too.
        kept_.radii.emplace(body.getCode(), radii);
    }
    lastRadii = {id, body.getCode(), radii};
    return {ScalarQuantity<double, Km>(radii.second[0], Km()), ScalarQuantity<double, Km>(radii.second[1], Km()),
            ScalarQuantity<double, Km>(radii.second[2], Km())};
}

// Uses the same three stages as the radii. A missing GM throws out of getConstantAsDouble before
// anything is stored, so failures are not remembered.
double TabulixProvider::getBodyGM(const NaifIdBody& body)
{
    const std::uint64_t id = getConstantsMemoId();
    if (id != 0 && lastGM.id == id && lastGM.code == body.getCode())
        return lastGM.gm;
    double gm = 0.0;
    bool found = false;
    {
        const std::shared_lock lock(keptMutex_);
        const auto entry = kept_.gm.find(body.getCode());
        if (entry != kept_.gm.end()) {
            gm = entry->second;
            found = true;
        }
    }
    if (!found) {
        gm = getConstantAsDouble(bodyConstant(body, "_GM"));
        // Taken only after the constant has been read, so readers of the map don't wait for the
        // library.
        const std::unique_lock lock(keptMutex_);
        kept_.gm.emplace(body.getCode(), gm);
    }
    lastGM = {id, body.getCode(), gm};
    return gm;
}

// ---------------------------------------------------------------------------
// Geometry and time

template <class Result, class Direct, class Derive>
Result TabulixProvider::computeState(JulianDay<double, TDB> date, NaifIdBody target, const Observer& observer,
                                     bool frameFirst, Direct direct, Derive derive)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    // Decides which error wins when several apply: velocities refuse a wrong frame before the
    // observer's place is read, positions only after the table look-ups.
    if (frameFirst)
        checkObserverFrame(observer);
    const NaifIdBody observerBody = observer.getPlace().getNaifIdBody();
    // No look-up when the kernel set files no planet centre (a call per body otherwise).
    const bool centres = !planetCenters_.empty();
    // The date is part of the look-up because an entry may apply only outside the planet's own
    // records.
    const TabulixPlanetCenter* targetEntry = centres ? findPlanetCenter(target, date) : nullptr;
    const TabulixPlanetCenter* observerEntry = centres ? findPlanetCenter(observerBody, date) : nullptr;
    if (!frameFirst)
        checkObserverFrame(observer);
    Result result;
    bool failed = false;
    if (targetEntry == nullptr && observerEntry == nullptr) {
        result = direct(observerBody, failed);
    } else {
        // A derived observer can't be given to the library as a centre. Target and observer are
        // then both taken from the solar-system barycentre and subtracted: 10 minus 4 gives 6.
        const Observer barycentric(NaifIdBody(0), observer.getFrame());
        // With only the target derived, its entry handles the real observer itself and no
        // subtraction is needed.
        if (observerEntry == nullptr)
            result = derive(*targetEntry, observer);
        else if (targetEntry != nullptr)
            result = derive(*targetEntry, barycentric) - derive(*observerEntry, barycentric);
        else
            result = derive(nullptr, barycentric) - derive(*observerEntry, barycentric);
    }
    // On the derived paths failed stays false, because the nested requests open their own scopes
    // and throw by themselves.
    scope.check(failed);
    return result;
}

PosCartesian<double, Km> TabulixProvider::getPos(JulianDay<double, TDB> date, NaifIdBody target,
                                                 const Observer& observer, Km)
{
    // Entries call back into the provider, so a barycentre or satellite that has its own table
    // entry is derived in turn.
    struct Derive {
        TabulixProvider& provider;
        JulianDay<double, TDB> date;
        NaifIdBody target;
        PosCartesian<double, Km> operator()(const TabulixPlanetCenter& entry, const Observer& from) const
        {
            return entry.getPos(date, from, Km(), provider);
        }
        // The target itself for the barycentric observer, through the virtual slot.
        PosCartesian<double, Km> operator()(std::nullptr_t, const Observer& from) const
        {
            return provider.getPos(date, target, from, Km());
        }
    };
    return computeState<PosCartesian<double, Km>>(
        date, target, observer, false,
        [&](NaifIdBody centre, bool& failed) {
            double pv[3] = {0.0, 0.0, 0.0};
            // The date goes over in its two parts, which keeps more precision than one summed
            // Julian day. A status of 0 means failure.
            failed = tabulix_compute_order(handle_, date.date1(), date.date2(), target.getCode(), centre.getCode(),
                                           kFlagsPosition, 0, pv) == 0;
            return PosCartesian<double, Km>(pv[0], pv[1], pv[2]);
        },
        Derive{*this, date, target});
}

VelCartesian<double, Km, Second> TabulixProvider::getVel(JulianDay<double, TDB> date, NaifIdBody target,
                                                         const Observer& observer, Km, Second)
{
    struct Derive {
        TabulixProvider& provider;
        JulianDay<double, TDB> date;
        NaifIdBody target;
        VelCartesian<double, Km, Second> operator()(const TabulixPlanetCenter& entry, const Observer& from) const
        {
            return entry.getVel(date, from, Km(), Second(), provider);
        }
        VelCartesian<double, Km, Second> operator()(std::nullptr_t, const Observer& from) const
        {
            return provider.getVel(date, target, from, Km(), Second());
        }
    };
    return computeState<VelCartesian<double, Km, Second>>(
        date, target, observer, true,
        [&](NaifIdBody centre, bool& failed) {
            // Order 1 delivers the position followed by the velocity, so six places are needed and
            // the last three are returned.
            double pv[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            failed = tabulix_compute_order(handle_, date.date1(), date.date2(), target.getCode(), centre.getCode(),
                                           kFlagsVelocity, 1, pv) == 0;
            return VelCartesian<double, Km, Second>(pv[3], pv[4], pv[5]);
        },
        Derive{*this, date, target});
}

std::array<ScalarQuantity<double, Radian>, 3> TabulixProvider::getEulerAngles(JulianDay<double, TDB> date,
                                                                              NaifIdBody body,
                                                                              const Observer& observer)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    checkObserverFrame(observer);
    double angles[3] = {0.0, 0.0, 0.0};
    // Orientation comes straight from the library; the planet-centre table plays no part in it.
    const int status = tabulix_orient_order(handle_, date.date1(), date.date2(), body.getCode(), kFlagsEuler, 0, angles);
    scope.check(status == 0);
    return {ScalarQuantity<double, Radian>(angles[0], Radian()), ScalarQuantity<double, Radian>(angles[1], Radian()),
            ScalarQuantity<double, Radian>(angles[2], Radian())};
}

ScalarQuantity<double, Second> TabulixProvider::getTTmTDB(JulianDay<double, TDB> date)
{
    TabulixProviderCatchCErrors scope(&messages_);
    checkFilesLoaded();
    // The call fills the same kind of buffer as a position, and the time difference is its first
    // element.
    double value[3] = {0.0, 0.0, 0.0};
    const int status =
        tabulix_compute_order(handle_, date.date1(), date.date2(), kTTmTDBTarget, kTimeCentre, kFlagsTimeScale, 0, value);
    scope.check(status == 0);
    return ScalarQuantity<double, Second>(value[0], Second());
}

// ---------------------------------------------------------------------------
// Planet-centre table

void TabulixProvider::initializePlanetCenter()
{
    struct Span {
        double first;
        double last;
    };
    std::map<int, Span> planetSpans;
    std::map<int, Span> satelliteSpans;
    // Keeps one enclosing span per planet and forgets gaps: records over 0 to 10 and 20 to 30 give
    // 0 to 30.
    const auto widen = [](std::map<int, Span>& spans, int planet, double first, double last) {
        const auto [it, inserted] = spans.emplace(planet, Span{first, last});
        if (!inserted) {
            it->second.first = std::min(it->second.first, first);
            it->second.last = std::max(it->second.last, last);
        }
    };
    const std::vector<TabulixConfigPlanetCenter>& entries = config_.planetcenter;
    if (!entries.empty()) {
        checkFilesLoaded();
        // Listed outside any error scope: what the library reports here is discarded.
        for (int i = 1; i <= tabulix_getpositionrecordcount(handle_); ++i) {
            int target = -1;
            int centre = -1;
            double first = 0.0;
            double last = 0.0;
            int frame = 0;
            if (tabulix_getpositionrecordindex(handle_, i, &target, &centre, &first, &last, &frame) == 0)
                continue;
            // A record counts whether the planet is its target or its centre, and goes to the
            // first matching entry only.
            for (const TabulixConfigPlanetCenter& entry : entries)
                if (entry.planet == target || entry.planet == centre) {
                    widen(planetSpans, entry.planet, first, last);
                    break;
                }
            // The first satellite listed stands for the whole group; the others do not influence
            // the span.
            for (const TabulixConfigPlanetCenter& entry : entries)
                if (!entry.satellites.empty() &&
                    (entry.satellites.front() == target || entry.satellites.front() == centre)) {
                    widen(satelliteSpans, entry.planet, first, last);
                    break;
                }
        }
    }

    // An entry whose barycentre or satellites lead back to its own planet
    // through other entries would make an evaluation call itself without end.
    // Derived targets and observers are evaluated for an observer at the
    // solar-system barycentre (0), so every entry also depends on body 0.
    std::map<int, const TabulixConfigPlanetCenter*> first;
    // The first entry for a planet wins, just as in the table built below, so the check examines
    // the entries that will be used.
    for (const TabulixConfigPlanetCenter& entry : entries)
        first.emplace(entry.planet, &entry);
    for (const auto& [planet, entry] : first) {
        std::set<int> seen;
        std::vector<int> pending{0, entry->barycenter};
        pending.insert(pending.end(), entry->satellites.begin(), entry->satellites.end());
        // Follows dependencies until none is left. If 599 names barycentre 5 and the entry for 5
        // names 599, then taking 5 queues 599, which equals the planet and is refused.
        while (!pending.empty()) {
            const int body = pending.back();
            pending.pop_back();
            if (body == planet)
                throw std::runtime_error("The center of the planet " + std::to_string(planet) +
                                         " is derived from itself (planetcenter: barycenter or satellites)");
            const auto next = first.find(body);
            // The seen set ends the walk on a loop that does not include this planet; that loop is
            // reported when one of its own planets is walked.
            if (next == first.end() || !seen.insert(body).second)
                continue;
            pending.push_back(next->second->barycenter);
            pending.insert(pending.end(), next->second->satellites.begin(), next->second->satellites.end());
        }
    }

    // The table changes what positions mean, so their identity is renewed. Constants don't depend
    // on it and keep theirs.
    positionsMemoId_.store(nextEvaluationMemoId(), std::memory_order_release);
    planetCenters_.clear();
    for (const TabulixConfigPlanetCenter& entry : entries) {
        if (planetCenters_.count(entry.planet) != 0)
            continue;
        // Start after end makes an empty span: a planet with no records of its own or of its first
        // satellite is derived at every date.
        JulianDay<double, TDB> start = splitBound(2147483647.0);
        JulianDay<double, TDB> end = splitBound(-2147483648.0);
        bool satelliteSpan = false;
        // The planet's own records take precedence; the satellite's span is used only when there
        // are none.
        if (const auto span = planetSpans.find(entry.planet); span != planetSpans.end()) {
            start = splitBound(span->second.first);
            end = splitBound(span->second.last);
        } else if (const auto sat = satelliteSpans.find(entry.planet); sat != satelliteSpans.end()) {
            start = splitBound(sat->second.first);
            end = splitBound(sat->second.last);
            satelliteSpan = true;
        }
        // The constructor reads GMs through this provider, so the handle must be open. A missing
        // GM doesn't stop the loading; it is reported when the entry is evaluated.
        planetCenters_.emplace(entry.planet, TabulixPlanetCenter(entry, *this, start, end, satelliteSpan));
    }
}

const TabulixPlanetCenter* TabulixProvider::findPlanetCenter(NaifIdBody body, JulianDay<double, TDB> date) const
{
    if (planetCenters_.empty())
        return nullptr;
    const auto it = planetCenters_.find(body.getCode());
    // Null tells the caller to ask the library directly. A returned pointer refers into the table
    // and is valid only until the table is rebuilt.
    if (it == planetCenters_.end() || !it->second.isApplicable(date))
        return nullptr;
    return &it->second;
}

} // namespace ambrix
