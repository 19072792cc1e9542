#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}
class SaveManager;

// The one controller for sound: five sources, the clips the scene gives it, and
// the sound and music settings. Also lowers the music while a panel pauses the
// game and mutes everything while an ad plays.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: SaveManager.
class AudioManager : public engine::Behaviour {
public:
    static AudioManager* Instance;

    // Scene references.
    engine::AudioSource* soundsSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* eatSource = nullptr;
    engine::AudioSource* eatHelpersSource = nullptr;
    engine::AudioSource* evolutionSource = nullptr;

    // Clips (names in the engine's clip bank), assigned by the scene.
    std::string advanceButtonTap, returnButtonTap, claimCoins, boostActivation, milestoneEvolution, evolution;
    std::vector<std::string> bigBiteClips, petSounds;
    // By squad member.
    std::vector<std::string> readyVOs, newPetVOs, newOutfitVOs, ascendVOs, finishMegaMealVOs, megaMealVOs, wantMoreVOs;
    std::string megaMealStartWarning, megaMealTimerRunningOut, megaMealFailed, megaMealDefeated, megaMealNameHit,
        megaMealBossHit, excitingPopUpAppearing, gameOverClip, giftAriwinngFront, giftArriwingBack, giftRevealrd,
        giftGoingAway, rouleteClick, revealingTrainedPet, acceptAscension, ascendPanelOpen, goToLocationClip,
        jewlsAdding, coinCollection, rewardDrop, bottomMenuOpening, bottomMenuClosing, megaMealAvailable,
        popUpPetCollectCoinSound;

    float soundStartVolume = 1, musicStartVolume = 1, eatingStartVolume = 1, eatingHelpersStartVolume = 1,
          evolutionStartVolume = 1;
    SaveManager* saveManager = nullptr;

    ~AudioManager() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(const std::string& clip);
    void AdvanceReturnButton(bool advance);
    void BigBite();
    void PetSounds();
    void EvolutionPitch(float pitch);
    void Eating(bool eat);
    void EatingHelpers(bool eat);
    void StopSounds();
    void PlayMusic(const std::string& clip);
    // A line of a squad member from one of the by-member arrays.
    void PlayVoice(const std::vector<std::string>& lines, int squad);

    void EnterMegaMeal();
    void MegaMealDestroy(int squad);
    void MegaMealFail();
    void ChangeToMegaMealMusic();
    void FadeInOutMusic(bool fadeIn);

    // The player's volumes, 0 to 1: music on the music source, sound on every other source.
    // A switch that is off still silences its sources.
    void SetVolumes(float music, float sound);
    void MusicOnOff(bool off);
    void SoundOnOff(bool off);
    void SoundOffInstantly();
    void AdsSoundOff(bool soundOff, bool musicOff);
    void LowerVol(bool lower);

    // The settings have been applied (the record is read first).
    bool Ready() const { return m_ready; }

private:
    engine::Task Enable();
    engine::Task FadingMusic(bool fadeIn);
    engine::Task LowerVolume(bool lower);
    engine::Task DelaySoundTurningOff();
    void EffectsToStartVolumes();
    bool MusicSetting() const;

    bool m_ready = false;
};

// Sound from callers that go on silently when the scene has no audio manager.
namespace AudioCalls {

// One-shot `clip`, one of the manager's clip fields (&AudioManager::claimCoins).
void Sound(const std::string AudioManager::*clip);
// The advance (true) or return (false) button tap.
void Click(bool advance);

} // namespace AudioCalls
