// Writes a file so that a failed write never destroys the file it replaces,
// and a saved file stays the same file to everyone who uses it.
//
// The path is first followed through its symbolic links (WriteTargetOf), so
// that a link stays a link; a link that another user put in a sticky,
// world-writable folder (such as /tmp) is not followed, as the system itself
// follows none there. The target's folder is then opened, and every later
// step works on names in that folder: what stands at the target's name is
// looked at once (the check), without following a link, and the file that
// is opened, or replaced, is that file: a link or another file put in its
// place after the check makes the save fail with nothing changed. Commit
// checks every write, the flush, the sync and the close before the new bytes
// take the old ones' place.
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
// system's own). Such a temporary is made open to its owner alone and only
// given the target's permissions once it has the target's owner and group,
// so that nobody else can open it in between; set-id bits, which the writes
// take away, are given back before the rename. One the user may not write
// is not written. Otherwise (other links, an owner, group or attribute
// that cannot be kept, a folder that refuses the temporary, a rename the
// system refuses) the target is rewritten where it stands
// (InPlaceRewrite.h): its old bytes are kept in memory and written back on
// any failure, so it holds what it held before; a target the user cannot
// read, one larger than InPlaceRewrite::MaxBytes, and one whose set-user-ID
// or set-group-ID bits the system would take away for good (a write by
// anyone but root clears them, and only the file's owner may set them again)
// are not written at all then.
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
    // Is told of the steps of every save as they happen, so that a test can
    // act between them (tests/test_safefilewriter.cpp); the program installs
    // none.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // What stands at the target's name has been looked at: it is opened
        // or replaced next.
        virtual void Checked(const std::string& target) = 0;
        // A temporary has just been made, before it is given anything of the
        // target's (path: its full path).
        virtual void TemporaryMade(const std::string& path) = 0;
        // The temporary holds the new bytes and replaces the target next.
        virtual void Replacing(const std::string& path) = 0;
    };
    // Installs the observer (not owned; nullptr for none) and returns the
    // one before.
    static Observer* SetObserver(Observer* observer);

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
    // nothing was open; OpenFailed, with nothing changed, when the target's
    // name no longer holds what the check saw.
    FileWriteResult Commit();
    // Closes the stream and removes the temporary, or writes the old bytes
    // of a target rewritten in place back; true when the target holds what
    // it held before.
    bool Discard();

private:
    class Output;

    // What the check saw at the target's name.
    struct Checked
    {
        bool exists = false;
        struct stat info = {}; // of the existing target
    };

    // Resolves the path, opens the target's folder and looks at what stands
    // at the target's name; false when the save cannot go on.
    bool CheckTarget(const wxString& path);
    // True when the target's name still holds what the check saw.
    bool StillChecked() const;
    // Opens what stands at the target's name with the access mode, without
    // following a link or waiting for a FIFO's other end; -1 unless it is
    // what the check saw.
    int OpenChecked(int access) const;
    // Creates a new temporary beside the target, open for reading and
    // writing, with the permission bits (less the umask); -1 when there can
    // be none.
    int CreateTemporary(mode_t mode);
    // Makes a temporary beside the existing regular target that will be the
    // same file as it (above); -1 when there can be none.
    int CreateSameFileTemporary();
    // Opens the target to be rewritten in place; -1 when it cannot be (the
    // open result says why).
    int OpenInPlace();
    // Opens the target (as OpenChecked) to be rewritten where it stands by
    // rewrite: Written when it is ready; WriteFailed, with nothing changed,
    // when it cannot be kept as it was (InPlaceRewrite.h) or opened,
    // OpenFailed when its name no longer holds what the check saw.
    FileWriteResult StartRewrite(InPlaceRewrite& rewrite) const;
    // The rename was refused: the bytes of the temporary are written where
    // the target stands.
    FileWriteResult RewriteFromTemporary();
    size_t Put(const void* data, size_t size);
    void RemoveTemporary();
    // The full path of the temporary.
    std::string TemporaryPath() const;
    void SyncFolder() const;

    wxString m_path;         // as given, for the destructor's message
    std::string m_target;    // resolved target (UTF-8)
    std::string m_name;      // its name in its folder
    int m_folder = -1;       // the target's folder, every name is taken in
    Checked m_checked;
    std::string m_temporary; // its name in the folder; empty when writing in place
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
