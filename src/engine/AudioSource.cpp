#include "engine/AudioSource.h"

#include "engine/AudioDevice.h"
#include "engine/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int g_nextId = 1;

float ValidVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
float ValidPitch(float pitch) { return std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f; }

} // namespace

AudioSource::AudioSource() : id_(g_nextId++) { }

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other)
    , clip(other.clip)
    , volume(other.volume)
    , pitch(other.pitch)
    , loop(other.loop)
    , mute(other.mute)
    , id_(g_nextId++)
{
}

AudioSource::~AudioSource()
{
    if (started_)
        AudioDevice::Current().Stop(id_);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : ValidVolume(volume) * ValidVolume(gain); }

void AudioSource::Play()
{
    if (clip.empty()) {
        Debug::LogWarning("AudioSource: Play with no clip");
        return;
    }
    sentVolume_ = EffectiveVolume();
    sentPitch_ = ValidPitch(pitch);
    AudioDevice::Current().PlayClip(id_, clip, sentVolume_, sentPitch_, loop);
    started_ = true;
}

void AudioSource::Stop()
{
    if (!started_)
        return;
    started_ = false;
    AudioDevice::Current().Stop(id_);
}

bool AudioSource::isPlaying() const { return started_ && AudioDevice::Current().IsPlaying(id_); }

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale)
{
    if (oneShotClip.empty()) {
        Debug::LogWarning("AudioSource: PlayOneShot with no clip");
        return;
    }
    if (mute)
        return;
    AudioDevice::Current().PlayOneShot(id_, oneShotClip, EffectiveVolume() * ValidVolume(volumeScale), ValidPitch(pitch));
}

void AudioSource::Update()
{
    if (!started_)
        return;
    float v = EffectiveVolume();
    if (v != sentVolume_) {
        sentVolume_ = v;
        AudioDevice::Current().SetVolume(id_, v);
    }
    float p = ValidPitch(pitch);
    if (p != sentPitch_) {
        sentPitch_ = p;
        AudioDevice::Current().SetPitch(id_, p);
    }
}

} // namespace engine
