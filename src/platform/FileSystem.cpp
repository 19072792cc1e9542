/*
 * Hands each file operation to its POSIX call and turns a failure into a negative errno value.
 * Fstat, ReadLink and Ftruncate are defaults of the base class, so they reach the real system
 * under any implementation that does not override them. Nothing is retried here: a short write or
 * EINTR goes back to the caller.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The system call runs as the argument is evaluated, so errno is still its own here.
int Result(long value) { return value < 0 ? -errno : static_cast<int>(value); }

class PosixFileSystem final : public FileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override
    {
        // O_CLOEXEC keeps the descriptor from passing to programs the process starts.
        return Result(::open(path.c_str(), flags | O_CLOEXEC, mode));
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override
    {
        ssize_t n = ::read(fd, buffer, size);
        return n < 0 ? -errno : n;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        ssize_t n = ::write(fd, data, size);
        return n < 0 ? -errno : n;
    }
    int Fsync(int fd) override { return Result(::fsync(fd)); }
    int Close(int fd) override { return Result(::close(fd)); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return Result(::rename(from.c_str(), to.c_str()));
    }
    int Link(const std::string& existing, const std::string& newPath) override
    {
        return Result(::link(existing.c_str(), newPath.c_str()));
    }
    int Unlink(const std::string& path) override { return Result(::unlink(path.c_str())); }
};

} // namespace

int FileSystem::Fstat(int fd, struct stat& out) { return Result(::fstat(fd, &out)); }

int FileSystem::ReadLink(const std::string& path, std::string& target)
{
    char text[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    if (n < 0)
        return -errno;
    // readlink cuts a long text off silently, so a full buffer may be a truncated one and counts
    // as too long. It adds no terminating zero either, hence the explicit length below.
    if (static_cast<std::size_t>(n) == sizeof text)
        return -ENAMETOOLONG;
    target.assign(text, static_cast<std::size_t>(n));
    return 0;
}

int FileSystem::Ftruncate(int fd, off_t length) { return Result(::ftruncate(fd, length)); }

FileSystem& FileSystem::Posix()
{
    static PosixFileSystem posix;
    return posix;
}
