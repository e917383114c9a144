/*
 * A notifier that cannot show returns false and records nothing.
 */
#include "RecordingNotifier.h"

bool RecordingNotifier::Show(const wxString& text, int style)
{
    if (!m_canShow)
        return false;
    m_sink.push_back(NotificationRecord{m_title, text, style});
    return true;
}
