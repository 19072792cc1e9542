/*
 * Plays the game's sounds and music through five sources and applies the player's switches to
 * them. Start remembers the scene's volumes as the normal levels, then a sequence waits for the
 * save record and applies its settings. Muting, fading and ad silence all work by changing a
 * source's volume, and the remembered levels are what they return to. Fades and volume steps run
 * as sequences over several frames and do nothing while the music setting is off.
 */
#include "services/AudioManager.h"

#include <algorithm>

#include "core/save/SaveManager.h"
#include "engine/AudioSource.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

AudioManager* AudioManager::Instance = nullptr;

// Repeats the check of OnDestroy so that Instance never points at a deleted manager; a duplicate
// that goes away leaves the registered one in place.
AudioManager::~AudioManager()
{
    if (Instance == this)
        Instance = nullptr;
}

void AudioManager::Awake()
{
    // The first manager stays registered; a later one removes its own object and never takes over
    // Instance.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void AudioManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void AudioManager::Start()
{
    // The scene's volumes are the normal levels.
    soundStartVolume = soundsSource->volume;
    musicStartVolume = musicSource->volume;
    eatingStartVolume = eatSource->volume;
    eatingHelpersStartVolume = eatHelpersSource->volume;
    evolutionStartVolume = evolutionSource->volume;
    // Must come after the volumes are read: Enable may set them to 0, and 0 would then be
    // remembered as the normal level.
    gameObject().StartSequence(Enable());
}

engine::Task AudioManager::Enable()
{
    // The settings live in the record, which the save owner reads on its first frame.
    co_await SaveManager::WaitForLoad();
    saveManager = SaveManager::Instance;
    const auto& record = saveManager->State();
    // The parameter means "off", hence the negation. The call also writes the setting back to the
    // record, with the value it already had.
    MusicOnOff(!record.music);
    if (!record.sound)
        SoundOffInstantly();
    // With the setting off, MusicOnOff only sets the volume to 0, so the music is started here and
    // runs silently.
    if (!musicSource->isPlaying())
        musicSource->Play();
    m_ready = true;
}

// Also false until saveManager is set, so a fade requested before the record is available ends at
// once.
bool AudioManager::MusicSetting() const { return saveManager && saveManager->State().music; }

void AudioManager::PlaySound(const std::string& clip)
{
    if (clip.empty())
        return;
    soundsSource->PlayOneShot(clip);
}

void AudioManager::AdvanceReturnButton(bool advance) { PlaySound(advance ? advanceButtonTap : returnButtonTap); }

// The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2. An empty list
// plays nothing.
void AudioManager::BigBite()
{
    if (!bigBiteClips.empty())
        PlaySound(bigBiteClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bigBiteClips.size())))]);
}

void AudioManager::PetSounds()
{
    if (!petSounds.empty())
        PlaySound(petSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(petSounds.size())))]);
}

// An index outside the list is logged and skipped, so a list shorter than the squad costs a line
// of speech and not a bad read.
void AudioManager::PlayVoice(const std::vector<std::string>& lines, int squad)
{
    if (squad < 0 || squad >= static_cast<int>(lines.size())) {
        engine::Debug::LogWarning("PlayVoice no line for squad member " + std::to_string(squad));
        return;
    }
    PlaySound(lines[static_cast<std::size_t>(squad)]);
}

// Evolution has its own source, so the pitch set here leaves the other effects alone. It stays on
// the source until the next call.
void AudioManager::EvolutionPitch(float pitch)
{
    evolutionSource->pitch = pitch;
    evolutionSource->PlayOneShot(evolution);
}

void AudioManager::Eating(bool eat)
{
    if (eat)
        eatSource->Play();
    else
        eatSource->Stop();
}

void AudioManager::EatingHelpers(bool eat)
{
    if (eat)
        eatHelpersSource->Play();
    else
        eatHelpersSource->Stop();
}

void AudioManager::StopSounds() { soundsSource->Stop(); }

void AudioManager::PlayMusic(const std::string& clip)
{
    musicSource->clip = clip;
    musicSource->Play();
}

void AudioManager::EnterMegaMeal()
{
    AdvanceReturnButton(true);
    FadeInOutMusic(false);
    PlaySound(megaMealStartWarning);
}

void AudioManager::MegaMealDestroy(int squad)
{
    ChangeToMegaMealMusic();
    FadeInOutMusic(true);
    // Has to precede the two sounds below, which use the same source and would be cut off by it.
    StopSounds();
    PlaySound(megaMealDefeated);
    PlayVoice(finishMegaMealVOs, squad);
}

void AudioManager::MegaMealFail() { FadeInOutMusic(false); }

// A toggle, not a setter: 1 becomes 1.3 and anything else becomes 1. Calls must come in pairs, one
// on entering the meal and one on leaving it, or the music keeps the wrong speed.
void AudioManager::ChangeToMegaMealMusic() { musicSource->pitch = musicSource->pitch != 1 ? 1.0f : 1.3f; }

void AudioManager::FadeInOutMusic(bool fadeIn) { gameObject().StartSequence(FadingMusic(fadeIn)); }

// Moves in steps of 0.01 every 0.05 seconds, so a normal level of 0.5 takes about 2.5 seconds.
// Both directions start from a fixed end, silence or the normal level, whatever the volume is at
// the time.
engine::Task AudioManager::FadingMusic(bool fadeIn)
{
    if (!MusicSetting())
        co_return;
    if (fadeIn) {
        float level = 0;
        while (level < musicStartVolume) {
            level += 0.01f;
            musicSource->volume = level;
            co_await engine::WaitSeconds(0.05f);
        }
        // The last step can overshoot by up to 0.01, so the exact level is set at the end.
        musicSource->volume = musicStartVolume;
    } else {
        float level = musicStartVolume;
        while (level > 0.01f) {
            level -= 0.01f;
            musicSource->volume = level;
            co_await engine::WaitSeconds(0.05f);
        }
        musicSource->volume = 0;
    }
}

void AudioManager::LowerVol(bool lower) { gameObject().StartSequence(LowerVolume(lower)); }

engine::Task AudioManager::LowerVolume(bool lower)
{
    if (!MusicSetting())
        co_return;
    const float step = lower ? -0.025f : 0.025f;
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            co_await engine::WaitSeconds(0.05f);
        // Music switched off meanwhile stays silent.
        if (!MusicSetting())
            co_return;
        // Raising stops at the music's own level: a resume that follows a fade-in (after
        // a Mega Meal, or at start) would otherwise leave the music louder each time.
        musicSource->volume = std::clamp(musicSource->volume + step, 0.0f, musicStartVolume);
    }
}

// Writes gain and leaves volume alone, so fades and mutes do not overwrite the player's levels.
// Unassigned sources are skipped.
void AudioManager::SetVolumes(float music, float sound)
{
    if (musicSource)
        musicSource->gain = music;
    for (auto* source : { soundsSource, eatSource, eatHelpersSource, evolutionSource })
        if (source)
            source->gain = sound;
}

void AudioManager::MusicOnOff(bool off)
{
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (off) {
        musicSource->volume = 0;
        if (saveManager)
            saveManager->State().music = false;
        return;
    }
    musicSource->volume = musicStartVolume;
    musicSource->Play();
    if (saveManager)
        saveManager->State().music = true;
}

void AudioManager::SoundOnOff(bool off)
{
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (off) {
        gameObject().StartSequence(DelaySoundTurningOff());
        return;
    }
    EffectsToStartVolumes();
    if (saveManager)
        saveManager->State().sound = true;
}

engine::Task AudioManager::DelaySoundTurningOff()
{
    // The toggle's own click is heard first.
    co_await engine::WaitSeconds(0.2f);
    SoundOffInstantly();
    if (saveManager)
        saveManager->State().sound = false;
}

void AudioManager::SoundOffInstantly()
{
    soundsSource->volume = 0;
    eatSource->volume = 0;
    eatHelpersSource->volume = 0;
    evolutionSource->volume = 0;
}

void AudioManager::EffectsToStartVolumes()
{
    soundsSource->volume = soundStartVolume;
    eatSource->volume = eatingStartVolume;
    eatHelpersSource->volume = eatingHelpersStartVolume;
    evolutionSource->volume = evolutionStartVolume;
}

// Leaves the record untouched. A false flag restores the normal level without looking at the
// settings, so the caller must pass true for whatever the player has switched off.
void AudioManager::AdsSoundOff(bool soundOff, bool musicOff)
{
    if (soundOff)
        SoundOffInstantly();
    else
        EffectsToStartVolumes();
    musicSource->volume = musicOff ? 0 : musicStartVolume;
}

void AudioCalls::Sound(const std::string AudioManager::*clip)
{
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->*clip);
}

void AudioCalls::Click(bool advance)
{
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(advance);
}
