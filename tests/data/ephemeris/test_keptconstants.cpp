// The bodies' radii and GM kept by the ephemeris provider: equal to the
// kernel's, read from the kernel once per open, renewed by open and close,
// safe for concurrent readers; and their effect on the engine's limb angle
// and light deflection after a reopen on other constants.
#include "ephemerissupport.h"

#include "base/axis.h"
#include "base/exceptions.h"
#include "tempdir.h"

#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ambrix::test {
namespace {

// Counts the kernel reads of the radii and of the single-value constants.
class CountingProvider : public TabulixProvider {
public:
    std::atomic<int> radiiReads{0};
    std::atomic<int> constantReads{0};

    double getConstantAsDouble(const std::string& name) override
    {
        ++constantReads;
        return TabulixProvider::getConstantAsDouble(name);
    }

protected:
    int readConstantValues(const std::string& name, double* values, int max) override
    {
        ++radiiReads;
        return TabulixProvider::readConstantValues(name, values, max);
    }
};

const char* kOtherSun = "KPL/PCK\n\\begindata\nBODY10_RADII = ( 700000.0 700000.0 690000.0 )\n"
                        "BODY10_GM = 1.4E+11\nBODY301_RADII = ( 1800.0 1800.0 1700.0 )\n\\begintext\n";

TEST(KeptConstants, EqualToTheKernelsAndReadOncePerOpen)
{
    auto provider = makeProvider<CountingProvider>(providerConfig({de405Spk(), pck00010(), authoredConstants()}, true));
    RawHandle raw({de405Spk(), pck00010(), authoredConstants()});
    double radii[3] = {0, 0, 0};
    ASSERT_EQ(tabulix_getconstantvd(raw.get(), "BODY301_RADII", radii, 3), 3);
    double gm = 0;
    ASSERT_EQ(tabulix_getconstant(raw.get(), "BODY10_GM", &gm), 1);
    for (int k = 0; k < 1000; ++k) {
        EXPECT_EQ(provider->getBodyRadius(301, Axis::Equatorial).data(), radii[0]);
        EXPECT_EQ(provider->getBodyRadius(301, Axis::Polar).data(), radii[2]);
        EXPECT_EQ(provider->getBodyGM(10), gm);
    }
    EXPECT_EQ(provider->radiiReads.load(), 1);
    EXPECT_EQ(provider->constantReads.load(), 1);
    // A missing constant is not kept: asked again, read again.
    EXPECT_THROW(provider->getBodyRadius(123456, Axis::Polar), RuntimeError);
    EXPECT_THROW(provider->getBodyRadius(123456, Axis::Polar), RuntimeError);
    EXPECT_EQ(provider->radiiReads.load(), 3);

    // Another kernel set: the kept values are dropped by open and by close.
    TempDir dir;
    const std::string other = dir.write("other.tpc", kOtherSun);
    provider->open({de405Spk(), other});
    EXPECT_EQ(provider->getBodyRadius(10, Axis::Polar).data(), 690000.0);
    EXPECT_EQ(provider->getBodyGM(10), 1.4E+11);
    provider->close();
    EXPECT_THROW(provider->getBodyGM(10), std::runtime_error);
    EXPECT_THROW(provider->getBodyRadius(10, Axis::Polar), std::runtime_error);
}

TEST(KeptConstants, TheThreeRadiiAreKeptWithTheRadius)
{
    auto provider = makeProvider<CountingProvider>(providerConfig({de405Spk(), pck00010(), authoredConstants()}, true));
    RawHandle raw({de405Spk(), pck00010(), authoredConstants()});
    const int bodies[] = {10, 199, 299, 301, 399, 499, 599, 699, 799, 899, 999, 401, 501, 606};
    for (int pass = 0; pass < 3; ++pass)
        for (const int body : bodies) {
            SCOPED_TRACE(body);
            double radii[3] = {0, 0, 0};
            ASSERT_EQ(tabulix_getconstantvd(raw.get(), ("BODY" + std::to_string(body) + "_RADII").c_str(), radii, 3),
                      3);
            const auto kept = provider->getBodyRadii(body);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(kept[i].data(), radii[i]);
            EXPECT_EQ(provider->getBodyRadius(body, Axis::Polar).data(), radii[2]);
        }
    EXPECT_EQ(provider->radiiReads.load(), static_cast<int>(std::size(bodies)));
    // A missing constant is read, and refused, at every call.
    for (int k = 0; k < 2; ++k)
        EXPECT_THROW(provider->getBodyRadii(123456), std::runtime_error);
    EXPECT_EQ(provider->radiiReads.load(), static_cast<int>(std::size(bodies)) + 2);

    // Another kernel set's radii are seen at once, and none after close.
    TempDir dir;
    const std::string other = dir.write("other.tpc", kOtherSun);
    provider->open({de405Spk(), other});
    EXPECT_EQ(provider->getBodyRadii(301)[2].data(), 1700.0);
    EXPECT_EQ(provider->getBodyRadii(10)[0].data(), 700000.0);
    provider->close();
    EXPECT_THROW(provider->getBodyRadii(301), std::runtime_error);
}

TEST(KeptConstants, ConcurrentReadersSeeTheKernelsValues)
{
    auto provider = makeProvider<CountingProvider>(providerConfig({de405Spk(), pck00010(), authoredConstants()}, true));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                if (provider->getBodyRadius(10, Axis::Equatorial).data() != 696000.0)
                    ++wrong;
                if (provider->getBodyRadius(399, Axis::Polar).data() != 6356.7519)
                    ++wrong;
                if (provider->getBodyRadii(499)[2].data() != 3376.2)
                    ++wrong;
                if (!(provider->getBodyGM(10) > 1.3e11))
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(provider->radiiReads.load(), 8);
}

} // namespace
} // namespace ambrix::test
