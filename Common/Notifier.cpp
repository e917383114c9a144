#include "Notifier.h"

#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/notifmsg.h>

namespace
{
NotifierFactory& InstalledFactory()
{
    static NotifierFactory factory;
    return factory;
}

// The notification stays on screen this long (seconds).
constexpr int ShowSeconds = 5;

// The text as a log record: a warning for wxICON_WARNING, a message
// otherwise (both are boxes on screen).
void LogNotice(const wxString& text, int style)
{
    if (style & wxICON_WARNING)
        wxLogWarning("%s", text);
    else
        wxLogMessage("%s", text);
}
} // namespace

DesktopNotifier::DesktopNotifier(const wxString& title, wxWindow* parent)
    : m_message(new wxNotificationMessage(title, "message", parent, wxICON_INFORMATION))
{
}

DesktopNotifier::~DesktopNotifier()
{
    Close();
}

bool DesktopNotifier::Show(const wxString& text, int style)
{
    if (!m_message)
        return false;
    m_message->SetMessage(text);
    m_message->SetFlags(style);
    wxLogNull quiet; // a notification that cannot be shown is the caller's to report
    return m_message->Show(ShowSeconds);
}

void DesktopNotifier::Close()
{
    if (!m_message)
        return;
    m_message->Close();
    delete m_message;
    m_message = nullptr;
}

std::unique_ptr<Notifier> MakeNotifier(const wxString& title, wxWindow* parent)
{
    if (InstalledFactory())
        return InstalledFactory()(title, parent);
    return std::make_unique<DesktopNotifier>(title, parent);
}

NotifierFactory SetNotifierFactory(NotifierFactory factory)
{
    NotifierFactory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

void NotifyOrLog(Notifier* notifier, const wxString& text, int style, wxFrame* statusFrame)
{
    if (notifier && notifier->Show(text, style))
        return;
    if (notifier)
    {
        // No notification daemon (or the desktop refused): a box would stop
        // the program for a short confirmation, so the status bar takes it.
        if (statusFrame)
            wxLogStatus(statusFrame, "%s", text);
        else
            wxLogStatus("%s", text);
        return;
    }
    LogNotice(text, style);
}

void NotifyOrShowBox(Notifier* notifier, const wxString& text, int style)
{
    if (notifier && notifier->Show(text, style))
        return;
    LogNotice(text, style);
    wxLog::FlushActive();
}
