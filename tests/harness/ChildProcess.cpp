#include "ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENVORA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZENVORA_TEST_ASAN 1
#endif

namespace testenv
{
namespace
{
// A figure in KiB of /proc/self/status ("VmSize", "VmRSS").
long long StatusKiB(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::stoll(line.substr(name.size() + 1));
    }
    return 0;
}

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}
} // namespace

ChildOutcome RunInChild(const std::function<std::string()>& body, rlim_t addressSpace)
{
    RunningChild child = StartInChild(body, addressSpace);
    return FinishChild(child);
}

RunningChild StartInChild(const std::function<std::string()>& body, rlim_t addressSpace)
{
    RunningChild running;
    int channel[2];
    if (pipe(channel) != 0)
        return running;
    std::fflush(nullptr); // nothing buffered is written twice
    running.start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
    {
        close(channel[0]);
        close(channel[1]);
        return running;
    }
    if (child == 0)
    {
        close(channel[0]);
        alarm(120);
        if (addressSpace != RLIM_INFINITY)
        {
            struct rlimit limit;
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = static_cast<rlim_t>(StatusKiB("VmSize")) * 1024 + addressSpace;
            setrlimit(RLIMIT_AS, &limit);
        }
        // The resident memory at the start on the first line, then the report.
        const std::string start = std::to_string(StatusKiB("VmRSS")) + "\n";
        std::string report;
        try
        {
            report = body();
        }
        catch (...)
        {
            // An exception ends the child here, not in the test program's
            // own handler (which would go on running tests in it).
            _exit(3);
        }
        WriteAll(channel[1], start + report);
        close(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    running.pid = child;
    running.channel = channel[0];
    return running;
}

ChildOutcome FinishChild(RunningChild& child)
{
    ChildOutcome outcome;
    if (child.pid < 0)
        return outcome;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(child.channel, buffer, sizeof buffer)) > 0)
        outcome.report.append(buffer, static_cast<size_t>(n));
    close(child.channel);
    child.channel = -1;
    const size_t firstLine = outcome.report.find('\n');
    if (firstLine != std::string::npos)
    {
        outcome.startResidentKiB = std::stol(outcome.report.substr(0, firstLine));
        outcome.report.erase(0, firstLine + 1);
    }
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    if (wait4(child.pid, &status, 0, &usage) == child.pid)
    {
        outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        outcome.maxResidentKiB = usage.ru_maxrss;
    }
    child.pid = -1;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - child.start).count();
    return outcome;
}

bool UnderAddressSanitizer()
{
#ifdef ZENVORA_TEST_ASAN
    return true;
#else
    return false;
#endif
}
} // namespace testenv
