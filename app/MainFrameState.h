// The main window's state records: the earth station, the track window and
// the display settings. They are plain members of MainFrame; the controls of
// the control panel are bound to some of their fields through validators.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cmath>

// The site the track is computed for. The D/M/S fields hold magnitudes; the
// north and east flags give the hemisphere.
struct EarthStation
{
    wxString siteName;     // base text of the "Earth Station Coordinates:" caption
    wxString locationName; // name of a picked place; empty for typed coordinates
    double lonDeg = 151.0;
    double latDeg = 34.0;
    bool north = false;
    bool east = true;
    double latMin = 0.0;
    double lonMin = 0.0;
    double lonSec = 0.0;
    double latSec = 0.0;
    double longitude = 151.0; // decimal degrees, east positive
    double latitude = -34.0;  // decimal degrees, north positive
    double altitude = 0.0;    // metres above mean sea level
    double altitudeKm = 0.0;
    double lastLongitude = 151.0; // position at which the location name was last valid
    double lastLatitude = -34.0;
};

// The track window and the outcome of the last track computation.
struct TrackSettings
{
    bool failed = false; // while set, applying the site does not recompute
    wxDateTime start;    // UTC
    wxDateTime end;      // UTC
    double lengthHours = 24.0;
    double labelStepMinutes = 1.0;
    int lineWidth = 2;
    bool hasPoints = false; // the track has points above the horizon

    // Sets the window to `hours` from `from`: the end is always the start
    // plus the length, to the nearest millisecond.
    void SetWindow(const wxDateTime& from, double hours)
    {
        start = from;
        lengthHours = hours;
        // Rounded, not cut: the product for 1 h 05 min lies a hair below
        // 3,900,000, which cut would end the window at 13:04:59.999.
        end = from + wxTimeSpan::Milliseconds(wxLongLong(static_cast<wxLongLong_t>(std::llround(hours * 3600000.0))));
    }
};

// Number of plot fonts (8 base fonts, 5 zenith-plot variants), font-height
// factors and plot colours.
constexpr int PlotFontCount = 13;
constexpr int FontHeightCount = 8;
constexpr int PlotColourCount = 9;

// Plot font slots.
enum PlotFontSlot
{
    FontHorizonLabels = 0,
    FontTimeLabels = 1,
    FontCompass = 2,
    FontAxisNumbers = 3,
    FontInfoLines = 4,
    FontAxisTitles = 5,
    FontSiteText = 6,
    FontTitle = 7,
    FontZenithSite = 8,
    FontZenithCompass = 9,
    FontZenithAxisNumbers = 10,
    FontZenithTimeLabels = 11,
    FontZenithHorizonLabels = 12
};

// The zenith plot's font variants: each is a copy of its base font scaled
// to the base's height factor times its own multiplier.
struct ZenithFontVariant
{
    PlotFontSlot variant;
    PlotFontSlot base;
    double multiplier;
};
constexpr ZenithFontVariant ZenithFontVariants[] = {
    {FontZenithSite, FontSiteText, 1.3},         {FontZenithCompass, FontCompass, 1.2},
    {FontZenithAxisNumbers, FontAxisNumbers, 0.8}, {FontZenithTimeLabels, FontTimeLabels, 0.83},
    {FontZenithHorizonLabels, FontHorizonLabels, 0.83}};

// Plot colour slots.
enum PlotColourSlot
{
    ColourHorizon = 0,
    ColourHorizonLabels = 1,
    ColourTimeLabels = 2,
    ColourForeground = 3,
    ColourBackground = 4,
    ColourPolarBackground = 5,
    ColourAntennaShade = 6,
    ColourTrack = 7,
    ColourNorthMarks = 8
};

// Background types and placements.
enum BackgroundType
{
    BackgroundNone = 0,
    BackgroundSky = 1,
    BackgroundImage = 2,
    BackgroundGradient = 3
};
enum BackgroundPlacement
{
    BackgroundWholeCanvas = 0,
    BackgroundChartArea = 1
};

// How the plots look: view, title, axes, antenna limits, horizon profile,
// display switches, background, fonts and colours.
struct PlotSettings
{
    wxBitmap skyBitmap;  // the built-in sky picture
    wxString backFile;   // image file of background type 2
    wxBitmap backImage;  // the loaded background image (invalid when none)
    wxColour gradientTop = wxColour(255, 255, 255);
    wxColour gradientBottom = wxColour(255, 255, 255);
    int backLocation = BackgroundChartArea;
    int backType = BackgroundSky;
    wxString title;
    bool zenithView = false; // false: horizon plot, true: zenith plot
    wxString caption;        // program title printed on the plots
    double azRight = 100.0;
    double azLeft = -100.0;
    double elTop = 90.0;
    double elBottom = 0.0;
    bool antennaLimits = false;
    double antElUpper = 90.0;
    double antElLower = 0.0;
    double antAzRight = 0.0;
    double antAzLeft = 0.0;
    wxString horizonFile;
    bool horizonFromFile = false;
    bool showHorizon = true;
    bool showHorizonLabels = false;
    bool showAntennaLimits = true;
    bool showTimeLabels = true;
    bool mapGrid = false;
    int lastOptionsPage = 0;
    double fontHeight[FontHeightCount] = {0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75};
    wxFont fonts[PlotFontCount];
    wxColour colours[PlotColourCount] = {
        wxColour(95, 67, 46), wxColour(0, 127, 0),     wxColour(0, 0, 0),
        wxColour(0, 0, 0),    wxColour(255, 255, 255), wxColour(164, 214, 228),
        wxColour(128, 128, 128), wxColour(255, 0, 0),  wxColour(255, 0, 0)};
};
