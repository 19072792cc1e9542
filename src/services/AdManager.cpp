/*
 * Runs rewarded videos over an AdService, from consent to payout. One instance survives scene
 * changes and starts the service once, either after the save record loads or after the consent
 * prompt is answered. A request shows a video at once or polls until one is available, with
 * adStarted blocking a second request meanwhile. The service's events then mute and freeze the
 * game, note the reward, and on closing restore sound and time before the player collects.
 */
#include "services/AdManager.h"

#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "engine/Required.h"
#include "ui/UIManager.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "platform/ServiceSettings.h"

AdManager* AdManager::Instance = nullptr;

AdManager::AdManager(std::unique_ptr<AdService> adService, std::string settings)
    : m_service(std::move(adService))
    , m_settingsPath(std::move(settings))
{
}

AdManager::~AdManager()
{
    // Only the registered instance clears the pointer, so destroying a duplicate leaves the
    // survivor reachable.
    if (Instance == this)
        Instance = nullptr;
}

void AdManager::Awake()
{
    // A second manager destroys its own object and returns before it registers or loads settings.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().DontDestroyOnLoad();

    ServiceSettings settings;
    std::string error;
    // A failed load only logs a warning and leaves appKey as it was; startup goes on.
    if (ServiceSettings::Load(m_settingsPath, settings, error))
        appKey = settings.appKey;
    else
        engine::Debug::LogWarning("AdManager " + error);
}

void AdManager::Start()
{
    // A duplicate that reaches Start must not initialize the service a second time.
    if (Instance == this)
        gameObject().StartSequence(InitializeForKnownPlayer());
}

// A player the game knows starts the service as soon as the record is read; a new
// one after answering the consent prompt (PersonalizeAd).
engine::Task AdManager::InitializeForKnownPlayer()
{
    // From the frame after its start, loaded record or not.
    co_await engine::WaitFrame();
    co_await SaveManager::WaitForLoad();
    // The flag is tested after the wait, because PersonalizeAd may have initialized the service in
    // the meantime.
    if (!SaveManager::Instance->runFirstTime && !initialized)
        Initialize();
}

void AdManager::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void AdManager::OnApplicationPause(bool paused)
{
    // Kept for the closed event, which clears the player's inAds mark only while the game is in
    // front.
    m_inBackground = paused;
    m_service->OnApplicationPause(paused);
}

void AdManager::Initialize()
{
    auto* saveManager = SaveManager::Instance;
    const bool personalize = saveManager && saveManager->State().personalizeAds;
    // Consent and metadata go to the service before Init. With no save manager, consent counts as
    // refused.
    m_service->SetConsent(personalize);
    m_service->SetMetaData("AdMob_TFUA", personalize ? "true" : "false");
    m_service->Init(appKey);
    m_service->ValidateIntegration();
    m_service->SetListeners({
        .opened = [this] { RewardedVideoAdOpenedEvent(); },
        .started = [this] { RewardedVideoAdStartedEvent(); },
        .closed = [this] { RewardedVideoAdClosedEvent(); },
        .rewarded = [this](std::string_view placement) { RewardedVideoAdRewardedEvent(placement); },
        .availabilityChanged = [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); },
        .showFailed = [this](std::string_view error) { RewardedVideoAdShowFailedEvent(error); },
        .ended = [this] { RewardedVideoAdEndedEvent(); },
    });
    initialized = true;
}

void AdManager::PersonalizeAd(bool personalize)
{
    auto* saveManager = SaveManager::Instance;
    // Without a record nothing is stored, the prompt stays open and personalizeAdFinished is not
    // set.
    if (!saveManager) {
        engine::Debug::LogWarning("PersonalizeAd saveManager is null");
        return;
    }
    auto& record = saveManager->State();
    record.personalizeAds = personalize;
    // Accepting sets the cycle to 3 whatever it was; refusing adds one and stamps the time, so a
    // cycle of 1 becomes 2.
    if (personalize) {
        m_service->SetMetaData("AdMob_TFUA", "true");
        record.personalizeAdCycle = 3;
    } else {
        record.personalizeAdCycle += 1;
        record.personalizeAdLastTimeShown = engine::Clock::Now();
    }
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->PersonalizeAd(false);
    if (auto* insight = InsightManager::Instance)
        insight->PersonalizeAdAccept(personalize);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(false);
    // Must follow the write to the record above, because Initialize reads the consent from there.
    if (!initialized)
        Initialize();
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->personalizeAdFinished = true;
}

void AdManager::PersonalizeIos14()
{
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->PersonalizeAd(false);
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(false);
}

void AdManager::RewarderVideo()
{
    if (adStarted)
        return;
    // Checked before adStarted is set, so a player who was offline can simply ask again.
    if (m_service->NeedsNetwork() && !engine::Platform::NetworkReachable()) {
        if (auto* panels = engine::Required(PanelsScript::Instance))
            panels->NoInternetPanel(true);
        return;
    }
    adStarted = true;
    if (m_service->IsRewardedVideoAvailable()) {
        ShowRewardedVideo();
        return;
    }
    // The handle is kept so that ExitWaitingForAd can stop the polling.
    cor = gameObject().StartSequence(WaitForAd());
}

engine::Task AdManager::WaitForAd()
{
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->NoAdsPanel(true);
    // No time-out: the player leaves through the panel's close button.
    while (true) {
        // Ten checks a second, counted in real seconds rather than game time.
        co_await engine::WaitRealSeconds(0.1f);
        if (m_service->IsRewardedVideoAvailable()) {
            ShowRewardedVideo();
            co_return;
        }
    }
}

void AdManager::ShowRewardedVideo()
{
    // Marked before the video covers the game, so the mark is already in place if showing it sends
    // the game to the background.
    if (auto* player = engine::Required(PlayerScript::Instance))
        player->inAds = true;
    m_service->ShowRewardedVideo();
}

void AdManager::ExitWaitingForAd()
{
    // Frees the guard for a new request, then hides the panel and ends the wait, so a video that
    // arrives later does not start by itself.
    adStarted = false;
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->NoAdsPanel(false);
    cor.Stop();
}

void AdManager::MuteForAd()
{
    // Both the opened and the started event come here; a repeat sets the same values again, and
    // the closed event undoes them.
    if (auto* audio = AudioManager::Instance)
        audio->AdsSoundOff(true, true);
    engine::Time::SetTimeScale(0);
}

void AdManager::RewardedVideoAdOpenedEvent() { MuteForAd(); }
void AdManager::RewardedVideoAdStartedEvent() { MuteForAd(); }

void AdManager::RewardedVideoAdRewardedEvent(std::string_view placement)
{
    // The reward is only noted here and paid in the closed event, once sound and time are
    // restored.
    rewardedAdWatched = true;
    adStarted = false;
}

void AdManager::RewardedVideoAdClosedEvent()
{
    adStarted = false;
    engine::Time::SetTimeScale(1);
    if (auto* audio = AudioManager::Instance) {
        if (auto* saveManager = engine::Required(SaveManager::Instance)) {
            const auto& record = saveManager->State();
            // The arguments mean "off", so the saved settings are inverted: sound on and music off
            // gives (false, true), and a player's own mute survives the video.
            audio->AdsSoundOff(!record.sound, !record.music);
        }
    }
    if (auto* panels = engine::Required(PanelsScript::Instance))
        panels->NoAdsPanel(false);
    // A video that played inside the game (or closed after the game came back)
    // sends no return from the background to clear the mark; left set, it would
    // swallow the offline earnings of the next real return. A video that closes
    // while the game is still away leaves it for that return.
    if (!m_inBackground)
        if (auto* player = engine::Required(PlayerScript::Instance))
            player->inAds = false;
    // A video closed without a reward event pays nothing. The flag is cleared even when no player
    // exists, so one reward is never carried over to a later video.
    if (rewardedAdWatched) {
        if (auto* player = engine::Required(PlayerScript::Instance))
            player->CollectReward();
        else
            engine::Debug::LogWarning("RewardedVideoAdClosedEvent player is null");
        rewardedAdWatched = false;
    }
}

void AdManager::RewardedVideoAvailabilityChangedEvent(bool available) { }
void AdManager::RewardedVideoAdShowFailedEvent(std::string_view error) { }
void AdManager::RewardedVideoAdEndedEvent() { }
