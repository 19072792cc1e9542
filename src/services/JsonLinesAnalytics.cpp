/*
 * Writes analytics events to a local file, one JSON object per line. One object can serve both
 * analytics roles, so each line names the service it was meant for.
 */
#include "services/JsonLinesAnalytics.h"

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <fstream>

JsonLinesAnalytics::JsonLinesAnalytics(std::string dataFolder, engine::GameObject& hostObject)
    : path(std::move(dataFolder) + "/analytics.jsonl"), host(hostObject)
{
}

// parametersJson must be valid JSON, as parse throws otherwise. It is parsed so that it nests as
// an object: LevelComplete(3) gives "parameters":{"level":3} and not a quoted string.
void JsonLinesAnalytics::Append(std::string_view service, std::string_view name, const std::string& parametersJson)
{
    nlohmann::json line;
    line["service"] = service;
    line["name"] = name;
    line["parameters"] = nlohmann::json::parse(parametersJson);
    line["time"] = engine::Clock::Now().ticks;
    std::ofstream file(path, std::ios::app);
    if (!file) {
        engine::Debug::LogWarning("Analytics cannot write " + path);
        return;
    }
    // dump without an indent keeps the event on a single line, which the format depends on.
    file << line.dump() << '\n';
}

void JsonLinesAnalytics::CustomEvent(std::string_view name) { Append("engine", name, "{}"); }

void JsonLinesAnalytics::CustomEvent(std::string_view name, const std::map<std::string, int>& data)
{
    Append("engine", name, nlohmann::json(data).dump());
}

void JsonLinesAnalytics::LevelComplete(int level) { Append("engine", "level_complete", nlohmann::json { { "level", level } }.dump()); }

void JsonLinesAnalytics::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value)
{
    nlohmann::json parameters;
    parameters[std::string(parameter)] = value;
    Append("second", name, parameters.dump());
}

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done)
{
    host.StartSequence(Deliver(std::move(done)));
}

// Static, with the callback taken by value: the sequence owns it across the wait and does not
// touch the analytics object.
engine::Task JsonLinesAnalytics::Deliver(std::function<void(DependencyStatus)> done)
{
    co_await engine::WaitFrame();
    done(DependencyStatus::Available);
}
