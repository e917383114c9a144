// Plot fonts and colours: defaults, scaling to the canvas, and saving and
// loading the display preferences.
#include "MainFrame.h"

#include "AppConfig.h"
#include "PlotPanel.h"
#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/log.h>

#include <pango/pango.h>

#include <cmath>

namespace
{
// Built-in height factors of the base font slots.
constexpr double DefaultFontHeight[FontHeightCount] = {0.6, 0.6, 0.8, 1.2, 1.0, 2.0, 1.3, 2.5};
// Slots drawn in bold by default.
constexpr bool DefaultFontBold[FontHeightCount] = {true, true, false, false, false, true, false, true};
// Height factors accepted from the preferences file.
constexpr double MinFontHeight = 0.1;
constexpr double MaxFontHeight = 20.0;

wxColour DefaultColour(int slot)
{
    static const wxColour colours[PlotColourCount] = {
        wxColour(95, 67, 46),    wxColour(0, 127, 0),     wxColour(0, 0, 0),
        wxColour(0, 0, 0),       wxColour(255, 255, 255), wxColour(164, 214, 228),
        wxColour(128, 128, 128), wxColour(255, 0, 0),     wxColour(255, 0, 0)};
    return colours[slot];
}

// Arial of 16 pixels, sized by the canvas, from ten points. Before the
// canvas is made it stays at ten points: the canvas sizes every plot font
// once it is there (ScaleFonts), and from a whole number of points it finds
// the same size as from any other.
wxFont DefaultFont(bool bold, const PlotPanel* canvas)
{
    wxFont font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false,
                "Arial");
    if (canvas)
        canvas->SizeFont(font, 16);
    return font;
}

// Stored fonts: key and slot.
struct FontKey
{
    const char* font;
    const char* factor;
    int slot;
};
constexpr FontKey FontKeys[] = {
    {"/Font/Axes", "/Font/FHAxes", FontAxisNumbers}, {"/Font/Labels", "/Font/FHLabels", FontAxisTitles},
    {"/Font/Sats", "/Font/FHSats", FontTimeLabels},  {"/Font/Hor", "/Font/FHHor", FontHorizonLabels},
    {"/Font/Title", "/Font/FHTitle", FontTitle},     {"/Font/Info", "/Font/FHInfo", FontSiteText}};

// A stored font: the toolkit's reading of its native description, keeping
// the family the description names. The toolkit's reader puts its own GUI
// face in place of a family that fontconfig knows only through a substitute,
// such as the default "Arial" (drawn in a narrower stand-in), so a font
// saved in the default face would come back in another. Pango, which the
// toolkit reads the description with, gives the family named. The toolkit
// writes underline and strike-through as the words "underlined " and
// "strikethrough ", in that order, before the Pango text, and reads them back
// itself; Pango is given the text without them, or it would take them for
// part of the family.
bool FontFromDescription(const wxString& description, wxFont& font)
{
    wxNativeFontInfo info;
    if (description.empty() || !info.FromString(description))
        return false;
    wxString pangoText = description;
    pangoText.StartsWith(wxS("underlined "), &pangoText);
    pangoText.StartsWith(wxS("strikethrough "), &pangoText);
    PangoFontDescription* stored = pango_font_description_from_string(pangoText.utf8_str());
    const char* family = pango_font_description_get_family(stored);
    if (family && *family)
        info.SetFaceName(wxString::FromUTF8(family));
    pango_font_description_free(stored);
    wxFont parsed;
    parsed.SetNativeFontInfo(info);
    if (!parsed.IsOk())
        return false;
    font = parsed;
    return true;
}

// Stored plot colours: key and slot.
struct ColourKey
{
    const char* key;
    int slot;
};
constexpr ColourKey ColourKeys[] = {{"/Colours/Hor", ColourHorizon},       {"/Colours/HorLab", ColourHorizonLabels},
                                    {"/Colours/Sat", ColourTimeLabels},    {"/Colours/Fore", ColourForeground},
                                    {"/Colours/Back", ColourBackground},   {"/Colours/Track", ColourTrack},
                                    {"/Colours/BackPolar", ColourPolarBackground}};

// Stored colour integer: R + 256 G + 65536 B.
long ColourToLong(const wxColour& colour)
{
    return static_cast<long>(colour.Red()) + 256L * colour.Green() + 65536L * colour.Blue();
}

// Reads a stored value as text; false when the key is missing.
bool ReadText(wxFileConfig& config, const wxString& key, wxString& text)
{
    if (!config.HasEntry(key))
        return false;
    return config.Read(key, &text);
}

// A stored colour: missing keeps the current colour, a value that is no
// colour integer gives the slot's default.
wxColour ReadColour(wxFileConfig& config, const wxString& key, const wxColour& current, const wxColour& fallback)
{
    wxString text;
    if (!ReadText(config, key, text))
        return current;
    long value = 0;
    if (!text.Trim().Trim(false).ToCLong(&value) || value < 0 || value > 0xFFFFFF)
        return fallback;
    return wxColour(static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                    static_cast<unsigned char>((value >> 16) & 0xFF), 255);
}

// A stored integer in [low, high]: missing keeps the current value, anything
// else gives the default.
int ReadIndex(wxFileConfig& config, const wxString& key, int current, int low, int high, int fallback)
{
    wxString text;
    if (!ReadText(config, key, text))
        return current;
    long value = 0;
    if (!text.Trim().Trim(false).ToCLong(&value) || value < low || value > high)
        return fallback;
    return static_cast<int>(value);
}

// A stored height factor: missing keeps the current value, a value that is
// no finite number gives the default, others are held to 0.1 to 20.
double ReadFactor(wxFileConfig& config, const wxString& key, double current, double fallback)
{
    wxString text;
    if (!ReadText(config, key, text))
        return current;
    double value = 0.0;
    if (!text.Trim().Trim(false).ToCDouble(&value) || !std::isfinite(value))
        return fallback;
    return std::min(MaxFontHeight, std::max(MinFontHeight, value));
}
} // namespace

void MainFrame::ScaleFonts()
{
    if (!plotPanel)
        return;
    for (int slot = 0; slot < FontHeightCount; ++slot)
        plotPanel->ScaleFont(plot.fonts[slot], plot.fontHeight[slot]);
    for (const ZenithFontVariant& zenith : ZenithFontVariants)
        plotPanel->ScaleFont(plot.fonts[zenith.variant], plot.fontHeight[zenith.base] * zenith.multiplier);
}

void MainFrame::SetDefaultFonts()
{
    for (int slot = FontHeightCount - 1; slot >= 0; --slot)
    {
        plot.fontHeight[slot] = DefaultFontHeight[slot];
        plot.fonts[slot] = DefaultFont(DefaultFontBold[slot], plotPanel);
    }
    for (const ZenithFontVariant& zenith : ZenithFontVariants)
        plot.fonts[zenith.variant] = plot.fonts[zenith.base];
    plot.fonts[FontZenithCompass] = DefaultFont(true, plotPanel);
    ScaleFonts();
}

void MainFrame::SetDefaultColours()
{
    for (int slot = 0; slot < PlotColourCount; ++slot)
    {
        if (slot != ColourNorthMarks)
            plot.colours[slot] = DefaultColour(slot);
    }
    plot.gradientTop = wxColour(255, 255, 255);
    plot.gradientBottom = wxColour(255, 255, 255);
}

std::unique_ptr<AppConfig> MainFrame::OpenConfigForWriting()
{
    std::unique_ptr<AppConfig> config = AppConfig::Open();
    if (!config)
    {
        DoNotify("Unable to save preferences. (E4)", wxICON_WARNING);
        return nullptr;
    }
    if (AppConfig::FilePath().empty())
    {
        DoNotify("Unable to save preferences. (E3)", wxICON_WARNING);
        return nullptr;
    }
    if (!AppConfig::MakeFolder())
    {
        DoNotify("Unable to save preferences. (E2)", wxICON_WARNING);
        return nullptr;
    }
    return config;
}

void MainFrame::SavePreferences()
{
    std::unique_ptr<AppConfig> config = OpenConfigForWriting();
    if (!config)
        return;
    // Every write and the flush are checked: a preference that did not reach
    // the file is never reported as saved.
    bool ok = true;
    for (const FontKey& key : FontKeys)
        ok = ok && config->Write(key.font, plot.fonts[key.slot].GetNativeFontInfoDesc());
    for (const FontKey& key : FontKeys)
        ok = ok && config->Write(key.factor, wxString::FromCDouble(plot.fontHeight[key.slot]));
    for (const ColourKey& key : ColourKeys)
        ok = ok && config->Write(key.key, ColourToLong(plot.colours[key.slot]));
    ok = ok && config->Write("/Background/Back-Top", ColourToLong(plot.gradientTop));
    ok = ok && config->Write("/Background/Back-Bottom", ColourToLong(plot.gradientBottom));
    ok = ok && config->Write("/Background/Back-Type", static_cast<long>(plot.backType));
    ok = ok && config->Write("/Background/Back-Location", static_cast<long>(plot.backLocation));
    ok = ok && config->Write("/Background/Back-Filename", plot.backFile);
    ok = ok && config->Flush();
    if (ok)
        DoNotify("Preferences Saved.", wxICON_INFORMATION);
    else
        DoNotify("Unable to save preferences. (E1)", wxICON_WARNING);
}

bool MainFrame::LoadPreferences()
{
    std::unique_ptr<AppConfig> config = AppConfig::Open();
    if (!config)
        return false;
    switch (config->GetRefusal())
    {
    case AppConfig::Refusal::None:
        break;
    case AppConfig::Refusal::Unreadable:
        OpenFailedMessage(AppConfig::FilePath());
        return false;
    case AppConfig::Refusal::TooLarge:
        FileReadErrorMessage(AppConfig::FilePath());
        return false;
    }
    wxString axes;
    if (!config->Read("/Font/Axes", &axes) || axes.empty())
        return false;

    for (const FontKey& key : FontKeys)
    {
        FontFromDescription(config->Read(key.font, wxString()), plot.fonts[key.slot]);
    }
    for (const ZenithFontVariant& zenith : ZenithFontVariants)
        plot.fonts[zenith.variant] = plot.fonts[zenith.base];

    for (const FontKey& key : FontKeys)
        plot.fontHeight[key.slot] =
            ReadFactor(*config, key.factor, plot.fontHeight[key.slot], DefaultFontHeight[key.slot]);

    for (const ColourKey& key : ColourKeys)
        plot.colours[key.slot] = ReadColour(*config, key.key, plot.colours[key.slot], DefaultColour(key.slot));
    const wxColour white(255, 255, 255);
    plot.gradientTop = ReadColour(*config, "/Background/Back-Top", plot.gradientTop, white);
    plot.gradientBottom = ReadColour(*config, "/Background/Back-Bottom", plot.gradientBottom, white);

    plot.backType = ReadIndex(*config, "/Background/Back-Type", plot.backType, BackgroundNone, BackgroundGradient,
                              BackgroundSky);
    plot.backLocation = ReadIndex(*config, "/Background/Back-Location", plot.backLocation, BackgroundWholeCanvas,
                                  BackgroundChartArea, BackgroundChartArea);
    plot.backFile = config->Read("/Background/Back-Filename", plot.backFile);

    if (plot.backType != BackgroundImage)
    {
        plot.backFile.clear();
    }
    else if (plot.backFile.empty())
    {
        plot.backType = BackgroundNone;
    }
    else if (!RegularFile::Missing(plot.backFile))
    {
        LoadBackBitmap(plot.backFile);
    }
    else
    {
        FileNotFoundMessage(plot.backFile);
        plot.backType = BackgroundNone;
        plot.backFile.clear();
    }

    ScaleFonts();
    DoNotify("Preferences Loaded.", wxICON_INFORMATION);
    Refresh(true);
    return true;
}

void MainFrame::OnSavePrefs(wxCommandEvent&)
{
    SavePreferences();
}

void MainFrame::OnLoadFonts(wxCommandEvent&)
{
    // The plot shows what was loaded (the start-up load draws at the first
    // show instead).
    if (LoadPreferences())
        Redraw();
    else if (!AppConfig::Open()->Refused()) // a file that cannot be read has been reported
        wxLogMessage("Saved Preferences not found!");
}

void MainFrame::OnDefFonts(wxCommandEvent&)
{
    SetStatusText(wxString(), 0);
    SetDefaultFonts();
    Redraw();
}

void MainFrame::OnDefColours(wxCommandEvent&)
{
    SetDefaultColours();
    Redraw();
}
