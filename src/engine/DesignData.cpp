/*
 * Loads JSON files and checks single values taken from them. ReadFile goes from descriptor to
 * size-limited text to parsed JSON, and reports a failure through its error string. The two value
 * checks only return false, leaving the message to their caller.
 */
#include "engine/DesignData.h"

#include "engine/FieldPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::DesignData {

bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error)
{
    // Read by hand rather than through a stream: a stream on a folder or a failing
    // disk throws from inside the parser instead of reporting, and a named pipe in a
    // file's place would hold the start until something wrote into it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = FieldPath(path).Fault(std::string("cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
    // Zeroed so that, if fstat fails, the S_ISDIR test below sees mode 0 and the message says "not
    // a regular file".
    struct stat status { };
    // Asked of the open descriptor rather than the path, so the answer is about the very file that
    // is read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path + (S_ISDIR(status.st_mode) ? ": a folder, not a file" : ": not a regular file");
        ::close(fd);
        return false;
    }
    std::string text;
    char chunk[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Built before close, which may change errno.
            error = FieldPath(path).Fault(std::string("cannot be read (") + std::strerror(errno) + ")");
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        // Checked before appending, so text never grows past MaxFileSize; a file of exactly that
        // size still passes.
        if (text.size() + static_cast<std::size_t>(n) > MaxFileSize) {
            error = FieldPath(path).Fault("larger than " + std::to_string(MaxFileSize) + " bytes");
            ::close(fd);
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // With exceptions off, bad syntax comes back as a discarded value, and out holds it when this
    // returns false.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = FieldPath(path).Fault("not valid JSON");
        return false;
    }
    return true;
}

bool ParseColor(const nlohmann::json& value, Color& out)
{
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    // Six digits are required, so "#FFF" is refused; out is untouched on every false return.
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        rgb = rgb * 16 + digit;
    }
    // "#FF8000" gives 255, 128, 0: each cast keeps the low eight bits. Alpha is always opaque.
    out = { static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255 };
    return true;
}

bool IsNonEmptyString(const nlohmann::json& value)
{
    // The type test comes first because get_ref throws on a value that is not a string.
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

} // namespace engine::DesignData
