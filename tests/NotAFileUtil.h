// What a file name can stand for besides a regular file, for the tests of
// the readers' refusal: a link to /dev/zero (bytes without end), a FIFO that
// no process writes to (opening it to read would wait for ever) and a
// folder.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <unistd.h>

enum class NotAFile
{
    EndlessDevice,
    FifoWithoutWriter,
    Folder
};

struct NotAFileKind
{
    NotAFile kind;
    const char* what;
};

inline const NotAFileKind NotAFileKinds[] = {
    {NotAFile::EndlessDevice, "a link to /dev/zero"},
    {NotAFile::FifoWithoutWriter, "a FIFO without a writer"},
    {NotAFile::Folder, "a folder"},
};

// Makes one at path (where nothing is yet); false when it cannot be made.
inline bool MakeNotAFile(const wxString& path, NotAFile kind)
{
    switch (kind)
    {
    case NotAFile::EndlessDevice:
        return symlink("/dev/zero", path.fn_str()) == 0;
    case NotAFile::FifoWithoutWriter:
        return mkfifo(path.fn_str(), 0600) == 0;
    case NotAFile::Folder:
        return wxFileName::Mkdir(path, 0700);
    }
    return false;
}
