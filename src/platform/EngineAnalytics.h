#pragma once

#include <map>
#include <string>
#include <string_view>

// The engine's analytics service: named custom events, with or without a small
// dictionary of values, and the standard level-complete event.
class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void CustomEvent(std::string_view name) = 0;
    virtual void CustomEvent(std::string_view name, const std::map<std::string, int>& data) = 0;
    virtual void LevelComplete(int level) = 0;
};
