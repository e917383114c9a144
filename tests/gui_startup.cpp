// The real program: the command line, and start-up behind the splash, also
// with a user language whose locale is not installed.
#include "MainApp.h"
#include "ProcessChildren.h"
#include "TestEnv.h"
#include "WindowWatcher.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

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
enum class DisplayMode
{
    Own,
    Unset,
    Empty
};

RunResult RunProgram(const wxString& arguments, DisplayMode display = DisplayMode::Own)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    if (display != DisplayMode::Own)
    {
        env.env.erase("DISPLAY");
        env.env.erase("WAYLAND_DISPLAY");
    }
    if (display == DisplayMode::Empty)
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
    for (const DisplayMode display : {DisplayMode::Unset, DisplayMode::Empty})
    {
        for (const char* arguments : {"-h", "--help", "--bogus"})
        {
            SCOPED_TRACE(testing::Message() << arguments << (display == DisplayMode::Empty ? ", DISPLAY empty" : ""));
            const RunResult result = RunProgram(arguments, display);
            EXPECT_NE(result.code, 0);
            EXPECT_TRUE(result.output.Contains("Zenvora version 1.0 by Quorrin Software\n")) << result.output;
            EXPECT_TRUE(result.output.Contains("-h, --help")) << result.output;
            EXPECT_FALSE(result.output.Contains("GTK")) << result.output;
        }
    }
}

// The input file is kept as a normalised absolute path whether or not
// anything is there: the main window reports a missing one by that path.
TEST(InputFile, IsMadeAbsoluteWhetherOrNotItExists)
{
    const wxString dir = testenv::MakeTempDir("input");
    ASSERT_TRUE(testenv::WriteBytes(dir + "/pass.tle", "x"));
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/home"));
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/work"));
    struct Case
    {
        const char* parameter;
        wxString expected;
    };
    const Case cases[] = {
        {"../pass.tle", dir + "/pass.tle"},
        {"./sub/../../pass.tle", dir + "/pass.tle"},
        {"nothing.tle", dir + "/work/nothing.tle"},
        {"../sub/../nothing.tle", dir + "/nothing.tle"},
        {"~/nothing.tle", dir + "/home/nothing.tle"},
        // No home folder is known for that user: the name stays a folder
        // name under the current folder.
        {"~no-such-zenvora-user/nothing.tle", dir + "/work/~no-such-zenvora-user/nothing.tle"},
        {"/~no-such-zenvora-user/nothing.tle", "/~no-such-zenvora-user/nothing.tle"},
    };
    const wxString previous = wxGetCwd();
    wxString home;
    const bool hadHome = wxGetEnv("HOME", &home);
    ASSERT_TRUE(wxSetWorkingDirectory(dir + "/work"));
    wxSetEnv("HOME", dir + "/home");
    std::vector<wxString> normalised;
    for (const Case& c : cases)
        normalised.push_back(MainApp::NormaliseInputFile(c.parameter));
    wxSetWorkingDirectory(previous);
    if (hadHome)
        wxSetEnv("HOME", home);
    else
        wxUnsetEnv("HOME");
    for (size_t i = 0; i < normalised.size(); ++i)
        EXPECT_EQ(normalised[i].utf8_string(), cases[i].expected.utf8_string()) << cases[i].parameter;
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
    WindowWatcher watcher;
    ASSERT_TRUE(watcher.IsOk());
    const long pid = wxExecute(Program(), wxEXEC_ASYNC, nullptr, &env);
    ASSERT_GT(pid, 0);

    bool splashSeen = false;
    bool mainSeen = false;
    bool mainDuringSplash = false;
    std::set<wxString> boxes;
    // Up to a minute: a sanitizer build on a small machine starts slowly.
    for (int i = 0; i < 1200 && !mainSeen; ++i)
    {
        watcher.Wait(pid, 50, [&](const std::set<wxString>& titles) {
            const bool splash = titles.count("About Zenvora...") > 0;
            const bool main = titles.count("Zenvora") > 0;
            splashSeen = splashSeen || splash;
            mainDuringSplash = mainDuringSplash || (splash && main);
            mainSeen = mainSeen || main;
            // A box before the main window stands in front of the splash; a
            // warning box at any time would be the locale warning. (An error
            // box after the main window, such as a data file missing from
            // this build, is another matter.)
            for (const wxString& t : titles)
                if ((!main && t.StartsWith("Zenvora ")) || t == "Zenvora Warning")
                    boxes.insert(t);
        });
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

// Starts the program, calls `look` with its process once its main window
// is mapped, and ends it; false when the main window did not show.
bool AtMainWindow(const std::function<void(long pid)>& look)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.cwd = ZENVORA_BINARY_DIR;
    WindowWatcher watcher;
    if (!watcher.IsOk())
        return false;
    const long pid = wxExecute(Program(), wxEXEC_ASYNC, nullptr, &env);
    if (pid <= 0)
        return false;
    bool mainSeen = false;
    for (int i = 0; i < 1200 && !mainSeen; ++i)
    {
        watcher.Wait(pid, 50, [&](const std::set<wxString>& titles) {
            if (!mainSeen && titles.count("Zenvora") > 0)
            {
                mainSeen = true;
                look(pid);
            }
        });
    }
    StopProgram(pid);
    return mainSeen;
}

// Nothing the start shows needs another program: up to the moment the main
// window is mapped, the program has started no child process (the build
// line of the splash included).
TEST(StartUp, NoChildProcessBeforeTheMainWindowShows)
{
    testenv::ProcessChildren children;
    ASSERT_TRUE(AtMainWindow([&](long pid) { children = testenv::ChildrenOf(pid); }));
    ASSERT_TRUE(children.readable);
    EXPECT_EQ(children.living, 0) << children.livingNames;
    EXPECT_EQ(children.waitedForFaults, 0);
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
        WindowWatcher watcher;
        ASSERT_TRUE(watcher.IsOk());
        const long pid = wxExecute(Program() + " " + testenv::TestDataPath(c.fixture), wxEXEC_ASYNC, nullptr, &env);
        ASSERT_GT(pid, 0);
        bool mainSeen = false;
        bool dialogSeen = false;
        bool dialogBeforeMain = false;
        // As long as the start-up above may take, and a while longer once
        // the main window is up.
        for (int i = 0, afterMain = 0; i < 1200 && afterMain < 100 && !dialogSeen; ++i)
        {
            watcher.Wait(pid, 50, [&](const std::set<wxString>& titles) {
                const bool dialog = titles.count(c.dialog) > 0;
                dialogBeforeMain = dialogBeforeMain || (dialog && !mainSeen && titles.count("Zenvora") == 0);
                dialogSeen = dialogSeen || dialog;
                mainSeen = mainSeen || titles.count("Zenvora") > 0;
            });
            afterMain += mainSeen ? 1 : 0;
        }
        StopProgram(pid);
        EXPECT_TRUE(dialogSeen);
        EXPECT_TRUE(mainSeen);
        EXPECT_FALSE(dialogBeforeMain);
    }
}

// The libraries mapped into a running process whose paths hold one of the
// parts given.
std::set<std::string> MappedLibraries(long pid, const std::vector<std::string>& parts)
{
    std::set<std::string> found;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        for (const std::string& part : parts)
            if (path.find(part) != std::string::npos)
                found.insert(path);
    }
    return found;
}

// The HTTP library and the two dozen it brings are for the update check
// only: a start loads none of them.
TEST(StartUp, TheHttpLibraryWaitsForAnUpdateCheck)
{
    std::set<std::string> toolkit;
    std::set<std::string> http;
    ASSERT_TRUE(AtMainWindow([&](long pid) {
        toolkit = MappedLibraries(pid, {"libgtk-3"}); // the maps were read
        http = MappedLibraries(pid, {"libcurl", "libgnutls", "libssh2", "libldap", "libkrb5"});
    }));
    ASSERT_FALSE(toolkit.empty());
    EXPECT_TRUE(http.empty()) << *http.begin();
}
} // namespace
