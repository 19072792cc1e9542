#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& folder)
    : m_path(folder + "/" + FileName)
{
    // Close-on-exec: a browser that opening a link starts must not keep the folder
    // locked after the game has ended.
    do
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    m_error = std::strerror(errno);
    ::close(m_fd);
    m_fd = -1;
}

DataFolderLock::~DataFolderLock()
{
    // Closing the one descriptor that holds it lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace engine
