#pragma once

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

// The real file system with failures on demand: a fault names a call, the end of
// the path it applies to (for read, write, fsync and close: the path the descriptor
// was opened with) and the errno it returns. It can also cut every write short and
// interrupt calls with EINTR, which a correct caller survives.
class FaultyFileSystem final : public FileSystem {
public:
    enum class Call { Open,
        Read,
        Write,
        Fsync,
        Close,
        Rename,
        Link,
        Unlink };
    struct Fault {
        Call call;
        std::string pathSuffix; // empty: any path
        int error = EIO;
        int skip = 0; // let this many matching calls through first
        bool once = true;
        // Write only: write this many bytes and report success instead of failing.
        std::size_t partial = 0;
    };

    void Add(Fault fault) { m_faults.push_back(std::move(fault)); }
    void Clear() { m_faults.clear(); }
    std::size_t maxWrite = 0; // when not 0, each write takes at most this many bytes
    bool interrupt = false;   // every other open, read and write fails with EINTR first
    int faultsHit = 0;

    int Open(const std::string& path, int flags, mode_t mode) override
    {
        if (Interrupted())
            return -EINTR;
        if (int e = Hit(Call::Open, path))
            return -e;
        int fd = real().Open(path, flags, mode);
        if (fd >= 0)
            m_paths[fd] = path;
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override
    {
        if (Interrupted())
            return -EINTR;
        if (int e = Hit(Call::Read, m_paths[fd]))
            return -e;
        return real().Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        if (Interrupted())
            return -EINTR;
        std::size_t partial = 0;
        if (int e = Hit(Call::Write, m_paths[fd], &partial))
            return -e;
        if (partial)
            size = std::min(size, partial);
        if (maxWrite)
            size = std::min(size, maxWrite);
        return real().Write(fd, data, size);
    }
    int Fsync(int fd) override
    {
        if (int e = Hit(Call::Fsync, m_paths[fd]))
            return -e;
        return real().Fsync(fd);
    }
    int Close(int fd) override
    {
        std::string path = m_paths[fd];
        m_paths.erase(fd);
        int result = real().Close(fd); // a failed close still releases the descriptor
        if (int e = Hit(Call::Close, path))
            return -e;
        return result;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (int e = Hit(Call::Rename, to))
            return -e;
        return real().Rename(from, to);
    }
    int Link(const std::string& existing, const std::string& newPath) override
    {
        if (int e = Hit(Call::Link, newPath))
            return -e;
        return real().Link(existing, newPath);
    }
    int Unlink(const std::string& path) override
    {
        if (int e = Hit(Call::Unlink, path))
            return -e;
        return real().Unlink(path);
    }

private:
    static FileSystem& real() { return FileSystem::Posix(); }

    bool Interrupted()
    {
        if (!interrupt)
            return false;
        m_flip = !m_flip;
        return m_flip;
    }

    static bool EndsWith(const std::string& text, const std::string& suffix)
    {
        return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    // The errno to fail with, or 0 to go ahead (with *partial set for a short write).
    int Hit(Call call, const std::string& path, std::size_t* partial = nullptr)
    {
        for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
            if (it->call != call || !EndsWith(path, it->pathSuffix))
                continue;
            if (it->skip > 0) {
                --it->skip;
                continue;
            }
            ++faultsHit;
            Fault fault = *it;
            if (fault.once)
                m_faults.erase(it);
            if (fault.partial && partial) {
                *partial = fault.partial;
                return 0;
            }
            return fault.error;
        }
        return 0;
    }

    std::vector<Fault> m_faults;
    std::map<int, std::string> m_paths;
    bool m_flip = false;
};
