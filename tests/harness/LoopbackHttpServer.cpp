/*
 * Runs a small scripted server on one background thread. The constructor opens the wake pipe and
 * the listener and then starts Run, which accepts connections one after another and passes each to
 * Serve; that reads the request head, records its first line, calls the callback and plays the
 * script. Client sockets do not block, so the waiting is done in poll, which also watches the wake
 * pipe. The destructor uses that pipe to cut a wait short before it joins the thread. The request
 * lines are shared between threads under m_mutex.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

// The most a request's head may take before it is answered anyway.
constexpr std::size_t MaxRequestBytes = 16 * 1024;
} // namespace

LoopbackHttpServer::Script LoopbackHttpServer::Answer(const std::string& status, const std::string& body)
{
    Script script;
    script.head = "HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return script;
}

LoopbackHttpServer::LoopbackHttpServer(Script script, int maxRequests, int lifetimeSeconds)
    : m_script(std::move(script)), m_maxRequests(maxRequests), m_lifetimeSeconds(lifetimeSeconds)
{
    // When any step of the set-up fails, the constructor returns with m_port still 0 and no
    // thread; the destructor closes whatever was opened by then.
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one, which getsockname reads back below.
    addr.sin_port = 0;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listener, 4) != 0)
        return;
    socklen_t len = sizeof addr;
    if (getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    // Started last, so that the thread finds the listener and the script ready.
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag is set before the byte is written, so a thread woken by the pipe finds it true. The
    // byte is not read by anyone: the pipe stays readable and ends later polls as well. The
    // descriptors are closed after the join, when the thread no longer uses them.
    m_stop = true;
    if (m_wake[1] >= 0)
    {
        const char byte = 1;
        (void)!write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
    {
        if (fd >= 0)
            close(fd);
    }
}

wxString LoopbackHttpServer::BaseUrl() const
{
    return wxString::Format("http://127.0.0.1:%d/zenvora/", m_port);
}

std::vector<std::string> LoopbackHttpServer::RequestLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines;
}

void LoopbackHttpServer::Run()
{
    // One deadline for all the waits for a connection: of 60 seconds, a first connection finished
    // after 20 leaves 40 to wait for the second.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(m_lifetimeSeconds);
    for (int served = 0; served < m_maxRequests && !m_stop; ++served)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left)) <= 0 || (fds[1].revents & POLLIN) || !(fds[0].revents & POLLIN))
            return;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        Serve(client);
        close(client);
    }
}

bool LoopbackHttpServer::WaitForClient(int client, int milliseconds)
{
    pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (poll(fds, 2, milliseconds) <= 0 || (fds[1].revents & POLLIN))
        return false;
    // A hang-up or an error counts as readable, so that the recv which follows finds out about it.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Reads and drops whatever the client sent. Zero bytes mean it closed its side; having nothing to
// read yet, or being interrupted, means it is still there.
bool LoopbackHttpServer::ClientClosed(int client)
{
    char buffer[4096];
    const ssize_t got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool LoopbackHttpServer::SendAll(int client, const char* data, std::size_t size)
{
    std::size_t sent = 0;
    while (sent < size && !m_stop)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the whole test program. A send may take part of the data, so the loop carries on from
        // what went.
        const ssize_t n = send(client, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // A client that stops reading is waited for a few seconds only.
        pollfd fds[2] = {{client, POLLOUT, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(fds, 2, 5000) <= 0 || (fds[1].revents & POLLIN) || (fds[0].revents & (POLLERR | POLLHUP)))
            return false;
    }
    return sent == size;
}

void LoopbackHttpServer::Serve(int client)
{
    std::string request;
    // The head may arrive in pieces, so the blank line is searched for in all that has come so
    // far. The size is tested before a read, so the text can pass the limit by less than one
    // buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MaxRequestBytes)
    {
        if (!WaitForClient(client, 5000))
            return;
        char buffer[4096];
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    // Called with m_mutex released, so the callback may itself call RequestLines.
    if (m_onRequest)
        m_onRequest();

    if (!SendAll(client, m_script.head.data(), m_script.head.size()))
        return;
    const std::string& repeat = m_script.repeat;
    if (!repeat.empty() && m_script.repeatBytes > 0)
    {
        // `repeat` over and over, long enough to send a chunk from any
        // offset inside it.
        const std::size_t chunk = std::max<std::size_t>(m_script.chunkBytes, 1);
        // With repeat "abc" and chunks of 4, cycle grows to 9 characters. The first send is "abca"
        // and the next starts at offset 4 % 3 = 1 with "bcab", so the pattern runs on unbroken
        // across sends.
        std::string cycle;
        while (cycle.size() < chunk + repeat.size())
            cycle += repeat;
        std::uint64_t sent = 0;
        while (sent < m_script.repeatBytes && !m_stop)
        {
            // The last send is cut to what remains: 10 bytes in chunks of 4 go as 4, 4 and 2.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, m_script.repeatBytes - sent));
            if (!SendAll(client, cycle.data() + sent % repeat.size(), n))
                return;
            sent += n;
            // The pause is spent watching the client, so a dripping answer ends soon after the
            // client gives up.
            if (m_script.pauseMilliseconds > 0 && WaitForClient(client, m_script.pauseMilliseconds) &&
                ClientClosed(client))
                return;
        }
    }
    if (!SendAll(client, m_script.tail.data(), m_script.tail.size()))
        return;
    if (!m_script.holdOpen)
        return;
    // Held open until the client goes away, for the server's lifetime at most.
    while (!m_stop)
    {
        if (!WaitForClient(client, m_lifetimeSeconds * 1000) || ClientClosed(client))
            return;
    }
}
