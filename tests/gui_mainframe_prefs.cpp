// Display preferences: defaults, saving and loading them, the checks on the
// values read back, failing saves, and the window size and working folders
// kept in the same file.
#include "CanvasHarness.h"
#include "CaseUser.h"
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "ImageTestUtil.h"
#include "MainFrameFixture.h"
#include "NotAFileUtil.h"
#include "PlotPanel.h"
#include "RecordingNotifier.h"
#include "ScriptedLogGui.h"

#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/icon.h>
#include <wx/stdpaths.h>

#include <pango/pangocairo.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const wxColour DefaultColours[9] = {wxColour(95, 67, 46),    wxColour(0, 127, 0),     wxColour(0, 0, 0),
                                    wxColour(0, 0, 0),       wxColour(255, 255, 255), wxColour(164, 214, 228),
                                    wxColour(128, 128, 128), wxColour(255, 0, 0),     wxColour(255, 0, 0)};
const double DefaultFactors[8] = {0.6, 0.6, 0.8, 1.2, 1.0, 2.0, 1.3, 2.5};

// The pixel height ScaleFont gives a factor on a buffer of that size: scaled
// from its height, or from three quarters of its width when that is less.
int ScaledHeight(double factor, wxSize buffer)
{
    const double base = std::min<double>(buffer.GetHeight(), buffer.GetWidth() * 0.75);
    return std::max(4, static_cast<int>(std::floor(factor * (base - 1) / 50.0 + 0.5)));
}
} // namespace

TEST_F(MainFrameTest, FirstRunStartsWithTheDefaults)
{
    MakeFrame();
    EXPECT_DOUBLE_EQ(frame->site.latitude, -34.0);
    EXPECT_DOUBLE_EQ(frame->site.longitude, 151.0);
    EXPECT_DOUBLE_EQ(frame->site.altitude, 0.0);
    EXPECT_FALSE(frame->site.north);
    EXPECT_TRUE(frame->site.east);
    EXPECT_DOUBLE_EQ(frame->track.lengthHours, 24.0);
    EXPECT_DOUBLE_EQ(frame->track.labelStepMinutes, 1.0);
    EXPECT_EQ((frame->track.end - frame->track.start).GetMilliseconds(), 3600000);
    EXPECT_LT(std::abs((wxDateTime::UNow() - frame->track.start).GetSeconds().ToLong()), 60);
    EXPECT_FALSE(frame->plot.zenithView);
    EXPECT_DOUBLE_EQ(frame->plot.azLeft, -180.0);
    EXPECT_DOUBLE_EQ(frame->plot.azRight, 180.0);
    EXPECT_DOUBLE_EQ(frame->plot.elBottom, 0.0);
    EXPECT_DOUBLE_EQ(frame->plot.elTop, 90.0);
    EXPECT_EQ(frame->plot.title, "SATELLITE ORBIT VISIBLE FROM EARTH STATION");
    EXPECT_EQ(frame->plot.caption, "Zenvora version 1.0");
    EXPECT_EQ(frame->plot.backType, 1);
    EXPECT_EQ(frame->plot.backLocation, 1);
    EXPECT_TRUE(frame->plot.skyBitmap.IsOk());
    EXPECT_EQ(frame->helpTopic, 0);
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(frame->plot.colours[slot], DefaultColours[slot]) << slot;
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_DOUBLE_EQ(frame->plot.fontHeight[slot], DefaultFactors[slot]) << slot;
    for (int slot : {0, 1, 5, 7, 9})
        EXPECT_EQ(frame->plot.fonts[slot].GetWeight(), wxFONTWEIGHT_BOLD) << slot;
    for (int slot : {2, 3, 4, 6, 8, 10})
        EXPECT_EQ(frame->plot.fonts[slot].GetWeight(), wxFONTWEIGHT_NORMAL) << slot;
    const wxString documents = wxStandardPaths::Get().GetAppDocumentsDir();
    EXPECT_EQ(frame->lastPath, documents);
    EXPECT_EQ(frame->satPath, documents);
    EXPECT_EQ(frame->pointPath, documents);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetTitle(), "Zenvora");
}

TEST_F(MainFrameTest, FontsAreScaledToTheCanvas)
{
    MakeFrame();
    // A canvas of at least 4:3 scales from its height, a narrower one from
    // three quarters of its width.
    for (const wxSize size : {wxSize(900, 601), wxSize(700, 601)})
    {
        SCOPED_TRACE(size.GetWidth());
        frame->plotPanel->SetSize(size);
        frame->plotPanel->ResetBuffer();
        const wxSize buffer = frame->PlotBufferSize();
        ASSERT_GT(buffer.GetHeight(), 100);
        frame->plot.fontHeight[FontTitle] = 2.5;
        frame->ScaleFonts();
        // Each slot takes its own factor; the zenith variants their base
        // slot's factor times a fixed ratio. (The toolkit keeps sizes in
        // points, so a pixel height can come back one pixel off: compare with
        // the canvas's own scaling of the same factor.)
        auto scaled = [this](double factor) {
            wxFont font = frame->plot.fonts[FontTitle];
            frame->plotPanel->ScaleFont(font, factor);
            return font.GetPixelSize().GetHeight();
        };
        EXPECT_NEAR(scaled(2.5), ScaledHeight(2.5, buffer), 1);
        const struct
        {
            int slot;
            double factor;
        } cases[] = {{FontTitle, 2.5},
                     {FontAxisTitles, 2.0},
                     {FontZenithSite, 1.3 * 1.3},
                     {FontZenithCompass, 0.8 * 1.2},
                     {FontZenithAxisNumbers, 1.2 * 0.8},
                     {FontZenithTimeLabels, 0.6 * 0.83},
                     {FontZenithHorizonLabels, 0.6 * 0.83}};
        for (const auto& c : cases)
            EXPECT_EQ(frame->plot.fonts[c.slot].GetPixelSize().GetHeight(), scaled(c.factor)) << c.slot;
    }
}

TEST_F(MainFrameTest, SavedPreferencesComeBack)
{
    MakeFrame();
    frame->plot.fonts[FontAxisNumbers].SetFaceName("DejaVu Serif");
    frame->plot.fonts[FontAxisNumbers].SetWeight(wxFONTWEIGHT_BOLD);
    frame->plot.fontHeight[FontTitle] = 2.5;
    frame->plot.fontHeight[FontAxisNumbers] = 1.75;
    frame->plot.colours[ColourTrack] = wxColour(0, 0, 255);
    frame->plot.colours[ColourHorizon] = wxColour(10, 20, 30);
    frame->plot.gradientTop = wxColour(1, 2, 3);
    frame->plot.backType = BackgroundGradient;
    frame->plot.backLocation = BackgroundWholeCanvas;
    frame->SavePreferences();
    EXPECT_TRUE(Notified("Preferences Saved.")) << RecordingLog::Get().Dump();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().style, wxICON_INFORMATION);
    EXPECT_EQ(notes.back().title, "Zenvora");

    const std::string text = ReadConfig();
    EXPECT_NE(text.find("Track=16711680"), std::string::npos) << text;
    EXPECT_NE(text.find("FHTitle=2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("FHAxes=1.75"), std::string::npos) << text;
    EXPECT_NE(text.find("Back-Type=3"), std::string::npos) << text;

    // Change everything, then load.
    const wxString savedFont = frame->plot.fonts[FontAxisNumbers].GetNativeFontInfoDesc();
    frame->SetDefaultFonts();
    frame->SetDefaultColours();
    frame->plot.backType = BackgroundSky;
    frame->plot.backLocation = BackgroundChartArea;
    notes.clear();
    ASSERT_TRUE(frame->LoadPreferences());
    EXPECT_TRUE(Notified("Preferences Loaded."));
    EXPECT_EQ(frame->plot.fonts[FontAxisNumbers].GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(frame->plot.fonts[FontAxisNumbers].GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(frame->plot.fonts[FontZenithAxisNumbers].GetFaceName(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontTitle], 2.5);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontAxisNumbers], 1.75);
    EXPECT_EQ(frame->plot.colours[ColourTrack], wxColour(0, 0, 255));
    EXPECT_EQ(frame->plot.colours[ColourHorizon], wxColour(10, 20, 30));
    EXPECT_EQ(frame->plot.gradientTop, wxColour(1, 2, 3));
    EXPECT_EQ(frame->plot.backType, BackgroundGradient);
    EXPECT_EQ(frame->plot.backLocation, BackgroundWholeCanvas);
    // After a load the zenith compass words take the normal weight of slot 2.
    EXPECT_EQ(frame->plot.fonts[FontZenithCompass].GetWeight(), wxFONTWEIGHT_NORMAL);
    (void)savedFont;

    // A new window starts with them.
    notes.clear();
    MakeFrame();
    EXPECT_TRUE(Notified("Preferences Loaded."));
    EXPECT_EQ(frame->plot.colours[ColourTrack], wxColour(0, 0, 255));
}

namespace
{
// What of a font a reader sees: face, style, weight and family.
std::string FaceOf(const wxFont& font)
{
    return font.GetFaceName().utf8_string() + " style " + std::to_string(font.GetStyle()) + " weight " +
           std::to_string(font.GetWeight()) + " family " + std::to_string(font.GetFamily());
}

// Slots of the fonts the preferences file stores.
constexpr int StoredFontSlots[] = {FontAxisNumbers, FontAxisTitles, FontTimeLabels,
                                   FontHorizonLabels, FontTitle,     FontSiteText};

// A saved font comes back in a fresh window as it was left.
class FontRoundTripTest : public MainFrameTest
{
protected:
    // A shown window with the ISS day over the horizon profile.
    void ShowPass()
    {
        MakeFrame();
        ShowFrame();
        LoadIssDay();
        frame->plot.horizonFile = testenv::TestDataPath("plots/horizon.txt");
        frame->horizon.LoadFile(frame->plot.horizonFile);
        ASSERT_GT(frame->horizon.size(), 5u);
        frame->plot.showHorizonLabels = true;
    }

    wxImage HorizonPlot()
    {
        frame->plot.zenithView = false;
        frame->Redraw();
        return canvastest::BufferImage(*frame->plotPanel);
    }

    // Saves the fonts of the window shown, loads them in a fresh one of the
    // same canvas size and compares the fonts and the horizon plots.
    void ExpectFontsComeBack(const std::string& name)
    {
        std::vector<std::string> before;
        for (int slot : StoredFontSlots)
            before.push_back(FaceOf(frame->plot.fonts[slot]));
        const wxImage drawn = HorizonPlot();
        canvastest::SaveBufferPng(*frame->plotPanel, name + "-saved");
        const wxSize canvas = frame->plotPanel->GetClientSize();
        frame->SavePreferences();
        ASSERT_TRUE(Notified("Preferences Saved."));

        notes.clear();
        ShowPass();
        ASSERT_TRUE(Notified("Preferences Loaded."));
        ASSERT_EQ(frame->plotPanel->GetClientSize(), canvas);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(FaceOf(frame->plot.fonts[StoredFontSlots[i]]), before[i]) << "slot " << StoredFontSlots[i];
        // The zenith compass words take slot 2's normal weight after a load;
        // slots 2 and 4 are never stored.
        EXPECT_EQ(frame->plot.fonts[FontZenithCompass].GetWeight(), wxFONTWEIGHT_NORMAL);
        for (int slot : {FontCompass, FontInfoLines})
        {
            EXPECT_EQ(frame->plot.fonts[slot].GetFaceName(), "Arial") << slot;
            EXPECT_EQ(frame->plot.fonts[slot].GetWeight(), wxFONTWEIGHT_NORMAL) << slot;
            EXPECT_EQ(frame->plot.fonts[slot].GetStyle(), wxFONTSTYLE_NORMAL) << slot;
        }
        const wxImage loaded = HorizonPlot();
        canvastest::SaveBufferPng(*frame->plotPanel, name + "-loaded");
        ASSERT_EQ(loaded.GetSize(), drawn.GetSize());
        EXPECT_EQ(memcmp(loaded.GetData(), drawn.GetData(), 3u * drawn.GetWidth() * drawn.GetHeight()), 0)
            << "the horizon plot is drawn in other fonts after the load";
    }
};
} // namespace

TEST_F(FontRoundTripTest, TheDefaultFontsComeBackAsTheyWere)
{
    ShowPass();
    ExpectFontsComeBack("prefs-default-fonts");
}

TEST_F(FontRoundTripTest, ChosenFacesStylesAndWeightsComeBackAsTheyWere)
{
    ShowPass();
    const struct
    {
        int slot;
        const char* face;
        wxFontStyle style;
        wxFontWeight weight;
    } chosen[] = {
        {FontAxisNumbers, "DejaVu Serif", wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD},
        {FontAxisTitles, "Liberation Serif", wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL},
        {FontTimeLabels, "DejaVu Sans Mono", wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL},
        {FontHorizonLabels, "Liberation Mono", wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL},
        {FontTitle, "DejaVu Sans", wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT},
        {FontSiteText, "Liberation Sans", wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD},
    };
    for (const auto& c : chosen)
    {
        wxFont& font = frame->plot.fonts[c.slot];
        ASSERT_TRUE(font.SetFaceName(c.face)) << c.face;
        font.SetStyle(c.style);
        font.SetWeight(c.weight);
    }
    frame->ScaleFonts();
    ExpectFontsComeBack("prefs-chosen-fonts");
}

TEST_F(MainFrameTest, StoredColourIntegersAreRedGreenBlue)
{
    MakeFrame();
    struct Case
    {
        const char* stored;
        wxColour expected;
    };
    const Case cases[] = {{"255", wxColour(255, 0, 0)},
                          {"65280", wxColour(0, 255, 0)},
                          {"16711680", wxColour(0, 0, 255)},
                          {"-5", DefaultColours[ColourTrack]},
                          {"16777216", DefaultColours[ColourTrack]},
                          {"blue", DefaultColours[ColourTrack]}};
    const wxString axes = frame->plot.fonts[FontAxisNumbers].GetNativeFontInfoDesc();
    for (const Case& c : cases)
    {
        WriteConfig("[Font]\nAxes=" + std::string(axes.utf8_str()) + "\n[Colours]\nTrack=" + c.stored + "\n");
        frame->plot.colours[ColourTrack] = wxColour(1, 1, 1);
        ASSERT_TRUE(frame->LoadPreferences());
        EXPECT_EQ(frame->plot.colours[ColourTrack], c.expected) << c.stored;
        EXPECT_EQ(frame->plot.colours[ColourTrack].Alpha(), 255);
    }
}

TEST_F(MainFrameTest, OnlyAxesFontStoredKeepsEverythingElse)
{
    MakeFrame();
    frame->plot.colours[ColourHorizon] = wxColour(9, 9, 9);
    frame->plot.fontHeight[FontTitle] = 3.0;
    WriteConfig("[Font]\nAxes=DejaVu Sans Bold 20px\n");
    ASSERT_TRUE(frame->LoadPreferences());
    EXPECT_EQ(frame->plot.fonts[FontAxisNumbers].GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(frame->plot.colours[ColourHorizon], wxColour(9, 9, 9));
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontTitle], 3.0);
    EXPECT_TRUE(Notified("Preferences Loaded."));
}

namespace
{
// The family of the face fontconfig gives for the font: the one drawn.
wxString DrawnFamily(const wxFont& font)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* loaded = pango_font_map_load_font(map, context, font.GetNativeFontInfo()->description);
    wxString family;
    if (loaded)
    {
        PangoFontDescription* drawn = pango_font_describe(loaded);
        family = wxString::FromUTF8(pango_font_description_get_family(drawn));
        pango_font_description_free(drawn);
        g_object_unref(loaded);
    }
    g_object_unref(context);
    return family;
}
} // namespace

// The toolkit writes an underlined or struck-through font with those words
// before the face; the face read back is the stored one all the same.
TEST_F(MainFrameTest, StoredUnderlineAndStrikeThroughKeepTheFace)
{
    MakeFrame();
    const struct
    {
        const char* words;
        bool underlined;
        bool struck;
    } cases[] = {{"", false, false},
                 {"underlined ", true, false},
                 {"strikethrough ", false, true},
                 {"underlined strikethrough ", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.words);
        WriteConfig(std::string("[Font]\nAxes=") + c.words + "DejaVu Serif 12\nFHAxes=1.5\n");
        frame->SetDefaultFonts();
        ASSERT_TRUE(frame->LoadPreferences());
        const wxFont& font = frame->plot.fonts[FontAxisNumbers];
        EXPECT_EQ(font.GetFaceName().utf8_string(), "DejaVu Serif");
        EXPECT_EQ(DrawnFamily(font).utf8_string(), "DejaVu Serif");
        EXPECT_EQ(font.GetUnderlined(), c.underlined);
        EXPECT_EQ(font.GetStrikethrough(), c.struck);
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        // The size is the canvas's scaling of the stored factor.
        wxFont scaled(wxFontInfo(12).FaceName("DejaVu Serif"));
        frame->plotPanel->ScaleFont(scaled, 1.5);
        EXPECT_EQ(font.GetPixelSize().GetHeight(), scaled.GetPixelSize().GetHeight());
    }
}

TEST_F(MainFrameTest, ValuesReadBackAreChecked)
{
    WriteConfig("[Font]\nAxes=DejaVu Sans 12\nFHAxes=nan\nFHTitle=1e9\nFHInfo=0.001\nFHHor=inf\nFHSats=abc\n"
                "FHLabels=3.5\n"
                "[Colours]\nHor=99999999\nBack=-1\n"
                "[Background]\nBack-Type=7\nBack-Location=-3\nBack-Filename=/x.png\n");
    MakeFrame();
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontAxisNumbers], 1.2);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontTitle], 20.0);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontSiteText], 0.1);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontHorizonLabels], 0.6);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontTimeLabels], 0.6);
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontAxisTitles], 3.5);
    EXPECT_EQ(frame->plot.colours[ColourHorizon], DefaultColours[ColourHorizon]);
    EXPECT_EQ(frame->plot.colours[ColourBackground], DefaultColours[ColourBackground]);
    EXPECT_EQ(frame->plot.backType, BackgroundSky);
    EXPECT_EQ(frame->plot.backLocation, BackgroundChartArea);
    // A type other than an image keeps no file name.
    EXPECT_TRUE(frame->plot.backFile.empty());
}

TEST_F(MainFrameTest, CorruptFileGivesTheDefaults)
{
    // Stray bytes, a key without a name, an empty group, an unclosed group,
    // a nul byte and a colour that is no number.
    static const char bytes[] = "\x01\xff\xfe garbage [[[ \n=1\n[]\n[Font\nAxes\n=\n\x00\x10zz\n[Colours]\nTrack=blue\n";
    WriteConfig(std::string(bytes, sizeof(bytes) - 1));
    MakeFrame();
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(frame->plot.colours[slot], DefaultColours[slot]) << slot;
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_DOUBLE_EQ(frame->plot.fontHeight[slot], DefaultFactors[slot]) << slot;
    EXPECT_FALSE(Notified("Preferences Loaded."));
}

TEST_F(MainFrameTest, MissingBackgroundImageIsReported)
{
    WriteConfig("[Font]\nAxes=DejaVu Sans 12\n[Background]\nBack-Type=2\nBack-Filename=/nowhere/sky.png\n");
    MakeFrame();
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n/nowhere/sky.png"));
    EXPECT_EQ(frame->plot.backType, BackgroundNone);
    EXPECT_TRUE(frame->plot.backFile.empty());
}

TEST_F(MainFrameTest, APreferencesFileThatIsNoRegularFileIsRefusedWithItsMessage)
{
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        SCOPED_TRACE(kind.what);
        ASSERT_TRUE(AppConfig::MakeFolder());
        const wxString path = AppConfig::FilePath();
        ASSERT_TRUE(MakeNotAFile(path, kind.kind));
        RecordingLog::Get().Clear();
        // The start-up reads it several times and says so once.
        MakeFrame();
        const wxString message = "Error - Failed to open file:\n" + path;
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, message);
        EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
        // "Load Preferences" says why nothing was loaded.
        RecordingLog::Get().Clear();
        Command(MainFrame::ID_LOAD_PREFS);
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, message);
        EXPECT_FALSE(Notified("Preferences Loaded."));
        DestroyFrame();
        ASSERT_EQ(std::remove(path.fn_str()), 0);
    }
}

// A file too large to read (a background image name of 100 MB, a million
// keys), and one the user may write but not read (mode 0200; the window
// then runs with the case user's file access, for whom the mode counts).
// The window opens with the defaults within seconds, the reason is told
// once, and the file stays as it is (the close does not write over it)
// until the preferences are saved.
TEST_F(MainFrameTest, APreferencesFileThatCannotBeReadGivesTheDefaultsAndIsKeptUntilSaved)
{
    struct Case
    {
        const char* what;
        std::string file;
        bool unreadable; // mode 0200, else too large
    };
    const std::string groups = "[Font]\nAxes=DejaVu Sans 12\n[Colours]\nTrack=65280\n";
    std::vector<Case> cases;
    cases.push_back({"a 100 MB value",
                     groups + "[Background]\nBack-Type=2\nBack-Filename=/" + std::string(100 * 1024 * 1024, 'a') + "\n",
                     false});
    std::string keys = groups + "[INIT]\nLAST_X=900\n[Recent]\n";
    for (int i = 0; i < 1000000; ++i)
        keys += "k" + std::to_string(i) + "=/x\n";
    cases.push_back({"a million keys", keys, false});
    cases.push_back({"a file the user may not read",
                     groups + "[Background]\nBack-Type=3\n[INIT]\nLAST_X=900\n[Recent]\nfile1=/x/sats.tle\n", true});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteConfig(c.file);
        const wxString path = AppConfig::FilePath(), folder = wxFileName(path).GetPath();
        const wxString message = (c.unreadable ? "Error - Failed to open file:\n" : "Error Reading from File:\n") + path;
        std::unique_ptr<testenv::ScopedCaseUserFiles> asTheUser;
        if (c.unreadable)
        {
            testenv::OpenWayTo(folder);
            ASSERT_TRUE(testenv::GiveToCaseUser(folder) && testenv::GiveToCaseUser(path));
            ASSERT_EQ(chmod(path.fn_str(), 0200), 0);
            asTheUser = std::make_unique<testenv::ScopedCaseUserFiles>();
            ASSERT_TRUE(asTheUser->IsOk());
        }
        RecordingLog::Get().Clear();
        notes.clear();
        const auto start = std::chrono::steady_clock::now();
        MakeFrame();
        // Told once, though the start-up reads the file several times.
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].level, wxLOG_Error);
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, message);
        // The first showing reads it once more, and says nothing of it.
        frame->Show();
        testenv::PumpEvents();
        // Soon: the address sanitizer makes a window's start ten times as
        // slow or more on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::seconds(testenv::UnderAddressSanitizer() ? 60 : 5));
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, message);
        for (size_t i = 1; i < RecordingLog::Get().Records().size(); ++i)
            EXPECT_FALSE(RecordingLog::Get().Records()[i].text.Contains(path)) << RecordingLog::Get().Dump();
        EXPECT_FALSE(Notified("Preferences Loaded."));
        for (int slot = 0; slot < 9; ++slot)
            EXPECT_EQ(frame->plot.colours[slot], DefaultColours[slot]) << slot;
        EXPECT_EQ(frame->plot.backType, BackgroundSky);
        EXPECT_TRUE(frame->plot.backFile.empty());
        EXPECT_EQ(frame->fileHistory->GetCount(), 0u);
        // "Load Preferences" says why nothing was loaded.
        RecordingLog::Get().Clear();
        Command(MainFrame::ID_LOAD_PREFS);
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        EXPECT_EQ(RecordingLog::Get().Records()[0].text, message);
        EXPECT_EQ(frame->plot.colours[ColourTrack], DefaultColours[ColourTrack]);

        // Closing keeps the file and says that nothing was saved.
        frame->Close(true);
        frame = nullptr;
        testenv::PumpEvents();
        EXPECT_TRUE(Notified("Unable to save preferences. (E1)"));
        EXPECT_EQ(notes.size(), 1u);
        asTheUser.reset(); // to read what the user may not
        EXPECT_TRUE(testenv::ReadBytes(path) == c.file) << "the file is kept as it is";
        struct stat info;
        ASSERT_EQ(stat(path.fn_str(), &info), 0);
        const mode_t mode = info.st_mode & 07777;
        if (c.unreadable)
            asTheUser = std::make_unique<testenv::ScopedCaseUserFiles>();

        // Saving the preferences writes a fresh file that the next start
        // reads (the user's file keeps its mode).
        MakeFrame();
        frame->plot.colours[ColourTrack] = wxColour(0, 0, 255);
        Command(MainFrame::ID_SAVE_PREFS);
        EXPECT_TRUE(Notified("Preferences Saved."));
        asTheUser.reset();
        EXPECT_LT(testenv::ReadBytes(path).size(), 4096u);
        ASSERT_EQ(stat(path.fn_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        RecordingLog::Get().Clear();
        MakeFrame();
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        EXPECT_EQ(frame->plot.colours[ColourTrack], wxColour(0, 0, 255));
        DestroyFrame();
    }
}

// Each stored value that the program reads: longer than 4,096 characters it
// counts as missing, at 4,096 it is read. The values are padded in front
// with what does not change them (zeros before a number, slashes before a
// path).
TEST_F(MainFrameTest, AStoredValueLongerThanItsLimitCountsAsMissing)
{
    const auto padded = [](const std::string& value, char pad, size_t length) {
        return std::string(length - value.size(), pad) + value;
    };
    struct Case
    {
        const char* group;
        const char* key;
        std::string value;
        char pad;
        // True when the frame took the value.
        std::function<bool(MainFrame&)> taken;
    };
    const Case cases[] = {
        {"INIT", "LAST_X", "1500", '0', [](MainFrame& f) { return f.GetSize().GetWidth() == 1500; }},
        {"Recent", "file1", "/nowhere/sats.tle", '/', [](MainFrame& f) { return f.fileHistory->GetCount() == 1; }},
        {"Font", "FHTitle", "7", '0', [](MainFrame& f) { return f.plot.fontHeight[FontTitle] == 7.0; }},
        {"Colours", "Track", "65280", '0', [](MainFrame& f) { return f.plot.colours[ColourTrack] == wxColour(0, 255, 0); }},
        {"Background", "Back-Type", "3", '0', [](MainFrame& f) { return f.plot.backType == BackgroundGradient; }},
    };
    for (const Case& c : cases)
    {
        for (const size_t length : {AppConfig::MaxValueLength, AppConfig::MaxValueLength + 1})
        {
            SCOPED_TRACE(std::string(c.group) + "/" + c.key + ", " + std::to_string(length) + " characters");
            std::string file = "[Font]\nAxes=DejaVu Sans 12\n";
            file += std::string("[") + c.group + "]\n" + c.key + "=" + padded(c.value, c.pad, length) + "\n";
            WriteConfig(file);
            RecordingLog::Get().Clear();
            MakeFrame();
            EXPECT_EQ(c.taken(*frame), length <= AppConfig::MaxValueLength);
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        }
    }

    // A background file name: read, it is missing and named, cut, in the
    // message; too long, it is missing itself, and so is the background.
    for (const size_t length : {AppConfig::MaxValueLength, AppConfig::MaxValueLength + 1})
    {
        SCOPED_TRACE(length);
        const std::string name = padded("/nowhere/sky.png", '/', length);
        WriteConfig("[Font]\nAxes=DejaVu Sans 12\n[Background]\nBack-Type=2\nBack-Filename=" + name + "\n");
        RecordingLog::Get().Clear();
        MakeFrame();
        EXPECT_EQ(frame->plot.backType, BackgroundNone);
        EXPECT_TRUE(frame->plot.backFile.empty());
        if (length <= AppConfig::MaxValueLength)
        {
            ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(RecordingLog::Get().Records()[0].text,
                      wxString::FromUTF8("Error - File not found:\n" + std::string(500, '/') + "\xE2\x80\xA6" +
                                         name.substr(name.size() - 500)));
        }
        else
        {
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        }
    }
}

TEST_F(MainFrameTest, ASavedBackgroundThatCannotBeReadIsReportedUnreadableAtStart)
{
    const wxString dir = testenv::MakeTempDir("back");
    const wxString fifo = dir + "/sky.png";
    ASSERT_TRUE(MakeNotAFile(fifo, NotAFile::FifoWithoutWriter));
    // A colour-mapped TGA without its map, which the toolkit's decoder
    // would crash on at every start.
    const wxString noMap = dir + "/sky.tga";
    ASSERT_TRUE(testenv::WriteBytes(noMap, imagetest::TgaWithoutItsMap()));
    imagetest::DecoderSpy tgaDecoder(wxBITMAP_TYPE_TGA);
    for (const wxString& path : {fifo, noMap})
    {
        SCOPED_TRACE(path.ToStdString());
        WriteConfig("[Font]\nAxes=DejaVu Sans 12\n[Background]\nBack-Type=2\nBack-Filename=" + path.utf8_string() +
                    "\n");
        RecordingLog::Get().Clear();
        MakeFrame();
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Reading from File:\n" + path))
            << RecordingLog::Get().Dump();
        EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "File not found"));
        EXPECT_FALSE(frame->plot.backImage.IsOk());
        DestroyFrame();
    }
    EXPECT_EQ(tgaDecoder.Decoded(), 0);
}

TEST_F(MainFrameTest, LoadWithoutSavedPreferencesSaysSo)
{
    MakeFrame();
    frame->plot.colours[ColourTrack] = wxColour(3, 3, 3);
    Command(MainFrame::ID_LOAD_PREFS);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "Saved Preferences not found!"));
    EXPECT_EQ(frame->plot.colours[ColourTrack], wxColour(3, 3, 3));
    EXPECT_FALSE(Notified("Preferences Loaded."));
}

TEST_F(MainFrameTest, DefaultCommandsRestoreFontsAndColours)
{
    MakeFrame();
    frame->plot.colours[ColourTrack] = wxColour(3, 3, 3);
    frame->plot.colours[ColourNorthMarks] = wxColour(4, 4, 4);
    frame->plot.fontHeight[FontTitle] = 9.0;
    Command(MainFrame::ID_DEFAULT_COLOURS);
    Command(MainFrame::ID_DEFAULT_FONTS);
    EXPECT_EQ(frame->plot.colours[ColourTrack], DefaultColours[ColourTrack]);
    EXPECT_EQ(frame->plot.colours[ColourNorthMarks], wxColour(4, 4, 4));
    EXPECT_DOUBLE_EQ(frame->plot.fontHeight[FontTitle], 2.5);
    EXPECT_EQ(frame->plot.fonts[FontZenithCompass].GetWeight(), wxFONTWEIGHT_BOLD);
    // Neither writes the preferences file.
    EXPECT_FALSE(wxFileName::FileExists(AppConfig::FilePath()));
}

TEST_F(MainFrameTest, AFailingSaveIsNeverReportedAsSaved)
{
    MakeFrame();
    // The preferences file's name is taken by a folder: the file cannot be
    // written (also for root).
    ASSERT_TRUE(wxFileName::Mkdir(AppConfig::FilePath(), 0700, wxPATH_MKDIR_FULL));
    Command(MainFrame::ID_SAVE_PREFS);
    EXPECT_TRUE(Notified("Unable to save preferences. (E1)")) << RecordingLog::Get().Dump();
    EXPECT_FALSE(Notified("Preferences Saved."));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().style, wxICON_WARNING);
}

TEST_F(MainFrameTest, OnAFullDiskTheSavedPreferencesStayAndTheSaveIsReported)
{
    ASSERT_TRUE(AppConfig::MakeFolder());
    const std::string saved = "[Font]\nAxes=old\n";
    ASSERT_TRUE(testenv::WriteBytes(AppConfig::FilePath(), saved));
    const std::set<std::string> before = testenv::FolderEntries(wxFileName(AppConfig::FilePath()).GetPath());
    MakeFrame();
    {
        testenv::ScopedFileSizeLimit fullDisk(8);
        Command(MainFrame::ID_SAVE_PREFS);
    }
    EXPECT_TRUE(Notified("Unable to save preferences. (E1)")) << RecordingLog::Get().Dump();
    EXPECT_FALSE(Notified("Preferences Saved."));
    EXPECT_EQ(testenv::ReadBytes(AppConfig::FilePath()), saved);
    EXPECT_EQ(testenv::FolderEntries(wxFileName(AppConfig::FilePath()).GetPath()), before) << "no temporary is left";
}

TEST_F(MainFrameTest, APreferencesFileThatIsALinkStaysALink)
{
    // Kept elsewhere and linked in, as a collection of settings files often is.
    const wxString kept = testenv::MakeTempDir("dotfiles") + "/Zenvora.ini";
    ASSERT_TRUE(testenv::WriteBytes(kept, "[INIT]\nLAST_X=900\n"));
    ASSERT_TRUE(AppConfig::MakeFolder());
    ASSERT_EQ(symlink(kept.fn_str(), AppConfig::FilePath().fn_str()), 0);
    MakeFrame();
    Command(MainFrame::ID_SAVE_PREFS);
    EXPECT_TRUE(Notified("Preferences Saved.")) << RecordingLog::Get().Dump();
    struct stat info;
    ASSERT_EQ(lstat(AppConfig::FilePath().fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const std::string saved = testenv::ReadBytes(kept);
    EXPECT_NE(saved.find("Colours"), std::string::npos) << saved;
}

TEST_F(MainFrameTest, AFolderThatCannotBeMadeIsReported)
{
    MakeFrame();
    // The application's folder name is taken by a file.
    const wxFileName file(AppConfig::FilePath());
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(file.GetPath()).GetPath(), 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(testenv::WriteBytes(file.GetPath(), "x"));
    Command(MainFrame::ID_SAVE_PREFS);
    EXPECT_TRUE(Notified("Unable to save preferences. (E2)"));
    EXPECT_FALSE(Notified("Preferences Saved."));
}

TEST_F(MainFrameTest, ConfigurationFolderIsPrivate)
{
    MakeFrame();
    frame->SavePreferences();
    ASSERT_TRUE(Notified("Preferences Saved."));
    const wxFileName file(AppConfig::FilePath());
    EXPECT_EQ(file.GetFullName(), "Zenvora.ini");
    EXPECT_EQ(file.GetDirs().Last(), "Zenvora");
    struct stat info;
    ASSERT_EQ(stat(file.GetPath().utf8_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(MainFrameTest, StoredWindowSizeIsHeldToTheDisplay)
{
    WriteConfig("[INIT]\nLAST_X=900\n");
    MakeFrame();
    const wxSize fitted = frame->GetMinSize();
    EXPECT_EQ(frame->GetSize().GetWidth(), std::max(900, fitted.GetWidth()));
    EXPECT_EQ(frame->GetSize().GetHeight(), fitted.GetHeight());

    WriteConfig("[INIT]\nLAST_X=100000\nLAST_Y=-7\n");
    MakeFrame();
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(frame->GetSize().GetWidth(), area.width);
    EXPECT_EQ(frame->GetSize().GetHeight(), frame->GetMinSize().GetHeight());
}

TEST_F(MainFrameTest, WorkingFoldersComeBackOrFallBack)
{
    const wxString general = testenv::MakeTempDir("general");
    const wxString sat = testenv::MakeTempDir("sat");
    WriteConfig(std::string("[INIT]\nLAST_PATH=") + general.utf8_str().data() + "\nSAT_PATH=" +
                sat.utf8_str().data() + "\nPOINT_PATH=/deleted/folder\n");
    MakeFrame();
    EXPECT_EQ(frame->lastPath, general);
    EXPECT_EQ(frame->satPath, sat);
    EXPECT_EQ(frame->pointPath, general);

    WriteConfig("[INIT]\nLAST_PATH=/deleted/folder\n");
    MakeFrame();
    const wxString documents = wxStandardPaths::Get().GetAppDocumentsDir();
    EXPECT_EQ(frame->lastPath, documents);
    EXPECT_EQ(frame->satPath, documents);
}

TEST_F(MainFrameTest, AFailingCloseStillClosesAndWarns)
{
    MakeFrame();
    ASSERT_TRUE(wxFileName::Mkdir(AppConfig::FilePath(), 0700, wxPATH_MKDIR_FULL));
    frame->Close(true);
    frame = nullptr;
    testenv::PumpEvents();
    EXPECT_TRUE(Notified("Unable to save preferences. (E1)"));
    EXPECT_EQ(notes.size(), 1u) << "told once, not for each write";
}

// The disk fills between the two writes of the close: the folders are
// written, the window size and the recent files are not, and the user is
// told (this write was silent).
TEST_F(MainFrameTest, AFullDiskAtTheLastWriteOfTheCloseIsTold)
{
    MakeFrame();
    ASSERT_TRUE(frame->SavePaths());
    struct stat info;
    ASSERT_EQ(stat(AppConfig::FilePath().fn_str(), &info), 0);
    const off_t pathsOnly = info.st_size;
    const std::string saved = testenv::ReadBytes(AppConfig::FilePath());
    for (int i = 0; i < 9; ++i)
        frame->fileHistory->AddFileToHistory(wxString::Format("/a/folder/with/a/long/name/number/%d/sats.tle", i));
    {
        testenv::ScopedFileSizeLimit fullDisk(pathsOnly + 16);
        frame->Close(true);
        frame = nullptr;
        testenv::PumpEvents();
    }
    EXPECT_TRUE(Notified("Unable to save preferences. (E1)"));
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(testenv::ReadBytes(AppConfig::FilePath()), saved) << "the folders' file stays whole";
}

// The close's warning when the desktop cannot show it: a box, shown while
// the window closes (the closing window's status bar would never be seen).
// When the desktop shows it, no box.
TEST_F(MainFrameTest, TheCloseWarningComesUpInABoxWhenTheDesktopCannotShowIt)
{
    for (const bool desktop : {false, true})
    {
        SCOPED_TRACE(desktop ? "the desktop shows notifications" : "no notification service");
        std::vector<NotificationRecord> shown;
        const NotifierFactory previous = SetNotifierFactory([&](const wxString& title, wxWindow*) {
            return std::unique_ptr<Notifier>(new RecordingNotifier(shown, title, desktop));
        });
        MakeFrame();
        SetNotifierFactory(previous);
        // The preferences file's name is taken by a folder: nothing can be
        // written (also for root).
        ASSERT_TRUE(wxFileName::Mkdir(AppConfig::FilePath(), 0700, wxPATH_MKDIR_FULL));
        ScriptedLogGui boxes;
        wxLog* const harnessLog = wxLog::SetActiveTarget(&boxes);
        frame->Close(true);
        const std::vector<ShownBox> atClose = boxes.boxes;
        wxLog::SetActiveTarget(harnessLog);
        frame = nullptr;
        testenv::PumpEvents();
        ASSERT_TRUE(wxFileName::Rmdir(AppConfig::FilePath()));
        if (desktop)
        {
            EXPECT_TRUE(atClose.empty());
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "Unable to save preferences. (E1)");
            continue;
        }
        ASSERT_EQ(atClose.size(), 1u) << "shown before the close ends";
        EXPECT_EQ(atClose[0].message, "Unable to save preferences. (E1)");
        EXPECT_TRUE(atClose[0].style & wxICON_WARNING);
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(MainFrameTest, NotificationsWithoutANotifierAreLogged)
{
    MakeFrame();
    frame->notifier.reset();
    frame->DoNotify("Preferences Saved.", wxICON_INFORMATION);
    frame->DoNotify("Unable to save preferences. (E1)", wxICON_WARNING);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "Preferences Saved."));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Warning, "Unable to save preferences. (E1)"));
    EXPECT_TRUE(notes.empty());
}

TEST_F(MainFrameTest, StartingWithoutANotificationDaemonShowsNoBox)
{
    // Saved preferences, and a desktop that cannot show notifications.
    MakeFrame();
    frame->SavePreferences();
    DestroyFrame();
    std::vector<NotificationRecord> unseen;
    const NotifierFactory previous = SetNotifierFactory([&](const wxString& title, wxWindow*) {
        return std::unique_ptr<Notifier>(new RecordingNotifier(unseen, title, false));
    });
    RecordingLog::Get().Clear();
    MakeFrame();
    SetNotifierFactory(previous);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Status, "Preferences Loaded.")) << RecordingLog::Get().Dump();
    for (const LoggedRecord& record : RecordingLog::Get().Records())
        EXPECT_GT(record.level, wxLOG_Message) << "a box would stop the start: " << record.text;
}

TEST_F(MainFrameTest, NumbersStayCLocaleWhateverTheLanguage)
{
    wxString previous;
    wxGetEnv("LC_ALL", &previous);
    // An installed comma-decimal language, and one that is not installed.
    for (const char* language : {"de_DE.UTF-8", "fr_FR.UTF-8"})
    {
        wxSetEnv("LC_ALL", language);
        RecordingLog::Get().Clear();
        MakeFrame();
        char text[16];
        std::snprintf(text, sizeof(text), "%.1f", 1.5);
        EXPECT_STREQ(text, "1.5") << language;
        EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5") << language;
        // No warning box comes up for a language that is not installed.
        for (const LoggedRecord& record : RecordingLog::Get().Records())
            EXPECT_GT(record.level, wxLOG_Message) << language << ": " << record.text;
        DestroyFrame();
    }
    wxSetEnv("LC_ALL", previous);
}
