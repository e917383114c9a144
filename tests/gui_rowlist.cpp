// The virtual report list of the list dialogs in a real window: the widest
// of many texts found without measuring each, for texts whose layout
// kerns, joins ligatures, stacks combining marks, runs right to left or
// mixes scripts; the column widths against the autosize of a plain list of
// the same texts; rows, sorts and the selection.
#include "PlainListWidths.h"
#include "RowListCtrl.h"
#include "TestEnv.h"
#include "WidestTexts.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace dialogtest;

namespace
{
// Texts made of pieces drawn from one family, repeatably.
class TextMaker
{
public:
    explicit TextMaker(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}
    // count texts of 1 to most pieces each.
    std::vector<wxString> Make(size_t count, unsigned most)
    {
        std::vector<wxString> texts;
        for (size_t i = 0; i < count; ++i)
        {
            std::string text;
            const unsigned n = 1 + Next(most);
            for (unsigned k = 0; k < n; ++k)
                text += m_pieces[Next(static_cast<unsigned>(m_pieces.size()))];
            texts.push_back(wxString::FromUTF8(text));
        }
        return texts;
    }

private:
    unsigned Next(unsigned range)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % range;
    }
    std::vector<std::string> m_pieces;
    unsigned m_state = 7u;
};

struct Family
{
    const char* what;
    std::vector<std::string> pieces;
    unsigned most; // pieces per text
};

// Families whose widths an estimate from single letters would get wrong.
const std::vector<Family>& Families()
{
    static const std::vector<Family> families = {
        {"pair kerning", {"A", "V", "T", "Y", "W", "o", "a", ".", ",", "L", "'", "y", "j"}, 24},
        {"ligatures", {"f", "i", "l", "t", "ff", "fi", "fl", "ffi", "ffl", "o"}, 16},
        {"digits and capitals", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", "A", "B", "W", "M", "I"}, 12},
        {"accented letters", {"\xc3\xa9", "\xc3\xbc", "\xc3\x85", "\xc5\x81", "\xc3\xb8", "e", "u", "A", " "}, 20},
        {"combining marks", {"e\xcc\x81", "a\xcc\x88", "o", "n\xcc\x83", "i", "\xcc\xa3"}, 16},
        {"right to left", {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", " ", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "ab", "1"}, 8},
        {"mixed scripts", {"\xe6\x9d\xb1\xe4\xba\xac", "Tokyo", " ", "\xec\x84\x9c\xec\x9a\xb8",
                           "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa", "\xd0\x96", "\t"}, 8},
    };
    return families;
}

class RowListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(600, 400));
        list = new RowListCtrl(frame, wxID_ANY, wxLC_REPORT, "listCtrl",
                               [this](size_t position, long column) { return cells[column][position]; });
        list->InsertColumn(0, "Name");
        list->InsertColumn(1, "Other");
        frame->Show();
        testenv::PumpEvents();
    }
    void TearDown() override
    {
        frame->Destroy();
        testenv::PumpEvents();
    }
    // Shows the texts as the rows' first column, in their order; the second
    // column holds them reversed.
    void Show(const std::vector<wxString>& texts)
    {
        cells[0] = texts;
        cells[1].assign(texts.rbegin(), texts.rend());
        std::vector<size_t> positions(texts.size());
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = i;
        list->ShowPositions(positions);
    }

    wxFrame* frame = nullptr;
    RowListCtrl* list = nullptr;
    std::vector<wxString> cells[2];
};
} // namespace

TEST_F(RowListTest, TheWidestTextIsTheWidestMeasuredWhole)
{
    for (const Family& family : Families())
    {
        const std::vector<wxString> texts = TextMaker(family.pieces).Make(3000, family.most);
        WidestTexts widest(list);
        int most = 0;
        for (const wxString& text : texts)
            most = std::max(most, widest.Measure(text));
        EXPECT_EQ(widest.Measure(widest.Among(texts)), most) << family.what;
    }
    EXPECT_EQ(WidestTexts(list).Among({}), wxString());
}

TEST_F(RowListTest, ColumnWidthsAreThoseOfAPlainListHoldingEveryRow)
{
    for (const Family& family : Families())
    {
        Show(TextMaker(family.pieces).Make(2000, family.most));
        list->FitColumnWidths();
        EXPECT_EQ(ColumnWidths(list), PlainListWidths(list)) << family.what;
    }
    // Headers wider than every cell, and no rows at all.
    Show({"a", "b"});
    list->FitColumnWidths();
    EXPECT_EQ(ColumnWidths(list), PlainListWidths(list));
    Show({});
    list->FitColumnWidths();
    EXPECT_EQ(ColumnWidths(list), PlainListWidths(list));
}

TEST_F(RowListTest, KeptColumnTextsServeOnlyWhenEveryPositionIsShownInOrder)
{
    // The widest text of each column sits at position 3; the kept texts are
    // the cells, so that a width from them is right only where every
    // position is shown.
    const std::vector<wxString> texts = {"ab", "WWW", "abc", "WWWWWWWWWWWWWWWW", "b"};
    Show(texts);
    int asked = 0;
    list->SetColumnTexts(
        [&](long column)
        {
            ++asked;
            return &cells[column];
        });
    struct Case
    {
        const char* what;
        std::vector<size_t> positions;
    };
    const Case cases[] = {
        {"every position in order", {0, 1, 2, 3, 4}},
        {"the widest not shown", {0, 1, 2, 4}},
        {"the first positions only", {0, 1, 2}},
        {"every position, reordered", {4, 3, 2, 1, 0}},
        {"a position twice", {0, 1, 1, 2, 4}},
        {"no rows", {}},
    };
    for (const Case& c : cases)
    {
        list->ShowPositions(c.positions);
        list->FitColumnWidths();
        EXPECT_EQ(ColumnWidths(list), PlainListWidths(list)) << c.what;
    }
    EXPECT_GT(asked, 0);
    // A column whose texts are not kept is asked for cell by cell.
    list->SetColumnTexts([&](long column) { return column == 0 ? &cells[0] : nullptr; });
    list->ShowPositions({0, 1, 2, 3, 4});
    list->FitColumnWidths();
    EXPECT_EQ(ColumnWidths(list), PlainListWidths(list));
}

TEST_F(RowListTest, RowsShowTheirPositionsAndSortByKeysStably)
{
    Show({"d", "b", "c", "a", "b2"});
    list->ShowPositions({4, 1, 3});
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "b2");
    EXPECT_EQ(list->GetItemText(2, 1), "b"); // the second column of position 3
    EXPECT_EQ(list->PositionAt(1), 1);
    EXPECT_EQ(list->PositionAt(3), -1);
    EXPECT_EQ(list->PositionAt(-1), -1);

    // Positions 1 and 4 share a key: they keep their order.
    const std::vector<std::string> keys = {"z", "b", "y", "a", "b"};
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SortRows(keys);
    EXPECT_EQ(list->PositionAt(0), 3);
    EXPECT_EQ(list->PositionAt(1), 4);
    EXPECT_EQ(list->PositionAt(2), 1);
    EXPECT_EQ(list->FirstSelectedPosition(), 4);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);

    // New rows drop the selection.
    list->ShowPositions({0, 1, 2});
    EXPECT_EQ(list->FirstSelectedPosition(), -1);
}
