#include "app/lib/TemporaryFolder.h"

#include <cstdlib>

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

bool TemporaryFolder::Make(const std::string& prefix, std::string& error)
{
    std::error_code fault;
    std::string pattern = (std::filesystem::temp_directory_path(fault) / (prefix + "-XXXXXX")).string();
    if (fault || !::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    m_path = pattern;
    return true;
}
