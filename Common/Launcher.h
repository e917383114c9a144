// Opening addresses in the web browser and files in their default
// application. Code that launches anything goes through Launcher::Get(), so
// that tests can record what would have been opened instead of starting it
// (tests/harness/RecordingLauncher.h).
#pragma once

#include <wx/string.h>

class Launcher
{
public:
    virtual ~Launcher() = default;

    // Opens the address in the user's web browser; false when that failed.
    virtual bool OpenInBrowser(const wxString& url) = 0;
    // Opens the file in the application the desktop associates with it;
    // false when that failed.
    virtual bool OpenWithDefaultApp(const wxString& path) = 0;

    // The launcher in use: the system launcher unless one was installed.
    static Launcher& Get();
    // Installs a launcher (not owned; nullptr restores the system launcher)
    // and returns the one installed before (nullptr for the system one).
    static Launcher* Set(Launcher* launcher);
};

// Starts the real browser and default applications.
class SystemLauncher : public Launcher
{
public:
    bool OpenInBrowser(const wxString& url) override;
    bool OpenWithDefaultApp(const wxString& path) override;
};

// Installs a launcher for the lifetime of the object and restores the one
// before on every path out of the scope.
class ScopedLauncher
{
public:
    explicit ScopedLauncher(Launcher& launcher) : m_previous(Launcher::Set(&launcher)) {}
    ~ScopedLauncher() { Launcher::Set(m_previous); }
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher* m_previous;
};
