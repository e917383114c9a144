// Test double of the notifier seam: keeps every notification in a list
// owned by the test instead of showing it.
//
//   std::vector<NotificationRecord> notes;
//   SetNotifierFactory([&](const wxString& title, wxWindow*) {
//       return std::unique_ptr<Notifier>(new RecordingNotifier(notes, title));
//   });
#pragma once

#include "Notifier.h"

#include <wx/string.h>

#include <vector>

// One notification as a RecordingNotifier saw it.
struct NotificationRecord
{
    wxString title;
    wxString text;
    int style = 0;
};

// Appends every notification to the sink and answers with `canShow`.
class RecordingNotifier : public Notifier
{
public:
    RecordingNotifier(std::vector<NotificationRecord>& sink, const wxString& title, bool canShow = true)
        : m_sink(sink), m_title(title), m_canShow(canShow)
    {
    }

    bool Show(const wxString& text, int style) override;

private:
    std::vector<NotificationRecord>& m_sink;
    wxString m_title;
    bool m_canShow;
};
