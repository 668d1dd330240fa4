#include "base/observer.h"

#include <stdexcept>

namespace ambrix {

Observer Observer::getAtCenterOfBody() const
{
    // The body's centre made in place (Place::getAtCenterOfBody's place, no copy of a temporary).
    return Observer(place_.getNaifIdBody(), frame_);
}

Observer Observer::createAtCenterOfBody(NaifIdBody body) const
{
    if (body.getCode() != place_.getNaifIdBody().getCode() &&
        (frame_ == Frame(BodyFixed{}) || frame_ == Frame(LocalCelestiodeticENU{})))
        throw std::logic_error("Create an observer with a frame attached to another body");
    return Observer(body, frame_);
}

std::ostream& operator<<(std::ostream& stream, const Observer& observer)
{
    const char* frameName = observer.getFrame().getName();
    return stream << "[" << observer.getPlace() << "," << frameName << "]";
}

} // namespace ambrix
