#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "platform/AdService.h"

#include <memory>
#include <string>

// Every rewarded video of the game goes through here: the caller sets the player
// logic's currentReward, then calls RewarderVideo; the reward is granted only once
// the service has reported the video as rewarded and it has closed. Also passes
// the player's privacy choice to the service and mutes the game while a video plays.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: AudioManager, GameManager, InsightManager, PanelsScript, PlayerScript, SaveManager, UIManager.
class AdManager : public engine::Behaviour {
public:
    static AdManager* Instance;

    // `settingsPath` is data/settings.json, which holds the application key.
    AdManager(std::unique_ptr<AdService> service, std::string settingsPath);
    ~AdManager() override;

    bool ios14plus = false;
    std::string appKey;
    bool rewardedAdWatched = false;
    bool initialized = false;
    bool adStarted = false;
    engine::SequenceHandle cor;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Initialize();
    void PersonalizeAd(bool personalize);
    void PersonalizeIos14();
    void RewarderVideo();
    void ShowRewardedVideo();
    void ExitWaitingForAd();

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdRewardedEvent(std::string_view placement);
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdShowFailedEvent(std::string_view error);
    void RewardedVideoAdEndedEvent();

    AdService& Service() { return *m_service; }
    // Tests put their own service in before Initialize.
    void SetService(std::unique_ptr<AdService> replacement) { m_service = std::move(replacement); }

private:
    engine::Task WaitForAd();
    engine::Task InitializeForKnownPlayer();
    void MuteForAd();

    std::unique_ptr<AdService> m_service;
    std::string m_settingsPath;
    bool m_inBackground = false;
};
