// The ephemeris provider over the ephemeris-file library (data key
// "tabulixprovider"): the configured planetary ephemerides and SPICE kernels
// opened together as one library handle, with planet centres derived from
// system barycentres where the files lack them (data/tabulixplanetcenter.h).
//
// Configuration: "prefetch" (boolean), "files" (array of paths, opened in
// order) and "planetcenter" (array of planet-centre records), all required.
//
// Error bridge. The library reports errors through a process-wide callback
// (installed once by ambrix::init). Every library call of an operation runs
// inside a TabulixProviderCatchCErrors scope: the callback stores the text in
// the provider's message holder and leaves a std::runtime_error carrying it as
// the thread's pending error, which the scope rethrows when it ends. The
// answers of the opening, state and orientation calls are checked as well: a
// failure value without a pending error (the library in another error mode)
// raises the library's last message of the thread, so that a failed call never
// gives a number. The
// registered holder and the pending error are thread-local, so an error is
// raised on the thread whose call failed and nowhere else. A scope restores
// the registration it found when it ends (scopes nest in planet-centre
// evaluations); a report on a thread outside any scope becomes
// "Unsafe tabulix exception".
//
// Threads: once configured, the queries may run on several threads when
// isThreadSafe() is true (prefetched data). The speed of light is cached with
// an atomic store, the bodies' radii and GM in maps under a shared lock, all
// until the next open or close (a constant found missing is not kept).
#pragma once

#include "data/posephprovider.h"
#include "data/tabulixplanetcenter.h"

#include <atomic>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

struct t_tabulixbin;

namespace ambrix {

// The provider's configuration record.
struct TabulixConfigData {
    std::vector<std::string> files;
    bool prefetch = false;
    std::vector<TabulixConfigPlanetCenter> planetcenter;
};

ConfigReader& operator>>(ConfigReader& reader, TabulixConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const TabulixConfigData& data);

// The text of the last library error reported during one of a provider's calls.
class TabulixProviderMsgCErrors {
public:
    // Replaces the text under the mutex.
    void set(const char* text);
    // Stores the text and returns a std::runtime_error carrying it, both under the mutex.
    std::exception_ptr setAndMakeError(const char* text);
    std::string get() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// The scope around the library calls of one provider operation.
class TabulixProviderCatchCErrors {
public:
    // Registers holder for the calling thread and clears the thread's pending error.
    explicit TabulixProviderCatchCErrors(TabulixProviderMsgCErrors* holder);
    TabulixProviderCatchCErrors(const TabulixProviderCatchCErrors&) = delete;
    TabulixProviderCatchCErrors& operator=(const TabulixProviderCatchCErrors&) = delete;
    // Discards a pending error not taken by check() (the operation is leaving
    // with its own exception) and restores the registration found at construction.
    ~TabulixProviderCatchCErrors();

    // Takes the pending error out of the thread's slot and rethrows it.
    void check();
    // The same; then, when no error was pending but the library call answered
    // its failure value (failed), raises a std::runtime_error with the
    // library's last message of the thread (kept in the holder too). So a
    // failure is an error whatever the library's error mode, also in a process
    // that never installed the handler (ambrix::init).
    void check(bool failed);

private:
    TabulixProviderMsgCErrors* holder_;
    TabulixProviderMsgCErrors* previous_;
};

// The callback of the library's user-function error mode.
void defaultTabulixErrorHandler(const char* text);

class TabulixProvider : public PosEphProvider {
public:
    TabulixProvider() = default;
    TabulixProvider(const TabulixProvider&) = delete;
    TabulixProvider& operator=(const TabulixProvider&) = delete;
    // Closes the handle; a library error while closing is discarded.
    ~TabulixProvider() override;

    // Selects the library's user-function error mode with defaultTabulixErrorHandler.
    static void setDefaultErrorHandler();

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Closes the current handle, then opens the files as one new handle (none
    // for an empty list); a library error is raised after the call, its text
    // followed by the list of files when it names none of them.
    void open(const std::vector<std::string>& files);
    void close();
    // "No tabulix files provided" when no handle is open.
    void checkFilesLoaded() const;
    bool isThreadSafe() const override;

    double getConstantAsDouble(const std::string& name) override;
    void getConstantAsArray(const std::string& name, std::array<double, 2>& values) override;
    void getConstantAsArray(const std::string& name, std::array<double, 3>& values) override;
    std::map<std::string, std::vector<double>> getConstantsAsVector() override;
    // "CLIGHT" in km/s (m/s above 3000000 and km/ms below 3000 are converted),
    // read once.
    SpeedKmPerSecond getSpeedOfLight() override;
    ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody& body, Axis axis) override;
    std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody& body) override;
    double getBodyGM(const NaifIdBody& body) override;
    // Renewed by every open and close.
    std::uint64_t getConstantsMemoId() const override { return constantsMemoId_.load(std::memory_order_acquire); }

    using PosEphProvider::getPos;
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                    Km unit) override;
    VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                            Km unit, Second time) override;
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB> date, NaifIdBody body,
                                                                 const Observer& observer) override;
    ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB> date) override;
    // Renewed by every open, close and planet-centre table rebuild.
    std::uint64_t getPositionsMemoId() const override { return positionsMemoId_.load(std::memory_order_acquire); }

    // Rebuilds the planet-centre table from the position records of the handle.
    // A configuration in which an entry depends on itself through barycentres
    // and satellites is refused, naming the planet.
    void initializePlanetCenter();
    // The entry of the body when it applies at the date, else null.
    const TabulixPlanetCenter* findPlanetCenter(NaifIdBody body, JulianDay<double, TDB> date) const;

    const TabulixConfigData& getConfigData() const { return config_; }
    const std::map<int, TabulixPlanetCenter>& getPlanetCenters() const { return planetCenters_; }
    // The text of the last library error reported during a call of this provider.
    std::string getLastErrorText() const { return messages_.get(); }

protected:
    t_tabulixbin* handle() const { return handle_; }
    TabulixProviderMsgCErrors* messageHolder() const { return &messages_; }
    // The values of the named constant (at most max), written into values;
    // the library's count (0 when absent). Every kernel read of the radii
    // goes through it.
    virtual int readConstantValues(const std::string& name, double* values, int max);
    // Prefetches the handle when "prefetch" is set; the library's answer and
    // report are ignored (outside any error scope).
    void prefetchIfConfigured();

private:
    template <class Result, class Direct, class Derive>
    Result computeState(JulianDay<double, TDB> date, NaifIdBody target, const Observer& observer, bool frameFirst,
                        Direct direct, Derive derive);

    t_tabulixbin* handle_ = nullptr;
    TabulixConfigData config_;
    std::atomic<double> speedOfLight_{std::numeric_limits<double>::quiet_NaN()};
    std::atomic<std::uint64_t> constantsMemoId_{0};
    // The bodies' radii (count read, values) and GM by NAIF code.
    struct KeptConstants {
        std::map<int, std::pair<int, std::array<double, 3>>> radii;
        std::map<int, double> gm;
    };
    mutable std::shared_mutex keptMutex_;
    KeptConstants kept_;
    void clearKeptConstants();
    std::map<int, TabulixPlanetCenter> planetCenters_;
    std::atomic<std::uint64_t> positionsMemoId_{0};
    mutable TabulixProviderMsgCErrors messages_;
};

} // namespace ambrix
