#include "AppServices.h"
#include "RecordingLog.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <clocale>
#include <cstdlib>

TEST(AppServices, DefaultsWithoutTheApplication)
{
    const AppServices& app = GetAppServices();
    EXPECT_EQ(app.GetAppName(), "Zenvora");
    EXPECT_EQ(app.GetVendorName(), "Quorrin Software");
    EXPECT_EQ(app.GetAppTitle(), "Zenvora version 1.0");
    EXPECT_EQ(app.GetAppVersion(), "1.0");
    EXPECT_FALSE(app.GetBusyCursor().IsOk());
    AppBusyCursor busy; // harmless without a GUI
}

TEST(Harness, RecordsLogMessagesAndHasPrivateHome)
{
    RecordingLog::Get().Clear();
    wxLogError("Error - File not found:\n%s", "x.txt");
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "x.txt"));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::string(home).rfind("/tmp/zenvora-test-", 0), 0u);
}
