#include "base/frame.h"

#include <iterator>
#include <stdexcept>

namespace ambrix {

namespace {

constexpr const char* frameNames[] = {nullptr,          "BCRF",          "GCRF",
                                      "TrueOfDate",     "BodyFixed",     "LocalCelestiodeticENU",
                                      "MeanJ2000",      "EclipticJ2000", "EclipticMeanOfDate",
                                      "EclipticTrueOfDate"};
static_assert(std::size(frameNames) == std::variant_size_v<Frame::variant_type>);

} // namespace

const char* Frame::getName() const
{
    if (!isInitialized())
        throw std::runtime_error("Frame not initialized");
    return frameNames[frame_.index()];
}

bool Frame::operator==(const Frame& other) const
{
    if (!isInitialized())
        throw std::runtime_error("First frame not initialized");
    if (!other.isInitialized())
        throw std::runtime_error("Second frame not initialized");
    return frame_.index() == other.frame_.index();
}

void Frame::assertIfNotValid(const char* message) const
{
    if (!isInitialized())
        throw std::runtime_error(message);
}

} // namespace ambrix
