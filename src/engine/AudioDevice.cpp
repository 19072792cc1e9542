/*
 * Routes sound calls to whichever device is current and implements two devices that make no sound.
 * The silent one keeps a loop flag per source id. The recording one logs each call and separately
 * tracks what each source is playing, judging a clip's end by comparing unscaled time with an end
 * time worked out when the clip started.
 */
#include "engine/AudioDevice.h"

#include "engine/Time.h"

namespace engine {
namespace {

// Not owned: a device set here must outlive its use, or be replaced (null will do) before it is
// destroyed.
AudioDevice* g_current = nullptr;

// The log of a long headless run would grow without end; keep its recent part.
constexpr std::size_t MaxRecordedCalls = 10'000;

} // namespace

AudioDevice& AudioDevice::Current() { return g_current ? *g_current : RecordingAudioDevice::Default(); }
void AudioDevice::SetCurrent(AudioDevice* device) { g_current = device; }

void SilentAudioDevice::PlayClip(int sourceId, std::string_view, float, float, bool loop)
{
    if (sourceId < 0)
        return;
    // Grows only for an id higher than those seen so far; ids skipped on the way start as not
    // looping.
    if (static_cast<std::size_t>(sourceId) >= m_looping.size())
        m_looping.resize(static_cast<std::size_t>(sourceId) + 1, false);
    m_looping[static_cast<std::size_t>(sourceId)] = loop;
}

void SilentAudioDevice::Stop(int sourceId)
{
    if (sourceId >= 0 && static_cast<std::size_t>(sourceId) < m_looping.size())
        m_looping[static_cast<std::size_t>(sourceId)] = false;
}

bool SilentAudioDevice::IsPlaying(int sourceId) const
{
    return sourceId >= 0 && static_cast<std::size_t>(sourceId) < m_looping.size() && m_looping[static_cast<std::size_t>(sourceId)];
}

RecordingAudioDevice& RecordingAudioDevice::Default()
{
    static RecordingAudioDevice device;
    return device;
}

void RecordingAudioDevice::Record(Call call)
{
    // At 10,000 entries the oldest 5,000 go in one block, so the cost of shifting is not paid on
    // every call. PlayedClips and PlayCount see only what is left.
    if (m_calls.size() >= MaxRecordedCalls)
        m_calls.erase(m_calls.begin(), m_calls.begin() + MaxRecordedCalls / 2);
    m_calls.push_back(std::move(call));
}

void RecordingAudioDevice::PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop)
{
    Record({ Kind::Play, sourceId, std::string(clip), volume, pitch, loop });
    auto length = m_lengths.find(std::string(clip));
    // A 3 second clip at pitch 1.5 ends after 2 seconds. A clip of unknown length gets 0, and a
    // pitch of 0 or less counts as 1, which avoids dividing by zero.
    float seconds = length == m_lengths.end() ? 0 : length->second / (pitch > 0 ? pitch : 1);
    m_playing[sourceId] = { std::string(clip), loop, Time::unscaledTimeAsDouble() + seconds };
}

void RecordingAudioDevice::PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch)
{
    Record({ Kind::OneShot, sourceId, std::string(clip), volume, pitch, false });
}

void RecordingAudioDevice::Stop(int sourceId)
{
    Record({ Kind::Stop, sourceId, {}, 0, 1, false });
    m_playing.erase(sourceId);
}

void RecordingAudioDevice::SetVolume(int sourceId, float volume) { Record({ Kind::Volume, sourceId, {}, volume, 1, false }); }

void RecordingAudioDevice::SetPitch(int sourceId, float pitch)
{
    Record({ Kind::Pitch, sourceId, {}, 0, pitch, false });
}

bool RecordingAudioDevice::IsPlaying(int sourceId) const
{
    auto it = m_playing.find(sourceId);
    if (it == m_playing.end())
        return false;
    return it->second.loop || Time::unscaledTimeAsDouble() < it->second.endsAt;
}

void RecordingAudioDevice::SetClipLength(std::string clip, float seconds) { m_lengths[std::move(clip)] = seconds; }

std::vector<std::string> RecordingAudioDevice::PlayedClips() const
{
    std::vector<std::string> out;
    for (const auto& call : m_calls)
        if (call.kind == Kind::Play || call.kind == Kind::OneShot)
            out.push_back(call.clip);
    return out;
}

int RecordingAudioDevice::PlayCount(std::string_view clip) const
{
    int count = 0;
    for (const auto& call : m_calls)
        if ((call.kind == Kind::Play || call.kind == Kind::OneShot) && call.clip == clip)
            ++count;
    return count;
}

void RecordingAudioDevice::Clear()
{
    // Clip lengths are kept, so they need not be set again.
    m_calls.clear();
    m_playing.clear();
}

} // namespace engine
