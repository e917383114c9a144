// The program as installed: its files where a desktop and the program look
// for them, the desktop entry and the metainfo as their validators want
// them, and the installed program started from another folder, finding its
// data and help there.
#include "LargeFiles.h"
#include "TestEnv.h"
#include "WindowWatcher.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <set>
#include <string>

namespace
{
const wxString AppId = "com.quorrin.Zenvora";

wxString Installed(const wxString& path)
{
    return wxString(ZENVORA_INSTALL_TEST_PREFIX) + "/" + path;
}

struct Outcome
{
    long code;
    wxString output; // standard output and error together
};

Outcome RunCommand(const wxString& command)
{
    wxArrayString out, err;
    const long code = wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    Outcome outcome{code, wxString()};
    for (const wxString& line : out)
        outcome.output += line + "\n";
    for (const wxString& line : err)
        outcome.output += line + "\n";
    return outcome;
}

// The value of a key of the desktop entry's group, or "(none)".
wxString DesktopKey(const wxString& key)
{
    wxTextFile entry(Installed("share/applications/" + AppId + ".desktop"));
    if (!entry.Open())
        return "(no entry)";
    for (wxString line = entry.GetFirstLine(); !entry.Eof(); line = entry.GetNextLine())
    {
        if (line.StartsWith(key + "="))
            return line.Mid(key.length() + 1);
    }
    return "(none)";
}
} // namespace

TEST(Installed, EachFileIsWhereTheProgramAndTheDesktopLookForIt)
{
    EXPECT_TRUE(wxFileName::IsFileExecutable(Installed("bin/zenvora")));
    for (const char* data : {"majorcities.txt", "map2048.jpg", "Zenvora.zip"})
        EXPECT_TRUE(wxFileName::FileExists(Installed(wxString("share/Zenvora/") + data))) << data;
    EXPECT_TRUE(wxFileName::FileExists(Installed("share/metainfo/" + AppId + ".metainfo.xml")));
    EXPECT_EQ(DesktopKey("Exec"), "zenvora %f");
    EXPECT_EQ(DesktopKey("Icon"), AppId);
    EXPECT_EQ(DesktopKey("Terminal"), "false");
    EXPECT_EQ(DesktopKey("Categories"), "Science;Astronomy;HamRadio;");
    // The program icon at each of its sizes, each in the theme's folder of
    // that size.
    for (const int size : {16, 32, 48, 128})
    {
        const wxString path =
            Installed(wxString::Format("share/icons/hicolor/%dx%d/apps/", size, size) + AppId + ".png");
        wxImage icon;
        ASSERT_TRUE(icon.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        EXPECT_EQ(icon.GetWidth(), size) << path;
        EXPECT_EQ(icon.GetHeight(), size) << path;
    }
}

TEST(Installed, TheDesktopEntryAndTheMetainfoPassTheirValidators)
{
    // Hints and pedantic remarks are allowed; errors and warnings are not.
    const Outcome entry = RunCommand("desktop-file-validate " + Installed("share/applications/" + AppId + ".desktop"));
    EXPECT_EQ(entry.code, 0) << entry.output;
    EXPECT_FALSE(entry.output.Contains("error:")) << entry.output;
    EXPECT_FALSE(entry.output.Contains("warning:")) << entry.output;
    const Outcome metainfo =
        RunCommand("appstreamcli validate --no-net " + Installed("share/metainfo/" + AppId + ".metainfo.xml"));
    EXPECT_EQ(metainfo.code, 0) << metainfo.output;
    EXPECT_TRUE(metainfo.output.Contains("Validation was successful")) << metainfo.output;
    EXPECT_FALSE(metainfo.output.Contains("\nE: ") || metainfo.output.StartsWith("E: ")) << metainfo.output;
    EXPECT_FALSE(metainfo.output.Contains("\nW: ") || metainfo.output.StartsWith("W: ")) << metainfo.output;
}

// Started from a folder that holds nothing of it, the installed program
// shows its main window without a box about a missing file, and its help
// opens on a topic: its data and help book are found in share/Zenvora.
TEST(Installed, StartedFromAnotherFolderShowsItsWindowAndOpensAHelpTopic)
{
    // The topography grid (not shipped) as an installation provides it: all
    // heights 0.
    const wxString topography = Installed("share/Zenvora/ITURTopo2019.dat");
    ASSERT_TRUE(testenv::MakeSparseFile(topography.utf8_string(), 18714272));
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.cwd = testenv::MakeTempDir("elsewhere");
    // Key presses sent by the test reach the program as core X events.
    env.env["GDK_CORE_DEVICE_EVENTS"] = "1";
    WindowWatcher watcher;
    ASSERT_TRUE(watcher.IsOk());
    const long pid = wxExecute(Installed("bin/zenvora"), wxEXEC_ASYNC, nullptr, &env);
    ASSERT_GT(pid, 0);

    bool mainSeen = false;
    wxString help;
    std::set<wxString> others;
    // Up to a minute: a sanitizer build on a small machine starts slowly.
    // Help is asked for (Ctrl+F1) until its window shows.
    for (int i = 0; i < 1200 && help.empty(); ++i)
    {
        watcher.Wait(pid, 50, [&](const std::set<wxString>& titles) {
            for (const wxString& t : titles)
            {
                if (t == "Zenvora")
                    mainSeen = true;
                else if (t.StartsWith("Help"))
                    help = t;
                else if (t != "About Zenvora...")
                    others.insert(t);
            }
        });
        if (mainSeen && help.empty() && i % 20 == 0)
            watcher.PressKey("Zenvora", "F1", true);
    }
    const wxString shot = wxFileName(ZENVORA_BINARY_DIR, "gui_install.png").GetFullPath();
    RunCommand("import -window root png:" + shot);
    StopProgram(pid);
    wxRemoveFile(topography);

    EXPECT_TRUE(mainSeen);
    // The help window is titled after its book once it has loaded; it
    // shows only when the book was found and opened.
    EXPECT_TRUE(help.StartsWith("Help")) << help;
    EXPECT_TRUE(others.empty()) << *others.begin();
}
