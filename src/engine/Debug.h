#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: plain and warning lines to standard error. Tests read the lines
// back, so a warning the game promises is something a test can check.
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
    // Tests and benchmarks turn the standard error copy off to keep their output clean.
    static void SetEcho(bool echo);
};

} // namespace engine
