/*
 * Checks the default answers of the application services, the harness's recording log and private
 * home folder, and the order in which data files are looked up. The log is one object shared by
 * the tests, so each test that inspects it clears it before causing its message.
 */
#include "AppServices.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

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
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // path begins with this prefix.
    EXPECT_EQ(std::string(home).rfind("/tmp/zenvora-test-", 0), 0u);
}

TEST(DataFiles, LookedUpBesideTheProgramThenInTheResourcesFolder)
{
    const wxString besideProgram = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    const wxString resources = wxStandardPaths::Get().GetResourcesDir();
    // With one folder serving as both, the two candidates would be equal and their order could not
    // be checked.
    ASSERT_NE(besideProgram, resources);
    // The process id keeps runs at the same time from using each other's file.
    const wxString name = wxString::Format("zenvora-data-%lu.txt", wxGetProcessId());
    const wxArrayString candidates = DataFileCandidates(name);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], besideProgram + "/" + name);
    EXPECT_EQ(candidates[1], resources + "/" + name);

    // Found nowhere: the path beside the program, and the message names
    // every place looked at.
    EXPECT_EQ(FindDataFile(name), candidates[0]);
    RecordingLog::Get().Clear();
    DataFileNotFoundMessage(name);
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u);
    EXPECT_EQ(RecordingLog::Get().Records()[0].text,
              "Error - File not found:\n" + candidates[0] + "\n" + candidates[1]);

    // Beside the program it is found there.
    ASSERT_TRUE(testenv::WriteBytes(candidates[0], "data"));
    EXPECT_EQ(FindDataFile(name), candidates[0]);
    wxRemoveFile(candidates[0]);
}
