/*
 * Pays out a won Mega Meal, either at once or doubled through a rewarded video that leads back
 * here by way of CollectReward.
 */
#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/rules/MealFormulas.h"
#include "core/PlayerScript.h"
#include "engine/Animator.h"
#include "engine/Required.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

void PlayerScript::CollectBossEarnings(float multiplier)
{
    // Once cleared, SaveWithRewardsOnTheWay stops adding this reward to the file; left set, later
    // saves would count it again.
    megaMealRewardDue = false;
    if (auto* audio = AudioManager::Instance)
        audio->PlaySound(audio->claimCoins);
    // Only the mantissa is scaled: 300 with decimals 2 doubles to 600, still with decimals 2.
    uiManager->DefeatMegaMeal(false, enemy->GoldDrop() * multiplier, enemy->GoldDropDecimals());
    Affinities(); // the new location may have another hungriest member
    // Jewels ignore the multiplier, so a doubled reward doubles Koins alone.
    uiManager->DeployDiamonds(MealFormulas::MegaMealJewels, MealFormulas::MegaMealJewels);
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->AfterMegaMeal();
    if (auto* squad = anims[static_cast<std::size_t>(currentSquad)])
        squad->SetBool("Win", false);
    if (auto* insight = InsightManager::Instance) {
        if (multiplier != 1)
            insight->MegaMealRewardDoubled();
        else
            insight->MegaMealRewardCollected();
    }
}

void PlayerScript::DoubleCollectBoosEarning()
{
    // CollectReward pays MM once the video has been watched and closed.
    currentReward = RewardType::MM;
    if (auto* ads = AdManager::Instance)
        ads->RewarderVideo();
}
