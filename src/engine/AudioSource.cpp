/*
 * Turns a source's public fields into device calls under an id of its own. Play sends the
 * effective volume and pitch and remembers them; Update compares the fields with what was last
 * sent and forwards only the differences. Until Play sets the started flag, Stop, Update and the
 * destructor send nothing.
 */
#include "engine/AudioSource.h"

#include "engine/AudioDevice.h"
#include "engine/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int g_nextId = 1;

// std::clamp would let NaN through, so values that are not finite become silence first.
float ValidVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
float ValidPitch(float pitch) { return std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f; }

} // namespace

AudioSource::AudioSource()
    : m_id(g_nextId++) { }

// The started flag is not carried over, so destroying a copy that never played stops nothing.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other)
    , clip(other.clip)
    , volume(other.volume)
    , pitch(other.pitch)
    , loop(other.loop)
    , mute(other.mute)
    , m_id(g_nextId++)
{
}

AudioSource::~AudioSource()
{
    if (m_started)
        AudioDevice::Current().Stop(m_id);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : ValidVolume(volume) * ValidVolume(gain); }

void AudioSource::Play()
{
    if (clip.empty()) {
        Debug::LogWarning("AudioSource: Play with no clip");
        return;
    }
    m_sentVolume = EffectiveVolume();
    m_sentPitch = ValidPitch(pitch);
    AudioDevice::Current().PlayClip(m_id, clip, m_sentVolume, m_sentPitch, loop);
    m_started = true;
}

void AudioSource::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    AudioDevice::Current().Stop(m_id);
}

// The flag stays set when a clip ends by itself, so the device has the final say.
bool AudioSource::isPlaying() const { return m_started && AudioDevice::Current().IsPlaying(m_id); }

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale)
{
    if (oneShotClip.empty()) {
        Debug::LogWarning("AudioSource: PlayOneShot with no clip");
        return;
    }
    if (mute)
        return;
    AudioDevice::Current().PlayOneShot(m_id, oneShotClip, EffectiveVolume() * ValidVolume(volumeScale), ValidPitch(pitch));
}

void AudioSource::Update()
{
    if (!m_started)
        return;
    float v = EffectiveVolume();
    if (v != m_sentVolume) {
        m_sentVolume = v;
        AudioDevice::Current().SetVolume(m_id, v);
    }
    float p = ValidPitch(pitch);
    if (p != m_sentPitch) {
        m_sentPitch = p;
        AudioDevice::Current().SetPitch(m_id, p);
    }
}

} // namespace engine
