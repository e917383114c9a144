// Running part of a test in a child process of its own, to see how much
// memory and time it takes and to let it run out of memory without taking
// the test program with it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace testenv
{
struct ChildOutcome
{
    bool exited = false; // the child ended by itself (no crash, no abort, no kill)
    std::string report;  // what the body returned
    long startResidentKiB = 0; // the child's resident memory when the body started
    // The child's peak resident memory. Under AddressSanitizer, whose shadow
    // memory and quarantine of freed blocks count in the resident memory
    // (hundreds of megabytes after a body that frees much), it is the
    // resident memory at the start plus the most that the bytes the body's
    // allocations held live ever grew by: what the same body has resident
    // in a build without the sanitizer, and more where a block allocated is
    // not yet written to (the kernel gives it pages only once it is).
    long maxResidentKiB = 0;
    double seconds = 0;        // wall time from the fork to the child's end
};

// Runs body in a forked child and hands back what it returned. With
// addressSpace, the child may map at most that many bytes more than it has
// mapped when it starts (RLIMIT_AS), so that an allocation past them fails
// as it does when memory runs out. A child that hangs is ended after two
// minutes.
ChildOutcome RunInChild(const std::function<std::string()>& body, rlim_t addressSpace = RLIM_INFINITY);

// A child started by StartInChild, for several to run at once: each is
// waited for by FinishChild, which gives what RunInChild gives.
struct RunningChild
{
    pid_t pid = -1;
    int channel = -1; // read end of the pipe the child reports on
    std::chrono::steady_clock::time_point start;
};
RunningChild StartInChild(const std::function<std::string()>& body, rlim_t addressSpace = RLIM_INFINITY);
ChildOutcome FinishChild(RunningChild& child);

// The resident memory of this process now, in KiB.
long long ResidentKiB();

// True when the program runs under AddressSanitizer, which maps its own
// shadow memory and so cannot run under a limit on the address space.
bool UnderAddressSanitizer();
} // namespace testenv
