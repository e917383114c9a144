// The file commands on the main road in a real main window: the pointing
// table as CSV, HTML and PDF, the plot image (also over a symbolic link),
// saving and sorting element sets and the element-set web page.
#include "FileSizeLimit.h"
#include "NotAFileUtil.h"
#include "Launcher.h"
#include "RecordingLauncher.h"
#include "RoadTestFixture.h"

#include <wx/filefn.h>
#include <wx/filehistory.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <set>
#include <string>


// Loads one set, queues five save names and then runs the save command five times. The files on
// disk show what was written; the recording launcher shows which ones were opened, and how,
// without starting a real program.
TEST_F(RoadTest, SavesThePointingTableInAllThreeFormatsAndShowsIt)
{
    AcceptTrack();
    Load("one.tle");
    ASSERT_FALSE(frame->azElLabels.rows.empty());
    RecordingLauncher launcher;
    ScopedLauncher useLauncher(launcher);
    ScopedFileChooser use(chooser);
    // ".html" is HTML too, and extensions count in either letter case.
    const char* const names[] = {"pass.csv", "pass.htm", "pass.pdf", "pass.html", "PASS.HTML"};
    // Answers are used up in the order queued, so there must be one for each command below, and
    // the order of names here decides the order expected in the launcher's lists.
    for (const char* name : names)
        chooser.AnswerOK(folder + "/" + name);
    for (size_t i = 0; i < std::size(names); ++i)
        Command(MainFrame::ID_SAVE_AZEL_LIST);

    const std::string csv = testenv::ReadBytes(folder + "/pass.csv");
    // The expected time is the text of the window's own first row, so the CSV must repeat what is
    // shown rather than format the time in its own way.
    EXPECT_NE(csv.find(frame->azElLabels.rows.front().timeText.ToStdString()), std::string::npos);
    const std::string html = testenv::ReadBytes(folder + "/pass.htm");
    EXPECT_NE(html.find("ISS (ZARYA)"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
    EXPECT_EQ(testenv::ReadBytes(folder + "/pass.pdf").substr(0, 5), "%PDF-");
    for (const char* name : {"pass.html", "PASS.HTML"})
    {
        const std::string other = testenv::ReadBytes(folder + "/" + name);
        // With a start position of 0, rfind can match only at the very beginning, so this means
        // "starts with" and rules out stray bytes before the doctype.
        EXPECT_EQ(other.rfind("<!DOCTYPE HTML", 0), 0u) << name;
        EXPECT_NE(other.find("</html>"), std::string::npos) << name;
    }
    // HTML in the browser, the others in their default applications.
    EXPECT_EQ(launcher.browserUrls,
              (std::vector<wxString>{folder + "/pass.htm", folder + "/pass.html", folder + "/PASS.HTML"}));
    // The whole list is compared, so an HTML file that was also opened in a default application
    // would fail here.
    EXPECT_EQ(launcher.openedFiles,
              (std::vector<wxString>{folder + "/pass.csv", folder + "/pass.pdf"}));

    launcher.succeed = false;
    chooser.AnswerOK(folder + "/again.csv");
    Command(MainFrame::ID_SAVE_AZEL_LIST);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Failed to open file in default viewer:\n" +
                                                              folder + "/again.csv"));
}

// The user picks a link, and the save must go through it: the link stays a link, while the file it
// points to gets the new picture and keeps its permissions.
TEST_F(RoadTest, APlotImageSavedOverALinkReplacesItsTarget)
{
    AcceptTrack();
    Load("one.tle");
    ASSERT_TRUE(wxMkdir(folder + "/pictures"));
    const wxString target = folder + "/pictures/pass.png";
    ASSERT_TRUE(testenv::WriteBytes(target, "old picture"));
    // A mode that a newly made file would not normally get: under the common umask 022 that would
    // be 0644. Finding 0640 after the save shows that the mode was carried over.
    ASSERT_EQ(chmod(target.fn_str(), 0640), 0);
    const wxString link = folder + "/pass.png";
    // A relative link target is resolved from the folder holding the link, so this leads to the
    // target above whatever the working directory is.
    ASSERT_EQ(symlink("pictures/pass.png", link.fn_str()), 0);
    ScopedFileChooser use(chooser);
    chooser.AnswerOK(link);
    Command(MainFrame::ID_SAVE_IMAGE);
    struct stat info;
    // lstat describes the link itself. stat would follow it and report the regular file behind it,
    // so the link test below could not succeed.
    ASSERT_EQ(lstat(link.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the comparison
    // from the second byte.
    EXPECT_EQ(testenv::ReadBytes(target).substr(1, 3), "PNG");
    ASSERT_EQ(stat(target.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_FALSE(wxFileExists(target + ".part"));
}

// The extension picks the format: ".png" and ".JPG" are kept as chosen, while ".jpeg" is not taken
// as an image extension and gets ".png" added. The later steps cover a clash with an existing file
// and the default name.
TEST_F(RoadTest, SavesThePlotImageByItsExtension)
{
    AcceptTrack();
    Load("one.tle");
    ScopedFileChooser use(chooser);
    chooser.AnswerOK(folder + "/plot.png");
    chooser.AnswerOK(folder + "/plot.JPG");
    chooser.AnswerOK(folder + "/plot.jpeg");
    for (int i = 0; i < 3; ++i)
        Command(MainFrame::ID_SAVE_IMAGE);
    // The first request was the element-set file of the load.
    ASSERT_EQ(chooser.Requests().size(), 4u);
    EXPECT_EQ(chooser.Requests()[1].title, "Save AzEl Plot Image As...");
    EXPECT_EQ(chooser.Requests()[1].defaultFile, "AzElPlot");

    // The saved picture must have the size of the plot buffer, which is asked of the frame here
    // rather than fixed in the test.
    const wxSize buffer = frame->PlotBufferSize();
    wxImage png(folder + "/plot.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(png.IsOk());
    EXPECT_EQ(png.GetWidth(), buffer.GetWidth());
    EXPECT_EQ(png.GetHeight(), buffer.GetHeight());
    // Size alone would also pass for an empty plot; more than 50 pixels in the track's colour show
    // that the track was drawn.
    EXPECT_GT(CountPixels(png, TrackTestColour), 50);
    // JPEG data under the name as chosen; PNG data with ".png" added.
    EXPECT_EQ(testenv::ReadBytes(folder + "/plot.JPG").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_FALSE(wxFileExists(folder + "/plot.jpeg"));
    EXPECT_EQ(testenv::ReadBytes(folder + "/plot.jpeg.png").substr(1, 3), "PNG");
    // No question so far, because "plot.jpeg.png" did not exist when the third save added its
    // extension.
    EXPECT_TRUE(road->questions.empty());

    // The added extension names a file that exists: asked again first.
    ASSERT_TRUE(testenv::WriteBytes(folder + "/plot.jpeg.png", "keep me"));
    road->answer = false;
    chooser.AnswerOK(folder + "/plot.jpeg");
    Command(MainFrame::ID_SAVE_IMAGE);
    ASSERT_EQ(road->questions.size(), 1u);
    EXPECT_NE(road->questions[0].Find(folder + "/plot.jpeg.png"), wxNOT_FOUND);
    EXPECT_EQ(testenv::ReadBytes(folder + "/plot.jpeg.png"), "keep me");

    // A location name joins the default name.
    frame->site.locationName = "Sydney";
    // Cancelling is enough here: the request, with its proposed name, is recorded whatever the
    // answer, and no file is made.
    chooser.AnswerCancel();
    Command(MainFrame::ID_SAVE_IMAGE);
    EXPECT_EQ(chooser.Requests().back().defaultFile, "AzElPlot-Sydney");
}

// A name without an image extension is saved as PNG with ".png" added: never
// beside a chosen name that is a device, a FIFO or a folder (a device in
// /dev would get a new file beside it), never over one that is not a
// regular file, and over a regular file only after asking.
TEST_F(RoadTest, AnImageNameWithoutExtensionIsExtendedOnlyBesideAndOverOrdinaryFiles)
{
    AcceptTrack();
    Load("one.tle");
    ScopedFileChooser use(chooser);
    for (const NotAFileKind& kind : NotAFileKinds)
    {
        SCOPED_TRACE(kind.what);
        const wxString chosen = folder + "/chosen";
        const wxString taken = folder + "/taken";
        ASSERT_TRUE(MakeNotAFile(chosen, kind.kind));
        ASSERT_TRUE(MakeNotAFile(taken + ".png", kind.kind));
        // Taken after both obstacles are made, so the comparison after the saves shows only what
        // the saves themselves added or removed.
        const std::set<std::string> before = testenv::FolderEntries(folder);
        // The chosen name is one; the name with ".png" added is one.
        const std::pair<wxString, wxString> saves[] = {{chosen, chosen}, {taken, taken + ".png"}};
        // The error must name the path that stood in the way: "chosen" as typed in the first case,
        // but "taken.png" rather than the typed "taken" in the second.
        for (const auto& [name, refused] : saves)
        {
            chooser.AnswerOK(name);
            // Emptied before each save, so that exactly one record means one message for this
            // save.
            RecordingLog::Get().Clear();
            Command(MainFrame::ID_SAVE_IMAGE);
            ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(RecordingLog::Get().Records()[0].text, "Error - Failed to open file:\n" + refused);
        }
        EXPECT_EQ(testenv::FolderEntries(folder), before) << "nothing is made";
        EXPECT_TRUE(road->questions.empty());
        // Rmdir removes the folder kind and wxRemoveFile the others. Both names must be free again
        // because the next kind uses them too.
        for (const wxString& made : {chosen, taken + ".png"})
            ASSERT_TRUE(wxFileName::Rmdir(made) || wxRemoveFile(made));
    }

    // A regular file of the extended name: asked first, as the file dialog
    // asks of the name chosen.
    const wxString png = folder + "/plot.png";
    ASSERT_TRUE(testenv::WriteBytes(png, "keep me"));
    // The refusal must come first, while the file still holds "keep me", whose second to fourth
    // letters are "eep". After the accepted save the same three places read "PNG".
    for (const bool replace : {false, true})
    {
        road->answer = replace;
        chooser.AnswerOK(folder + "/plot");
        Command(MainFrame::ID_SAVE_IMAGE);
        EXPECT_EQ(road->questions.back(), png + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(road->captions.back(), "Save AzEl Plot Image As...");
        EXPECT_EQ(testenv::ReadBytes(png).substr(1, 3), replace ? "PNG" : "eep") << replace;
    }
    // One question for each of the two saves here, and none from the devices, FIFOs and folders
    // above.
    EXPECT_EQ(road->questions.size(), 2u);
    EXPECT_FALSE(wxFileExists(folder + "/plot"));
}

TEST_F(RoadTest, AFailedImageWriteIsReportedAndLeavesTheOldFile)
{
    AcceptTrack();
    Load("one.tle");
    ScopedFileChooser use(chooser);
    // A full disk makes the write fail.
    ASSERT_TRUE(testenv::WriteBytes(folder + "/old.png", "old"));
    chooser.AnswerOK(folder + "/old.png");
    {
        // The limit lasts only for this block, so it covers the save but not the checks after it.
        testenv::ScopedFileSizeLimit fullDisk(8);
        Command(MainFrame::ID_SAVE_IMAGE);
    }
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + folder + "/old.png"))
        << RecordingLog::Get().Dump();
    EXPECT_EQ(testenv::ReadBytes(folder + "/old.png"), "old");
    // The test folder holds nothing but the old picture, as the loaded element set lies elsewhere.
    // A file added to the folder by the setup would have to be listed here.
    EXPECT_EQ(testenv::FolderEntries(folder), std::set<std::string>{"old.png"}) << "no temporary is left";
}

// Runs the same failure through three save commands and five file types. Each round puts an old
// file in place, saves over it under the size limit, and expects an error, the old bytes and an
// unchanged folder.
TEST_F(RoadTest, OnAFullDiskEverySaveCommandSaysSoAndKeepsTheOldFile)
{
    AcceptTrack();
    Load("one.tle");
    RecordingLauncher launcher;
    ScopedLauncher useLauncher(launcher);
    ScopedFileChooser use(chooser);
    const std::pair<long, const char*> saves[] = {
        {MainFrame::ID_SAVE_AZEL_LIST, "pass.csv"}, {MainFrame::ID_SAVE_AZEL_LIST, "pass.htm"},
        {MainFrame::ID_SAVE_AZEL_LIST, "pass.pdf"}, {MainFrame::ID_SAVE_IMAGE, "plot.png"},
        {MainFrame::ID_SAVE_TLE, "iss.tle"},
    };
    // Kept for the last round: a successful element-set save makes the saved file the window's
    // current one, so a failed save must leave this name as it was.
    const wxString elementFile = frame->tleFileName;
    for (const auto& save : saves)
    {
        const wxString path = folder + "/" + save.second;
        ASSERT_TRUE(testenv::WriteBytes(path, "old"));
        // Taken anew in each round, since the old files of earlier rounds stay in the folder.
        const std::set<std::string> before = testenv::FolderEntries(folder);
        chooser.AnswerOK(path);
        RecordingLog::Get().Clear();
        {
            testenv::ScopedFileSizeLimit fullDisk(8);
            Command(save.first);
        }
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + path))
            << save.second << RecordingLog::Get().Dump();
        EXPECT_EQ(testenv::ReadBytes(path), "old") << save.second;
        EXPECT_EQ(testenv::FolderEntries(folder), before) << save.second << ": no temporary is left";
    }
    // Nothing failed is shown or remembered as written.
    EXPECT_TRUE(launcher.browserUrls.empty());
    EXPECT_TRUE(launcher.openedFiles.empty());
    EXPECT_EQ(frame->tleFileName, elementFile);
    EXPECT_NE(frame->fileHistory->GetHistoryFile(0), folder + "/iss.tle");
}

TEST_F(RoadTest, AnImageSavedToADeviceOrAFifoIsWrittenInPlaceOrRefused)
{
    AcceptTrack();
    Load("one.tle");
    ScopedFileChooser use(chooser);
    // Remembered so that a file made beside the device can be told from entries that were there
    // before.
    const std::set<std::string> devices = testenv::FolderEntries("/dev");
    const wxString link = folder + "/full.png";
    // "/dev/full" can be opened, but every write to it fails with "no space left". The error
    // expected is therefore the one for writing, not the one for opening.
    ASSERT_EQ(symlink("/dev/full", link.fn_str()), 0);
    chooser.AnswerOK(link);
    Command(MainFrame::ID_SAVE_IMAGE);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error Writing to File:\n" + link))
        << RecordingLog::Get().Dump();
    // Only new names beginning with "full" count, because other devices may appear while the test
    // runs: a new "full.part" would fail, a new terminal would not.
    for (const std::string& name : testenv::FolderEntries("/dev"))
        EXPECT_TRUE(devices.count(name) || name.rfind("full", 0) != 0) << "made beside the device: " << name;
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // Still a character device, so it was not replaced by a regular file of the same name.
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // No reader: refused at once rather than waiting for one.
    const wxString fifo = folder + "/fifo.png";
    // A plain open of a FIFO for writing blocks until someone reads it, so a save that opened it
    // that way would hang the test here.
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    chooser.AnswerOK(fifo);
    RecordingLog::Get().Clear();
    Command(MainFrame::ID_SAVE_IMAGE);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Error - Failed to open file:\n" + fifo))
        << RecordingLog::Get().Dump();
    ASSERT_EQ(lstat(fifo.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(RoadTest, SavesTheElementSetAndRemembersTheNewFile)
{
    AcceptTrack();
    Load("one.tle");
    ScopedFileChooser use(chooser);
    chooser.AnswerOK(folder + "/iss.tle");
    Command(MainFrame::ID_SAVE_TLE);
    ASSERT_EQ(chooser.Requests().size(), 2u);
    // Request 0 was the load and request 1 is this save; the proposed name starts with the
    // satellite's name.
    EXPECT_TRUE(chooser.Requests()[1].defaultFile.StartsWith("ISS_")) << chooser.Requests()[1].defaultFile;
    // The file is a UTF-8 byte order mark followed by the name and the two element lines, each
    // ended by a single line feed.
    EXPECT_EQ(testenv::ReadBytes(folder + "/iss.tle"),
              "\xEF\xBB\xBF" + (frame->tle.name + "\n" + frame->tle.line1 + "\n" + frame->tle.line2 + "\n")
                                   .ToStdString());
    EXPECT_EQ(frame->tleFileName, folder + "/iss.tle");
    EXPECT_EQ(frame->fileHistory->GetHistoryFile(0), folder + "/iss.tle");
}

TEST_F(RoadTest, SortsAnElementSetFileAndCountsItsSets)
{
    ScopedFileChooser use(chooser);
    // The command asks twice: the first answer is the file to read, the second the file to write.
    chooser.AnswerOK(testenv::TestDataPath("road/several.tle"));
    chooser.AnswerOK(folder + "/sorted.tle");
    Command(MainFrame::ID_SORT_TLE);
    ASSERT_EQ(chooser.Requests().size(), 2u);
    EXPECT_EQ(chooser.Requests()[1].defaultFile.BeforeFirst('.'), "several");
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Message, "Sorted and Saved TLE File OK.\nFile contains 4 TLE records.\n"))
        << RecordingLog::Get().Dump();
    const wxString sorted = wxString::FromUTF8(testenv::ReadBytes(folder + "/sorted.tle"));
    // Mid(1) drops the byte order mark, which is one character once decoded, and Trim the final
    // line feed. Without the trim the split would give a thirteenth, empty line.
    const wxArrayString lines = wxSplit(sorted.Mid(1).Trim(), '\n');
    // Four sets of three lines each, so the names stand at 0, 3, 6 and 9.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "ISS (ZARYA)");
    EXPECT_EQ(lines[3], "Iss Lookalike");
    EXPECT_EQ(lines[6], "NOAA 19");
    EXPECT_EQ(lines[9], "ZENSAT-1");
    // The window's own satellite is not touched.
    EXPECT_FALSE(frame->tleLoaded);
}

TEST_F(RoadTest, OpensTheElementSetPageInTheBrowser)
{
    RecordingLauncher launcher;
    ScopedLauncher use(launcher);
    Command(MainFrame::ID_DOWNLOAD_TLE);
    EXPECT_EQ(launcher.browserUrls, (std::vector<wxString>{ZENVORA_TLE_PAGE}));
    // The same command with a launcher that reports failure: the error must give the address, so
    // that the user can still open the page by hand.
    launcher.succeed = false;
    Command(MainFrame::ID_DOWNLOAD_TLE);
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, wxString("Failed to open link in browser:\n") + ZENVORA_TLE_PAGE + "\n"));
}
