/*
 * Records events in memory and answers the dependency check being held.
 */
#include "platform/RecordingAnalytics.h"

void RecordingAnalytics::CustomEvent(std::string_view name, const std::map<std::string, int>& data)
{
    Event event { "engine", std::string(name), {} };
    for (const auto& [key, value] : data)
        event.parameters[key] = value;
    events.push_back(std::move(event));
}

void RecordingAnalytics::ResolveDependencies(DependencyStatus status)
{
    // m_pending is emptied before the call so that `done` can start another check without losing
    // it.
    auto done = std::move(m_pending);
    m_pending = nullptr;
    if (done)
        done(status);
}
