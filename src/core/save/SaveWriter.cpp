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

bool SaveWriter::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasPending && !m_busy; });
    return m_lastSucceeded;
}

bool SaveWriter::LastSucceeded() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSucceeded && engine::PersistentStorage::Kept();
}

std::string SaveWriter::LastError() const
{
    std::lock_guard lock(m_mutex);
    if (m_lastError.empty() && !engine::PersistentStorage::Kept())
        return engine::PersistentStorage::LastError();
    return m_lastError;
}

void SaveWriter::Finish(bool ok)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastSucceeded = ok;
        if (ok)
            m_lastError.clear();
        else
            m_lastError = m_file.LastError();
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
        m_writing.swap(m_pending);
        m_hasPending = false;
        m_busy = true;
        lock.unlock();

        Finish(m_file.WriteBytes(m_writing));

        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
