/*
 * Keeps a table from name to default-built frame, filled by the constructor and read by the name
 * lookup.
 */
#include "frames/framemanager.h"

#include "base/fileutils.h"

#include <stdexcept>

namespace ambrix {

// A frame added here also appears in the lookup's error message, which is built from the keys.
FrameManager::FrameManager()
    : frames_{{"BCRF", BCRF{}},
              {"GCRF", GCRF{}},
              {"TrueOfDate", TrueOfDate{}},
              {"BodyFixed", BodyFixed{}},
              {"LocalCelestiodeticENU", LocalCelestiodeticENU{}},
              {"MeanJ2000", MeanJ2000{}},
              {"EclipticJ2000", EclipticJ2000{}},
              {"EclipticMeanOfDate", EclipticMeanOfDate{}},
              {"EclipticTrueOfDate", EclipticTrueOfDate{}}}
{
}

Frame FrameManager::getFrameFromName(const std::string& name) const
{
    // Unlike operator[], find works in a const method and adds no entry for an unknown name.
    const auto it = frames_.find(name);
    if (it == frames_.end())
        throw std::runtime_error("In FrameManager::getFrameFromName : Unknown frame '" + name +
                                 "'. Possible values : " + buildStringFromKeysMap(frames_));
    return it->second;
}

} // namespace ambrix
