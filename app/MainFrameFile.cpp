// File commands: element sets, the pointing-angle table, the plot image, the
// element-set web page and sorting an element-set file.
//
// Until the file commands are part of the program these handlers do nothing.
#include "MainFrame.h"

void MainFrame::OnLoadTLE(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnSaveTLE(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnClearTLE(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnSaveImage(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnSaveAzElList(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnDownloadTLE(wxCommandEvent&)
{
    // Minimal until the file commands.
}

void MainFrame::OnSortTLE(wxCommandEvent&)
{
    // Minimal until the file commands.
}
