#pragma once

#include <functional>
#include <string>

namespace engine {

// Where the data folder's files last. On the desktop a file is kept once it is
// flushed to disk, and this does nothing. In the browser the folder lives in
// memory and lasts only once it is copied to the page's storage (IndexedDB),
// which happens after the file is complete and may fail later (storage full,
// a private window): the save owner reports that failure as a failed save.
class PersistentStorage {
public:
    // A file of the data folder is complete (written, flushed and in place).
    static void FileWritten();
    // False once the machine refused to keep the folder, until a later copy works.
    static bool Kept();
    // Why the last copy failed ("the browser's storage is full"); empty while kept.
    static std::string LastError();

    // The backend's side: what copies the folder out, and how that ended.
    static void SetFlusher(std::function<void()> flush);
    static void FlushFinished(bool ok, std::string error);
};

} // namespace engine
