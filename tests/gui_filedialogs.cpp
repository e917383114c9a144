// The open and save file dialogs, answered by the scripted chooser, and one
// real toolkit file dialog opened and closed.
#include "FileChooser.h"
#include "ScriptedFileChooser.h"
#include "zwxFileCommon.h"

#include "RecordingLog.h"
#include "TestEnv.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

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
