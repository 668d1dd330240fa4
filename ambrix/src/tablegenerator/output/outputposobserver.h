// The output columns of positions of a target seen by the observer of a table
// part, in the observer's frame.
//
// All of them go one road: the unit names are looked up first; the positions
// of every date come from one date-list call of Ambrix::getPos (km, the
// output's models, parallel blocks when the engine allows them); then each
// position, in date order, is converted into the output's form and units and
// stored as a Pos cell; the sample invalid cell is the Cartesian (0, 0, 0) km
// in the observer's frame converted the same way. A failure anywhere leaves
// the exception unchanged and appends nothing. The cells are rounded to their
// printed precision when the table is written.
//
//   type              target      conversion           values
//   "PosLonLatDist"   body only   convertToLonLatDist  longitude, latitude, distance
//   "PosLonLat"       any Place   convertToLonLat      longitude, latitude
//   "PosHaDec"        any Place   convertToHaDec       hour angle, declination (BodyFixed)
//   "PosAzEl"         any Place   convertToAzEl        azimuth, elevation
//   "PosCartesian"    body only   convertToCartesian   x, y, z in the first unit
#pragma once

#include "tablegenerator/outputobserver.h"

#include <cstdint>

namespace ambrix::tablegenerator {

class OutputPosLonLatDist : public OutputObserver {
public:
    OutputPosLonLatDist();
    ~OutputPosLonLatDist() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

class OutputPosLonLat : public OutputObserver {
public:
    OutputPosLonLat();
    ~OutputPosLonLat() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

// The hour angle counted from the zero meridian of the body-fixed frame
// (in [-pi, pi] before the unit conversion) or from the observer's meridian
// (the observer's longitude added, brought into [0, 2 pi) by whole turns).
// "origin" is required in a request: "ZeroMeridian" or "LocalMeridian".
class OutputPosHaDec : public OutputObserver {
public:
    enum class Origin : std::int32_t { ZeroMeridian = 0, LocalMeridian = 1 };

    OutputPosHaDec();
    ~OutputPosHaDec() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    Origin getOrigin() const { return origin_; }
    void setOrigin(Origin origin) { origin_ = origin; }

private:
    Origin origin_ = Origin::ZeroMeridian;
};

// Azimuth from north towards east, elevation above the horizontal plane, in
// the LocalCelestiodeticENU frame (refracted when the models hold a
// refraction model); in another frame, 90 degrees minus the longitude and the
// latitude of the direction in that frame.
class OutputPosAzEl : public OutputObserver {
public:
    OutputPosAzEl();
    ~OutputPosAzEl() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
};

// The three coordinates in the unit named first ("Km", "AU" or "TenMm");
// loadConfig refuses three unit names that are not the same text:
// "The three units of the output 'PosCartesian' should be the same.".
class OutputPosCartesian : public OutputObserver {
public:
    OutputPosCartesian();
    ~OutputPosCartesian() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
};

} // namespace ambrix::tablegenerator
