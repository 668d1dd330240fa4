// The satellite-phenomena tests run after the engine's start-up call, as the application
// makes it: the ephemeris library's error handler is installed once.
#include "engine/init.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ambrix::init();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
