// The reading rule of RegularFile.h.
#include "RegularFile.h"

#include <wx/ffile.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads go from a path to a descriptor, then to a stdio stream that the caller's wxFFile takes
// over. Both forms of OpenWithoutWaiting end in the same openat call, and Open adds the check of
// the file type. Until Attach, nothing else owns the descriptor, so each failure branch closes it
// by hand.
bool RegularFile::Open(const wxString& path, wxFFile& file)
{
    if (file.IsOpened())
        file.Close();
    if (path.empty())
        return false;
    const int fd = OpenWithoutWaiting(path.fn_str(), O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return false;
    }
    FILE* stream = fdopen(fd, "rb");
    if (!stream)
    {
        ::close(fd);
        return false;
    }
    file.Attach(stream, path);
    return true;
}

bool RegularFile::Missing(const wxString& path)
{
    struct stat info;
    return path.empty() || stat(path.fn_str(), &info) != 0 || S_ISDIR(info.st_mode);
}

int RegularFile::OpenWithoutWaiting(const char* path, int access)
{
    return OpenWithoutWaiting(AT_FDCWD, path, access);
}

int RegularFile::OpenWithoutWaiting(int folder, const char* name, int access)
{
    const int fd = ::openat(folder, name, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // F_SETFL replaces the status flags as a set, so the current ones are read first and
    // O_NONBLOCK alone is cleared.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}
