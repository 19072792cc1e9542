#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The second analytics service: events with one numeric parameter, behind an
// asynchronous dependency check whose result arrives on the main thread.
class SecondAnalytics {
public:
    enum class DependencyStatus { Available,
        Unavailable };
    virtual ~SecondAnalytics() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
    // The name of the service's standard score parameter.
    static constexpr std::string_view ParameterScore = "score";
};
