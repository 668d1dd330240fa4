/*
 * Throws the library's error types and catches them through their standard base classes, so that
 * handlers written for the standard types keep working. Where the concrete type matters, a
 * dynamic_cast gets back from the base reference to the kind or code. The enumerators are compared
 * with plain integers, which makes renumbering or reordering them a failure here. The stream error
 * texts are composed from parts at run time, since the system's wording differs between platforms.
 */
#include "base/exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace ambrix {
namespace {

TEST(RuntimeError, IsCaughtAsStandardRuntimeErrorWithTextAndKind)
{
    // Catching by const reference keeps the thrown object whole. Caught by value it would be
    // sliced to std::runtime_error, and the cast below would give null.
    try {
        throw RuntimeError("Phase of the Sun is not computable", RuntimeError::PhaseOfTheSun);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Phase of the Sun is not computable");
        const auto* typed = dynamic_cast<const RuntimeError*>(&e);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->kind(), 6);
    }
}

TEST(RuntimeError, KindsHaveTheirFixedNumbers)
{
    EXPECT_EQ(RuntimeError::SpacecraftWithoutGeodeticPosition, 0);
    EXPECT_EQ(RuntimeError::UnknownObservatoryCode, 1);
    EXPECT_EQ(RuntimeError::StarNotAvailable, 2);
    EXPECT_EQ(RuntimeError::BodyRadiusNotAvailable, 3);
    EXPECT_EQ(RuntimeError::PlanetCenterNotAvailable, 4);
    EXPECT_EQ(RuntimeError::NoMagnitudeModel, 5);
    EXPECT_EQ(RuntimeError::PhaseOfTheSun, 6);
}

TEST(OutOfRange, IsCaughtAsStandardOutOfRangeWithTextAndCode)
{
    try {
        throw OutOfRange(OutOfRange::Code::GregorianMinute, "include/timescale/julianday (42): bad minute: 61");
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "include/timescale/julianday (42): bad minute: 61");
        const auto* typed = dynamic_cast<const OutOfRange*>(&e);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->code(), OutOfRange::Code::GregorianMinute);
        EXPECT_EQ(static_cast<int>(typed->code()), 4);
    }
}

TEST(OutOfRange, CodesHaveTheirFixedNumbers)
{
    using C = OutOfRange::Code;
    const C codes[] = {C::GregorianYear, C::GregorianMonth, C::GregorianDay, C::GregorianHour,
                       C::GregorianMinute, C::GregorianSecond, C::JulianCalendarYear,
                       C::JulianCalendarMonth, C::JulianCalendarDay, C::JulianCalendarHour,
                       C::JulianCalendarMinute, C::JulianCalendarSecond, C::UnacceptableDate};
    // The position in the array is the expected number, so the list must stay in numeric order. A
    // code added at the end needs a new array entry and a larger bound.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(static_cast<int>(codes[i]), i);
}

TEST(ErrorMsg, ComposesActionPathSystemTextAndCodeMessage)
{
    // The text "ignored" must not show up in the result: of the failure, the expected message
    // contains nothing but its code's message, in the parentheses.
    const std::ios_base::failure failure("ignored", std::io_errc::stream);
    const std::string code = std::make_error_code(std::io_errc::stream).message();
    EXPECT_EQ(errorMsg("Open data", "/no/such", failure, ENOENT),
              "Open data, of the file: '/no/such', fails : " + std::string(std::strerror(ENOENT)) + " (" + code + ")");
    // An empty path keeps its two quotes.
    EXPECT_EQ(errorMsg("Write data", "", failure, EACCES),
              "Write data, of the file: '', fails : " + std::string(std::strerror(EACCES)) + " (" + code + ")");
}

TEST(IORecusiveError, WhatIsMessageColonCodeMessageAndIsAStreamFailure)
{
    const std::error_code code = std::io_errc::stream;
    try {
        throw internal::IORecusiveError("Open data, of the file: 'x'", code);
    } catch (const std::ios_base::failure& e) {
        EXPECT_EQ(std::string(e.what()), "Open data, of the file: 'x': " + code.message());
        EXPECT_EQ(e.code(), code);
    }
}

} // namespace
} // namespace ambrix
