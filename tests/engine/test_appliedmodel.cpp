// The applied-model set: filing by family, refusals, accessors, derived copies
// and shared ownership.
#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "phenomena/modelfamilies.h"
#include "timescale/taimutcmodels.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

#include "../config/confighelpers.h"
#include "modeldoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ambrix {
namespace test {

// A family kept in a slot that the library does not list.
struct UnlistedFamilyDouble : ModelBase {};

} // namespace test

// Written in namespace ambrix because a specialization belongs to the namespace of its template.
// It must come before the first use of find, assign or getSafe with this type.
template <>
struct ModelSlot<test::UnlistedFamilyDouble> {
    // The last slot of the set. It must not belong to a listed family, or the two would overwrite
    // each other; the test that uses it checks this first.
    static constexpr std::size_t index = AppliedModel::slotCount - 1;
};

} // namespace ambrix

namespace ambrix::test {
namespace {

// Builds the model with its default constructor and loads no configuration, so this is for tests
// about filing and identity, not results. Each call makes a new object: two calls give two
// distinct models of one family.
template <class T>
Model make()
{
    return Model(std::make_shared<T>());
}

// Catches std::logic_error and the classes derived from it. A std::runtime_error passes through
// and fails the test, which keeps the two kinds of refusal apart: logic_error for a model of no
// family, runtime_error for a missing or doubled one.
std::string logicErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no logic_error";
}

TEST(AppliedModel, EmptySetRefusesEverySafeAccessorWithTheFamilyWord)
{
    const AppliedModel set;
    // Pairs each accessor with the word in its message. The words follow the model names in a
    // configuration, not the C++ names, and both orientation accessors share one word. The lambdas
    // hold a reference to the set, which lives as long as the array.
    const struct {
        std::function<void()> access;
        const char* word;
    } cases[] = {
        {[&] { set.getSafeLightTimeTravel(); }, "Aberration-LightTime"},
        {[&] { set.getSafeGeocentricTTmTDB(); }, "TimeScale-GeocentricTTmTDB"},
        {[&] { set.getSafeTAImUTC(); }, "TimeScale-TAImUTC"},
        {[&] { set.getSafeUT1mTT(); }, "TimeScale-UT1mTT"},
        {[&] { set.getSafeTimeZone(); }, "TimeScale-TimeZone"},
        {[&] { set.getSafeOrientationBody(); }, "OrientationBody"},
        {[&] { set.getSafeOrientationBodyEarth(); }, "OrientationBody"},
        {[&] { set.getSafeRefraction(); }, "Refraction"},
        {[&] { set.getSafeScattering(); }, "Scattering"},
        {[&] { set.getSafeEquationOfTime(); }, "EquationOfTime"},
        {[&] { set.getSafeTransit(); }, "Transit"},
        {[&] { set.getSafeRiseSet(); }, "RiseSet"},
        {[&] { set.getSafeSubObserverPoint(); }, "SubObserverPoint"},
        {[&] { set.getSafeSubSolarPoint(); }, "SubSolarPoint"},
        {[&] { set.getSafeAirMass(); }, "AirMass"},
        {[&] { set.getSafeVisibility(); }, "Visibility"},
        {[&] { set.getSafeHeliacalRiseSet(); }, "HeliacalRiseSet"},
        {[&] { set.getSafeSolarEclipse(); }, "SolarEclipse"},
        {[&] { set.getSafeOccultation(); }, "Occultation"},
    };
    // The article is a fixed "A", also before words such as OrientationBody, so the expected text
    // must keep it.
    for (const auto& c : cases)
        EXPECT_EQ(runtimeErrorOf(c.access), std::string("A ") + c.word + " model should be provided.");
    // Magnitudes have no refusing accessor: having none is a valid state, shown as an empty list.
    EXPECT_TRUE(set.magnitudes.empty());
}

TEST(AppliedModel, EveryFamilyIsFiledAndAnsweredByItsAccessor)
{
    // The expectations below refer to these models by position, so a new one belongs at the end or
    // the later indices must be changed.
    const std::vector<Model> models{
        make<LightTimeDouble>(),        make<DeflectionDouble>(),      make<AberrationDouble>(),
        make<GeocentricTTmTDB_SOFA>(),  make<TAImUTC_SOFA>(),          make<UT1mTT_noUT1mUTC>(),
        make<TimeZone_IANA>(),          make<MagnitudeDouble>(),       make<EarthOrientationDouble>(),
        make<RefractionDouble>(),       make<ScatteringDouble>(),      make<EquationOfTimeDouble>(),
        make<TransitDouble>(),          make<RiseSetDouble>(),         make<SubObserverDouble>(),
        make<SubSolarDouble>(),         make<AirMassDouble>(),         make<VisibilityDouble>(),
        make<HeliacalDouble>(),         make<SolarEclipseDouble>(),    make<OccultationDouble>(),
    };
    const AppliedModel set(models);
    // Casting to const void* gives the address of the complete object, whatever base the handle
    // points to. The filed side arrives as the address of its family base, so the comparison suits
    // models whose family base lies at the start of the object.
    auto same = [](const void* filed, const Model& model) {
        return filed == dynamic_cast<const void*>(model.get().get());
    };
    EXPECT_TRUE(same(&set.getSafeLightTimeTravel(), models[0]));
    // Light deflection and proper direction are read directly from their members, which may be
    // empty.
    EXPECT_TRUE(same(set.lightDeflection.get(), models[1]));
    EXPECT_TRUE(same(set.properDirection.get(), models[2]));
    EXPECT_TRUE(same(&set.getSafeGeocentricTTmTDB(), models[3]));
    EXPECT_TRUE(same(&set.getSafeTAImUTC(), models[4]));
    EXPECT_TRUE(same(&set.getSafeUT1mTT(), models[5]));
    EXPECT_TRUE(same(&set.getSafeTimeZone(), models[6]));
    // Stops the test when the list is not of size one, because the next line reads its first
    // element.
    ASSERT_EQ(set.magnitudes.size(), 1u);
    EXPECT_TRUE(same(set.magnitudes[0].get(), models[7]));
    EXPECT_TRUE(same(&set.getSafeOrientationBody(), models[8]));
    // One Earth orientation model serves both accessors. The opposite does not hold for a plain
    // orientation model, as the last test shows.
    EXPECT_TRUE(same(&set.getSafeOrientationBodyEarth(), models[8]));
    EXPECT_TRUE(same(&set.getSafeRefraction(), models[9]));
    EXPECT_TRUE(same(&set.getSafeScattering(), models[10]));
    EXPECT_TRUE(same(&set.getSafeEquationOfTime(), models[11]));
    EXPECT_TRUE(same(&set.getSafeTransit(), models[12]));
    EXPECT_TRUE(same(&set.getSafeRiseSet(), models[13]));
    EXPECT_TRUE(same(&set.getSafeSubObserverPoint(), models[14]));
    EXPECT_TRUE(same(&set.getSafeSubSolarPoint(), models[15]));
    EXPECT_TRUE(same(&set.getSafeAirMass(), models[16]));
    EXPECT_TRUE(same(&set.getSafeVisibility(), models[17]));
    EXPECT_TRUE(same(&set.getSafeHeliacalRiseSet(), models[18]));
    EXPECT_TRUE(same(&set.getSafeSolarEclipse(), models[19]));
    EXPECT_TRUE(same(&set.getSafeOccultation(), models[20]));
}

TEST(AppliedModel, SecondModelOfAFamilyIsRefusedWithTheFamilyWord)
{
    // These words differ from those of the missing-model message: "TAI-UTC" here,
    // "TimeScale-TAImUTC" there. Some pairs hold two different classes, such as the Zero and SOFA
    // forms of TT-TDB, because the family counts and not the class. Magnitudes are absent, since a
    // set may hold several of them.
    const struct {
        std::vector<Model> models;
        const char* word;
    } cases[] = {
        {{make<RefractionDouble>(), make<RefractionDouble>()}, "Refraction"},
        {{make<TAImUTC_SOFA>(), make<TAImUTC_SOFA>()}, "TAI-UTC"},
        {{make<LightTimeDouble>(), make<LightTimeDouble>()}, "Light-Time"},
        {{make<AberrationDouble>(), make<AberrationDouble>()}, "Light Aberration"},
        {{make<DeflectionDouble>(), make<DeflectionDouble>()}, "Light Deflection"},
        {{make<GeocentricTTmTDB_Zero>(), make<GeocentricTTmTDB_SOFA>()}, "Geocentric TT-TDB"},
        {{make<UT1mTT_noUT1mUTC>(), make<UT1mTT_FixedDifference>()}, "UT1-TT"},
        {{make<TimeZone_IANA>(), make<TimeZone_IANA>()}, "TimeZone"},
        {{make<OrientationDouble>(), make<EarthOrientationDouble>()}, "Orientation Body"},
        {{make<EquationOfTimeDouble>(), make<EquationOfTimeDouble>()}, "Equation of Time"},
        {{make<TransitDouble>(), make<TransitDouble>()}, "Transit"},
        {{make<RiseSetDouble>(), make<RiseSetDouble>()}, "RiseSet"},
        {{make<ScatteringDouble>(), make<ScatteringDouble>()}, "Scattering"},
        {{make<SubObserverDouble>(), make<SubObserverDouble>()}, "SubObserverPoint"},
        {{make<SubSolarDouble>(), make<SubSolarDouble>()}, "SubSolarPoint"},
        {{make<AirMassDouble>(), make<AirMassDouble>()}, "AirMass"},
        {{make<VisibilityDouble>(), make<VisibilityDouble>()}, "Visibility"},
        {{make<HeliacalDouble>(), make<HeliacalDouble>()}, "HeliacalRiseSet"},
        {{make<SolarEclipseDouble>(), make<SolarEclipseDouble>()}, "SolarEclipse"},
        {{make<OccultationDouble>(), make<OccultationDouble>()}, "Occultation"},
    };
    // The set is built inside the lambda, so the refusal of the constructor reaches
    // runtimeErrorOf.
    for (const auto& c : cases)
        EXPECT_EQ(runtimeErrorOf([&] { AppliedModel set(c.models); }),
                  std::string("Two or more models for the ") + c.word + " are used. Only one model is required");
}

TEST(AppliedModel, ModelsOfNoFamilyAndEmptyHandlesAreRefused)
{
    // An empty handle is treated like a model of no family and gives the same message, not a null
    // access.
    EXPECT_EQ(logicErrorOf([] { AppliedModel set({Model()}); }), "Unknown category for a model");
    // The valid model comes first, which shows that one unknown model refuses the whole selection.
    EXPECT_EQ(logicErrorOf([] { AppliedModel set({make<RefractionDouble>(), make<NoFamilyDouble>()}); }),
              "Unknown category for a model");
}

// The library's one list: each registered model, under a name of its own, is
// filed under exactly one listed family (a family left out of the list would
// leave its models "Unknown category for a model"), and each listed family
// files some registered model.
TEST(ModelLibrary, FilesEveryRegisteredModelUnderExactlyOneListedFamily)
{
    const ModelLibrary& library = modelLibrary();
    std::set<std::string> names;
    // One counter per listed family, in list order, so index k means the same family in both
    // loops.
    std::vector<int> modelsPerFamily(library.families.size(), 0);
    for (const ModelRegistration& registration : library.models) {
        SCOPED_TRACE(registration.name);
        // insert reports false when the name is already there, so a name registered twice fails
        // here.
        EXPECT_TRUE(names.insert(registration.name).second);
        const std::shared_ptr<ModelBase> model = registration.create();
        // The model is dereferenced below, so a null result must end the test at once.
        ASSERT_NE(model, nullptr);
        int families = 0;
        // Runs through all families without stopping at the first match; otherwise a model claimed
        // by two families would count as one and go unnoticed.
        for (std::size_t k = 0; k < library.families.size(); ++k)
            if (library.families[k]->belongs(*model)) {
                ++families;
                ++modelsPerFamily[k];
            }
        EXPECT_EQ(families, 1);
        // Files each model alone in a set, so the filing itself is tested along with the answers
        // of belongs.
        EXPECT_NO_THROW(AppliedModel({Model(model)}));
    }
    // A count of zero means that no registered model belongs to a listed family.
    for (std::size_t k = 0; k < library.families.size(); ++k)
        EXPECT_GT(modelsPerFamily[k], 0) << library.families[k]->word;
}

// Each listed family kept in a slot has a slot of its own, within the set, and
// a word for its missing-model message; the others (named members, the
// magnitude list) have neither.
TEST(ModelLibrary, ListedFamiliesKeepDistinctSlots)
{
    std::set<std::size_t> slots;
    for (const ModelFamily* family : modelLibrary().families) {
        SCOPED_TRACE(family->word);
        // Such a family is filed elsewhere in the set and has no word of its own here, so the slot
        // checks below do not apply to it.
        if (family->slot == noSlot) {
            EXPECT_EQ(family->providedWord, nullptr);
            continue;
        }
        // The slot is used as an index into the set, so it must lie between 0 and slotCount - 1.
        EXPECT_LT(family->slot, AppliedModel::slotCount);
        // A slot seen twice would let models of two families replace each other.
        EXPECT_TRUE(slots.insert(family->slot).second);
        EXPECT_NE(family->providedWord, nullptr);
    }
}

// A family left out of the list: its models are of no family and its empty
// slot has no word, yet a model put in its slot by hand is read back and takes
// part in the comparison behind the kept sets like any listed family's.
TEST(AppliedModel, FamilyLeftOutOfTheListIsUnknownButItsSlotIsCompared)
{
    // A precondition of this test: if a listed family takes the last slot, the test stops here
    // with that family's word instead of failing later in a confusing way.
    for (const ModelFamily* family : modelLibrary().families)
        ASSERT_NE(family->slot, ModelSlot<UnlistedFamilyDouble>::index) << family->word;
    // Filing goes by the list and not by ModelSlot, so having a slot does not make a family known
    // to the constructor.
    EXPECT_EQ(logicErrorOf([] { AppliedModel set({make<UnlistedFamilyDouble>()}); }),
              "Unknown category for a model");
    const AppliedModel empty;
    // find reports an empty slot with a null pointer, while getSafe must throw. There is no word
    // for the usual message, so the error is the logic_error of an unknown family.
    EXPECT_EQ(empty.find<UnlistedFamilyDouble>(), nullptr);
    EXPECT_EQ(logicErrorOf([&] { empty.getSafe<UnlistedFamilyDouble>(); }), "Unknown category for a model");

    const AppliedModel set({make<LightTimeDouble>(), make<RiseSetDouble>()});
    AppliedModel scratch;
    // geometricModels returns a reference to a set kept since filing, or fills the scratch set and
    // returns that. Comparing addresses tells which of the two happened.
    const AppliedModel& kept = set.geometricModels(scratch);
    ASSERT_NE(&kept, &scratch);
    // The copy still refers to the sets kept for its source; the next change is what makes them
    // unusable for it.
    AppliedModel changed = set;
    const auto model = std::make_shared<const UnlistedFamilyDouble>();
    // assign puts the model straight into its slot and bypasses the list, so the family need not
    // be known.
    changed.assign<UnlistedFamilyDouble>(model);
    EXPECT_EQ(&changed.getSafe<UnlistedFamilyDouble>(), model.get());
    EXPECT_EQ(changed.share<UnlistedFamilyDouble>(), model);
    AppliedModel changedScratch;
    const AppliedModel& remade = changed.geometricModels(changedScratch);
    // The kept set lacks the new model, so using it would lose the model silently. It must be
    // remade in the scratch set.
    EXPECT_EQ(&remade, &changedScratch);
    EXPECT_EQ(remade.find<UnlistedFamilyDouble>(), model.get());
    EXPECT_EQ(remade.find<RiseSetModel>(), set.find<RiseSetModel>());
    // The remade set still drops the corrections while keeping the models of the slots.
    EXPECT_FALSE(remade.lightTimeTravel);
    changed.reset<UnlistedFamilyDouble>();
    // With the slot empty again the copy holds what it was filed with, so it goes back to the same
    // kept set. The comparison looks at the present models and not at whether the set was ever
    // changed.
    EXPECT_EQ(&changed.geometricModels(changedScratch), &kept);
}

TEST(AppliedModel, MagnitudeListKeepsSelectionOrderAndDuplicates)
{
    const Model mallama = make<MagnitudeDouble>();
    const Model allen = make<MagnitudeDouble>();
    // The same handle is given twice on purpose: the list must hold 3 entries with the first and
    // third equal, so it neither sorts nor removes duplicates.
    const AppliedModel set({mallama, allen, mallama});
    ASSERT_EQ(set.magnitudes.size(), 3u);
    EXPECT_EQ(set.magnitudes[0].get(), dynamic_cast<const Magnitude*>(mallama.get().get()));
    EXPECT_EQ(set.magnitudes[1].get(), dynamic_cast<const Magnitude*>(allen.get().get()));
    EXPECT_EQ(set.magnitudes[2].get(), dynamic_cast<const Magnitude*>(mallama.get().get()));
}

TEST(AppliedModel, DerivedCopiesDropTheCorrectionsAndLeaveTheSourceUnchanged)
{
    const AppliedModel set({make<LightTimeDouble>(), make<DeflectionDouble>(), make<AberrationDouble>(),
                            make<RefractionDouble>(), make<RiseSetDouble>(), make<MagnitudeDouble>()});
    // Removes the four corrections: light time, deflection, proper direction and refraction.
    const AppliedModel geometric = set.selectGeometricModels();
    EXPECT_FALSE(geometric.lightTimeTravel || geometric.lightDeflection || geometric.properDirection ||
                 geometric.refraction);
    // Equal addresses show that the derived copy shares the model and does not clone it.
    EXPECT_EQ(geometric.find<RiseSetModel>(), set.find<RiseSetModel>());
    EXPECT_EQ(geometric.magnitudes, set.magnitudes);
    // Keeps light time and removes the other three corrections.
    const AppliedModel astrometric = set.selectAstrometricModels();
    EXPECT_EQ(astrometric.lightTimeTravel, set.lightTimeTravel);
    EXPECT_FALSE(astrometric.lightDeflection || astrometric.properDirection || astrometric.refraction);
    EXPECT_EQ(astrometric.find<RiseSetModel>(), set.find<RiseSetModel>());
    // Removes refraction alone, so the set still has the three corrections that do not come from
    // air.
    const AppliedModel airless = set.selectAirlessModels();
    EXPECT_FALSE(airless.refraction);
    EXPECT_TRUE(airless.lightTimeTravel && airless.lightDeflection && airless.properDirection &&
                airless.find<RiseSetModel>());
    // Looks at the source last, after all three derived copies have been made.
    EXPECT_TRUE(set.lightTimeTravel && set.lightDeflection && set.properDirection && set.refraction &&
                set.find<RiseSetModel>());
}

// The sets by reference hold what the copies hold, are kept (not remade) for a
// filed set and its copies, and are remade in the scratch set once a copy no
// longer holds the models it was filed with.
TEST(AppliedModel, DerivedSetsByReferenceAreKeptWhileTheModelsAreTheSame)
{
    const AppliedModel set({make<LightTimeDouble>(), make<DeflectionDouble>(), make<AberrationDouble>(),
                            make<RefractionDouble>(), make<RiseSetDouble>(), make<MagnitudeDouble>()});
    // Compares which objects are held, not their settings. It covers the four corrections, the one
    // slot filled in this test and the magnitude list.
    const auto same = [](const AppliedModel& a, const AppliedModel& b) {
        return a.lightTimeTravel == b.lightTimeTravel && a.lightDeflection == b.lightDeflection &&
               a.properDirection == b.properDirection && a.refraction == b.refraction &&
               a.find<RiseSetModel>() == b.find<RiseSetModel>() &&
               a.magnitudes == b.magnitudes;
    };
    // One scratch set can serve all three calls because none of them writes to it. If they did,
    // the three references would name the same object and the last call would overwrite the
    // earlier results.
    AppliedModel scratch;
    const AppliedModel& geometric = set.geometricModels(scratch);
    const AppliedModel& astrometric = set.astrometricModels(scratch);
    const AppliedModel& airless = set.airlessModels(scratch);
    EXPECT_TRUE(same(geometric, set.selectGeometricModels()));
    EXPECT_TRUE(same(astrometric, set.selectAstrometricModels()));
    EXPECT_TRUE(same(airless, set.selectAirlessModels()));
    // Still empty, so none of the three calls above used it.
    EXPECT_FALSE(scratch.find<RiseSetModel>()) << "a filed set answers from its kept sets";

    // A copy answers with the same kept sets; a derived set holding nothing to
    // remove is its own answer, and its own derived sets are the kept ones.
    const AppliedModel copy = set;
    EXPECT_EQ(&copy.geometricModels(scratch), &geometric);
    EXPECT_EQ(&geometric.geometricModels(scratch), &geometric);
    // Asking the airless set for its geometric models gives the source's kept geometric set, so
    // derived sets can be chained without being remade.
    EXPECT_EQ(&airless.geometricModels(scratch), &geometric);
    // Astrometric models already have no refraction, so there is nothing to remove.
    EXPECT_EQ(&astrometric.airlessModels(scratch), &astrometric);

    // A changed copy: a model the derived set keeps differs, so it is remade.
    AppliedModel changed = set;
    // A new object of the same class is enough to count as a change, since models are compared by
    // address.
    changed.assign<RiseSetModel>(std::make_shared<RiseSetDouble>());
    AppliedModel changedScratch;
    const AppliedModel& remade = changed.geometricModels(changedScratch);
    // The kept set would return the old rise/set model here.
    EXPECT_EQ(&remade, &changedScratch);
    EXPECT_TRUE(same(remade, changed.selectGeometricModels()));
    // A change to a removed model leaves the kept set right.
    AppliedModel refracted = set;
    // The airless set drops refraction, so replacing it cannot change the result and the kept set
    // is still valid for this copy.
    refracted.refraction = std::make_shared<RefractionDouble>();
    EXPECT_EQ(&refracted.airlessModels(scratch), &airless);
    // A set built member by member has no kept sets.
    AppliedModel byHand;
    // Filled without the filing constructor, so there is nothing kept to answer from and the
    // scratch set is used.
    byHand.lightTimeTravel = set.lightTimeTravel;
    // share hands over the owning pointer, so both sets own the same model; find gives a plain
    // pointer.
    byHand.assign<RiseSetModel>(set.share<RiseSetModel>());
    AppliedModel handScratch;
    EXPECT_EQ(&byHand.geometricModels(handScratch), &handScratch);
    EXPECT_FALSE(handScratch.lightTimeTravel);
    EXPECT_EQ(handScratch.find<RiseSetModel>(), set.find<RiseSetModel>());
}

// A copy of a kept set outlives the set it came from.
TEST(AppliedModel, CopyOfAKeptSetOutlivesItsSource)
{
    AppliedModel kept;
    {
        // The inner scope destroys the source set and the scratch set before the copy is used, so
        // any reference back into them would dangle.
        const AppliedModel set({make<LightTimeDouble>(), make<RefractionDouble>(), make<RiseSetDouble>()});
        AppliedModel scratch;
        kept = set.airlessModels(scratch);
    }
    AppliedModel scratch;
    const AppliedModel& geometric = kept.geometricModels(scratch);
    // While the source lives, an airless set answers with the source's kept geometric set. The
    // copy does not rely on that set once the source is gone, so the answer is remade in the
    // scratch set.
    EXPECT_EQ(&geometric, &scratch);
    EXPECT_FALSE(geometric.lightTimeTravel);
    // The copy owns its models together with the source, so the rise/set model is still there.
    EXPECT_TRUE(geometric.find<RiseSetModel>());
}

TEST(AppliedModel, CopiesShareTheModelsAndKeepThemAlive)
{
    // A weak pointer observes the model without owning it, so the count below includes the owners
    // alone.
    std::weak_ptr<ModelBase> watched;
    AppliedModel copy;
    {
        const Model model = make<RefractionDouble>();
        watched = model.get();
        const AppliedModel set({model});
        copy = set;
        EXPECT_EQ(copy.refraction.get(), set.refraction.get());
        // The three owners are the handle, the set and its copy. The derived sets kept by the set
        // all drop refraction, so they add nothing to the count.
        EXPECT_EQ(watched.use_count(), 3);
    }
    // The handle and the set are gone, so the copy alone keeps the model alive.
    EXPECT_FALSE(watched.expired());
    AppliedModel moved = std::move(copy);
    // Moving hands over the ownership: a moved-from std::shared_ptr is empty, so the model has one
    // owner again.
    EXPECT_FALSE(copy.refraction);
    // Assigning an empty set releases the last owner, which must destroy the model. If the count
    // had been higher, the next check would fail.
    moved = AppliedModel();
    EXPECT_TRUE(watched.expired());
}

TEST(AppliedModel, EarthOrientationOfPlainAndCollectionModels)
{
    // A body-orientation model that is not an Earth model serves no Earth.
    const AppliedModel plain({make<OrientationDouble>()});
    // The message is the one for a missing model, although the set does hold an orientation model.
    EXPECT_EQ(runtimeErrorOf([&] { plain.getSafeOrientationBodyEarth(); }),
              "A OrientationBody model should be provided.");

    Ambrix engine;
    registerLibraryDoubles(engine);
    // The two collections are mirror images: the first gives body 399 the Earth model and defaults
    // to the tabulated one, the second does the reverse. Collections refer to models by name, so
    // both models also need sections, even empty ones. The declaration in "new" may follow its
    // section, since key order in a JSON object carries no meaning.
    engine.loadConfig(readerOf({R"({"data": {}, "OrientationBody-Earth-IAU2006A": {},
        "OrientationBody-Tabulixprovider": {},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                       "default": "OrientationBody-Tabulixprovider"},
        "Other-Collection": {"list": [{"body": [399], "model": "OrientationBody-Tabulixprovider"}],
                             "default": "OrientationBody-Earth-IAU2006A"},
        "new": {"Other-Collection": "OrientationBody-Collection"}})"}));
    const AppliedModel collection({engine.getModel("OrientationBody-Collection")});
    // The accessor looks through the collection and returns the model of its entry, not the
    // collection. The two sides have different static types, so both are cast to the address of
    // the complete object before comparing.
    EXPECT_EQ(dynamic_cast<const void*>(&collection.getSafeOrientationBodyEarth()),
              dynamic_cast<const void*>(engine.getModel("OrientationBody-Earth-IAU2006A").get().get()));
    // The entry for 399 wins over an Earth default.
    const AppliedModel other({engine.getModel("Other-Collection")});
    // The entry is no Earth model, and the lookup does not go on to the default, so the request is
    // refused even though the collection contains an Earth model.
    EXPECT_EQ(runtimeErrorOf([&] { other.getSafeOrientationBodyEarth(); }),
              "A OrientationBody model should be provided.");
}

} // namespace
} // namespace ambrix::test
