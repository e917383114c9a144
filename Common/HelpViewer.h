// The program's help: the contents page and the numbered topic pages of the
// help book. The main window opens help through HelpViewer::Get(); the
// application installs its HtmlHelpBook at start-up and tests install their
// own viewer (tests/harness/RecordingHelpViewer.h).
#pragma once

#include <wx/string.h>

#include <memory>

class wxHtmlHelpController;

class HelpViewer
{
public:
    // Highest topic number the help book has a page for.
    static constexpr int LastTopic = 16;

    virtual ~HelpViewer() = default;

    // Shows the contents page; false when the help could not be shown.
    virtual bool ShowContents() = 0;
    // Shows the page of a topic from 1 to LastTopic; false when it could not.
    virtual bool ShowTopic(int topic) = 0;
    // Closes an open help window.
    virtual void Quit() {}

    // The viewer in use: the installed one, else a help book named after the
    // application in the data folder.
    static HelpViewer& Get();
    // Installs a viewer (not owned; nullptr restores the default) and returns
    // the one installed before.
    static HelpViewer* Set(HelpViewer* viewer);
};

// The HTML help book: a zip archive "<name>.zip" made at build time from the
// program's help pages. The book is opened when help is first asked for; a
// missing book is reported with the shared file-not-found message.
class HtmlHelpBook : public HelpViewer
{
public:
    // `basePath` is the book's path without the ".zip" extension.
    explicit HtmlHelpBook(const wxString& basePath);
    ~HtmlHelpBook() override;
    HtmlHelpBook(const HtmlHelpBook&) = delete;
    HtmlHelpBook& operator=(const HtmlHelpBook&) = delete;

    bool ShowContents() override;
    bool ShowTopic(int topic) override;
    void Quit() override;

    // Full path of the book file.
    wxString GetBookFile() const;
    // Address of the page the help window shows; empty when none is open.
    wxString CurrentPage() const;

private:
    bool Open();

    wxString m_basePath;
    std::unique_ptr<wxHtmlHelpController> m_controller;
    bool m_opened = false;
};
