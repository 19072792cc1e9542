#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The sound data of the clips that sources name: mono 16-bit samples at one rate.
// The game fills it at start; a device that really plays (SDL) reads it. A clip
// can be registered as a recipe instead, made the first time a device asks for
// it, so a run that plays nothing (headless, or a window without a sound card)
// makes nothing.
class AudioClipBank {
public:
    static constexpr int SampleRate = 22050;
    using Maker = std::function<std::vector<std::int16_t>()>;

    static void Register(std::string name, std::vector<std::int16_t> samples);
    static void RegisterMaker(std::string name, Maker make);
    // Null when no clip has that name. Makes the clip if it is not made yet.
    static const std::vector<std::int16_t>* Find(std::string_view name);
    // Known, made or not; makes nothing.
    static bool Contains(std::string_view name);
    static bool IsMade(std::string_view name);
    static std::size_t Count();
    // Bumped on every Register and RegisterMaker, so a device can drop what it made from older data.
    static std::uint64_t Version();
    // Forgets every clip, so a test starts from an empty bank.
    static void Clear();
};

} // namespace engine
