// The ephemeris-file orientation (z-x-z composition of the provider's Euler
// angles, checked on the Moon's angles and matrices that jplephem gives for the
// binary PCK) and the per-body collection configured through the engine:
// library defaults, later entries, saving, no Earth model, nested collections,
// refusals.
#include "models/orientationbodycollection.h"
#include "models/orientationbodyearthiau.h"
#include "models/orientationbodytabulix.h"

#include "../engine/modeldoubles.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"
#include "framesupport.h"
#include "posephstub.h"
#include "readerof.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::readerOf;
using test::savedConfigOf;

using test::expectMatrixNear;
using test::runtimeErrorOf;

// Euler angles per body from a table; every other query is refused.
class FakeEphemeris : public test::PosEphProviderStub {
public:
    using PosEphProvider::getPos;
    // Radians by NAIF code. The table is static because the engine builds the provider through a
    // factory, so the tests fill it without holding the instance. Entries outlive a test: set the
    // angles of a body before relying on them.
    static inline std::map<int, std::array<double, 3>> angles;
    static inline int calls = 0;

    PosCartesian<double, Km> getPos(JulianDay<double, TDB>, NaifIdBody, const Observer&, Km) override
    {
        // logic_error does not derive from runtime_error, so a catch for runtime_error cannot
        // mistake an unexpected position query for a refusal by a model.
        throw std::logic_error("no positions in this test");
    }
    ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB>) override
    {
        throw std::logic_error("no time scales in this test");
    }
    bool isThreadSafe() const override { return false; }
    // No named vectors, as a kernel set without them answers (the centre-of-figure models ask).
    using PosEphProviderStub::getConstantAsArray;
    void getConstantAsArray(const std::string& name, std::array<double, 3>&) override
    {
        throw std::runtime_error(name + " not found");
    }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody body,
                                                                 const Observer& observer) override
    {
        ++calls;
        // The frame is checked before the table, so a model that asks with an observer in another
        // frame fails even for a body that has angles.
        if (!(observer.getFrame() == Frame(BCRF{})))
            throw std::runtime_error("Observer must be in the BCRF");
        // The observer must also sit at the body whose orientation is asked for. A mismatch marks
        // the test as failed but still returns angles.
        EXPECT_EQ(static_cast<int>(observer.getPlace().getNaifIdBody()), body.getCode());
        const auto found = angles.find(body.getCode());
        // A body without an entry is refused with this text, which SpecialAngles expects to get
        // back unchanged through the model.
        if (found == angles.end())
            throw std::runtime_error("no orientation for this body");
        const std::array<double, 3>& a = found->second;
        return {ScalarQuantity<double, Radian>(a[0], Radian()), ScalarQuantity<double, Radian>(a[1], Radian()),
                ScalarQuantity<double, Radian>(a[2], Radian())};
    }
};

// An engine with the fake ephemeris under "fakeephemeris" and the given model sections.
std::unique_ptr<Ambrix> engineWith(const std::string& models)
{
    // The provider has to be checked in before loadConfig, because the data section refers to it
    // by name. The argument models holds further JSON sections, separated by commas and without
    // outer braces. It is joined with a comma only when it is not empty, since a trailing comma
    // would break the JSON object, and the last brace closes the whole configuration. Loading
    // errors leave through this function, which ConfigurationRefusals uses.
    auto engine = std::make_unique<Ambrix>();
    engine->getDataManager().checkInDataProvider("fakeephemeris", [] { return std::make_unique<FakeEphemeris>(); });
    engine->loadConfig(readerOf(R"({"data": {"fakeephemeris": {}},
        "OrientationBody-Earth-IAU2000A": {}, "OrientationBody-Earth-IAU2006A": {},
        "OrientationBody-Tabulixprovider": {}, "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184})" +
                                std::string(models.empty() ? "" : ", ") + models + "}"));
    return engine;
}

// Bundles one orientation model with the two time scale models that engineWith configures, so
// orientation must name a section that is already loaded in this engine. The tests that go through
// the engine with a TT date use this bundle.
AppliedModel appliedOf(Ambrix& engine, const char* orientation)
{
    return AppliedModel(
        engine.getModels({orientation, "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
}

// Only the Earth, 399, has an entry of its own. Every other body falls to the default, the
// ephemeris file.
const char* const defaults = R"("OrientationBody-Collection": {
    "list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
    "default": "OrientationBody-Tabulixprovider"})";

// ---- ephemeris-file orientation ----

// jplephem 2.18 on lunar_de403s_pa_v0.bpc (tests/frames/reference/moon_pck_reference.py).
struct MoonCase {
    // The date is the sum jd1 + jd2, kept in two parts to save precision. The matrix leads from
    // BCRF to BodyFixed. The third angle is not reduced to one turn: 3404.19 rad in the last case
    // is more than 541 turns.
    double jd1, jd2;
    std::array<double, 3> angles;
    double matrix[3][3];
};
const MoonCase moonCases[] = {
    {2444240.0, 0.5, {-0.0308467604038247, 0.43336201116935785, 884.41482164360127},
     {{0.028486590105521129, -0.90742169005902606, -0.4192545653831104},
      {0.9995102696966629, 0.020423391859951311, 0.02370877128488718},
      {-0.012951253030662394, -0.41972462576712793, 0.90755909095197773}}},
    {2451545.0, 0, {-0.054145732949160447, 0.42485488650210163, 2564.2582549519775},
     {{0.78405521938095257, 0.55822449527196694, 0.2713721169166875},
      {-0.62029008951815434, 0.72040517117520786, 0.31025246846653726},
      {-0.022307348722930186, -0.41158450192199608, 0.91109855667242501}}},
    {2455197.0, 0.8125, {0.063479581852843775, 0.4001884684242154, 3404.1905841607936},
     {{0.32717645232447023, -0.86738763492534365, -0.37495901085717664},
      {0.94464001674515707, 0.31059238487794433, 0.1057714953072912},
      {0.024714526256497119, -0.38880722888656477, 0.92098758458378116}}},
};

TEST(OrientationBodyTabulix, MoonMatricesOfThePckAngles)
{
    auto engine = engineWith("");
    const OrientationBodyTabulix model;
    for (const MoonCase& c : moonCases) {
        // Set before the model runs, because the provider reads the table at the time of the call.
        FakeEphemeris::angles[301] = c.angles;
        const JulianDay<double, TDB> date({c.jd1, c.jd2}, TDB());
        // The empty AppliedModel is enough, since this model takes its angles from the engine's
        // ephemeris provider alone.
        const MatrixMN<double, 3, 3> m =
            model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 301, *engine, AppliedModel());
        // Near 3404 rad one unit in the last place of a double is about 4.5e-13, so the angle
        // itself limits the agreement and 1e-12 is roughly two such units.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m(i, j), c.matrix[i][j], 1e-12) << c.jd1;
        // The reverse direction must be the transpose, as the inverse of a rotation is. It is
        // compared with the forward result and not with the reference, which allows a much tighter
        // bound.
        const MatrixMN<double, 3, 3> back =
            model.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, date, 301, *engine, AppliedModel());
        expectMatrixNear(back, transpose(m), 1e-15, "reverse");
        const JulianDay<long double, TDB> dateL({c.jd1, c.jd2}, TDB());
        const MatrixMN<long double, 3, 3> ml =
            model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, dateL, 301, *engine, AppliedModel());
        expectMatrixNear(ml, convertMatrix<long double>(m), 2e-13, "long double"); // w near 3400 rad
    }
}

// A provider double over the ephemeris-file library: the DE405 SPK with the
// lunar binary PCK opened as one kernel set, the Euler angles asked of it.
class KernelSetEphemeris : public FakeEphemeris {
public:
    // Both files go into one handle, so the lunar orientation is found next to the planetary
    // positions. A failed opening does not throw here: the handle stays null, and the test asks
    // isOpen before using it.
    KernelSetEphemeris()
    {
        const std::string spk = test::sharedDataPath("ephemeris/de405_1959_2060.bsp");
        const std::string pck = test::sharedDataPath("spice/lunar_de403s_pa_v0.bpc");
        const char* names[] = {spk.c_str(), pck.c_str()};
        handle_ = tabulix_open_array(2, names);
    }
    // The object owns the handle and closes it once, unless the opening failed and there is
    // nothing to close.
    ~KernelSetEphemeris() override
    {
        if (handle_ != nullptr)
            tabulix_close(handle_);
    }
    bool isOpen() const { return handle_ != nullptr; }
    // Replaces the table of the base class by the real file, while positions and time scales
    // remain refused. The date is passed on as its two parts, so no precision is lost by adding
    // them.
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB> date, NaifIdBody body,
                                                                 const Observer&) override
    {
        double out[3];
        // A return value of zero means failure. The flags say that the body is a NAIF code and
        // that the angles come in radians. With order 0 only the three angles are written, which
        // is all that out has room for.
        if (tabulix_orient_order(handle_, date.date1(), date.date2(), body.getCode(),
                                 TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, out) == 0)
            throw std::runtime_error("no orientation in the kernel set");
        return {ScalarQuantity<double, Radian>(out[0], Radian()), ScalarQuantity<double, Radian>(out[1], Radian()),
                ScalarQuantity<double, Radian>(out[2], Radian())};
    }

private:
    t_tabulixbin* handle_ = nullptr;
};

TEST(OrientationBodyTabulix, MoonOnTheSpkWithTheBinaryPck)
{
    // Needs no time scale models, because the date is already TDB and the model is called
    // directly, without the engine's frame dispatch.
    Ambrix engine;
    engine.getDataManager().checkInDataProvider("kernelset", [] { return std::make_unique<KernelSetEphemeris>(); });
    engine.loadConfig(readerOf(R"({"data": {"kernelset": {}}, "OrientationBody-Tabulixprovider": {}})"));
    // Asserted and not merely expected: with a null handle the loop below would have nothing to
    // read from. The cast also proves that the engine handed out this provider.
    ASSERT_TRUE(dynamic_cast<KernelSetEphemeris&>(engine.getDataManager().getProvider<PosEphProvider>()).isOpen());
    const auto& model = dynamic_cast<const OrientationBody&>(*engine.getModel("OrientationBody-Tabulixprovider").get());
    for (const MoonCase& c : moonCases) {
        const JulianDay<double, TDB> date({c.jd1, c.jd2}, TDB());
        // The reference matrices are those of the test with hand-fed angles, but here the angles
        // come from the file. If only this test fails, look at the files, the provider or its
        // flags before the composition of the rotations.
        const MatrixMN<double, 3, 3> m =
            model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 301, engine, AppliedModel());
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m(i, j), c.matrix[i][j], 1e-12) << c.jd1 << " (" << i << "," << j << ")";
    }
}

TEST(OrientationBodyTabulix, SpecialAngles)
{
    auto engine = engineWith("");
    const OrientationBodyTabulix model;
    const JulianDay<double, TDB> date({2451545.0, 0.0}, TDB());
    FakeEphemeris::angles[499] = {0.0, 0.0, 0.0};
    // With all angles zero each factor is an identity, so the product must match exactly and no
    // tolerance is needed.
    EXPECT_EQ(model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 499, *engine, AppliedModel()),
              (MatrixMN<double, 3, 3>::identity()));
    EXPECT_EQ(model.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, date, 499, *engine, AppliedModel()),
              (MatrixMN<double, 3, 3>::identity()));
    // Without the tilt the two z rotations add up.
    FakeEphemeris::angles[499] = {0.7, 0.0, -2.1};
    // The angles add to 0.7 - 2.1 = -1.4. Turning the axes by -1.4 is the active rotation
    // matrixRz(1.4), hence the minus sign.
    expectMatrixNear(model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 499, *engine,
                                                                 AppliedModel()),
                     matrixRz(-(0.7 - 2.1)), 3e-16, "a1 = 0");
    // The applied models are not read; no TT-TDB model is needed.
    EXPECT_EQ(model.getOrientationBodyEarth(), nullptr);
    // The provider's refusal passes unchanged.
    EXPECT_EQ(runtimeErrorOf([&] {
                  // Body 1 never gets an entry in the table, so the fake provider refuses it.
                  model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 1, *engine, AppliedModel());
              }),
              "no orientation for this body");
    // Without an ephemeris provider.
    Ambrix bare;
    // This engine has no data section at all, so the lookup of the provider fails before any angle
    // is asked for. The text is compared whole, including its two blanks in a row.
    EXPECT_EQ(runtimeErrorOf([&] {
                  model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 499, bare, AppliedModel());
              }),
              "No available provider  (DataManager::getProvider)");
}

TEST(OrientationBodyTabulix, AloneItServesNoEarthFrame)
{
    auto engine = engineWith("");
    const AppliedModel models = appliedOf(*engine, "OrientationBody-Tabulixprovider");
    FakeEphemeris::angles[301] = moonCases[1].angles;
    const JulianDay<double, TT> date({2451545.0, 0.0}, TT());
    const Observer moon(NaifIdBody(301), BodyFixed{});
    // BCRF and the body-fixed frame are linked by the ephemeris angles alone, so no Earth model is
    // needed.
    EXPECT_NO_THROW(engine->getCoordinateTransformationMatrix(date, BCRF{}, moon, models));
    // MeanJ2000 is tied to the BCRF through the Earth model, even for an observer at the Moon. The
    // same bundle that served the call above is therefore refused here.
    EXPECT_EQ(runtimeErrorOf([&] { engine->getCoordinateTransformationMatrix(date, MeanJ2000{}, moon, models); }),
              "A OrientationBody model should be provided.");
}

// ---- the collection ----

TEST(OrientationBodyCollection, LibraryDefaults)
{
    auto engine = engineWith(defaults);
    const AppliedModel models = appliedOf(*engine, "OrientationBody-Collection");
    const auto& collection = dynamic_cast<const OrientationBodyCollection&>(models.getSafeOrientationBody());
    // Compares addresses, not values: the collection must hand out the engine's own instance of
    // the Earth model and not a second one.
    EXPECT_EQ(collection.getOrientationBodyEarth(),
              dynamic_cast<const OrientationBodyEarth*>(engine->getModel("OrientationBody-Earth-IAU2006A").get().get()));
    // The bundle names only the collection and no Earth model. The Earth model must therefore be
    // found through the collection.
    EXPECT_EQ(&models.getSafeOrientationBodyEarth(), collection.getOrientationBodyEarth());

    // The Earth by the IAU 2006A model, the Moon (and any other body) by the ephemeris file.
    const JulianDay<double, TDB> date({2455197.0, 0.8125}, TDB());
    const auto& earth = dynamic_cast<const OrientationBody&>(*engine->getModel("OrientationBody-Earth-IAU2006A").get());
    // Exact equality is right here, because the collection only passes the request on and does no
    // arithmetic of its own.
    EXPECT_EQ(collection.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 399, *engine, models),
              earth.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 399, *engine, models));
    FakeEphemeris::angles[301] = moonCases[2].angles;
    FakeEphemeris::angles[10] = {0.1, 0.2, 0.3};
    const OrientationBodyTabulix tabulix;
    // Neither 301 nor 10 is in the list, so both take the default. The long double request in the
    // reverse direction checks that the other precision is routed in the same way.
    for (int body : {301, 10}) {
        EXPECT_EQ(collection.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, body, *engine, models),
                  tabulix.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, body, *engine, models));
        const JulianDay<long double, TDB> dateL({2455197.0L, 0.8125L}, TDB());
        EXPECT_EQ(collection.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, dateL, body, *engine, models),
                  tabulix.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, dateL, body, *engine, models));
    }
    // The Moon's body-fixed frame through the dispatch: the frame bias comes
    // from the Earth model although the body is the Moon.
    const JulianDay<double, TT> tt({2455197.0, 0.8125}, TT());
    // The request runs from the Moon's body-fixed frame to MeanJ2000 and so needs both models
    // behind the collection: the ephemeris file for the body and the Earth model for the bias.
    const Observer moon(NaifIdBody(301), MeanJ2000{});
    EXPECT_NO_THROW(engine->getCoordinateTransformationMatrix(tt, BodyFixed{}, moon, models));
}

// The library's own sections in every version (the models of other
// families, not built here, replaced by doubles).
TEST(OrientationBodyCollection, EveryLibraryVersion)
{
    for (const char* version : {"2019.0", "2020.0", "2021.0", "2022.0"}) {
        Ambrix engine;
        // The doubles and the provider must be registered before loadConfig, because the sections
        // that "use" brings in name models which the engine has to be able to create by then.
        test::registerLibraryDoubles(engine);
        engine.getDataManager().checkInDataProvider("fakeephemeris", [] { return std::make_unique<FakeEphemeris>(); });
        engine.loadConfig(readerOf(std::string(R"({"use": ")") + version + R"(", "data": {"fakeephemeris": {}}})"));
        const auto& collection =
            dynamic_cast<const OrientationBodyCollection&>(*engine.getModel("OrientationBody-Collection").get());
        EXPECT_NE(dynamic_cast<const OrientationBodyEarthIAU2006A*>(collection.getOrientationBodyEarth()), nullptr)
            << version;
        // Here too the address is compared, so that the collection and the engine share one Earth
        // model in every version.
        EXPECT_EQ(collection.getOrientationBodyEarth(),
                  dynamic_cast<const OrientationBodyEarth*>(engine.getModel("OrientationBody-Earth-IAU2006A").get().get()));
        // Samples the Sun, the Moon, Mars and Jupiter. None of them may have a special entry in
        // the library's list, so each must resolve to the ephemeris-file model.
        for (int body : {10, 301, 499, 599})
            EXPECT_NE(dynamic_cast<const OrientationBodyTabulix*>(collection.getSafeAssociatedModel(body).get()), nullptr)
                << version << " " << body;
        for (const char* earth : {"OrientationBody-Earth-IAU2000A", "OrientationBody-Earth-IAU2000B",
                                  "OrientationBody-Earth-IAU2006A"}) {
            const auto* model = dynamic_cast<const OrientationBodyEarthIAU2006A*>(engine.getModel(earth).get().get());
            // The cast gives null for a model that is not of the IAU 2006A class or derived from
            // it. Such a model is passed over, so the two flags are checked only where this
            // configuration type exists.
            if (model != nullptr) {
                EXPECT_FALSE(model->getConfigData().polarMotion);
                EXPECT_FALSE(model->getConfigData().celestialPoleOffset);
            }
        }
    }
}

TEST(OrientationBodyCollection, LaterEntryWinsAndSavedAsOneCodeEntries)
{
    // Body 301 is listed twice, first with the Earth model and then with the ephemeris file. The
    // second entry must replace the first for 301 and leave 399 as it was.
    auto engine = engineWith(R"("OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider",
        "list": [{"body": [399, 301], "model": "OrientationBody-Earth-IAU2000A"},
                 {"body": [301], "model": "OrientationBody-Tabulixprovider"}]})");
    const auto& collection =
        dynamic_cast<const OrientationBodyCollection&>(*engine->getModel("OrientationBody-Collection").get());
    EXPECT_EQ(collection.getSafeAssociatedModel(301).get(),
              dynamic_cast<const OrientationBody*>(engine->getModel("OrientationBody-Tabulixprovider").get().get()));
    EXPECT_EQ(collection.getSafeAssociatedModel(399).get(),
              dynamic_cast<const OrientationBody*>(engine->getModel("OrientationBody-Earth-IAU2000A").get().get()));

    // Saving writes the resolved assignment and not the text that was read. The entry for [399,
    // 301] comes back as 399 alone, each code has an entry of its own, and 301 precedes 399
    // although it was read after it.
    const ConfigReader saved = savedConfigOf(collection);
    std::vector<SpecializedModelCollection> list;
    std::string name;
    saved.get("default", name, "list", list);
    EXPECT_EQ(name, "OrientationBody-Tabulixprovider");
    // Asserted because the lines below index the list and would read past its end if an entry were
    // missing.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].body, std::vector<int>{301});
    EXPECT_EQ(list[0].model, "OrientationBody-Tabulixprovider");
    EXPECT_EQ(list[1].body, std::vector<int>{399});
    EXPECT_EQ(list[1].model, "OrientationBody-Earth-IAU2000A");
}

TEST(OrientationBodyCollection, WithoutAnEarthModelEveryEarthLinkFails)
{
    auto engine = engineWith(R"("OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider",
        "list": [{"body": [301], "model": "OrientationBody-Tabulixprovider"}]})");
    const AppliedModel models = appliedOf(*engine, "OrientationBody-Collection");
    const JulianDay<double, TT> date({2451545.0, 0.25}, TT());
    // The Earth gets angles on purpose, so the failures below can only come from the absent Earth
    // model and not from a missing table entry.
    FakeEphemeris::angles[399] = {0.1, 0.2, 0.3};
    const Observer earth(NaifIdBody(399), BCRF{});
    // Each of these six frames reaches the BCRF through the Earth model. The default model is
    // present and can orient body 399, but it does not count as an Earth model, so every link is
    // refused with the same text.
    for (const Frame& from : {Frame(GCRF{}), Frame(TrueOfDate{}), Frame(MeanJ2000{}), Frame(EclipticJ2000{}),
                              Frame(EclipticMeanOfDate{}), Frame(EclipticTrueOfDate{})})
        EXPECT_EQ(runtimeErrorOf([&] { engine->getCoordinateTransformationMatrix(date, from, earth, models); }),
                  "A OrientationBody model should be provided.")
            << from.getName();
    // The Earth's body-fixed frame is served by the default model.
    EXPECT_NO_THROW(engine->getCoordinateTransformationMatrix(date, BCRF{}, Observer(NaifIdBody(399), BodyFixed{}),
                                                              models));
}

TEST(OrientationBodyCollection, NestedCollection)
{
    // The section "new" declares Inner as a second model of the collection kind, which lets the
    // outer list name it for 399. Inner in turn sends 399 to the IAU 2006A model.
    auto engine = engineWith(R"("new": {"Inner": "OrientationBody-Collection"},
        "Inner": {"default": "OrientationBody-Tabulixprovider",
                  "list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}]},
        "OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider",
                                       "list": [{"body": [399], "model": "Inner"}]})");
    const AppliedModel models = appliedOf(*engine, "OrientationBody-Collection");
    const auto& outer = models.getSafeOrientationBody();
    // The Earth model behind the nested collection is not found...
    EXPECT_EQ(outer.getOrientationBodyEarth(), nullptr);
    // ...but the requests for 399 go through it.
    const JulianDay<double, TDB> date({2451545.0, 0.25}, TDB());
    const auto& earth = dynamic_cast<const OrientationBody&>(*engine->getModel("OrientationBody-Earth-IAU2006A").get());
    // The request passes from the outer collection to Inner and on to the Earth model. Neither
    // step may alter the result, so the matrices are compared exactly.
    EXPECT_EQ(outer.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 399, *engine, models),
              earth.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, 399, *engine, models));
}

TEST(OrientationBodyCollection, ConfigurationRefusals)
{
    // Holds the JSON sections given to engineWith and the full text of the error expected from
    // them.
    struct Case {
        const char* name;
        std::string models;
        std::string message;
    };
    // The 2000B case works because engineWith configures only the 2000A and 2006A Earth models.
    // Adding 2000B there would make that section valid and the case fail. The last case has a
    // collection that names itself for 399, which would send a request for that body round without
    // end, so it is refused while loading and the message names the target.
    const Case cases[] = {
        {"another family", R"("OrientationBody-Collection": {"default": "TimeScale-GeocentricTTmTDB-SOFA", "list": []})",
         "'TimeScale-GeocentricTTmTDB-SOFA' should be a model OrientationBody-..."},
        {"not loaded", R"("OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider",
                           "list": [{"body": [5], "model": "OrientationBody-Earth-IAU2000B"}]})",
         "The model 'OrientationBody-Earth-IAU2000B' is unknown or not loaded"},
        {"no default", R"("OrientationBody-Collection": {"list": []})", "ConfigReader::get(): missing key 'default'"},
        {"no list", R"("OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider"})",
         "ConfigReader::get(): missing key 'list'"},
        {"itself", R"("OrientationBody-Collection": {"default": "OrientationBody-Tabulixprovider",
                       "list": [{"body": [399], "model": "OrientationBody-Collection"}]})",
         "The model collection 'OrientationBody-Collection' refers to itself for the target 399"},
    };
    // The error has to come out of engineWith itself: a faulty section is reported when the
    // configuration is loaded and not at the first request for a matrix.
    for (const Case& c : cases)
        EXPECT_EQ(runtimeErrorOf([&] { engineWith(c.models); }), c.message) << c.name;
}

TEST(OrientationBodyCollection, NoModelForTheBody)
{
    // Before finishConfig there is neither an entry nor a default.
    const OrientationBodyCollection collection;
    // The engine has no configuration either. The collection must give its refusal for the body
    // before it needs anything from the engine.
    Ambrix engine;
    EXPECT_EQ(runtimeErrorOf([&] {
                  collection.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{},
                                                                   JulianDay<double, TDB>({2451545.0, 0.0}, TDB()),
                                                                   599, engine, AppliedModel());
              }),
              "A model OrientationBody-...  should be provided for the target 599");
    // Asking for the Earth model of an empty collection yields null and does not throw, unlike a
    // request for a matrix.
    EXPECT_EQ(collection.getOrientationBodyEarth(), nullptr);
}

} // namespace
} // namespace ambrix
