/*
 * Prints an observer as [place,frame] and raises the error for a frame attached to another body.
 */
#include "base/observer.h"

#include <stdexcept>

namespace ambrix {

void Observer::throwAttachedToAnotherBody()
{
    throw std::logic_error("Create an observer with a frame attached to another body");
}

std::ostream& operator<<(std::ostream& stream, const Observer& observer)
{
    // Fetched before any output, so an uninitialized frame throws without leaving half a text in
    // the stream.
    const char* frameName = observer.getFrame().getName();
    return stream << "[" << observer.getPlace() << "," << frameName << "]";
}

} // namespace ambrix
