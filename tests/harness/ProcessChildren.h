// Whether a running process has started any child process so far, seen from
// outside through /proc: a child still there (running or not yet waited for)
// is listed among the children of one of the process's threads, and one
// already waited for has added the page faults it took to the process's
// count of its children's faults (a child that runs anything at all takes
// some). Together they see even a child that ran for a moment.
#pragma once

#include <string>

namespace testenv
{
struct ProcessChildren
{
    bool readable = false;     // the process's /proc entries could be read
    long waitedForFaults = 0;  // minor and major faults of the children it has waited for
    long living = 0;           // children not yet waited for
    std::string livingNames;   // their command names, space-separated

    bool AnyStarted() const { return waitedForFaults > 0 || living > 0; }
};

ProcessChildren ChildrenOf(long pid);
} // namespace testenv
