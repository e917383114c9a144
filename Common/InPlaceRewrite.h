// Rewrites a regular file where it stands, for a file that a rename would
// turn into another file (other hard links to it, an owner or group the
// writer cannot give a new file, a folder that refuses new files, a rename
// the system refuses), so that it stays the same file to everyone who uses
// it.
//
// Its old bytes are read into memory first; the new bytes are written over
// them from the start without truncating (by the caller through
// Descriptor(), or from another file), then Finish syncs, cuts the file to
// the new length and syncs again. When anything fails, the old bytes
// and the old length are written back and synced, so that the file holds
// what it held before. The system takes a file's set-user-ID bit (and a
// set-group-ID bit with group execution) away when anyone but root writes
// it; they are given back after the writes, which only the file's owner may
// do (KeepsSetIdBits tells beforehand).
#pragma once

#include "FileWriteResult.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

class InPlaceRewrite
{
public:
    // The largest file rewritten in place (its old bytes are kept in memory).
    static constexpr off_t MaxBytes = off_t{64} << 20;

    InPlaceRewrite() = default;
    // Closes the file; writes nothing back (Restore and Finish do).
    ~InPlaceRewrite();
    InPlaceRewrite(const InPlaceRewrite&) = delete;
    InPlaceRewrite& operator=(const InPlaceRewrite&) = delete;

    // True when a file like this one keeps its set-user-ID and
    // set-group-ID bits through a rewrite by this process: it has none that
    // a write takes away, or the process is root, or the file is the
    // process's own (and a set-group-ID file's group is one of its groups).
    static bool KeepsSetIdBits(const struct stat& info);
    // Gives the file open at fd the permission bits mode again, should
    // writes have taken set-id bits away; true when it has them.
    static bool KeepMode(int fd, mode_t mode);

    // Takes the file open at fd for reading and writing (the caller has
    // made sure it is the file it means) and reads its old bytes. Written
    // when it is ready to be rewritten; WriteFailed, with nothing changed
    // and fd closed, when it is not open for reading (the user may write it
    // but not read it), is no regular file, is larger than MaxBytes or
    // cannot be read.
    FileWriteResult Open(int fd);
    // The open file (offset at the start), -1 before Open.
    int Descriptor() const { return m_fd; }

    // Ends the rewrite once the new bytes are written through the
    // descriptor: when written is true, syncs, cuts the file to length bytes
    // and syncs again (Written); otherwise, or when any of that fails,
    // writes the old bytes back (WriteFailed, or RestoreFailed when that
    // fails too). Closes the file.
    FileWriteResult Finish(bool written, off_t length);
    // Writes all the bytes of the file open at source (from its start) over
    // the old ones, then Finish with their length.
    FileWriteResult FinishWithBytesOf(int source);
    // Writes back the old bytes where they differ from what the file holds
    // now (only those: a limit on the file size that let the new bytes
    // through lets them through too), restores the old length and syncs;
    // true when the file holds its old bytes again. Closes the file.
    bool Restore();

private:
    void Close();

    int m_fd = -1;
    mode_t m_mode = 0; // the permission bits it had
    std::string m_oldBytes;
};
