#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Ordinary log lines are noise in test output; warnings and errors still show.
    Orvel::LogSettings::SetMinimumEchoLevel(Orvel::LogType::Warning);
    return RUN_ALL_TESTS();
}
