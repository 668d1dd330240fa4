// The message of the exception an action throws, for tests that check what a
// refusal says.
#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace ambrix::test {

// The message of the std::exception action throws, or "no error".
template <class F>
std::string errorOf(F&& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// The message of the exception f throws, with its dynamic type checked: a
// thrown type other than Expected itself is named in the text.
template <class Expected, class F>
std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const Expected& e) {
        if (typeid(e) != typeid(Expected))
            return std::string("unexpected type ") + typeid(e).name() + ": " + e.what();
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other exception ") + typeid(e).name() + ": " + e.what();
    }
    return "no exception";
}

} // namespace ambrix::test
