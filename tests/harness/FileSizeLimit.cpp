/*
 * Makes writes fail at a chosen file size, either in a forked child or in this process for the
 * life of an object. Both ways lower the soft RLIMIT_FSIZE after the signal handling is in place,
 * so that the first write past the limit already meets it. FolderEntries then shows what such a
 * write left behind.
 */
#include "FileSizeLimit.h"

#include "SafeFileWriter.h"

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv
{
namespace
{
// Lowers the soft limit only, so that it can be raised again.
rlim_t SetSoftLimit(rlim_t limit)
{
    // The hard limit is read and written back unchanged, since an unprivileged process may raise
    // its soft limit no higher than that.
    struct rlimit limits;
    getrlimit(RLIMIT_FSIZE, &limits);
    const rlim_t old = limits.rlim_cur;
    limits.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &limits);
    return old;
}
} // namespace

int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body, ChildSignals signals, int* endedBy)
{
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        // SIGALRM ends a child that hangs, so the parent's waitpid returns and reports -1 with
        // that signal in endedBy.
        alarm(120);
        if (signals == ChildSignals::AsTheProgram)
            SafeFileWriter::CatchWriteSignals();
        SetSoftLimit(limit);
        const int result = body();
        // Leaves without the exit handlers and static destructors copied from the parent. An exit
        // code has eight bits: 256 comes back as 0, and -1 as 255.
        _exit(result & 0xFF);
    }
    int status = 0;
    const bool ended = waitpid(child, &status, 0) == child;
    if (endedBy)
        *endedBy = ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!ended || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t limit) : m_oldLimit(0), m_oldSizeSignal(), m_oldPipeSignal()
{
    sigaction(SIGXFSZ, nullptr, &m_oldSizeSignal);
    sigaction(SIGPIPE, nullptr, &m_oldPipeSignal);
    SafeFileWriter::CatchWriteSignals();
    m_oldLimit = SetSoftLimit(limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    // The limit goes first: with the old handling back while the limit still held, a write past it
    // could end the process.
    SetSoftLimit(m_oldLimit);
    sigaction(SIGXFSZ, &m_oldSizeSignal, nullptr);
    sigaction(SIGPIPE, &m_oldPipeSignal, nullptr);
}

std::set<std::string> FolderEntries(const wxString& folder)
{
    std::set<std::string> names;
    // A folder that cannot be opened gives an empty set, the same as an empty folder.
    if (DIR* dir = opendir(folder.fn_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}
} // namespace testenv
