#pragma once

#include <filesystem>
#include <string>

// Reading what a headless game left in its log.
namespace GameLog {

std::string Read(const std::filesystem::path& path);

// The log's last line, without its line end.
std::string LastLine(const std::string& log);

// A headless game prints its state as one line of JSON as it ends: a log without the
// whole line was cut short (a full disk, a file size limit), and its times may miss
// the last Mega Meals.
bool HasFinalState(const std::string& log);

// A number with every digit it has, so it reads back as itself.
std::string Number(double value);

} // namespace GameLog
