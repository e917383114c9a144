// The main window's update check: what it tells for each published version,
// the web page it opens when the user accepts a newer one, and how the
// window behaves while the check waits for the server.
#include "AppServices.h"
#include "Launcher.h"
#include "LoopbackHttpServer.h"
#include "MainFrameFixture.h"
#include "RecordingLauncher.h"
#include "UpdateServer.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace
{
// The update server's address as the check asks for it, noting whether the
// busy cursor was on at that moment.
class WatchingUpdateServer : public UpdateServer
{
public:
    explicit WatchingUpdateServer(const wxString& baseUrl) : m_baseUrl(baseUrl) {}
    wxString GetBaseUrl() const override
    {
        busyWhenAsked = wxIsBusy();
        return m_baseUrl;
    }
    mutable bool busyWhenAsked = false;

private:
    wxString m_baseUrl;
};

// The main window telling the test, in order, when it asks its question
// (and whether the busy cursor is still on then), when it is closed and when
// it is deleted.
class WatchedFrame : public AnsweringFrame
{
public:
    explicit WatchedFrame(std::vector<std::string>& events) : m_events(events)
    {
        answer = false;
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            m_events.push_back("closed");
            event.Skip();
        });
    }
    ~WatchedFrame() override { m_events.push_back("deleted"); }

protected:
    bool AskYesNo(const wxString& text, const wxString& caption) override
    {
        m_events.push_back((wxIsBusy() ? "asked under the busy cursor: " : "asked: ") + text.utf8_string());
        return AnsweringFrame::AskYesNo(text, caption);
    }

private:
    std::vector<std::string>& m_events;
};

// Runs work inside the application's main loop as a command chosen by the
// user is: from an event of the toolkit's own (a timer's), not from the
// loop's idle time.
void RunInMainLoop(const std::function<void()>& work)
{
    class Start : public wxTimer
    {
    public:
        explicit Start(const std::function<void()>& work) : m_work(work) {}
        void Notify() override
        {
            m_work();
            wxTheApp->ExitMainLoop();
        }

    private:
        const std::function<void()>& m_work;
    };
    Start start(work);
    start.StartOnce(1);
    wxTheApp->MainLoop();
}

class MainFrameUpdateTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Answer("404 Not Found", ""), 32);
        ASSERT_NE(m_server->Port(), 0);
        m_address = std::make_unique<FixedUpdateServer>(m_server->BaseUrl());
        m_previousServer = UpdateServer::Set(m_address.get());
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

    // Serves text as the version file from now on.
    void Publish(const std::string& text)
    {
        m_server.reset();
        m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Answer("200 OK", text), 32);
        ASSERT_NE(m_server->Port(), 0);
        m_address = std::make_unique<FixedUpdateServer>(m_server->BaseUrl());
        UpdateServer::Set(m_address.get());
    }

    // After a WatchedFrame has been deleted, the test no longer holds it.
    void ForgetFrameIfDeleted()
    {
        if (std::find(events.begin(), events.end(), std::string("deleted")) != events.end())
            frame = answering = nullptr;
    }

    AnsweringFrame* answering = nullptr;
    RecordingLauncher launcher;
    std::vector<std::string> events; // of a WatchedFrame, which may outlive a test's body

private:
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<FixedUpdateServer> m_address;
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

TEST_F(MainFrameUpdateTest, ExitChosenWhileTheServerDripsWaitsForTheCheck)
{
    DestroyFrame();
    WatchedFrame* watched = new WatchedFrame(events);
    frame = answering = watched;
    ShowFrame();

    // A newer version, one byte every 100 ms; File > Exit is chosen as soon
    // as the request has come in.
    LoopbackHttpServer::Script drip;
    drip.head = "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n";
    drip.repeat = "Zenvora,9.9\n";
    drip.repeatBytes = drip.repeat.size();
    drip.chunkBytes = 1;
    drip.pauseMilliseconds = 100;
    LoopbackHttpServer server(drip, 1);
    ASSERT_NE(server.Port(), 0);
    std::atomic<bool> exitChosen{false};
    server.OnRequest([&] {
        wxQueueEvent(watched, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
        exitChosen = true;
    });
    WatchingUpdateServer address(server.BaseUrl());
    const UpdateServer* previous = UpdateServer::Set(&address);

    RunInMainLoop([&] { Command(MainFrame::ID_CHECK_UPDATES); });
    UpdateServer::Set(previous);
    testenv::PumpEvents();
    ForgetFrameIfDeleted();

    EXPECT_TRUE(exitChosen);
    EXPECT_TRUE(address.busyWhenAsked) << "the check ran without the busy cursor";
    EXPECT_FALSE(wxIsBusy());
    // The window stayed until the check had ended and asked its question
    // (without the busy cursor); the Exit chosen meanwhile closed it then.
    EXPECT_EQ(events, (std::vector<std::string>{"asked: A newer version of Zenvora (9.9) is available.\n\n"
                                                "Do you want to go online to download it?\n",
                                                "closed", "deleted"}));
}
