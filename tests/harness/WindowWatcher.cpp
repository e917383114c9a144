/*
 * Follows windows over an X connection of its own, separate from the toolkit's. The constructor
 * subscribes to reports about the root window's children; Wait then lets WaitForReport block for
 * the first one and NextReport apply them to m_mapped. Titles and PressKey work from that map, so
 * a window can be found once its report has been taken off the queue. A title is read when the
 * window is mapped and not updated afterwards.
 */
#include "WindowWatcher.h"

#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <sys/wait.h>

#include <cerrno>

namespace
{
// A window gone before its properties were read has no properties: the
// server's error for it is no failure of the test.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

WindowWatcher::WindowWatcher() : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    m_nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
    m_utf8Atom = XInternAtom(m_display, "UTF8_STRING", False);
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // Waits until the server has handled the subscription, so a program started after the
    // constructor cannot map a window unnoticed.
    XSync(m_display, False);
}

WindowWatcher::~WindowWatcher()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void WindowWatcher::WaitForReport(int ms)
{
    XFlush(m_display);
    // Events that Xlib has already read into its queue no longer make the socket readable, so
    // polling without this check could wait the full time for nothing.
    if (!XPending(m_display))
    {
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, ms);
    }
}

bool WindowWatcher::NextReport(long pid)
{
    while (XPending(m_display))
    {
        XEvent event;
        XNextEvent(m_display, &event);
        // The owner is checked on mapping alone. Erasing a window that is not in the map changes
        // nothing, but its report still makes this method return true.
        if (event.type == MapNotify && OwnedBy(event.xmap.window, pid))
            m_mapped[event.xmap.window] = Title(event.xmap.window);
        else if (event.type == UnmapNotify)
            m_mapped.erase(event.xunmap.window);
        else if (event.type == DestroyNotify)
            m_mapped.erase(event.xdestroywindow.window);
        else
            continue;
        return true;
    }
    return false;
}

std::set<wxString> WindowWatcher::Titles() const
{
    std::set<wxString> titles;
    for (const auto& window : m_mapped)
        titles.insert(window.second);
    return titles;
}

bool WindowWatcher::PressKey(const wxString& title, const char* keyName, bool control)
{
    // Of several windows with the same title, the one with the lowest window id gets the key.
    for (const auto& window : m_mapped)
    {
        if (window.second != title)
            continue;
        XKeyEvent key{};
        key.display = m_display;
        key.window = window.first;
        key.root = DefaultRootWindow(m_display);
        key.subwindow = None;
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.same_screen = True;
        key.state = control ? ControlMask : 0;
        key.keycode = XKeysymToKeycode(m_display, XStringToKeysym(keyName));
        for (const int type : {KeyPress, KeyRelease})
        {
            key.type = type;
            XEvent event;
            event.xkey = key;
            XSendEvent(m_display, window.first, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(m_display);
        return true;
    }
    return false;
}

std::string WindowWatcher::Property(Window window, Atom name, Atom type)
{
    // Xlib's default handler would end the process if the window has gone meanwhile.
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length counts 32-bit units, so 1024 allows values of up to 4096 bytes. A property of
    // another type comes back with a count of 0 and leaves the value empty.
    if (XGetWindowProperty(m_display, window, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data)
    {
        if (format == 8)
            value.assign(reinterpret_cast<const char*>(data), count);
        else if (format == 32 && count == 1)
            value = std::to_string(*reinterpret_cast<const unsigned long*>(data));
    }
    if (data)
        XFree(data);
    // Makes errors still under way arrive before the previous handler is back.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return value;
}

bool WindowWatcher::OwnedBy(Window window, long pid)
{
    // A window without the property gives an empty string, which matches no pid.
    return Property(window, m_pidAtom, XA_CARDINAL) == std::to_string(pid);
}

wxString WindowWatcher::Title(Window window)
{
    std::string title = Property(window, m_nameAtom, m_utf8Atom);
    if (title.empty())
        title = Property(window, XA_WM_NAME, XA_STRING);
    return wxString::FromUTF8(title);
}

void StopProgram(long pid)
{
    wxKill(pid, wxSIGTERM);
    // Gives up after 100 rounds of 50 ms, about 5 seconds.
    for (int i = 0; i < 100; ++i)
    {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, for instance because it was
        // already waited for elsewhere.
        if (done == pid || (done < 0 && errno == ECHILD))
            break;
        wxMilliSleep(50);
    }
}
