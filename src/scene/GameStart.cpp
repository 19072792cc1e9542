/*
 * Everything happens in one sequence that Start() launches: it suspends until the save record is
 * loaded, copies the record into the player, then starts the meal and the HUD, and raises started_
 * last.
 */
#include "scene/GameStart.h"

#include "core/EnemyScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "ui/UIManager.h"

void GameStart::Start() { gameObject().StartSequence(Run()); }

engine::Task GameStart::Run()
{
    // The null test comes first because the manager may not exist yet; the code after the wait
    // dereferences Instance without checking again.
    co_await engine::WaitUntil([] { return SaveManager::Instance && SaveManager::Instance->isLoaded; });

    auto* player = PlayerScript::Instance;
    auto* enemy = EnemyScript::Instance;
    auto* ui = UIManager::Instance;
    auto& record = SaveManager::Instance->State();

    // The player's saved economy; Bite Power and pets take their levels from here too
    // once they can be bought.
    player->alreadyInGame = true;
    // The loop below leaves only the matching figure active: a saved 2 shows anims[2] and hides
    // the others, skipping null entries.
    player->currentSquad = static_cast<SquadMember>(record.currentSquad);
    for (std::size_t i = 0; i < player->anims.size(); ++i)
        if (player->anims[i])
            player->anims[i]->gameObject().SetActive(static_cast<int>(i) == record.currentSquad);
    player->coins = record.coins;
    player->coinsDecimals = record.coinsDecimals;
    player->tapLevel = record.tapLevel;
    // The pointers are captured by value, since this callback can run after Run() has finished and
    // its locals are gone.
    player->afterMegaMeal = [player, enemy] {
        enemy->StartAfterBoss();
        player->Pause(false);
    };

    enemy->SetStartValues();
    ui->SetOnStart();
    ui->UpdateTapDamage(player->tapDamage, player->tapDamageDecimals);
    ui->UpdateTotalDPSDamage(0, 0);
    player->Pause(false);
    started_ = true;
}
