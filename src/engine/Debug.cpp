#include "engine/Debug.h"

#include <cstdio>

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
bool g_echo = true;

void Write(bool warning, std::string_view line)
{
    if (g_echo)
        std::fprintf(stderr, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(line.size()), line.data());
    auto& lines = Lines();
    if (lines.size() >= MaxCapturedLines)
        lines.erase(lines.begin(), lines.begin() + MaxCapturedLines / 2);
    lines.push_back({ warning, std::string(line) });
}

} // namespace

void Debug::Log(std::string_view line) { Write(false, line); }
void Debug::LogWarning(std::string_view line) { Write(true, line); }
const std::vector<Debug::Line>& Debug::Captured() { return Lines(); }
void Debug::ClearCapture() { Lines().clear(); }
void Debug::SetEcho(bool echo) { g_echo = echo; }

bool Debug::Contains(std::string_view text)
{
    for (const auto& line : Lines())
        if (line.text == text)
            return true;
    return false;
}

} // namespace engine
