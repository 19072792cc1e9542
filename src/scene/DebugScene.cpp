/*
 * Lays out a card of cheat buttons over the game and a button on the HUD that opens it. Build puts
 * a DebugScript on the card, and the card's buttons call it through captured references, while
 * opening and closing go through the PanelsScript on the controllers. Two labels made here, the
 * level field and the message line, are handed to the DebugScript as pointers.
 */
#include "scene/DebugScene.h"

#include "core/DebugScript.h"
#include "core/PanelsScript.h"
#include "engine/GameObject.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

#include <string>

using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;
using Widgets::PillButton;

namespace DebugScene {
namespace {

constexpr engine::Color Slate { 84, 110, 122, 255 };

void BuildKeypad(GameObject& card, DebugScript& debug)
{
    // The level field and its keys: 1 to 9 in three rows, then erase, 0 and go.
    auto& field = Box(card, "LevelField", { 470, 640 }, { 420, 100 });
    Panel(field, White, 20);
    debug.levelNumb = &Label(field, "Text", { 210, 50 }, { 400, 90 }, "", 56, Ink);
    Label(card, "LevelLabel", { 150, 640 }, { 220, 80 }, "Level", 48, Ink);
    for (int digit = 1; digit <= 9; ++digit) {
        // Digits count from the top left, and y grows upwards, so each row sits 100 lower. Digit 6
        // gives row 1, column 2, and lands at x 610, y 430.
        const int row = (digit - 1) / 3, column = (digit - 1) % 3;
        PillButton(card, "Key" + std::to_string(digit), { 330.0f + 140 * column, 530.0f - 100 * row }, { 120, 84 },
            std::to_string(digit), Slate, [&debug, digit] { debug.TypeDigit(digit); });
    }
    PillButton(card, "KeyErase", { 330, 230 }, { 120, 84 }, "<", Slate, [&debug] { debug.EraseDigit(); });
    // Shares the middle column's x of 470, so 0 sits right under the 8.
    PillButton(card, "Key0", { 470, 230 }, { 120, 84 }, "0", Slate, [&debug] { debug.TypeDigit(0); });
    PillButton(card, "GoToLevelButton", { 790, 380 }, { 200, 280 }, "GO", Green, [&debug] { debug.GoToLevel(); });
}

} // namespace

void Build(const GameScene::Options& options, GameObject& controllers, GameObject& hud, GameObject& overlay)
{
    // Without the flag neither the card nor the HUD button is made.
    if (!options.debug)
        return;
    // The controllers must carry their PanelsScript before this runs, as the result is used at
    // once.
    auto& panels = *controllers.GetComponent<PanelsScript>();
    auto& card = Widgets::ModalCard(overlay, "DebugPanel", { 940, 1400 }, panels.debugPanel, 1000);
    auto& debug = card.AddComponent<DebugScript>();
    Label(card, "Title", { 470, 1330 }, { 800, 90 }, "DEBUG", 64, Ink);

    struct Grant {
        const char* name;
        const char* label;
        int numb;
    };
    static constexpr Grant grants[] = { { "AddMillionButton", "+1M", 1 }, { "AddBillionButton", "+1B", 2 },
        { "AddHugeButton", "+10^105", 3 }, { "AddOneButton", "+1", 0 } };
    for (int i = 0; i < 4; ++i) {
        // The handler runs long after the loop, so it keeps its own copy of the number.
        const int numb = grants[i].numb;
        // Four buttons 210 wide, 226 apart, leave gaps of 16 and end at 913 on the 940 card.
        PillButton(
            card, grants[i].name, { 130.0f + 226 * i, 1220 }, { 210, 90 }, grants[i].label, Gold,
            [&debug, numb] { debug.Add500Coins(numb); }, 40);
    }
    PillButton(
        card, "AddJewelsButton", { 240, 1100 }, { 420, 90 }, "+50 Jewels", Berry, [&debug] { debug.AddJewls(); }, 44);
    PillButton(
        card, "EatMealButton", { 700, 1100 }, { 420, 90 }, "Eat the meal", Green, [&debug] { debug.AddMealEaten(); }, 44);
    PillButton(
        card, "UnlockAllButton", { 240, 980 }, { 420, 90 }, "Unlock all rows", Violet, [&debug] { debug.UnlockAllPets(); }, 44);
    PillButton(
        card, "RestartButton", { 700, 980 }, { 420, 90 }, "New player", { 183, 28, 28, 255 }, [&debug] { debug.Restart(); }, 44);
    debug.messageText = &Label(card, "Message", { 470, 800 }, { 880, 120 }, "", 38, Ink, false);
    BuildKeypad(card, debug);
    PillButton(card, "CloseButton", { 470, 90 }, { 360, 100 }, "CLOSE", Slate, [&panels] { panels.DebugPanel(false); });

    // Sits on the HUD, not the card, so it can be pressed while the panel is closed.
    PillButton(
        hud, "DebugButton", { 1010, 1110 }, { 120, 80 }, "DEBUG", Slate, [&panels] { panels.DebugPanel(true); }, 28);
}

} // namespace DebugScene
