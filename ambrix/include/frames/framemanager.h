// Frame names of requests and configurations turned into Frame values.
//
// The map holds the nine names ("BCRF", "BodyFixed", "EclipticJ2000",
// "EclipticMeanOfDate", "EclipticTrueOfDate", "GCRF", "LocalCelestiodeticENU",
// "MeanJ2000", "TrueOfDate" in byte order); it is filled once by the
// constructor and only read afterwards, so lookups may run on any thread.
#pragma once

#include "base/frame.h"

#include <map>
#include <string>

namespace ambrix {

class FrameManager {
public:
    FrameManager();

    // Exact, case-sensitive lookup; an unknown name throws std::runtime_error
    // "In FrameManager::getFrameFromName : Unknown frame '<name>'. Possible values : [ 'BCRF', ... ]".
    Frame getFrameFromName(const std::string& name) const;

private:
    std::map<std::string, Frame> frames_;
};

} // namespace ambrix
