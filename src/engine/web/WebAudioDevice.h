#pragma once

#include "engine/AudioDevice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// Plays the clip bank through the page's Web Audio. Each clip is handed to the
// page the first time it is played; pitch is the player node's rate, so a pitch
// change bends a sounding clip instead of restarting it. Browsers give no sound
// before the player's first tap or key: until then one-shots are dropped and a
// looping clip (the music) waits to start with the sound.
class WebAudioDevice final : public AudioDevice {
public:
    void PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop) override;
    void PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    void SetPitch(int sourceId, float pitch) override;
    bool IsPlaying(int sourceId) const override;

private:
    // The clip is on the page's side; false (with one warning) for an unknown clip.
    bool Handed(std::string_view clip);

    std::string m_name; // scratch: a clip's name with its terminating zero
    std::unordered_set<std::string> m_handed;
    std::unordered_set<std::string> m_missing;
    std::uint64_t m_bankVersion = 0;
};

} // namespace engine
