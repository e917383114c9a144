// Writing a file safely, as the same file (SafeFileWriter.h).
#include "SafeFileWriter.h"

#include "InPlaceRewrite.h"
#include "RegularFile.h"
#include "zwxFileCommon.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// The observer of the saves (tests only).
SafeFileWriter::Observer* SaveObserver = nullptr;

// The handler of the write signals: the write that raised one fails.
void LetTheWriteFail(int)
{
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The extended attributes a file of the same identity carries: its access
// control list and the user's own attributes. The system keeps "security."
// and "trusted." ones itself.
enum class AttributeKind
{
    Copied,
    System,
    Unknown
};

AttributeKind KindOfAttribute(const std::string& name)
{
    if (name == "system.posix_acl_access" || name.rfind("user.", 0) == 0)
        return AttributeKind::Copied;
    if (name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0)
        return AttributeKind::System;
    return AttributeKind::Unknown;
}

// Asks get for the size, then for the bytes, again when they grew in
// between. False when get fails; a file system without extended attributes
// gives no bytes when noneWhenUnsupported is set.
bool ReadSized(const std::function<ssize_t(char*, size_t)>& get, std::string& bytes, bool noneWhenUnsupported)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
        {
            bytes.clear();
            return noneWhenUnsupported && (errno == ENOTSUP || errno == ENOSYS);
        }
        bytes.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : get(&bytes[0], bytes.size());
        if (got >= 0)
        {
            bytes.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// The names in a list of extended attributes.
std::set<std::string> AttributeNames(const std::string& list)
{
    std::set<std::string> names;
    for (size_t start = 0; start < list.size();)
    {
        const size_t end = std::min(list.find('\0', start), list.size());
        if (end > start)
            names.insert(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Gives the temporary fd the access control list and user attributes of
// the target (the file at that name, not what a link there points to), and
// takes away those it got by itself (from the folder's default list) that
// the target lacks. False when any cannot be copied, or the target carries
// one of a kind that is not copied.
bool CopyAttributes(const std::string& target, int fd)
{
    std::string list;
    if (!ReadSized([&](char* data, size_t size) { return llistxattr(target.c_str(), data, size); }, list, true))
        return false;
    const std::set<std::string> names = AttributeNames(list);
    for (const std::string& name : names)
    {
        const AttributeKind kind = KindOfAttribute(name);
        if (kind == AttributeKind::Unknown)
            return false;
        if (kind == AttributeKind::System)
            continue;
        std::string value;
        if (!ReadSized([&](char* data, size_t size) { return lgetxattr(target.c_str(), name.c_str(), data, size); },
                       value, false) ||
            fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    if (!ReadSized([&](char* data, size_t size) { return flistxattr(fd, data, size); }, list, true))
        return false;
    for (const std::string& name : AttributeNames(list))
    {
        if (KindOfAttribute(name) == AttributeKind::Copied && !names.count(name) && fremovexattr(fd, name.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace

// A toolkit output stream that writes through the writer.
class SafeFileWriter::Output : public wxOutputStream
{
public:
    explicit Output(SafeFileWriter& writer) : m_writer(writer) {}

    bool IsSeekable() const override { return m_writer.m_file && ftello(m_writer.m_file) >= 0; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        const size_t written = m_writer.Put(buffer, size);
        if (written < size)
            m_lasterror = wxSTREAM_WRITE_ERROR;
        return written;
    }
    // Seeks as in a new file that ends where the writes have ended: a file
    // rewritten in place still holds old bytes beyond that, which a handler
    // must neither append to nor find in a gap it seeks over (a new file
    // reads zeros there, so zeros are written).
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        FILE* file = m_writer.m_file;
        const off_t base = mode == wxFromCurrent ? m_writer.m_position : mode == wxFromEnd ? m_writer.m_end : 0;
        const off_t position = base + offset;
        if (!file || position < 0 || fseeko(file, std::min(position, m_writer.m_end), SEEK_SET) != 0)
            return wxInvalidOffset;
        m_writer.m_position = std::min(position, m_writer.m_end);
        static const char zeros[4096] = {};
        while (m_writer.m_position < position)
        {
            const size_t size = static_cast<size_t>(std::min<off_t>(position - m_writer.m_position, sizeof(zeros)));
            if (m_writer.Put(zeros, size) < size)
                return wxInvalidOffset;
        }
        return position;
    }
    wxFileOffset OnSysTell() const override { return m_writer.m_file ? m_writer.m_position : wxInvalidOffset; }

private:
    SafeFileWriter& m_writer;
};

SafeFileWriter::Observer* SafeFileWriter::SetObserver(Observer* observer)
{
    Observer* previous = SaveObserver;
    SaveObserver = observer;
    return previous;
}

void SafeFileWriter::CatchWriteSignals()
{
    struct sigaction action = {};
    action.sa_handler = LetTheWriteFail;
    sigemptyset(&action.sa_mask);
    // A call the signal comes in (for the signals the program raises itself,
    // only the write that raised it, which fails) goes on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
    sigaction(SIGPIPE, &action, nullptr);
}

SafeFileWriter::SafeFileWriter(const wxString& path) : m_path(path)
{
    if (!CheckTarget(path))
        return;
    const struct stat& info = m_checked.info;
    int fd = -1;
    if (!m_checked.exists)
    {
        fd = CreateTemporary(0666);
        m_openResult = FileWriteResult::TemporaryFailed;
    }
    else if (!S_ISREG(info.st_mode))
    {
        // The open never blocks (a FIFO without a reader fails at once);
        // once open, writes wait for the reader as usual.
        fd = OpenChecked(O_WRONLY);
    }
    else if (faccessat(m_folder, m_name.c_str(), W_OK, 0) != 0)
    {
        return; // a file its owner protects stays
    }
    else
    {
        fd = CreateSameFileTemporary();
        if (fd < 0)
            fd = OpenInPlace();
    }
    if (fd < 0)
        return;
    if (m_sameFile)
    {
        // The stream gets a descriptor of its own; this one stays to read the
        // temporary back should the rename over the target be refused.
        m_temporaryFd = fd;
        fd = dup(fd);
    }
    m_file = fd < 0 ? nullptr : fdopen(fd, "wb");
    // Once the stream is closed, nothing is open.
    m_openResult = FileWriteResult::OpenFailed;
    if (!m_file)
    {
        if (fd >= 0)
            close(fd);
        Discard();
    }
}

SafeFileWriter::~SafeFileWriter()
{
    if (!Discard())
        ReportFileWriteResult(FileWriteResult::RestoreFailed, m_path);
    if (m_folder >= 0)
        close(m_folder);
}

bool SafeFileWriter::CheckTarget(const wxString& path)
{
    const wxString resolved = path.empty() ? wxString() : WriteTargetOf(path);
    if (resolved.empty())
        return false;
    m_target = resolved.utf8_string();
    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : m_target.substr(0, slash);
    m_name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    if (m_name.empty())
        return false; // a folder's path
    // The folder as it is now: whatever happens to its path, the target is
    // looked for, made and replaced in this one.
    m_folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
    {
        m_openResult = FileWriteResult::TemporaryFailed;
        return false;
    }
    if (fstatat(m_folder, m_name.c_str(), &m_checked.info, AT_SYMLINK_NOFOLLOW) == 0)
        m_checked.exists = true;
    else if (errno != ENOENT)
        return false;
    // A link put in place of the file since its links were followed.
    if (m_checked.exists && S_ISLNK(m_checked.info.st_mode))
        return false;
    if (SaveObserver)
        SaveObserver->Checked(m_target);
    return true;
}

bool SafeFileWriter::StillChecked() const
{
    struct stat now;
    if (fstatat(m_folder, m_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && !m_checked.exists;
    return m_checked.exists && SameFile(now, m_checked.info);
}

int SafeFileWriter::OpenChecked(int access) const
{
    const int fd = RegularFile::OpenWithoutWaiting(m_folder, m_name.c_str(), access | O_NOFOLLOW);
    struct stat info;
    if (fd < 0 || (fstat(fd, &info) == 0 && SameFile(info, m_checked.info)))
        return fd;
    close(fd);
    return -1;
}

int SafeFileWriter::CreateTemporary(mode_t mode)
{
    // "<target name>.<6 random characters>.part", the target's name
    // shortened so that the name stays within the system's limit.
    const std::string stem = m_name.substr(0, 200) + ".";
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i)
            candidate += letters[pick(random)];
        candidate += ".part";
        const int fd = openat(m_folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                              mode);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        m_temporary = candidate;
        if (SaveObserver)
            SaveObserver->TemporaryMade(TemporaryPath());
        return fd;
    }
    return -1;
}

int SafeFileWriter::CreateSameFileTemporary()
{
    const struct stat& target = m_checked.info;
    if (target.st_nlink != 1)
        return -1;
    // Nobody but its owner may open it until it has the target's owner and
    // group: what it is given later is checked at the next open only.
    const int fd = CreateTemporary(0600);
    if (fd < 0)
        return -1;
    // The owner first: a change of owner takes away set-id bits, which the
    // permission bits then give back. A normal user can give a file another
    // group only when it is one of the user's. The access list, then the
    // permission bits widen it to the target's.
    struct stat made;
    const mode_t mode = target.st_mode & 07777;
    const bool same = fstat(fd, &made) == 0 &&
                      ((made.st_uid == target.st_uid && made.st_gid == target.st_gid) ||
                       fchown(fd, target.st_uid, target.st_gid) == 0) &&
                      CopyAttributes(m_target, fd) && fchmod(fd, mode) == 0 && fstat(fd, &made) == 0 &&
                      made.st_uid == target.st_uid && made.st_gid == target.st_gid && (made.st_mode & 07777) == mode;
    if (!same)
    {
        close(fd);
        RemoveTemporary();
        return -1;
    }
    m_sameFile = true;
    return fd;
}

FileWriteResult SafeFileWriter::StartRewrite(InPlaceRewrite& rewrite) const
{
    if (!InPlaceRewrite::KeepsSetIdBits(m_checked.info))
        return FileWriteResult::WriteFailed;
    const int fd = OpenChecked(O_RDWR);
    if (fd < 0)
        return StillChecked() ? FileWriteResult::WriteFailed : FileWriteResult::OpenFailed;
    return rewrite.Open(fd);
}

int SafeFileWriter::OpenInPlace()
{
    m_rewrite = std::make_unique<InPlaceRewrite>();
    m_openResult = StartRewrite(*m_rewrite);
    const int fd = m_openResult == FileWriteResult::Written ? dup(m_rewrite->Descriptor()) : -1;
    if (fd < 0)
    {
        m_rewrite.reset();
        if (m_openResult == FileWriteResult::Written)
            m_openResult = FileWriteResult::WriteFailed;
    }
    return fd;
}

FileWriteResult SafeFileWriter::RewriteFromTemporary()
{
    InPlaceRewrite rewrite;
    const FileWriteResult opened = StartRewrite(rewrite);
    return opened == FileWriteResult::Written ? rewrite.FinishWithBytesOf(m_temporaryFd) : opened;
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
        return file.Discard() ? FileWriteResult::WriteFailed : FileWriteResult::RestoreFailed;
    return file.Commit();
}

wxOutputStream& SafeFileWriter::OutputStream()
{
    if (!m_stream)
        m_stream = std::make_unique<Output>(*this);
    return *m_stream;
}

size_t SafeFileWriter::Put(const void* data, size_t size)
{
    if (!m_file)
        return 0;
    const size_t written = size > 0 ? std::fwrite(data, 1, size, m_file) : 0;
    if (written < size)
        m_writeFailed = true;
    m_position += static_cast<off_t>(written);
    m_end = std::max(m_end, m_position);
    return written;
}

bool SafeFileWriter::Write(const void* data, size_t size)
{
    Put(data, size);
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
    // show here, before the old bytes are given up (a file rewritten in place
    // is synced by its rewrite, before it is cut to length).
    if (!m_temporary.empty())
        written = fsync(fileno(m_file)) == 0 && written;
    m_stream.reset();
    // fclose releases the stream even when it fails: it is never closed again.
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (m_rewrite)
    {
        const FileWriteResult result = m_rewrite->Finish(written, m_end);
        m_rewrite.reset();
        return result;
    }
    // The writes of anyone but root take set-id bits away: a temporary
    // that is to be the same file gets them again.
    if (written && m_sameFile)
        written = InPlaceRewrite::KeepMode(m_temporaryFd, m_checked.info.st_mode & 07777);
    if (written && !m_temporary.empty())
    {
        if (SaveObserver)
            SaveObserver->Replacing(TemporaryPath());
        // Only what the check saw is replaced: not a link or another file
        // put at the target's name since, nor a file put where there was
        // none.
        if (!StillChecked())
        {
            RemoveTemporary();
            return FileWriteResult::OpenFailed;
        }
        if (renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0)
        {
            m_temporary.clear(); // it is the target now
            RemoveTemporary();
            SyncFolder();
            return FileWriteResult::Written;
        }
        // A file that cannot be replaced (one mounted on its name) is
        // rewritten where it stands.
        if (m_sameFile)
        {
            const FileWriteResult result = RewriteFromTemporary();
            RemoveTemporary();
            return result;
        }
        written = false;
    }
    RemoveTemporary();
    return written ? FileWriteResult::Written : FileWriteResult::WriteFailed;
}

bool SafeFileWriter::Discard()
{
    m_stream.reset();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    bool restored = true;
    if (m_rewrite)
        restored = m_rewrite->Restore();
    m_rewrite.reset();
    RemoveTemporary();
    return restored;
}

void SafeFileWriter::RemoveTemporary()
{
    if (!m_temporary.empty())
        unlinkat(m_folder, m_temporary.c_str(), 0);
    m_temporary.clear();
    if (m_temporaryFd >= 0)
        close(m_temporaryFd);
    m_temporaryFd = -1;
}

std::string SafeFileWriter::TemporaryPath() const
{
    return m_target.substr(0, m_target.size() - m_name.size()) + m_temporary;
}

void SafeFileWriter::SyncFolder() const
{
    // So that a rename in it survives a power cut. A failure is not
    // reported: the file itself is in place.
    const int fd = openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
