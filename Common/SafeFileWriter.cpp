// Writing a file through a temporary beside it (SafeFileWriter.h).
#include "SafeFileWriter.h"

#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The writers that hold SIGPIPE back (all on the GUI thread), and whether
// the first of them blocked it.
int PipeSignalHolds = 0;
bool PipeSignalBlockedByHolds = false;

sigset_t PipeSignal()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    return pipe;
}

// A toolkit output stream over a stdio stream it does not own.
class StdioOutputStream : public wxOutputStream
{
public:
    explicit StdioOutputStream(FILE* file) : m_file(file) {}

    bool IsSeekable() const override { return m_file && ftello(m_file) >= 0; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        const size_t written = m_file ? std::fwrite(buffer, 1, size, m_file) : 0;
        if (written < size)
            m_lasterror = wxSTREAM_WRITE_ERROR;
        return written;
    }
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        const int whence = mode == wxFromCurrent ? SEEK_CUR : mode == wxFromEnd ? SEEK_END : SEEK_SET;
        if (!m_file || fseeko(m_file, offset, whence) != 0)
            return wxInvalidOffset;
        return ftello(m_file);
    }
    wxFileOffset OnSysTell() const override
    {
        const off_t position = m_file ? ftello(m_file) : -1;
        return position < 0 ? wxInvalidOffset : position;
    }

private:
    FILE* m_file;
};

// Creates a new file beside target with a name no file has yet ("<target
// name>.<6 random characters>.part", the target's name shortened so that the
// name stays within the system's limit) and gives it the permission bits
// (none when mode is negative: a new target keeps what the umask leaves).
int CreateTemporary(const std::string& target, int mode, std::string& temporary)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = target.substr(folder.size()).substr(0, 200);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string candidate = folder + name + ".";
        for (int i = 0; i < 6; ++i)
            candidate += letters[pick(random)];
        candidate += ".part";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0)
        {
            close(fd);
            unlink(candidate.c_str());
            return -1;
        }
        temporary = candidate;
        return fd;
    }
    return -1;
}
} // namespace

SafeFileWriter::SafeFileWriter(const wxString& path)
{
    const wxString resolved = path.empty() ? wxString() : WriteTargetOf(path);
    if (resolved.empty())
        return;
    m_target = resolved.utf8_string();
    struct stat info;
    const bool exists = stat(m_target.c_str(), &info) == 0;
    int fd = -1;
    if (exists && !S_ISREG(info.st_mode))
    {
        // The open never blocks (a FIFO without a reader fails at once);
        // once open, writes wait for the reader as usual.
        fd = RegularFile::OpenWithoutWaiting(m_target.c_str(), O_WRONLY);
        if (fd >= 0)
            HoldPipeSignal();
    }
    else if (!exists || access(m_target.c_str(), W_OK) == 0) // a file its owner protects stays
    {
        fd = CreateTemporary(m_target, exists ? static_cast<int>(info.st_mode & 07777) : -1, m_temporary);
        m_openResult = FileWriteResult::TemporaryFailed;
    }
    if (fd < 0)
        return;
    m_file = fdopen(fd, "wb");
    if (!m_file)
    {
        close(fd);
        RemoveTemporary();
        ReleasePipeSignal();
    }
}

SafeFileWriter::~SafeFileWriter()
{
    Discard();
}

FileWriteResult SafeFileWriter::WriteWholeFile(const wxString& path, const std::string& bytes)
{
    SafeFileWriter file(path);
    file.Write(bytes);
    return file.Commit();
}

FileWriteResult SafeFileWriter::WriteImage(const wxImage& image, const wxString& path, wxBitmapType type)
{
    SafeFileWriter file(path);
    if (!file.IsOpened())
        return file.Commit();
    wxLogNull quiet; // the handlers' own words would only repeat the message
    if (!image.IsOk() || !image.SaveFile(file.OutputStream(), type) || file.Failed())
        return FileWriteResult::WriteFailed;
    return file.Commit();
}

wxOutputStream& SafeFileWriter::OutputStream()
{
    if (!m_stream)
        m_stream = std::make_unique<StdioOutputStream>(m_file);
    return *m_stream;
}

bool SafeFileWriter::Write(const void* data, size_t size)
{
    if (!m_file)
        return false;
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size)
        m_writeFailed = true;
    return !Failed();
}

bool SafeFileWriter::Failed() const
{
    return !m_file || m_writeFailed || std::ferror(m_file) != 0 ||
           (m_stream && m_stream->GetLastError() == wxSTREAM_WRITE_ERROR);
}

FileWriteResult SafeFileWriter::Commit()
{
    if (!m_file)
        return m_openResult;
    bool written = !Failed();
    written = std::fflush(m_file) == 0 && written;
    // Late errors of the file system (a full disk under delayed allocation)
    // show here, before the old file is given up.
    if (!m_temporary.empty())
        written = fsync(fileno(m_file)) == 0 && written;
    m_stream.reset();
    // fclose releases the stream even when it fails: it is never closed again.
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    ReleasePipeSignal();
    if (written && !m_temporary.empty())
        written = std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!written)
    {
        RemoveTemporary();
        return FileWriteResult::WriteFailed;
    }
    m_temporary.clear();
    return FileWriteResult::Written;
}

void SafeFileWriter::Discard()
{
    m_stream.reset();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    ReleasePipeSignal();
    RemoveTemporary();
}

void SafeFileWriter::HoldPipeSignal()
{
    if (m_holdsPipeSignal)
        return;
    m_holdsPipeSignal = true;
    if (PipeSignalHolds++ > 0)
        return;
    const sigset_t pipe = PipeSignal();
    sigset_t before;
    // Where the program had held the signal back itself, it takes care of
    // it and the last release leaves it so.
    PipeSignalBlockedByHolds =
        pthread_sigmask(SIG_BLOCK, &pipe, &before) == 0 && !sigismember(&before, SIGPIPE);
}

void SafeFileWriter::ReleasePipeSignal()
{
    if (!m_holdsPipeSignal)
        return;
    m_holdsPipeSignal = false;
    if (--PipeSignalHolds > 0 || !PipeSignalBlockedByHolds)
        return;
    PipeSignalBlockedByHolds = false;
    const sigset_t pipe = PipeSignal();
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE))
    {
        const timespec now{0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}

void SafeFileWriter::RemoveTemporary()
{
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}
