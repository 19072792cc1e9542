#pragma once

#include "platform/FileSystem.h"
#include "engine/Sequence.h"
#include "platform/EngineAnalytics.h"
#include "platform/SecondAnalytics.h"

#include <cstddef>
#include <string>

namespace engine {
class GameObject;
}

// The desktop stand-in of both analytics services: one JSON line per event and
// service ({"service", "name", "parameters", "time"}) appended to analytics.jsonl
// in the data folder. The dependency check passes, one frame later.
//
// The file is kept to a size as the debug log is: a line that would take it past
// `maxBytes` first makes it the one previous file (analytics.1.jsonl) and starts a
// new one. A line the disk takes only part of is cut off again, so every line in
// either file stays whole.
class JsonLinesAnalytics : public EngineAnalytics, public SecondAnalytics {
public:
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* PreviousFileName = "analytics.1.jsonl";

    // `host` runs the deferred dependency result.
    JsonLinesAnalytics(std::string dataFolder, engine::GameObject& host, std::size_t maxBytes = MaxFileBytes,
        FileSystem& fileSystem = FileSystem::Posix());
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void CustomEvent(std::string_view name) override;
    void CustomEvent(std::string_view name, const std::map<std::string, int>& data) override;
    void LevelComplete(int level) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;

    const std::string& Path() const { return m_path; }

private:
    // A line is built in one reused buffer and appended to a file kept open, so an
    // event in the middle of play allocates nothing.
    void Begin(std::string_view service, std::string_view name);
    void Parameter(std::string_view name, std::int64_t value);
    void End();
    // Appends the line built; the errno of the first step that failed, else 0.
    int Append();
    int OpenFile();
    void Quote(std::string_view text);
    static engine::Task Deliver(std::function<void(DependencyStatus)> done);

    std::string m_path;
    std::string m_previousPath;
    engine::GameObject& m_host;
    std::string m_line;
    bool m_firstParameter = true;
    bool m_warned = false;
    std::size_t m_maxBytes;
    FileSystem& m_fs;
    int m_fd = -1;
    std::size_t m_size = 0; // of the open file: where a line cut short is cut back to
};
