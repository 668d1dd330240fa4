// Writes a fixture into a temporary directory and opens it (optionally prefetched).
#pragma once

#include "fixturewriter.h"
#include "tabulix.h"
#include "tempdir.h"

#include <string>

namespace tabulixtest {

// Owns the opened file: the destructor body closes the handle before the members go, so the
// temporary directory still exists at that moment. Copying is deleted because two owners would
// close one handle twice.
class FixtureHandle {
public:
    FixtureHandle(const FixtureSpec& spec, bool prefetch = false) : FixtureHandle(writeFixture(spec).bytes, prefetch) {}
    FixtureHandle(const std::string& bytes, bool prefetch)
    {
        // A failed open leaves get() null and skips the prefetch; prefetched() turns true only
        // when the library returns 1.
        path_ = dir_.write("fixture.eph", bytes);
        handle_ = tabulix_open(path_.c_str());
        if (handle_ != nullptr && prefetch)
            prefetched_ = tabulix_prefetch(handle_) == 1;
    }
    ~FixtureHandle() { tabulix_close(handle_); }
    FixtureHandle(const FixtureHandle&) = delete;
    FixtureHandle& operator=(const FixtureHandle&) = delete;

    t_tabulixbin* get() const { return handle_; }
    bool prefetched() const { return prefetched_; }
    const std::string& path() const { return path_; }

private:
    ambrix::test::TempDir dir_;
    std::string path_;
    t_tabulixbin* handle_ = nullptr;
    bool prefetched_ = false;
};

} // namespace tabulixtest
