#include "engine/Debug.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <memory>

namespace engine {
namespace {

// A long run logs a line per Mega Meal and more; keep the capture bounded.
constexpr std::size_t MaxCapturedLines = 10'000;

std::vector<Debug::Line>& Lines()
{
    // Reserved once, so logging a short line in the frame loop never grows the list.
    static std::vector<Debug::Line> lines = [] {
        std::vector<Debug::Line> reserved;
        reserved.reserve(MaxCapturedLines);
        return reserved;
    }();
    return lines;
}

// Everything logs from the main thread, so the single-threaded sinks serve and no
// line pays for a lock.
struct Sinks {
    std::shared_ptr<spdlog::sinks::stderr_sink_st> console = std::make_shared<spdlog::sinks::stderr_sink_st>();
    std::shared_ptr<spdlog::sinks::rotating_file_sink_st> file;
    std::unique_ptr<spdlog::logger> logger;
    std::string filePath;
    // Why the file could not take a line, as the log library says it; only the file
    // can fail (the console sink never reports).
    std::string fileFailure;
    bool echo = true;
    bool verbose = false;

    Sinks()
    {
        console->set_pattern("%l: %v");
        logger = std::make_unique<spdlog::logger>("munch-squad", console);
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
        // The library's own report is a raw line on standard error for every failure;
        // the failure is noted here and told once, in the game's words, by StopFileAfterFailure.
        logger->set_error_handler([this](const std::string& message) {
            if (fileFailure.empty())
                fileFailure = message.empty() ? "unknown error" : message;
        });
        Apply();
    }
    void Apply()
    {
        console->set_level(!echo ? spdlog::level::off : verbose ? spdlog::level::info
                                                                : spdlog::level::warn);
        // With nothing to write a line to, logging it costs only the capture.
        const bool fileOpen = file != nullptr;
        logger->set_level(fileOpen || (echo && verbose) ? spdlog::level::info : echo ? spdlog::level::warn
                                                                                     : spdlog::level::off);
    }
};

// Never destroyed: controllers that log while the program ends find it still there,
// and the end of the program writes out the file's buffer.
Sinks& S()
{
    static Sinks* sinks = new Sinks;
    return *sinks;
}

// The reason at the end of the library's message ("Failed writing to file x: No
// space left on device"), or the whole message when it gives none.
std::string Reason(const std::string& message)
{
    const auto colon = message.rfind(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

} // namespace

void Debug::StopFileAfterFailure()
{
    auto& s = S();
    if (s.fileFailure.empty())
        return;
    const std::string reason = Reason(s.fileFailure);
    const std::string path = s.filePath;
    s.fileFailure.clear();
    // A disk that failed once fails the next line too: the file stops here, and
    // standard error keeps showing the warnings.
    if (s.file) {
        std::erase(s.logger->sinks(), s.file);
        s.file.reset();
        s.Apply();
    }
    LogWarning("Debug log: cannot write " + path + " (" + reason + "); the log is no longer kept in the file");
}

void Debug::Write(bool warning, std::string_view line)
{
    auto& s = S();
    const auto level = warning ? spdlog::level::warn : spdlog::level::info;
    if (s.logger->should_log(level)) {
        s.logger->log(level, spdlog::string_view_t(line.data(), line.size()));
        if (!s.fileFailure.empty()) [[unlikely]]
            StopFileAfterFailure();
    }
    auto& lines = Lines();
    if (lines.size() >= MaxCapturedLines)
        lines.erase(lines.begin(), lines.begin() + MaxCapturedLines / 2);
    lines.push_back({ warning, std::string(line) });
    ++m_changes;
}

void Debug::Log(std::string_view line) { Write(false, line); }
void Debug::LogWarning(std::string_view line) { Write(true, line); }
const std::vector<Debug::Line>& Debug::Captured() { return Lines(); }
void Debug::ClearCapture()
{
    Lines().clear();
    ++m_changes;
}

void Debug::SetEcho(bool echo)
{
    S().echo = echo;
    S().Apply();
}

void Debug::SetVerbose(bool verbose)
{
    S().verbose = verbose;
    S().Apply();
}

bool Debug::Contains(std::string_view text)
{
    for (const auto& line : Lines())
        if (line.text == text)
            return true;
    return false;
}

bool Debug::OpenLogFile(const std::string& path, std::string& error, std::size_t maxBytes)
{
    CloseLogFile();
    auto& s = S();
    try {
        s.file = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, maxBytes, 1);
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        return false;
    }
    s.filePath = path;
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
    s.file->set_level(spdlog::level::info);
    s.logger->sinks().push_back(s.file);
    s.Apply();
    return true;
}

void Debug::CloseLogFile()
{
    auto& s = S();
    if (!s.file)
        return;
    s.logger->flush();
    StopFileAfterFailure();
    if (!s.file)
        return;
    auto& sinks = s.logger->sinks();
    std::erase(sinks, s.file);
    s.file.reset();
    s.Apply();
}

} // namespace engine
