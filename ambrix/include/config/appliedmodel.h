// The models applied to one computation: at most one model of each single-model
// family and an ordered list of magnitude models. Built from the configured
// models of a selection (Ambrix::getModels): each model is filed under every
// family base it derives from. An empty member means that the family is not
// applied; the getSafe... accessors fail for an empty family.
//
// A plain value: copies share the models (only pointers and the magnitude list
// are copied) and the models are never changed through the set, so a built set
// may be read by several threads at once. A set filed from a model list also
// keeps its airless, astrometric and geometric sets, built once, so that the
// position road takes them by reference instead of copying the set per position.
#pragma once

#include "config/modelbase.h"

#include <memory>
#include <vector>

namespace ambrix {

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

class AppliedModel {
public:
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

    // The family's model; an empty family throws std::runtime_error
    // "A <word> model should be provided." (the word names the family).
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
    std::shared_ptr<const GeocentricTTmTDBModel> geocentricTTmTDB;
    std::shared_ptr<const TAImUTCModel> taiMinusUtc;
    std::shared_ptr<const UT1mTTModel> ut1MinusTt;
    std::shared_ptr<const TimeZoneModel> timeZone;
    std::vector<std::shared_ptr<const Magnitude>> magnitudes;
    std::shared_ptr<const OrientationBody> orientationBody;
    std::shared_ptr<const Refraction> refraction;
    std::shared_ptr<const Scattering> scattering;
    std::shared_ptr<const EquationOfTime> equationOfTime;
    std::shared_ptr<const Transit> transit;
    std::shared_ptr<const RiseSetModel> riseSet;
    std::shared_ptr<const SubObserverPointModel> subObserverPoint;
    std::shared_ptr<const SubSolarPointModel> subSolarPoint;
    std::shared_ptr<const AirMass> airMass;
    std::shared_ptr<const Visibility> visibility;
    std::shared_ptr<const HeliacalRiseSet> heliacalRiseSet;
    std::shared_ptr<const SolarEclipseModel> solarEclipse;
    std::shared_ptr<const OccultationModel> occultation;

private:
    struct Derived;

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

    DerivedRef derived_;
};

} // namespace ambrix
