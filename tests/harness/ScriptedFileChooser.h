// Test double of the file-chooser seam: answers each file dialog with the next
// scripted answer (Cancel when none is left) and records every request.
//
//   ScriptedFileChooser chooser;
//   chooser.AnswerOK("/tmp/x/pass.csv");
//   ScopedFileChooser use(chooser);
//   ... code that calls OpenFileDialog / SaveFileDialog ...
//   EXPECT_EQ(chooser.Requests().at(0).title, "Select Output File Name...");
#pragma once

#include "FileChooser.h"

#include <deque>
#include <vector>

class ScriptedFileChooser : public FileChooser
{
public:
    // Queues an OK answer choosing path; the dialog's folder is the folder of
    // path unless directory is given.
    void AnswerOK(const wxString& path, const wxString& directory = wxString());
    // Queues a Cancel answer.
    void AnswerCancel();
    // Queues any answer (another end code, an empty OK path, ...).
    void Answer(const FileChooserAnswer& answer);

    FileChooserAnswer Choose(const FileChooserRequest& request) override;

    const std::vector<FileChooserRequest>& Requests() const { return m_requests; }
    // Number of answers not used yet.
    size_t Pending() const { return m_answers.size(); }

private:
    std::deque<FileChooserAnswer> m_answers;
    std::vector<FileChooserRequest> m_requests;
};
