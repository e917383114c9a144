// An HTTP server on 127.0.0.1 for the update check's tests. It listens on a
// port of its own and answers each request by a script: well-formed answers
// and hostile ones (cut short, endless, dripping, silent, huge). It serves
// on a thread of its own, one connection at a time, at most `maxRequests`
// connections and for at most `lifetimeSeconds`; every wait on a client ends
// when the server is destroyed.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer
{
public:
    // What is sent for every request, after its head has been read: `head`
    // at once; then `repeat` again and again, `chunkBytes` of it per send
    // with `pauseMilliseconds` between sends, until `repeatBytes` bytes of
    // it have gone; then `tail`. After that the connection is closed, or with
    // `holdOpen` kept open until the client closes it (or the server ends).
    struct Script
    {
        std::string head;
        std::string repeat;
        std::uint64_t repeatBytes = 0;
        std::size_t chunkBytes = 64 * 1024;
        int pauseMilliseconds = 0;
        std::string tail;
        bool holdOpen = false;
    };

    // A complete HTTP/1.0 answer with a Content-Length.
    static Script Answer(const std::string& status, const std::string& body);

    explicit LoopbackHttpServer(Script script, int maxRequests = 8, int lifetimeSeconds = 60);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The port listened on; 0 when the server could not be set up.
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>/zenvora/".
    wxString BaseUrl() const;
    // The first line of each request received, in order.
    std::vector<std::string> RequestLines() const;
    // Called on the server's thread once a request's head has been read,
    // before anything is sent back. Set it before the first request.
    void OnRequest(std::function<void()> callback) { m_onRequest = std::move(callback); }

private:
    void Run();
    void Serve(int client);
    // Waits for the client to become readable (true) or for `milliseconds`
    // to pass or the server to stop (false).
    bool WaitForClient(int client, int milliseconds);
    bool SendAll(int client, const char* data, std::size_t size);
    bool ClientClosed(int client);

    Script m_script;
    int m_maxRequests;
    int m_lifetimeSeconds;
    int m_listener = -1;
    int m_wake[2] = {-1, -1}; // written to by the destructor to end every wait
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::function<void()> m_onRequest;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};
