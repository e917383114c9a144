// A full disk as the kernel makes one: a limit on the size of the files a
// process writes (RLIMIT_FSIZE). A write past it raises SIGXFSZ, which ends
// a process that has not caught it; with the program's own start-up
// handling of that signal (SafeFileWriter::CatchWriteSignals) the write
// fails with EFBIG instead.
#pragma once

#include <wx/string.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

namespace testenv
{
// How the signals of a child are set up before its body runs.
enum class ChildSignals
{
    AsTheProgram, // as the program sets them up at start
    Default       // as a process that has set nothing up
};

// Runs body in a child process whose files may grow to at most limit bytes,
// with its signals set up as given. Returns body's result as the child's
// exit code (0-255), or -1 when the child did not end by itself (a crash, an
// abort, a signal; endedBy, when given, is told which). A child that hangs is
// ended after two minutes, so that a hang fails the test instead of stopping
// the run.
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body,
                         ChildSignals signals = ChildSignals::AsTheProgram, int* endedBy = nullptr);

// The same limit on this process for the life of the object (for tests that
// cannot fork, such as those with windows), with the signals set up as the
// program sets them up at start; the old limit and the old handling of the
// signals come back at the end.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t limit);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlim_t m_oldLimit;
    struct sigaction m_oldSizeSignal;
    struct sigaction m_oldPipeSignal;
};

// The names of the entries of a folder (not of its subfolders), to see what
// a failed write left beside its file.
std::set<std::string> FolderEntries(const wxString& folder);
} // namespace testenv
