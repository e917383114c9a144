// Writes a file so that a failed write never destroys the file it replaces.
//
// The path is first followed through its symbolic links (WriteTargetOf), so
// that a link stays a link. A regular target, or one that does not exist yet,
// is written to a new temporary file beside it, with the target's permission
// bits (a new file gets the usual 0666 less the umask); Commit checks every
// write, the flush and the close, then renames the temporary over the target.
// On any failure the temporary is removed and the old file stays as it was.
//
// A target that exists and is not a regular file (a device, a FIFO) has no
// folder entry to replace: it is opened in place, without blocking, and no
// temporary is made beside it. A FIFO without a reader, a directory and a
// loop of links cannot be opened.
//
// Every file the program writes goes through this class; the stream it
// opens is its own and is written through its operations alone.
#pragma once

#include "FileWriteResult.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdio>
#include <memory>
#include <string>

class wxImage;
class wxOutputStream;

class SafeFileWriter
{
public:
    // Opens the temporary beside the resolved target, or a non-regular
    // target in place; check IsOpened().
    explicit SafeFileWriter(const wxString& path);
    // Discards what was not committed.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Opens, writes the bytes and commits.
    static FileWriteResult WriteWholeFile(const wxString& path, const std::string& bytes);
    // Opens, writes the image in the format of type (through the toolkit's
    // image handler, which stays quiet) and commits.
    static FileWriteResult WriteImage(const wxImage& image, const wxString& path, wxBitmapType type);

    bool IsOpened() const { return m_file != nullptr; }
    // A toolkit stream over Stream(), seekable for a temporary file (image
    // handlers may seek); only valid while open.
    wxOutputStream& OutputStream();

    // Writes the bytes; false once any write has failed.
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // True when nothing is open or a write on the stream has failed.
    bool Failed() const;

    // Flushes and closes the stream (once, whatever either gives) and puts
    // the temporary in place of the target. The open's failure when nothing
    // was open.
    FileWriteResult Commit();
    // Closes the stream and removes the temporary; the target is untouched.
    void Discard();

private:
    void RemoveTemporary();
    // While a FIFO or a device is written: a FIFO whose reader goes away
    // raises SIGPIPE at the next write, which would end the program. The
    // signal is held back for as long as the stream is open, and one that
    // the writes raised is taken away before it is let through again, so
    // the write just fails (EPIPE) and is reported as any other. The holds
    // of all open writers are counted: the first blocks the signal (unless
    // the program had blocked it already) and the last unblocks it again,
    // whatever order the writers end in; the rest of the signal mask is
    // never touched.
    void HoldPipeSignal();
    void ReleasePipeSignal();

    std::string m_target;    // resolved target (UTF-8)
    std::string m_temporary; // empty when writing in place
    FILE* m_file = nullptr;
    FileWriteResult m_openResult = FileWriteResult::OpenFailed;
    bool m_writeFailed = false;
    std::unique_ptr<wxOutputStream> m_stream;
    bool m_holdsPipeSignal = false;
};
