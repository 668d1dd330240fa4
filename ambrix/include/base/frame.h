// The reference frame in which a position or an observer is expressed.
//
// A Frame is only the kind of the frame: std::monostate (not initialised) or
// one of nine empty tags, held in a variant of one-byte index 0 to 9 in the
// order below. It carries no body: BodyFixed and LocalCelestiodeticENU refer to
// the body of the place of the observer that holds them. Failures are
// std::runtime_error with fixed texts.
#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

namespace ambrix {

struct BCRF {};                  // barycentric celestial reference frame
struct GCRF {};                  // geocentric celestial reference frame, axes of BCRF
struct TrueOfDate {};            // true equator and equinox of date
struct BodyFixed {};             // rotating with the body (attached to a body)
struct LocalCelestiodeticENU {}; // east, north, up at a celestiodetic place (attached to a body)
struct MeanJ2000 {};             // mean equator and equinox of J2000
struct EclipticJ2000 {};         // ecliptic and equinox of J2000
struct EclipticMeanOfDate {};    // mean ecliptic and equinox of date
struct EclipticTrueOfDate {};    // true ecliptic and equinox of date

class Frame {
public:
    using variant_type = std::variant<std::monostate, BCRF, GCRF, TrueOfDate, BodyFixed, LocalCelestiodeticENU,
                                      MeanJ2000, EclipticJ2000, EclipticMeanOfDate, EclipticTrueOfDate>;

    // The frame not initialised.
    constexpr Frame() noexcept = default;
    template <class Tag>
        requires(!std::is_same_v<Tag, std::monostate> && !std::is_same_v<Tag, Frame> &&
                 std::is_constructible_v<variant_type, Tag>)
    constexpr Frame(Tag tag) noexcept : frame_(tag)
    {
    }

    // 0 not initialised, 1 BCRF ... 9 EclipticTrueOfDate.
    constexpr std::size_t index() const noexcept { return frame_.index(); }
    constexpr const variant_type& getVariant() const noexcept { return frame_; }
    constexpr bool isInitialized() const noexcept { return frame_.index() != 0; }

    // "BCRF", "GCRF", ...; "Frame not initialized" for the empty frame.
    const char* getName() const;

    // Same kind; "First frame not initialized" when this frame is empty, then
    // "Second frame not initialized" when the other one is. Inline: the
    // position road compares frames several times per provider answer.
    bool operator==(const Frame& other) const
    {
        if (!isInitialized() || !other.isInitialized()) [[unlikely]]
            throwNotInitialized(isInitialized());
        return frame_.index() == other.frame_.index();
    }
    bool operator!=(const Frame& other) const { return !(*this == other); }

    // True for BodyFixed and LocalCelestiodeticENU only; never fails.
    constexpr bool isAttachedBody() const noexcept { return frame_.index() == 4 || frame_.index() == 5; }

    // Fails with message as the whole text when the frame is empty.
    void assertIfNotValid(const char* message) const;

private:
    // The failure of operator==: "First ..." unless firstInitialized, else "Second ...".
    [[noreturn, gnu::cold, gnu::noinline]] static void throwNotInitialized(bool firstInitialized);

    variant_type frame_{};
};

} // namespace ambrix
