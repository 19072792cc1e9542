/*
 * Plays clips through SDL_mixer. Samples from AudioClipBank are converted to the device's format
 * at the wanted pitch, cached as chunks and started on mixer channels. m_sources holds the clip
 * settings of each source, and m_owners records who last started a sound on each channel; a source
 * controls a channel only while both agree. One-shots are left to play out and cannot be adjusted
 * once started.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/AudioClipBank.h"
#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int FirstChannels = 32;
// Taps can stack one-shots quickly; past this many at once a new one is dropped.
constexpr int MostChannels = 256;
constexpr float LowestPitch = 0.25f, HighestPitch = 4.0f;

// Maps 0 to 1 onto the mixer's range, so 0.5 gives 64 of 128. A NaN would pass through clamp, so
// non-finite values become silence first.
int MixVolume(float volume)
{
    if (!std::isfinite(volume))
        return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pitches are cached in hundredths, so the music's speed-up and a few
// evolution steps make a handful of chunks rather than one per float.
int PitchStep(float pitch)
{
    // A pitch that makes no sense plays at normal speed, step 100. Otherwise 1.004 and 1.0 share
    // step 100, while 1.256 gives 126.
    if (!std::isfinite(pitch) || pitch <= 0)
        pitch = 1;
    return static_cast<int>(std::lround(std::clamp(pitch, LowestPitch, HighestPitch) * 100));
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(std::string& error)
{
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start sound: ") + SDL_GetError();
        return nullptr;
    }
    // This flag and m_mixerOpen are each set right after their step succeeds, so the destructor
    // undoes just what was started when Create fails halfway.
    device->m_audioStarted = true;
    // Ask for the bank's own format; SDL_mixer may pick another rate or channel
    // count, and each chunk is converted to whatever it picked.
    if (Mix_OpenAudio(AudioClipBank::SampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        return nullptr;
    }
    device->m_mixerOpen = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = std::string("the sound device gave no format: ") + Mix_GetError();
        return nullptr;
    }
    device->m_rate = rate;
    device->m_format = format;
    device->m_outChannels = channels;
    // Mix_AllocateChannels returns the number of channels it now has. m_owners must keep that
    // size, because channel numbers index it.
    device->m_owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(FirstChannels)));
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    // Leave the current slot first, so that it does not go on referring to a destroyed device.
    if (&AudioDevice::Current() == this)
        AudioDevice::SetCurrent(nullptr);
    if (m_mixerOpen) {
        // Channels read straight from the chunk buffers, so they must stop before the chunks are
        // freed, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [key, converted] : m_chunks)
            Free(converted);
        for (auto& converted : m_retired)
            Free(converted);
        Mix_CloseAudio();
    }
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Free(Converted& converted)
{
    // The chunk borrows our buffer (QuickLoad_RAW), so this frees the header only.
    if (converted.chunk)
        Mix_FreeChunk(converted.chunk);
    converted.chunk = nullptr;
}

void SdlAudioDevice::RetireStale()
{
    // The version check keeps this cheap enough to run on each chunk lookup. It also means that
    // retired chunks still sounding are looked at again only at the next version change, or freed
    // by the destructor.
    if (m_bankVersion == AudioClipBank::Version())
        return;
    m_bankVersion = AudioClipBank::Version();
    // A clip may have been registered again with new data. Chunks still
    // sounding finish on their old data; the rest go now.
    for (auto& [key, converted] : m_chunks)
        m_retired.push_back(std::move(converted));
    m_chunks.clear();
    std::erase_if(m_retired, [this](Converted& converted) {
        for (int ch = 0; ch < Channels(); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == converted.chunk)
                return false;
        Free(converted);
        return true;
    });
}

Mix_Chunk* SdlAudioDevice::ChunkFor(std::string_view clip, float pitch)
{
    RetireStale();
    // The key uses the step and not the raw pitch, so pitches that round alike share one chunk.
    const int step = PitchStep(pitch);
    std::pair<std::string, int> key(std::string(clip), step);
    if (auto it = m_chunks.find(key); it != m_chunks.end())
        return it->second.chunk;

    const std::vector<std::int16_t>* samples = AudioClipBank::Find(clip);
    if (!samples || samples->empty()) {
        // Warn once per clip name, however often the clip is asked for.
        if (std::find(m_warned.begin(), m_warned.end(), key.first) == m_warned.end()) {
            m_warned.push_back(key.first);
            Debug::LogWarning(std::string("SdlAudioDevice: no sound for clip \"") + key.first + "\"");
        }
        return nullptr;
    }

    // Playing the clip faster is the same as reading it at a higher source rate.
    const int sourceRate = static_cast<int>(std::lround(AudioClipBank::SampleRate * step / 100.0));
    // At step 200 the source rate is twice the bank's, so the conversion leaves half as many
    // frames, which sound twice as fast and an octave higher.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, m_format, static_cast<Uint8>(m_outChannels), m_rate) < 0) {
        Debug::LogWarning(std::string("SdlAudioDevice: cannot convert clip \"") + key.first + "\": " + SDL_GetError());
        return nullptr;
    }
    Converted converted;
    const auto bytes = samples->size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place and may need up to len * len_mult bytes on the way, even when the
    // result is shorter.
    converted.data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.data.data(), samples->data(), bytes);
    std::size_t length = bytes;
    if (cvt.needed) {
        cvt.buf = converted.data.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Debug::LogWarning(std::string("SdlAudioDevice: cannot convert clip \"") + key.first + "\": " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Trim before making the chunk: shrinking may move the buffer, and the chunk keeps a bare
    // pointer to it.
    converted.data.resize(length);
    converted.data.shrink_to_fit();
    converted.chunk = Mix_QuickLoad_RAW(converted.data.data(), static_cast<Uint32>(length));
    if (!converted.chunk) {
        Debug::LogWarning(std::string("SdlAudioDevice: cannot load clip \"") + key.first + "\": " + Mix_GetError());
        return nullptr;
    }
    // The map node keeps the buffer where the chunk points.
    return m_chunks.emplace(std::move(key), std::move(converted)).first->second.chunk;
}

// Returns the lowest idle channel, or doubles the pool when all are busy: 32, 64, 128, then 256.
// Beyond that the answer is -1 and the caller drops the sound.
int SdlAudioDevice::FreeChannel()
{
    for (int ch = 0; ch < Channels(); ++ch)
        if (!Mix_Playing(ch))
            return ch;
    if (Channels() >= MostChannels)
        return -1;
    // Channels count from zero, so the old count is the number of the first new channel. It is
    // used only if the pool really grew.
    const int first = Channels();
    m_owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)));
    return Channels() > first ? first : -1;
}

// Finds the channel a source's looping or single clip was started on, or -1. If the clip on
// channel 3 ends and a one-shot takes channel 3, the owner entry no longer matches, even when the
// same source fired the one-shot. A finished clip whose channel nobody took still gets its number,
// so IsPlaying asks the mixer as well.
int SdlAudioDevice::ClipChannel(int sourceId) const
{
    auto it = m_sources.find(sourceId);
    if (it == m_sources.end())
        return -1;
    const int ch = it->second.channel;
    if (ch < 0 || ch >= Channels())
        return -1;
    // The channel may have been handed to someone else since the clip ended.
    const Owner& owner = m_owners[static_cast<std::size_t>(ch)];
    return owner.sourceId == sourceId && owner.clip ? ch : -1;
}

void SdlAudioDevice::StartClip(int sourceId, SourceClip& source)
{
    int ch = ClipChannel(sourceId);
    // Halting before ChunkFor lets RetireStale free this source's old chunk, and the channel can
    // then be used again below.
    if (ch >= 0)
        Mix_HaltChannel(ch);
    // Cleared up front, so that each early return leaves the source without a channel.
    source.channel = -1;
    Mix_Chunk* chunk = ChunkFor(source.clip, source.pitch);
    if (!chunk)
        return;
    if (ch < 0)
        ch = FreeChannel();
    if (ch < 0)
        return;
    Mix_Volume(ch, MixVolume(source.volume));
    // A loop count of -1 repeats until halted; 0 plays once.
    if (Mix_PlayChannel(ch, chunk, source.loop ? -1 : 0) < 0) {
        Debug::LogWarning(std::string("SdlAudioDevice: cannot play \"") + source.clip + "\": " + Mix_GetError());
        return;
    }
    m_owners[static_cast<std::size_t>(ch)] = { sourceId, true };
    source.channel = ch;
}

void SdlAudioDevice::PlayClip(int sourceId, std::string_view clip, float volume, float pitch, bool loop)
{
    // Replaces whatever clip the source had. The settings are stored before the start, since
    // StartClip reads them from here.
    SourceClip& source = m_sources[sourceId];
    source.clip = std::string(clip);
    source.volume = volume;
    source.pitch = pitch;
    source.loop = loop;
    StartClip(sourceId, source);
}

void SdlAudioDevice::PlayOneShot(int sourceId, std::string_view clip, float volume, float pitch)
{
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk)
        return;
    const int ch = FreeChannel();
    if (ch < 0)
        return;
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, 0) < 0)
        return;
    // Marked as not a clip, so ClipChannel skips it and Stop, SetVolume and SetPitch leave it
    // alone.
    m_owners[static_cast<std::size_t>(ch)] = { sourceId, false };
}

void SdlAudioDevice::Stop(int sourceId)
{
    if (const int ch = ClipChannel(sourceId); ch >= 0)
        Mix_HaltChannel(ch);
    m_sources.erase(sourceId);
}

void SdlAudioDevice::SetVolume(int sourceId, float volume)
{
    auto it = m_sources.find(sourceId);
    if (it == m_sources.end())
        return;
    // Stored even when nothing sounds, and used again if SetPitch restarts the clip.
    it->second.volume = volume;
    if (const int ch = ClipChannel(sourceId); ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

void SdlAudioDevice::SetPitch(int sourceId, float pitch)
{
    auto it = m_sources.find(sourceId);
    if (it == m_sources.end())
        return;
    // Compares steps, so going from 1.001 to 1.004 does not restart the clip, which would jump
    // back to its beginning.
    const bool changed = PitchStep(pitch) != PitchStep(it->second.pitch);
    it->second.pitch = pitch;
    // A clip that has ended stays ended; one still sounding restarts at the new speed.
    if (changed && IsPlaying(sourceId))
        StartClip(sourceId, it->second);
}

bool SdlAudioDevice::IsPlaying(int sourceId) const
{
    const int ch = ClipChannel(sourceId);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

// Length in frames at the device's rate, after the pitch change; 0 when there is no chunk. The
// lookup converts and caches the clip if needed.
std::size_t SdlAudioDevice::ClipFrames(std::string_view clip, float pitch)
{
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk)
        return 0;
    // One frame holds a sample for each output channel: 16-bit stereo takes 4 bytes, so 4000 bytes
    // are 1000 frames.
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(m_format) / 8 * static_cast<std::size_t>(m_outChannels);
    return chunk->alen / frameBytes;
}

} // namespace engine
