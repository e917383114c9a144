// The open and save file dialogs, answered by the scripted chooser, real
// toolkit file dialogs opened and closed, and the folders the main window's
// real file dialogs open in after a file was chosen in them.
#include "FileChooser.h"
#include "ScriptedFileChooser.h"
#include "zwxFileCommon.h"

#include "CitySelectDlg.h"
#include "DialogDriver.h"
#include "DialogInput.h"
#include "Launcher.h"
#include "MainFrameFixture.h"
#include "OptionsDlg.h"
#include "RecordingLauncher.h"
#include "RecordingLog.h"
#include "TLETrackSetDlg.h"
#include "TestEnv.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const Wildcard = "TLE Data Files (*.tle;*.txt)|*.tle;*.txt|All Files (*.*)|*.*||";

class FileDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "files", wxDefaultPosition, wxSize(300, 200));
        m_frame->Show();
        m_dir = testenv::MakeTempDir("dlg");
        RecordingLog::Get().Clear();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        testenv::PumpEvents();
    }

    wxFrame* m_frame = nullptr;
    wxString m_dir;
    ScriptedFileChooser m_chooser;
};
} // namespace

TEST_F(FileDialogTest, OpenReturnsThePathAndTheLowerCaseExtension)
{
    m_chooser.AnswerOK(m_dir + "/Sat.TLE");
    ScopedFileChooser use(m_chooser);
    wxString folder = m_dir + "/gone/deeper", path = "start.tle", ext = "old";
    EXPECT_EQ(OpenFileDialog(m_frame, Wildcard, folder, path, ext, ""), 5100);
    EXPECT_EQ(path, m_dir + "/Sat.TLE");
    EXPECT_EQ(ext, "tle");
    EXPECT_EQ(folder, m_dir);

    ASSERT_EQ(m_chooser.Requests().size(), 1u);
    const FileChooserRequest& asked = m_chooser.Requests()[0];
    EXPECT_EQ(asked.parent, m_frame);
    EXPECT_EQ(asked.title, "Select Input File...");
    EXPECT_EQ(asked.defaultDir, m_dir) << "nearest existing folder";
    EXPECT_EQ(asked.defaultFile, "start.tle");
    EXPECT_EQ(asked.wildcard, Wildcard);
    EXPECT_EQ(asked.style, 0x11);
    EXPECT_EQ(asked.filterIndex, 0);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
}

TEST_F(FileDialogTest, OpenCancelledEmptiesPathAndExtensionOnly)
{
    struct Case
    {
        FileChooserAnswer answer;
        int result;
    } cases[] = {
        {{wxID_CANCEL, "", ""}, 5101},
        {{wxID_NO, "", ""}, wxID_NO},
    };
    for (const Case& c : cases)
    {
        m_chooser.Answer(c.answer);
        ScopedFileChooser use(m_chooser);
        wxString folder = m_dir, path = m_dir + "/a.tle", ext = "tle";
        EXPECT_EQ(OpenFileDialog(m_frame, Wildcard, folder, path, ext, "Select TLE Input File..."), c.result);
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(ext.empty());
        EXPECT_EQ(folder, m_dir);
        EXPECT_EQ(m_chooser.Requests().back().title, "Select TLE Input File...");
    }
}

TEST_F(FileDialogTest, OpenWithAnEmptyChoiceIsACancel)
{
    m_chooser.Answer({wxID_OK, "", m_dir + "/sub"});
    ScopedFileChooser use(m_chooser);
    wxString folder = "/", path, ext;
    EXPECT_EQ(OpenFileDialog(m_frame, Wildcard, folder, path, ext, ""), 5101);
    EXPECT_EQ(folder, m_dir + "/sub");
    EXPECT_EQ(m_chooser.Requests()[0].defaultDir, wxStandardPaths::Get().GetAppDocumentsDir())
        << "the root folder starts in the documents folder";
}

TEST_F(FileDialogTest, SaveProposesTheNameAndChecksTheChoice)
{
    m_chooser.AnswerOK(m_dir + "/Pass.PDF");
    ScopedFileChooser use(m_chooser);
    wxString folder = m_dir, path = "/elsewhere/Pass-Sydney.pdf", ext;
    EXPECT_EQ(SaveFileDialog(m_frame, Wildcard, folder, path, ext, ""), 5100);
    EXPECT_EQ(path, m_dir + "/Pass.PDF") << "the path keeps its case";
    EXPECT_EQ(ext, "pdf");
    EXPECT_EQ(folder, m_dir);
    const FileChooserRequest& asked = m_chooser.Requests().at(0);
    EXPECT_EQ(asked.title, "Select Output File Name...");
    EXPECT_EQ(asked.defaultDir, m_dir) << "the folder argument, not the path's folder";
    EXPECT_EQ(asked.defaultFile, "Pass-Sydney.pdf");
    EXPECT_EQ(asked.style, 6);
    EXPECT_EQ(asked.filterIndex, 0);
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
    EXPECT_FALSE(wxFileExists(path)) << "the dialog writes nothing";
}

TEST_F(FileDialogTest, SaveCancelledChangesNothing)
{
    m_chooser.AnswerCancel();
    ScopedFileChooser use(m_chooser);
    wxString folder = m_dir, path = m_dir + "/x.csv", ext = "csv";
    EXPECT_EQ(SaveFileDialog(m_frame, Wildcard, folder, path, ext, "Save As"), 5101);
    EXPECT_EQ(folder, m_dir);
    EXPECT_EQ(path, m_dir + "/x.csv");
    EXPECT_EQ(ext, "csv");
    EXPECT_EQ(m_chooser.Requests()[0].title, "Save As");
    EXPECT_TRUE(m_chooser.Requests()[0].defaultFile == "x.csv");
}

TEST_F(FileDialogTest, SaveRefusedByTheWriteCheckKeepsTheChoice)
{
    m_chooser.Answer({wxID_OK, m_dir + "/missing/Out.CSV", m_dir + "/missing"});
    ScopedFileChooser use(m_chooser);
    wxString folder = m_dir, path, ext;
    EXPECT_EQ(SaveFileDialog(m_frame, Wildcard, folder, path, ext, ""), 5101);
    EXPECT_EQ(path, m_dir + "/missing/Out.CSV");
    EXPECT_EQ(ext, "csv");
    EXPECT_EQ(folder, m_dir + "/missing");
    EXPECT_EQ(m_chooser.Requests()[0].defaultFile, "") << "no proposed name without a path";
    ASSERT_EQ(RecordingLog::Get().Records().size(), 1u) << RecordingLog::Get().Dump();
    EXPECT_EQ(RecordingLog::Get().Records()[0].text,
              "Error - folder does not exist:\n" + m_dir + "/missing/Out.CSV\n");
}

TEST_F(FileDialogTest, SaveIntoAReadOnlyFolderIsRefused)
{
    if (testenv::IsRoot())
        GTEST_SKIP() << "root may write everywhere";
    ASSERT_TRUE(wxMkdir(m_dir + "/locked", 0555));
    m_chooser.AnswerOK(m_dir + "/locked/plot.png");
    ScopedFileChooser use(m_chooser);
    wxString folder = m_dir, path, ext;
    EXPECT_EQ(SaveFileDialog(m_frame, Wildcard, folder, path, ext, ""), 5101);
    EXPECT_EQ(folder, m_dir + "/locked");
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, "Error - no write permission on this folder:\n" + m_dir + "/locked/plot.png\n"));
}

TEST_F(FileDialogTest, ScopesNestAndRestoreTheRealChooser)
{
    FileChooser* real = &CurrentFileChooser();
    ScriptedFileChooser inner;
    {
        ScopedFileChooser outerUse(m_chooser);
        EXPECT_EQ(&CurrentFileChooser(), &m_chooser);
        {
            ScopedFileChooser innerUse(inner);
            EXPECT_EQ(&CurrentFileChooser(), &inner);
        }
        EXPECT_EQ(&CurrentFileChooser(), &m_chooser);
    }
    EXPECT_EQ(&CurrentFileChooser(), real);
    EXPECT_NE(dynamic_cast<WxFileChooser*>(real), nullptr);
}

namespace
{
// Remembers the modal dialog the toolkit shows.
class DialogSpy : public wxModalDialogHook
{
public:
    wxDialog* shown = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        shown = dialog;
        return wxID_NONE; // show it
    }
    void Exit(wxDialog*) override { shown = nullptr; }
};
} // namespace

TEST_F(FileDialogTest, TheRealChooserShowsTheToolkitDialog)
{
    DialogSpy spy;
    spy.Register();
    // Closes the file dialog once it is shown, as a user pressing Cancel.
    wxString shownTitle, shownDir, shownName;
    int tries = 0;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(spy.shown);
        if (dialog && dialog->IsModal())
        {
            shownTitle = dialog->GetMessage();
            shownDir = dialog->GetDirectory();
            shownName = dialog->GetFilename();
            dialog->EndModal(wxID_CANCEL);
            closer.Stop();
        }
        else if (++tries > 100)
        {
            closer.Stop();
        }
    });
    closer.Start(100);
    wxString folder = m_dir, path = m_dir + "/x.tle", ext = "tle";
    EXPECT_EQ(OpenFileDialog(m_frame, Wildcard, folder, path, ext, "Select TLE Input File..."), 5101);
    spy.Unregister();
    EXPECT_EQ(shownTitle, "Select TLE Input File...");
    EXPECT_EQ(shownDir, m_dir);
    EXPECT_EQ(shownName, "x.tle") << "a proposed path keeps only its name";
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(ext.empty());
    EXPECT_EQ(folder, m_dir);
}

namespace
{
// Whether the GTK file filter shows a file of that name.
bool FilterShows(GtkFileFilter* filter, const char* name)
{
    GtkFileFilterInfo info = {};
    info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    info.display_name = name;
    info.filename = name;
    return gtk_file_filter_filter(filter, &info);
}

// Shows one real dialog through the file helpers and, while it is open,
// asks each of its GTK filters which of the names it shows.
std::vector<std::vector<bool>> FiltersOfTheRealDialog(bool save, wxWindow* parent, const wxString& dir,
                                                      const wxString& wildcard,
                                                      const std::vector<const char*>& names)
{
    DialogSpy spy;
    spy.Register();
    std::vector<std::vector<bool>> shows;
    int tries = 0;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(spy.shown);
        if (dialog && dialog->IsModal())
        {
            GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog->GetHandle()));
            for (GSList* f = filters; f; f = f->next)
            {
                std::vector<bool> row;
                for (const char* name : names)
                    row.push_back(FilterShows(GTK_FILE_FILTER(f->data), name));
                shows.push_back(row);
            }
            g_slist_free(filters);
            dialog->EndModal(wxID_CANCEL);
            closer.Stop();
        }
        else if (++tries > 100)
        {
            closer.Stop();
        }
    });
    closer.Start(100);
    wxString folder = dir, path = "x", ext;
    if (save)
        SaveFileDialog(parent, wildcard, folder, path, ext, "");
    else
        OpenFileDialog(parent, wildcard, folder, path, ext, "");
    spy.Unregister();
    return shows;
}
} // namespace

TEST_F(FileDialogTest, TheRealDialogsShowFilesWhateverTheCaseOfTheirExtension)
{
    const std::vector<const char*> names = {"a.tle", "B.TLE", "c.Tle", "d.txt", "E.TXT", "f.dat", "G.DAT"};
    using Row = std::vector<bool>;
    for (const bool save : {false, true})
    {
        SCOPED_TRACE(save ? "save" : "open");
        const std::vector<Row> shows = FiltersOfTheRealDialog(save, m_frame, m_dir, Wildcard, names);
        ASSERT_EQ(shows.size(), 2u);
        EXPECT_EQ(shows[0], (Row{true, true, true, true, true, false, false})) << "TLE Data Files";
        EXPECT_EQ(shows[1], (Row{true, true, true, true, true, true, true})) << "All Files";
    }
}

TEST(CaseBlindWildcard, AddsABracketFormAfterEachPattern)
{
    // The empty pair that ends a filter text would be an empty filter.
    EXPECT_EQ(CaseBlindWildcard("TLE Data Files (*.tle;*.txt)|*.tle;*.txt|All Files (*.*)|*||"),
              "TLE Data Files (*.tle;*.txt)|*.tle;*.txt;*.[tT][lL][eE];*.[tT][xX][tT]|All Files (*.*)|*");
    EXPECT_EQ(CaseBlindWildcard("MapList Files (*.maplist)|*.maplist.txt"),
              "MapList Files (*.maplist)|*.maplist.txt;*.[mM][aA][pP][lL][iI][sS][tT].[tT][xX][tT]");
    EXPECT_EQ(CaseBlindWildcard("Images|*.PNG;*.jpg"), "Images|*.PNG;*.jpg;*.[pP][nN][gG];*.[jJ][pP][gG]");
    EXPECT_EQ(CaseBlindWildcard(""), "");
}

namespace
{
// The file chooser widget inside a GTK file dialog.
GtkWidget* ChooserWidget(GtkWidget* widget)
{
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = ChooserWidget(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

// The folder GTK itself says the chooser shows (empty while it shows none).
wxString GtkFolder(GtkFileChooser* chooser)
{
    gchar* folder = gtk_file_chooser_get_current_folder(chooser);
    const wxString text = folder ? wxString::FromUTF8(folder) : wxString();
    g_free(folder);
    return text;
}

wxString GtkFileName(GtkFileChooser* chooser)
{
    gchar* name = gtk_file_chooser_get_filename(chooser);
    const wxString text = name ? wxString::FromUTF8(name) : wxString();
    g_free(name);
    return text;
}

// Answers the real file dialogs that open next, in the order queued, as a
// user would: once the dialog shows its folder, the folder GTK reports is
// noted; then a file is chosen by typing its whole path (into the location
// field of an open dialog, the name field of a save dialog) and pressing the
// accept button, or the dialog is cancelled. (The toolkit's GTK file dialog
// is no top-level window of its own, so the dialog driver never sees it.)
class GtkFileDialogs : public wxModalDialogHook
{
public:
    GtkFileDialogs() { Register(); }
    ~GtkFileDialogs() override
    {
        Unregister();
        EXPECT_TRUE(m_paths.empty()) << m_paths.size() << " file dialogs expected did not open";
    }

    void Choose(const wxString& path) { m_paths.push_back(path); }
    void Cancel() { m_paths.push_back(wxString()); }

    // The folder each dialog opened in, in order.
    std::vector<wxString> folders;

protected:
    // (The toolkit enters and exits twice for each file dialog.)
    int Enter(wxDialog* shown) override
    {
        wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(shown);
        if (!dialog || m_active.count(shown))
            return wxID_NONE;
        wxString path;
        if (m_paths.empty())
            ADD_FAILURE() << "a file dialog opened that nothing expected: cancelled";
        else
        {
            path = m_paths.front();
            m_paths.pop_front();
        }
        Answer(*dialog, path);
        return wxID_NONE; // show it
    }
    void Exit(wxDialog* shown) override
    {
        const auto it = m_active.find(shown);
        if (it == m_active.end())
            return;
        it->second->Stop();
        m_active.erase(it);
    }

private:
    // Answers the dialog from a timer, once it is shown.
    void Answer(wxFileDialog& dialog, const wxString& path)
    {
        m_timers.push_back(std::make_unique<wxTimer>());
        wxTimer* timer = m_timers.back().get();
        m_active[&dialog] = timer;
        bool typed = false;
        int ticks = 0;
        int sinceAccept = 0;
        timer->Bind(wxEVT_TIMER, [this, path, &dialog, timer, typed, ticks, sinceAccept](wxTimerEvent&) mutable {
            // The timer runs until the dialog has ended (Exit stops it).
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
            if (++ticks > 2000)
            {
                ADD_FAILURE() << "the file dialog never took " << path.utf8_string();
                timer->Stop();
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            if (!typed)
            {
                const wxString folder = GtkFolder(chooser);
                if (!dialog.IsModal() || folder.empty() || !gtk_widget_get_mapped(GTK_WIDGET(chooser)))
                    return;
                folders.push_back(folder);
                if (path.empty())
                {
                    timer->Stop();
                    dialog.EndModal(wxID_CANCEL);
                    return;
                }
                if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
                    gtk_file_chooser_set_current_name(chooser, path.utf8_str());
                else
                    g_signal_emit_by_name(ChooserWidget(GTK_WIDGET(chooser)), "location-popup",
                                          static_cast<const char*>(path.utf8_str()));
                typed = true;
                return;
            }
            // The accept button once the chooser holds the name, pressed
            // again now and then: the chooser may still be checking it.
            if (GtkFileName(chooser) != path || sinceAccept-- > 0)
                return;
            sinceAccept = 10;
            gtk_dialog_response(GTK_DIALOG(dialog.GetHandle()), GTK_RESPONSE_ACCEPT);
        });
        timer->Start(30);
    }

    std::deque<wxString> m_paths;
    std::vector<std::unique_ptr<wxTimer>> m_timers;
    // The dialogs being answered, with their timers.
    std::map<wxDialog*, wxTimer*> m_active;
};

class RealFileDialogFolders : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        MakeFrame();
        ShowFrame();
        m_root = testenv::MakeTempDir("folders");
    }

    // A new folder under the test's own.
    wxString Folder(const wxString& name)
    {
        const wxString folder = m_root + "/" + name;
        EXPECT_TRUE(wxMkdir(folder)) << folder.utf8_string();
        return folder;
    }

    // The folders the dialogs opened in, as names under the test's folder.
    std::vector<std::string> OpenedIn() const
    {
        std::vector<std::string> names;
        for (const wxString& folder : dialogs.folders)
            names.push_back((folder.StartsWith(m_root + "/") ? folder.Mid(m_root.length() + 1) : folder).utf8_string());
        return names;
    }

    // A copy of a fixture in a new folder.
    wxString CopyInto(const wxString& name, const wxString& fixture)
    {
        const wxString path = Folder(name) + "/" + wxFileName(fixture).GetFullName();
        EXPECT_TRUE(wxCopyFile(testenv::TestDataPath(fixture), path)) << path.utf8_string();
        return path;
    }

    void Run(long command)
    {
        Command(command);
        testenv::PumpEvents();
    }

    DialogDriver driver;
    GtkFileDialogs dialogs;
    wxString m_root;
};
} // namespace

TEST_F(RealFileDialogFolders, ElementSetDialogsOpenWhereTheLastElementSetWasChosen)
{
    frame->satPath = Folder("start");
    // Load TLE: a file chosen elsewhere, then the track settings cancelled.
    const wxString loaded = CopyInto("loaded", "road/one.tle");
    dialogs.Choose(loaded);
    driver.Then<TLETrackSetDlg>([](TLETrackSetDlg& dialog) { dialog.EndModal(wxID_CANCEL); });
    Run(MainFrame::ID_LOAD_TLE);
    ASSERT_TRUE(frame->tleLoaded);
    // Save TLE Data, then Sort TLE File (its open and save dialogs).
    const wxString saved = Folder("saved") + "/kept.tle";
    dialogs.Choose(saved);
    Run(MainFrame::ID_SAVE_TLE);
    ASSERT_TRUE(wxFileExists(saved));
    const wxString unsorted = CopyInto("unsorted", "road/several.tle");
    dialogs.Choose(unsorted);
    const wxString sorted = Folder("sorted") + "/sorted.tle";
    dialogs.Choose(sorted);
    Run(MainFrame::ID_SORT_TLE);
    ASSERT_TRUE(wxFileExists(sorted));
    // Load TLE once more, cancelled.
    dialogs.Cancel();
    Run(MainFrame::ID_LOAD_TLE);

    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(driver.unexpected, 0);
    const std::vector<std::string> expected = {"start", "loaded", "saved", "unsorted", "sorted"};
    EXPECT_EQ(OpenedIn(), expected);
    EXPECT_EQ(frame->satPath.utf8_string(), (m_root + "/sorted").utf8_string());
}

TEST_F(RealFileDialogFolders, DialogsOfTheGeneralFolderOpenWhereTheLastFileWasChosen)
{
    LoadIssDay();
    frame->lastPath = Folder("start");
    RecordingLauncher launcher;
    ScopedLauncher useLauncher(launcher);
    // User Site Selection: a place file chosen elsewhere, the place list
    // cancelled.
    dialogs.Choose(CopyInto("places", "maps/ogr-places.geojson"));
    driver.Then<CitySelectDlg>([](CitySelectDlg& dialog) { dialog.EndModal(wxID_CANCEL); });
    Run(MainFrame::ID_USER_SITE);
    // Save AzEl List, Save Image.
    const wxString table = Folder("table") + "/pass.csv";
    dialogs.Choose(table);
    Run(MainFrame::ID_SAVE_AZEL_LIST);
    ASSERT_TRUE(wxFileExists(table));
    const wxString image = Folder("image") + "/plot.png";
    dialogs.Choose(image);
    Run(MainFrame::ID_SAVE_IMAGE);
    ASSERT_TRUE(wxFileExists(image));
    // The display options' horizon profile and background image files,
    // each browsed for twice.
    const wxString profile = CopyInto("profile", "plots/horizon.txt");
    const wxString picture = Folder("picture") + "/sky.png";
    ASSERT_TRUE(wxCopyFile(image, picture));
    driver.Then<OptionsDlg>([](OptionsDlg& dialog) {
        // Pressed from a queued call, so that the file dialogs they open
        // are answered by the steps after this one.
        wxTheApp->CallAfter([&dialog] {
            dialog.notebook->SetSelection(OptionsDlg::PageObstructions);
            testenv::PumpEvents();
            dialogtest::Click(dialog.checkHorizonFile, true);
            dialogtest::Press(dialog, static_cast<int>(OptionsDlg::ID_BROWSE_HORIZON));
            dialogtest::Press(dialog, static_cast<int>(OptionsDlg::ID_BROWSE_HORIZON));
            dialog.notebook->SetSelection(OptionsDlg::PageBackground);
            testenv::PumpEvents();
            dialogtest::Click(dialog.radioImageBackground);
            dialogtest::Press(dialog, static_cast<int>(OptionsDlg::ID_BROWSE_BACKGROUND));
            dialogtest::Press(dialog, static_cast<int>(OptionsDlg::ID_BROWSE_BACKGROUND));
            PressOK(dialog);
        });
    });
    dialogs.Choose(profile);
    dialogs.Cancel();
    dialogs.Choose(picture);
    dialogs.Cancel();
    Run(MainFrame::ID_DISPLAY_OPTIONS);
    // User Site Selection once more, cancelled.
    dialogs.Cancel();
    Run(MainFrame::ID_USER_SITE);

    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(driver.unexpected, 0);
    const std::vector<std::string> expected = {"start",   "places",  "table",   "image",
                                               "profile", "profile", "picture", "picture"};
    EXPECT_EQ(OpenedIn(), expected);
    EXPECT_EQ(frame->lastPath.utf8_string(), (m_root + "/picture").utf8_string());
    EXPECT_EQ(launcher.openedFiles, std::vector<wxString>{table});
}
