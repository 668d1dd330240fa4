// The on-demand ephemeris provider (data key "jittabulixprovider"): a
// TabulixProvider whose configured (permanent) files are opened at
// configuration and which adds the files of further bodies on demand.
//
// Configuration: the keys of "tabulixprovider", then "jit": {"cacheSize": n,
// "jitSet": [{"file": path, "format": "jsonIdFile"}, ...]}, all required. A
// JSON id file holds "idFile" (decimal NAIF code -> ephemeris path) and
// "commonFiles" (paths opened with every on-demand set).
//
// guaranteeFetchData(bodies) reopens the whole library handle with the
// permanent files, the id files' common files and the files of up to
// "cacheSize" recently requested on-demand bodies (most recent first) when a
// requested body is neither permanent nor cached. A failed reopen keeps the
// previous cache list, so a repeated request tries again and fails again.
//
// Threads: guaranteeFetchData replaces the handle and the planet-centre table
// without a lock; it must not overlap any other call on the provider.
#pragma once

#include "data/tabulixprovider.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ambrix {

struct JitTabulixConfigSet {
    std::string file;   // "file": path of a JSON id file
    std::string format; // "format": only "jsonIdFile" is accepted (checked at the first reopen)
};

struct JitTabulixConfigData {
    std::vector<JitTabulixConfigSet> jitSet; // "jitSet", consulted in order
    int cacheSize = 0;                       // "cacheSize": on-demand bodies kept open
};

ConfigReader& operator>>(ConfigReader& reader, JitTabulixConfigSet& set);
ConfigWriter& operator<<(ConfigWriter& writer, const JitTabulixConfigSet& set);
ConfigReader& operator>>(ConfigReader& reader, JitTabulixConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const JitTabulixConfigData& data);

class JitTabulixProvider : public TabulixProvider {
public:
    JitTabulixProvider() = default;
    ~JitTabulixProvider() override = default;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    void guaranteeFetchData(const std::vector<NaifIdBody>& bodies) override;

    // Every body of the position and orientation records of the permanent files.
    void buildListPermanentBodies();
    // Reads every id file of "jitSet" into the body-to-file table and the common files.
    void loadAvailableJitBodies();
    // The configured files, the common files, then the file of each cached body.
    std::vector<std::string> buildListOpenedFiles() const;

    const std::set<int>& getPermanentBodies() const { return permanentBodies_; }
    const JitTabulixConfigData& getJitConfigData() const { return jitConfig_; }
    const std::map<int, std::string>& getBodyFiles() const { return bodyFiles_; }
    const std::vector<std::string>& getCommonFiles() const { return commonFiles_; }
    const std::vector<int>& getCacheList() const { return cacheList_; }

private:
    std::set<int> permanentBodies_;
    JitTabulixConfigData jitConfig_;
    std::map<int, std::string> bodyFiles_;
    std::vector<std::string> commonFiles_;
    std::vector<int> cacheList_;
};

} // namespace ambrix
