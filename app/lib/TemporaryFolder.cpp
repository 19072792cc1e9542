/*
 * Makes a uniquely named folder with mkdtemp and deletes it when the object is destroyed.
 */
#include "app/lib/TemporaryFolder.h"

#include <cstdlib>

#include <unistd.h>

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

bool TemporaryFolder::Make(const std::string& prefix, std::string& error, bool inMemory)
{
    std::error_code fault;
    const char* tmpdir = std::getenv("TMPDIR");
    const bool memory = inMemory && !(tmpdir && *tmpdir) && ::access("/dev/shm", W_OK | X_OK) == 0;
    const std::filesystem::path base = memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path(fault);
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // The fault is tested first: without a temporary directory the base is empty, and mkdtemp
    // would work in the current directory. On success it writes the final name into pattern.
    if (fault || !::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    m_path = pattern;
    return true;
}
