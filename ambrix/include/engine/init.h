// The engine's start-up call, made once per process before any engine or
// provider exists: it installs the ephemeris library's error handler, whose
// mode is process-wide.
#pragma once

namespace ambrix {

void init();

} // namespace ambrix
