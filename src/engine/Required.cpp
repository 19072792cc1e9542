#include "engine/Required.h"

#include "engine/Debug.h"

#include <cstring>
#include <string>

namespace engine {

void ReportMissing(const char* file, int line, const char* function)
{
    // The file's own name: the path before it depends on where the build ran.
    const char* slash = std::strrchr(file, '/');
    const std::string place = std::string(slash ? slash + 1 : file) + ":" + std::to_string(line) + " " + function;
    Debug::LogWarning(place + ": a controller it needs is missing; skipped");
}

} // namespace engine
