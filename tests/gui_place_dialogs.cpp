// The place selection dialog and the AMG coordinate entry dialog in real
// windows: the two layouts, sorting by each column, single and two-point
// modes, the OK rules, Ctrl+A, Esc and F1; the AMG datums against published
// reference positions and the bounds of an accepted position. Screenshots of
// both dialogs are written beside the tests.
#include "AMGEntryDlg.h"
#include "CitySelectDlg.h"
#include "CanvasHarness.h"
#include "DialogDriver.h"
#include "DialogInput.h"
#include "GeodesyReference.h"
#include "MapList.h"
#include "PlainListWidths.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace dialogtest;

namespace
{
// Leaving out the altitude marks the place as having none, and a height given without a mode
// counts as absolute. The height tests depend on both defaults.
MapPoint Place(double latitude, double longitude, const wxString& label, double altitude = MapPoint::NO_ALTITUDE,
               int altitudeMode = MapPoint::ALTITUDE_ABSOLUTE)
{
    MapPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.label = label;
    point.altitude = altitude;
    point.altitudeMode = altitudeMode;
    point.drawType = MapPoint::MARKED_POINT;
    return point;
}

// Places as a user's file may hold them: lower and upper case, an accented
// name, a label with two commas, an exact repeat, one city in two countries,
// a label whose city text is empty and a height relative to the ground.
MapList SamplePlaces()
{
    // Nine entries go in. The exact repeat of Sydney, Australia drops out of the dialog's place
    // list, leaving eight, and ",Nowhere" drops out of the two-column layout as well, leaving
    // seven rows. A place added here shifts the rows and positions written out in the tests below.
    MapList list;
    list.push_back(Place(-33.87, 151.21, "Sydney, Australia", 58));
    list.push_back(Place(48.8566, 2.3522, "paris, France"));
    list.push_back(Place(-12.05, -77.04, "Lima,, Peru"));
    list.push_back(Place(47.37, 8.54, wxString::FromUTF8("Z\xc3\xbcrich, Switzerland"), 408));
    list.push_back(Place(-33.87, 151.21, "Sydney, Australia", 58));
    list.push_back(Place(46.14, -60.19, "Sydney, Canada"));
    list.push_back(Place(10, 10, ",Nowhere"));
    list.push_back(Place(35.68, 139.69, "Tokyo, Japan", 40, MapPoint::ALTITUDE_RELATIVE_TO_GROUND));
    list.push_back(Place(48.63, 2.44, wxString::FromUTF8("\xc3\x89vry, France")));
    return list;
}

// Compares the shown text exactly, letter case included, and returns the first match or -1. An
// empty country matches any, but "Sydney" occurs twice in the sample, so those callers must name
// the country.
long RowOf(wxListCtrl* list, const wxString& city, const wxString& country)
{
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        if (list->GetItemText(row, 0) == city && (country.empty() || list->GetItemText(row, 1) == country))
            return row;
    }
    return -1;
}

void Select(wxListCtrl* list, long row)
{
    // Catches the -1 of a failed RowOf. A fatal assertion leaves only this helper, so the calling
    // test runs on with nothing selected and its later checks fail too.
    ASSERT_GE(row, 0);
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

wxString Utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// Writes a picture of a shown dialog to look at.
void SaveScreenshot(wxDialog& dialog, const wxString& name)
{
    // An empty result from the harness means that no picture was written, which fails the test
    // without stopping it.
    EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, name).empty()) << name;
}

// Gives each test a parent window and an empty log. The tests hold their dialogs as local
// variables, so a dialog is gone before TearDown destroys the parent it was created with.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is one object shared by all tests. Records left by an earlier test would break
        // the checks that nothing was logged.
        RecordingLog::Get().Clear();
        parent = new HelpParent();
    }
    void TearDown() override
    {
        parent->Destroy();
        // wxWidgets may put off deleting a destroyed window until events are handled, so pumping
        // here keeps the old parent from lingering into the next test.
        testenv::PumpEvents();
    }
    HelpParent* parent = nullptr;
};

class CitySelectDlgTest : public DialogTest
{
protected:
    void SetUp() override
    {
        // The base class must run first, because it creates the parent that the dialogs are built
        // on.
        DialogTest::SetUp();
        places = SamplePlaces();
    }
    // Shows the dialog without a modal loop; the init-dialog event runs.
    void Open(CitySelectDlg& dialog, bool split, bool twoPoints = false)
    {
        // The dialog gets a pointer to the fixture's list, so the list has to outlive it. All
        // three fields are set before the dialog is shown and initialised, since that is when it
        // fills its list and picks its layout.
        dialog.mapList = &places;
        dialog.splitCityCountry = split;
        dialog.twoPointMode = twoPoints;
        dialog.Show();
        dialog.InitDialog();
        testenv::PumpEvents();
    }
    // The namespace has to be spelled out: inside the class the plain name finds this member,
    // which hides the helper of the same name.
    static void ClickColumn(CitySelectDlg& dialog, int column) { dialogtest::ClickColumn(dialog.listCtrl, column); }
    static void Activate(CitySelectDlg& dialog, long row) { dialogtest::Activate(dialog.listCtrl, row); }

    MapList places;
};
} // namespace

// ---------------------------------------------------------------------------
// Place selection dialog
// ---------------------------------------------------------------------------

TEST_F(CitySelectDlgTest, TwoColumnsSplitAtTheLastCommaWithoutRepeatsOrEmptyCities)
{
    CitySelectDlg dialog(parent, "Select City:");
    Open(dialog, true);
    EXPECT_EQ(dialog.GetTitle(), "Select City:");
    EXPECT_EQ(dialog.listCtrl->GetColumnCount(), 2);
    EXPECT_EQ(Header(dialog.listCtrl, 0), "City");
    EXPECT_EQ(Header(dialog.listCtrl, 1), "Country");
    EXPECT_TRUE(dialog.listCtrl->HasFlag(wxLC_SINGLE_SEL));
    // In the place list's order (by city, letter case ignored); the repeated
    // Sydney appears once, the one in Canada stays; ",Nowhere" has no city.
    EXPECT_EQ(Column(dialog.listCtrl, 0),
              (std::vector<wxString>{"Lima,", "paris", "Sydney", "Sydney", "Tokyo", Utf8("Z\xc3\xbcrich"),
                                     Utf8("\xc3\x89vry")}));
    EXPECT_EQ(Column(dialog.listCtrl, 1),
              (std::vector<wxString>{"Peru", "France", "Australia", "Canada", "Japan", "Switzerland", "France"}));
    // Each row names its place's position in that list: the empty city at
    // position 0 has no row.
    EXPECT_EQ(dialog.Places().size(), 8u);
    // Rows and positions differ by one here because only position 0 lacks a row: row 0 is "Lima,"
    // at position 1 and row 6 is the last place at position 7.
    EXPECT_EQ(dialog.listCtrl->PositionAt(0), 1);
    EXPECT_EQ(dialog.listCtrl->PositionAt(6), 7);
    // The columns fit their widest text.
    EXPECT_GE(dialog.listCtrl->GetColumnWidth(0), dialog.listCtrl->GetTextExtent("Sydney").GetWidth());
    EXPECT_GE(dialog.listCtrl->GetColumnWidth(1), dialog.listCtrl->GetTextExtent("Switzerland").GetWidth());
    SaveScreenshot(dialog, "place-dialog-cities");
}

TEST_F(CitySelectDlgTest, ColumnClicksSortByUtf8BytesAndRowsKeepTheirPlaces)
{
    CitySelectDlg dialog(parent, "Select City:");
    Open(dialog, true);
    // The second click must give the same order as the first, so a click on a header never
    // reverses the sort.
    for (int click = 0; click < 2; ++click)
    {
        ClickColumn(dialog, 1);
        // The two rows of France tie and look alike in this column, so this check does not settle
        // which of them comes first.
        EXPECT_EQ(Column(dialog.listCtrl, 1), (std::vector<wxString>{"Australia", "Canada", "France", "France",
                                                                     "Japan", "Peru", "Switzerland"}));
    }
    for (int click = 0; click < 2; ++click)
    {
        ClickColumn(dialog, 0);
        // Lower-cased names in byte order: "paris" before "Sydney", the
        // accented names after every ASCII letter.
        EXPECT_EQ(Column(dialog.listCtrl, 0),
                  (std::vector<wxString>{"Lima,", "paris", "Sydney", "Sydney", "Tokyo", Utf8("Z\xc3\xbcrich"),
                                         Utf8("\xc3\x89vry")}));
    }
    // Another column sorts nothing.
    ClickColumn(dialog, 2);
    // The list has columns 0 and 1 only. A click reported for column 2 must leave the order by
    // city standing, with the accented name still last.
    EXPECT_EQ(Column(dialog.listCtrl, 0).back(), Utf8("\xc3\x89vry"));

    // After sorting, a row still picks its own place.
    ClickColumn(dialog, 1);
    // Sorted by country, this place stands in row 1, while its position in the place list is 4.
    // That gap is what shows whether a row still leads to its own place.
    Select(dialog.listCtrl, RowOf(dialog.listCtrl, "Sydney", "Canada"));
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog.IsShown());
    ASSERT_TRUE(dialog.pointSet[0]);
    EXPECT_EQ(dialog.pointName[0], "Sydney");
    EXPECT_DOUBLE_EQ(dialog.pointLat[0], 46.14);
    EXPECT_DOUBLE_EQ(dialog.pointLon[0], -60.19);
    // The sample gives this place no altitude, and the dialog reports that as -9999.
    EXPECT_EQ(dialog.pointHeight[0], -9999.0);
    // The index is the position in the sorted place list, not the row: ",Nowhere", "Lima,, Peru",
    // "paris, France" and "Sydney, Australia" come before it.
    EXPECT_EQ(dialog.selectedIndex, 4);
    EXPECT_FALSE(dialog.pointSet[1]);
}

// Without the split the dialog replaces the title given to its constructor, and adds the subtitle
// after a colon only if there is one. The place with the empty city text is shown here, so there
// are eight rows instead of seven.
TEST_F(CitySelectDlgTest, OneColumnShowsWholeLabelsAndTheFileInTheTitle)
{
    struct Case
    {
        const char* subtitle;
        const char* title;
    } cases[] = {{"places.gpx", "Select Location : places.gpx"}, {"", "Select Location"}};
    for (const Case& c : cases)
    {
        CitySelectDlg dialog(parent, "Select City:");
        dialog.subtitle = c.subtitle;
        Open(dialog, false);
        EXPECT_EQ(dialog.GetTitle(), c.title);
        EXPECT_EQ(dialog.listCtrl->GetColumnCount(), 1);
        EXPECT_EQ(Header(dialog.listCtrl, 0), "Location");
        EXPECT_EQ(Column(dialog.listCtrl, 0),
                  (std::vector<wxString>{",Nowhere", "Lima,, Peru", "paris, France", "Sydney, Australia",
                                         "Sydney, Canada", "Tokyo, Japan", Utf8("Z\xc3\xbcrich, Switzerland"),
                                         Utf8("\xc3\x89vry, France")}));
        ClickColumn(dialog, 0);
        EXPECT_EQ(Column(dialog.listCtrl, 0).front(), ",Nowhere");
        // Both cases show the same rows, so one picture is enough, and the one with the file name
        // in its title is kept.
        if (*c.subtitle)
            SaveScreenshot(dialog, "place-dialog-locations");
    }
}

TEST_F(CitySelectDlgTest, SingleModeOkFollowsTheSelectionAndTakesHeightsOnlyAboveSeaLevel)
{
    struct Case
    {
        const char* city;
        const char* country;
        // The expected height. Sydney's 58 is absolute and is passed on; Tokyo's 40 is relative to
        // the ground, so it becomes -9999 just like the missing height of paris.
        double height;
    } cases[] = {{"Sydney", "Australia", 58}, {"Tokyo", "Japan", -9999}, {"paris", "France", -9999}};
    for (const Case& c : cases)
    {
        CitySelectDlg dialog(parent, "Select City:");
        Open(dialog, true);
        EXPECT_TRUE(dialog.okButton->IsShown());
        EXPECT_FALSE(dialog.setPoint1Button->IsShown());
        EXPECT_FALSE(dialog.setPoint2Button->IsShown());
        EXPECT_EQ(dialog.GetDefaultItem(), dialog.okButton);
        // Nothing is selected when the dialog opens, so OK has to wait for the first selection.
        EXPECT_FALSE(OkEnabled(dialog));
        Select(dialog.listCtrl, RowOf(dialog.listCtrl, c.city, c.country));
        EXPECT_TRUE(OkEnabled(dialog));
        Press(dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsShown());
        ASSERT_TRUE(dialog.pointSet[0]) << c.city;
        EXPECT_EQ(dialog.pointName[0], c.city);
        EXPECT_EQ(dialog.pointHeight[0], c.height) << c.city;
    }
}

TEST_F(CitySelectDlgTest, DoubleClickEndsWithThatPlaceAndF1AsksTheParentForHelp)
{
    CitySelectDlg dialog(parent, "Select City:");
    dialog.mapList = &places;
    // ShowModal does not return until the dialog ends, so the input is queued beforehand and runs
    // inside the modal loop. The double click comes last because it ends that loop; if it did not,
    // nothing else here would, and the test would hang.
    wxTheApp->CallAfter([&] {
        SendKey(&dialog, WXK_F1, false);
        Activate(dialog, RowOf(dialog.listCtrl, "Lima,", "Peru"));
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_TRUE(dialog.pointSet[0]);
    EXPECT_EQ(dialog.pointName[0], "Lima,");
    EXPECT_DOUBLE_EQ(dialog.pointLat[0], -12.05);
    // Lets a help request that is still queued reach the parent before the requests are counted.
    testenv::PumpEvents();
    EXPECT_EQ(parent->helpRequests, 1);
}

TEST_F(CitySelectDlgTest, EscCancelsAndEveryShowingStartsWithNoPoint)
{
    // One dialog object is shown twice on purpose, as the second showing has to clear what the
    // first one left in its fields.
    CitySelectDlg dialog(parent, "Select City:");
    dialog.mapList = &places;
    wxTheApp->CallAfter([&] {
        Select(dialog.listCtrl, 0);
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.pointSet[0]);
    wxTheApp->CallAfter([&] {
        // The first showing ended with this point set, so finding it unset proves the reset at the
        // start of the second showing.
        EXPECT_FALSE(dialog.pointSet[0]);
        EXPECT_EQ(dialog.pointLat[0], -999.0);
        EXPECT_EQ(dialog.pointHeight[0], -9999.0);
        // Seven rows and not fourteen: the list is filled afresh, not added to. The layout was
        // never chosen in this test, so the count also shows that splitting city and country is
        // the default.
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 7);
        Select(dialog.listCtrl, 0);
        SendKey(&dialog, WXK_ESCAPE, false);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // A row was selected when Esc was pressed. Selecting alone sets no point; that takes one of
    // the buttons or a double click.
    EXPECT_FALSE(dialog.pointSet[0]);
}

TEST_F(CitySelectDlgTest, TwoPointModeSetsOnePointAndEndsOnlyWithASelection)
{
    CitySelectDlg dialog(parent, "Select City:");
    dialog.mapList = &places;
    dialog.twoPointMode = true;
    // Starts as false and is set only by the inner queued call, so the test cannot pass if that
    // call never runs.
    bool stayedOpen = false;
    wxTheApp->CallAfter([&] {
        EXPECT_FALSE(dialog.okButton->IsShown());
        EXPECT_TRUE(dialog.setPoint1Button->IsShown());
        EXPECT_TRUE(dialog.setPoint2Button->IsShown());
        EXPECT_EQ(dialog.GetDefaultItem(), dialog.setPoint1Button);
        // Runs the update handlers at once, so that the next check sees the current state of OK.
        // The hidden button must be disabled too.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(dialog.okButton->IsEnabled());
        // Nothing selected: nothing happens.
        Press(dialog, static_cast<int>(CitySelectDlg::ID_SET_POINT2));
        // A double click does nothing in this mode.
        Activate(dialog, RowOf(dialog.listCtrl, "Tokyo", "Japan"));
        // Queued a second time so that the press without a selection and the double click are
        // fully handled first. Only then does IsModal tell whether one of them ended the dialog.
        wxTheApp->CallAfter([&] {
            stayedOpen = dialog.IsModal();
            EXPECT_FALSE(dialog.pointSet[1]);
            Press(dialog, static_cast<int>(CitySelectDlg::ID_SET_POINT2));
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(dialog.pointSet[0]);
    ASSERT_TRUE(dialog.pointSet[1]);
    // The double click left Tokyo selected without ending the dialog, so the second press on the
    // button had a place to take.
    EXPECT_EQ(dialog.pointName[1], "Tokyo");
    EXPECT_DOUBLE_EQ(dialog.pointLon[1], 139.69);
    // The press with nothing selected is ignored silently, without a message to the user.
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(CitySelectDlgTest, SetPointOneEndsWithTheFirstPointOnly)
{
    CitySelectDlg dialog(parent, "Select City:");
    dialog.mapList = &places;
    dialog.twoPointMode = true;
    wxTheApp->CallAfter([&] {
        Select(dialog.listCtrl, RowOf(dialog.listCtrl, "paris", "France"));
        Press(dialog, static_cast<int>(CitySelectDlg::ID_SET_POINT1));
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_TRUE(dialog.pointSet[0]);
    EXPECT_EQ(dialog.pointName[0], "paris");
    EXPECT_FALSE(dialog.pointSet[1]);
}

TEST_F(CitySelectDlgTest, CtrlAKeepsTheOneSelectedRow)
{
    // The rule holds for both values of singleSelection: even with false, Ctrl+A must not select
    // further rows.
    for (bool single : {true, false})
    {
        CitySelectDlg dialog(parent, "Select City:");
        dialog.singleSelection = single;
        Open(dialog, true);
        dialog.listCtrl->SetFocus();
        // Row 2 is the Sydney in Australia, after "Lima," and "paris". Finding that name after OK
        // shows that the selection did not move either.
        Select(dialog.listCtrl, 2);
        SendKey(&dialog, 'A', true);
        EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 1) << single;
        Press(dialog, wxID_OK);
        ASSERT_TRUE(dialog.pointSet[0]);
        EXPECT_EQ(dialog.pointName[0], "Sydney") << single;
    }
}

TEST_F(CitySelectDlgTest, WithoutPlacesTheListIsEmptyAndOkStaysDisabled)
{
    const MapList empty;
    // A missing list and an empty one have to behave alike.
    const MapList* const lists[] = {nullptr, &empty};
    for (const MapList* list : lists)
    {
        CitySelectDlg dialog(parent, "Select City:");
        // Open is not used here because it would put the fixture's sample places in this field.
        dialog.mapList = list;
        dialog.Show();
        dialog.InitDialog();
        EXPECT_EQ(dialog.listCtrl->GetItemCount(), 0);
        EXPECT_FALSE(OkEnabled(dialog));
        ClickColumn(dialog, 0);
        // Gets past the disabled button to reach the handler itself, which must set no point when
        // there is no selection.
        PressEvenIfDisabled(dialog, wxID_OK);
        EXPECT_FALSE(dialog.pointSet[0]);
        EXPECT_EQ(dialog.selectedIndex, -1);
    }
}

namespace
{
// One place of a file of thousands, with what its columns sort by.
struct LargePlace
{
    wxString city;
    wxString country;
    // Differs for every place, from -40 to -10.01 in steps of 0.01, so it tells exactly which
    // place was picked.
    double latitude;
    int number;  // the city's number ("place 0042" or "Place 0042")
    int countryRank; // the country's place in the order of lower-cased bytes
};

// Countries in the order their lower-cased UTF-8 bytes sort in: case does
// not count, an accented capital comes after every ASCII letter.
const char* const kCountries[] = {"australia", "Canada", "france", "JAPAN", "Peru", "Switzerland",
                                  "\xc3\x89mirats"};

// 3,000 places in scrambled order, their cities in pairs that differ only
// in case ("place 0042" and "Place 0042").
std::vector<LargePlace> LargePlaces()
{
    std::vector<LargePlace> places;
    for (int i = 0; i < 3000; ++i)
    {
        LargePlace p;
        // Two neighbouring entries share a number: entries 0 and 1 get 0, 2 and 3 get 911, 4 and 5
        // get 1822 - 1500 = 322. As 911 and 1500 have no common factor, the 1,500 pairs get 1,500
        // different numbers.
        p.number = (i / 2 * 911) % 1500;
        // Also the index into kCountries, so the 7 must match the length of that array. The two
        // entries of a pair get different countries: entry 2 has rank 3 and entry 3 has rank 1.
        p.countryRank = (i * 5) % 7;
        // The zero padding makes text order equal to number order, which lets the test sort by
        // number where the dialog sorts by text. Without it "place 1000" would come before "place
        // 911".
        p.city = wxString::Format(i % 2 ? "Place %04d" : "place %04d", p.number);
        p.country = wxString::FromUTF8(kCountries[p.countryRank]);
        p.latitude = -40.0 + i * 0.01;
        places.push_back(p);
    }
    return places;
}

std::vector<wxString> Cities(const std::vector<LargePlace>& places)
{
    std::vector<wxString> cities;
    for (const LargePlace& p : places)
        cities.push_back(p.city);
    return cities;
}

// Works on its own copy, so the caller's list keeps its order. Equal keys stay in the order they
// came in, so feeding one result into the next call models one column click after another.
template <class Key> std::vector<LargePlace> StablyBy(std::vector<LargePlace> places, Key key)
{
    std::stable_sort(places.begin(), places.end(),
                     [&](const LargePlace& a, const LargePlace& b) { return key(a) < key(b); });
    return places;
}
} // namespace

TEST_F(CitySelectDlgTest, ThousandsOfPlacesShowTheExpectedRowsAfterEachSortAndKeepTheSelectedPlace)
{
    const std::vector<LargePlace> large = LargePlaces();
    // Replaces the sample before Open hands the list to the dialog.
    places.clear();
    for (const LargePlace& p : large)
        places.push_back(Place(p.latitude, 150.0, p.city + ", " + p.country));
    CitySelectDlg dialog(parent, "Select City:");
    Open(dialog, true);
    EXPECT_TRUE(dialog.listCtrl->HasFlag(wxLC_VIRTUAL));

    // The place list's order: by city, case ignored, equal cities in file
    // order.
    const auto number = [](const LargePlace& p) { return p.number; };
    const auto country = [](const LargePlace& p) { return p.countryRank; };
    // Each number occurs twice, and the tie is settled by file order, so "place 0042" comes before
    // "Place 0042".
    std::vector<LargePlace> expected = StablyBy(large, number);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Cities(expected));
    EXPECT_EQ(ColumnWidths(dialog.listCtrl), PlainListWidths(dialog.listCtrl));
    SaveScreenshot(dialog, "place-dialog-thousands");

    // A place picked before the sorts stays picked.
    const long picked = 1234;
    Select(dialog.listCtrl, picked);
    // Copied now because expected is sorted again below. Row 1234 is the first of the pair
    // numbered 617, so the chosen city is "place 0617".
    const LargePlace chosen = expected[picked];
    ClickColumn(dialog, 1);
    // Starts from the order on screen and not from the file, so the places of one country stay
    // sorted by city.
    expected = StablyBy(expected, country);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Cities(expected));
    ClickColumn(dialog, 0);
    // Ties now keep the country order of the previous click. For number 911, "Place 0911" in
    // Canada comes before "place 0911" in JAPAN, the reverse of the first listing. A dialog that
    // sorted afresh from the file would fail here.
    expected = StablyBy(expected, number);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Cities(expected));
    std::vector<wxString> countries;
    for (const LargePlace& p : expected)
        countries.push_back(p.country);
    EXPECT_EQ(Column(dialog.listCtrl, 1), countries);
    SaveScreenshot(dialog, "place-dialog-thousands-by-country-then-city");

    EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 1);
    Press(dialog, wxID_OK);
    ASSERT_TRUE(dialog.pointSet[0]);
    // The name alone would tell the two places of a pair apart only by the case of one letter; the
    // latitude after it belongs to one place only.
    EXPECT_EQ(dialog.pointName[0], chosen.city);
    EXPECT_DOUBLE_EQ(dialog.pointLat[0], chosen.latitude);
}

// ---------------------------------------------------------------------------
// AMG coordinate entry dialog
// ---------------------------------------------------------------------------

namespace
{
// Shares the parent and the log handling with the place dialog tests and adds helpers to open the
// dialog and fill it in.
class AMGEntryDlgTest : public DialogTest
{
protected:
    void Open(AMGEntryDlg& dialog, bool single)
    {
        dialog.singleLocation = single;
        dialog.Show();
        dialog.InitDialog();
        testenv::PumpEvents();
    }
    static void Type(AMGEntryDlg& dialog, const wxString& zone, const wxString& easting, const wxString& northing)
    {
        // ChangeValue replaces the text without sending a text event, so nothing that reacts to
        // typing runs. The test of unreadable fields types into the control instead.
        dialog.zoneField->ChangeValue(zone);
        dialog.eastingField->ChangeValue(easting);
        dialog.northingField->ChangeValue(northing);
    }
    static wxRadioButton* Radio(AMGEntryDlg& dialog, int datum)
    {
        // Any value other than the two AMG datums gives the MGA94 button.
        return datum == DatumAMG66 ? dialog.radioAMG66 : datum == DatumAMG84 ? dialog.radioAMG84 : dialog.radioMGA94;
    }
};

wxString Text(double value)
{
    // Writes a dot as the decimal separator whatever the user's locale. Four decimals are a tenth
    // of a millimetre, well inside the tightest tolerance of one millimetre.
    return wxString::FromCDouble(value, 4);
}
} // namespace

// Longitude may run to 360 either way, not just to 180. Comparisons with NaN are false, so a check
// that only looks for values beyond the limits would let it through; the NaN cases guard against
// that.
TEST(AMGEntryBounds, LatitudeWithin90AndLongitudeWithin360Inclusive)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double latitude, longitude;
        bool valid;
    } cases[] = {
        {90, 0, true},           {-90, 0, true},          {0, 360, true},          {0, -360, true},
        {-37.95, 144.42, true},  {90.000001, 0, false},   {-90.000001, 0, false},  {0, 360.000001, false},
        {0, -360.000001, false}, {nan, 0, false},         {0, nan, false},         {-inf, 0, false},
        {0, inf, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AMGEntryDlg::IsValidPosition(c.latitude, c.longitude), c.valid) << c.latitude << " " << c.longitude;
}

TEST_F(AMGEntryDlgTest, EachShowingStartsWithZerosOnMGA94)
{
    for (bool single : {true, false})
    {
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        Open(dialog, single);
        EXPECT_EQ(dialog.GetTitle(), "Enter AMG Coordinates");
        EXPECT_EQ(dialog.zoneField->GetValue(), "0");
        EXPECT_EQ(dialog.eastingField->GetValue(), "0");
        EXPECT_EQ(dialog.northingField->GetValue(), "0");
        EXPECT_TRUE(dialog.radioMGA94->GetValue());
        EXPECT_EQ(dialog.datum, DatumMGA94);
        // Zero means that no point has been accepted; the buttons set it to 1 or 2.
        EXPECT_EQ(dialog.pointIndex, 0);
        EXPECT_EQ(dialog.okButton->IsShown(), single);
        // In single mode OK is enabled from the start, as the input is judged only when the button
        // is pressed. In two-point mode it is both hidden and disabled.
        EXPECT_EQ(dialog.okButton->IsEnabled(), single);
        EXPECT_EQ(dialog.setPoint1Button->IsShown(), !single);
        EXPECT_EQ(dialog.setPoint2Button->IsShown(), !single);
        EXPECT_EQ(dialog.GetDefaultItem(), single ? dialog.okButton : dialog.setPoint1Button);
        if (single)
        {
            Type(dialog, "55", "273741.3", "5796489.8");
            SaveScreenshot(dialog, "amg-dialog");
        }
    }
}

TEST_F(AMGEntryDlgTest, EachDatumGivesItsPublishedPosition)
{
    using geodesy::AmgReference;
    using geodesy::ManualExamples;
    using geodesy::PublishedShifts;
    // Grid positions with their published WGS-84 position: MGA94 needs no
    // shift (the GDA94 manual's examples); an AMG position is its grid
    // conversion on the Australian National Spheroid moved by the published
    // shift of its datum at a point a kilometre or two away (EPSG:1278 for
    // AGD66 at Sydney, EPSG:1279 for AGD84 at Adelaide).
    struct Case
    {
        int datum;
        geodesy::GridCase grid;
        // Null where the grid conversion alone gives the expected position.
        const geodesy::DatumCase* shift;
        // The shifts are published for a nearby point and not for the grid position itself, so the
        // AMG cases are allowed a metre, the others a millimetre.
        double toleranceMetres;
    } cases[] = {
        {DatumMGA94, ManualExamples[0], nullptr, 0.001},
        {DatumMGA94, ManualExamples[1], nullptr, 0.001},
        {DatumAMG66, AmgReference[0], &PublishedShifts[1], 1.0},
        {DatumAMG84, AmgReference[3], &PublishedShifts[7], 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "datum " << c.datum << " zone " << c.grid.zone);
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        Open(dialog, true);
        Type(dialog, wxString::Format("%d", c.grid.zone), Text(c.grid.easting), Text(c.grid.northing));
        Radio(dialog, c.datum)->SetValue(true);
        Press(dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_EQ(dialog.pointIndex, 1);
        EXPECT_EQ(dialog.datum, c.datum);
        double latitude = c.grid.latitude;
        double longitude = c.grid.longitude;
        if (c.shift)
        {
            // The shift is the difference between the two published positions of one point, in
            // degrees, and is added to the position on the old datum.
            latitude += c.shift->wgsLat - c.shift->lat;
            longitude += c.shift->wgsLon - c.shift->lon;
        }
        EXPECT_LE(geodesy::PositionError(dialog.lat, dialog.lon, latitude, longitude), c.toleranceMetres)
            << dialog.lat << " " << dialog.lon;
    }
    // The log is cleared only before the test, so this covers all four accepted positions at once.
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

// An easting of 500000 lies on the zone's central meridian, 6 * zone - 183 degrees: zone 91 gives
// 363 and zone -31 gives -369. Northings count from 10,000,000 at the equator, so 20100000 is
// 10,100 km north of it, past the pole. The 1e300 does read as a number, so it is the position
// check that refuses it.
TEST_F(AMGEntryDlgTest, PositionsBeyondTheBoundsAreRefusedAndTheDialogStaysOpen)
{
    struct Case
    {
        const char* zone;
        const char* easting;
        const char* northing;
        const char* why;
    } cases[] = {
        {"91", "500000", "6000000", "longitude 363"},
        {"-31", "500000", "6000000", "longitude -369"},
        {"55", "500000", "-12000000", "latitude beyond the south pole"},
        {"55", "500000", "20100000", "latitude beyond the north pole"},
        {"55", "1e300", "6000000", "not a number"},
    };
    for (const Case& c : cases)
    {
        // Without this the message of the previous case would satisfy the check for this one.
        RecordingLog::Get().Clear();
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        Open(dialog, true);
        Type(dialog, c.zone, c.easting, c.northing);
        Press(dialog, wxID_OK);
        EXPECT_FALSE(AMGEntryDlg::IsValidPosition(dialog.lat, dialog.lon)) << c.why << ": " << dialog.lat << " "
                                                                           << dialog.lon;
        EXPECT_TRUE(dialog.IsShown()) << c.why;
        EXPECT_EQ(dialog.pointIndex, 0) << c.why;
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "Invalid AMG Coordinates.\n")) << c.why;
        // The fields stay as typed.
        EXPECT_EQ(dialog.zoneField->GetValue(), c.zone);
    }
}

TEST_F(AMGEntryDlgTest, AFieldThatDoesNotReadKeepsTheDialogOpenAndIsNamed)
{
    const struct
    {
        // A pointer to member lets the table name a field before there is a dialog; it is applied
        // to each case's own dialog below.
        wxTextCtrl* AMGEntryDlg::*field;
        const char* typed;
        const char* message;
    } cases[] = {
        {&AMGEntryDlg::eastingField, "", "Easting (m): a number"},
        {&AMGEntryDlg::eastingField, "273,741.3", "Easting (m): a number"},
        {&AMGEntryDlg::northingField, "5796x489.8", "Northing (m): a number"},
        {&AMGEntryDlg::zoneField, "55.5", "Zone: a whole number"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        Open(dialog, true);
        Type(dialog, "55", "273741.3", "5796489.8");
        // Puts a valid position in the dialog first. A press that went on with those old values
        // after a failed read would be accepted, and the checks below would show it.
        dialog.ComputeLatLon();
        ASSERT_TRUE(AMGEntryDlg::IsValidPosition(dialog.lat, dialog.lon));
        RecordingLog::Get().Clear();
        wxTextCtrl* field = dialog.*c.field;
        field->ChangeValue(wxEmptyString);
        // Types into the control itself, so the bad text arrives as a user would enter it. The
        // namespace is needed because the fixture's own Type hides this one.
        dialogtest::Type(field, c.typed);
        Press(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.pointIndex, 0);
        EXPECT_EQ(field->GetValue(), c.typed);
        // Exactly one record: the unreadable field is reported, and no message about invalid
        // coordinates follows it.
        ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
        // An unreadable field is logged as an error that names the field, while a position out of
        // bounds is logged as a plain message.
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message)) << RecordingLog::Get().Dump();
    }
}

TEST_F(AMGEntryDlgTest, TwoPointModeAcceptsTheSecondPointOrReportsFromItsButton)
{
    AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
    dialog.singleLocation = false;
    bool stayedOpen = false;
    wxTheApp->CallAfter([&] {
        Type(dialog, "91", "500000", "6000000");
        Press(dialog, static_cast<int>(AMGEntryDlg::ID_SET_POINT1));
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "Invalid AMG Coordinates.\n"));
        // Queued again so that the refused first press is fully handled before IsModal is read.
        // The same dialog must then accept a good position for the other point.
        wxTheApp->CallAfter([&] {
            stayedOpen = dialog.IsModal();
            Type(dialog, "56", "334000", "6252000");
            dialog.radioAMG66->SetValue(true);
            Press(dialog, static_cast<int>(AMGEntryDlg::ID_SET_POINT2));
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.pointIndex, 2);
    EXPECT_EQ(dialog.datum, DatumAMG66);
    // A thousandth of a degree of latitude is about 111 metres, so this is a rough check; the
    // datum test above is the precise one.
    EXPECT_NEAR(dialog.lat, -33.858, 0.001);
    EXPECT_NEAR(dialog.lon, 151.207, 0.001);
}

TEST_F(AMGEntryDlgTest, OkAcceptsEscCancelsAndF1AsksTheParentForHelp)
{
    {
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        dialog.singleLocation = true;
        wxTheApp->CallAfter([&] {
            SendKey(&dialog, WXK_F1, false);
            // A position that would be accepted, so that only Esc can be the reason why no point
            // is set.
            Type(dialog, "56", "334000", "6252000");
            SendKey(&dialog, WXK_ESCAPE, false);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dialog.pointIndex, 0);
        testenv::PumpEvents();
        EXPECT_EQ(parent->helpRequests, 1);
    }
    {
        AMGEntryDlg dialog(parent, -1, "Enter AMG Coordinates");
        dialog.singleLocation = true;
        wxTheApp->CallAfter([&] {
            Type(dialog, "56", "334000", "6252000");
            PressOK(dialog);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(dialog.pointIndex, 1);
        // No datum is chosen here, so this also shows that the default MGA94 is used for the
        // conversion. The tolerance of 1e-8 degrees is about a millimetre on the ground.
        EXPECT_NEAR(dialog.lat, geodesy::MgaReference[0].latitude, 1e-8);
        EXPECT_NEAR(dialog.lon, geodesy::MgaReference[0].longitude, 1e-8);
    }
}
