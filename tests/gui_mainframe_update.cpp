// The main window's update check: what it tells for each published version,
// and the web page it opens when the user accepts a newer one.
#include "AppServices.h"
#include "Launcher.h"
#include "MainFrameFixture.h"
#include "RecordingLauncher.h"
#include "UpdateServer.h"

#include <wx/filename.h>

namespace
{
class MainFrameUpdateTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        m_folder = testenv::MakeTempDir("server");
        ASSERT_TRUE(wxFileName::Mkdir(m_folder + "/soft", 0700, wxPATH_MKDIR_FULL));
        m_server = std::make_unique<FixedUpdateServer>("file://" + m_folder + "/");
        m_previousServer = UpdateServer::Set(m_server.get());
        m_previousLauncher = Launcher::Set(&launcher);
        answering = new AnsweringFrame();
        answering->answer = false;
        frame = answering;
    }

    void TearDown() override
    {
        Launcher::Set(m_previousLauncher);
        UpdateServer::Set(m_previousServer);
        MainFrameTest::TearDown();
    }

    void Publish(const std::string& text) { ASSERT_TRUE(testenv::WriteBytes(m_folder + "/soft/versions.txt", text)); }

    AnsweringFrame* answering = nullptr;
    RecordingLauncher launcher;

private:
    wxString m_folder;
    std::unique_ptr<FixedUpdateServer> m_server;
    const UpdateServer* m_previousServer = nullptr;
    Launcher* m_previousLauncher = nullptr;
};
} // namespace

TEST_F(MainFrameUpdateTest, PublishedVersionsAreTold)
{
    struct Case
    {
        const char* file;
        const char* told; // empty: the question is asked
    };
    const Case cases[] = {
        {"Zenvora,1.0\n", "Zenvora is up to date."},
        {"Zenvora,1.00\n", "Zenvora is up to date."},
        {"Zenvora,0.9\n", "Zenvora is up to date."},
        {"Zenvora,beta\n", "No updates found."},
        {"Other,2.0\n", "No updates found."},
        {"Zenvora,1.1\n", ""},
    };
    for (const Case& c : cases)
    {
        Publish(c.file);
        RecordingLog::Get().Clear();
        answering->questions.clear();
        answering->captions.clear();
        Command(MainFrame::ID_CHECK_UPDATES);
        if (*c.told)
        {
            EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, c.told)) << c.file << RecordingLog::Get().Dump();
            EXPECT_TRUE(answering->questions.empty()) << c.file;
        }
        else
        {
            ASSERT_EQ(answering->questions.size(), 1u) << RecordingLog::Get().Dump();
            EXPECT_EQ(answering->captions[0], "Update Available");
            EXPECT_EQ(answering->questions[0], "A newer version of Zenvora (1.1) is available.\n\n"
                                               "Do you want to go online to download it?\n");
        }
    }
    // Answered No: nothing is opened.
    EXPECT_TRUE(launcher.browserUrls.empty());
}

TEST_F(MainFrameUpdateTest, AcceptingOpensTheProductPage)
{
    Publish("Zenvora,2.5\n");
    answering->answer = true;
    Command(MainFrame::ID_CHECK_UPDATES);
    ASSERT_EQ(launcher.browserUrls.size(), 1u);
    EXPECT_EQ(launcher.browserUrls[0], GetAppServices().GetWebPage());

    launcher.succeed = false;
    Command(MainFrame::ID_CHECK_UPDATES);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Failed to open link in browser:\n" +
                                                              GetAppServices().GetWebPage()));
}

TEST_F(MainFrameUpdateTest, NoVersionFileFindsNoUpdate)
{
    Command(MainFrame::ID_CHECK_UPDATES);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Message, "No updates found."));
    EXPECT_TRUE(answering->questions.empty());
}
