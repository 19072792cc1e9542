#pragma once

#include <filesystem>
#include <string>

// A folder of its own under the system's temporary folder, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes "PREFIX-XXXXXX"; false with the reason. `inMemory`: in the system's
    // RAM-backed folder when it has one and TMPDIR names no other.
    bool Make(const std::string& prefix, std::string& error, bool inMemory = false);
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
