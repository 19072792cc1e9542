/*
 * Passes word of each finished file to the flusher and keeps the outcome reported back, all in one
 * state behind a mutex.
 */
#include "engine/PersistentStorage.h"

#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex; // the desktop's save writer reports from its own thread
    std::function<void()> flush;
    bool kept = true;
    std::string error;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

void PersistentStorage::FileWritten()
{
    // Copied under the lock but called after it: a flusher that reports through FlushFinished at
    // once would otherwise lock the same mutex twice.
    std::function<void()> flush;
    {
        std::lock_guard lock(S().mutex);
        flush = S().flush;
    }
    if (flush)
        flush();
}

bool PersistentStorage::Kept()
{
    std::lock_guard lock(S().mutex);
    return S().kept;
}

std::string PersistentStorage::LastError()
{
    std::lock_guard lock(S().mutex);
    return S().error;
}

void PersistentStorage::SetFlusher(std::function<void()> flush)
{
    std::lock_guard lock(S().mutex);
    S().flush = std::move(flush);
}

void PersistentStorage::FlushFinished(bool ok, std::string error)
{
    std::lock_guard lock(S().mutex);
    S().kept = ok;
    // Success clears the earlier error, so no stale reason outlives it.
    S().error = ok ? std::string() : std::move(error);
}

} // namespace engine
