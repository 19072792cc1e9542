#pragma once

#include "engine/Backend.h"

#include <nlohmann/json.hpp>

#include <string>

// Reading the design data files (data/*.json): the shared parts of every loader,
// so each names the file and the field of a fault in the same words.
namespace engine::DesignData {

// No design file is anywhere near this; a larger one is not ours.
inline constexpr std::size_t MaxFileSize = 8 * 1024 * 1024;

// Reads and parses a JSON file; false with "<path>: <why>" in `error` when it is
// missing, a folder, unreadable, too large or not JSON.
bool ReadFile(const std::string& path, nlohmann::json& out, std::string& error);

// A colour written "#RRGGBB".
bool ParseColor(const nlohmann::json& value, Color& out);

bool IsNonEmptyString(const nlohmann::json& value);

} // namespace engine::DesignData
