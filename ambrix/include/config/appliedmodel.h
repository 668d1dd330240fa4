// The models applied to one computation: at most one model of each single-model
// family and an ordered list of magnitude models. Built from the configured
// models of a selection (Ambrix::getModels): each model is filed under every
// family base it derives from. The light-path families (light time, deflection,
// aberration, refraction), which the derived sets drop, are named members; every
// other single-model family is kept in a slot of its own, numbered by the
// family's ModelSlot (declared in the family's area, <area>/modelfamilies.h) and
// read with find<Family>() or getSafe<Family>(). An empty member or slot means
// that the family is not applied; the getSafe accessors fail for an empty family.
//
// A plain value: copies share the models (only pointers and the magnitude list
// are copied) and the models are never changed through the set, so a built set
// may be read by several threads at once. A set filed from a model list also
// keeps its airless, astrometric and geometric sets, built once, so that the
// position road takes them by reference instead of copying the set per position.
#pragma once

#include "config/modelbase.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace ambrix {

// The families of the named members and accessors.
class LightTimeTravel;
class LightDeflection;
class ProperDirection;
class GeocentricTTmTDBModel;
class TAImUTCModel;
class UT1mTTModel;
class TimeZoneModel;
class Magnitude;
class OrientationBody;
class OrientationBodyEarth;
class Refraction;
class Scattering;
class EquationOfTime;
class Transit;
class RiseSetModel;
class SubObserverPointModel;
class SubSolarPointModel;
class AirMass;
class Visibility;
class HeliacalRiseSet;
class SolarEclipseModel;
class OccultationModel;

// The slot of a family kept in a slot: a specialisation, in the family's area,
// with `static constexpr std::size_t index`, distinct from every other listed
// family's and below AppliedModel::slotCount.
template <class Family>
struct ModelSlot;

namespace internal::appliedmodel {

// Throws "A <word> model should be provided." with the word of the listed
// family of slot (std::logic_error "Unknown category for a model" when no
// listed family has that slot).
[[noreturn]] void throwMissing(std::size_t slot);

} // namespace internal::appliedmodel

class AppliedModel {
public:
    // The number of slots: room for the families kept in a slot (16 today) and
    // a few spares; each slot costs every copy, destruction and comparison of a
    // set a little.
    static constexpr std::size_t slotCount = 20;

    // The empty set.
    AppliedModel() = default;

    // Files the models in their order. A second model of a single-model family
    // throws std::runtime_error "Two or more models for the <family> are used.
    // Only one model is required"; a model of no family, or an empty handle,
    // throws std::logic_error "Unknown category for a model". Magnitude models
    // are listed in selection order, duplicates kept.
    explicit AppliedModel(const std::vector<Model>& models);

    // Whether two models belong to a common family (the magnitude family included).
    static bool shareFamily(const ModelBase& a, const ModelBase& b);

    // Copies without refraction; without deflection, aberration and refraction
    // (light time kept); without light time, deflection, aberration and refraction.
    AppliedModel selectAirlessModels() const;
    AppliedModel selectAstrometricModels() const;
    AppliedModel selectGeometricModels() const;

    // The same sets by reference: this set when it holds nothing to remove, the
    // set kept since filing while this set still holds the models it was filed
    // with, otherwise a copy made in scratch. The reference lives as long as this
    // set and scratch do.
    const AppliedModel& airlessModels(AppliedModel& scratch) const;
    const AppliedModel& astrometricModels(AppliedModel& scratch) const;
    const AppliedModel& geometricModels(AppliedModel& scratch) const;
    // The set geometricModels gives without its scratch (this set or the kept
    // one); null when it would make the copy. The light time asks it per
    // solution, the copy made only when needed.
    const AppliedModel* keptGeometricModels() const noexcept;

    // The model of a family kept in a slot; null when the family is not applied.
    template <class Family>
    const Family* find() const noexcept
    {
        return static_cast<const Family*>(slots_[slotOf<Family>()].get());
    }

    // The same model, or an empty family throws std::runtime_error
    // "A <word> model should be provided." (the word of the family's table).
    template <class Family>
    const Family& getSafe() const
    {
        const Family* model = find<Family>();
        if (model == nullptr)
            internal::appliedmodel::throwMissing(slotOf<Family>());
        return *model;
    }

    // The same model shared; empty when the family is not applied.
    template <class Family>
    std::shared_ptr<const Family> share() const
    {
        const std::shared_ptr<const void>& slot = slots_[slotOf<Family>()];
        return std::shared_ptr<const Family>(slot, static_cast<const Family*>(slot.get()));
    }

    // Puts model (or nothing) in the family's slot.
    template <class Family>
    void assign(std::shared_ptr<const Family> model) noexcept
    {
        slots_[slotOf<Family>()] = std::move(model);
    }

    // Empties the family's slot.
    template <class Family>
    void reset() noexcept
    {
        slots_[slotOf<Family>()].reset();
    }

    // The family's model; an empty family throws std::runtime_error
    // "A <word> model should be provided." (the word names the family). Those
    // of families kept in a slot are defined beside their family
    // (<area>/modelfamilies.cpp).
    const LightTimeTravel& getSafeLightTimeTravel() const;
    const GeocentricTTmTDBModel& getSafeGeocentricTTmTDB() const;
    const TAImUTCModel& getSafeTAImUTC() const;
    const UT1mTTModel& getSafeUT1mTT() const;
    const TimeZoneModel& getSafeTimeZone() const;
    const OrientationBody& getSafeOrientationBody() const;
    const Refraction& getSafeRefraction() const;
    const Scattering& getSafeScattering() const;
    const EquationOfTime& getSafeEquationOfTime() const;
    const Transit& getSafeTransit() const;
    const RiseSetModel& getSafeRiseSet() const;
    const SubObserverPointModel& getSafeSubObserverPoint() const;
    const SubSolarPointModel& getSafeSubSolarPoint() const;
    const AirMass& getSafeAirMass() const;
    const Visibility& getSafeVisibility() const;
    const HeliacalRiseSet& getSafeHeliacalRiseSet() const;
    const SolarEclipseModel& getSafeSolarEclipse() const;
    const OccultationModel& getSafeOccultation() const;

    // The Earth orientation model the body-orientation model serves the Earth
    // with; none throws "A OrientationBody model should be provided."
    // (defined beside the family, frames/orientationbody.cpp).
    const OrientationBodyEarth& getSafeOrientationBodyEarth() const;

    std::shared_ptr<const LightTimeTravel> lightTimeTravel;
    std::shared_ptr<const LightDeflection> lightDeflection;
    std::shared_ptr<const ProperDirection> properDirection;
    std::shared_ptr<const Refraction> refraction;
    std::vector<std::shared_ptr<const Magnitude>> magnitudes;

private:
    struct Derived;

    template <class Family>
    static constexpr std::size_t slotOf() noexcept
    {
        constexpr std::size_t index = ModelSlot<Family>::index;
        static_assert(index < slotCount, "a family's slot lies below AppliedModel::slotCount");
        return index;
    }

    // Whether two sets hold the same models apart from the light-path members.
    static bool sameOutsideLightPath(const AppliedModel& a, const AppliedModel& b) noexcept;

    // The kept derived sets. Copies of a filed set share them; the derived sets
    // themselves see them without owning them (no reference cycle), and a copy
    // of a derived set keeps none, so no copy can outlive what it points to.
    class DerivedRef {
    public:
        DerivedRef() = default;
        explicit DerivedRef(std::shared_ptr<const Derived> owner) : owner_(std::move(owner)), view_(owner_.get()) {}
        DerivedRef(const DerivedRef& other) : owner_(other.owner_), view_(owner_.get()) {}
        DerivedRef(DerivedRef&& other) noexcept : owner_(std::move(other.owner_)), view_(owner_.get())
        {
            other.view_ = nullptr;
        }
        DerivedRef& operator=(const DerivedRef& other)
        {
            owner_ = other.owner_;
            view_ = owner_.get();
            return *this;
        }
        DerivedRef& operator=(DerivedRef&& other) noexcept
        {
            owner_ = std::move(other.owner_);
            view_ = owner_.get();
            other.view_ = nullptr;
            return *this;
        }
        ~DerivedRef() = default;

        const Derived* get() const { return view_; }
        void see(const Derived* derived) { view_ = derived; }

    private:
        std::shared_ptr<const Derived> owner_;
        const Derived* view_ = nullptr;
    };

    std::array<std::shared_ptr<const void>, slotCount> slots_;
    DerivedRef derived_;
};

} // namespace ambrix
