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
    : path(dataFolder + "/" + FileName)
    , m_previousPath(dataFolder + "/" + PreviousFileName)
    , host(hostObject)
    , m_maxBytes(maxBytes)
    , m_fs(fileSystem)
{
    line.reserve(256);
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    if (m_fd >= 0)
        m_fs.Close(m_fd);
}

void JsonLinesAnalytics::Quote(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    line += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (byte < 0x20) {
            line += "\\u00";
            line += Hex[byte >> 4];
            line += Hex[byte & 15];
        } else {
            line += c;
        }
    }
    line += '"';
}

void JsonLinesAnalytics::Begin(std::string_view service, std::string_view name)
{
    line.clear();
    line += "{\"service\":";
    Quote(service);
    line += ",\"name\":";
    Quote(name);
    line += ",\"parameters\":{";
    firstParameter = true;
}

void JsonLinesAnalytics::Parameter(std::string_view name, std::int64_t value)
{
    if (!firstParameter)
        line += ',';
    firstParameter = false;
    Quote(name);
    line += ':';
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, end);
}

void JsonLinesAnalytics::End()
{
    line += "},\"time\":";
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, engine::Clock::Now().ticks);
    line.append(digits, end);
    line += "}\n";
    if (int error = Append(); error != 0 && !warned) {
        warned = true;
        engine::Debug::LogWarning(
            "Analytics cannot write " + path + " (" + std::strerror(error) + "); events are not kept meanwhile");
    }
}

int JsonLinesAnalytics::OpenFile()
{
    m_fd = AtomicFile::Open(m_fs, path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (m_fd < 0)
        return -m_fd;
    struct stat status { };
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
    if (m_size > 0 && m_size + line.size() > m_maxBytes && m_fs.Rename(path, m_previousPath) == 0) {
        m_fs.Close(m_fd);
        if (int error = OpenFile(); error != 0)
            return error;
    }
    // Each line reaches the file at once, so a line is never half written when the game stops.
    int error = 0;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    if (!AtomicFile::WriteAll(m_fs, m_fd, bytes, error)) {
        m_fs.Ftruncate(m_fd, static_cast<off_t>(m_size));
        return error;
    }
    m_size += line.size();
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
    host.StartSequence(Deliver(std::move(done)));
}

engine::Task JsonLinesAnalytics::Deliver(std::function<void(DependencyStatus)> done)
{
    co_await engine::WaitFrame();
    done(DependencyStatus::Available);
}
