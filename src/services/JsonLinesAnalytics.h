#pragma once

#include "engine/Sequence.h"
#include "services/EngineAnalytics.h"
#include "services/SecondAnalytics.h"

#include <string>

namespace engine {
class GameObject;
}

// The desktop stand-in of both analytics services: one JSON line per event and
// service ({"service", "name", "parameters", "time"}) appended to analytics.jsonl
// in the data folder. The dependency check passes, one frame later.
class JsonLinesAnalytics : public EngineAnalytics, public SecondAnalytics {
public:
    // `host` runs the deferred dependency result.
    JsonLinesAnalytics(std::string dataFolder, engine::GameObject& host);

    void CustomEvent(std::string_view name) override;
    void CustomEvent(std::string_view name, const std::map<std::string, int>& data) override;
    void LevelComplete(int level) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;

    const std::string& Path() const { return path; }

private:
    void Append(std::string_view service, std::string_view name, const std::string& parametersJson);
    static engine::Task Deliver(std::function<void(DependencyStatus)> done);

    std::string path;
    engine::GameObject& host;
};
