// A failing library call is an error of the provider whatever the library's
// error mode: with the engine's handler (ambrix::init), with another user
// function, and in the printing mode of a program that never called init. The
// error carries the library's own message; no zero position comes back; the
// provider itself writes nothing on standard output. A kernel cut short is
// refused when it is opened, with the library's reason and the file's name.
#include "ephemerissupport.h"

#include "engine/init.h"
#include "tempdir.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace ambrix::test {
namespace {

std::vector<std::string>& foreignMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void foreignHandler(const char* message) { foreignMessages().emplace_back(message); }

enum class Mode { EngineHandler, ForeignFunction, Printing };

const char* nameOf(Mode mode)
{
    switch (mode) {
    case Mode::EngineHandler: return "engine handler";
    case Mode::ForeignFunction: return "foreign function";
    case Mode::Printing: return "printing mode";
    }
    return "";
}

// Selects the mode for one block; the engine's handler is back afterwards, as
// this program's start-up installed it.
class ModeScope {
public:
    explicit ModeScope(Mode mode)
    {
        foreignMessages().clear();
        if (mode == Mode::ForeignFunction)
            tabulix_seterrorhandler(3, foreignHandler);
        else if (mode == Mode::Printing)
            tabulix_seterrorhandler(1, nullptr);
    }
    ~ModeScope() { init(); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
};

struct QueryCase {
    const char* label;
    std::vector<std::string> files;
    std::function<void(TabulixProvider&)> query;
    const char* reason; // a part of the library's message
};

std::vector<QueryCase> queryCases()
{
    const auto spk = std::vector<std::string>{sharedDataPath("ephemeris/de405_1999_2001.bsp")};
    const auto binary = std::vector<std::string>{de405Excerpt()};
    const JulianDay<double, TDB> inside = tdb(2451545.0, 0.25);
    // 2100: outside both files.
    const JulianDay<double, TDB> outside = tdb(2488070.0, 0.25);
    return {
        {"a body the SPK lacks", spk, [=](TabulixProvider& p) { p.getPos(inside, 401, at(399), Km()); }, "401"},
        {"Mars outside the SPK's span", spk, [=](TabulixProvider& p) { p.getPos(outside, 499, at(399), Km()); },
         "Can't find the time"},
        {"a velocity outside the SPK's span", spk,
         [=](TabulixProvider& p) { p.getVel(outside, 499, at(0), Km(), Second()); }, "Can't find the time"},
        {"a body the binary lacks", binary, [=](TabulixProvider& p) { p.getPos(inside, 401, at(399), Km()); }, "401"},
        {"Mars outside the binary's span", binary,
         [=](TabulixProvider& p) { p.getPos(outside, 4, at(399), Km()); }, "isn't in the interval"},
        {"lunar angles outside the binary's span", binary,
         [=](TabulixProvider& p) { p.getEulerAngles(outside, 301, at(0)); }, "isn't in the interval"},
        {"TT-TDB the binary lacks", binary, [=](TabulixProvider& p) { p.getTTmTDB(inside); }, "TT-TDB"},
    };
}

TEST(TabulixProviderFailures, AFailedCallRaisesTheLibrarysMessageInEveryMode)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    for (const Mode mode : {Mode::EngineHandler, Mode::ForeignFunction, Mode::Printing}) {
        for (const QueryCase& c : queryCases()) {
            SCOPED_TRACE(std::string(nameOf(mode)) + ": " + c.label);
            auto provider = makeProvider(providerConfig(c.files, true));
            ModeScope scope(mode);
            ::testing::internal::CaptureStdout();
            const std::string message = messageOf<std::runtime_error>([&] { c.query(*provider); });
            const std::string printed = ::testing::internal::GetCapturedStdout();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(provider->getLastErrorText(), message);
            if (mode == Mode::ForeignFunction) {
                ASSERT_EQ(foreignMessages().size(), 1u);
                EXPECT_EQ(foreignMessages().front(), message);
            }
            // Only the library prints, and only in its printing mode.
            EXPECT_EQ(printed, mode == Mode::Printing ? "TABULIX ERROR : " + message : std::string());
        }
    }
}

// The first bytes of a file written as a new file: a kernel cut short.
std::string cutCopy(const TempDir& dir, const std::string& source, const std::string& name, double fraction)
{
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return dir.write(name, bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction)));
}

TEST(TabulixProviderFailures, AKernelCutShortIsRefusedWithItsReasonAndName)
{
    const std::string spk = sharedDataPath("ephemeris/de405_1999_2001.bsp");
    ASSERT_SHARED_DATA(spk);
    ASSERT_SHARED_DATA(pck00010());
    TempDir dir;
    const std::string cutSpk = cutCopy(dir, spk, "cut.bsp", 0.6);
    // Inside the data section: an assignment without its closing bracket.
    std::ifstream text(pck00010(), std::ios::binary);
    const std::string kernel{std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>()};
    const std::size_t radii = kernel.rfind("BODY399_RADII");
    ASSERT_NE(radii, std::string::npos);
    const std::string cutText = dir.write("cut.tpc", kernel.substr(0, kernel.find('(', radii) + 12));
    const struct {
        std::vector<std::string> files;
        std::string named;
        const char* reason;
    } cases[] = {
        {{cutSpk}, cutSpk, "word addresses lie outside the file"},
        {{spk, cutText}, cutText, "malformed"},
    };
    for (const Mode mode : {Mode::EngineHandler, Mode::Printing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(mode)) + ": " + c.named);
            ModeScope scope(mode);
            TabulixProvider provider;
            ConfigReader reader = readerOfText(providerConfig(c.files, false));
            ::testing::internal::CaptureStdout();
            const std::string message = messageOf<std::runtime_error>([&] { provider.loadConfig(reader); });
            ::testing::internal::GetCapturedStdout();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
            EXPECT_EQ(message.find("No tabulix files provided"), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace ambrix::test
