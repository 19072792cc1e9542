#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The few file calls the save file makes, behind one interface so that tests can
// make any single step fail (root ignores read-only permissions, so a test cannot
// provoke these failures through the real file system).
//
// Every call follows the POSIX call of the same name, except that a failure is
// returned as a negative errno value instead of -1 with errno set.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode = 0) = 0; // descriptor
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Link(const std::string& existing, const std::string& newPath) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Not steps that fail in practice, so fault layers may leave them as they are.
    virtual int Fstat(int fd, struct stat& out);
    // The text of the symbolic link at `path`; -EINVAL when it is no link.
    virtual int ReadLink(const std::string& path, std::string& target);
    virtual int Ftruncate(int fd, off_t length);

    // The real file system.
    static FileSystem& Posix();
};
