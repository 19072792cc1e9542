/*
 * Plays sounds by passing calls on to the page's msAudio object. Both ways of playing go through
 * Handed first, which gives the page a clip's samples once and leaves the clip's name in m_name
 * for the call that follows. The other calls only carry a source id, which the page uses to find
 * the sound.
 */
#include "engine/web/WebAudioDevice.h"

#include "engine/AudioClipBank.h"
#include "engine/Debug.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, ms_audio_add, (const char* name, const std::int16_t* samples, int count, int rate), {
    Module.msAudio.add(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, ms_audio_play, (int id, const char* name, float volume, float pitch, int loop),
    { Module.msAudio.play(id, UTF8ToString(name), volume, pitch, loop !== 0); });
EM_JS(void, ms_audio_one_shot, (const char* name, float volume, float pitch),
    { Module.msAudio.oneShot(UTF8ToString(name), volume, pitch); });
EM_JS(void, ms_audio_stop, (int id), { Module.msAudio.stop(id); });
EM_JS(void, ms_audio_volume, (int id, float volume), { Module.msAudio.volume(id, volume); });
EM_JS(void, ms_audio_pitch, (int id, float pitch), { Module.msAudio.pitch(id, pitch); });
EM_JS(int, ms_audio_playing, (int id), { return Module.msAudio.playing(id) ? 1 : 0; });
// clang-format on

} // namespace

// Leaves m_name set to the clip in either case. It is needed because a string_view may lack the
// terminating zero that UTF8ToString relies on.
bool WebAudioDevice::Handed(std::string_view clip)
{
    // New bank data (a test's, or clips registered again) replaces what the page has.
    if (m_bankVersion != AudioClipBank::Version()) {
        m_bankVersion = AudioClipBank::Version();
        m_handed.clear();
    }
    m_name.assign(clip);
    if (m_handed.count(m_name))
        return true;
    const std::vector<std::int16_t>* samples = AudioClipBank::Find(clip);
    if (!samples) {
        // insert reports whether the name is new, so each missing name is logged once. The bank is
        // still asked every time, so a clip registered later will play.
        if (m_missing.insert(m_name).second)
            Debug::LogWarning("no sound clip \"" + m_name + "\"; playing nothing");
        return false;
    }
    ms_audio_add(m_name.c_str(), samples->data(), static_cast<int>(samples->size()), AudioClipBank::SampleRate);
    m_handed.insert(m_name);
    return true;
}

void WebAudioDevice::PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop)
{
    if (!Handed(clip)) {
        ms_audio_stop(sourceId); // a new clip replaces the old one, even one that cannot play
        return;
    }
    ms_audio_play(sourceId, m_name.c_str(), volume, pitch, loop);
}

// The page is given no source id here, so a later Stop or SetVolume for this source does not name
// the one-shot.
void WebAudioDevice::PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch)
{
    if (Handed(clip))
        ms_audio_one_shot(m_name.c_str(), volume, pitch);
}

void WebAudioDevice::Stop(int sourceId) { ms_audio_stop(sourceId); }
void WebAudioDevice::SetVolume(int sourceId, float volume) { ms_audio_volume(sourceId, volume); }
void WebAudioDevice::SetPitch(int sourceId, float pitch) { ms_audio_pitch(sourceId, pitch); }
bool WebAudioDevice::IsPlaying(int sourceId) const { return ms_audio_playing(sourceId) != 0; }

} // namespace engine
