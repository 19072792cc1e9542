#pragma once

#include "engine/Component.h"
#include "platform/EngineAnalytics.h"
#include "platform/PushService.h"
#include "platform/SecondAnalytics.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The one place the game reports what players do. Every event goes to the
// engine's analytics and, once its dependency check has passed, to the second
// service too; earlier events reach only the first and are not queued. Also
// registers the push messaging handlers, which only write log lines.
// Optional: a scene may be built without it, and its callers then skip it with a plain `if`.
// Reaches: GameManager, SaveManager.
class InsightManager : public engine::Behaviour {
public:
    static InsightManager* Instance;

    InsightManager(std::shared_ptr<EngineAnalytics> first, std::shared_ptr<SecondAnalytics> second,
        std::unique_ptr<PushService> push);
    ~InsightManager() override;

    bool instatiated = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetPushNotificationListeners();
    void OnTokenReceived(std::string_view token);
    void OnMessageReceived(std::string_view sender);

    void MMEaten(int mmNumb);
    void UpgradeMilestoneUsed(int amount);
    void PersonalizeAdAccept(bool accept);
    void LevelsThisSession(int levels);
    void Ascend();
    void CustomizationScreen();
    void CustomizationItemBought();
    void JewelsSpent(int jewels);
    void DailyPromoBought();
    void MMFailed();
    void FavoritePetBestieSelected();
    void BestiePopUpOpened();
    void RockyUpgraded();
    void AlienShipOpened();
    void AlienShipCollected();
    void AlienShipRewardVideo();
    void OfflineEarningsCollected();
    void OfflineEarningsDoubled();
    void MegaMealRewardCollected();
    void MegaMealRewardDoubled();
    void MealEaten(int amount);
    void UpgradeUsed(int amount);
    void ProgressionScreen();

    // Tests put their own services in before the first frame.
    void SetServices(std::shared_ptr<EngineAnalytics> first, std::shared_ptr<SecondAnalytics> second,
        std::unique_ptr<PushService> push);

private:
    void DependenciesChecked(SecondAnalytics::DependencyStatus status);
    // The first service's event, then the second's with its score.
    void Send(std::string_view firstName, std::string_view secondName, std::int64_t score);

    std::shared_ptr<EngineAnalytics> m_first;
    std::shared_ptr<SecondAnalytics> m_second;
    std::unique_ptr<PushService> m_push;
};
