// The display options command: fills the options dialog from the plot
// settings and applies what comes back (title, axes, background, fonts,
// horizon profile, antenna limits, colours), then redraws.
#include "MainFrame.h"

#include "AppServices.h"
#include "OptionsDlg.h"
#include "PlotPanel.h"

#include <wx/notebook.h>

#include <utility>

namespace
{
// The dialog's fonts and the plot font slots they stand for.
struct FontLink
{
    wxFont DisplayOptions::*member;
    int slot;
};
constexpr FontLink FontLinks[] = {{&DisplayOptions::fontAxes, FontAxisNumbers},
                                  {&DisplayOptions::fontLabels, FontAxisTitles},
                                  {&DisplayOptions::fontSats, FontTimeLabels},
                                  {&DisplayOptions::fontTitle, FontTitle},
                                  {&DisplayOptions::fontInfo, FontSiteText},
                                  {&DisplayOptions::fontHor, FontHorizonLabels}};

// The dialog's colours and the plot colour slots they stand for (the
// background depends on the view and is handled apart).
struct ColourLink
{
    wxColour DisplayOptions::*member;
    int slot;
};
constexpr ColourLink ColourLinks[] = {{&DisplayOptions::colourFore, ColourForeground},
                                      {&DisplayOptions::colourSat, ColourTimeLabels},
                                      {&DisplayOptions::colourHor, ColourHorizon},
                                      {&DisplayOptions::colourHorLab, ColourHorizonLabels},
                                      {&DisplayOptions::colourTrack, ColourTrack}};
} // namespace

void MainFrame::FillDisplayOptions(DisplayOptions& options) const
{
    options.lastPath = lastPath;
    options.satPath = satPath;
    options.plotTitle = plot.title;
    options.azLeft = plot.azLeft;
    options.azRight = plot.azRight;
    options.elLower = plot.elBottom;
    options.elUpper = plot.elTop;
    options.backType = plot.backType;
    options.backLocation = plot.backLocation;
    options.backFilename = plot.backFile;
    options.backBottom = plot.gradientBottom;
    options.backTop = plot.gradientTop;
    for (const FontLink& link : FontLinks)
        options.*link.member = plot.fonts[link.slot];
    options.horizonFile = plot.horizonFile;
    options.addHorizon = plot.horizonFromFile;
    options.showHorizonLabels = plot.showHorizonLabels;
    options.showAntennaLimits = plot.antennaLimits;
    options.limitAzRight = plot.antAzRight;
    options.limitAzLeft = plot.antAzLeft;
    options.limitElLower = plot.antElLower;
    options.limitElUpper = plot.antElUpper;
    for (const ColourLink& link : ColourLinks)
        options.*link.member = plot.colours[link.slot];
    options.colourBack = plot.colours[plot.zenithView ? ColourPolarBackground : ColourBackground];
}

void MainFrame::ApplyDisplayOptions(const DisplayOptions& options)
{
    lastPath = options.lastPath;
    satPath = options.satPath;
    plot.title = options.plotTitle;

    if (options.axesChanged)
    {
        // The azimuths as entered; the elevations in order within 0 to 90,
        // and the whole sky for an empty range.
        plot.azLeft = options.azLeft;
        plot.azRight = options.azRight;
        plot.elTop = options.elUpper;
        plot.elBottom = options.elLower;
        if (plot.elBottom > plot.elTop)
            std::swap(plot.elBottom, plot.elTop);
        plot.elTop = std::min(90.0, std::max(0.0, plot.elTop));
        plot.elBottom = std::min(90.0, std::max(0.0, plot.elBottom));
        if (plot.elBottom == plot.elTop)
        {
            plot.elTop = 90.0;
            plot.elBottom = 0.0;
        }
    }

    plot.backLocation = options.backLocation;
    plot.backType = options.backType;
    plot.gradientBottom = options.backBottom;
    plot.gradientTop = options.backTop;
    if (plot.backType == BackgroundImage)
    {
        plot.backFile = options.backFilename;
        // An image that cannot be read (reported) leaves the sky picture.
        if (plot.backFile.empty() || !LoadBackBitmap(plot.backFile))
            plot.backType = BackgroundSky;
    }
    if (plot.backType != BackgroundImage)
    {
        plot.backFile.clear();
        plot.backImage = wxBitmap();
    }

    if (options.fontsChanged)
    {
        // A font the user chose takes the height factor of its size on the
        // canvas; the others keep theirs, so repeated changes do not creep.
        const double drawable = plotPanel ? plotPanel->FontScaleHeight() : 0.0;
        for (const FontLink& link : FontLinks)
        {
            const wxFont& font = options.*link.member;
            if (!font.IsOk() || font == plot.fonts[link.slot])
                continue;
            plot.fonts[link.slot] = font;
            if (drawable > 0)
                plot.fontHeight[link.slot] = font.GetPixelSize().GetHeight() * 50.0 / drawable;
        }
        // The zenith variants are made again from their base fonts, all but
        // the compass's, which keeps its own.
        if (plotPanel)
            for (const ZenithFontVariant& zenith : ZenithFontVariants)
                if (zenith.variant != FontZenithCompass)
                {
                    plot.fonts[zenith.variant] = plot.fonts[zenith.base];
                    plotPanel->ScaleFont(plot.fonts[zenith.variant], plot.fontHeight[zenith.base] * zenith.multiplier);
                }
    }

    // Horizon profile: switching the file on shows the profile, switching
    // it off hides it (the profile read last stays in memory); while it is
    // on the file is read again on every OK. A file refused whole leaves the
    // profile and its settings as they were.
    if (options.addHorizon && !options.horizonFile.empty())
    {
        if (horizon.LoadFile(options.horizonFile))
        {
            if (!plot.horizonFromFile)
                plot.showHorizon = true;
            plot.horizonFromFile = true;
            plot.horizonFile = options.horizonFile;
            plot.showHorizonLabels = options.showHorizonLabels;
        }
    }
    else
    {
        plot.horizonFromFile = false;
        plot.showHorizon = false;
        plot.showHorizonLabels = false;
        plot.horizonFile.clear();
    }

    // Antenna limits: switching them on or off shows or hides them; limits
    // typed while they stay off are not taken.
    if (options.showAntennaLimits != plot.antennaLimits)
    {
        plot.antennaLimits = options.showAntennaLimits;
        plot.showAntennaLimits = options.showAntennaLimits;
    }
    if (plot.antennaLimits)
    {
        plot.antAzRight = options.limitAzRight;
        plot.antAzLeft = options.limitAzLeft;
        plot.antElLower = options.limitElLower;
        plot.antElUpper = options.limitElUpper;
    }

    for (const ColourLink& link : ColourLinks)
        plot.colours[link.slot] = options.*link.member;
    plot.colours[plot.zenithView ? ColourPolarBackground : ColourBackground] = options.colourBack;
}

void MainFrame::OnViewOptions(wxCommandEvent&)
{
    if (!TakeSiteShown())
        return;
    helpTopic = -1; // the dialog's help requests carry their page
    {
        OptionsDlg dialog(this, wxID_ANY, _("Zenvora View Options"));
        FillDisplayOptions(dialog);
        if (plot.lastOptionsPage < 0 || plot.lastOptionsPage >= static_cast<int>(dialog.notebook->GetPageCount()))
            plot.lastOptionsPage = 0;
        dialog.notebook->SetSelection(static_cast<size_t>(plot.lastOptionsPage));
        if (dialog.ShowModal() == wxID_OK)
        {
            AppBusyCursor busy;
            plot.lastOptionsPage = dialog.CurrentPage();
            ApplyDisplayOptions(dialog);
            TransferDataToWindow();
        }
    }
    helpTopic = 0;
    Redraw();
}
