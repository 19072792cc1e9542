#pragma once

#include <string>

namespace engine {

// Keeps a second copy of the game off a data folder that one is playing on: both
// would load the same save, pay the same offline earnings, and the last to quit
// would write over the other's progress. The lock is an advisory one (flock) on
// munch-squad.lock in the folder, held while this object lives; the kernel lets go
// of it however the process ends, so a crash or a kill never leaves it behind.
class DataFolderLock {
public:
    static constexpr const char* FileName = "munch-squad.lock";

    enum class State {
        Held,        // this run has the folder
        InUse,       // another running copy has it
        Unavailable, // the folder cannot be locked (read-only, no locks there): see Error()
    };

    // Tries once and never waits.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State Result() const { return m_state; }
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    std::string m_error;
    State m_state = State::Unavailable;
    int m_fd = -1;
};

} // namespace engine
