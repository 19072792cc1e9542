#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <vector>

class EnemyScript;
class PanelsScript;
class PlayerScript;
class SaveManager;
class UIManager;

// The game flow: the start-up sequence that brings a player from the loading
// screen to play, the continuation after a Mega Meal, the Wish, and a few
// settings operations. Other parts of the game move the sequences on by setting
// `phase`.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches: AdManager, AudioManager, EnemyScript, InsightManager, PanelsScript, PlayerScript, ProgressionMapScript, SaveManager, StoryScript, TutorialsScript, UIManager.
class GameManager : public engine::Behaviour {
public:
    static GameManager* Instance;

    UIManager* uiManager = nullptr;
    SaveManager* saveManager = nullptr;
    PlayerScript* player = nullptr;
    EnemyScript* enemy = nullptr;

    int zone = 1;
    // 0 waiting for the story after a Mega Meal, 1 consent settled, 2 start story
    // over, 3 rate-us settled, 4 offline earnings settled, 5 start-up finished.
    int phase = 0;
    bool personalizeAdFinished = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AfterMegaMeal();
    void Ascend();
    void AfterTrainedPet();
    void RestartGaem();
    void PersonalzieAd(bool personalize);
    void PersonalizeAdIos14();
    void ExitNoAdsPanel();
    void Vibration(bool on);

    bool Ascended() const { return ascended; }
    // The pets a later Wish trains one of: the untrained ones of the first group of five that has any.
    static std::vector<int> TrainingCandidates(const std::vector<bool>& trained);
    // The start-up sequence has run to its end (phase 5 reached).
    bool StartUpFinished() const { return m_startUpFinished; }

private:
    engine::Task StartUp();
    engine::Task AfterMegaMealSequence();
    engine::Task AfterTrainedPetSequence();
    void RateUs();
    void TrainPet();

    PanelsScript* panels = nullptr;
    bool ascended = false;
    bool m_startUpFinished = false;
};
