// The help book: built from help/ beside the program, every topic number
// opens its page, a missing book is reported.
#include "HelpViewer.h"
#include "RecordingHelpViewer.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/evtloop.h>
#include <wx/html/helpdata.h>
#include <wx/utils.h>

#include <memory>
#include <vector>

namespace
{
// The path carries no extension: HtmlHelpBook is given it as it stands and reports a file ending
// in ".zip", while the tests that load the book through wxHtmlHelpData add ".zip" themselves.
wxString BookBase()
{
    return wxFileName(ZENVORA_BINARY_DIR, "Zenvora").GetFullPath();
}

// The page each topic number opens.
const char* const TopicPages[HelpViewer::LastTopic + 1] = {
    "index.html",                // 0: contents
    "overview.html",             // 1: View Help
    "licence.html",              // 2: Licence
    "mainwindow.html",           // 3
    "worldmap.html",             // 4: world-map dialog
    "amgentry.html",             // 5: Enter AMG Coordinates
    "options.html",              // 6: display options overview
    "options_title.html",        // 7: Title & Scale page
    "options_background.html",   // 8: Background page
    "options_fonts.html",        // 9: Fonts page
    "options_obstructions.html", // 10: Obstructions page
    "options_colours.html",      // 11: Colours page
    "itualtitude.html",          // 12: ITU Altitude Estimate
    "majorcity.html",            // 13: Major City Selection
    "usersite.html",             // 14: User Site Selection
    "satselect.html",            // 15: satellite selection
    "tracksettings.html",        // 16: orbit track settings
};

class HelpBookTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // File system handlers are global to the process, so one is added only if no earlier code
        // registered one for zip paths. wxFileSystem takes ownership of it.
        if (!wxFileSystem::HasHandlerForPath("file:/x.zip#zip:a"))
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
    }
};

TEST_F(HelpBookTest, BookIsBuiltBesideTheProgramUnderTheApplicationsName)
{
    EXPECT_TRUE(wxFileName::FileExists(BookBase() + ".zip"));
    EXPECT_EQ(HtmlHelpBook(BookBase()).GetBookFile(), BookBase() + ".zip");
}

TEST_F(HelpBookTest, EveryTopicNumberMapsToItsPage)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(BookBase() + ".zip"));
    // Must stop the test on failure, since the next lines index record 0.
    ASSERT_EQ(data.GetBookRecArray().size(), 1u);
    EXPECT_EQ(data.GetBookRecArray()[0].GetStart(), "index.html");
    EXPECT_EQ(data.GetBookRecArray()[0].GetTitle(), "Zenvora Help");
    // Topic 0 is left out: it stands for the contents, whose page was checked above as the book's
    // start page.
    for (int topic = 1; topic <= HelpViewer::LastTopic; ++topic)
    {
        const wxString page = data.FindPageById(topic);
        // Including "#zip:" pins the whole name inside the archive: topic 6 must end in
        // "#zip:options.html", so a page in a subfolder or with a longer name ending the same way
        // fails.
        EXPECT_TRUE(page.EndsWith(wxString("#zip:") + TopicPages[topic])) << topic << ": " << page;
    }
    // The number after the last topic must find nothing, so a page added to the book under that
    // number without raising LastTopic fails here.
    EXPECT_TRUE(data.FindPageById(HelpViewer::LastTopic + 1).empty());
}

TEST_F(HelpBookTest, EveryPageOfTheContentsIsInTheBook)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(BookBase() + ".zip"));
    wxFileSystem fs;
    // Without this minimum, empty contents would let the loop below pass without opening a page.
    ASSERT_GE(data.GetContentsArray().size(), 17u);
    const wxHtmlHelpDataItems& items = data.GetContentsArray();
    for (size_t i = 0; i < items.size(); ++i)
    {
        // OpenFile returns null when the page cannot be opened; otherwise the caller owns the
        // file.
        std::unique_ptr<wxFSFile> file(fs.OpenFile(items[i].GetFullPath()));
        EXPECT_TRUE(file) << items[i].GetFullPath();
    }
}

TEST_F(HelpBookTest, ShowingATopicOpensItsPageInTheHelpWindow)
{
    HtmlHelpBook book(BookBase());
    for (int topic : {1, 2, 9, 16})
    {
        EXPECT_TRUE(book.ShowTopic(topic)) << topic;
        testenv::PumpEvents();
        EXPECT_TRUE(book.CurrentPage().EndsWith(TopicPages[topic])) << topic << ": " << book.CurrentPage();
    }
    // The last topic shown was 16, so the window has to change page to pass.
    EXPECT_TRUE(book.ShowContents());
    testenv::PumpEvents();
    EXPECT_TRUE(book.CurrentPage().EndsWith(TopicPages[0])) << book.CurrentPage();
    // A picture of the help window for the record.
    book.ShowTopic(2);
    {
        // Ten rounds with 30 ms pauses give the window about 300 ms to draw, with a loop active
        // meanwhile.
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        for (int i = 0; i < 10; ++i)
        {
            testenv::PumpEvents();
            wxMilliSleep(30);
        }
    }
    const wxString shot = wxFileName(ZENVORA_BINARY_DIR, "gui_help.png").GetFullPath();
    // (NODISABLE: a synchronous run would picture the window disabled)
    EXPECT_EQ(wxExecute("import -window root png:" + shot, wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    book.Quit();
    testenv::PumpEvents();
}

TEST_F(HelpBookTest, MissingBookIsReportedAsFileNotFound)
{
    const wxString base = wxFileName(testenv::MakeTempDir("help"), "Zenvora").GetFullPath();
    HtmlHelpBook book(base);
    // Drops earlier records, so that only this call can supply the error looked for.
    RecordingLog::Get().Clear();
    EXPECT_FALSE(book.ShowTopic(1));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - File not found:\n" + base + ".zip"))
        << RecordingLog::Get().Dump();
    EXPECT_TRUE(book.CurrentPage().empty());
}

TEST(HelpViewerSeam, InstalledViewerIsUsedAndRestored)
{
    RecordingHelpViewer recording;
    // The recorder lives on the stack, so the viewer returned here must be put back before the
    // test ends. The recorder notes the contents as 0 and a topic by its number, giving {0, 12}.
    HelpViewer* previous = HelpViewer::Set(&recording);
    HelpViewer::Get().ShowContents();
    HelpViewer::Get().ShowTopic(12);
    HelpViewer::Set(previous);
    EXPECT_EQ(recording.shown, (std::vector<int>{0, 12}));
    EXPECT_NE(&HelpViewer::Get(), &recording);
}
} // namespace
