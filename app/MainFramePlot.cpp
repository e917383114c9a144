// Plot redraw and background: the one entry point that rebuilds the plot in
// the canvas's back buffer, the background painter and the loading of the
// user's background image.
#include "MainFrame.h"

#include "AppServices.h"
#include "ImageFile.h"
#include "PlotPanel.h"
#include "RegularFile.h"
#include "SkyView.h"
#include "zwxFileCommon.h"

#include <wx/image.h>
#include <wx/log.h>

#include <cmath>

void MainFrame::Redraw()
{
    if (plotPanel)
    {
        AppBusyCursor busy;
        // A picture behind the whole canvas is the buffer's first layer.
        if (const wxBitmap* picture = CanvasPicture())
            plotPanel->ResetBuffer(plot.colours[ColourBackground], *picture);
        else
            plotPanel->ResetBuffer(plot.colours[ColourBackground]);
        if (!plot.zenithView)
            DrawHorizonPlot();
        else
            DrawZenithPlot();
        plotPanel->Refresh(false);
    }
    Refresh(true);
}

bool MainFrame::BackgroundOverCanvas() const
{
    // The zenith plot has no chart area: its background is the canvas's.
    return plot.zenithView ? plot.backType != BackgroundNone
                           : plot.backType > BackgroundNone && plot.backLocation == BackgroundWholeCanvas;
}

const wxBitmap* MainFrame::CanvasPicture() const
{
    if (!BackgroundOverCanvas())
        return nullptr;
    switch (plot.backType)
    {
    case BackgroundSky: return &plot.skyBitmap;
    case BackgroundImage: return &plot.backImage;
    default: return nullptr;
    }
}

void MainFrame::DrawBackground()
{
    if (!plotPanel || !plotPanel->m_bitmap)
        return;
    const wxSize size = plotPanel->m_bitmap->GetSize();
    DrawBackgroundIn(wxRect(0, 0, size.x, size.y));
}

void MainFrame::DrawBackgroundIn(const wxRect& area)
{
    if (!plotPanel || !plotPanel->m_dc || area.width < 1 || area.height < 1)
        return;
    switch (plot.backType)
    {
    case BackgroundSky:
        plotPanel->CopyTo(plot.skyBitmap, area);
        break;
    case BackgroundImage:
        // CopyTo draws nothing from a bitmap that is not valid.
        plotPanel->CopyTo(plot.backImage, area);
        break;
    case BackgroundGradient:
        plotPanel->m_dc->GradientFillLinear(area, plot.gradientTop, plot.gradientBottom, wxSOUTH);
        break;
    default:
        break;
    }
}

bool MainFrame::LoadBackBitmap(const wxString& file)
{
    plot.backImage = wxBitmap();
    if (file.empty())
        return false;
    if (RegularFile::Missing(file))
    {
        FileNotFoundMessage(file);
        return false;
    }
    const wxBitmapType type = PlotPanel::OpenImageTypeFromExt(file);
    if (type == wxBITMAP_TYPE_INVALID)
    {
        wxLogError("Unsupported image file\n%s\n", PathForMessage(file));
        return false;
    }
    // What is no regular file, has a header that its decoder must not be
    // given (ImageFile::HeaderAllowed) or does not decode is reported by
    // the one message below.
    wxImage image;
    if (ImageFile::Load(file, type, image))
        plot.backImage = wxBitmap(image);
    if (!plot.backImage.IsOk())
    {
        plot.backImage = wxBitmap();
        FileReadErrorMessage(file);
        return false;
    }
    return true;
}

SkyView MainFrame::PlotSkyView() const
{
    return SkyView::FromSettings(*plotPanel, plot);
}
