// File commands: element sets, the pointing-angle table, the plot image, the
// element-set web page and sorting an element-set file.
#include "MainFrame.h"

#include "AppServices.h"
#include "Launcher.h"
#include "PlotPanel.h"
#include "SafeFileWriter.h"
#include "TLEList.h"
#include "zwxFileCommon.h"

#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace
{
// True when something stands at the path (through symbolic links) that is
// not a regular file: a folder, a device, a FIFO or a socket.
bool IsNoOrdinaryFile(const wxString& path)
{
    struct stat info;
    return stat(path.fn_str(), &info) == 0 && !S_ISREG(info.st_mode);
}
} // namespace

void MainFrame::OnLoadTLE(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    ClearTLE();
    TLEList list;
    wxString chosen;
    if (list.OpenFile(this, satPath, &chosen))
    {
        if (fileHistory)
            fileHistory->AddFileToHistory(list.fileName);
        SelectSatellite(list);
    }
    else if (!chosen.empty())
    {
        ReportUnreadElementFile(chosen);
    }
    Redraw();
}

void MainFrame::OnSaveTLE(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    if (!tleLoaded)
        return;
    TLEList list;
    list.Add(tle);
    if (list.ChooseAndSaveFile(this, satPath, wxEmptyString, tle.name))
    {
        tleFileName = list.fileName;
        if (fileHistory)
            fileHistory->AddFileToHistory(list.fileName);
    }
}

void MainFrame::OnClearTLE(wxCommandEvent&)
{
    ClearTLE();
    Redraw();
}

void MainFrame::OnSaveImage(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    // A place name may hold any character: the proposed name holds no
    // folder.
    wxString path = "AzElPlot";
    if (!site.locationName.empty())
        path = MakeSafeFileName(path + "-" + site.locationName);
    wxString extension;
    if (SaveFileDialog(this, PlotPanel::SaveImageWildcard, lastPath, path, extension,
                       _("Save AzEl Plot Image As...")) != FileDialogOK)
        return;

    AppBusyCursor busy;
    Redraw();
    if (!plotPanel || !plotPanel->m_bitmap || !plotPanel->m_bitmap->IsOk())
        return;
    wxBitmapType type = PlotPanel::ImageTypeFromExt(path);
    if (type == wxBITMAP_TYPE_INVALID)
    {
        // PNG under the name with ".png" added, which the file dialog has not
        // checked: made only beside a name that is free or an ordinary file
        // (not beside a device, a FIFO or a folder that was chosen), and only
        // over an ordinary file, after asking as the dialog asks.
        const wxString extended = path + ".png";
        for (const wxString& name : {path, extended})
        {
            if (IsNoOrdinaryFile(name))
            {
                ReportFileWriteResult(FileWriteResult::OpenFailed, name);
                return;
            }
        }
        type = wxBITMAP_TYPE_PNG;
        path = extended;
        if (wxFileExists(path) &&
            !AskYesNo(wxString::Format(_("%s already exists.\nDo you want to replace it?"), PathForMessage(path)),
                      _("Save AzEl Plot Image As...")))
            return;
        if (!CanWriteFile(wxFileName(path)))
            return;
    }
    // The old file stays until the whole new one is in place.
    ReportFileWriteResult(SafeFileWriter::WriteImage(plotPanel->m_bitmap->ConvertToImage(), path, type), path);
}

void MainFrame::OnSaveAzElList(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    // A track can be shown without any label time in it; the table's own
    // message answers then.
    if (azElLabels.rows.empty() && !track.hasPoints)
        return;
    const wxString path = azElLabels.ChooseAndSaveFile(this, lastPath, site.latitude, site.longitude,
                                                       site.altitudeKm, site.locationName);
    AppBusyCursor busy;
    if (path.empty() || !wxFileExists(path))
        return;
    const bool shown = LEOAzElLabels::IsHTMLFileName(path) ? Launcher::Get().OpenInBrowser(path)
                                                  : Launcher::Get().OpenWithDefaultApp(path);
    if (!shown)
        DefaultViewerFailMessage(path);
}

void MainFrame::OnDownloadTLE(wxCommandEvent&)
{
    const wxString page = ZENVORA_TLE_PAGE;
    if (!Launcher::Get().OpenInBrowser(page))
        wxLogError(_("Failed to open link in browser:\n%s\n"), page);
}

void MainFrame::OnSortTLE(wxCommandEvent&)
{
    if (!TakeSiteShown(false))
        return;
    AppBusyCursor busy;
    TLEList list;
    wxString chosen;
    if (!list.OpenFile(this, satPath, &chosen))
    {
        if (!chosen.empty())
            ReportUnreadElementFile(chosen);
        return;
    }
    if (list.ChooseAndSaveFile(this, satPath, wxEmptyString, wxEmptyString))
        wxLogMessage(_("Sorted and Saved TLE File OK.\nFile contains %i TLE records.\n"),
                     static_cast<int>(list.size()));
}
