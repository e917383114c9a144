// The scripted test double of the file-chooser seam.
#include "ScriptedFileChooser.h"

#include <wx/defs.h>
#include <wx/filename.h>

void ScriptedFileChooser::AnswerOK(const wxString& path, const wxString& directory)
{
    FileChooserAnswer answer;
    answer.endCode = wxID_OK;
    answer.path = path;
    // With no directory given, "/tmp/x/pass.csv" yields "/tmp/x".
    answer.directory = directory.empty() ? wxFileName(path).GetPath() : directory;
    m_answers.push_back(answer);
}

void ScriptedFileChooser::AnswerCancel()
{
    FileChooserAnswer answer;
    answer.endCode = wxID_CANCEL;
    m_answers.push_back(answer);
}

void ScriptedFileChooser::Answer(const FileChooserAnswer& answer)
{
    m_answers.push_back(answer);
}

FileChooserAnswer ScriptedFileChooser::Choose(const FileChooserRequest& request)
{
    // Recorded before an answer is looked for, so dialogs beyond the script show up in Requests
    // too.
    m_requests.push_back(request);
    // front() must not be called on an empty deque; an unexpected dialog is cancelled instead.
    if (m_answers.empty())
    {
        FileChooserAnswer cancel;
        cancel.endCode = wxID_CANCEL;
        return cancel;
    }
    // Copied, because pop_front destroys the element.
    const FileChooserAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
