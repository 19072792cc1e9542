#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log. Every line goes to the log file in the data folder once one is open
// (kept to MaxLogFileBytes, with one older file beside it); standard error shows the
// warnings only, or every line when verbose. Tests read the lines back, so a warning
// the game promises is something a test can check.
class Debug {
public:
    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);

    struct Line {
        bool warning = false;
        std::string text;
    };
    // Every line since the last ClearCapture, oldest first.
    static const std::vector<Line>& Captured();
    static void ClearCapture();
    static bool Contains(std::string_view text); // any captured line equal to `text`
    // Moves on with every line written and every ClearCapture: a caller that noted it
    // after its own line can tell that its line is still the newest without reading
    // the lines (a run of bites past zero asks once per bite).
    static std::uint64_t Changes() { return m_changes; }
    // Tests and benchmarks turn the standard error copy off to keep their output clean.
    static void SetEcho(bool echo);
    // Standard error shows plain lines too, not only warnings.
    static void SetVerbose(bool verbose);

    static constexpr std::size_t MaxLogFileBytes = 2 * 1024 * 1024;
    static constexpr const char* LogFileName = "munch-squad.log";
    // Writes every later line to `path` as well; when the file reaches `maxBytes` it
    // becomes the one older file (munch-squad.1.log beside munch-squad.log) and a new
    // one starts. Returns false with the reason when the file cannot be opened.
    // A file that fails to take a line (a full disk) stops being written, with one
    // warning that names it and why.
    static bool OpenLogFile(const std::string& path, std::string& error, std::size_t maxBytes = MaxLogFileBytes);
    // Writes out what is buffered and stops writing to the file.
    static void CloseLogFile();

private:
    static void Write(bool warning, std::string_view line);
    static void StopFileAfterFailure();
    static inline std::uint64_t m_changes = 0;
};

} // namespace engine
