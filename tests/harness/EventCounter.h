// Counts the events of one type and id that reach a window while the counter
// lives, and lets each go on to the window's own handlers. The counter binds
// itself when made and unbinds itself when it ends, so a window that outlives
// it (a test's main window is destroyed only at tear-down) never calls into a
// counter that is gone. It must end before the window does: declare it after
// whatever owns the window.
//
//   EventCounter siteCommands(*frame, wxEVT_BUTTON, MainFrame::ID_SITE_CHANGED);
#pragma once

#include <wx/event.h>

template <class Event> class EventCounter
{
public:
    EventCounter(wxEvtHandler& target, const wxEventTypeTag<Event>& type, int id = wxID_ANY)
        : m_target(target), m_type(type), m_id(id)
    {
        m_target.Bind(m_type, &EventCounter::OnEvent, this, m_id);
    }
    ~EventCounter() { m_target.Unbind(m_type, &EventCounter::OnEvent, this, m_id); }

    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count = 0;

private:
    void OnEvent(Event& event)
    {
        ++count;
        event.Skip();
    }

    wxEvtHandler& m_target;
    const wxEventTypeTag<Event> m_type;
    const int m_id;
};
