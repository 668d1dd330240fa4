// Test suites that build their engines once for all their tests: Make(true)
// builds an engine with the parallel switch on, Make(false) one with it off;
// a SuiteEngine may also take a maker without argument (its own configuration).
#pragma once

#include "engine/ambrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace ambrix::test {

using MakeEngine = std::unique_ptr<Ambrix> (*)(bool parallel);

// One engine, the parallel switch on (or as a maker without argument makes it).
template <auto Make>
class SuiteEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if constexpr (std::is_invocable_v<decltype(Make), bool>)
            engine = Make(true).release();
        else
            engine = Make().release();
    }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    static inline Ambrix* engine = nullptr;
};

// Two engines of the same configuration, the parallel switch on and off.
template <MakeEngine Make>
class SuiteEngines : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        parallel = Make(true).release();
        sequential = Make(false).release();
    }
    static void TearDownTestSuite()
    {
        delete parallel;
        delete sequential;
        parallel = sequential = nullptr;
    }
    static inline Ambrix* parallel = nullptr;
    static inline Ambrix* sequential = nullptr;
};

} // namespace ambrix::test
