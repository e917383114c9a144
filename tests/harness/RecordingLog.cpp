/*
 * DoLogRecord appends to m_records in order of arrival, and the searches and Dump read from there.
 * It does not call the base class, so a message goes no further than this list.
 */
#include "RecordingLog.h"

RecordingLog& RecordingLog::Get()
{
    static RecordingLog* instance = new RecordingLog; // owned by wxLog once installed
    return *instance;
}

bool RecordingLog::Contains(const wxString& part) const
{
    for (const auto& r : m_records)
        if (r.text.Contains(part))
            return true;
    return false;
}

bool RecordingLog::Contains(wxLogLevel level, const wxString& part) const
{
    for (const auto& r : m_records)
        if (r.level == level && r.text.Contains(part))
            return true;
    return false;
}

std::string RecordingLog::Dump() const
{
    std::string out;
    for (const auto& r : m_records)
    {
        // The level is written as its number: an error reads "[1] text".
        out += "[" + std::to_string(r.level) + "] ";
        out += r.text.utf8_string();
        out += "\n";
    }
    return out;
}

void RecordingLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    m_records.push_back({level, msg});
}
