#include "platform/JsonLinesAnalytics.h"

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

#include <charconv>

JsonLinesAnalytics::JsonLinesAnalytics(std::string dataFolder, engine::GameObject& hostObject)
    : path(std::move(dataFolder) + "/analytics.jsonl"), host(hostObject)
{
    line.reserve(256);
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    if (file)
        std::fclose(file);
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
    if (!file)
        file = std::fopen(path.c_str(), "a");
    // Each line reaches the file at once, so a line is never half written when the game stops.
    if (!file || std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0) {
        if (!warned)
            engine::Debug::LogWarning("Analytics cannot write " + path);
        warned = true;
    }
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
