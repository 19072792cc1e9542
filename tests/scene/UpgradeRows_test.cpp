/*
 * Opens the upgrade list as a player would, feeds its first row costs of different lengths, and
 * measures in screenshots where the cost's figures are really drawn.
 */
#include "scene/ScreenFixture.h"

#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/UpgradeButtonScript.h"

namespace {

class UpgradeRows : public ScreenFixture {
protected:
    void OpenList()
    {
        Seconds(1); // the skipped story leaves
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
        scene->Tick(10);
    }
};

// However long a cost gets, its figures keep clear of the Koin icon beside them
// and stay on their button.
TEST_F(UpgradeRows, LongCostsKeepClearOfTheKoinIcon)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenList());
    auto* row = ui()->upgradeButtonsScripts[0];
    auto* button = &row->btn->gameObject();
    auto* icon = button->Find("KoinIcon");
    ASSERT_NE(icon, nullptr);
    const auto iconBox = OnScreen(*icon);
    const auto buttonBox = OnScreen(*button);
    for (const auto& [mantissa, exponent] : { std::pair { 624.0f, 75 }, { 999.9f, 5 }, { 123.4f, 40 }, { 5.0f, 0 } }) {
        ui()->UpdateLevelingUpButton(0, 12, 1, 0, mantissa, exponent);
        const std::string cost = row->costToUpgrade->text();
        // InkOf compares shots with the text shown and hidden, so the icon and button drop out,
        // and it looks 60 pixels past the text's rectangle, which lets figures that overflow it
        // still count.
        const auto ink = InkOf(row->costToUpgrade->gameObject());
        const int minX = ink.minX, maxX = ink.maxX;
        ASSERT_GE(maxX, 0) << cost << " is not drawn";
        // The icon lies left of the cost, so the leftmost drawn pixel must clear the icon's right
        // edge by 6.
        EXPECT_GE(minX, iconBox.x + iconBox.w + 6) << cost << " touches the Koin icon";
        EXPECT_LE(maxX, buttonBox.x + buttonBox.w - 6) << cost << " runs off its button";
    }
}

} // namespace
