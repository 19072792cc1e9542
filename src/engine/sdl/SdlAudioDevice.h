#pragma once

#include "engine/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Plays the clip bank through SDL_mixer. Each clip becomes a chunk in the
// device's own format the first time it is played, so clips registered after
// the device opened play too. SDL_mixer cannot change speed, so a pitch is
// baked in by resampling the clip once per pitch (in steps of 1/100); a pitch
// change on a sounding clip restarts it at the new speed.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null with a one-line error when there is no sound device; the game then
    // keeps the recording device.
    static std::unique_ptr<SdlAudioDevice> Create(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop) override;
    void PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    void SetPitch(int sourceId, float pitch) override;
    bool IsPlaying(int sourceId) const override;

    // Frames the clip lasts on this device at that pitch; 0 for an unknown clip.
    std::size_t ClipFrames(std::string_view clip, float pitch);
    int Channels() const { return static_cast<int>(m_owners.size()); }

private:
    struct Converted {
        std::vector<std::uint8_t> data; // the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Owner {
        int sourceId = 0;
        bool clip = false; // the source's clip rather than a one-shot
    };
    struct SourceClip {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        int channel = -1;
    };

    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(std::string_view clip, float pitch);
    int FreeChannel();
    int ClipChannel(int sourceId) const; // -1 when the source's clip is not on a channel
    void StartClip(int sourceId, SourceClip& source);
    void RetireStale();
    static void Free(Converted& converted);

    bool m_audioStarted = false;
    bool m_mixerOpen = false;
    int m_rate = 0;
    std::uint16_t m_format = 0;
    int m_outChannels = 0;
    std::uint64_t m_bankVersion = 0;
    std::map<std::pair<std::string, int>, Converted> m_chunks; // by clip and pitch in 1/100
    std::vector<Converted> m_retired;                          // made from older bank data, freed once silent
    std::vector<Owner> m_owners;                               // by channel: who played on it last
    std::unordered_map<int, SourceClip> m_sources;
    std::vector<std::string> m_warned; // missing clips, logged once each
};

} // namespace engine
