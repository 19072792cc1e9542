/*
 * Exchanges save files with the player through one folder on disk. Offer writes bytes under a name
 * and Take reads them back; both join the folder and the name as they stand and call `done` once,
 * before they return. What goes wrong with the file is told in the result's error text.
 */
#include "platform/DownloadsFolder.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

DownloadsFolder::DownloadsFolder(std::string folder)
    : m_folder(std::move(folder))
{
}

std::string DownloadsFolder::DefaultFolder()
{
    if (const char* downloads = std::getenv("XDG_DOWNLOAD_DIR"); downloads && *downloads)
        return downloads;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return ".";
    // With an error_code, a folder that is missing or cannot be examined counts as no folder
    // instead of throwing.
    std::error_code error;
    const std::string usual = std::string(home) + "/Downloads";
    return std::filesystem::is_directory(usual, error) ? usual : home;
}

void DownloadsFolder::Offer(std::string_view name, std::span<const std::uint8_t> bytes, std::function<void(Offered)> done)
{
    AtomicFile file(m_folder + "/" + std::string(name));
    if (!file.Write(bytes)) {
        done({ false, {}, file.FailureText() });
        return;
    }
    done({ true, file.Path(), {} });
}

void DownloadsFolder::Take(std::string_view name, std::size_t maxBytes, std::function<void(Taken)> done)
{
    const std::string path = m_folder + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        done({ false, {}, errno == ENOENT ? "there is no " + path : path + ": " + std::strerror(errno) });
        return;
    }
    struct stat info { };
    Taken taken;
    // A directory can be opened read-only too, so the type is checked here, on the descriptor that
    // is then read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        taken.error = path + " is not a file";
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        taken.error = path + " is too large to be a save (" + std::to_string(info.st_size) + " bytes)";
    } else {
        taken.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // read may give fewer bytes than asked, so each turn goes on from `got`. A file that
        // shrank after fstat ends early and leaves `got` short, which makes the result not ok.
        while (got < taken.bytes.size()) {
            const ssize_t n = ::read(fd, taken.bytes.data() + got, taken.bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        taken.ok = got == taken.bytes.size();
        if (!taken.ok)
            taken.error = path + " could not be read whole";
    }
    ::close(fd);
    // The buffer was sized before reading, so after a short read it would still hold zeros past
    // `got`.
    if (!taken.ok)
        taken.bytes.clear();
    done(std::move(taken));
}
