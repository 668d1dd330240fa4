/*
 * Files a list of models into the slots of one set and derives reduced sets from it, with the
 * light path effects removed step by step. The constructor builds the airless, astrometric and
 * geometric sets once and keeps them. The accessors return the set itself if nothing has to be
 * removed, a kept set if it still matches, or else a fresh one built in the caller's scratch
 * object.
 */
#include "config/appliedmodel.h"

#include "config/modellibrary.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace ambrix {

namespace {

// Dereferences a model pointer or throws with the model's name, for example "A Refraction model
// should be provided."
template <class F>
const F& safe(const std::shared_ptr<const F>& member, const char* word)
{
    if (!member)
        throw std::runtime_error(std::string("A ") + word + " model should be provided.");
    return *member;
}

} // namespace

namespace internal::modellibrary {

void throwSecondModel(const char* word)
{
    throw std::runtime_error(std::string("Two or more models for the ") + word +
                             " are used. Only one model is required");
}

} // namespace internal::modellibrary

namespace internal::appliedmodel {

// Always throws: the slot is looked up among the library's families to name the missing model, and
// a slot that no family has gives the logic_error.
void throwMissing(std::size_t slot)
{
    for (const ModelFamily* family : modelLibrary().families)
        if (family->slot == slot)
            throw std::runtime_error(std::string("A ") + family->providedWord + " model should be provided.");
    throw std::logic_error("Unknown category for a model");
}

} // namespace internal::appliedmodel

// The three reduced sets, built together and owned through the derived_ of the set they come from.
struct AppliedModel::Derived {
    AppliedModel airless;
    AppliedModel astrometric;
    AppliedModel geometric;
};

AppliedModel::AppliedModel(const std::vector<Model>& models)
{
    const std::vector<const ModelFamily*>& families = modelLibrary().families;
    for (const Model& handle : models) {
        const std::shared_ptr<ModelBase>& model = handle.get();
        // Every family is tried, in the library's order (not that of the members).
        bool filed = false;
        // The |= does not short-circuit, so a model that belongs to several families is filed in
        // each of them.
        for (const ModelFamily* family : families)
            filed |= family->file(*family, model, *this);
        if (!filed)
            throw std::logic_error("Unknown category for a model");
    }

    // Must come after the filing loop, because the reduced sets are copies of this object's
    // members.
    auto derived = std::make_shared<Derived>();
    derived->airless = selectAirlessModels();
    derived->astrometric = selectAstrometricModels();
    derived->geometric = selectGeometricModels();
    // The reduced sets get a plain pointer to the structure that contains them, while this object
    // takes the shared_ptr below. Shared ownership from inside would form a cycle and the
    // structure would never be freed.
    derived->airless.derived_.see(derived.get());
    derived->astrometric.derived_.see(derived.get());
    derived->geometric.derived_.see(derived.get());
    derived_ = DerivedRef(std::move(derived));
}

// Compares models by address, not by content: the XOR of two equal addresses is zero, and the OR
// of all slots stays zero only if every pair matches. The light path models are left to the
// callers.
bool AppliedModel::sameOutsideLightPath(const AppliedModel& a, const AppliedModel& b) noexcept
{
    // Every slot is compared, unrolled and without a branch per slot (the
    // position road asks this per position).
    const auto differ = [&]<std::size_t... k>(std::index_sequence<k...>) {
        return ((reinterpret_cast<std::uintptr_t>(a.slots_[k].get()) ^
                 reinterpret_cast<std::uintptr_t>(b.slots_[k].get())) |
                ...);
    };
    return differ(std::make_index_sequence<slotCount>{}) == 0 && a.magnitudes == b.magnitudes;
}

// The result may refer to this object, to its kept set or to scratch, so all of them must outlive
// its use. Scratch is written only in the last case.
const AppliedModel& AppliedModel::airlessModels(AppliedModel& scratch) const
{
    if (!refraction)
        return *this;
    const Derived* derived = derived_.get();
    // The kept set is used only while the current models still equal those it was built from.
    // Refraction is not compared, since it is set here and absent there.
    if (derived != nullptr && sameOutsideLightPath(*this, derived->airless) &&
        lightTimeTravel == derived->airless.lightTimeTravel &&
        lightDeflection == derived->airless.lightDeflection && properDirection == derived->airless.properDirection)
        return derived->airless;
    scratch = selectAirlessModels();
    return scratch;
}

const AppliedModel& AppliedModel::astrometricModels(AppliedModel& scratch) const
{
    if (!refraction && !lightDeflection && !properDirection)
        return *this;
    const Derived* derived = derived_.get();
    // Of the light path models only lightTimeTravel survives in this set, so it is the only one
    // compared.
    if (derived != nullptr && sameOutsideLightPath(*this, derived->astrometric) &&
        lightTimeTravel == derived->astrometric.lightTimeTravel)
        return derived->astrometric;
    scratch = selectAstrometricModels();
    return scratch;
}

// Returns null where a new set would have to be built, which lets a caller ask without providing a
// scratch object.
const AppliedModel* AppliedModel::keptGeometricModels() const noexcept
{
    if (!refraction && !lightDeflection && !properDirection && !lightTimeTravel)
        return this;
    const Derived* derived = derived_.get();
    if (derived != nullptr && sameOutsideLightPath(*this, derived->geometric))
        return &derived->geometric;
    return nullptr;
}

const AppliedModel& AppliedModel::geometricModels(AppliedModel& scratch) const
{
    if (const AppliedModel* kept = keptGeometricModels())
        return *kept;
    scratch = selectGeometricModels();
    return scratch;
}

bool AppliedModel::shareFamily(const ModelBase& a, const ModelBase& b)
{
    for (const ModelFamily* family : modelLibrary().families)
        if (family->belongs(a) && family->belongs(b))
            return true;
    return false;
}

// The three select methods form a chain, each working on a copy: this one drops refraction, the
// next also deflection and proper direction, the last also light time. A model removed here is
// therefore missing from all three sets.
AppliedModel AppliedModel::selectAirlessModels() const
{
    AppliedModel copy(*this);
    copy.refraction.reset();
    return copy;
}

AppliedModel AppliedModel::selectAstrometricModels() const
{
    AppliedModel copy = selectAirlessModels();
    copy.lightDeflection.reset();
    copy.properDirection.reset();
    return copy;
}

AppliedModel AppliedModel::selectGeometricModels() const
{
    AppliedModel copy = selectAstrometricModels();
    copy.lightTimeTravel.reset();
    return copy;
}

const LightTimeTravel& AppliedModel::getSafeLightTimeTravel() const { return safe(lightTimeTravel, "Aberration-LightTime"); }
const Refraction& AppliedModel::getSafeRefraction() const { return safe(refraction, "Refraction"); }

} // namespace ambrix
