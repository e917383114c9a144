// Construction, destruction and the frame-level handlers of the main window:
// close and quit, first show, resize and the canvas's refresh request, the
// recent-file commands and the working folders.
#include "MainFrame.h"

#include "AppConfig.h"
#include "AppServices.h"
#include "Notifier.h"
#include "PlotPanel.h"
#include "RegularFile.h"
#include "Resources.h"
#include "TLEList.h"
#include "zwxFileCommon.h"

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stdpaths.h>
#include <wx/statusbr.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

#include <clocale>

namespace
{
// Application documents folder: the documents folder, or its subfolder named
// after the application when that exists.
wxString DocumentsFolder()
{
    return wxStandardPaths::Get().GetAppDocumentsDir();
}

bool FolderExists(const wxString& folder)
{
    return !folder.empty() && wxFileName::DirExists(folder);
}
} // namespace

MainFrame::MainFrame() : MainFrame(ControlsLater{})
{
    CompleteWindow();
}

MainFrame::MainFrame(ControlsLater)
{
    InitLocale();

    lastPath = DocumentsFolder();
    pointPath = lastPath;
    satPath = lastPath;

    track.start = wxDateTime::UNow();
    track.end = track.start + wxTimeSpan::Milliseconds(3600000);
    helpTopic = 0;

    windowMade = CreateControls();
    if (windowMade)
    {
        SetTitle(GetAppServices().GetAppName());
        notifier = MakeNotifier(GetAppServices().GetAppName(), this);
        LoadPaths();
    }

    plot.title += "SATELLITE ORBIT VISIBLE FROM EARTH STATION";
    plot.backType = BackgroundSky;
    plot.backLocation = BackgroundChartArea;
    // The horizon profile starts empty.
    SetDefaultFonts();
    SetDefaultColours();
    plot.caption = GetAppServices().GetAppTitle();
    site.locationName.clear();
    plot.elBottom = 0.0;
    plot.elTop = 90.0;
    plot.azLeft = -180.0;
    plot.azRight = 180.0;
    LoadPreferences();
}

void MainFrame::CompleteWindow()
{
    if (windowCompleted)
        return;
    windowCompleted = true;
    plot.skyBitmap = LoadResourceBitmap("sky1");
    if (!windowMade)
        return;
    SetIcons(LoadResourceIconBundle("programicon"));
    BuildPanel();
    SetMinSize(GetSize());
    RestoreWindowSize();
    site.siteName = stationSizer->GetStaticBox()->GetLabel();
    // The fonts follow the canvas's laid-out size.
    ScaleFonts();
    // The fields show the site held from the start: a command that takes the
    // site shown finds it there even before the window is first shown.
    if (latDegField)
        TransferDataToWindow();
}

MainFrame::~MainFrame()
{
    fileHistory.reset();
}

void MainFrame::InitLocale()
{
    // A language whose locale is not installed must not put a warning box in
    // front of the splash: the toolkit's warning is kept out of the user's
    // view and the program goes on in the C locale.
    {
        wxLogNull quiet;
        if (!locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT))
            wxLogVerbose("The user's language is not available; using the C locale.");
    }
    // Numbers in files, reports and plot labels always use '.'.
    std::setlocale(LC_NUMERIC, "C");
}

void MainFrame::RestoreWindowSize()
{
    std::unique_ptr<AppConfig> config = AppConfig::Open();
    long width = config->ReadLong("/INIT/LAST_X", -1);
    long height = config->ReadLong("/INIT/LAST_Y", -1);
    // A stored size larger than the display is cut to the display; anything
    // below one pixel keeps the laid-out size.
    int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    if (width < 1)
        width = -1;
    else if (width > area.width)
        width = area.width;
    if (height < 1)
        height = -1;
    else if (height > area.height)
        height = area.height;
    SetSize(-1, -1, static_cast<int>(width), static_cast<int>(height), wxSIZE_USE_EXISTING);
    Centre(wxBOTH);
}

bool MainFrame::LoadPaths()
{
    std::unique_ptr<AppConfig> config = AppConfig::Open();
    if (!config)
        return false;
    lastPath = config->Read("/INIT/LAST_PATH", lastPath);
    if (!FolderExists(lastPath))
        lastPath = DocumentsFolder();
    satPath = config->Read("/INIT/SAT_PATH", satPath);
    pointPath = config->Read("/INIT/POINT_PATH", pointPath);
    if (!FolderExists(satPath))
        satPath = lastPath;
    if (!FolderExists(pointPath))
        pointPath = lastPath;
    return true;
}

bool MainFrame::SavePaths()
{
    std::unique_ptr<AppConfig> config = OpenConfigForWriting();
    if (!config)
        return false;
    bool ok = config->Write("/INIT/LAST_PATH", lastPath);
    ok = ok && config->Write("/INIT/SAT_PATH", satPath);
    ok = ok && config->Write("/INIT/POINT_PATH", pointPath);
    ok = ok && config->Flush();
    if (!ok)
        DoNotify("Unable to save preferences. (E1)", wxICON_WARNING);
    return ok;
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    closing = true;
    // A preferences file that is there but cannot be read (too large, or
    // not readable by the user) stays as it is until the user saves the
    // preferences: the folders, window size and recent files are not
    // written over what could not be read.
    if (AppConfig::Open()->Refused())
        DoNotify("Unable to save preferences. (E1)", wxICON_WARNING);
    else
        SaveWindowState();

    if (notifier)
    {
        notifier->Close();
        notifier.reset();
    }
    event.Skip();
}

void MainFrame::SaveWindowState()
{
    const bool pathsSaved = SavePaths();

    std::unique_ptr<AppConfig> config = AppConfig::Open();
    if (IsMaximized())
    {
        config->Write("/INIT/MAX", true);
    }
    else
    {
        const wxSize size = GetSize();
        config->Write("/INIT/LAST_X", static_cast<long>(size.GetWidth()));
        config->Write("/INIT/LAST_Y", static_cast<long>(size.GetHeight()));
        config->Write("/INIT/MAX", false);
    }
    config->SetPath("/Recent");
    if (fileHistory)
        fileHistory->Save(*config);
    // The user is told once: the folders above have said so already when
    // the file could not be written at all.
    if (AppConfig::MakeFolder() && !config->Flush() && pathsSaved)
        DoNotify("Unable to save preferences. (E1)", wxICON_WARNING);
}

void MainFrame::OnShow(wxShowEvent& event)
{
    if (event.IsShown())
    {
        Raise();
        plot.zenithView = false;
        bool maximise = true;
        AppConfig::Open()->Read("/INIT/MAX", &maximise, true);
        if (maximise)
            Maximize(true);
        if (!topo.IsLoaded())
            topo.LoadTopo();
        ShowSiteDMS();
        TransferDataToWindow();
        UpdateViewControls(true);
        if (plotPanel)
            plotPanel->ResetBuffer();
        ScaleFonts();
        ApplySite(true);
        Refresh(true);
        // The file named on the command line, once the window stands drawn.
        if (!startupFile.empty())
            CallAfter(&MainFrame::LoadStartupFile);
    }
    event.Skip();
}

void MainFrame::PrepareFirstShow()
{
#ifdef __WXGTK3__
    // Asking the size of the whole window styles every control in it; the
    // themed pictures of the ticked boxes and radio buttons are drawn then.
    GtkRequisition minimum, natural;
    gtk_widget_get_preferred_size(GetHandle(), &minimum, &natural);
#endif
}

void MainFrame::OnSize(wxSizeEvent& event)
{
    if (IsShown() && statusBar)
    {
        const wxSize size = PlotBufferSize();
        statusBar->SetStatusText(wxString::Format("(%i,%i)", size.GetWidth(), size.GetHeight()), 3);
    }
    Refresh(true);
    event.Skip();
}

void MainFrame::OnRefresh(wxCommandEvent&)
{
    if (plotPanel)
        plotPanel->ResetBuffer();
    ScaleFonts();
    Redraw();
}

void MainFrame::OnRecentFile(wxCommandEvent& event)
{
    if (!TakeSiteShown())
        return;
    ClearTLE();
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (!fileHistory || index >= fileHistory->GetCount())
        return;
    const wxString path = fileHistory->GetHistoryFile(index);
    if (!RegularFile::Missing(path))
    {
        LoadElementFile(path);
    }
    else
    {
        FileNotFoundMessage(path);
        fileHistory->RemoveFileFromHistory(index);
    }
    Redraw();
}

void MainFrame::LoadStartupFile()
{
    if (startupFile.empty())
        return;
    const wxString path = startupFile;
    startupFile.clear();
    ClearTLE();
    // Nothing at all at that name is told as a missing recent file is; a
    // folder or anything else there is refused by the reader in its words.
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        LoadElementFile(path);
    else
        FileNotFoundMessage(path);
    Redraw();
}

void MainFrame::LoadElementFile(const wxString& path)
{
    TLEList list;
    bool loaded = false;
    {
        AppBusyCursor busy;
        loaded = list.LoadFile(path);
    }
    if (!loaded)
    {
        ReportUnreadElementFile(path);
        return;
    }
    if (fileHistory)
        fileHistory->AddFileToHistory(list.fileName);
    satPath = GetFilePath(list.fileName);
    SelectSatellite(list);
}

void MainFrame::OnClearRecent(wxCommandEvent&)
{
    if (!fileHistory)
        return;
    while (fileHistory->GetCount() > 0)
        fileHistory->RemoveFileFromHistory(0);
}
