// Plot redraw and background.
//
// Until the plot drawing is part of the program the redraw only clears the
// canvas to the background colour.
#include "MainFrame.h"

#include "AppServices.h"
#include "PlotPanel.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

void MainFrame::Redraw()
{
    // Minimal until the plots: a fresh buffer in the background colour.
    if (!plotPanel)
        return;
    AppBusyCursor busy;
    plotPanel->ResetBuffer();
    plotPanel->SetBackground(plot.colours[ColourBackground]);
    plotPanel->Refresh(false);
    Refresh(false);
}

bool MainFrame::LoadBackBitmap(const wxString& file)
{
    // Minimal until the plots: the image is read, nothing more.
    plot.backImage = wxBitmap();
    wxImage image;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(file) || !image.LoadFile(file))
            return false;
    }
    plot.backImage = wxBitmap(image);
    return plot.backImage.IsOk();
}
