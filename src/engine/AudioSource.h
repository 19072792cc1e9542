#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace engine {

// A sound on an object: one clip (a clip id the audio device knows) that it
// plays, loops and stops, and one-shots on top. Changing volume, pitch or mute
// while the clip plays reaches the device in the next frame's Update. A muted
// source keeps playing silently, so unmuting the music picks it up where it is;
// a muted source's one-shots are skipped. Destroying the source stops its clip.
class AudioSource : public Behaviour {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

    std::string clip;
    float volume = 1; // 0 to 1
    // The player's volume for this source (0 to 1), on top of `volume`, which the
    // game's fades and switches move.
    float gain = 1;
    float pitch = 1; // a speed factor, above 0
    bool loop = false;
    bool mute = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1);

    int sourceId() const { return m_id; }

    void Update() override;

private:
    float EffectiveVolume() const;

    int m_id;
    bool m_started = false; // Play was called and Stop was not
    float m_sentVolume = 0;
    float m_sentPitch = 1;
};

} // namespace engine
