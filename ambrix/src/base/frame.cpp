/*
 * Gives the printable name of the frame held in a variant and raises the errors for uninitialized
 * frames. getName and assertIfNotValid test the state themselves, whereas throwNotInitialized
 * always throws and its argument only selects the message.
 */
#include "base/frame.h"

#include <iterator>
#include <stdexcept>

namespace ambrix {

namespace {

// Indexed by frame_.index(), so the order must follow the alternatives of Frame::variant_type.
constexpr const char* frameNames[] = {nullptr,          "BCRF",          "GCRF",
                                      "TrueOfDate",     "BodyFixed",     "LocalCelestiodeticENU",
                                      "MeanJ2000",      "EclipticJ2000", "EclipticMeanOfDate",
                                      "EclipticTrueOfDate"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(frameNames) == std::variant_size_v<Frame::variant_type>);

} // namespace

const char* Frame::getName() const
{
    if (!isInitialized())
        throw std::runtime_error("Frame not initialized");
    return frameNames[frame_.index()];
}

void Frame::throwNotInitialized(bool firstInitialized)
{
    if (!firstInitialized)
        throw std::runtime_error("First frame not initialized");
    throw std::runtime_error("Second frame not initialized");
}

void Frame::assertIfNotValid(const char* message) const
{
    if (!isInitialized())
        throw std::runtime_error(message);
}

} // namespace ambrix
