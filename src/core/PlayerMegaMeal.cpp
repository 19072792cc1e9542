#include "core/EnemyScript.h"
#include "core/PlayerScript.h"
#include "engine/Animator.h"
#include "ui/UIManager.h"

void PlayerScript::CollectBossEarnings(float multiplier)
{
    uiManager->DefeatMegaMeal(false, enemy->GoldDrop() * multiplier, enemy->GoldDropDecimals());
    uiManager->DeployDiamonds(5, 5);
    if (afterMegaMeal)
        afterMegaMeal();
    if (auto* squad = anims[static_cast<std::size_t>(currentSquad)])
        squad->SetBool("Win", false);
}

void PlayerScript::DoubleCollectBoosEarning()
{
    // The video that pays it comes with the advertising service; CollectReward pays MM then.
    currentReward = RewardType::MM;
}
