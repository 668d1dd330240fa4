// Helpers of the ephemeris provider tests: the real files, providers built from
// a configuration text, raw library handles for reference values.
#pragma once

#include "base/observer.h"
#include "config/configreader.h"
#include "data/jittabulixprovider.h"
#include "data/tabulixprovider.h"
#include "tabulix.h"

#include "shareddata.h"
#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace ambrix::test {

// Shared pieces for tests that compare ephemeris providers with direct library queries. File paths
// go into a JSON configuration text, which is parsed and loaded into a new provider. The same
// paths can also open a library handle that bypasses the provider and supplies reference states.
// Small helpers build the observers and dates used in the queries.
inline std::string de405Binary() { return sharedDataPath("ephemeris/lnxp1959p2060.405"); }
inline std::string de405Excerpt() { return sharedDataPath("ephemeris/lnxp1999p2001.405"); }
inline std::string de405Spk() { return sharedDataPath("ephemeris/de405_1959_2060.bsp"); }
inline std::string pck00010() { return sharedDataPath("spice/pck00010.tpc"); }
inline std::string mar097() { return sharedDataPath("spice/mar097.bsp"); }
inline std::string authoredConstants() { return std::string(AMBRIX_SOURCE_DIR) + "/data/spice/de405_constants.tpc"; }

// The span of both DE405 files (TDB Julian days).
constexpr double kDe405First = 2436912.5;
// The span is 36576 days long; dates spread over it must stay between both ends.
constexpr double kDe405Last = 2473488.5;

inline ConfigReader readerOfText(const std::string& text)
{
    ConfigReader reader;
    std::istringstream stream(text);
    stream >> reader;
    return reader;
}

// {"prefetch": ..., "files": [...], "planetcenter": ...} (planetcenter as JSON text).
inline std::string providerConfig(const std::vector<std::string>& files, bool prefetch,
                                  const std::string& planetcenter = "[]", const std::string& extra = "")
{
    // File names are inserted without escaping, so they must not contain quotes or backslashes.
    // Two names give "a", "b" and an empty list gives [].
    std::string text = R"({"prefetch": )" + std::string(prefetch ? "true" : "false") + R"(, "files": [)";
    for (std::size_t i = 0; i < files.size(); ++i)
        text += (i ? ", \"" : "\"") + files[i] + "\"";
    // Both pieces are pasted as raw JSON: extra has to bring its own leading comma, as in , "key":
    // 1.
    text += R"(], "planetcenter": )" + planetcenter + extra + "}";
    return text;
}

// P needs a default constructor and loadConfig. If loading throws, the exception reaches the test
// and the half-built provider is freed.
template <class P = TabulixProvider>
std::unique_ptr<P> makeProvider(const std::string& config)
{
    auto provider = std::make_unique<P>();
    ConfigReader reader = readerOfText(config);
    provider->loadConfig(reader);
    return provider;
}

inline Observer at(int body) { return Observer(NaifIdBody(body), Frame(BCRF())); }

// The two parts stay separate, so a small fraction is not rounded away against a large day number.
inline JulianDay<double, TDB> tdb(double whole, double fraction)
{
    return JulianDay<double, TDB>({whole, fraction}, TDB());
}

// A library handle opened directly, for reference values.
class RawHandle {
public:
    explicit RawHandle(const std::vector<std::string>& files, bool prefetch = true)
    {
        // These pointers borrow the characters of files, which outlives the open call.
        std::vector<const char*> names;
        for (const std::string& f : files)
            names.push_back(f.c_str());
        handle_ = tabulix_open_array(static_cast<int>(names.size()), names.data());
        // A failed open leaves the handle null and skips the prefetch; callers check get() before
        // relying on it.
        if (handle_ != nullptr && prefetch)
            tabulix_prefetch(handle_);
    }
    ~RawHandle() { tabulix_close(handle_); }
    // The destructor closes the handle, so a copy would close it twice.
    RawHandle(const RawHandle&) = delete;
    RawHandle& operator=(const RawHandle&) = delete;
    t_tabulixbin* get() const { return handle_; }

    std::array<double, 6> state(double jd0, double jd1, int target, int centre, int flags, int order) const
    {
        // Zero-filled first, so elements the query does not write are still defined. A failed
        // query marks the test as failed but still returns, letting the caller go on.
        std::array<double, 6> pv{};
        if (tabulix_compute_order(handle_, jd0, jd1, target, centre, flags, order, pv.data()) == 0)
            ADD_FAILURE() << "reference query failed: " << target << " from " << centre;
        return pv;
    }

private:
    t_tabulixbin* handle_ = nullptr;
};

} // namespace ambrix::test
