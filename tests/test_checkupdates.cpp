// The update check against a version file served on 127.0.0.1 by a small
// HTTP server that the test itself runs.
#include "CheckUpdatesWxurl.h"
#include "RecordingLog.h"
#include "TestEnv.h"
#include "UpdateServer.h"
#include "zwxFileCommon.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
// Serves one fixed answer to every request until destroyed.
class LoopbackServer
{
public:
    LoopbackServer(std::string status, std::string body) : m_status(std::move(status)), m_body(std::move(body))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listener, 4) != 0)
            return;
        socklen_t len = sizeof addr;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }

    ~LoopbackServer()
    {
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }

    int Port() const { return m_port; }
    std::string LastRequestLine() const { return m_requestLine; }
    wxString BaseUrl() const { return wxString::Format("http://127.0.0.1:%d/zenvora/", m_port); }

private:
    void Run()
    {
        while (!m_stop)
        {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            m_requestLine = request.substr(0, request.find("\r\n"));
            const std::string answer = "HTTP/1.0 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                       std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
            std::size_t sent = 0;
            while (sent < answer.size())
            {
                const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            close(client);
        }
    }

    std::string m_status;
    std::string m_body;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::string m_requestLine;
    std::thread m_thread;
};

// A loopback port on which nothing listens.
int ClosedPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

struct ServedCase
{
    const char* name;
    const char* status;
    std::string body;
    bool found;
    const char* version; // expected version argument afterwards
    const char* logged;  // expected error record, or nullptr for none
};

class ServedVersionFile : public testing::TestWithParam<ServedCase>
{
};

TEST_P(ServedVersionFile, GivesTheProductsVersion)
{
    const ServedCase& c = GetParam();
    LoopbackServer server(c.status, c.body);
    ASSERT_NE(server.Port(), 0);
    FixedUpdateServer address(server.BaseUrl());
    const UpdateServer* previous = UpdateServer::Set(&address);
    RecordingLog::Get().Clear();

    wxString version = "unchanged";
    const bool found = CheckUpdates::GetVersion("Zenvora", version);
    UpdateServer::Set(previous);

    EXPECT_EQ(found, c.found);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(server.LastRequestLine().rfind("GET /zenvora/soft/versions.txt", 0), 0u) << server.LastRequestLine();
    if (c.logged)
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, c.logged)) << RecordingLog::Get().Dump();
    else
        EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "")) << RecordingLog::Get().Dump();
}

INSTANTIATE_TEST_SUITE_P(
    UpdateCheck, ServedVersionFile,
    testing::Values(
        ServedCase{"Newer", "200 OK", "Other,3.0\r\nZenvora, 1.2\r\n", true, "1.2", nullptr},
        ServedCase{"Equal", "200 OK", "Zenvora,1.0\n", true, "1.0", nullptr},
        ServedCase{"Older", "200 OK", "Zenvora,0.9", true, "0.9", nullptr},
        ServedCase{"NotANumber", "200 OK", "Zenvora,beta\n", true, "beta", nullptr},
        ServedCase{"QuotedFields", "200 OK", "\"Zenvora\",\"1.1\",2020-01-01\n", true, "1.1", nullptr},
        ServedCase{"MissingLine", "200 OK", "Other,2.0\nZenvoraPro,9.9\nmy Zenvora,9.8\n", false, "unchanged",
                   nullptr},
        ServedCase{"KeyWithoutVersion", "200 OK", "Zenvora\nZenvora,\n", false, "", nullptr},
        ServedCase{"EmptyFile", "200 OK", "", false, "unchanged", nullptr},
        // Bytes that once made the whole answer unreadable decode like those
        // of any text file the program reads.
        ServedCase{"UndefinedWindows1252Byte", "200 OK", "Caf\x81,1.0\nZenvora,1.3\n", true, "1.3", nullptr},
        ServedCase{"Utf16WithByteOrderMark", "200 OK",
                   "\xFF\xFE" + testenv::Utf16LE("Zenvora,1.4\n") + std::string("\x00\xDC", 2), true, "1.4", nullptr},
        ServedCase{"NotFound", "404 Not Found", "no such file", false, "unchanged",
                   "An error occurred during negotiation: http://127.0.0.1:"},
        ServedCase{"OverTheCap", "200 OK",
                   "Zenvora,2.0\n" + std::string(CheckUpdates::MaxFileBytes, '#'), false, "unchanged", nullptr}),
    [](const testing::TestParamInfo<ServedCase>& info) { return std::string(info.param.name); });

TEST(UpdateCheck, RefusedConnectionIsReported)
{
    const int port = ClosedPort();
    FixedUpdateServer address(wxString::Format("http://127.0.0.1:%d/", port));
    const UpdateServer* previous = UpdateServer::Set(&address);
    RecordingLog::Get().Clear();
    wxString version = "unchanged";
    EXPECT_FALSE(CheckUpdates::GetVersion("Zenvora", version));
    UpdateServer::Set(previous);
    EXPECT_EQ(version, "unchanged");
    // The toolkit reports a refused connection as a failed exchange.
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, wxString::Format(" error occurred during negotiation: http://127.0.0.1:%d/soft/versions.txt", port)))
        << RecordingLog::Get().Dump();
}

TEST(UpdateCheck, AddressWithoutProtocolIsReported)
{
    FixedUpdateServer address("nowhere/");
    const UpdateServer* previous = UpdateServer::Set(&address);
    RecordingLog::Get().Clear();
    wxString version;
    EXPECT_FALSE(CheckUpdates::GetVersion("Zenvora", version));
    UpdateServer::Set(previous);
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "nowhere/soft/versions.txt")) << RecordingLog::Get().Dump();
}

TEST(UpdateCheck, BuildSettingIsTheDefaultServer)
{
    EXPECT_EQ(UpdateServer::Get().GetBaseUrl(), ZENVORA_UPDATE_BASE_URL);
}

TEST(UpdateCheck, Windows1252FileIsDecoded)
{
    // The version file as served, in Windows-1252: the "Zenvora" line after
    // a line with a byte that is not UTF-8, and with such bytes itself. The
    // program decodes the bytes as it does at run time.
    SetTextEncodingFallback();
    LoopbackServer server("200 OK", "Caf\xe9,1.0\r\nZenvora,1.3,\x93new\x94\r\n");
    ASSERT_NE(server.Port(), 0);
    FixedUpdateServer address(server.BaseUrl());
    const UpdateServer* previous = UpdateServer::Set(&address);
    RecordingLog::Get().Clear();
    wxString version;
    const bool found = CheckUpdates::GetVersion("Zenvora", version);
    UpdateServer::Set(previous);
    EXPECT_TRUE(found);
    EXPECT_EQ(version, "1.3");
    EXPECT_FALSE(RecordingLog::Get().Contains(wxLOG_Error, "")) << RecordingLog::Get().Dump();

    // The lookup itself on the text as decoded.
    const wxString text("Caf\xe9,1.0\nZenvora,1.3\n", wxCSConv(wxFONTENCODING_CP1252));
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(CheckUpdates::FindVersion(text, "Zenvora", version));
    EXPECT_EQ(version, "1.3");
}
} // namespace
