// A satellite name of millions of characters (inside the line bound) is shown
// by its first 1,000 characters, so that the window does not lay it out at
// every repaint; saving the set writes it whole, as it was read.
#include "MainFrameFixture.h"

#include "LEOAzElLabels.h"
#include "LargeFiles.h"
#include "ReportText.h"
#include "ScriptedFileChooser.h"

#include <wx/statusbr.h>

namespace
{
const std::string Line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string Line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// Ten million characters, not all of them ASCII, and not the same throughout.
std::string LongName()
{
    return "ISS \xC3\x9C" + testenv::Repeated("abcdefghij", 1000000) + " END";
}

// The one set of an element-set file whose name is name.
TLEData ReadSet(const std::string& name)
{
    const wxString path = testenv::MakeTempDir("long") + "/long.tle";
    EXPECT_TRUE(testenv::WriteBytes(path, name + "\n" + Line1 + "\n" + Line2 + "\n"));
    TLEList list;
    EXPECT_TRUE(list.LoadFile(path));
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? TLEData() : list.front();
}
} // namespace

class LongNameTest : public MainFrameTest
{
};

TEST_F(LongNameTest, TheStatusBarShowsTheFirstThousandCharactersOfALongName)
{
    const std::string name = LongName();
    MakeFrame();
    ShowFrame();
    // As the window takes a set once its track settings are chosen.
    frame->tle = ReadSet(name);
    frame->tleFileName = "/data/long.tle";
    frame->tleLoaded = true;
    ASSERT_EQ(frame->tle.name.length(), wxString::FromUTF8(name).length());
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    frame->statusBar->Refresh();
    frame->statusBar->Update();
    testenv::PumpEvents();
    const wxString shown = frame->statusBar->GetStatusText(1);
    EXPECT_EQ(shown.length(), MaxShownChars);
    EXPECT_EQ(shown, wxString::FromUTF8(name).Left(MaxShownChars));
}

TEST_F(LongNameTest, SavingTheSetWritesTheLongNameWhole)
{
    const wxString folder = testenv::MakeTempDir("saved");
    const std::string name = LongName();
    TLEList list;
    list.Add(ReadSet(name));
    ScriptedFileChooser chooser;
    chooser.AnswerOK(folder + "/saved.tle");
    ScopedFileChooser use(chooser);
    wxString start = folder;
    ASSERT_TRUE(list.ChooseAndSaveFile(nullptr, start, "", "ISS"));
    EXPECT_TRUE(testenv::ReadBytes(folder + "/saved.tle") ==
                "\xEF\xBB\xBF" + name + "\n" + Line1 + "\n" + Line2 + "\n");
}

TEST(ShownText, ANameOrLabelIsShownByItsFirstThousandCharacters)
{
    EXPECT_EQ(ShownText(""), "");
    EXPECT_EQ(ShownText("ISS (ZARYA)"), "ISS (ZARYA)");
    const wxString full(wxUniChar(0x00DC), MaxShownChars);
    EXPECT_EQ(ShownText(full), full);
    EXPECT_EQ(ShownText(full + "x"), full);
}

TEST(LongNames, ReportHeadersShowTheFirstThousandCharactersOfTheSatelliteAndTheSite)
{
    const wxString name = wxString::FromUTF8(LongName());
    const wxString site = "Site " + name;
    LEOAzElLabels table;
    table.name = name;
    table.rows.push_back({5.0, 0.04, "2020-06-01 13:05:00"});
    const wxString folder = testenv::MakeTempDir("reports");
    ASSERT_TRUE(table.SaveCSVFile(folder + "/pass.csv", -33.86, 151.2, 0.0584, site));
    EXPECT_EQ(testenv::ReadBytes(folder + "/pass.csv"),
              "\xEF\xBB\xBF\"LEO SATELLITE POINTING ANGLES - " + name.Left(MaxShownChars).utf8_string() +
                  "\"\n\"From Site:\",\"" + site.Left(MaxShownChars).utf8_string() +
                  "\"\n\"Latitude:\",-33.86\n\"Longitude:\",151.2\n\"Altitude (m):\",58.4\n\n"
                  "Time,Azimuth,Elevation\n2020-06-01 13:05:00,5.00,0.04\n");

    ASSERT_TRUE(table.SaveHTMLFile(folder + "/pass.html", -33.86, 151.2, 0.0584, site));
    const std::string html = testenv::ReadBytes(folder + "/pass.html");
    EXPECT_NE(html.find("LEO SATELLITE - " + name.Left(MaxShownChars).utf8_string() + "<"), std::string::npos);
    EXPECT_NE(html.find("Earth Station Location: " + site.Left(MaxShownChars).utf8_string() + "<"), std::string::npos);
    EXPECT_LT(html.size(), 100000u);

    ASSERT_TRUE(table.SavePDFFile(folder + "/pass.pdf", -33.86, 151.2, 0.0584, site));
    EXPECT_LT(testenv::ReadBytes(folder + "/pass.pdf").size(), 200000u);
}
