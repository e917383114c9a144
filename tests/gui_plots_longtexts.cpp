// The plots show a satellite's name, the site's name and the horizon labels
// by their first 1,000 characters: a plot of texts of millions of characters
// is the very picture of one of their first thousand.
#include "PlotTestUtil.h"

#include "LargeFiles.h"
#include "ReportText.h"
#include "TLETrackSetDlg.h"

namespace
{
const wxString Shown = wxString::FromUTF8(testenv::Repeated("Long name \xC3\x9C ", MaxShownChars / 12 + 1))
                           .Left(MaxShownChars);
const wxString Rest = wxString::FromUTF8(testenv::Repeated(" and more", 1000000));
} // namespace

TEST_F(PlotTest, LongNamesAndLabelsAreDrawnByTheirFirstThousandCharacters)
{
    for (const bool zenith : {false, true})
    {
        SCOPED_TRACE(zenith ? "zenith plot" : "horizon plot");
        Prepare(1000, 700, zenith);
        frame->plot.showHorizonLabels = true;
        frame->track.SetWindow(TLETrackSetDlg::FromUTCFields(2020, 6, 1, 12, 0, 0), 24.0);
        frame->track.hasPoints = true;
        const auto draw = [&](const wxString& extra) {
            frame->tle.name = "Satellite " + Shown + extra;
            frame->site.locationName = "Site " + Shown + extra;
            frame->horizon.clear();
            AddHorizonPoint(0, 5, "Tree " + Shown + extra);
            AddHorizonPoint(90, 5, "Hill " + Shown + extra);
            return Draw();
        };
        const wxImage shown = draw(wxString());
        const wxImage cut = draw(Rest);
        canvastest::SaveBufferPng(Panel(), zenith ? "plots-zenith-long-texts" : "plots-horizon-long-texts");
        ASSERT_EQ(cut.GetSize(), shown.GetSize());
        EXPECT_EQ(Changed(cut, shown, wxRect(0, 0, cut.GetWidth(), cut.GetHeight())), 0);
        // The texts are drawn at all: without them the picture differs.
        const wxImage none = draw(wxString()).Copy();
        frame->tle.name.clear();
        frame->site.locationName.clear();
        frame->horizon.clear();
        AddHorizonPoint(0, 5);
        AddHorizonPoint(90, 5);
        EXPECT_GT(Changed(Draw(), none, wxRect(0, 0, none.GetWidth(), none.GetHeight())), 0);
    }
}
