// The centre and the frame of a body's surface model (a surface-elevation
// provider) as the engine gives them.
#pragma once

#include "base/matrix.h"
#include "base/place.h"
#include "timescale/julianday.h"

namespace ambrix {

class Ambrix;
class AppliedModel;
class SurfaceElevationProvider;

// engine.getCOMCOFVector(the provider's vector name, its body), or the body
// itself when the name is empty; the engine's failures pass unchanged.
Place getCenterOfSurface(const SurfaceElevationProvider& provider, Ambrix& engine);

// The engine's rotation from BCRF into BodyFixed of an observer placed at the
// centre of the surface, at the TDB date (no change of time scale).
MatrixMN<double, 3, 3> getCoordinateTransformationMatrixBCRFToSurface(const SurfaceElevationProvider& provider,
                                                                      Ambrix& engine,
                                                                      const JulianDay<double, TDB>& date,
                                                                      const AppliedModel& models);

} // namespace ambrix
