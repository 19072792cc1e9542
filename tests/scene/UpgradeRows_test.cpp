#include "scene/ScreenFixture.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/UpgradeButtonScript.h"

#include <functional>
#include <vector>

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

// On a new game, in each mode of the switch, what a row writes (its name, level,
// value, next gain, next milestone, the levels a press buys) lies clear of the
// picture and of every other label on the card.
TEST_F(UpgradeRows, LabelsKeepClearOfThePictureAndOfEachOther)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenList());
    for (const char* mode : { "Mode1", "Mode10" }) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find(std::string("GameScene/HUD/BottomMenu/Body/UpgradePanel/BulkSwitch/") + mode)));
        scene->Tick(3);
        Shot(std::string("upgrade-rows-") + mode);
        for (int n : { 0, 1 }) {
            SCOPED_TRACE("row " + std::to_string(n));
            auto* row = ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)];
            auto& card = *row->completeTransform;
            std::vector<engine::GameObject*> labels;
            std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& object) {
                for (const auto& child : object.Children()) {
                    if (!child->ActiveSelf())
                        continue;
                    if (child->GetComponent<engine::Text>())
                        labels.push_back(child.get());
                    collect(*child);
                }
            };
            collect(card);
            ASSERT_GE(labels.size(), 6u);
            ASSERT_NO_FATAL_FAILURE(ExpectTextsKeepApart(labels));
            auto* picture = row->petImage->gameObject().ActiveSelf() ? &row->petImage->gameObject() : &row->petUnboughtImage->gameObject();
            const auto art = InkOf(*picture, 0);
            ASSERT_GT(art.count, 0) << "the row shows no picture";
            for (auto* label : labels) {
                const auto ink = InkOf(*label);
                const bool apart = ink.maxX < art.minX || art.maxX < ink.minX || ink.maxY < art.minY || art.maxY < ink.minY;
                EXPECT_TRUE(apart) << label->Name() << " (" << label->GetComponent<engine::Text>()->text() << ") lies on the picture";
            }
        }
    }
}
