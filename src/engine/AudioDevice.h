#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Where AudioSources send their sound. A source is known to the device by its
// id: one clip per source at a time (a new PlayClip replaces it), plus any
// number of one-shots that play to their end. The default device plays nothing
// and records every call, so tests and headless runs can read what was played.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop) = 0;
    virtual void PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch) = 0;
    virtual void Stop(int sourceId) = 0; // the source's clip; one-shots play on
    virtual void SetVolume(int sourceId, float volume) = 0;
    virtual void SetPitch(int sourceId, float pitch) = 0;
    // The source's clip is still sounding (a loop until stopped; otherwise until it ends).
    virtual bool IsPlaying(int sourceId) const = 0;

    // The device sources use. Null puts back the recording device.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);
};

// Plays nothing and remembers nothing but which sources loop, so a long headless
// run neither grows a log nor allocates while it plays.
class SilentAudioDevice : public AudioDevice {
public:
    void PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop) override;
    void PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch) override { }
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override { }
    void SetPitch(int sourceId, float pitch) override { }
    // A looping clip plays until stopped; any other clip has already ended.
    bool IsPlaying(int sourceId) const override;

private:
    std::vector<bool> m_looping; // by source id
};

class RecordingAudioDevice : public AudioDevice {
public:
    enum class Kind { Play,
        OneShot,
        Stop,
        Volume,
        Pitch };
    struct Call {
        Kind kind;
        int sourceId;
        std::string clip; // Play and OneShot
        float volume = 0; // Play, OneShot and Volume
        float pitch = 1;  // Play, OneShot and Pitch
        bool loop = false;
    };

    void PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop) override;
    void PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    void SetPitch(int sourceId, float pitch) override;
    bool IsPlaying(int sourceId) const override;

    // How long a clip sounds, in unscaled seconds; a clip with no length ends at once.
    void SetClipLength(std::string clip, float seconds);

    const std::vector<Call>& Calls() const { return m_calls; }
    // The clips started (Play and OneShot), oldest first.
    std::vector<std::string> PlayedClips() const;
    int PlayCount(std::string_view clip) const;
    void Clear();

    // The default device.
    static RecordingAudioDevice& Default();

private:
    void Record(Call call);
    struct Playing {
        std::string clip;
        bool loop = false;
        double endsAt = 0; // unscaled time
    };
    std::vector<Call> m_calls;
    std::unordered_map<int, Playing> m_playing;
    std::unordered_map<std::string, float> m_lengths;
};

} // namespace engine
