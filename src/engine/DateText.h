#pragma once

#include "engine/DateTime.h"

#include <string>

namespace engine {

// A date and time as the command line's --start takes it, to the second
// ("2026-12-23T10:00:00"); the kind is left out.
std::string DateText(DateTime date);

} // namespace engine
