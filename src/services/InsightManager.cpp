/*
 * Reports player actions to two analytics services and sets up push messages. Start asks the
 * second service to check its dependencies, and the answer arrives through a callback; until it is
 * positive, events go to the first service alone. Most event methods are one line over Send, while
 * those whose number the first service must also receive call both services themselves. The
 * manager survives scene loads, so the result of the check is kept.
 */
#include "services/InsightManager.h"

#include "core/GameManager.h"
#include "core/save/SaveManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Required.h"

#include <string>

InsightManager* InsightManager::Instance = nullptr;

InsightManager::InsightManager(std::shared_ptr<EngineAnalytics> firstService,
    std::shared_ptr<SecondAnalytics> secondService, std::unique_ptr<PushService> pushService)
    : m_first(std::move(firstService))
    , m_second(std::move(secondService))
    , m_push(std::move(pushService))
{
}

InsightManager::~InsightManager()
{
    if (Instance == this)
        Instance = nullptr;
}

// Belongs before Start, which begins the check on whichever second service is set then. After a
// later swap, instatiated would still describe the service that was replaced.
void InsightManager::SetServices(std::shared_ptr<EngineAnalytics> firstService,
    std::shared_ptr<SecondAnalytics> secondService, std::unique_ptr<PushService> pushService)
{
    m_first = std::move(firstService);
    m_second = std::move(secondService);
    m_push = std::move(pushService);
}

void InsightManager::Awake()
{
    // A manager from a newly loaded scene gives way to the surviving one, which keeps its services
    // and its passed check.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().DontDestroyOnLoad();
}

void InsightManager::OnDestroy()
{
    // A discarded duplicate also gets here, and must not clear the pointer to the manager that
    // stays.
    if (Instance == this)
        Instance = nullptr;
}

void InsightManager::Start()
{
    // The callback holds a bare this, so the manager has to be alive when the service answers.
    m_second->CheckAndFixDependencies([this](SecondAnalytics::DependencyStatus status) { DependenciesChecked(status); });
}

void InsightManager::DependenciesChecked(SecondAnalytics::DependencyStatus status)
{
    // A failed check is silent: the engine analytics carries on alone.
    if (status != SecondAnalytics::DependencyStatus::Available)
        return;
    const auto* saveManager = SaveManager::Instance;
    // On a first run the handlers are not registered here; SetPushNotificationListeners has to be
    // called separately, and it then also moves the game flow on.
    if (saveManager && !saveManager->runFirstTime)
        SetPushNotificationListeners();
    // From here on Send passes events to the second service as well.
    instatiated = true;
}

void InsightManager::SetPushNotificationListeners()
{
    // Both handlers capture this, so they must not be called once the manager is gone.
    m_push->Subscribe([this](std::string_view token) { OnTokenReceived(token); },
        [this](std::string_view sender) { OnMessageReceived(sender); });
    const auto* saveManager = SaveManager::Instance;
    // Only a first run sets the phase. When DependenciesChecked makes the call, runFirstTime is
    // false and this branch is skipped.
    if (saveManager && saveManager->runFirstTime) {
        if (auto* flow = engine::Required(GameManager::Instance))
            flow->phase = 1;
    }
}

// The token is a credential of this device: it goes nowhere, not even the log.
void InsightManager::OnTokenReceived(std::string_view token) { engine::Debug::Log("Received Registration Token: "); }

void InsightManager::OnMessageReceived(std::string_view sender)
{
    engine::Debug::Log("Received New Message From: " + std::string(sender));
}

// The score reaches only the second service: MealEaten(5) gives the first a bare "meal_eaten" and
// the second the same name with 5. The first is always served, even before the check has passed.
void InsightManager::Send(std::string_view firstName, std::string_view secondName, std::int64_t score)
{
    m_first->CustomEvent(firstName);
    if (!instatiated)
        return;
    m_second->LogEvent(secondName, SecondAnalytics::ParameterScore, score);
}

// Goes to the first service alone, as a completed level, whether or not the check has passed.
void InsightManager::MMEaten(int mmNumb) { m_first->LevelComplete(mmNumb); }
void InsightManager::UpgradeMilestoneUsed(int amount) { Send("Upgrades_x25", "Upgrades_x25", amount); }

void InsightManager::PersonalizeAdAccept(bool accept)
{
    const char* name = accept ? "PersonalizeAd_Accept" : "PersonalizeAd_Decline";
    Send(name, name, 1);
}

// Does not use Send, because the first service is to get the number too, under the key "Levels".
void InsightManager::LevelsThisSession(int levels)
{
    m_first->CustomEvent("Levels_Advanced_Per_Session", { { "Levels", levels } });
    if (instatiated)
        m_second->LogEvent("Levels_Advanced_Per_Session", SecondAnalytics::ParameterScore, levels);
}

void InsightManager::Ascend() { Send("Ascend", "Ascend", 1); }
void InsightManager::CustomizationScreen() { Send("Customization_Screen_Open", "Customization_Screen_Open", 1); }
void InsightManager::CustomizationItemBought() { Send("Customization_Items_Bought", "Customization_Items_Bought", 1); }

void InsightManager::JewelsSpent(int jewels)
{
    // As in LevelsThisSession, the amount is attached for both services, so Send would lose it for
    // the first.
    m_first->CustomEvent("Jewels_Spent", { { "Jewels", jewels } });
    if (instatiated)
        m_second->LogEvent("Jewels_Spent", SecondAnalytics::ParameterScore, jewels);
}

void InsightManager::DailyPromoBought() { Send("Daily_Promo_Bought", "Daily_Promo_Bought", 1); }
void InsightManager::MMFailed() { Send("Mega_Meal_Fail", "Mega_Meal_Fail", 1); }
void InsightManager::FavoritePetBestieSelected() { Send("Favorite_Pet_/_Bestie_Selected", "Favorite_Pet_/_Bestie_Selected", 1); }
void InsightManager::BestiePopUpOpened() { Send("Bestie_Pop_Up_Opened", "Bestie_Pop_Up_Opened", 1); }
void InsightManager::RockyUpgraded() { Send("Bestie_Rocky_Upgraded", "Bestie_Rocky_Upgraded", 1); }
// The gift events carry a different name in each service, which is why Send takes two. Renaming
// one side splits that service's existing counts.
void InsightManager::AlienShipOpened() { Send("Gift_Opened", "Alien_Ship_Opened", 1); }
void InsightManager::AlienShipCollected() { Send("Gift_Collected", "Alien_Ship_Collected", 1); }
void InsightManager::AlienShipRewardVideo() { Send("Gift_Reward_Video_Watched", "Alien_Ship_Reward_Video_Watched", 1); }
void InsightManager::OfflineEarningsCollected() { Send("Offline_Earnings_Collected", "Offline_Earnings_Collected", 1); }
void InsightManager::OfflineEarningsDoubled() { Send("Offline_Earnings_Doubled", "Offline_Earnings_Doubled", 1); }
void InsightManager::MegaMealRewardCollected() { Send("MegaMeal_Reward_Collected", "MegaMeal_Reward_Collected", 1); }
void InsightManager::MegaMealRewardDoubled() { Send("MegaMeal_Reward_Doubled", "MegaMeal_Reward_Doubled", 1); }
void InsightManager::MealEaten(int amount) { Send("meal_eaten", "meal_eaten", amount); }
void InsightManager::UpgradeUsed(int amount) { Send("upgrades_used", "upgrades_used", amount); }
void InsightManager::ProgressionScreen() { Send("Progression_Screen_Open", "Progression_Screen_Open", 1); }
