// The on-demand provider: per-body files named in JSON id files and opened by
// guaranteeFetchData, with the cache of recently requested bodies, on the
// DE405 SPK as permanent file and MAR097 and the Galilean satellites as
// on-demand files.
#include "ephemerissupport.h"

#include "config/configwriter.h"
#include "engine/ambrix.h"
#include "tempdir.h"

#include <fstream>

namespace ambrix::test {
namespace {

// Tests pass this path both to the provider and to RawHandle, so the expected and the actual
// states come from the same file.
std::string jupiter() { return sharedDataPath("ephemeris/jup_galilean_1959_2060.bsp"); }

// Inside MAR097's three hours of 2021-05-21.
const JulianDay<double, TDB> kMarsDate = tdb(2459355.0, 0.2);

// The tests share one pattern: write id files into dir, build a configuration that names them,
// load a provider from it, then call guaranteeFetchData and look at the cache list, the opened
// files and the positions. Requests change the provider, so the order of the calls within a test
// is part of what it checks.
class JitProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_SHARED_DATA(de405Spk());
        ASSERT_SHARED_DATA(mar097());
        ASSERT_SHARED_DATA(jupiter());
    }

    // An id file of the test: code -> path, and the common files.
    std::string idFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& ids,
                       const std::vector<std::string>& common)
    {
        // Builds the JSON by hand. One pair {"401", "x.bsp"} and no common file give {"idFile":
        // {"401": "x.bsp"}, "commonFiles": []}. Codes and paths go in unescaped, so a quote or a
        // backslash in one of them would break the text.
        std::string text = R"({"idFile": {)";
        // The comma goes in front of each entry but the first, so an empty list leaves valid empty
        // braces.
        for (std::size_t i = 0; i < ids.size(); ++i)
            text += (i ? ", \"" : "\"") + ids[i].first + "\": \"" + ids[i].second + "\"";
        text += R"(}, "commonFiles": [)";
        for (std::size_t i = 0; i < common.size(); ++i)
            text += (i ? ", \"" : "\"") + common[i] + "\"";
        // Writing the same name again replaces the earlier id file. Two tests rely on this to
        // change the mapping under a provider that is already loaded.
        return dir.write(name, text + "]}");
    }

    // All the id files of one configuration get the same format string, and cacheSize is passed on
    // unchecked, so that a test can ask for a negative one.
    std::string jitConfig(const std::vector<std::string>& idFiles, int cacheSize, bool prefetch = true,
                          const std::string& format = "jsonIdFile")
    {
        std::string sets;
        // The explicit std::string is needed: the separator is a plain character pointer, and two
        // of those cannot be added.
        for (std::size_t i = 0; i < idFiles.size(); ++i)
            sets += (i ? ", " : "") + std::string(R"({"file": ")") + idFiles[i] + R"(", "format": ")" + format + "\"}";
        // The last argument starts with a comma because it continues the members of an object that
        // providerConfig has already begun.
        return providerConfig({de405Spk()}, prefetch, "[]",
                              R"(, "jit": {"cacheSize": )" + std::to_string(cacheSize) + R"(, "jitSet": [)" + sets +
                                  "]}");
    }

    // The position of body from centre at kMarsDate: bit for bit what the
    // library reads in files (the permanent file first, as the provider opens them).
    template <class Provider>
    void expectPosition(Provider& provider, int body, int centre, const std::vector<std::string>& files)
    {
        // Several calls of this helper often follow each other in one test. The trace tells which
        // pair of bodies failed.
        SCOPED_TRACE(std::to_string(body) + " from " + std::to_string(centre));
        const RawHandle raw(files, false);
        // The date goes over in its two parts, as the provider holds it. Adding them first could
        // round the date and spoil the exact comparison below.
        const std::array<double, 6> state = raw.state(kMarsDate.date1(), kMarsDate.date2(), body, centre, 38, 0);
        PosCartesian<double, Km> p;
        // A throw ends the helper here, so an unset p is never compared. It ends only the helper:
        // the calling test goes on.
        ASSERT_NO_THROW(p = provider.getPos(kMarsDate, body, at(centre), Km()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.vector()[i], state[i]) << i;
    }

    // 401 and 402 share one file, and 501 to 503 another, so two cached bodies can stand for the
    // same path.
    std::string standardIds()
    {
        return idFile("ids.json",
                      {{"401", mar097()}, {"402", mar097()}, {"501", jupiter()}, {"502", jupiter()}, {"503", jupiter()}},
                      {authoredConstants()});
    }

    // The id files must stay on disk as long as the provider may reopen, since it reads them on
    // request and not when it is configured. As a fixture member, dir outlives the providers,
    // which are locals of the test bodies.
    TempDir dir;
};

TEST_F(JitProvider, ConfigurationOpensThePermanentFilesOnly)
{
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({standardIds()}, 2));
    // These are the bodies found in the DE405 SPK. A request for one of them never enters the
    // cache.
    EXPECT_EQ(provider->getPermanentBodies(),
              (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 199, 299, 301, 399, 499}));
    EXPECT_TRUE(provider->getCacheList().empty());
    EXPECT_TRUE(provider->getBodyFiles().empty());
    EXPECT_TRUE(provider->getCommonFiles().empty());
    // The room for the cache is reserved while the configuration is loaded, before any body is
    // requested.
    EXPECT_GE(provider->getCacheList().capacity(), 2u);
    EXPECT_TRUE(provider->isThreadSafe());
    // Not yet open: the library's own refusal.
    EXPECT_THROW(provider->getPos(kMarsDate, 401, at(4), Km()), std::runtime_error);
    // The GM of 399 stands in a common file, and common files are not opened before the first
    // request that needs an on-demand file.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyGM(399); }), "BODY399_GM not found");

    // Saved as read.
    ConfigWriter writer;
    // The saved text is parsed again and compared by its values, so its layout does not matter.
    provider->saveConfig(writer);
    std::ostringstream text;
    text << writer;
    const ConfigReader back = readerOfText(text.str());
    JitTabulixConfigData jit;
    back.get("jit", jit);
    EXPECT_EQ(jit.cacheSize, 2);
    ASSERT_EQ(jit.jitSet.size(), 1u);
    EXPECT_EQ(jit.jitSet[0].format, "jsonIdFile");
    EXPECT_TRUE(back.contains("prefetch") && back.contains("files") && back.contains("planetcenter"));

    // A configuration without the "jit" object is refused, although it would do for the plain
    // provider.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { makeProvider<JitTabulixProvider>(providerConfig({de405Spk()}, false)); }),
              "ConfigReader::get(): missing key 'jit'");
    EXPECT_THROW(makeProvider<JitTabulixProvider>(jitConfig({standardIds()}, -1)), std::length_error);
}

TEST_F(JitProvider, RequestedBodiesBecomeAvailable)
{
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({standardIds()}, 2));
    const RawHandle raw({de405Spk(), mar097()});
    // 399 is permanent and is skipped; only 401 causes the reopen.
    provider->guaranteeFetchData({401, 399});
    EXPECT_EQ(provider->getCacheList(), std::vector<int>{401});
    // The order of opening is permanent files, common files, then the files of the cached bodies.
    EXPECT_EQ(provider->buildListOpenedFiles(), (std::vector<std::string>{de405Spk(), authoredConstants(), mar097()}));
    const std::array<double, 6> phobos = raw.state(kMarsDate.date1(), kMarsDate.date2(), 401, 4, 38, 0);
    const PosCartesian<double, Km> p = provider->getPos(kMarsDate, 401, at(4), Km());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.vector()[i], phobos[i]);
    // The common file came with it; prefetched again after the reopen.
    EXPECT_EQ(provider->getBodyGM(399), 3.9860043289693922E+05);
    EXPECT_TRUE(provider->isThreadSafe());
}

TEST_F(JitProvider, TheCacheKeepsTheMostRecentBodies)
{
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({standardIds()}, 2, false));
    using List = std::vector<int>;
    // With room for two, the list goes 401; then 501, 401; then 502, 501, where 401 drops out;
    // then 401, 502, where 501 drops out. New bodies enter at the front.
    provider->guaranteeFetchData({401});
    EXPECT_EQ(provider->getCacheList(), List{401});
    provider->guaranteeFetchData({501});
    EXPECT_EQ(provider->getCacheList(), (List{501, 401}));
    provider->guaranteeFetchData({502});
    EXPECT_EQ(provider->getCacheList(), (List{502, 501}));
    provider->guaranteeFetchData({401});
    EXPECT_EQ(provider->getCacheList(), (List{401, 502}));
    // Cached bodies and permanent bodies change nothing.
    provider->guaranteeFetchData({502, 399, 401});
    // A hit does not move a body to the front: 502 is named first here and still stands second.
    // The order is that of entry, not of last use.
    EXPECT_EQ(provider->getCacheList(), (List{401, 502}));
    // A body named twice is cached twice, and its file listed twice.
    provider->guaranteeFetchData({503, 503});
    // Two new entries already fill the size of 2, yet one earlier body stays, so the list grows to
    // three.
    EXPECT_EQ(provider->getCacheList(), (List{503, 503, 401}));
    // The files follow the cache list entry by entry: 503, 503, 401 give the Jupiter file twice
    // and then MAR097.
    EXPECT_EQ(provider->buildListOpenedFiles(),
              (std::vector<std::string>{de405Spk(), authoredConstants(), jupiter(), jupiter(), mar097()}));
    EXPECT_EQ(provider->getCommonFiles(), std::vector<std::string>{authoredConstants()});
    expectPosition(*provider, 503, 5, {de405Spk(), jupiter()});
    expectPosition(*provider, 401, 4, {de405Spk(), mar097()});
    // MAR097 also holds Mars from its barycentre: the on-demand file comes after the permanent one.
    expectPosition(*provider, 499, 4, {de405Spk(), mar097()});
}

TEST_F(JitProvider, ARequestLargerThanTheCacheKeepsOnePreviousBody)
{
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({standardIds()}, 1, false));
    provider->guaranteeFetchData({503});
    EXPECT_EQ(provider->getCacheList(), std::vector<int>{503});
    provider->guaranteeFetchData({401, 501});
    // The new bodies keep the order of the request, and 503 follows them, so three entries stand
    // in a cache of size 1.
    EXPECT_EQ(provider->getCacheList(), (std::vector<int>{401, 501, 503}));
}

TEST_F(JitProvider, PermanentAndCachedRequestsReadNoFile)
{
    // The id file does not exist: a request for permanent bodies reads nothing.
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({dir.file("absent.json")}, 2));
    EXPECT_NO_THROW(provider->guaranteeFetchData({399, 10, 499}));
    EXPECT_NO_THROW(provider->guaranteeFetchData({}));

    const std::string ids = idFile("ids.json", {{"401", mar097()}}, {});
    auto cached = makeProvider<JitTabulixProvider>(jitConfig({ids}, 2));
    cached->guaranteeFetchData({401});
    // The id file changes on disk (to a file that cannot be opened): a cached
    // body does not reread it.
    idFile("ids.json", {{"401", "/nonexistent/mars.bsp"}}, {});
    EXPECT_NO_THROW(cached->guaranteeFetchData({401}));
    // The mapping in memory is still the one read at the last reopen; the new text on disk has not
    // been seen.
    EXPECT_EQ(cached->getBodyFiles().at(401), mar097());
    expectPosition(*cached, 401, 4, {de405Spk(), mar097()});
}

TEST_F(JitProvider, IdFilesInOrderFirstMappingWins)
{
    // The key " 0501abc" is read as std::stoi reads it: leading blanks are skipped, digits are
    // taken in base ten and reading stops at the first letter, which gives 501.
    const std::string first = idFile("first.json", {{"401", mar097()}, {" 0501abc", jupiter()}}, {authoredConstants()});
    // If this second mapping of 401 won, the request below would fail, because its file cannot be
    // opened.
    const std::string second = idFile("second.json", {{"401", "/nonexistent/other.bsp"}, {"402", mar097()}}, {pck00010()});
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({first, second}, 3));
    provider->guaranteeFetchData({401});
    // One reopen takes in the mappings of both id files, also for bodies nobody has asked for yet.
    EXPECT_EQ(provider->getBodyFiles(), (std::map<int, std::string>{{401, mar097()}, {402, mar097()}, {501, jupiter()}}));
    EXPECT_EQ(provider->getCommonFiles(), (std::vector<std::string>{authoredConstants(), pck00010()}));
    // Every reopen opens each common file once.
    provider->guaranteeFetchData({501});
    provider->guaranteeFetchData({402});
    // The cache now holds 402, 501, 401, hence MAR097, Jupiter, MAR097 after the common files.
    EXPECT_EQ(provider->buildListOpenedFiles(),
              (std::vector<std::string>{de405Spk(), authoredConstants(), pck00010(), mar097(), jupiter(), mar097()}));
    EXPECT_EQ(provider->getBodyRadius(399, Axis::Polar).data(), 6356.7519);
}

TEST_F(JitProvider, RefusalsAtTheFirstReopen)
{
    struct Case {
        const char* name;
        std::string ids;
        const char* format;
        std::string message;
    };
    // The messages are compared whole, so the blank at the end of the format message counts. The
    // bare text "stoi" is what libstdc++ puts in its exceptions; another standard library may word
    // it differently.
    const std::vector<Case> cases = {
        {"format", idFile("a.json", {{"401", mar097()}}, {}), "jsonIdFileX",
         "format of jittabulixprovider should be 'jsonIdFile' "},
        {"not a number", idFile("b.json", {{"abc", mar097()}}, {}), "jsonIdFile", "stoi"},
        {"out of range", idFile("c.json", {{"99999999999", mar097()}}, {}), "jsonIdFile", "stoi"},
        {"no commonFiles", dir.write("d.json", R"({"idFile": {"401": "x"}})"), "jsonIdFile",
         "ConfigReader::get(): missing key 'commonFiles'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading succeeds in each case: neither the format nor the contents of an id file are
        // looked at before a request needs them.
        auto provider = makeProvider<JitTabulixProvider>(jitConfig({c.ids}, 2, true, c.format));
        // Stays empty if nothing is thrown, which then fails the comparison below.
        std::string message;
        try {
            provider->guaranteeFetchData({401});
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(provider->getCacheList().empty());
        // The handle still holds the permanent files.
        expectPosition(*provider, 499, 0, {de405Spk()});
    }
    // Both conversion failures carry the same text, so their types are told apart here. The
    // indexes 1 and 2 follow the order of the table above.
    auto stoiProvider = makeProvider<JitTabulixProvider>(jitConfig({cases[1].ids}, 2));
    EXPECT_THROW(stoiProvider->guaranteeFetchData({401}), std::invalid_argument);
    auto rangeProvider = makeProvider<JitTabulixProvider>(jitConfig({cases[2].ids}, 2));
    EXPECT_THROW(rangeProvider->guaranteeFetchData({401}), std::out_of_range);
}

TEST_F(JitProvider, AFailedReopenIsTriedAgainAndFailsAgain)
{
    const std::string ids = idFile("ids.json", {{"401", mar097()}, {"501", "/nonexistent/jupiter.bsp"}}, {});
    auto provider = makeProvider<JitTabulixProvider>(jitConfig({ids}, 3));
    provider->guaranteeFetchData({401});
    using List = std::vector<int>;

    // A body no id file maps: the previous list and files stay.
    const std::string unmapped = "No ephemeris is available for the body '502'";
    // The second round shows that a failed request leaves no trace: had 502 entered the cache, it
    // would pass as a hit.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(messageOf<std::out_of_range>([&] { provider->guaranteeFetchData({502}); }), unmapped);
        EXPECT_EQ(provider->getCacheList(), List{401});
        expectPosition(*provider, 401, 4, {de405Spk(), mar097()});
    }

    // A file the library cannot open: its text, no handle, the previous list.
    std::string first;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string message = messageOf<std::runtime_error>([&] { provider->guaranteeFetchData({501}); });
        // rfind with position 0 matches at the start only. The rest of the text is left open here,
        // but must be the same on both attempts.
        EXPECT_EQ(message.rfind("Unable to open ephemeris file: '/nonexistent/jupiter.bsp'", 0), 0u) << message;
        if (attempt == 0)
            first = message;
        EXPECT_EQ(message, first);
        EXPECT_EQ(provider->getCacheList(), List{401});
        // Even a permanent body fails now, while the cache list still names 401. After a failed
        // opening the list does not tell what can be read.
        EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getPos(kMarsDate, 499, at(0), Km()); }),
                  "No tabulix files provided");
    }
    // A request that can be served opens everything again.
    idFile("ids.json", {{"401", mar097()}, {"501", jupiter()}}, {});
    // 501 never entered the cache, so this is a miss: the id file is read again, and 401 is
    // reopened along with it.
    provider->guaranteeFetchData({501});
    EXPECT_EQ(provider->getCacheList(), (List{501, 401}));
    expectPosition(*provider, 401, 4, {de405Spk(), mar097()});
    expectPosition(*provider, 501, 5, {de405Spk(), jupiter()});
    expectPosition(*provider, 499, 4, {de405Spk(), mar097()});
}

TEST_F(JitProvider, TheEngineForwardsGuaranteeFetchData)
{
    Ambrix engine;
    EXPECT_EQ(messageOf<std::runtime_error>([&] { engine.guaranteeFetchData({401}); }),
              "No available provider  (DataManager::getProvider)");
    // The key inside "data" selects the kind of provider; the test then works through the
    // PosEphProvider interface alone.
    engine.loadConfig(readerOfText(R"({"data": {"jittabulixprovider": )" + jitConfig({standardIds()}, 2) + "}}"));
    // This provider prefetches, by the default of jitConfig. The plain one below does not, and
    // there the engine has no parallel policy.
    EXPECT_TRUE(engine.getParallelPolicy().has_value());
    PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
    EXPECT_THROW(provider.getPos(kMarsDate, 402, at(4), Km()), std::runtime_error);
    engine.guaranteeFetchData({402, 399});
    EXPECT_NO_THROW(provider.getPos(kMarsDate, 402, at(4), Km()));

    // Through "tabulixprovider" the base operation does nothing.
    Ambrix plain;
    plain.loadConfig(readerOfText(R"({"data": {"tabulixprovider": )" + providerConfig({de405Spk()}, false) + "}}"));
    EXPECT_FALSE(plain.getParallelPolicy().has_value());
    // The call succeeds without making 402 available, so a caller learns of the lack only from
    // getPos.
    EXPECT_NO_THROW(plain.guaranteeFetchData({402}));
    EXPECT_THROW(plain.getDataManager().getProvider<PosEphProvider>().getPos(kMarsDate, 402, at(4), Km()),
                 std::runtime_error);
}

} // namespace
} // namespace ambrix::test
