#include "core/FlowFixture.h"

#include <cmath>

namespace {

// Meal 1 has 10 health and drops 1 Koin; with a BPS of 10 the pets eat one such
// meal a second, so the offer is a tenth of a Koin per second counted.
class Offline : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Begin();
        // The expected amounts below rest on this health, so a change in meal 1 is caught here and
        // not as a row of wrong sums.
        ASSERT_EQ(enemy()->maxHealth, 10);
    }
    // Moves the last visit into the past instead of the clock forward. The first bestie level is
    // Rocky's, which sets how many hours count.
    void Away(std::int64_t seconds, int rocky = 1)
    {
        record().bestiesLevels[0] = rocky;
        record().lastTime = { Now().ticks - seconds * engine::DateTime::TicksPerSecond, engine::DateTime::Kind::Local };
    }
    void Pets(float bps)
    {
        player()->petsDPSTotal = bps;
        // The exponent is cleared as well, since a leftover one would multiply the BPS by
        // thousands.
        player()->petsDPSTotalDecimals = 0;
    }
};

TEST_F(Offline, TheOfferCountsTheTimeAwayUpToRockysCap)
{
    struct Case {
        const char* what;
        std::int64_t away;
        int rocky;
        bool panel;
        float amount;
        const char* awayText;
    };
    const Case cases[] = {
        { "two minutes exactly", 120, 1, false, 12, "" },
        { "two minutes and a second", 121, 1, true, 12, "Away 2 min, paid for 2 min of up to 2 h at 0.1 Koins/s" },
        { "three days with Rocky at level 1", 3 * 86400, 1, true, 720,
            "Away 3 d, paid for 2 h of up to 2 h at 0.1 Koins/s\nUpgrade Rocky to let your squad eat longer while away" },
        { "three days with Rocky at level 2", 3 * 86400, 2, true, 1440,
            "Away 3 d, paid for 4 h of up to 4 h at 0.1 Koins/s\nUpgrade Rocky to let your squad eat longer while away" },
        { "three days with Rocky at level 5", 3 * 86400, 5, true, 5760,
            "Away 3 d, paid for 16 h of up to 16 h at 0.1 Koins/s\nUpgrade Rocky to let your squad eat longer while away" },
        // Rocky at his top level can take no longer: nothing to upgrade.
        { "three days with Rocky at level 6", 3 * 86400, 6, true, 8640, "Away 3 d, paid for 1 d of up to 1 d at 0.1 Koins/s" },
        { "a day and seven hours with Rocky at level 6", 31 * 3600 + 59, 6, true, 8640,
            "Away 1 d 7 h, paid for 1 d of up to 1 d at 0.1 Koins/s" },
        { "ninety-one minutes", 91 * 60 + 30, 1, true, 549, "Away 1 h 31 min, paid for 1 h 31 min of up to 2 h at 0.1 Koins/s" },
    };
    for (const auto& c : cases) {
        Pets(10);
        Away(c.away, c.rocky);
        flow()->phase = 3;
        player()->CalculateOfflineEarnings(true);
        EXPECT_EQ(Shown(p()->offlineEarningsPanel), c.panel) << c.what;
        // Whole Koins, floored: a float product may land one below.
        EXPECT_NEAR(player()->offlineEarnings, c.amount, 1.0f) << c.what;
        EXPECT_EQ(player()->offlineEarnings, std::floor(player()->offlineEarnings)) << c.what;
        EXPECT_EQ(flow()->phase, c.panel ? 3 : 4) << c.what;
        if (c.panel) {
            EXPECT_FALSE(player()->Playing());
            EXPECT_EQ(p()->offlineEarningsText->text(), ui()->FormatNumbers(player()->offlineEarnings, 0)) << c.what;
            EXPECT_EQ(p()->offlineAwayText->text(), c.awayText) << c.what;
            player()->CollectOfflineEarnings(1);
            EXPECT_EQ(flow()->phase, 4);
        }
    }
}

// The first pets earn less than a tenth of a Koin a second: the offer says what it
// pays them by the hour, never "at 0 Koins/s" beside the Koins it pays.
TEST_F(Offline, ASlowRateReadsByTheHour)
{
    struct Case {
        float bps;
        float amount;
        const char* awayText;
    };
    const Case cases[] = {
        { 1, 72, "Away 3 d, paid for 2 h of up to 2 h at 36 Koins/h\nUpgrade Rocky to let your squad eat longer while away" },
        { 0.2f, 14, "Away 3 d, paid for 2 h of up to 2 h at 7.2 Koins/h\nUpgrade Rocky to let your squad eat longer while away" },
        { 4, 288, "Away 3 d, paid for 2 h of up to 2 h at 144 Koins/h\nUpgrade Rocky to let your squad eat longer while away" },
    };
    for (const auto& c : cases) {
        Pets(c.bps);
        Away(3 * 86400);
        flow()->phase = 3;
        player()->CalculateOfflineEarnings(true);
        ASSERT_TRUE(Shown(p()->offlineEarningsPanel)) << c.bps;
        EXPECT_NEAR(player()->offlineEarnings, c.amount, 1.0f) << c.bps;
        EXPECT_EQ(p()->offlineAwayText->text(), c.awayText) << c.bps;
        player()->CollectOfflineEarnings(1);
    }
}

TEST_F(Offline, NoPetsOrTooFewMeansNoOffer)
{
    // Zero stands for no pets. With 0.001 BPS an hour gives 3600 * 0.001 / 10 = 0.36 Koins, which
    // floors to nothing, so the start-up moves on without a panel.
    for (float bps : { 0.0f, 0.001f }) {
        Pets(bps);
        Away(3600);
        flow()->phase = 3;
        player()->CalculateOfflineEarnings(true);
        EXPECT_FALSE(Shown(p()->offlineEarningsPanel)) << bps;
        EXPECT_EQ(flow()->phase, 4) << bps;
    }
}

TEST_F(Offline, CollectingPaysTheOfferAndDoublingPaysTwice)
{
    for (float multiplier : { 1.0f, 2.0f }) {
        Pets(10);
        Away(3600);
        player()->CalculateOfflineEarnings(true);
        ASSERT_TRUE(Shown(p()->offlineEarningsPanel));
        Pets(0); // no meals eaten while the Koins fly in
        const float before = player()->coins;
        if (multiplier == 2) {
            // Doubling first records which reward is pending, and the direct CollectReward call
            // then stands for a video watched to its end. An hour is worth 360, or 720 doubled.
            player()->DoubleOfflineEarnings();
            EXPECT_EQ(player()->currentReward, RewardType::OFFLINE);
            EXPECT_EQ(p()->offlineEarningsText->text(), "360") << "the panel shows the plain amount";
            player()->CollectReward();
        } else {
            Click(p()->offlineEarningsPanel, "Card/CollectButton");
        }
        scene->RunSeconds(4);
        EXPECT_FALSE(Shown(p()->offlineEarningsPanel));
        EXPECT_TRUE(player()->Playing());
        EXPECT_NEAR(player()->coins - before, 360 * multiplier, 0.5f) << multiplier;
    }
}

TEST_F(Offline, ComingBackFromTheBackgroundWhilePlayingOffersTheEarnings)
{
    Pets(10);
    player()->OnApplicationPause(true);
    // The clock moves without frames, as for an app in the background. Ten minutes are worth 600 /
    // 10 = 60 Koins.
    engine::Clock::Advance(600 * engine::DateTime::TicksPerSecond);
    player()->OnApplicationPause(false);
    EXPECT_TRUE(Shown(p()->offlineEarningsPanel));
    EXPECT_NEAR(player()->offlineEarnings, 60, 0.01f);
    player()->CollectOfflineEarnings(1);

    // Back from a rewarded video: nothing is offered.
    player()->OnApplicationPause(true);
    engine::Clock::Advance(600 * engine::DateTime::TicksPerSecond);
    // The flag marks the absence as a video. It is used up by the return, so the next real absence
    // is counted again.
    player()->inAds = true;
    player()->OnApplicationPause(false);
    EXPECT_FALSE(Shown(p()->offlineEarningsPanel));
    EXPECT_FALSE(player()->inAds);

    // Too short a break resumes play at once.
    player()->OnApplicationPause(true);
    // One minute lies under the two that an offer needs.
    engine::Clock::Advance(60 * engine::DateTime::TicksPerSecond);
    player()->OnApplicationPause(false);
    EXPECT_FALSE(Shown(p()->offlineEarningsPanel));
    EXPECT_TRUE(player()->Playing());

    // With a panel already open the game stays as it is.
    p()->SettingsPanel(true);
    // The settings panel had already stopped play, so the return must neither lay an offer over it
    // nor resume the game beneath it.
    player()->OnApplicationPause(true);
    engine::Clock::Advance(600 * engine::DateTime::TicksPerSecond);
    player()->OnApplicationPause(false);
    EXPECT_FALSE(Shown(p()->offlineEarningsPanel));
    EXPECT_FALSE(player()->Playing());
}

TEST_F(Offline, AStartAfterAnAbsenceWithPetsOpensTheOffer)
{
    record().petsLevels[0] = 10;
    Reopen(3600 * engine::DateTime::TicksPerSecond);
    RunStartUp();
    ASSERT_GT(player()->petsDPSTotal, 0) << "pets give BPS at start";
    EXPECT_TRUE(Shown(p()->offlineEarningsPanel));
    // An hour is within Rocky's two: all of it is paid, at the rate of the offer over it.
    EXPECT_EQ(p()->offlineAwayText->text(), "Away 1 h, paid for 1 h of up to 2 h at " + ui()->FormatRate(player()->offlineEarnings / 3600, 0) + " Koins/s");
    EXPECT_NEAR(player()->offlineEarnings / 3600, 0.3, 0.05);
    EXPECT_EQ(flow()->phase, 3);
    EXPECT_FALSE(flow()->StartUpFinished());
    Click(p()->offlineEarningsPanel, "Card/CollectButton");
    RunStartUp();
    EXPECT_TRUE(flow()->StartUpFinished());
    EXPECT_TRUE(player()->Playing());
}

} // namespace
