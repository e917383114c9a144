// Test main for programs that open real windows (under Xvfb in CI).
#include "TestApp.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testenv::SetUpProcess();
    testing::InitGoogleTest(&argc, argv);
    if (!StartTestToolkit(argc, argv))
    {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    testenv::TearDownProcess();
    StopTestToolkit();
    return result;
}
