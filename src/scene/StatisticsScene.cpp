/*
 * Builds the statistics panel and the button that opens it. The panel lies in the overlay with one
 * name and one value label per entry of the script's Rows, and the script on the controllers
 * object holds pointers to the value labels. A tap on the opening button has the script show its
 * values first, then reveals the panel.
 */
#include "scene/StatisticsScene.h"

#include "engine/Button.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/StatisticsScript.h"

using engine::GameObject;
using namespace Layout;
using namespace SceneArt;

namespace StatisticsScene {

void Build(GameObject& controllers, GameObject& overlay, GameObject& settingsCard, const std::string& dataFolder)
{
    auto& stats = controllers.AddComponent<StatisticsScript>(dataFolder);

    auto& panel = Fill(overlay, "StatisticsPanel");
    Backdrop(panel, Dim);
    auto& card = Box(panel, "Card", { 540, 980 }, { 860, 1240 });
    Panel(card, Cream, 60);
    Label(card, "Title", { 430, 1160 }, { 800, 100 }, "STATISTICS", 72, Ink);
    for (std::size_t i = 0; i < StatisticsScript::Rows.size(); ++i) {
        // Rows step down by 95: row 0 sits at 1030, row 3 at 745.
        const float y = 1030.0f - 95.0f * static_cast<float>(i);
        auto& name = Label(card, "Name" + std::to_string(i), { 250, y }, { 420, 70 }, StatisticsScript::Rows[i], 40, Ink, false);
        name.align = engine::TextAlign::Left;
        auto& value = Label(card, "Value" + std::to_string(i), { 640, y }, { 340, 70 }, "", 42, Ink);
        value.align = engine::TextAlign::Right;
        // Value i must match Rows[i], since both labels share the index.
        stats.values[i] = &value;
    }
    auto& close = Box(card, "CloseButton", { 430, 90 }, { 380, 110 });
    Panel(close, Green, 55);
    Label(close, "Label", { 190, 55 }, { 360, 100 }, "CLOSE", 52, White);
    close.AddComponent<engine::Button>([&panel] { panel.SetActive(false); });
    // Built hidden; only the opening button's handler below activates it.
    panel.SetActive(false);

    // At the settings' top right, beside the title.
    auto& open = Box(settingsCard, "StatisticsButton", { 760, 1480 }, { 130, 100 });
    Panel(open, { 66, 133, 244, 255 }, 40);
    Picture(open, "Icon", { 65, 50 }, 70, "📊");
    open.AddComponent<engine::Button>([&panel, &stats] {
        stats.ShowValues();
        panel.SetActive(true);
    });
}

} // namespace StatisticsScene
