/*
 * Calls go straight through to the real POSIX file system, but Open and Fsync first record what
 * they see under one mutex. A test calls Hold, starts a save on another thread, waits in
 * WaitForAHeldFlush until that thread is parked inside Fsync, and then calls Release. Hold must
 * precede the save, and the thread due to call Release must not flush meanwhile, or it blocks
 * forever.
 */
#pragma once

#include "platform/FileSystem.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The real file system, noting the thread of every flush and the files opened for
// writing, and able to hold flushes until the test lets them go (a slow disk).
class WatchedFileSystem final : public FileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override
    {
        // The path is noted before the open is tried, so a failed open counts too.
        if (flags & (O_WRONLY | O_RDWR)) {
            std::lock_guard lock(m_mutex);
            m_writes.push_back(path);
        }
        return FileSystem::Posix().Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return FileSystem::Posix().Read(fd, buffer, size); }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return FileSystem::Posix().Write(fd, data, size); }
    int Fsync(int fd) override
    {
        std::unique_lock lock(m_mutex);
        m_fsyncThreads.push_back(std::this_thread::get_id());
        ++m_flushesWaiting;
        m_changed.notify_all();
        // With no hold this returns without giving up the mutex, so WaitForAHeldFlush never sees
        // the count of a flush that passes straight through.
        m_changed.wait(lock, [this] { return !m_hold; });
        --m_flushesWaiting;
        // The real flush runs unlocked, so a slow disk does not block the other methods.
        lock.unlock();
        return FileSystem::Posix().Fsync(fd);
    }
    int Close(int fd) override { return FileSystem::Posix().Close(fd); }
    int Rename(const std::string& from, const std::string& to) override { return FileSystem::Posix().Rename(from, to); }
    int Link(const std::string& existing, const std::string& newPath) override { return FileSystem::Posix().Link(existing, newPath); }
    int Unlink(const std::string& path) override { return FileSystem::Posix().Unlink(path); }

    // Flushes wait while held.
    void Hold()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_hold = false;
        }
        m_changed.notify_all();
    }
    // Waits until a flush is being held.
    void WaitForAHeldFlush()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_flushesWaiting > 0; });
    }
    std::vector<std::thread::id> FsyncThreads()
    {
        std::lock_guard lock(m_mutex);
        return m_fsyncThreads;
    }
    std::vector<std::string> Writes()
    {
        // The copy is made under the lock, so the caller can walk it while a writer thread opens
        // more files.
        std::lock_guard lock(m_mutex);
        return m_writes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    int m_flushesWaiting = 0;
    std::vector<std::thread::id> m_fsyncThreads;
    std::vector<std::string> m_writes;
};
