#include "core/FlowFixture.h"

#include "core/save/SaveFile.h"
#include "engine/Backend.h"
#include "engine/Engine.h"

#include <cmath>

namespace {

// Koins and Jewels are shown flying to their counters before they count; what the
// file gets when the game is sent away or closed in the meantime.
class GrantedRewards : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Begin();
        scene->RunSeconds(3); // the last story slides away
        StrongBite();
    }
    // Every bite finishes its meal.
    void StrongBite()
    {
        player()->tapDamage = 1;
        player()->tapDamageDecimals = 20;
    }
    void Send(engine::InputEvent::Type type)
    {
        scene->engine().QueueEvent({ type });
        scene->Tick();
    }
    PlayerData Saved()
    {
        // A meal's save is finished by the writer thread while play goes on.
        if (auto* save = SaveManager::Instance)
            save->WaitForSaves();
        auto loaded = SaveFile((folder / "player.SaveGameFile").string()).Load();
        EXPECT_EQ(loaded->source, SaveFile::Source::Save);
        return loaded->record;
    }
    // Wins the Mega Meal of the first location and leaves its panel open, with the
    // Koins of the meals before it already counted.
    void WinTheFirstMegaMeal()
    {
        PlaceAt(49);
        StrongBite();
        TapMeal();
        RunUntil([this] { return enemy()->IsBoos() && player()->Playing(); });
        scene->RunSeconds(3); // meal 49's coins land
        koins = player()->coins;
        jewels = record().jewls;
        TapMeal();
        ASSERT_TRUE(Shown(p()->megaMealPanel));
        ASSERT_EQ(enemy()->GoldDrop(), 136);
    }
    void CollectTheReward() { scene->Tap(*p()->megaMealPanel->Find("Card/CollectButton")); }

    float koins = 0;
    int jewels = 0;
};

TEST_F(GrantedRewards, ClosedWhileTheyFlyOrBeforeTheyArePaid)
{
    struct Case {
        const char* what;
        bool collect; // the Koins and Jewels are in the air, else the won panel is still open
        engine::InputEvent::Type away;
    };
    const Case cases[] = {
        { "closed on the won panel", false, engine::InputEvent::Type::Quit },
        { "sent to the background on the won panel", false, engine::InputEvent::Type::Pause },
        { "closed as the reward flies in", true, engine::InputEvent::Type::Quit },
        { "sent to the background as the reward flies in", true, engine::InputEvent::Type::Pause },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WinTheFirstMegaMeal();
        if (c.collect)
            CollectTheReward();
        Send(c.away);
        const auto saved = Saved();
        EXPECT_EQ(saved.coins, koins + 136);
        EXPECT_EQ(saved.jewls, jewels + 5);
        EXPECT_EQ(saved.mealNumb, 51);
        Reopen();
        FinishStartUp();
        EXPECT_EQ(player()->coins, koins + 136);
        EXPECT_EQ(record().jewls, jewels + 5);
    }
}

TEST_F(GrantedRewards, BackFromTheBackgroundTheyCountOnce)
{
    WinTheFirstMegaMeal();
    Send(engine::InputEvent::Type::Pause);
    Send(engine::InputEvent::Type::Resume);
    EXPECT_EQ(record().coins, koins) << "memory is credited as the reward lands, not before";
    CollectTheReward();
    Send(engine::InputEvent::Type::Pause);
    Send(engine::InputEvent::Type::Resume);
    scene->RunSeconds(6);
    EXPECT_EQ(player()->coins, koins + 136);
    EXPECT_EQ(record().jewls, jewels + 5);
    Send(engine::InputEvent::Type::Pause);
    EXPECT_EQ(Saved().coins, koins + 136);
    EXPECT_EQ(Saved().jewls, jewels + 5);
}

TEST_F(GrantedRewards, AMealsCoinsOnTheTableWhenTheGameCloses)
{
    const float before = player()->coins;
    TapMeal();
    const float drop = enemy()->GoldDrop();
    ASSERT_GT(drop, 0);
    EXPECT_EQ(player()->coins, before) << "the coin still lies on the table";
    EXPECT_EQ(Saved().coins, before + drop) << "the meal's own save";
    Send(engine::InputEvent::Type::Quit);
    EXPECT_EQ(Saved().coins, before + drop);
}

TEST_F(GrantedRewards, AQuickQuitAfterCollectingTheOfflineEarnings)
{
    record().petsLevels[0] = 10;
    record().rateUsNow = true;
    Reopen(3600 * engine::DateTime::TicksPerSecond);
    RunStartUp();
    ASSERT_TRUE(Shown(p()->offlineEarningsPanel));
    const float before = player()->coins;
    const float offer = player()->offlineEarnings;
    ASSERT_EQ(player()->offlineEarningsDecimals, 0);
    ASSERT_GT(offer, 15);
    scene->Tap(*p()->offlineEarningsPanel->Find("Card/CollectButton"));
    Send(engine::InputEvent::Type::Quit);
    EXPECT_NEAR(Saved().coins, before + offer, 0.01f);
}

} // namespace
