#pragma once

#include "engine/Sequence.h"
#include "platform/EngineAnalytics.h"
#include "platform/SecondAnalytics.h"

#include <cstdio>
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
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void CustomEvent(std::string_view name) override;
    void CustomEvent(std::string_view name, const std::map<std::string, int>& data) override;
    void LevelComplete(int level) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;

    const std::string& Path() const { return path; }

private:
    // A line is built in one reused buffer and appended to a file kept open, so an
    // event in the middle of play allocates nothing.
    void Begin(std::string_view service, std::string_view name);
    void Parameter(std::string_view name, std::int64_t value);
    void End();
    void Quote(std::string_view text);
    static engine::Task Deliver(std::function<void(DependencyStatus)> done);

    std::string path;
    engine::GameObject& host;
    std::string line;
    bool firstParameter = true;
    std::FILE* file = nullptr;
    bool warned = false;
};
