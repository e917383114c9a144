// The satellite selection dialog and the track settings dialog in real
// windows: filter, column sorts, Ctrl+A, the OK button state, the OK rules of
// the track dialog, "Reset Defaults", the colour button, F1 and Esc. The
// process runs in a time zone with daylight saving, to show that the
// dialogs' dates and times are UTC.
#include "CanvasHarness.h"
#include "DialogInput.h"
#include "Norad.h"
#include "PlainListWidths.h"
#include "RecordingLog.h"
#include "SamplePanel.h"
#include "SatSelectDlg.h"
#include "ScriptedValueChooser.h"
#include "TLETrackSetDlg.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace dialogtest;

namespace
{
// Sydney: ten hours ahead of UTC, eleven in summer (changes at 2021-04-03
// 16:00 UTC and 2020-10-03 16:00 UTC).
const bool sydneyTime = [] {
    // This runs while the program's static objects are set up, before main, so the tests already
    // see the zone. The 1 replaces a TZ that the environment may have set, tzset makes the C
    // library read it again, and the returned value only gives the constant something to hold.
    setenv("TZ", "Australia/Sydney", 1);
    tzset();
    return true;
}();

// Element sets with valid lines; epochs 2020-06-01 (day 153).
const TLEData Iss{"ISS (ZARYA)",
                  "1 25544U 98067A   20153.50000000 -.00002182  00000-0 -11606-4 0  2925",
                  "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};
// Differs from the set above in the case of its name and in the last letter of its designator, so
// filters and sorts have a near match to tell apart.
const TLEData IssLookalike{"Iss Lookalike",
                           "1 25545U 98067B   20153.45000000 -.00002182  00000-0 -11606-4 0  2920",
                           "2 25545  51.6416 240.0000 0006703 130.5360 200.0000 15.72000000563535"};
const TLEData Noaa{"NOAA 19",
                   "1 33591U 09005A   20153.25000000 -.00002182  00000-0  10000-3 0  2927",
                   "2 33591  99.1900 120.0000 0013000 200.0000 160.0000 14.12500000563532"};
const TLEData Zensat{"ZENSAT-1",
                     "1 43999U 19001A   20153.40000000 -.00002182  00000-0  20000-4 0  2926",
                     "2 43999  97.5000  60.0000 0010000  90.0000 270.0000 15.20000000563532"};

// The list in file order (as TLEList keeps it: sorted by name).
TLEList SampleList()
{
    // The file name is set as well, because the dialog has to hand it on with the selected sets.
    TLEList list;
    for (const TLEData& set : {Iss, IssLookalike, Noaa, Zensat})
        list.Add(set);
    list.fileName = "/data/sets/several.tle";
    return list;
}

// Gives each test a new parent window and its own copy of the four sets. The dialogs are local
// variables of the test bodies, so they are gone before TearDown destroys their parent; a dialog
// still alive then would be deleted as a child although it lives on the stack.
class SatSelectDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingLog::Get().Clear();
        parent = new HelpParent();
        source = SampleList();
    }
    void TearDown() override
    {
        // Destroy may leave the deletion of a top-level window to the event loop, so the events
        // are pumped to let it finish before the next test.
        parent->Destroy();
        testenv::PumpEvents();
    }
    // Shows the dialog without a modal loop; the init-dialog event runs.
    void Open(SatSelectDlg& dialog, bool single)
    {
        // The list and the selection mode have to be in place before Show, since showing the
        // dialog already fills it. The dialog gets a pointer to the fixture's list, not a list of
        // its own.
        dialog.sourceList = &source;
        dialog.singleSelection = single;
        dialog.Show();
        dialog.InitDialog();
        testenv::PumpEvents();
    }
    // The qualified call is needed: inside the class the plain name would find this member and not
    // the helper.
    void ClickColumn(SatSelectDlg& dialog, int column) { dialogtest::ClickColumn(dialog.listCtrl, column); }

    HelpParent* parent = nullptr;
    TLEList source;
};
} // namespace

TEST_F(SatSelectDlgTest, ListsEverySetInSourceOrderWithDesignations)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, true);
    EXPECT_EQ(dialog.GetTitle(), "Select Satellite:");
    EXPECT_EQ(Column(dialog.listCtrl, 0),
              (std::vector<wxString>{"ISS (ZARYA)", "Iss Lookalike", "NOAA 19", "ZENSAT-1"}));
    EXPECT_EQ(Column(dialog.listCtrl, 1),
              (std::vector<wxString>{"1998-067A", "1998-067B", "2009-005A", "2019-001A"}));
    wxListItem header;
    // GetColumn fills in just the parts named in the mask; without the text bit the header would
    // come back empty.
    header.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog.listCtrl->GetColumn(0, header));
    EXPECT_EQ(header.GetText(), "Satellite Name");
    ASSERT_TRUE(dialog.listCtrl->GetColumn(1, header));
    EXPECT_EQ(header.GetText(), "Designation");
    EXPECT_TRUE(dialog.listCtrl->HasFlag(wxLC_SINGLE_SEL));
}

TEST_F(SatSelectDlgTest, EveryShowingListsTheTwoColumnsOnce)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, true); // shown, which initialises it, and initialised again
    EXPECT_EQ(dialog.listCtrl->GetColumnCount(), 2);
    EXPECT_EQ(dialog.listCtrl->GetItemCount(), 4);
    EXPECT_EQ(Header(dialog.listCtrl, 1), "Designation");
    // Hiding and showing starts the set-up once more. Columns added without removing the old ones
    // would make the count 4 or more here.
    dialog.Hide();
    dialog.Show();
    EXPECT_EQ(dialog.listCtrl->GetColumnCount(), 2);
    EXPECT_EQ(Column(dialog.listCtrl, 1),
              (std::vector<wxString>{"1998-067A", "1998-067B", "2009-005A", "2019-001A"}));
}

TEST_F(SatSelectDlgTest, FilterMatchesUpperCasedTextAndRebuildsInSourceOrder)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    // SetValue sends a text event, so the list is filtered at once. The typed text is upper-cased
    // for the search, but the names are compared as they stand, and filterText keeps what was
    // typed.
    dialog.filterField->SetValue("iss");
    EXPECT_EQ(dialog.filterText, "iss");
    // "Iss Lookalike" does not hold "ISS".
    EXPECT_EQ(Column(dialog.listCtrl, 0), (std::vector<wxString>{"ISS (ZARYA)"}));
    // With no rows left nothing can be selected, so OK has to be disabled too.
    dialog.filterField->SetValue("nothing like it");
    EXPECT_EQ(dialog.listCtrl->GetItemCount(), 0);
    EXPECT_FALSE(OkEnabled(dialog));
}

TEST_F(SatSelectDlgTest, AChangeOfTheFilterDropsTheSort)
{
    // The sets go in with the latest launch first, so that source order and designation order
    // differ and the two can be told apart.
    source.clear();
    for (const TLEData& set : {Zensat, Noaa, Iss, IssLookalike})
        source.Add(set);
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    ClickColumn(dialog, 1);
    EXPECT_EQ(Column(dialog.listCtrl, 0),
              (std::vector<wxString>{"ISS (ZARYA)", "Iss Lookalike", "NOAA 19", "ZENSAT-1"}));
    // Three names hold a capital A; "Iss Lookalike" has none. The three come back in source order,
    // with NOAA 19 ahead of ISS (ZARYA), although the click before had put them the other way
    // round.
    dialog.filterField->SetValue("A");
    EXPECT_EQ(Column(dialog.listCtrl, 0),
              (std::vector<wxString>{"ZENSAT-1", "NOAA 19", "ISS (ZARYA)"}));
}

TEST_F(SatSelectDlgTest, ColumnClicksSortAscendingEveryTime)
{
    source.clear();
    // Names that differ only in case and accents, and designators of two
    // centuries.
    source.Add({"zeta", "1 00001U 19001A   20153.50000000", ""});
    source.Add({"\xc3\x89mile", "1 00002U 98067B   20153.50000000", ""});
    source.Add({"Beta", "1 00003U 98067A   20153.50000000", ""});
    source.Add({"alpha", "1 00004U 57001A   20153.50000000", ""});
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);

    // The second click on the same column must give the same order again, not the reverse.
    for (int click = 0; click < 2; ++click)
    {
        ClickColumn(dialog, 0);
        // Lower-cased names in byte order: the accented name after every
        // ASCII letter, not before them.
        EXPECT_EQ(Column(dialog.listCtrl, 0),
                  (std::vector<wxString>{"alpha", "Beta", "zeta", wxString::FromUTF8("\xc3\x89mile")}));
    }
    // The sort goes by the widened year: 1957 comes first and 2019 last, whereas the bare digits
    // 19, 57, 98 would put the newest launch at the top.
    for (int click = 0; click < 2; ++click)
    {
        ClickColumn(dialog, 1);
        EXPECT_EQ(Column(dialog.listCtrl, 1),
                  (std::vector<wxString>{"1957-001A", "1998-067A", "1998-067B", "2019-001A"}));
    }
    // Another column sorts nothing.
    ClickColumn(dialog, 2);
    // The order left by the last sort stays in place.
    EXPECT_EQ(Column(dialog.listCtrl, 1).front(), "1957-001A");
}

TEST(SatSelectDlgOrder, ComparisonsAreOrdinalOnUtf8Bytes)
{
    // Names are lower-cased before the comparison, so "ISS" is compared as "iss" and comes before
    // "noaa".
    EXPECT_LT(SatSelectDlg::CompareNameTexts("ISS", "noaa"), 0);
    EXPECT_EQ(SatSelectDlg::CompareNameTexts("ISS", "iss"), 0);
    // The accented letter starts with byte C3, which is above 7A, the byte of "z".
    EXPECT_GT(SatSelectDlg::CompareNameTexts(wxString::FromUTF8("\xc3\xa9"), "z"), 0);
    // A name that is the beginning of another sorts ahead of it.
    EXPECT_LT(SatSelectDlg::CompareNameTexts("iss", "iss (zarya)"), 0);
    EXPECT_LT(SatSelectDlg::CompareDesignationTexts("1998-067A", "2019-001A"), 0);
    EXPECT_LT(SatSelectDlg::CompareDesignationTexts("1998-067A", "1998-067B"), 0);
    // Designations keep their case.
    EXPECT_LT(SatSelectDlg::CompareDesignationTexts("1998-067B", "1998-067a"), 0);
}

TEST_F(SatSelectDlgTest, OkFollowsTheSelectionAndCopiesTheSelectedSets)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    EXPECT_FALSE(OkEnabled(dialog));
    // Rows 1 and 3 are Iss Lookalike and ZENSAT-1. Leaving row 2 out shows that the copy follows
    // the selection and not the range between its ends.
    dialog.listCtrl->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.listCtrl->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(OkEnabled(dialog));
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog.IsShown()); // accepted and closed
    // The sets are copied whole, with their element lines, and the list they go into takes over
    // the file name of the source.
    ASSERT_EQ(dialog.selectedSets.size(), 2u);
    EXPECT_EQ(dialog.selectedSets.front().line1, IssLookalike.line1);
    EXPECT_EQ(dialog.selectedSets.back().name, "ZENSAT-1");
    EXPECT_EQ(dialog.selectedSets.fileName, "/data/sets/several.tle");
}

TEST_F(SatSelectDlgTest, CtrlASelectsEveryRowUnlessSingleSelection)
{
    {
        SatSelectDlg dialog(parent, "Select Satellite:");
        Open(dialog, false);
        // Ctrl+A acts on the control that has the focus. With the focus in the filter field it
        // would select the text there instead of the rows.
        dialog.listCtrl->SetFocus();
        ClickColumn(dialog, 1);
        SendKey(&dialog, 'A', true);
        EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 4);
        Press(dialog, wxID_OK);
        ASSERT_EQ(dialog.selectedSets.size(), 4u);
        // In display order (by designation).
        EXPECT_EQ(dialog.selectedSets.back().name, "ZENSAT-1");
        EXPECT_EQ(std::next(dialog.selectedSets.begin(), 2)->name, "NOAA 19");
    }
    {
        SatSelectDlg dialog(parent, "Select Satellite:");
        Open(dialog, true);
        dialog.listCtrl->SetFocus();
        dialog.listCtrl->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // Row 2 was selected before the key, so a count of 1 and NOAA 19 afterwards show that
        // Ctrl+A neither added rows nor moved the selection.
        SendKey(&dialog, 'A', true);
        EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 1);
        Press(dialog, wxID_OK);
        ASSERT_EQ(dialog.selectedSets.size(), 1u);
        EXPECT_EQ(dialog.selectedSets.front().name, "NOAA 19");
    }
}

TEST_F(SatSelectDlgTest, CtrlAInTheFilterFieldSelectsItsText)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    // ChangeValue, unlike SetValue, sends no text event. The filter therefore does not run, which
    // is why the list still has its four rows at the end.
    dialog.filterField->ChangeValue("NOAA");
    dialog.filterField->SetFocus();
    testenv::PumpEvents();
    // Whether a window gets the focus is up to the window manager, so a refusal skips the test
    // instead of failing it.
    if (wxWindow::FindFocus() != dialog.filterField)
        GTEST_SKIP() << "the window manager did not give the field the focus";
    // Moving the caret to the end drops a selection that gaining the focus may have made; the
    // range 0 to 4 must come from the key alone.
    dialog.filterField->SetInsertionPointEnd();
    SendKey(&dialog, 'A', true);
    long from = 0;
    long to = 0;
    dialog.filterField->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 0);
    EXPECT_EQ(dialog.listCtrl->GetItemCount(), 4);
}

TEST_F(SatSelectDlgTest, DoubleClickEndsWithThatRowAndF1AsksTheParentForHelp)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    dialog.sourceList = &source;
    dialog.singleSelection = true;
    // ShowModal blocks until the dialog ends, so the input has to be queued first; it runs once
    // the modal loop handles events. Capturing by reference works because the dialog outlives that
    // loop.
    wxTheApp->CallAfter([&] {
        SendKey(&dialog, WXK_F1, false);
        // No row is selected beforehand: activating row 2 has to choose it and end the dialog with
        // OK in one step.
        Activate(dialog.listCtrl, 2);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(dialog.selectedSets.size(), 1u);
    EXPECT_EQ(dialog.selectedSets.front().name, "NOAA 19");
    // A help request still waiting in the event queue gets delivered before the count is read.
    testenv::PumpEvents();
    EXPECT_EQ(parent->helpRequests, 1);
}

TEST_F(SatSelectDlgTest, EscCancelsWithNothingSelected)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    dialog.sourceList = &source;
    wxTheApp->CallAfter([&] {
        // A row is selected before Esc, so the empty result shows that cancelling does not copy
        // the selection.
        dialog.listCtrl->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        SendKey(&dialog, WXK_ESCAPE, false);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog.selectedSets.empty());
}

TEST_F(SatSelectDlgTest, WithoutSourceListTheListIsEmptyAndOkDisabled)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    dialog.Show();
    dialog.InitDialog();
    EXPECT_EQ(dialog.listCtrl->GetItemCount(), 0);
    EXPECT_FALSE(OkEnabled(dialog));
    // Neither a sort nor an OK that gets past the disabled button may go wrong when there is no
    // list to read from.
    ClickColumn(dialog, 0);
    PressEvenIfDisabled(dialog, wxID_OK);
    EXPECT_TRUE(dialog.selectedSets.empty());
}

namespace
{
// One set of a catalogue of thousands, with what its name and designation
// sort by.
struct CatalogueSet
{
    TLEData set;
    int family; // lower-cased names: 0 "cosmos ...", 1 "oneweb-...", 2 "starlink-..."
    int number; // the name's number, four digits
    int launch; // the designation's place among all (1998-000A, 1998-000B, ...)
};

// 3,000 sets in scrambled order: a third "STARLINK-nnnn", a third
// "oneweb-nnnn" and a third COSMOS sets whose names come in pairs that
// differ only in case ("cosmos 0042" and "COSMOS 0042").
std::vector<CatalogueSet> LargeCatalogue()
{
    std::vector<CatalogueSet> sets;
    for (int i = 0; i < 3000; ++i)
    {
        // Each group of three sets shares k, from 0 to 999, and holds one set of each family: i =
        // 0 is STARLINK, i = 1 oneweb and i = 2 COSMOS.
        const int k = i / 3;
        CatalogueSet c;
        c.family = 2 - i % 3;
        // 919 has no factor in common with 1000, so the thousand values of k give a thousand
        // different numbers: 0, 919, 838 and so on. For COSMOS k / 2 is the same for two
        // neighbours, so k = 2 and k = 3 both get 307 and form a pair.
        c.number = c.family == 0 ? (k / 2 * 307) % 500 : (k * 919) % 1000;
        // 4099 has no factor in common with 3000 either, so each launch value from 0 to 2999 turns
        // up exactly once and no two designations are equal.
        c.launch = (i * 4099) % 3000;
        if (c.family == 2)
            c.set.name = wxString::Format("STARLINK-%04d", c.number);
        else if (c.family == 1)
            c.set.name = wxString::Format("oneweb-%04d", c.number);
        else
            c.set.name = wxString::Format(k % 2 ? "COSMOS %04d" : "cosmos %04d", c.number);
        // The launch value is split into a three-digit number and a letter, so text order equals
        // number order. For i = 1 it is 1099, which is 42 times 26 plus 7 and gives 98042H, shown
        // as 1998-042H.
        c.set.line1 = wxString::Format("1 %05dU 98%03d%c   20153.50000000", 10000 + i, c.launch / 26,
                                       static_cast<char>('A' + c.launch % 26));
        sets.push_back(c);
    }
    return sets;
}

std::vector<wxString> Names(const std::vector<CatalogueSet>& sets)
{
    std::vector<wxString> names;
    for (const CatalogueSet& c : sets)
        names.push_back(c.set.name);
    return names;
}

// The sets in the order of a name sort after the given order: by family,
// then number; names equal but for case keep their order.
std::vector<CatalogueSet> ByName(std::vector<CatalogueSet> sets)
{
    // The vector comes in by value, so the caller's order is untouched. Feeding it the result of
    // ByDesignation models a click on one column followed by a click on the other, which is where
    // the stable sort matters.
    std::stable_sort(sets.begin(), sets.end(), [](const CatalogueSet& a, const CatalogueSet& b) {
        return a.family != b.family ? a.family < b.family : a.number < b.number;
    });
    return sets;
}

// Launch values are unique, so the result does not depend on the order the sets come in.
std::vector<CatalogueSet> ByDesignation(std::vector<CatalogueSet> sets)
{
    std::stable_sort(sets.begin(), sets.end(),
                     [](const CatalogueSet& a, const CatalogueSet& b) { return a.launch < b.launch; });
    return sets;
}

// Writes a picture of a shown dialog to look at.
void SaveScreenshot(wxDialog& dialog, const wxString& name)
{
    EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, name).empty()) << name;
}

std::vector<wxString> SelectedNames(wxListCtrl* list)
{
    std::vector<wxString> names;
    // GetNextItem searches after the given row, so -1 starts at the top, and it returns -1 when
    // there are no more. The names therefore come out in display order.
    for (long row = -1; (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        names.push_back(list->GetItemText(row, 0));
    return names;
}

// Swaps the four sets for the large catalogue and keeps that catalogue at hand. Without a filter
// or a sort, row n of the list is catalogue[n], which the tests use to name the set behind a row.
class LargeSatSelectDlgTest : public SatSelectDlgTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first: it creates the parent and fills the source with the
        // four sets that are cleared right after.
        SatSelectDlgTest::SetUp();
        catalogue = LargeCatalogue();
        source.clear();
        for (const CatalogueSet& c : catalogue)
            source.Add(c.set);
    }
    // The set of that name (every name is a different text).
    const TLEData& SetNamed(const wxString& name) const
    {
        for (const CatalogueSet& c : catalogue)
        {
            if (c.set.name == name)
                return c.set;
        }
        // Records the failure but goes on, because a function that returns a reference has to
        // return something; the first set only fills that place.
        ADD_FAILURE() << "no set named " << name;
        return catalogue.front().set;
    }
    std::vector<CatalogueSet> catalogue;
};
} // namespace

TEST_F(LargeSatSelectDlgTest, ThousandsOfSetsShowTheExpectedRowsAfterAFilterAndEachSort)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    EXPECT_TRUE(dialog.listCtrl->HasFlag(wxLC_VIRTUAL));
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(catalogue));
    SaveScreenshot(dialog, "satellite-dialog-thousands");

    std::vector<CatalogueSet> starlink;
    for (const CatalogueSet& c : catalogue)
    {
        if (c.family == 2)
            starlink.push_back(c);
    }
    // "star" is searched as "STAR", which just the thousand STARLINK names hold.
    dialog.filterField->SetValue("star");
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(starlink));
    // The second click overrides the first completely here, because no two STARLINK sets share a
    // number.
    ClickColumn(dialog, 1);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(ByDesignation(starlink)));
    ClickColumn(dialog, 0);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(ByName(starlink)));

    // Without the filter every set comes back in source order; the sorts
    // then order all of them, and the COSMOS names equal but for case keep
    // the order of the sort before.
    dialog.filterField->SetValue("");
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(catalogue));
    ClickColumn(dialog, 1);
    // Kept for the next step, since the sort by name starts from this order and not from the
    // source order.
    const std::vector<CatalogueSet> byDesignation = ByDesignation(catalogue);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(byDesignation));
    ClickColumn(dialog, 0);
    const std::vector<CatalogueSet> byName = ByName(byDesignation);
    EXPECT_EQ(Column(dialog.listCtrl, 0), Names(byName));
    // The second column is compared as well, to show that name and designation in a row still
    // belong to the same set after the sorts.
    std::vector<wxString> designations;
    for (const CatalogueSet& c : byName)
        designations.push_back(TLEList::DesignationText(c.set));
    EXPECT_EQ(Column(dialog.listCtrl, 1), designations);
    SaveScreenshot(dialog, "satellite-dialog-thousands-by-name");
}

TEST_F(LargeSatSelectDlgTest, ASortKeepsTheSelectedSetsAndAFilterChangeDropsThem)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, false);
    // The rows are selected out of order on purpose; what comes back has to follow the display,
    // not the order of selecting.
    for (long row : {2000L, 5L, 1234L})
        dialog.listCtrl->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Focus and selection are separate states, so a sort has to carry both to the new rows.
    dialog.listCtrl->SetItemState(1234, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    const wxString focusedName = catalogue[1234].set.name;

    ClickColumn(dialog, 1);
    // In the new display order.
    std::vector<wxString> expected;
    // Walking the sorted catalogue and keeping the three chosen names gives them in the order the
    // list should now show.
    for (const CatalogueSet& c : ByDesignation(catalogue))
    {
        if (c.set.name == catalogue[5].set.name || c.set.name == catalogue[1234].set.name ||
            c.set.name == catalogue[2000].set.name)
            expected.push_back(c.set.name);
    }
    // Three matches confirm that the chosen names are unique; otherwise the comparison below would
    // prove little.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(SelectedNames(dialog.listCtrl), expected);
    const long focused = dialog.listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    EXPECT_EQ(dialog.listCtrl->GetItemText(focused, 0), focusedName);
    ClickColumn(dialog, 0);
    EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 3);

    // A change of the filter drops the selection, as it drops every row.
    dialog.filterField->SetValue("o");
    EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 0);
    EXPECT_FALSE(OkEnabled(dialog));
    dialog.filterField->SetValue("");
    EXPECT_EQ(dialog.listCtrl->GetSelectedItemCount(), 0);

    // OK hands back the sets selected before a sort, in the order it gives.
    dialog.listCtrl->SetItemState(7, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.listCtrl->SetItemState(8, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ClickColumn(dialog, 0);
    // The pointers go through SetNamed into the fixture's catalogue, because the sorted copy
    // walked by the loop is gone when the loop ends.
    std::vector<const TLEData*> picked;
    for (const CatalogueSet& c : ByName(catalogue))
    {
        if (c.set.name == catalogue[7].set.name || c.set.name == catalogue[8].set.name)
            picked.push_back(&SetNamed(c.set.name));
    }
    Press(dialog, wxID_OK);
    ASSERT_EQ(dialog.selectedSets.size(), 2u);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(dialog.selectedSets.front().name, picked[0]->name);
    EXPECT_EQ(dialog.selectedSets.front().line1, picked[0]->line1);
    EXPECT_EQ(dialog.selectedSets.back().line1, picked[1]->line1);
}

TEST_F(LargeSatSelectDlgTest, ColumnWidthsAreThoseOfAPlainListOfEveryRow)
{
    // Names and designations whose widths single letters do not give: pair
    // kerning, ligatures, combining marks, right-to-left and CJK text.
    const char* const names[] = {"AVAVAV TYTYTY WAVE.", "ffiffiffiffiffiffi",
                                 "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81" "e\xcc\x81",
                                 "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd8\xa7\xd9\x84\xd8\xb9",
                                 "\xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd \xe5\x8d\x83\xe4\xbb\xa3"};
    // Pieces of one to three letters. W and M are wide in proportional fonts, so the widest
    // designation need not be the one with the most letters.
    const char* const pieces[] = {"WW", "MW", "WMW", "A"};
    struct Case
    {
        const char* name; // added to the catalogue, or none
        const char* piece;
    };
    std::vector<Case> cases;
    for (const char* name : names)
        cases.push_back({name, "A"});
    for (const char* piece : pieces)
        cases.push_back({nullptr, piece});
    for (const Case& c : cases)
    {
        // Each case works on its own copy, so exactly one extra set stands among the 3,000 and
        // decides the width or not.
        TLEList list = source;
        TLEData extra;
        extra.name = c.name ? wxString::FromUTF8(c.name) : wxString("EXTRA");
        // The piece is padded to three characters, which keeps the epoch in its fixed column
        // whatever the length.
        extra.line1 = wxString::Format("1 99999U 98099%-3s 20153.50000000", c.piece);
        list.Add(extra);
        SatSelectDlg dialog(parent, "Select Satellite:");
        dialog.sourceList = &list;
        dialog.Show();
        // The widths of the dialog's virtual list must match those PlainListWidths gives for the
        // same rows. A width estimated letter by letter would miss kerning and joined letters.
        EXPECT_EQ(ColumnWidths(dialog.listCtrl), PlainListWidths(dialog.listCtrl)) << extra.name << " " << c.piece;
    }
}

TEST_F(LargeSatSelectDlgTest, InSingleSelectionTheSelectedSetStaysSelectedThroughSorts)
{
    SatSelectDlg dialog(parent, "Select Satellite:");
    Open(dialog, true);
    // The third argument is the mask of states to change and the second their new values, so both
    // have to name the two states.
    dialog.listCtrl->SetItemState(42, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The last click returns to the first column, so the selection is also tested on an order it
    // has been through before.
    for (int column : {1, 0, 1})
    {
        ClickColumn(dialog, column);
        EXPECT_EQ(SelectedNames(dialog.listCtrl), (std::vector<wxString>{catalogue[42].set.name})) << column;
    }
    Press(dialog, wxID_OK);
    ASSERT_EQ(dialog.selectedSets.size(), 1u);
    EXPECT_EQ(dialog.selectedSets.front().line1, catalogue[42].set.line1);
}

// ---------------------------------------------------------------------------
// Track settings dialog
// ---------------------------------------------------------------------------

namespace
{
// The dialog under the title the main window gives it.
class TestTrackDlg : public TLETrackSetDlg
{
public:
    explicit TestTrackDlg(wxWindow* parent) : TLETrackSetDlg(parent, -1, "TLE Orbit Track Settings") {}
};

wxDateTime Utc(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    // The whole seconds go through the dialog's own conversion; the milliseconds are added
    // afterwards, as FromUTCFields is given none.
    return TLETrackSetDlg::FromUTCFields(year, month, day, hour, minute, second) +
           wxTimeSpan::Milliseconds(ms);
}

// Day 153 of the leap year 2020 is 1 June and the fraction .5 is noon, so this is 2020-06-01 12:00
// UTC. EXPECT is used because ASSERT cannot stand in a function that returns a value.
wxDateTime IssEpoch()
{
    Norad norad;
    EXPECT_TRUE(norad.SetTLE(Iss));
    return norad.GetEpoch();
}

// Opens the track dialog with known values under a new parent. As above, the dialogs are locals
// that end before TearDown destroys the parent.
class TrackDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingLog::Get().Clear();
        parent = new HelpParent();
    }
    void TearDown() override
    {
        parent->Destroy();
        testenv::PumpEvents();
    }
    // Filled as the main window fills it, then shown without a modal loop.
    void Open(TestTrackDlg& dialog, const TLEData& set, const wxDateTime& start)
    {
        // The members are set before Show, because setting up the dialog reads them into the
        // controls. The current colour, blue, differs from the default red, so a reset can be
        // seen.
        dialog.tleData = set;
        dialog.tleFileName = "several.tle";
        dialog.startTime = start;
        dialog.lengthHours = 24;
        dialog.lengthMinutes = 0;
        dialog.labelMinutes = 1;
        dialog.labelSeconds = 0;
        dialog.trackColour = wxColour(0, 0, 255);
        dialog.lineWidth = 3.0f;
        dialog.defaultColour = wxColour(255, 0, 0);
        dialog.defaultLabelMinutes = 1;
        dialog.Show();
        dialog.InitDialog();
        testenv::PumpEvents();
    }
    // The values are passed as text, so that a test can also type something that is not a number.
    static void SetFields(TestTrackDlg& dialog, const char* hours, const char* minutes,
                          const char* labelMinutes, const char* labelSeconds)
    {
        dialog.lengthHoursField->SetValue(hours);
        dialog.lengthMinutesField->SetValue(minutes);
        dialog.labelMinutesField->SetValue(labelMinutes);
        dialog.labelSecondsField->SetValue(labelSeconds);
    }

    HelpParent* parent = nullptr;
};
} // namespace

TEST(TrackDlgTimes, UtcFieldsAndEpochTextIgnoreTheLocalZone)
{
    // Read as Sydney time, ten hours ahead, the same fields would give -36000000 milliseconds
    // instead of 0.
    EXPECT_EQ(Utc(1970, 1, 1, 0, 0, 0).GetValue(), 0);
    EXPECT_EQ(Utc(2020, 3, 1, 12, 34, 56).Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC),
              "2020-03-01 12:34:56");
    // The milliseconds are padded to three digits: 78 appears as .078, where .78 would mean 780.
    EXPECT_EQ(TLETrackSetDlg::EpochText(Utc(2020, 3, 1, 12, 34, 56, 78)), "2020-03-01 12:34:56.078");
    EXPECT_EQ(TLETrackSetDlg::EpochText(Utc(2020, 10, 3, 16, 0, 0, 5)), "2020-10-03 16:00:00.005");
    // One hour across the change to daylight saving is one hour.
    EXPECT_EQ((Utc(2020, 10, 3, 16, 30, 0) - Utc(2020, 10, 3, 15, 30, 0)).GetMinutes(), 60);
}

TEST_F(TrackDlgTest, ShowsTheFactsAndMovesAStartBeforeTheEpochToIt)
{
    TestTrackDlg dialog(parent);
    // The start, 1 May, lies before the epoch of 1 June 12:00, so opening the dialog has to move
    // it to the epoch.
    Open(dialog, Iss, Utc(2020, 5, 1, 0, 0, 0));
    EXPECT_EQ(dialog.fileField->GetValue(), "several.tle");
    EXPECT_EQ(dialog.satelliteField->GetValue(), "ISS (ZARYA)");
    EXPECT_EQ(dialog.numberField->GetValue(), "25544");
    EXPECT_EQ(dialog.designationField->GetValue(), "1998-067A");
    EXPECT_EQ(dialog.epochField->GetValue(), "2020-06-01 12:00:00.000");
    EXPECT_EQ(dialog.startTime, IssEpoch());
    EXPECT_EQ(dialog.lengthHoursField->GetValue(), "24");
    EXPECT_EQ(dialog.widthSpin->GetValue(), 3);
    EXPECT_EQ(dialog.colourSample->GetBackgroundColour(), wxColour(0, 0, 255));

    // The pickers hold the UTC fields, the calendar starts on the epoch's day.
    const wxDateTime date = dialog.datePicker->GetValue();
    EXPECT_EQ(date.GetYear(), 2020);
    EXPECT_EQ(date.GetMonth(), wxDateTime::Jun);
    EXPECT_EQ(date.GetDay(), 1);
    int h = 0, m = 0, s = 0;
    dialog.timePicker->GetTime(&h, &m, &s);
    // In Sydney the epoch falls at 22:00, so 12 shows that the picker holds the UTC hour.
    EXPECT_EQ(h, 12);
    wxDateTime lower;
    wxDateTime upper;
    // Only the earliest date is bounded; an invalid upper date means that there is no latest one.
    ASSERT_TRUE(dialog.datePicker->GetRange(&lower, &upper));
    EXPECT_EQ(lower.GetDay(), 1);
    EXPECT_EQ(lower.GetMonth(), wxDateTime::Jun);
    EXPECT_FALSE(upper.IsValid());

    // The time of day is not bounded: earlier on the epoch's day is taken.
    dialog.timePicker->SetTime(3, 4, 5);
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog.IsShown()); // accepted and closed
    EXPECT_EQ(dialog.startTime, Utc(2020, 6, 1, 3, 4, 5));
}

TEST_F(TrackDlgTest, TheNumberAndDesignationFieldsShowTheirWholeText)
{
    // The longest designation there is: a piece of three letters (letters
    // and blanks count alike in the check digit).
    TLEData set = Iss;
    wxString line1 = set.line1;
    // Positions 14 to 16, counted from 0, hold the piece letters of the designator. Replacing
    // three characters with three keeps the other columns in place.
    set.line1 = line1.replace(14, 3, "ABC");
    TestTrackDlg dialog(parent);
    Open(dialog, set, IssEpoch());
    ASSERT_EQ(dialog.designationField->GetValue(), "1998-067ABC");
    for (wxTextCtrl* field : {dialog.numberField, dialog.designationField})
    {
        SCOPED_TRACE(field->GetValue().utf8_string());
        // GetSizeFromText gives the size the control needs for a text, borders included, so a
        // narrower field would cut the text off.
        EXPECT_GE(field->GetSize().GetWidth(), field->GetSizeFromText(field->GetValue()).GetWidth());
    }
    // A picture of the dialog on the screen, to look at.
    EXPECT_FALSE(canvastest::SaveWindowPng(&dialog, "track-dialog-facts").empty());
}

TEST_F(TrackDlgTest, StartsAcrossDaylightSavingChangesComeBackUnchanged)
{
    // 15:30 UTC is 01:30 standard time, 16:30 UTC 03:30 summer time (and
    // the other way round in April); the local date is already the next day.
    for (const wxDateTime& start : {Utc(2020, 10, 3, 15, 30, 0), Utc(2020, 10, 3, 16, 30, 0),
                                    Utc(2021, 4, 3, 15, 30, 0), Utc(2021, 4, 3, 16, 30, 0),
                                    Utc(2020, 12, 31, 23, 59, 59)})
    {
        TestTrackDlg dialog(parent);
        Open(dialog, Iss, start);
        const wxDateTime date = dialog.datePicker->GetValue();
        // The picker's day is read as a local date and compared with the UTC day. For 3 October
        // 15:30 UTC a conversion to Sydney time would show the 4th.
        EXPECT_EQ(date.GetDay(), start.GetDay(wxDateTime::UTC));
        // OK builds the start time again from the two pickers, so this checks the way there and
        // back.
        Press(dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsShown()); // accepted and closed
        EXPECT_EQ(dialog.startTime, start) << start.FormatISOCombined();
    }
}

TEST_F(TrackDlgTest, OkRulesForLengthAndLabelStep)
{
    // The value hoursAfter is what lengthHours holds after OK, for refused input too. A readable
    // length is taken before the label step is checked, so a bad label step still changes it; a
    // field that cannot be read leaves the 24 from Open.
    struct Case
    {
        const char* hours;
        const char* minutes;
        const char* labelMinutes;
        const char* labelSeconds;
        const char* message; // nullptr: accepted
        int hoursAfter;
    };
    // Hours above 24 end up as 24, as the rows with 30 and 25 show. The limit of 31 days is 44640
    // minutes: 24 hours are 1440, and 43200 more reach it exactly, while 43201 go one over. A
    // label step as long as the track, 30 minutes each, is still accepted. When both settings are
    // zero, the length is the one reported.
    const Case cases[] = {
        {"30", "15", "1", "0", nullptr, 24},
        {"0", "30", "1", "0", nullptr, 0},
        {"0", "0", "1", "0", "Invalid track length settings.", 0},
        {"1", "0", "0", "30", nullptr, 1},
        {"1", "0", "0", "0", "Invalid label step settings.", 1},
        {"0", "0", "0", "0", "Invalid track length settings.", 0},
        {"30", "0", "0", "0", "Invalid label step settings.", 24},
        {"25", "30", "1", "0", nullptr, 24},
        // At most 31 days in all.
        {"24", "43200", "1", "0", nullptr, 24},
        {"24", "43201", "1", "0", "Invalid track length settings.", 24},
        // A label step longer than the window.
        {"0", "30", "30", "0", nullptr, 0},
        {"0", "30", "30", "1", "Invalid label step settings.", 0},
        // A field that does not read is named; nothing is taken.
        {"2x4", "0", "1", "0", "Track Length (hours): a whole number from 0 up", 24},
        {"1", "0", "-1", "0", "Label Step (minutes): a whole number from 0 up", 24},
        {"1", "1.5", "1", "0", "Track Length (minutes): a whole number from 0 up", 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s h %s min, label %s min %s s", c.hours, c.minutes,
                                      c.labelMinutes, c.labelSeconds).ToStdString());
        // Cleared for each case, since the number of records is checked and a message from the
        // case before would count.
        RecordingLog::Get().Clear();
        TestTrackDlg dialog(parent);
        Open(dialog, Iss, IssEpoch());
        SetFields(dialog, c.hours, c.minutes, c.labelMinutes, c.labelSeconds);
        Press(dialog, wxID_OK);
        EXPECT_EQ(dialog.lengthHours, c.hoursAfter);
        if (c.message)
        {
            EXPECT_TRUE(dialog.IsShown());
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.message)) << RecordingLog::Get().Dump();
            // Exactly one message: the checks stop at the first rule that is broken.
            EXPECT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
            // The field still shows what was typed.
            EXPECT_EQ(dialog.lengthHoursField->GetValue(), c.hours);
        }
        else
        {
            EXPECT_FALSE(dialog.IsShown());
            EXPECT_FALSE(dialog.IsShown()); // accepted and closed
            EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
        }
    }
}

TEST_F(TrackDlgTest, LineWidthIsCutToAWholeNumber)
{
    TestTrackDlg dialog(parent);
    // Filled by hand instead of with Open, which would set the width to 3.
    dialog.tleData = Iss;
    dialog.startTime = IssEpoch();
    dialog.lineWidth = 2.7f;
    dialog.Show();
    dialog.InitDialog();
    // The fraction is dropped, not rounded: 2.7 becomes 2 and not 3. OK then writes the whole
    // number back, so the width changes even if nobody touches the control.
    EXPECT_EQ(dialog.widthSpin->GetValue(), 2);
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog.IsShown()); // accepted and closed
    EXPECT_FLOAT_EQ(dialog.lineWidth, 2.0f);
}

TEST_F(TrackDlgTest, ResetDefaultsRestoresTheMainWindowsDefaults)
{
    TestTrackDlg dialog(parent);
    // The start is put after the epoch and the fields below get values other than the defaults, so
    // that each item restored by the reset shows a change.
    Open(dialog, Iss, Utc(2020, 6, 3, 0, 0, 0));
    SetFields(dialog, "5", "30", "7", "15");
    dialog.widthSpin->SetValue(6);
    // The reset button has the id wxID_APPLY. It leaves the dialog open but changes startTime and
    // trackColour at once, without waiting for OK.
    Press(dialog, wxID_APPLY);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.startTime, IssEpoch());
    EXPECT_EQ(dialog.lengthHoursField->GetValue(), "24");
    EXPECT_EQ(dialog.lengthMinutesField->GetValue(), "0");
    EXPECT_EQ(dialog.labelMinutesField->GetValue(), "1");
    EXPECT_EQ(dialog.labelSecondsField->GetValue(), "0");
    // Open gave a width of 3 and the test sets 6, so the 2 comes from neither: it is the dialog's
    // own default.
    EXPECT_EQ(dialog.widthSpin->GetValue(), 2);
    EXPECT_EQ(dialog.trackColour, wxColour(255, 0, 0));
    EXPECT_EQ(dialog.colourSample->GetBackgroundColour(), wxColour(255, 0, 0));
    int h = 0, m = 0, s = 0;
    dialog.timePicker->GetTime(&h, &m, &s);
    EXPECT_EQ(h, 12);
}

TEST_F(TrackDlgTest, ResetDefaultsWithADamagedSetChangesOnlyWidthAndColour)
{
    TLEData damaged = Iss;
    wxString line2 = damaged.line2;
    // Index 68 is the last character of the line, its check digit. Changing it from 7 to 0 makes
    // the set invalid while the rest still looks right.
    line2[68] = line2[68] == '0' ? '1' : '0';
    damaged.line2 = line2;
    TestTrackDlg dialog(parent);
    const wxDateTime start = wxDateTime::UNow() + wxTimeSpan::Days(2);
    Open(dialog, damaged, start);
    // The facts come from reading the set, so an invalid one leaves them empty and there is no
    // epoch for the reset to return to.
    EXPECT_TRUE(dialog.satelliteField->GetValue().empty());
    EXPECT_TRUE(dialog.epochField->GetValue().empty());
    SetFields(dialog, "5", "30", "7", "15");
    Press(dialog, wxID_APPLY);
    // The length and label fields keep what was typed, while width and colour below are reset even
    // so.
    EXPECT_EQ(dialog.lengthHoursField->GetValue(), "5");
    EXPECT_EQ(dialog.labelSecondsField->GetValue(), "15");
    EXPECT_EQ(dialog.widthSpin->GetValue(), 2);
    EXPECT_EQ(dialog.trackColour, wxColour(255, 0, 0));
    // UNow carries milliseconds that the time picker cannot hold, so both values are cut to whole
    // seconds before they are compared.
    EXPECT_EQ(dialog.startTime.GetValue() / 1000, start.GetValue() / 1000);
}

TEST_F(TrackDlgTest, ColourButtonTakesTheChosenColourOnlyOnOk)
{
    TestTrackDlg dialog(parent);
    Open(dialog, Iss, IssEpoch());
    ScriptedColourChooser colours;
    // The answers are used in order: the first press is cancelled, the second gets magenta.
    colours.AnswerCancel();
    colours.AnswerOK(wxColour(255, 0, 255));
    // Declared after the chooser it is given, so it is destroyed first and never outlasts it.
    ScopedColourChooser use(colours);
    Press(dialog, static_cast<int>(TLETrackSetDlg::ID_COLOUR));
    ASSERT_EQ(colours.Starts().size(), 1u);
    // The chooser has to open on the current track colour, blue, and belong to the dialog, not to
    // the main window.
    EXPECT_EQ(colours.Starts()[0], wxColour(0, 0, 255));
    EXPECT_EQ(colours.Parents()[0], &dialog);
    EXPECT_EQ(dialog.trackColour, wxColour(0, 0, 255));
    EXPECT_EQ(dialog.colourSample->GetBackgroundColour(), wxColour(0, 0, 255));
    Press(dialog, static_cast<int>(TLETrackSetDlg::ID_COLOUR));
    // Nothing pending means that the second press really asked the chooser again.
    EXPECT_EQ(colours.Pending(), 0u);
    EXPECT_EQ(dialog.trackColour, wxColour(255, 0, 255));
    EXPECT_EQ(dialog.colourSample->GetBackgroundColour(), wxColour(255, 0, 255));
}

TEST_F(TrackDlgTest, F1AsksTheParentForHelpAndEscCancels)
{
    TestTrackDlg dialog(parent);
    dialog.tleData = Iss;
    // The inner call is queued only while the outer one runs, so Esc comes after F1 has been sent.
    // The check between them shows that F1 leaves the dialog open, and without Esc ShowModal would
    // not return.
    wxTheApp->CallAfter([&] {
        SendKey(&dialog, WXK_F1, false);
        wxTheApp->CallAfter([&] {
            EXPECT_TRUE(dialog.IsShown());
            SendKey(&dialog, WXK_ESCAPE, false);
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    testenv::PumpEvents();
    EXPECT_EQ(parent->helpRequests, 1);
}
