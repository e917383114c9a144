// A log target for tests: records every message with its level instead of
// showing boxes, so tests can assert on what the program reported.
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

struct LoggedRecord
{
    wxLogLevel level;
    wxString text;
};

class RecordingLog : public wxLog
{
public:
    // The target installed by the test main.
    static RecordingLog& Get();

    const std::vector<LoggedRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    // True when some record's text contains the given text.
    bool Contains(const wxString& part) const;
    // True when some record at the given level contains the text.
    bool Contains(wxLogLevel level, const wxString& part) const;
    // All texts joined with newlines, for failure messages.
    std::string Dump() const;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<LoggedRecord> m_records;
};
