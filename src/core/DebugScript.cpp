/*
 * Carries out the developer panel's buttons by calling the live game objects and answering on the
 * message line. Operations look up the instances they need when pressed, and log a warning when
 * one is absent. The level jump is the longest path: digits are typed into the field, ReadLevel
 * checks them, and GoToLevel writes the save record before EnemyScript reads it back.
 */
#include "core/DebugScript.h"

#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/rules/MealFormulas.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Debug.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "ui/UIManager.h"

#include <charconv>

void DebugScript::Say(std::string_view line)
{
    if (messageText)
        messageText->SetText(line);
}

void DebugScript::Add500Coins(int numb)
{
    auto* player = PlayerScript::Instance;
    if (!player) {
        engine::Debug::LogWarning("Add500Coins PlayerScript is null");
        return;
    }
    // `numb` selects the second argument of AddCoins; a value other than 1, 2 or 3 passes 0.
    const int d = numb == 1 ? 2 : numb == 2 ? 3
        : numb == 3                         ? 35
                                            : 0;
    player->AddCoins(1, d);
    Say("Koins added");
}

void DebugScript::AddJewls()
{
    auto* player = PlayerScript::Instance;
    if (!player) {
        engine::Debug::LogWarning("AddJewls PlayerScript is null");
        return;
    }
    player->AddJewls(50);
    Say("50 Jewels added");
}

void DebugScript::AddMealEaten()
{
    auto* enemy = EnemyScript::Instance;
    auto* ui = UIManager::Instance;
    auto* save = SaveManager::Instance;
    if (!enemy || !ui || !save) {
        engine::Debug::LogWarning("AddMealEaten EnemyScript, UIManager or SaveManager is null");
        return;
    }
    // Between two meals there is none to eat: the next is served within 0.15 s.
    if (enemy->destroyed) {
        Say("No meal on the table yet");
        return;
    }
    // Ends the meal whatever health it has left. It also writes the new count to the record, which
    // is why the HUD line below reads the count after this call.
    enemy->DestroyEnemy();
    ui->UpdateFoodEaten(save->State().mealNumb);
    Say("Meal eaten");
}

std::optional<int> DebugScript::ReadLevel(std::string_view text, std::string& refusal)
{
    const std::string range = "a whole number from " + std::to_string(LowestLevel) + " to " + std::to_string(HighestLevel);
    int level = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, level);
    // Parsing has to reach the end of the text, so "12a" is refused here, as is an empty text. A
    // number too large for an int still consumes its digits and goes on to the "past the last
    // location" answer.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        refusal = "Type " + range;
        return std::nullopt;
    }
    // The overflow test is needed because from_chars leaves `level` at 0 in that case, which would
    // otherwise be answered as too low.
    if (ec == std::errc::result_out_of_range || level > HighestLevel) {
        refusal = "Level " + std::string(text) + " is past the last location: type " + range;
        return std::nullopt;
    }
    if (level < LowestLevel) {
        refusal = "Level " + std::string(text) + " is too low: type " + range;
        return std::nullopt;
    }
    return level;
}

void DebugScript::GoToLevel()
{
    // An empty field is ignored without a message.
    if (!levelNumb || levelNumb->text().empty())
        return;
    std::string refusal;
    const auto level = ReadLevel(levelNumb->text(), refusal);
    if (!level) {
        Say(refusal);
        return;
    }
    auto* save = SaveManager::Instance;
    auto* enemy = EnemyScript::Instance;
    auto* ui = UIManager::Instance;
    if (!save || !enemy || !ui) {
        engine::Debug::LogWarning("GoToLevel SaveManager, EnemyScript or UIManager is null");
        return;
    }
    // Levels past the last location are refused above, so m is at most 999.
    const int m = *level - 1;
    // The record gets one less than the level because SetMealNumb ends in DestroyEnemy, which
    // counts one meal more. With 50 meals to a location, level 120 stores 119 and zone 3, and the
    // count then moves to 120. The record must be filled in before SetMealNumb, which copies from
    // it.
    auto& record = save->State();
    record.mealNumb = m;
    record.zoneNumber = m / MealFormulas::MealsPerLocation + 1;
    // Going back to an earlier level keeps the farthest location already reached.
    if (record.farthesLocation < record.zoneNumber)
        record.farthesLocation = record.zoneNumber;
    if (auto* flow = engine::Required(GameManager::Instance))
        flow->zone = record.zoneNumber;
    save->SaveGame(false);
    enemy->SetMealNumb();
    ui->UpdateLocation(record.zoneNumber);
    // Done with: the next level is typed afresh, not onto this one.
    levelNumb->SetText("");
    Say("Went to level " + std::to_string(*level));
}

void DebugScript::UnlockAllPets()
{
    auto* ui = UIManager::Instance;
    if (!ui) {
        engine::Debug::LogWarning("UnlockAllPets UIManager is null");
        return;
    }
    ui->UnlockAllPets();
    Say("Every row unlocked");
}

void DebugScript::Restart()
{
    // The save file and the record in memory both go, and the game starts over from
    // the loading screen as a new player.
    if (auto* flow = engine::Required(GameManager::Instance)) {
        flow->RestartGaem();
        return;
    }
    engine::Debug::LogWarning("Restart GameManager is null");
}

void DebugScript::TypeDigit(int digit)
{
    // A value outside 0 to 9 would add a character that is not a digit.
    if (!levelNumb || digit < 0 || digit > 9)
        return;
    std::string text = levelNumb->text();
    if (text.size() >= FieldLength)
        return;
    text += static_cast<char>('0' + digit);
    levelNumb->SetText(text);
}

void DebugScript::EraseDigit()
{
    if (!levelNumb || levelNumb->text().empty())
        return;
    std::string text = levelNumb->text();
    text.pop_back();
    levelNumb->SetText(text);
}
