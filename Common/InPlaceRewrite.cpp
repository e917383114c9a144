// Rewriting a regular file where it stands (InPlaceRewrite.h).
#include "InPlaceRewrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
// The set-id bits of mode that a write by anyone but root takes away.
mode_t SetIdBitsAWriteClears(mode_t mode)
{
    mode_t bits = mode & S_ISUID;
    // Without group execution the set-group-ID bit is not counted: mode 02644 gives 0, mode 02755
    // gives 02000.
    if ((mode & S_ISGID) && (mode & S_IXGRP))
        bits |= S_ISGID;
    return bits;
}

// True when the group is the process's own or one of its other groups.
bool IsOwnGroup(gid_t group)
{
    // Checked apart, because the list from getgroups need not include the effective group.
    if (group == getegid())
        return true;
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
    // The list is read in a second call. A count that no longer matches the first, like a failure,
    // is taken as not a member.
    if (count <= 0 || getgroups(count, groups.data()) != count)
        return false;
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Writes all of the bytes at offset; false at the first failure.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0)
    {
        // pwrite leaves the descriptor's own offset alone and may write less than asked, so the
        // loop goes on from where it stopped. Zero bytes written counts as failure, or the loop
        // would never end.
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

// Reads up to size bytes at offset; the number read (less at the end of the
// file), -1 on failure.
ssize_t ReadAt(int fd, char* data, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}
} // namespace

InPlaceRewrite::~InPlaceRewrite()
{
    Close();
}

bool InPlaceRewrite::KeepsSetIdBits(const struct stat& info)
{
    // Giving the bits back takes fchmod, which needs the owner or root. A 04755 file of another
    // user that this process may write therefore gives false, while a 0644 file has nothing to
    // lose.
    const mode_t cleared = SetIdBitsAWriteClears(info.st_mode);
    if (cleared == 0 || geteuid() == 0)
        return true;
    return info.st_uid == geteuid() && (!(cleared & S_ISGID) || IsOwnGroup(info.st_gid));
}

FileWriteResult InPlaceRewrite::Open(int fd)
{
    Close();
    m_fd = fd;
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxBytes)
    {
        Close();
        return FileWriteResult::WriteFailed;
    }
    // Taken before the first write, since a write may clear the very bits that KeepMode has to
    // give back.
    m_mode = info.st_mode & 07777;
    m_oldBytes.assign(static_cast<size_t>(info.st_size), '\0');
    const ssize_t got = ReadAt(m_fd, &m_oldBytes[0], m_oldBytes.size(), 0);
    // One byte more tells whether the file has grown since fstat.
    char more = 0;
    if (got != static_cast<ssize_t>(m_oldBytes.size()) || ReadAt(m_fd, &more, 1, info.st_size) != 0)
    {
        Close();
        return FileWriteResult::WriteFailed;
    }
    return FileWriteResult::Written;
}

FileWriteResult InPlaceRewrite::Finish(bool written, off_t length)
{
    if (m_fd < 0)
        return FileWriteResult::WriteFailed;
    // The new bytes are synced before the cut, while the old tail is still in the file. The mode
    // comes after the last change to the contents, and the second sync covers both the length and
    // the mode. The first step that fails skips the others and leads to Restore.
    if (written && fsync(m_fd) == 0 && ftruncate(m_fd, length) == 0 && KeepMode(m_fd, m_mode) && fsync(m_fd) == 0)
    {
        Close();
        return FileWriteResult::Written;
    }
    return Restore() ? FileWriteResult::WriteFailed : FileWriteResult::RestoreFailed;
}

FileWriteResult InPlaceRewrite::FinishWithBytesOf(int source)
{
    std::string block(64 * 1024, '\0');
    off_t offset = 0;
    for (;;)
    {
        const ssize_t got = ReadAt(source, &block[0], block.size(), offset);
        // Three ways out: 0 bytes is the end of the source and finishes as written, -1 is a failed
        // read, and a positive count here means that the write failed. A source of 150000 bytes is
        // copied as 65536, 65536 and 18928 bytes, and the fourth read ends it with offset 150000.
        if (got <= 0 || !WriteAllAt(m_fd, block.data(), static_cast<size_t>(got), offset))
            return Finish(got == 0, offset);
        offset += got;
    }
}

bool InPlaceRewrite::Restore()
{
    if (m_fd < 0)
        return false;
    bool restored = true;
    constexpr size_t Block = 64 * 1024;
    std::string now(Block, '\0');
    for (size_t start = 0; start < m_oldBytes.size() && restored; start += Block)
    {
        const size_t size = std::min(Block, m_oldBytes.size() - start);
        const ssize_t got = ReadAt(m_fd, &now[0], size, static_cast<off_t>(start));
        if (got < 0)
        {
            restored = false;
            break;
        }
        // The first and the last byte that differ (a byte the file no
        // longer holds differs).
        const char* old = m_oldBytes.data() + start;
        size_t first = 0;
        // With old bytes "abcdef" and "abXYef" in the file, first stops at 2 and end at 4, so that
        // two bytes are written at start + 2.
        while (first < static_cast<size_t>(got) && now[first] == old[first])
            ++first;
        if (first == size)
            continue;
        size_t end = size;
        // If the file now ends inside the block, end stays at size: the bytes past got are missing
        // and have to be written whatever precedes them.
        while (end > first && end <= static_cast<size_t>(got) && now[end - 1] == old[end - 1])
            --end;
        restored = WriteAllAt(m_fd, old + first, end - first, static_cast<off_t>(start + first));
    }
    struct stat info;
    const off_t length = static_cast<off_t>(m_oldBytes.size());
    // Only a length that differs is set; this cuts off what the new bytes added past the old end.
    restored = restored && fstat(m_fd, &info) == 0 && (info.st_size == length || ftruncate(m_fd, length) == 0);
    // The call stands before the && so that the mode is given back, and the file synced below,
    // even when an earlier step failed.
    restored = KeepMode(m_fd, m_mode) && restored;
    restored = fsync(m_fd) == 0 && restored;
    Close();
    return restored;
}

bool InPlaceRewrite::KeepMode(int fd, mode_t mode)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    if ((info.st_mode & 07777) == mode)
        return true;
    // The mode is read again because fchmod can succeed and still drop the set-group-ID bit, when
    // the file's group is not one of the process's.
    return fchmod(fd, mode) == 0 && fstat(fd, &info) == 0 && (info.st_mode & 07777) == mode;
}

void InPlaceRewrite::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    // Marks the file as closed, so that the destructor, or another Close after Finish or Restore,
    // does not close a descriptor number that may be in use again.
    m_fd = -1;
    m_oldBytes.clear();
}
