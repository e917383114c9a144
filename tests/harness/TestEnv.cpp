/*
 * Gives a test process surroundings of its own and small helpers for files and events.
 * SetUpProcess stores the temporary home in g_home, on which HomeDir, MakeTempDir and
 * TearDownProcess rely, so it has to run before them. InstallRecordingLog then sends toolkit
 * messages and assertions to the tests, and PumpEvents lets GUI tests handle events without a main
 * loop.
 */
#include "TestEnv.h"
#include "RecordingLog.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/apptrait.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
std::string g_home;
int g_counter = 0;

void RemoveTree(const std::string& path)
{
    // g_home stays empty when no temporary folder could be made; there is nothing to remove then.
    if (path.empty())
        return;
    wxFileName::Rmdir(wxString::FromUTF8(path), wxPATH_RMDIR_RECURSIVE);
}
} // namespace

namespace testenv
{
void SetUpProcess()
{
    char tmpl[] = "/tmp/zenvora-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so tmpl must be a writable array.
    if (char* dir = mkdtemp(tmpl))
        g_home = dir;
    setenv("HOME", g_home.c_str(), 1);
    const std::string config = g_home + "/.config";
    const std::string data = g_home + "/.local/share";
    const std::string cache = g_home + "/.cache";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // Tests never reach the network or a desktop session.
    unsetenv("http_proxy");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!getenv("LC_ALL"))
        setenv("LC_ALL", "en_US.UTF-8", 1);
    // Reads the locale from the environment, so it must follow the setenv of LC_ALL.
    std::setlocale(LC_ALL, "");
    // Set after LC_ALL, which would override it: numbers keep "." as decimal point even under a
    // locale that uses a comma.
    std::setlocale(LC_NUMERIC, "C");
}

namespace
{
// A failed toolkit assertion would open a modal box and block the test run:
// make it a test failure instead.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    std::fprintf(stderr, "toolkit assertion %s failed in %s at %s:%d: %s\n",
                 cond.utf8_string().c_str(), func.utf8_string().c_str(),
                 file.utf8_string().c_str(), line, msg.utf8_string().c_str());
    // ADD_FAILURE does not end the test: the code that asserted carries on after this handler
    // returns.
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " failed in "
                  << func.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}
} // namespace

void InstallRecordingLog()
{
    wxSetAssertHandler(FailOnAssert);
    // SetActiveTarget hands back the previous target, which the caller then has to delete.
    delete wxLog::SetActiveTarget(&RecordingLog::Get());
    wxLog::SetLogLevel(wxLOG_Info);
    wxLog::SetVerbose(false);
}

void TearDownProcess()
{
    wxLog::SetActiveTarget(nullptr);
    RemoveTree(g_home);
}

wxString HomeDir()
{
    return wxString::FromUTF8(g_home);
}

wxString MakeTempDir(const wxString& prefix)
{
    wxString dir;
    // The counter runs on across calls and prefixes: "t" and then "u" give t1 and u2. Names
    // already taken are passed over.
    do
        dir = HomeDir() + "/" + prefix + wxString::Format("%d", ++g_counter);
    while (wxFileName::DirExists(dir));
    wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
    return dir;
}

wxString TestDataPath(const wxString& name)
{
    return wxString(ZENVORA_TEST_DATA_DIR) + "/" + name;
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so a write that fails only then still turns the result false.
    out.close();
    return bool(out);
}

std::string Utf16LE(const std::string& ascii)
{
    std::string units;
    // The two-character string keeps its nul, which a plain literal would lose: "AB" becomes the
    // four bytes 41 00 42 00.
    for (char c : ascii)
        units += std::string{c, '\0'};
    return units;
}

bool IsRoot()
{
    return geteuid() == 0;
}

void PumpEvents()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return;
    // Tests run outside the application's main loop: give the toolkit a loop
    // of its own while pending events are handled, so windows get mapped and
    // painted.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    // Declared after ownLoop so that it is destroyed first, and the loop is no longer active when
    // it is deleted.
    std::unique_ptr<wxEventLoopActivator> activator;
    if (!wxEventLoopBase::GetActive() && app->GetTraits())
    {
        ownLoop.reset(app->GetTraits()->CreateEventLoop());
        if (ownLoop)
            activator.reset(new wxEventLoopActivator(ownLoop.get()));
    }
    // Handling events and idle work can queue more of both, hence several rounds; the fixed number
    // keeps idle work that renews itself from holding the test for ever.
    for (int i = 0; i < 5; ++i)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        {
            while (loop->Pending())
                loop->Dispatch();
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        }
        app->ProcessPendingEvents();
        app->ProcessIdle();
    }
}
} // namespace testenv
