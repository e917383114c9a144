// The update check against a version file served on 127.0.0.1 by a small
// HTTP server that the test itself runs.
#include "CheckUpdatesWxurl.h"
#include "ChildProcess.h"
#include "CurlLibrary.h"
#include "LoopbackHttpServer.h"
#include "RecordingLog.h"
#include "TestEnv.h"
#include "UpdateServer.h"
#include "zwxFileCommon.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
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

// The check asked of the server at baseUrl, with the log cleared first; the
// server in use before is put back.
bool GetVersionFrom(const wxString& baseUrl, wxString& version)
{
    FixedUpdateServer address(baseUrl);
    const UpdateServer* previous = UpdateServer::Set(&address);
    RecordingLog::Get().Clear();
    const bool found = CheckUpdates::GetVersion("Zenvora", version);
    UpdateServer::Set(previous);
    return found;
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
    LoopbackHttpServer server(LoopbackHttpServer::Answer(c.status, c.body));
    ASSERT_NE(server.Port(), 0);

    wxString version = "unchanged";
    const bool found = GetVersionFrom(server.BaseUrl(), version);

    EXPECT_EQ(found, c.found);
    EXPECT_EQ(version, c.version);
    const std::vector<std::string> requests = server.RequestLines();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /zenvora/soft/versions.txt", 0), 0u) << requests[0];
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
    wxString version = "unchanged";
    EXPECT_FALSE(GetVersionFrom(wxString::Format("http://127.0.0.1:%d/", port), version));
    EXPECT_EQ(version, "unchanged");
    // The toolkit reports a refused connection as a failed exchange.
    EXPECT_TRUE(RecordingLog::Get().Contains(
        wxLOG_Error, wxString::Format(" error occurred during negotiation: http://127.0.0.1:%d/soft/versions.txt", port)))
        << RecordingLog::Get().Dump();
}

TEST(UpdateCheck, AddressWithoutProtocolIsReported)
{
    wxString version;
    EXPECT_FALSE(GetVersionFrom("nowhere/", version));
    EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "nowhere/soft/versions.txt")) << RecordingLog::Get().Dump();
}

TEST(UpdateCheck, OnlyHttpAddressesAreFetched)
{
    // A version file the check could read if it went by another protocol.
    const wxString folder = testenv::MakeTempDir("served");
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/soft", 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(testenv::WriteBytes(folder + "/soft/versions.txt", "Zenvora,9.9\n"));
    LoopbackHttpServer server(LoopbackHttpServer::Answer("200 OK", "Zenvora,9.9\n"));
    ASSERT_NE(server.Port(), 0);
    const wxString port = wxString::Format("%d", server.Port());
    for (const wxString& base : {"file://" + folder + "/", "ftp://127.0.0.1:" + port + "/", "https://127.0.0.1:" + port + "/"})
    {
        SCOPED_TRACE(base.utf8_string());
        wxString version = "unchanged";
        EXPECT_FALSE(GetVersionFrom(base, version));
        EXPECT_EQ(version, "unchanged");
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Error, "Found no protocol which can get this URL: " + base +
                                                                  CheckUpdates::VersionFilePath))
            << RecordingLog::Get().Dump();
    }
    EXPECT_TRUE(server.RequestLines().empty());
}

// The HTTP library is opened by its name when a check needs it: the
// program's own is found with every entry point; one that is not there is
// told as not loaded, and opening it puts nothing in front of the user.
TEST(UpdateCheck, TheHttpLibraryIsOpenedWhenNeeded)
{
    RecordingLog::Get().Clear();
    const CurlLibrary own;
    EXPECT_TRUE(own.IsLoaded()) << CurlLibrary::FileName();
    const CurlLibrary missing("libzenvora-no-such-library.so.0");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();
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
    LoopbackHttpServer server(LoopbackHttpServer::Answer("200 OK", "Caf\xe9,1.0\r\nZenvora,1.3,\x93new\x94\r\n"));
    ASSERT_NE(server.Port(), 0);
    wxString version;
    const bool found = GetVersionFrom(server.BaseUrl(), version);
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

namespace
{
struct HostileCase
{
    const char* name;
    // What the server sends (LoopbackHttpServer::Script): `head` at once,
    // `repeat` until `repeatBytes` of it have gone (one byte at a time with
    // a pause of `dripMilliseconds` when that is not 0), then `tail`, then
    // it closes unless `holdOpen`.
    std::string head;
    std::string repeat;
    std::uint64_t repeatBytes;
    std::string tail;
    int dripMilliseconds;
    bool holdOpen;
    bool reported; // the failed exchange is reported (else nothing is logged)

    LoopbackHttpServer::Script Script() const
    {
        LoopbackHttpServer::Script script;
        script.head = head;
        script.repeat = repeat;
        script.repeatBytes = repeatBytes;
        script.tail = tail;
        if (dripMilliseconds > 0)
        {
            script.chunkBytes = 1;
            script.pauseMilliseconds = dripMilliseconds;
        }
        script.holdOpen = holdOpen;
        return script;
    }
};

std::vector<HostileCase> HostileCases()
{
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    const std::string filler = "X-Filler: 0123456789\r\n";
    const std::string slowAnswer = ok + "Content-Length: 12\r\n\r\nZenvora,9.9\n";
    const std::string page = "Zenvora,9.9\n";
    const std::uint64_t gigabyte = 1ull << 30;
    return {
        {"ClosesMidHeader", ok + "Content-Type: text/pl", "", 0, "", 0, false, true},
        {"EndlessHeaderLine", ok + "X-Endless: ", std::string(4096, 'a'), gigabyte, "", 0, false, true},
        {"HundredThousandHeaderLines", ok, filler, 100000 * filler.size(), "\r\nZenvora,9.9\n", 0, false, true},
        // A whole, good answer, but one byte a second.
        {"OneByteASecond", "", slowAnswer, slowAnswer.size(), "", 1000, false, true},
        {"NeverAnswers", "", "", 0, "", 0, true, true},
        // 1 GiB of body after a good line: too long to be a version file.
        {"GigabyteBody", ok + "Content-Type: text/plain\r\n\r\nZenvora,9.9\n", std::string(4096, '#'), gigabyte, "",
         0, false, false},
        // A redirect is not followed, and its page is not the version file.
        {"Redirect",
         "HTTP/1.0 302 Found\r\nLocation: /zenvora/soft/moved.txt\r\nContent-Length: " +
             std::to_string(page.size()) + "\r\n\r\n" + page,
         "", 0, "", 0, false, false},
    };
}

// The check in a child: whether it found a version, the version argument
// afterwards, its seconds and the error records, one per line.
std::string CheckInChild(const wxString& baseUrl)
{
    FixedUpdateServer address(baseUrl);
    UpdateServer::Set(&address);
    RecordingLog::Get().Clear();
    wxString version = "unchanged";
    const auto start = std::chrono::steady_clock::now();
    const bool found = CheckUpdates::GetVersion("Zenvora", version);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string report = std::string(found ? "found" : "none") + "\n" + version.utf8_string() + "\n" +
                         std::to_string(seconds) + "\n";
    for (const LoggedRecord& record : RecordingLog::Get().Records())
    {
        if (record.level == wxLOG_Error)
            report += record.text.utf8_string() + "\n";
    }
    return report;
}
} // namespace

TEST(UpdateCheck, HostileServersEndTheCheckSoonInLittleMemory)
{
    const std::vector<HostileCase> cases = HostileCases();
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    for (const HostileCase& c : cases)
    {
        servers.push_back(std::make_unique<LoopbackHttpServer>(c.Script()));
        ASSERT_NE(servers.back()->Port(), 0) << c.name;
    }
    // The checks run at once, each in a child of its own. The children are
    // all started before any of them connects, so that none holds a copy of
    // a connection the servers accept for another.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<testenv::RunningChild> children;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const wxString baseUrl = servers[i]->BaseUrl();
        children.push_back(testenv::StartInChild([&, baseUrl] {
            close(gate[1]);
            char go = 0;
            if (read(gate[0], &go, 1) != 1)
                return std::string("no start");
            return CheckInChild(baseUrl);
        }));
    }
    close(gate[0]);
    const std::string go(cases.size(), 'g');
    ASSERT_EQ(write(gate[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    close(gate[1]);

    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const HostileCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const testenv::ChildOutcome outcome = testenv::FinishChild(children[i]);
        if (!outcome.exited)
        {
            ADD_FAILURE() << "the check did not end by itself: " << outcome.report;
            continue;
        }
        std::istringstream report(outcome.report);
        std::string found, version, seconds, errors, line;
        std::getline(report, found);
        std::getline(report, version);
        std::getline(report, seconds);
        while (std::getline(report, line))
            errors += line + "\n";
        EXPECT_EQ(found, "none");
        EXPECT_EQ(version, "unchanged");
        EXPECT_LT(std::stod(seconds), 16.0);
        EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 50 * 1024);
        const std::string address = (servers[i]->BaseUrl() + CheckUpdates::VersionFilePath).utf8_string();
        if (c.reported)
            EXPECT_EQ(errors, "An error occurred during negotiation: " + address + "\n");
        else
            EXPECT_EQ(errors, "");
        EXPECT_EQ(servers[i]->RequestLines().size(), 1u);
    }
}
