// Checks that a call throws exactly the exception type E with exactly the text.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ambrix::test {

template <class E, class F>
::testing::AssertionResult throwsWithText(F&& call, const std::string& text)
{
    try {
        call();
    } catch (const E& e) {
        if (typeid(e) != typeid(E))
            return ::testing::AssertionFailure() << "thrown type is derived from the expected one";
        if (text != e.what())
            return ::testing::AssertionFailure() << "what() is \"" << e.what() << "\", expected \"" << text << "\"";
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "other exception: " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

} // namespace ambrix::test
