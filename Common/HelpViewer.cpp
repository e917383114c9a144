#include "HelpViewer.h"

#include "AppServices.h"
#include "zwxFileCommon.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

namespace
{
HelpViewer* g_installed = nullptr;
}

HelpViewer& HelpViewer::Get()
{
    if (g_installed)
        return *g_installed;
    // Made on first use and kept for the whole run: the help window belongs to
    // the toolkit, which may be gone by the time static objects are destroyed.
    static HtmlHelpBook* const fallback = new HtmlHelpBook(
        wxFileName(wxFileName(FindDataFile(GetAppServices().GetAppName() + ".zip")).GetPath(),
                   GetAppServices().GetAppName())
            .GetFullPath());
    return *fallback;
}

HelpViewer* HelpViewer::Set(HelpViewer* viewer)
{
    HelpViewer* previous = g_installed;
    g_installed = viewer;
    return previous;
}

HtmlHelpBook::HtmlHelpBook(const wxString& basePath) : m_basePath(basePath)
{
}

HtmlHelpBook::~HtmlHelpBook()
{
    Quit();
}

wxString HtmlHelpBook::GetBookFile() const
{
    return m_basePath + ".zip";
}

bool HtmlHelpBook::Open()
{
    if (m_opened)
        return true;
    const wxString book = GetBookFile();
    if (!wxFileName::FileExists(book))
    {
        // A book looked up among the data files names every place looked at.
        const wxString name = wxFileName(book).GetFullName();
        if (FindDataFile(name) == book)
            DataFileNotFoundMessage(name);
        else
            FileNotFoundMessage(book);
        return false;
    }
    // The book is a zip archive, read through the archive file system.
    if (!wxFileSystem::HasHandlerForPath(wxFileSystem::FileNameToURL(wxFileName(book)) + "#zip:index.html"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    if (!m_controller)
    {
        m_controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
        // An open help window does not keep the program running after the
        // main window has closed.
        m_controller->SetShouldPreventAppExit(false);
    }
    m_opened = m_controller->AddBook(wxFileName(book));
    return m_opened;
}

bool HtmlHelpBook::ShowContents()
{
    return Open() && m_controller->DisplayContents();
}

bool HtmlHelpBook::ShowTopic(int topic)
{
    return Open() && m_controller->Display(topic);
}

wxString HtmlHelpBook::CurrentPage() const
{
    if (!m_controller || !m_controller->GetHelpWindow() || !m_controller->GetHelpWindow()->GetHtmlWindow())
        return wxString();
    return m_controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
}

void HtmlHelpBook::Quit()
{
    if (m_controller)
        m_controller->Quit();
    m_controller.reset();
    m_opened = false;
}
