/*
 * Turns analytics events into JSON lines and appends them to a file that is rotated by size.
 * Begin, Parameter and End build an event in the shared buffer m_line, in that order, and End
 * passes it to Append. As there is one buffer, an event has to be finished before the next begins.
 * Append opens the file on first use and keeps m_size at the end of the last whole line.
 */
#include "platform/JsonLinesAnalytics.h"

#include "platform/AtomicFile.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>

JsonLinesAnalytics::JsonLinesAnalytics(
    std::string dataFolder, engine::GameObject& hostObject, std::size_t maxBytes, FileSystem& fileSystem)
    : m_path(dataFolder + "/" + FileName)
    , m_previousPath(dataFolder + "/" + PreviousFileName)
    , m_host(hostObject)
    , m_maxBytes(maxBytes)
    , m_fs(fileSystem)
{
    // A longer line still works; it only makes the buffer grow.
    m_line.reserve(256);
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    if (m_fd >= 0)
        m_fs.Close(m_fd);
}

void JsonLinesAnalytics::Quote(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    m_line += '"';
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            m_line += '\\';
            m_line += c;
        } else if (byte < 0x20) {
            m_line += "\\u00";
            m_line += Hex[byte >> 4];
            m_line += Hex[byte & 15];
        } else {
            m_line += c;
        }
    }
    m_line += '"';
}

void JsonLinesAnalytics::Begin(std::string_view service, std::string_view name)
{
    m_line.clear();
    m_line += "{\"service\":";
    Quote(service);
    m_line += ",\"name\":";
    Quote(name);
    m_line += ",\"parameters\":{";
    m_firstParameter = true;
}

void JsonLinesAnalytics::Parameter(std::string_view name, std::int64_t value)
{
    if (!m_firstParameter)
        m_line += ',';
    m_firstParameter = false;
    Quote(name);
    m_line += ':';
    // A 64-bit integer takes at most 20 characters with its sign, so to_chars cannot run out of
    // room and `ec` is left unread.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    m_line.append(digits, end);
}

void JsonLinesAnalytics::End()
{
    m_line += "},\"time\":";
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, engine::Clock::Now().ticks);
    m_line.append(digits, end);
    m_line += "}\n";
    // Append is tried for every event, but only the first failure is logged, so a full disk does
    // not bring a warning per event.
    if (int error = Append(); error != 0 && !m_warned) {
        m_warned = true;
        engine::Debug::LogWarning(
            "Analytics cannot write " + m_path + " (" + std::strerror(error) + "); events are not kept meanwhile");
    }
}

int JsonLinesAnalytics::OpenFile()
{
    m_fd = AtomicFile::Open(m_fs, m_path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (m_fd < 0)
        return -m_fd;
    struct stat status { };
    // Taking the size the file already has makes lines from an earlier run count towards the
    // limit.
    m_size = m_fs.Fstat(m_fd, status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    return 0;
}

int JsonLinesAnalytics::Append()
{
    if (m_fd < 0)
        if (int error = OpenFile(); error != 0)
            return error;
    // The one previous file makes way for this one. A folder that refuses the
    // rename keeps its one file, past the size, rather than lose events.
    if (m_size > 0 && m_size + m_line.size() > m_maxBytes && m_fs.Rename(m_path, m_previousPath) == 0) {
        // The descriptor still points at the renamed file, so a new one is opened under m_path.
        // With a limit of 1000 and 950 bytes written, a line of 50 still fits and one of 60 comes
        // here. An empty file is not rotated, however long the line. If opening fails, m_fd is
        // negative and the next event tries again.
        m_fs.Close(m_fd);
        if (int error = OpenFile(); error != 0)
            return error;
    }
    // Each line reaches the file at once, so a line is never half written when the game stops.
    int error = 0;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(m_line.data()), m_line.size());
    if (!AtomicFile::WriteAll(m_fs, m_fd, bytes, error)) {
        // m_size has not moved yet, so it marks where the unfinished line began.
        m_fs.Ftruncate(m_fd, static_cast<off_t>(m_size));
        return error;
    }
    m_size += m_line.size();
    return 0;
}

void JsonLinesAnalytics::CustomEvent(std::string_view name)
{
    Begin("engine", name);
    End();
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const std::map<std::string, int>& data)
{
    Begin("engine", name);
    for (const auto& [key, value] : data)
        Parameter(key, value);
    End();
}

void JsonLinesAnalytics::LevelComplete(int level)
{
    Begin("engine", "level_complete");
    Parameter("level", level);
    End();
}

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value)
{
    Begin("second", name);
    Parameter(parameter, value);
    End();
}

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done)
{
    m_host.StartSequence(Deliver(std::move(done)));
}

// The coroutine outlives the call that started it, so it takes `done` by value; a reference could
// dangle across the wait.
engine::Task JsonLinesAnalytics::Deliver(std::function<void(DependencyStatus)> done)
{
    co_await engine::WaitFrame();
    done(DependencyStatus::Available);
}
