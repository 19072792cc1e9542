#pragma once

#include "platform/EngineAnalytics.h"
#include "platform/SecondAnalytics.h"

#include <cstdint>
#include <string>
#include <vector>

// Both analytics services of tests, recorded in memory. The dependency check
// waits until the test answers it.
class RecordingAnalytics : public EngineAnalytics, public SecondAnalytics {
public:
    struct Event {
        std::string service; // "engine" or "second"
        std::string name;
        std::map<std::string, std::int64_t> parameters;
    };

    void CustomEvent(std::string_view name) override { events.push_back({ "engine", std::string(name), {} }); }
    void CustomEvent(std::string_view name, const std::map<std::string, int>& data) override;
    void LevelComplete(int level) override { events.push_back({ "engine", "level_complete", { { "level", level } } }); }
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { m_pending = std::move(done); }
    void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override
    {
        events.push_back({ "second", std::string(name), { { std::string(parameter), value } } });
    }

    // Answers the dependency check, as the service would on the main thread.
    void ResolveDependencies(DependencyStatus status);
    bool CheckPending() const { return static_cast<bool>(m_pending); }

    std::vector<Event> events;

private:
    std::function<void(DependencyStatus)> m_pending;
};
