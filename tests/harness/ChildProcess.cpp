#include "ChildProcess.h"

#include <atomic>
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
#ifdef ZENVORA_TEST_ASAN
#include <sanitizer/allocator_interface.h>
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

#ifdef ZENVORA_TEST_ASAN
// The bytes the child's allocations hold live, from the moment the hooks
// are installed (blocks from before that, freed, take theirs away), and
// the most they have been.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakLiveBytes{0};

void CountAllocation(const volatile void*, size_t size)
{
    const long long live = liveBytes.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = peakLiveBytes.load();
    while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live))
    {
    }
}

// Called before the block goes to the quarantine, while its size is known.
void CountFree(const volatile void* block)
{
    liveBytes.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}
#endif

// In the child, before the body: what its peak memory is measured from.
void StartCountingMemory()
{
#ifdef ZENVORA_TEST_ASAN
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountFree);
#endif
}

// In the child, after the body: the most its live allocations grew by (in
// KiB) under AddressSanitizer; -1 where the resident memory tells it.
long long LiveGrowthKiB()
{
#ifdef ZENVORA_TEST_ASAN
    return peakLiveBytes.load() / 1024;
#else
    return -1;
#endif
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
        // The resident memory at the start and the growth of the live
        // allocations on the first line, then the report.
        const long long startKiB = StatusKiB("VmRSS");
        StartCountingMemory();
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
        const std::string memory = std::to_string(startKiB) + " " + std::to_string(LiveGrowthKiB()) + "\n";
        WriteAll(channel[1], memory + report);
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
    long liveGrowthKiB = -1;
    const size_t firstLine = outcome.report.find('\n');
    if (firstLine != std::string::npos)
    {
        const std::string memory = outcome.report.substr(0, firstLine);
        const size_t space = memory.find(' ');
        outcome.startResidentKiB = std::stol(memory.substr(0, space));
        if (space != std::string::npos)
            liveGrowthKiB = std::stol(memory.substr(space + 1));
        outcome.report.erase(0, firstLine + 1);
    }
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    if (wait4(child.pid, &status, 0, &usage) == child.pid)
    {
        outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        outcome.maxResidentKiB =
            liveGrowthKiB >= 0 ? outcome.startResidentKiB + liveGrowthKiB : usage.ru_maxrss;
    }
    child.pid = -1;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - child.start).count();
    return outcome;
}

long long ResidentKiB()
{
    return StatusKiB("VmRSS");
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
