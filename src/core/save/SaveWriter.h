#pragma once

#include "core/save/SaveFile.h"
#include "engine/Expected.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

// Makes encoded records durable on a thread of its own, so that the frame that
// saves (after every meal) never waits for the disk. The frame hands over the
// bytes; when saves queue faster than the disk takes them, only the latest waits:
// an older record that was never written is simply replaced.
//
// While a write may be running, the SaveFile belongs to this thread: whoever else
// uses it first calls Wait().
class SaveWriter {
public:
    explicit SaveWriter(SaveFile& file);
    ~SaveWriter(); // finishes the pending write, then stops
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Takes a copy of the bytes as the next record to write and returns at once.
    // Once its buffers have held a record of this size, it allocates nothing.
    void Submit(std::span<const std::uint8_t> bytes);
    // Returns once everything submitted is written (or has failed): the result of
    // the last write, done when nothing was ever submitted.
    engine::Expected<void> Wait();

    // The result of the last finished write, with the storage's own (the browser's
    // store of files) when the write itself went through.
    engine::Expected<void> LastResult() const;

private:
    void Run();
    // Records a write's result; a complete save is handed on to be kept.
    void Finish(engine::Expected<void> written);

    SaveFile& m_file;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint8_t> m_pending; // the next record, when m_hasPending
    std::vector<std::uint8_t> m_writing; // the record being written, owned by the thread
    bool m_hasPending = false;
    bool m_busy = false;
    bool m_stop = false;
    engine::Expected<void> m_last;
    std::thread m_thread; // last: starts once everything above is ready (not in the browser)
};
