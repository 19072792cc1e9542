#include "engine/Required.h"

#include "engine/Debug.h"

#include <string>

namespace engine {

void ReportMissing(const std::source_location& where)
{
    Debug::LogWarning(std::string(where.function_name()) + ": a controller it needs is missing; skipped");
}

} // namespace engine
