/*
 * Passes encoded records to one writer thread through a single slot, with one mutex and one
 * condition variable serving both directions. Submit fills the slot, Run empties it and writes
 * with the lock released, and Wait sleeps until the slot is empty and the thread idle.
 */
#include "core/save/SaveWriter.h"

SaveWriter::SaveWriter(SaveFile& file)
    : m_file(file)
    , m_thread([this] { Run(); })
{
}

SaveWriter::~SaveWriter()
{
    Wait();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SaveWriter::Submit(std::span<const std::uint8_t> bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.assign(bytes.begin(), bytes.end());
        m_hasPending = true;
    }
    m_changed.notify_all();
}

bool SaveWriter::Wait()
{
    std::unique_lock lock(m_mutex);
    // The slot is already empty while the disk write runs, so without m_busy this would return too
    // early.
    m_changed.wait(lock, [this] { return !m_hasPending && !m_busy; });
    return m_lastSucceeded;
}

bool SaveWriter::LastSucceeded() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSucceeded;
}

std::string SaveWriter::LastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

void SaveWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_hasPending || m_stop; });
        // Pending bytes win over m_stop, so a stop never drops a record.
        if (!m_hasPending)
            return; // stopping, with nothing left to write
        m_writing.swap(m_pending);
        m_hasPending = false;
        m_busy = true;
        lock.unlock();

        const bool ok = m_file.WriteBytes(m_writing);

        lock.lock();
        m_busy = false;
        m_lastSucceeded = ok;
        if (ok)
            m_lastError.clear();
        else
            m_lastError = m_file.LastError();
        m_changed.notify_all();
    }
}
