/*
 * Loads a log whole into a string and searches it for its last line or a complete final state, and
 * writes doubles as text without losing precision.
 */
#include "app/lib/GameLog.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace GameLog {

std::string Read(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LastLine(const std::string& log)
{
    // Newlines at the end are passed over: "a\nb\n\n" gives "b".
    const auto end = log.find_last_not_of('\n');
    if (end == std::string::npos)
        return "";
    const auto before = log.rfind('\n', end);
    const auto start = before == std::string::npos ? 0 : before + 1;
    return log.substr(start, end + 1 - start);
}

bool HasFinalState(const std::string& log)
{
    std::istringstream lines(log);
    std::string line;
    bool found = false;
    // The closing brace rules out a line cut short. back() is reached only after the prefix
    // matched, so the line is not empty.
    while (std::getline(lines, line))
        found = found || (line.rfind("{\"meal\":", 0) == 0 && line.back() == '}');
    return found;
}

std::string Number(double value)
{
    std::ostringstream text;
    // 17 significant digits are enough to read the same double back.
    text << std::setprecision(17) << value;
    return text.str();
}

} // namespace GameLog
