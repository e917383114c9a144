// Opening a named file for reading, the one rule every reader of the program
// follows: only a regular file is read. Whatever else a name can stand for
// would never end (a device such as /dev/zero gives bytes for ever) or would
// block (a FIFO without a writer holds open() until one comes), so it is
// refused before a byte is read:
//  - the file is opened without blocking;
//  - the type of what was opened is taken from that descriptor (so that a
//    name changed in between cannot slip anything else in);
//  - anything but a regular file is closed again;
//  - a regular file is switched back to blocking reads.
#pragma once

#include <wx/string.h>

class wxFFile;

class RegularFile
{
public:
    // Opens path (through symbolic links) for reading in binary mode. True
    // with file open at the start of a regular file; false, with file closed,
    // for anything else and for a file that cannot be opened. Logs nothing:
    // each reader reports a refusal in its own words.
    static bool Open(const wxString& path, wxFFile& file);

    // True when no file stands at path (through symbolic links): nothing at
    // all, or a folder, which is no file. A reader that reports a missing
    // file asks this first; anything else at the path, a device or a FIFO
    // too, is there, and Open decides whether it can be read.
    static bool Missing(const wxString& path);

    // Opens path with the access mode (O_RDONLY, O_WRONLY or O_RDWR) without
    // waiting for the other end of a FIFO, then switches the descriptor back
    // to blocking reads and writes. The descriptor (closed on exec, never a
    // controlling terminal), or -1 when it cannot be opened.
    static int OpenWithoutWaiting(const char* path, int access);
    // The same for the name in the folder open at folder (AT_FDCWD: the
    // working folder); access may carry O_NOFOLLOW.
    static int OpenWithoutWaiting(int folder, const char* name, int access);
};
