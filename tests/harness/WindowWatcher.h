// Watching a program started by a test on the test's display: which of its
// top-level windows are mapped, by title, and keys pressed in them.
#pragma once

#include <wx/string.h>

#include <map>
#include <set>
#include <string>

// Watches the display's top-level windows as the X server maps and unmaps
// them, so that no window is missed however briefly it is shown or however
// slowly the test runs: the server queues every event from the moment the
// watcher exists. It keeps the titles of the mapped windows of one process
// (other tests may have windows on the same display).
class WindowWatcher
{
public:
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    bool IsOk() const { return m_display != nullptr; }

    // Handles what the server has reported, waiting up to ms for the first
    // report; then calls seen with the titles mapped after each report.
    template <typename Seen> void Wait(long pid, int ms, Seen seen)
    {
        if (!m_display)
            return;
        WaitForReport(ms);
        while (NextReport(pid))
            seen(Titles());
    }

    // Sends a key press and its release to the mapped window of that title,
    // the key named as X names it ("F1"), with Ctrl held or not; false when
    // no such window is mapped. The program must take the X server's core
    // key events (GDK_CORE_DEVICE_EVENTS=1 for a GTK program).
    bool PressKey(const wxString& title, const char* key, bool control);

private:
    // The X server's types (X11/Xlib.h, whose macros are kept out of the
    // tests).
    using Window = unsigned long;
    using Atom = unsigned long;

    void WaitForReport(int ms);
    // Takes reports off the queue up to one about a window of the process
    // pid being mapped, unmapped or destroyed; false when none is left.
    bool NextReport(long pid);
    std::set<wxString> Titles() const;
    std::string Property(Window window, Atom name, Atom type);
    bool OwnedBy(Window window, long pid);
    wxString Title(Window window);

    struct _XDisplay* m_display;
    Atom m_pidAtom = 0;
    Atom m_nameAtom = 0;
    Atom m_utf8Atom = 0;
    std::map<Window, wxString> m_mapped;
};

// Ends a program started by the test and waits until it has gone.
void StopProgram(long pid);
