// PlayerScript's save points: the record goes to the file with everything the player
// has been granted, including what is still on its way to the counters.
#include "core/EnemyScript.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/rules/MealFormulas.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "ui/UIElementsAnimator.h"
#include "core/save/RecordRepair.h"

void PlayerScript::SaveWithRewardsOnTheWay(bool inBackground)
{
    if (!saveManager)
        saveManager = SaveManager::Instance;
    if (!saveManager)
        return;
    auto& record = saveManager->State();
    // Every save keeps the running boosts' seconds left and when they were taken, not
    // only the save of a quit: a game that ends without one (a crash, a kill, a power
    // cut) then restores its boosts at the next start as a quit would have.
    if (alreadyInGame) {
        StoreBoostSecondsLeft();
        record.boostOnExit = engine::Clock::Now();
    }
    // Either way the record is encoded before the call returns, so it may be put
    // back at once.
    auto save = [&] {
        if (inBackground)
            saveManager->SaveGameInBackground();
        else
            saveManager->SaveGame(true);
    };

    // Koins are credited as a coin leaves the table and Jewels as they arrive, and a
    // won Mega Meal pays when its panel is closed: a save written before then (the game
    // sent to the background or closed, a meal eaten while coins still lie on the table)
    // must not lose them. The file gets them as if they had landed; the record in
    // memory is left as it is, and the running game goes on crediting them as they land.
    float koins = 0;
    int koinsDecimals = 0;
    int jewels = 0;
    if (auto* flying = UIElementsAnimator::Instance)
        flying->Uncredited(numbers, koins, koinsDecimals, jewels);
    if (megaMealRewardDue && enemy) {
        // The Wish form of the won panel pays no Koins: the Wish takes them all.
        if (record.ascendAfterMM != record.mealNumb / MealFormulas::MealsPerLocation) {
            auto sum = numbers.AddOrSubtractNumbers(koins, static_cast<float>(koinsDecimals), enemy->GoldDrop(),
                static_cast<float>(enemy->GoldDropDecimals()), true, true);
            koins = sum[0];
            koinsDecimals = static_cast<int>(sum[1]);
        }
        jewels += MealFormulas::MegaMealJewels;
    }
    if (koins <= 0 && jewels == 0) {
        save();
        return;
    }

    const float heldKoins = record.coins;
    const int heldKoinsDecimals = record.coinsDecimals;
    const int heldJewels = record.jewls;
    if (koins > 0) {
        auto total = numbers.AddOrSubtractNumbers(record.coins, static_cast<float>(record.coinsDecimals), koins,
            static_cast<float>(koinsDecimals), true, true);
        record.coins = total[0];
        record.coinsDecimals = static_cast<int>(total[1]);
    }
    record.jewls = RecordRepair::Raised(record.jewls, jewels, RecordRepair::JewelCeiling);
    save();
    record.coins = heldKoins;
    record.coinsDecimals = heldKoinsDecimals;
    record.jewls = heldJewels;
}
