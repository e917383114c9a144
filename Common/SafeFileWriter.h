// Writes a file so that a failed write never destroys the file it replaces,
// and a saved file stays the same file to everyone who uses it.
//
// The path is first followed through its symbolic links (WriteTargetOf), so
// that a link stays a link. Commit checks every write, the flush, the sync
// and the close before the new bytes take the old ones' place.
//
// A target that does not exist yet is written to a new temporary file beside
// it (the usual 0666 less the umask) that Commit renames to the target; after
// every rename the folder is synced, so that the new name survives a power
// cut.
//
// An existing regular target is replaced by a temporary in the same way only
// where the result is the same file: the target has no other hard link, and
// the temporary can be given its owner and group (a normal user keeps a group
// that is one of the user's), its permission bits, its access control list
// and its "user." attributes ("security." and "trusted." ones are the
// system's own). One the user may not write is not written. Otherwise
// (other links, an owner, group or attribute that cannot be kept, a folder
// that refuses the temporary, a rename the system refuses) the target is
// rewritten where it stands (InPlaceRewrite.h): its old bytes are kept in
// memory and written back on any failure, so it holds what it held before;
// a target the user cannot read, or one larger than InPlaceRewrite::MaxBytes,
// is not written at all then.
//
// A target that exists and is not a regular file (a device, a FIFO) has no
// folder entry to replace: it is opened in place, without blocking, and
// nothing is read from it or written back. A FIFO without a reader, a
// directory and a loop of links cannot be opened.
//
// A write past the limit on the size of a file (RLIMIT_FSIZE) and a write to
// a FIFO whose reader has gone raise a signal that would end the program;
// CatchWriteSignals, called once at start-up, makes them fail (EFBIG, EPIPE)
// so that the write is reported as any other.
//
// Every file the program writes goes through this class; the stream it
// opens is its own and is written through its operations alone.
#pragma once

#include "FileWriteResult.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

class wxImage;
class wxOutputStream;

class InPlaceRewrite;

class SafeFileWriter
{
public:
    // Catches the signals of a write past the file-size limit (SIGXFSZ) and
    // of a write to a FIFO without a reader (SIGPIPE) with a handler that
    // does nothing, so that such a write fails and the writer's failure path
    // runs instead of the program ending. A caught signal goes back to its
    // default in every program started from this one. Called once at
    // start-up.
    static void CatchWriteSignals();

    // Opens the temporary beside the resolved target, or the target in
    // place; check IsOpened().
    explicit SafeFileWriter(const wxString& path);
    // Discards what was not committed; shows the message when a file being
    // rewritten in place could not get its old bytes back.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Opens, writes the bytes and commits.
    static FileWriteResult WriteWholeFile(const wxString& path, const std::string& bytes);
    // Opens, writes the image in the format of type (through the toolkit's
    // image handler, which stays quiet) and commits.
    static FileWriteResult WriteImage(const wxImage& image, const wxString& path, wxBitmapType type);

    bool IsOpened() const { return m_file != nullptr; }
    // A toolkit stream that writes through this writer, seekable for a
    // regular file (image handlers may seek); only valid while open.
    wxOutputStream& OutputStream();

    // Writes the bytes; false once any write has failed.
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // True when nothing is open or a write on the stream has failed.
    bool Failed() const;

    // Flushes, syncs and closes the stream (once, whatever each gives) and
    // puts the new bytes in place of the old ones. The open's failure when
    // nothing was open.
    FileWriteResult Commit();
    // Closes the stream and removes the temporary, or writes the old bytes
    // of a target rewritten in place back; true when the target holds what
    // it held before.
    bool Discard();

private:
    class Output;

    // Makes a temporary beside the existing regular target that will be the
    // same file as it (above); -1 when there can be none.
    int CreateSameFileTemporary(const struct stat& target);
    // Opens the target to be rewritten in place; -1 when it cannot be (the
    // open result says why).
    int OpenInPlace();
    // The rename was refused: the bytes of the temporary are written where
    // the target stands.
    FileWriteResult RewriteFromTemporary();
    size_t Put(const void* data, size_t size);
    void RemoveTemporary();

    wxString m_path;         // as given, for the destructor's message
    std::string m_target;    // resolved target (UTF-8)
    std::string m_temporary; // empty when writing in place
    int m_temporaryFd = -1;  // the temporary replacing a target, open to be read back
    bool m_sameFile = false; // the temporary replaces an existing target
    std::unique_ptr<InPlaceRewrite> m_rewrite; // while rewriting in place
    FILE* m_file = nullptr;
    FileWriteResult m_openResult = FileWriteResult::OpenFailed;
    bool m_writeFailed = false;
    off_t m_position = 0; // of the stream, from the start of the file
    off_t m_end = 0;      // the end of what was written
    std::unique_ptr<wxOutputStream> m_stream;
};
