// Start-up: from launching the program to its main window being mapped on
// the display, the splash's fixed time taken off, against a bare toolkit
// frame started the same way by this benchmark program itself (a fresh
// process each time, timed to its frame being mapped).
#include "AboutDialog.h"
#include "BenchChild.h"
#include "WindowWatcher.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <set>
#include <string>
#include <unistd.h>

namespace
{
const char BareTitle[] = "Bare frame";

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, BareTitle, wxDefaultPosition, wxSize(1000, 700));
        frame->Show();
        return true;
    }
};

// The reference: a toolkit application with one frame, nothing else.
long long BareFrame()
{
    wxApp::SetInstance(new BareApp);
    char name[] = "bare";
    char* argv[] = {name, nullptr};
    int argc = 1;
    wxEntry(argc, argv);
    return 0;
}
const bool registeredBare = benchchild::Register("bare-frame", BareFrame);

// Starts the command, waits until its window of that title is mapped and
// ends it; the seconds from the start to the mapping (negative on failure).
double SecondsToWindow(const wxString& command, const wxString& title, const wxString& folder)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.cwd = folder;
    WindowWatcher watcher;
    if (!watcher.IsOk())
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const long pid = wxExecute(command, wxEXEC_ASYNC, nullptr, &env);
    if (pid <= 0)
        return -1;
    double seconds = -1;
    for (int i = 0; i < 600 && seconds < 0; ++i)
    {
        watcher.Wait(pid, 50, [&](const std::set<wxString>& titles) {
            if (seconds < 0 && titles.count(title) > 0)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    }
    StopProgram(pid);
    return seconds;
}

void Launches(benchmark::State& state, const wxString& command, const wxString& title, double fixedSeconds)
{
    for (auto _ : state)
    {
        const double seconds = SecondsToWindow(command, title, ZENVORA_BINARY_DIR);
        if (seconds < 0)
        {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(seconds - fixedSeconds);
    }
}

void BM_StartBareFrame(benchmark::State& state)
{
    Launches(state, benchchild::ChildCommand("bare-frame"), BareTitle, 0.0);
}
BENCHMARK(BM_StartBareFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The splash stays up for its fixed time before the main window is shown.
void BM_StartProgram(benchmark::State& state)
{
    Launches(state, wxFileName(ZENVORA_BINARY_DIR, "zenvora").GetFullPath(), "Zenvora",
             AboutDialog::SplashMilliseconds / 1000.0);
}
BENCHMARK(BM_StartProgram)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
} // namespace
