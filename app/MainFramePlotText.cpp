// The information lines both sky plots share: time span, satellite, horizon
// file and program title at the lower left, and the north-mark legend with
// the magnetic model's declination at the lower right.
#include "MainFrame.h"

#include "MagneticDeclination.h"
#include "PlotPanel.h"
#include "PlotText.h"
#include "ReportText.h"
#include "zwxFileCommon.h"

#include <cmath>

void MainFrame::DrawLowerLeftLines()
{
    PlotPanel& p = *plotPanel;
    p.SetFont(plot.fonts[FontInfoLines]);
    PlotAlign(p, 0, 0);
    double y = 1.0;
    auto line = [&](const wxString& text)
    {
        PlotTextAt(p, 3.0, y, text);
        y += 2.0;
    };
    if (track.hasPoints)
    {
        if (track.start.IsValid() && track.end.IsValid())
        {
            const wxString format = "%Y-%m-%d %H:%M:%S";
            line("Time (UTC): " + track.start.Format(format, wxDateTime::UTC) + " - " +
                 track.end.Format(format, wxDateTime::UTC));
        }
        line("Satellite: " + ShownText(tle.name.Left(MaxShownChars)));
    }
    if (plot.showHorizon && !plot.horizonFile.empty())
        line("Horizon File: " + GetFileFullName(plot.horizonFile));
    line(plot.caption);
}

double MainFrame::DrawNorthLegend()
{
    PlotPanel& p = *plotPanel;
    CMagneticDeclination model;
    const double year = CurrentModelYear();
    double declination = 0.0, inclination = 0.0, intensity = 0.0, gridVariation = 0.0;
    CMagneticDeclination::E0000(1, 12, site.altitudeKm, site.latitude, site.longitude, year, declination, inclination,
                                intensity, gridVariation);
    const wxString epoch = wxString::Format("%i", static_cast<int>(std::floor(year + 0.5)));

    // The marks are always the true-north and magnetic-north arrows, so the
    // legend names those for every site.
    PlotAlign(p, 0, 0);
    const double x = p.m_xWorldMax - p.TextWidth("MN = Magnetic North (epoch 2018) ");
    PlotTextAt(p, x, 1.0, "MN = Magnetic North (epoch " + epoch + ")");
    PlotTextAt(p, x, 3.0, "TN = true North" + wxString(' ', 17));
    return declination; // no number: the plots draw no magnetic-north mark
}
