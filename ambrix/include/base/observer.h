// A point of view: a place and the frame in which the positions seen from it
// are expressed. The body of a body-attached frame (BodyFixed,
// LocalCelestiodeticENU) is the body of the place, which is why such an
// observer cannot be moved to another body. Plain value; the constructors
// check nothing.
#pragma once

#include "base/frame.h"
#include "base/place.h"

#include <ostream>

namespace ambrix {

class Observer {
public:
    Observer(NaifIdBody body, const Frame& frame) : place_(body), frame_(frame) {}
    Observer(const ObservatoryCode& code, const Frame& frame) : place_(code), frame_(frame) {}
    Observer(const Place& place, const Frame& frame) : place_(place), frame_(frame) {}

    const Place& getPlace() const noexcept { return place_; }
    const Frame& getFrame() const noexcept { return frame_; }

    // At the centre of the place's body, same frame (no frame check); a star
    // place throws std::bad_variant_access.
    Observer getAtCenterOfBody() const { return Observer(place_.getNaifIdBody(), frame_); }
    // At the centre of body, same frame. When body is not the place's own body
    // (a star place throws std::bad_variant_access there) and the frame is
    // BodyFixed or LocalCelestiodeticENU: std::logic_error "Create an observer
    // with a frame attached to another body" (an empty frame fails first with
    // "First frame not initialized").
    // Inline, as the light-time solutions make these observers at every date.
    Observer createAtCenterOfBody(NaifIdBody body) const
    {
        if (body.getCode() != place_.getNaifIdBody().getCode() &&
            (frame_ == Frame(BodyFixed{}) || frame_ == Frame(LocalCelestiodeticENU{})))
            throwAttachedToAnotherBody();
        return Observer(body, frame_);
    }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void throwAttachedToAnotherBody();

    Place place_;
    Frame frame_;
};

// "[" + place + "," + frame name + "]"; an empty frame throws "Frame not initialized".
std::ostream& operator<<(std::ostream& stream, const Observer& observer);

} // namespace ambrix
