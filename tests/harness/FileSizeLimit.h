// A full disk as the kernel makes one: a limit on the size of the files a
// process writes (RLIMIT_FSIZE) with SIGXFSZ ignored, so that a write past
// the limit fails with EFBIG instead of ending the process.
#pragma once

#include <wx/string.h>

#include <sys/resource.h>

#include <functional>
#include <set>
#include <string>

namespace testenv
{
// Runs body in a child process whose files may grow to at most limit bytes.
// Returns body's result as the child's exit code (0-255), or -1 when the
// child did not end by itself (a crash, an abort). A child that hangs is
// ended after two minutes, so that a hang fails the test instead of stopping
// the run.
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body);

// The same limit on this process for the life of the object (for tests that
// cannot fork, such as those with windows); the old limit and the old
// handling of SIGXFSZ come back at the end.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t limit);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlim_t m_oldLimit;
    void (*m_oldHandler)(int);
};

// The names of the entries of a folder (not of its subfolders), to see what
// a failed write left beside its file.
std::set<std::string> FolderEntries(const wxString& folder);
} // namespace testenv
