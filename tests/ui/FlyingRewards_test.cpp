/*
 * Checks how a reward is split into coins or Jewels, when these are credited, and how the pooled
 * objects behind them are reused. The FlyingRewards tests deploy through ui() and then read the
 * records of UIElementsAnimator::Instance while Seconds() moves the scene on, so their waits are
 * chosen to fall between two events of a flight. The Pool tests work on ObjectPooler::Instance,
 * directly or through floating numbers and taps on the meal. Both fixtures start the scene in
 * SetUp, before these instances are used.
 */
#include "core/GameFixture.h"
#include "ui/FloatingNumber.h"
#include "ui/HitScript.h"
#include "engine/SceneManager.h"

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Text.h"
#include "ui/ObjectPooler.h"
#include "ui/UIElementsAnimator.h"

#include <numeric>

namespace {

class FlyingRewards : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
        Seconds(8); // whatever the start-up dropped has landed
        player()->coins = 0;
        player()->coinsDecimals = 0;
    }
    UIElementsAnimator* flying() { return UIElementsAnimator::Instance; }

    // The coins in flight, oldest record first.
    std::vector<const UIElementsAnimator::Coin*> CoinsInFlight()
    {
        // Finished records stay in the list for reuse, so a phaze above 4 is what marks a coin as
        // no longer flying. The pointers lead to the animator's own records, so a phaze read
        // through one after more frames is the current one.
        std::vector<const UIElementsAnimator::Coin*> out;
        for (const auto& coin : flying()->coinRecords())
            if (coin.phaze <= 4)
                out.push_back(&coin);
        return out;
    }
};

// n - 1 coins of `per` and a last one of `last`.
std::vector<float> Coins(int n, float per, float last)
{
    // n must be at least 1: at 0 the count of -1 would turn into a huge unsigned size.
    std::vector<float> values(static_cast<std::size_t>(n - 1), per);
    values.push_back(last);
    return values;
}

TEST_F(FlyingRewards, KoinsAreSplitIntoCoins)
{
    struct Case {
        const char* what;
        float amount;
        int exponent;
        bool boss, offline;
        std::vector<float> values;
        int valueExponent;
        std::vector<float> tableTimes; // empty: not checked here
    };
    // Shares are rounded down and the last coin takes the rest. 7 over two coins is 3.5, so 3 and
    // then 4. 123.4 at exponent 2 is 123400 at exponent 1; a fifteenth of it is 8226.7, cut to
    // 8000, and the last coin gets 123400 - 14 * 8000 = 11400.
    const Case cases[] = {
        { "one Koin", 1, 0, false, false, { 1 }, 0, { 0.5f } },
        { "seven Koins", 7, 0, false, false, { 3, 4 }, 0, { 0.5f, 1.0f } },
        { "a Mega Meal reward of 14.5", 14.5f, 0, true, false, Coins(14, 1, 1.5f), 0, {} },
        { "a Mega Meal reward of 123.4 at exponent 2", 123.4f, 2, true, false, Coins(15, 8000, 11400), 1, {} },
        { "offline earnings fly straight home", 30, 0, false, true, Coins(15, 2, 2), 0, std::vector<float>(15, 0.0f) },
    };
    for (const auto& c : cases) {
        ui()->DeployCoins(c.amount, c.exponent, c.boss, c.offline);
        auto coins = CoinsInFlight();
        ASSERT_EQ(coins.size(), c.values.size()) << c.what;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            EXPECT_NEAR(coins[i]->value, c.values[i], c.values[i] * 1e-4f) << c.what << " coin " << i;
            EXPECT_EQ(coins[i]->valueDecimals, c.valueExponent) << c.what << " coin " << i;
        }
        for (std::size_t i = 0; i < c.tableTimes.size() && i < coins.size(); ++i)
            EXPECT_FLOAT_EQ(coins[i]->timeOnTable, c.tableTimes[i]) << c.what << " coin " << i;
        // The coins of one case must be gone before the next is deployed, or they would be counted
        // with it.
        Seconds(8);
        EXPECT_TRUE(CoinsInFlight().empty()) << c.what;
    }
}

TEST_F(FlyingRewards, BossCoinsWaitOnTheTableInTurn)
{
    ui()->DeployCoins(123.4f, 2, true, false);
    auto coins = CoinsInFlight();
    ASSERT_EQ(coins.size(), 15u);
    // The first eight coins wait 0.5 s to 4 s in steps of 0.5 s. The other seven do not wait, so 4
    // s stays the longest wait however the reward is split.
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_FLOAT_EQ(coins[i]->timeOnTable, i <= 7 ? 0.5f * static_cast<float>(i + 1) : 0.0f) << i;
}

TEST_F(FlyingRewards, KoinsCountAsTheyLeaveTheTable)
{
    ui()->DeployCoins(7, 0, false, false);
    EXPECT_FLOAT_EQ(player()->coins, 0) << "nothing is credited on the way down";
    // Bursting out (0.4 to 0.6 s) and hopping (0.2 s): still nothing.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(player()->coins, 0);
    Seconds(1.05f); // the first coin's 0.5 s on the table are over, the second's 1 s not
    // At 1.35 s in all the first coin has left, as burst, hop and table take it 1.1 to 1.3 s. The
    // second needs 1.6 to 1.8 s, so its 4 Koins are still missing here and are in by 1.85 s.
    EXPECT_FLOAT_EQ(player()->coins, 3);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(player()->coins, 7);
    EXPECT_EQ(record().coins, 7);
}

TEST_F(FlyingRewards, ACoinOnTheTableCanBeTapped)
{
    ui()->DeployCoins(7, 0, false, false);
    auto coins = CoinsInFlight();
    auto* second = coins[1];
    second->btn->Click(); // still bursting out
    EXPECT_FLOAT_EQ(player()->coins, 0);
    // By 0.85 s even the slowest burst and hop (0.8 s) are over, while the first coin cannot leave
    // before 1.1 s. The 4 Koins seen after the click are therefore the second coin's alone.
    Seconds(0.85f); // landed and hopped; 1 s on the table to go
    ASSERT_EQ(second->phaze, 2);
    EXPECT_TRUE(second->btn->interactable);
    second->btn->Click();
    EXPECT_FLOAT_EQ(player()->coins, 4);
    EXPECT_EQ(second->phaze, 4);
}

TEST_F(FlyingRewards, NothingBelowOneKoinFromABossReward)
{
    ui()->DeployCoins(0.5f, 0, true, false);
    EXPECT_TRUE(CoinsInFlight().empty());
    Seconds(3);
    EXPECT_FLOAT_EQ(player()->coins, 0);
}

TEST_F(FlyingRewards, JewelsAreSplitAndCountOnArrival)
{
    const int before = record().jewls;
    ui()->DeployDiamonds(37, 10);
    std::vector<const UIElementsAnimator::Diamond*> jewels;
    for (const auto& d : flying()->diamondRecords())
        if (d.phaze <= 4)
            jewels.push_back(&d);
    ASSERT_EQ(jewels.size(), 10u);
    for (std::size_t i = 0; i < jewels.size(); ++i) {
        // 37 / 10 is 3 in whole Jewels; nine of these make 27, and the last one carries the
        // remaining 10.
        EXPECT_EQ(jewels[i]->value, i == 9 ? 10 : 3) << i;
        EXPECT_FLOAT_EQ(jewels[i]->timeOnTable, 0.15f * static_cast<float>(i + 1)) << i;
    }
    EXPECT_TRUE(ui()->jewlsAnim->WasTriggered("Enter"));
    // Coins are credited on leaving the table, Jewels only at the end of their flight, so the
    // total is unchanged here and complete 4 s later.
    Seconds(0.8f);
    EXPECT_EQ(record().jewls, before) << "Jewels count when they reach the counter";
    Seconds(4);
    EXPECT_EQ(record().jewls, before + 37);
}

TEST_F(FlyingRewards, JewelsInFlightWhenTheSceneReloadsAreKept)
{
    const int before = record().jewls;
    ui()->DeployDiamonds(5, 5); // as just before a Wish, which reloads the scene
    Seconds(0.3f);
    // The scene is registered again with the same save folder, so the total read after the reload
    // continues the earlier one. It must hold the 5 Jewels exactly once, though their flight was
    // cut short.
    GameScene::Register({ folder.string(), MS_DATA_DIR });
    engine::SceneManager::LoadScene(GameScene::GameSceneIndex);
    scene->Tick(2);
    EXPECT_EQ(record().jewls, before + 5);
}

TEST_F(FlyingRewards, RecordsAndObjectsAreReused)
{
    for (int round = 0; round < 3; ++round) {
        ui()->DeployCoins(7, 0, false, false);
        Seconds(4);
    }
    // Three rounds of two coins would make six if finished ones were not taken again; the 4 s in
    // each round let both land first.
    EXPECT_EQ(flying()->coinRecords().size(), 2u);
    EXPECT_EQ(ObjectPooler::Instance->FindPool(2)->size, 2);
}

TEST_F(FlyingRewards, ADamageNumberReturnsOnceFaded)
{
    const int made = ObjectPooler::Instance->FindPool(0)->size;
    ui()->TapDamage(false, 12, 0, false);
    ASSERT_FALSE(flying()->damageNumbs().empty());
    const auto& number = flying()->damageNumbs().back();
    EXPECT_EQ(number.text->text(), "12");
    Seconds(UIElementsAnimator::NumberSeconds - 0.1f);
    EXPECT_EQ(number.phaze, 0);
    Seconds(0.2f);
    EXPECT_EQ(number.phaze, 2);
    ui()->TapDamage(false, 5, 0, false);
    // The pool may be empty at the start, and then the first number makes its one object; the
    // second number must not add another.
    EXPECT_EQ(ObjectPooler::Instance->FindPool(0)->size, std::max(made, 1)) << "the same object is handed out again";
}

TEST_F(FlyingRewards, ABigBiteGivesItselfBackAtTheEndOfItsAnimation)
{
    ui()->TapDamage(true, 40, 0, false);
    EXPECT_EQ(ObjectPooler::Instance->FreeCount(3), 0);
    Seconds(1);
    EXPECT_EQ(ObjectPooler::Instance->FreeCount(3), 1);
}

class Pool : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
    }
};

TEST_F(Pool, GrowsOnDemandAndHandsOutFirstInFirstOut)
{
    auto* pooler = ObjectPooler::Instance;
    const int start = pooler->FindPool(5)->size;
    auto* a = pooler->SpawnFromPool(5, { 10, 10 }, 0, true, true);
    auto* b = pooler->SpawnFromPool(5, { 10, 10 }, 0, true, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pooler->FindPool(5)->size, start + 2);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Rect().anchoredPosition.x, 10);
    // b goes back before a, so first in, first out gives b and then a; handing out the latest
    // return first would swap them.
    pooler->ReturnToPool(5, b);
    pooler->ReturnToPool(5, a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pooler->SpawnFromPool(5, {}, 0, true, true), b);
    EXPECT_EQ(pooler->SpawnFromPool(5, {}, 0, true, false), a);
    EXPECT_FALSE(a->ActiveSelf()) << "not activated when not asked";
    EXPECT_EQ(pooler->FindPool(5)->size, start + 2);
}

TEST_F(Pool, FloatingNumbersSignTheirValueAndGoBackToTheirPool)
{
    struct Case {
        bool tapNumber, bigBite;
        const char* text;
        int pool;
    };
    const Case cases[] = { { true, false, "-12", 0 }, { false, true, "12", 3 }, { false, false, "+12", 1 } };
    for (const auto& c : cases) {
        // The object comes from pool 1 in all three cases, spawned inactive so that the flags and
        // value are set before activation, after which the text is checked. On return the flags
        // choose the pool: tapNumber 0, bigBite 3, neither 1.
        auto* object = ObjectPooler::Instance->SpawnFromPool(1, { 0, 0 }, 0, true, false);
        ASSERT_NE(object, nullptr);
        auto* number = object->GetComponent<FloatingNumber>();
        ASSERT_NE(number, nullptr);
        number->tapNumber = c.tapNumber;
        number->bigBite = c.bigBite;
        number->value = "12";
        object->SetActive(true);
        EXPECT_EQ(object->GetComponentInChildren<engine::Text>()->text(), c.text);
        const int freeBefore = ObjectPooler::Instance->FreeCount(c.pool);
        number->ReturnToPool();
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(ObjectPooler::Instance->FreeCount(c.pool), freeBefore + 1) << c.text;
    }
}

TEST_F(Pool, ATapOnTheMealBurstsWhereItLandsAndTheBurstGoesBack)
{
    const engine::Vector2 at = player()->gameObject().Rect().WorldRect().center() + engine::Vector2 { 40, -30 };
    scene->Tap(at);
    auto* pool = ObjectPooler::Instance->FindPool(HitScript::PoolNumber);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->size, 1);
    EXPECT_EQ(ObjectPooler::Instance->FreeCount(HitScript::PoolNumber), 0) << "the burst is playing";
    Seconds(0.5f);
    EXPECT_EQ(ObjectPooler::Instance->FreeCount(HitScript::PoolNumber), 1) << "it gave itself back";
    scene->Tap(at);
    EXPECT_EQ(pool->size, 1) << "the same burst again";
    scene->Tap({ 60, 300 }); // outside the meal: no burst
    EXPECT_EQ(pool->size, 1);
}

TEST_F(Pool, AnUnknownPoolIsLogged)
{
    EXPECT_EQ(ObjectPooler::Instance->SpawnFromPool(9, {}, 0, true, true), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("Pool with tag 9 doesn't exist"));
}

} // namespace
