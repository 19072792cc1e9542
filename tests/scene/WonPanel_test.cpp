#include "scene/ScreenFixture.h"

#include "engine/Text.h"

namespace {

class WonPanel : public ScreenFixture {
protected:
    // Plays the last meal of the Campground and its Mega Meal, up to the won panel.
    void WinTheMegaMeal()
    {
        Start();
        record().mealNumb = 49;
        Restart();
        EatMeal();
        for (int i = 0; i < 600 && !(enemy()->IsBoos() && player()->Playing()); ++i)
            scene->Tick();
        ASSERT_TRUE(enemy()->IsBoos());
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        Seconds(1); // the panel has popped in
        ASSERT_TRUE(panels()->megaMealPanel->ActiveInHierarchy());
    }
};

// Nothing on the won panel lies on anything else: its title on one line above the
// location's name, the trophy clear of the pets, both buttons clear of the rest.
TEST_F(WonPanel, ItsPartsKeepApart)
{
    ASSERT_NO_FATAL_FAILURE(WinTheMegaMeal());
    auto* card = panels()->megaMealPanel->Find("Card");
    ASSERT_NE(card, nullptr);
    std::vector<engine::GameObject*> parts;
    for (const auto& child : card->Children())
        if (child->ActiveSelf())
            parts.push_back(child.get());
    ASSERT_GE(parts.size(), 9u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(parts[i]->Rect().WorldRect(), parts[j]->Rect().WorldRect()))
                << parts[i]->Name() << " lies on " << parts[j]->Name();

    // What each text draws stays within its own place.
    for (auto* part : parts) {
        if (!part->GetComponent<engine::Text>())
            continue;
        const auto ink = InkOf(*part);
        const auto box = OnScreen(*part);
        ASSERT_GT(ink.count, 0) << part->Name() << " shows nothing";
        EXPECT_GE(ink.minY, box.y - 2) << part->Name() << " spills upwards";
        EXPECT_LE(ink.maxY, box.y + box.h + 2) << part->Name() << " spills downwards (a line too many?)";
        EXPECT_GE(ink.minX, box.x - 2) << part->Name();
        EXPECT_LE(ink.maxX, box.x + box.w + 2) << part->Name();
    }
}

} // namespace
