#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The sound data of the clips that sources name: mono 16-bit samples at one rate.
// The game fills it at start; a device that really plays (SDL) reads it.
class AudioClipBank {
public:
    static constexpr int SampleRate = 22050;

    static void Register(std::string name, std::vector<std::int16_t> samples);
    // Null when no clip has that name.
    static const std::vector<std::int16_t>* Find(std::string_view name);
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static std::size_t Count();
    // Bumped on every Register, so a device can drop what it made from older data.
    static std::uint64_t Version();
};

} // namespace engine
