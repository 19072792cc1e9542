/*
 * Passes encoded saves from the caller to a writer loop through two buffers, guarded by one mutex
 * and one condition variable. Submit fills the pending buffer, Run swaps it out and writes with
 * the lock released, and Finish stores the result that Wait and LastResult read. Without a thread,
 * Submit writes at once and both flags stay false, so Wait returns immediately.
 */
#include "core/save/SaveWriter.h"

#include "engine/PersistentStorage.h"

namespace {
#ifdef __EMSCRIPTEN__
// The browser build has no threads: a save is written on the frame that makes it,
// through the same temporary file and backup steps.
constexpr bool WritesOnThread = false;
#else
constexpr bool WritesOnThread = true;
#endif
} // namespace

SaveWriter::SaveWriter(SaveFile& file)
    : m_file(file)
{
    if constexpr (WritesOnThread)
        m_thread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter()
{
    Wait();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SaveWriter::Submit(std::span<const std::uint8_t> bytes)
{
    if constexpr (!WritesOnThread) {
        Finish(m_file.WriteBytes(bytes));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_pending.assign(bytes.begin(), bytes.end());
        m_hasPending = true;
    }
    m_changed.notify_all();
}

engine::Expected<void> SaveWriter::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasPending && !m_busy; });
    return m_last;
}

engine::Expected<void> SaveWriter::LastResult() const
{
    std::lock_guard lock(m_mutex);
    if (m_last && !engine::PersistentStorage::Kept())
        return engine::Error { engine::PersistentStorage::LastError() };
    return m_last;
}

void SaveWriter::Finish(engine::Expected<void> written)
{
    const bool ok = written.has_value();
    {
        std::lock_guard lock(m_mutex);
        m_last = std::move(written);
    }
    if (ok)
        engine::PersistentStorage::FileWritten();
}

void SaveWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_hasPending || m_stop; });
        if (!m_hasPending)
            return; // stopping, with nothing left to write
        // The swap leaves the old buffer's capacity for the next Submit. Busy is set under the
        // same lock that clears the pending flag, so Wait cannot see both false before the write
        // is done.
        m_writing.swap(m_pending);
        m_hasPending = false;
        m_busy = true;
        lock.unlock();

        Finish(m_file.WriteBytes(m_writing));

        // Finish has already stored the result, so a waiter woken here reads this write's outcome.
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
