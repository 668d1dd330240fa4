/*
 * Turns an unsupported pair of frames into an exception whose message names both.
 */
#include "frames/coordinatetransformation.h"

namespace ambrix {

namespace internal::ctm {

// Never returns normally, so no code after a call to it runs.
void refuse(const Frame& from, const Frame& to)
{
    throw std::runtime_error(std::string("Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't "
                                         "compute the coordinate transformation matrix from ") +
                             from.getName() + " to " + to.getName());
}

} // namespace internal::ctm

} // namespace ambrix
