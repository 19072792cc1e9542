/*
 * Builds the buy-amount switch beside the upgrade list and the badges that show the gain.
 * BuildSwitch creates the BulkBuy that holds the state both share, so it must run before
 * BuildGainLabel, which registers each row's text with that object.
 */
#include "scene/BulkSwitchScene.h"

#include "engine/Button.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/BulkBuy.h"

#include <array>

using engine::Color;
using engine::GameObject;
using namespace Layout;
using namespace SceneArt;

namespace BulkSwitchScene {

BulkBuy& BuildSwitch(GameObject& panel, float height)
{
    // Beside the list, not over it: the rows scroll under their own view only.
    auto& column = Box(panel, "BulkSwitch", { 10 + Width / 2, height / 2 }, { Width, height - 20 });
    auto& bulk = column.AddComponent<BulkBuy>();
    constexpr std::array<const char*, 3> labels = { "×1", "×10", "MAX" };
    constexpr std::array<const char*, 3> names = { "Mode1", "Mode10", "ModeMax" };
    const float segment = (height - 20 - 2 * 10) / 3;
    for (int m = 0; m < 3; ++m) {
        // Counted down from the column's top, so ×1 comes first: with height 620 a segment is
        // 193.3 tall and the centres are 503.3, 300 and 96.7.
        const float y = (height - 20) - segment / 2 - (segment + 10) * static_cast<float>(m);
        auto& button = Box(column, names[static_cast<std::size_t>(m)], { Width / 2, y }, { Width, segment });
        Panel(button, { 150, 90, 50, 255 }, 26);
        auto& chosen = Fill(button, "Selected");
        chosen.AddComponent<engine::Image>(Color { 255, 170, 40, 255 }, 26).raycastTarget = false;
        chosen.SetActive(m == 0);
        bulk.selected[static_cast<std::size_t>(m)] = &chosen;
        Label(button, "Label", { Width / 2, segment / 2 }, { Width - 12, 60 }, labels[static_cast<std::size_t>(m)], 36, White);
        // The loop index becomes the mode, so the labels must stay in the order of BulkMode's
        // values.
        const auto mode = static_cast<BulkMode>(m);
        button.AddComponent<engine::Button>([&bulk, mode] { bulk.SetMode(mode); });
    }
    return bulk;
}

void BuildGainLabel(GameObject& card, engine::Vector2 center, int row, BulkBuy& bulk)
{
    auto& badge = Box(card, "LevelGain", center, { 84, 38 });
    Panel(badge, { 255, 87, 34, 255 }, 19).raycastTarget = false;
    auto& label = badge.AddComponent<engine::Text>("+1", 28);
    label.color = White;
    label.bold = true;
    // Stored by row without a range check: the row must have a slot in levelGain.
    bulk.levelGain[static_cast<std::size_t>(row)] = &label;
    badge.SetActive(false);
}

} // namespace BulkSwitchScene
