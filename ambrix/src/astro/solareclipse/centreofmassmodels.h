// The centre-of-mass Moon models ("SolarEclipse-VRTA2021-CenterOfMass",
// "Occultation-VRTA2021-CenterOfMass"): the Moon's ephemeris position, its
// centre of mass, stands for its disc. They read and write no key.
#pragma once

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"

namespace ambrix {

class SolarEclipseVRTA2021CenterOfMass : public SolarEclipseModel {
public:
    Place getCenterOfMoon() const override { return Place(NaifIdBody(301)); }
};

class OccultationVRTA2021CenterOfMass : public OccultationModel {
public:
    Place getCenterOfMoon() const override { return Place(NaifIdBody(301)); }
};

} // namespace ambrix
