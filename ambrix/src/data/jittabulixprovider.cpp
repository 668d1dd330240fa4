/*
 * Extends an ephemeris provider with files that are opened when a body is first asked for.
 * Configuration records which bodies the permanent files cover. A request for anything else builds
 * a new cache list, rereads the id files, assembles the full file list and reopens the library
 * handle with it. The permanent set must be taken before the first such reopen, or on-demand
 * bodies would be counted as permanent.
 */
#include "data/jittabulixprovider.h"

#include "tabulix.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, JitTabulixConfigSet& set)
{
    reader.get("file", set.file, "format", set.format);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const JitTabulixConfigSet& set)
{
    writer.set("file", set.file, "format", set.format);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, JitTabulixConfigData& data)
{
    reader.get("cacheSize", data.cacheSize, "jitSet", data.jitSet);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const JitTabulixConfigData& data)
{
    writer.set("cacheSize", data.cacheSize, "jitSet", data.jitSet);
    return writer;
}

void JitTabulixProvider::loadConfig(ConfigReader& reader)
{
    TabulixProvider::loadConfig(reader);
    reader.get("jit", jitConfig_);
    buildListPermanentBodies();
    // A negative size is rejected here because the cast to an unsigned type would turn it into a
    // huge one.
    if (jitConfig_.cacheSize < 0)
        throw std::length_error("vector::reserve");
    cacheList_.reserve(static_cast<std::size_t>(jitConfig_.cacheSize));
}

void JitTabulixProvider::saveConfig(ConfigWriter& writer) const
{
    TabulixProvider::saveConfig(writer);
    writer.set("jit", jitConfig_);
}

void JitTabulixProvider::buildListPermanentBodies()
{
    TabulixProviderCatchCErrors scope(messageHolder());
    t_tabulixbin* const h = handle();
    if (h == nullptr)
        return;
    // The library numbers its records from 1, hence the inclusive bound.
    for (int i = 1; i <= tabulix_getpositionrecordcount(h); ++i) {
        int target = 0;
        int centre = 0;
        double first = 0.0;
        double last = 0.0;
        int frame = 0;
        if (tabulix_getpositionrecordindex(h, i, &target, &centre, &first, &last, &frame) == 0)
            continue;
        // Both ends of a position record count as available: a record of body 301 relative to 3
        // makes 301 and 3 permanent.
        permanentBodies_.insert(target);
        permanentBodies_.insert(centre);
    }
    // A body that has only orientation records is permanent too, so asking for it causes no
    // reopen.
    for (int i = 1; i <= tabulix_getorientrecordcount(h); ++i) {
        int body = 0;
        double first = 0.0;
        double last = 0.0;
        int frame = 0;
        if (tabulix_getorientrecordindex(h, i, &body, &first, &last, &frame) == 0)
            continue;
        permanentBodies_.insert(body);
    }
    scope.check();
}

void JitTabulixProvider::guaranteeFetchData(const std::vector<NaifIdBody>& bodies)
{
    std::vector<int> missing;
    for (const NaifIdBody& body : bodies)
        if (permanentBodies_.count(body.getCode()) == 0)
            missing.push_back(body.getCode());
    if (missing.empty())
        return;
    const auto cached = [this](int code) {
        return std::find(cacheList_.begin(), cacheList_.end(), code) != cacheList_.end();
    };
    // One uncached body is enough to reopen; when all are cached, the handle and the order of the
    // list stay as they are.
    if (std::all_of(missing.begin(), missing.end(), cached))
        return;

    std::vector<int> newList = missing;
    // The previous bodies follow, one at a time, until the list holds
    // "cacheSize" entries; one is appended even when the request alone fills it.
    const std::size_t limit = static_cast<std::size_t>(jitConfig_.cacheSize);
    // With cacheSize 3, a cache of 4, 5, 6 and a request for 7, the new list is 7, 4, 5 and body 6
    // is dropped.
    for (const int previous : cacheList_) {
        if (std::find(missing.begin(), missing.end(), previous) != missing.end())
            continue;
        newList.push_back(previous);
        if (newList.size() >= limit)
            break;
    }

    // The new list becomes the cache list only once the reopen succeeded, so
    // that repeating a failed request tries again instead of answering as if
    // its files were open.
    const std::vector<int> previousList = cacheList_;
    // Must be set before the files are listed, since buildListOpenedFiles reads cacheList_.
    cacheList_ = newList;
    try {
        loadAvailableJitBodies();
        const std::vector<std::string> files = buildListOpenedFiles();
        open(files);
    } catch (...) {
        // Only the cache list is rolled back; the body and common file tables keep what the reload
        // left in them.
        cacheList_ = previousList;
        throw;
    }
    // These steps follow the reopen because they depend on the new handle. They are outside the
    // try block, so a failure here keeps the new cache list.
    prefetchIfConfigured();
    initializePlanetCenter();
}

void JitTabulixProvider::loadAvailableJitBodies()
{
    // emplace below does not overwrite, so without clearing, a path from an earlier load would win
    // over a changed one.
    bodyFiles_.clear();
    commonFiles_.clear();
    for (const JitTabulixConfigSet& set : jitConfig_.jitSet) {
        if (set.format != "jsonIdFile")
            throw std::runtime_error("format of jittabulixprovider should be 'jsonIdFile' ");
        ConfigReader reader;
        reader.loadFromFile(set.file);
        std::map<std::string, std::string> idFile;
        std::vector<std::string> common;
        reader.get("idFile", idFile, "commonFiles", common);
        // When several sets list the same body, the first set in jitSet order supplies its file. A
        // key that does not start with a number makes std::stoi throw.
        for (const auto& [name, path] : idFile)
            bodyFiles_.emplace(std::stoi(name), path);
        commonFiles_.insert(commonFiles_.end(), common.begin(), common.end());
    }
}

std::vector<std::string> JitTabulixProvider::buildListOpenedFiles() const
{
    std::vector<std::string> files = getConfigData().files;
    files.insert(files.end(), commonFiles_.begin(), commonFiles_.end());
    for (const int body : cacheList_) {
        const auto it = bodyFiles_.find(body);
        // A single body without a file fails the whole request before anything is reopened.
        if (it == bodyFiles_.end())
            throw std::out_of_range("No ephemeris is available for the body '" + std::to_string(body) + "'");
        files.push_back(it->second);
    }
    return files;
}

} // namespace ambrix
