// The real program: the command line, and start-up behind the splash, also
// with a user language whose locale is not installed.
#include "MainApp.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <set>

namespace
{
wxString Program()
{
    return wxFileName(ZENVORA_BINARY_DIR, "zenvora").GetFullPath();
}

struct RunResult
{
    long code;
    wxString output; // standard output and error together
};

// How the program is given a display: the test's own, none, or a DISPLAY
// variable that is set but empty.
enum class Display
{
    Own,
    None,
    Empty
};

RunResult RunProgram(const wxString& arguments, Display display = Display::Own)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    if (display != Display::Own)
    {
        env.env.erase("DISPLAY");
        env.env.erase("WAYLAND_DISPLAY");
    }
    if (display == Display::Empty)
        env.env["DISPLAY"] = wxString();
    wxArrayString out, err;
    const long code = wxExecute(Program() + " " + arguments, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
    RunResult result{code, wxString()};
    for (const wxString& line : out)
        result.output += line + "\n";
    for (const wxString& line : err)
        result.output += line + "\n";
    return result;
}

// Titles of the mapped top-level windows of one process (other tests may
// have windows on the same display).
std::set<wxString> MappedWindowTitles(long pid)
{
    wxArrayString tree, err;
    wxExecute("xwininfo -root -children", tree, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    std::set<wxString> titles;
    wxRegEx line("^ *(0x[0-9a-f]+) \"([^\"]*)\"");
    const wxString owner = wxString::Format("_NET_WM_PID(CARDINAL) = %ld", pid);
    for (const wxString& text : tree)
    {
        if (!line.Matches(text))
            continue;
        const wxString id = line.GetMatch(text, 1);
        wxArrayString props;
        wxExecute("xprop -id " + id + " _NET_WM_PID", props, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
        if (props.empty() || props[0] != owner)
            continue;
        wxArrayString info;
        wxExecute("xwininfo -id " + id, info, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
        for (const wxString& row : info)
            if (row.Contains("Map State: IsViewable"))
                titles.insert(line.GetMatch(text, 2));
    }
    return titles;
}

// Ends a program started by the test and waits until it has gone.
void StopProgram(long pid)
{
    wxKill(pid, wxSIGTERM);
    for (int i = 0; i < 100; ++i)
    {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            break;
        wxMilliSleep(50);
    }
}

struct UsageCase
{
    const char* arguments;
    const char* error; // the parser's message, or nullptr
};

class CommandLine : public testing::TestWithParam<UsageCase>
{
};

TEST_P(CommandLine, PrintsTheUsageAndOpensNoWindow)
{
    const RunResult result = RunProgram(GetParam().arguments);
    EXPECT_NE(result.code, 0);
    EXPECT_TRUE(result.output.Contains("Zenvora version 1.0 by Quorrin Software\n")) << result.output;
    EXPECT_TRUE(result.output.Contains("-h, --help")) << result.output;
    EXPECT_TRUE(result.output.Contains("[input file]")) << result.output;
    if (GetParam().error)
    {
        EXPECT_TRUE(result.output.Contains(GetParam().error)) << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Usage, CommandLine,
                         testing::Values(UsageCase{"-h", nullptr}, UsageCase{"--help", nullptr},
                                         UsageCase{"--bogus", "Unknown long option 'bogus'"},
                                         UsageCase{"one two", "Unexpected parameter 'two'"}));

TEST(CommandLineWithoutDisplay, UsageIsStillPrinted)
{
    for (const Display display : {Display::None, Display::Empty})
    {
        for (const char* arguments : {"-h", "--help", "--bogus"})
        {
            SCOPED_TRACE(testing::Message() << arguments << (display == Display::Empty ? ", DISPLAY empty" : ""));
            const RunResult result = RunProgram(arguments, display);
            EXPECT_NE(result.code, 0);
            EXPECT_TRUE(result.output.Contains("Zenvora version 1.0 by Quorrin Software\n")) << result.output;
            EXPECT_TRUE(result.output.Contains("-h, --help")) << result.output;
            EXPECT_FALSE(result.output.Contains("GTK")) << result.output;
        }
    }
}

TEST(InputFile, ExistingPathIsMadeAbsoluteMissingOneIsDropped)
{
    const wxString dir = testenv::MakeTempDir("input");
    ASSERT_TRUE(testenv::WriteBytes(dir + "/pass.tle", "x"));
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir));
    const wxString found = MainApp::NormaliseInputFile("./sub/../pass.tle");
    const wxString missing = MainApp::NormaliseInputFile("nothing.tle");
    wxSetWorkingDirectory(previous);
    EXPECT_EQ(found, wxFileName(dir, "pass.tle").GetFullPath());
    EXPECT_EQ(missing, "");
}

// Starts the program with a user language that has no installed locale: the
// splash comes first, then the main window, and no box comes before it.
TEST(StartUp, SplashThenMainWindowWithoutLocaleWarningBox)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["LANG"] = "fr_FR.UTF-8";
    env.env["LC_ALL"] = "";
    env.env["LANGUAGE"] = "fr";
    env.cwd = ZENVORA_BINARY_DIR;
    const long pid = wxExecute(Program(), wxEXEC_ASYNC, nullptr, &env);
    ASSERT_GT(pid, 0);

    bool splashSeen = false;
    bool mainSeen = false;
    bool mainDuringSplash = false;
    std::set<wxString> boxes;
    // Up to a minute: a sanitizer build on a small machine starts slowly.
    for (int i = 0; i < 1200 && !mainSeen; ++i)
    {
        wxMilliSleep(50);
        const std::set<wxString> titles = MappedWindowTitles(pid);
        const bool splash = titles.count("About Zenvora...") > 0;
        const bool main = titles.count("Zenvora") > 0;
        splashSeen = splashSeen || splash;
        mainDuringSplash = mainDuringSplash || (splash && main);
        mainSeen = main;
        // A box before the main window stands in front of the splash; a
        // warning box at any time would be the locale warning. (An error box
        // after the main window, such as a data file missing from this
        // build, is another matter.)
        for (const wxString& t : titles)
            if ((!main && t.StartsWith("Zenvora ")) || t == "Zenvora Warning")
                boxes.insert(t);
    }
    const wxString shot = wxFileName(ZENVORA_BINARY_DIR, "gui_startup.png").GetFullPath();
    wxArrayString out, err;
    wxExecute("import -window root png:" + shot, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    StopProgram(pid);

    EXPECT_TRUE(splashSeen);
    EXPECT_TRUE(mainSeen);
    EXPECT_FALSE(mainDuringSplash);
    EXPECT_TRUE(boxes.empty()) << *boxes.begin();
}

// The element-set file named on the command line is loaded once the main
// window is up: one set goes straight to the track settings, several ask
// for the satellite first.
TEST(StartUp, AnElementSetFileOnTheCommandLineIsLoaded)
{
    struct Case
    {
        const char* fixture;
        const char* dialog; // the title of the first dialog it opens
    };
    for (const Case& c : {Case{"road/one.tle", "TLE Orbit Track Settings"}, Case{"road/several.tle", "Select Satellite:"}})
    {
        SCOPED_TRACE(c.fixture);
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.cwd = ZENVORA_BINARY_DIR;
        const long pid = wxExecute(Program() + " " + testenv::TestDataPath(c.fixture), wxEXEC_ASYNC, nullptr, &env);
        ASSERT_GT(pid, 0);
        bool mainSeen = false;
        bool dialogSeen = false;
        bool dialogBeforeMain = false;
        // As long as the start-up above may take, and a while longer once
        // the main window is up.
        for (int i = 0, afterMain = 0; i < 1200 && afterMain < 100 && !dialogSeen; ++i)
        {
            wxMilliSleep(50);
            const std::set<wxString> titles = MappedWindowTitles(pid);
            dialogSeen = titles.count(c.dialog) > 0;
            dialogBeforeMain = dialogBeforeMain || (dialogSeen && !mainSeen && titles.count("Zenvora") == 0);
            mainSeen = mainSeen || titles.count("Zenvora") > 0;
            afterMain += mainSeen ? 1 : 0;
        }
        StopProgram(pid);
        EXPECT_TRUE(dialogSeen);
        EXPECT_TRUE(mainSeen);
        EXPECT_FALSE(dialogBeforeMain);
    }
}
} // namespace
