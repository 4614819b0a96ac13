#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Ordinary log lines are noise in test output; warnings and errors still show.
    Orvel::LogSettings::SetMinimumEchoLevel(Orvel::LogType::Warning);
    // An engine invariant that breaks fails the test that broke it, whatever the test checks itself.
    Orvel::SetAssertHandler(
        [](std::string_view expression, std::string_view message, std::string_view file, int line)
        {
            const std::string where(file);
            ADD_FAILURE_AT(where.c_str(), line)
                << "assertion failed: " << expression << " (" << message << ")";
        });
    return RUN_ALL_TESTS();
}
