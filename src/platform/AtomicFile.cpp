#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int MaxLinks = 40;

} // namespace

AtomicFile::AtomicFile(std::string path, FileSystem& fileSystem)
    : m_path(std::move(path))
    , m_fs(fileSystem)
{
    FollowLinks();
}

std::string AtomicFile::FolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void AtomicFile::FollowLinks()
{
    std::string current = m_path;
    std::string link;
    m_linkError = ELOOP;
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        // No link (or nothing there yet): this is the file. Any other trouble shows
        // when the file itself is opened.
        if (m_fs.ReadLink(current, link) < 0) {
            m_linkError = 0;
            break;
        }
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    m_target = std::move(current);
    m_temporaryPath = m_target + ".tmp";
    m_folder = FolderOf(m_target);
}

bool AtomicFile::Fail(const char* step, const std::string& path, int error, bool replaced)
{
    m_failure = { step, &path, error, replaced };
    return false;
}

std::string AtomicFile::FailureText() const
{
    if (!m_failure.path)
        return {};
    return std::string(m_failure.step) + " failed for " + *m_failure.path + " (" + std::strerror(m_failure.error) + ")";
}

int AtomicFile::Open(FileSystem& fs, const std::string& path, int flags, mode_t mode)
{
    int fd;
    do
        fd = fs.Open(path, flags, mode);
    while (fd == -EINTR);
    return fd;
}

bool AtomicFile::WriteAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = fs.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n == -EINTR)
            continue;
        if (n < 0) {
            error = static_cast<int>(-n);
            return false;
        }
        if (n == 0) { // no progress and no error: the disk will not take more
            error = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void AtomicFile::RemoveTemporary() { m_fs.Unlink(m_temporaryPath); }

bool AtomicFile::WriteTemporary(std::span<const std::uint8_t> bytes)
{
    if (m_linkError)
        return Fail("following the links", m_path, m_linkError);
    RemoveTemporary(); // what a crashed attempt left behind

    int fd = Open(m_fs, m_temporaryPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return Fail("open", m_temporaryPath, -fd);

    int error = 0;
    if (!WriteAll(m_fs, fd, bytes, error)) {
        m_fs.Close(fd);
        RemoveTemporary();
        return Fail("write", m_temporaryPath, error);
    }
    // A failed flush may have dropped the dirty pages already; flushing the same
    // handle again could report success for data that never reached the disk.
    if (int result = m_fs.Fsync(fd); result < 0) {
        m_fs.Close(fd);
        RemoveTemporary();
        return Fail("fsync", m_temporaryPath, -result);
    }
    // Close is not retried, even on EINTR: on Linux the descriptor is gone either way.
    if (int result = m_fs.Close(fd); result < 0) {
        RemoveTemporary();
        return Fail("close", m_temporaryPath, -result);
    }
    return true;
}

bool AtomicFile::Replace()
{
    if (int result = m_fs.Rename(m_temporaryPath, m_target); result < 0) {
        RemoveTemporary();
        return Fail("rename", m_target, -result);
    }
    // Until the folder is flushed the rename itself may not survive a power cut.
    int dir = Open(m_fs, m_folder, O_RDONLY | O_DIRECTORY, 0);
    if (dir < 0)
        return Fail("folder open", m_folder, -dir, true);
    int synced = m_fs.Fsync(dir);
    m_fs.Close(dir);
    if (synced < 0)
        return Fail("folder fsync", m_folder, -synced, true);
    return true;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) { return WriteTemporary(bytes) && Replace(); }

bool AtomicFile::Write(std::string_view text)
{
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
