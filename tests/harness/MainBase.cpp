// Test main for programs without windows: the toolkit's base library only.
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    testenv::SetUpProcess();
    testing::InitGoogleTest(&argc, argv);
    int result = 1;
    {
        wxInitializer init(argc, argv);
        if (!init.IsOk())
            return 1;
        testenv::InstallRecordingLog();
        result = RUN_ALL_TESTS();
        testenv::TearDownProcess();
    }
    return result;
}
