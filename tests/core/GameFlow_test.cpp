/*
 * Plays the game from one start to the next in a headless scene: the start-up prompts and story,
 * the Mega Meal and the location after it, the Wish that begins a new run, the restart and the
 * loading screen. Many tests write values straight into the save record and then call Reopen,
 * which saves, closes the scene, advances a fixed clock and builds the game again, so the next
 * start-up acts on them. RunStartUp stops at a prompt without answering it, while FinishStartUp
 * answers what appears. The suites are aliases of one fixture and share its helpers.
 */
#include "core/FlowFixture.h"

#include "core/rules/MealFormulas.h"
#include "engine/Time.h"
#include "onboarding/ProgressionMapScript.h"

namespace {

using StartUp = FlowFixture;

TEST_F(StartUp, ANewPlayerIsAskedForConsentThenToldTheIntroThenPlays)
{
    Open();
    RunStartUp();
    ASSERT_TRUE(Shown(p()->personalizeAdPanel));
    EXPECT_FALSE(story()->Showing());
    EXPECT_FALSE(player()->Playing());
    scene->RunSeconds(2);
    EXPECT_TRUE(Shown(p()->personalizeAdPanel)) << "the start-up waits for an answer";

    Click(p()->personalizeAdPanel, "Card/DeclineButton");
    EXPECT_FALSE(Shown(p()->personalizeAdPanel));
    EXPECT_EQ(record().personalizeAdCycle, 1);
    EXPECT_EQ(record().personalizeAdLastTimeShown, Now());
    RunStartUp();
    ASSERT_TRUE(story()->Showing());
    EXPECT_EQ(story()->storyNumb, 0);
    // The phase number shows where the flow is held: 1 during the intro, 2 at the rating prompt in
    // a later test, 5 once start-up is done.
    EXPECT_EQ(flow()->phase, 1);

    story()->ChangeStage(true);
    RunStartUp();
    EXPECT_TRUE(flow()->StartUpFinished());
    EXPECT_EQ(flow()->phase, 5);
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(record().retention, 1);
    EXPECT_EQ(ui()->foodEatenText->text(), "1 / 50");
}

TEST_F(StartUp, AReturningPlayerGoesStraightToPlay)
{
    Begin();
    record().mealNumb = 120;
    record().zoneNumber = 3;
    record().coins = 42;
    Reopen(Day / 24);
    RunStartUp();
    EXPECT_TRUE(flow()->StartUpFinished());
    EXPECT_TRUE(player()->Playing());
    EXPECT_FALSE(Shown(p()->personalizeAdPanel));
    EXPECT_FALSE(story()->Showing());
    EXPECT_EQ(enemy()->mealNumb, 120);
    EXPECT_EQ(player()->coins, 42);
    EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[2]);
}

TEST_F(StartUp, ConsentComesBackAWeekAfterADeclineAndNeverAfterThree)
{
    struct Case {
        const char* what;
        int cycle;
        std::int64_t daysSinceShown;
        bool shown;
    };
    // The rows sit on both sides of the limits: day 6 against day 7, and a third decline after
    // which even 400 days bring no prompt.
    const Case cases[] = {
        { "six days after the first decline", 1, 6, false },
        { "seven days after the first decline", 1, 7, true },
        { "seven days after the second decline", 2, 7, true },
        { "after the third decline", 3, 400, false },
    };
    Begin();
    for (const auto& c : cases) {
        record().personalizeAdCycle = c.cycle;
        // Dates the last showing back from now instead of moving the clock, so the waits do not
        // add up and each row stands alone.
        record().personalizeAdLastTimeShown = { Now().ticks - c.daysSinceShown * Day, engine::DateTime::Kind::Local };
        Reopen();
        RunStartUp();
        EXPECT_EQ(Shown(p()->personalizeAdPanel), c.shown) << c.what;
        FinishStartUp();
    }
}

TEST_F(StartUp, ThreeDeclinesAWeekApartAndTheConsentPromptStops)
{
    Open();
    for (int decline = 1; decline <= 3; ++decline) {
        RunStartUp();
        ASSERT_TRUE(Shown(p()->personalizeAdPanel)) << "decline " << decline;
        flow()->PersonalzieAd(false);
        EXPECT_EQ(record().personalizeAdCycle, decline);
        FinishStartUp();
        // The wait follows the third decline too, so the missing prompt below comes from the count
        // of three and not from a date that is too recent.
        Reopen(7 * Day);
    }
    RunStartUp();
    EXPECT_FALSE(Shown(p()->personalizeAdPanel));
}

TEST_F(StartUp, RateUsAtTheSixthStartOrAfterThreeDaysThenWeekly)
{
    struct Case {
        const char* what;
        std::int64_t daysLater; // before this start
        bool shown;
    };
    // The first start (retention 1) was on day 0.
    const Case sameDay[] = {
        { "second start", 0, false },
        { "third start", 0, false },
        { "fourth start", 0, false },
        { "fifth start", 0, false },
        { "sixth start", 0, true },
        { "six days after the prompt", 6, false },
        { "seven days after the prompt", 1, true },
        { "the same day again", 0, false },
    };
    Start();
    for (const auto& c : sameDay) {
        // Days add up from row to row: the prompt comes at the sixth start, then 6 days bring none
        // and 1 more makes 7. The row after that adds 0 days and must stay silent.
        Reopen(c.daysLater * Day);
        RunStartUp();
        EXPECT_EQ(Shown(p()->rateUsPanel), c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(flow()->phase, 2) << "waiting for the rating";
            EXPECT_EQ(record().lastTimeRateUs, Now());
            EXPECT_TRUE(record().rateUsSkipped);
            Click(p()->rateUsPanel, "Card/LaterButton");
        }
        FinishStartUp();
    }
}

TEST_F(StartUp, RateUsThreeDaysAfterTheFirstStart)
{
    Start();
    Reopen(2 * Day);
    RunStartUp();
    EXPECT_FALSE(Shown(p()->rateUsPanel));
    FinishStartUp();
    // 2 + 1 = 3 days after the first start. This is only the third start, so the sixth-start rule
    // cannot be what brings the prompt.
    Reopen(Day);
    RunStartUp();
    EXPECT_TRUE(Shown(p()->rateUsPanel));
}

TEST_F(StartUp, APlayerWhoRatedIsNotAskedAndStillPlays)
{
    Start();
    record().rateUsNow = true;
    const int retention = record().retention;
    // Thirty days is well past both the three-day and the weekly wait, so it must be rateUsNow
    // that holds the prompt back. The start count is expected to stand still as well for a player
    // who has rated.
    Reopen(30 * Day);
    RunStartUp();
    EXPECT_FALSE(Shown(p()->rateUsPanel));
    EXPECT_TRUE(flow()->StartUpFinished());
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(record().retention, retention);
}

TEST_F(StartUp, QuittingWithTheWishPanelOpenReopensIt)
{
    Begin();
    record().mealNumb = 401; // location 8's Mega Meal eaten, the Wish not made
    record().zoneNumber = 9;
    Reopen();
    FinishStartUp();
    EXPECT_TRUE(Shown(p()->ascendPanel));
    EXPECT_FALSE(player()->Playing());
}

TEST_F(StartUp, APendingWishStaysPausedAfterTheOfflineEarningsAreCollected)
{
    Begin();
    record().mealNumb = 401; // location 8's Mega Meal eaten, the Wish not made
    record().zoneNumber = 9;
    record().petsLevels[0] = 400; // pets that earned while away and would eat on
    record().rateUsNow = true;
    Reopen(3600 * engine::DateTime::TicksPerSecond);
    RunStartUp();
    ASSERT_TRUE(Shown(p()->offlineEarningsPanel));
    ASSERT_TRUE(Shown(p()->ascendPanel));
    // The health check further down means something only if the pets can bite, so their damage
    // must be above zero.
    ASSERT_GT(player()->petsDPSTotal, 0);

    scene->Tap(*p()->offlineEarningsPanel->Find("Card/CollectButton"));
    ASSERT_FALSE(Shown(p()->offlineEarningsPanel));
    RunUntil([this] { return flow()->StartUpFinished(); });
    // Play is checked only after start-up has finished and five more seconds have run, which gives
    // a wrongly resumed game time to show in the enemy's health.
    scene->RunSeconds(5);
    EXPECT_TRUE(Shown(p()->ascendPanel));
    EXPECT_FALSE(player()->Playing()) << "play resumed behind the Wish panel";
    EXPECT_EQ(enemy()->health, enemy()->maxHealth) << "the pets ate on";

    Reopen();
    RunStartUp();
    EXPECT_TRUE(Shown(p()->ascendPanel)) << "the Wish is offered again";
}

TEST_F(StartUp, AStartRightAfterTheThirdWishPays25JewelsAnd300Koins)
{
    Begin();
    // The state three Wishes leave behind: the bonus is 1 + 3 * 0.2 = 1.6 and the Wish location
    // has moved from 8 to 11.
    record().ascentionNumb = 3;
    record().ascendAfterMM = 11;
    record().ascensionBonus = 1.6f;
    record().ascendReward = true;
    record().jewls = 10;
    record().coins = 0;
    record().mealNumb = 1;
    record().zoneNumber = 1;
    Reopen();
    RunUntil([this] { return story()->Showing(); });
    EXPECT_EQ(story()->storyNumb, 21);
    // The flag is already cleared while the story shows, before the reward is checked, which keeps
    // a later start from paying the same Wish again.
    EXPECT_FALSE(record().ascendReward);

    story()->ChangeStage(true);
    RunUntil([this] { return Shown(p()->goToLocationPanel); });
    EXPECT_EQ(p()->goToLocationNameText->text(), "BURGER DINER");
    // 11 * 50 = 550, the Mega Meal of location 11, where the next Wish waits.
    EXPECT_EQ(p()->goToLocationLevelText->text(), "Lv.550");
    scene->RunSeconds(6.1f);
    EXPECT_FALSE(Shown(p()->goToLocationPanel));
    FinishStartUp();
    scene->RunSeconds(3);
    EXPECT_TRUE(player()->Playing());
    // 10 + 25 jewels. The Koins differ by Wish: 300 after the third here, 100 after the first in
    // the full Wish test.
    EXPECT_EQ(record().jewls, 35);
    EXPECT_EQ(player()->coins, 300) << "the reward is paid once";
}

using AfterMegaMeal = FlowFixture;

TEST_F(AfterMegaMeal, AWonMegaMealTellsTheLocationStoryAndServesTheNextLocation)
{
    Begin();
    // Meal 49 is the last ordinary one of location 1; eating it brings the Mega Meal, meal 50.
    PlaceAt(49);
    EatUntilMegaMealWon();
    ASSERT_TRUE(Shown(p()->megaMealPanel));
    EXPECT_FALSE(p()->megaMealPanelAnim->WasTriggered("Wish"));
    Click(p()->megaMealPanel, "Card/CollectButton");
    EXPECT_EQ(flow()->phase, 0);
    EXPECT_EQ(flow()->zone, 2);
    // Brackets the delay between collecting and the story: nothing at 1.9 seconds, the story by
    // 2.1.
    scene->RunSeconds(1.9f);
    EXPECT_FALSE(story()->Showing());
    scene->RunSeconds(0.2f);
    ASSERT_TRUE(story()->Showing());
    EXPECT_EQ(story()->storyNumb, 1);
    EXPECT_FALSE(player()->Playing());

    story()->ChangeStage(true);
    EXPECT_EQ(record().lastStorrySeen, 2);
    scene->Tick(2);
    EXPECT_TRUE(player()->Playing());
    EXPECT_FALSE(enemy()->IsBoos());
    EXPECT_EQ(enemy()->maxHealth, MealFormulas::MealHealth(enemy()->numbers, 51, false)[0]);
    EXPECT_FALSE(Shown(p()->ascendPanel));
}

TEST_F(AfterMegaMeal, TheEatenMegaMealStaysEatenInTheFrameTheStoryEnds)
{
    Begin();
    PlaceAt(49);
    // Every bite finishes its meal.
    player()->tapDamage = 1;
    player()->tapDamageDecimals = 20;
    TapMeal();
    RunUntil([this] { return enemy()->IsBoos() && player()->Playing(); });
    TapMeal();
    ASSERT_TRUE(Shown(p()->megaMealPanel));
    scene->Tap(*p()->megaMealPanel->Find("Card/CollectButton"));
    RunUntil([this] { return story()->Showing(); });
    // The record already stands at 51 while the story plays, though the enemy still holds the
    // eaten Mega Meal. A bite let through now would count as eating meal 51 and move the player
    // past it.
    ASSERT_EQ(record().mealNumb, 51);

    // One finger skips the story; a second one comes down on the table in the frame
    // the skip lands, before the flow has served the next location's first meal.
    auto* skip = story()->gameObject().Find("Dialogue/SkipButton");
    ASSERT_NE(skip, nullptr);
    scene->engine().Tap(skip->Rect().WorldRect().center(), 0);
    scene->Tick();
    // The second tap has its own pointer id, 1, so that it is a new finger and not a continuation
    // of the skip tap.
    scene->engine().Tap(player()->gameObject().Rect().WorldRect().center(), 1);
    scene->Tick();
    ASSERT_FALSE(story()->Showing());
    EXPECT_EQ(record().mealNumb, 51) << "meal 51 was skipped";
    EXPECT_EQ(enemy()->maxHealth, MealFormulas::MealHealth(enemy()->numbers, 51, false)[0]);
    EXPECT_EQ(enemy()->health, enemy()->maxHealth) << "the bite fell on the eaten Mega Meal, not on the new meal";
}

TEST_F(AfterMegaMeal, AFailedMegaMealKeepsThePlayerAtTheLastMealWithoutAStory)
{
    Begin();
    PlaceAt(49);
    EatMeal();
    RunUntil([this] { return enemy()->IsBoos() && player()->Playing(); });
    // Leaves the Mega Meal uneaten for 30.5 seconds, by which time it must count as failed.
    scene->RunSeconds(30.5f);
    EXPECT_FALSE(player()->Playing());
    RunUntil([this] { return player()->Playing(); });
    EXPECT_FALSE(story()->Showing());
    EXPECT_FALSE(enemy()->IsBoos());
    EXPECT_EQ(record().mealNumb, 50);
    EXPECT_EQ(record().failedMegaMeal, 1);
    EXPECT_FALSE(Shown(p()->enteringMegaMealPanel));
}

TEST_F(AfterMegaMeal, TheWishIsOfferedOneLocationLaterPerWish)
{
    // Seven Wishes, each in a scene of its own, as the game makes them.
    Begin();
    // Each round reopens the game because a scene accepts one Wish only. The Wish location starts
    // at 8, so seven rounds give 8 + 7 = 15.
    for (int wish = 1; wish <= 7; ++wish) {
        flow()->Ascend();
        Reopen();
    }
    EXPECT_EQ(record().ascendAfterMM, 15);
    FinishStartUp();
    // 14 * 50 - 1 = 699, the meal before location 14's Mega Meal; one location early, the offer
    // must not show.
    PlaceAt(14 * 50 - 1);
    EatUntilMegaMealWon();
    EXPECT_FALSE(p()->megaMealPanelAnim->WasTriggered("Wish")) << "location 14";
    Click(p()->megaMealPanel, "Card/CollectButton");
    PlaceAt(15 * 50 - 1);
    EatUntilMegaMealWon();
    EXPECT_TRUE(p()->megaMealPanelAnim->WasTriggered("Wish")) << "location 15";
}

TEST_F(AfterMegaMeal, TheWishOfferStopsAtTheLastLocation)
{
    Begin();
    record().ascendAfterMM = 19;
    flow()->Ascend();
    EXPECT_EQ(record().ascendAfterMM, 20);
    // Without a new scene the second Wish would be ignored, and the value would stay at 20 without
    // the upper limit being tested.
    Reopen();
    flow()->Ascend();
    EXPECT_EQ(record().ascendAfterMM, 20);
}

using Wish = FlowFixture;

TEST_F(Wish, AFullWishFromTheMegaMealToANewRun)
{
    Begin();
    record().jewls = 0;
    record().lastStorrySeen = 8;
    record().petsLevels[3] = 7;
    record().tapLevel = 12;
    PlaceAt(399);
    EatUntilMegaMealWon();
    ASSERT_TRUE(Shown(p()->megaMealPanel));
    EXPECT_TRUE(p()->megaMealPanelAnim->WasTriggered("Wish"));
    scene->Tick(2);
    EXPECT_FALSE(p()->megaMealPanel->Find("Card/CollectButton")->ActiveSelf()) << "the Wish pays no Koins";
    EXPECT_FALSE(p()->megaMealPanel->Find("Card/DoubleButton")->ActiveSelf()) << "nor doubles them";

    RunUntil([this] { return story()->Showing(); });
    EXPECT_FALSE(Shown(p()->megaMealPanel));
    EXPECT_EQ(story()->storyNumb, 20);
    story()->ChangeStage(true);
    scene->Tick(2);
    ASSERT_TRUE(Shown(p()->ascendPanel));
    EXPECT_FALSE(player()->Playing());
    EXPECT_EQ(enemy()->mealNumb, 401) << "no new meal is served";

    Click(p()->ascendPanel, "Card/WishButton");
    EXPECT_TRUE(flow()->Ascended());
    EXPECT_FLOAT_EQ(record().ascensionBonus, 1.2f);
    EXPECT_EQ(record().ascentionNumb, 1);
    EXPECT_EQ(record().ascendAfterMM, 9);
    EXPECT_EQ(record().mealNumb, 1);
    EXPECT_EQ(record().zoneNumber, 1);
    EXPECT_EQ(record().tapLevel, 0);
    EXPECT_EQ(record().petsLevels[3], 0);
    EXPECT_EQ(record().coins, 0);
    EXPECT_TRUE(record().trainedPets[0]);
    EXPECT_EQ(record().farthesLocation, 9) << "kept across the Wish";
    // Game time stops with the Wish. The panels after it still advance, as the waits below show,
    // and the time scale is back to 1 once the scene has loaded again.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(p()->ascendPanelAnim->WasTriggered("Ascend"));
    EXPECT_EQ(p()->trainedPetNameText->text(), p()->petNames[0]);

    RunUntil([this] { return Shown(p()->trainedPetPanel); });
    EXPECT_FALSE(Shown(p()->ascendPanel));
    Click(p()->trainedPetPanel, "Card/ContinueButton");
    // The second click follows with no frame in between; the step to the map must still happen.
    Click(p()->trainedPetPanel, "Card/ContinueButton");
    scene->RunSeconds(1.05f);
    EXPECT_FALSE(Shown(p()->trainedPetPanel));
    ASSERT_TRUE(Shown(p()->progressionPanel));
    auto* map = ProgressionMapScript::Instance;
    EXPECT_TRUE(map->coveringButton->ActiveSelf());

    // The rewind walks back from location 9, then the screen goes black and the scene reloads.
    RunUntil([] { return engine::SceneManager::ActiveSceneIndex() == 1; });
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    // Read after the reload but before the story, so the difference below is the Wish reward
    // alone.
    const int jewels = record().jewls;
    RunUntil([this] { return story()->Showing(); });
    EXPECT_EQ(story()->storyNumb, 21);
    FinishStartUp();
    scene->RunSeconds(3);
    EXPECT_EQ(record().jewls, jewels + 25);
    EXPECT_EQ(player()->coins, 100);
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(enemy()->mealNumb, 1);
    EXPECT_EQ(ui()->locationNameText->text(), ui()->art.ZoneNames[0]);
}

TEST_F(Wish, TheTrainedPetComesFromTheFirstGroupWithAnUntrainedPet)
{
    Begin();
    flow()->Ascend();
    EXPECT_TRUE(record().trainedPets[0]) << "a first Wish trains pet 0";
    for (int seed = 1; seed <= 6; ++seed) {
        Reopen();
        // Seeded after the reopening, so nothing drawn while the scene opens shifts the pick. Six
        // seeds give the choice room to vary.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        for (int pet = 0; pet < 25; ++pet)
            record().trainedPets[static_cast<std::size_t>(pet)] = pet < 5;
        flow()->Ascend();
        int picked = -1, count = 0;
        // Pets 0 to 4 are trained and 5 to 24 are not, so the pick must fall in the group 5 to 9.
        // With no pet chosen, picked stays -1 and fails the lower bound.
        for (int pet = 5; pet < 25; ++pet)
            if (record().trainedPets[static_cast<std::size_t>(pet)]) {
                picked = pet;
                ++count;
            }
        EXPECT_EQ(count, 1);
        EXPECT_GE(picked, 5);
        EXPECT_LE(picked, 9);
    }
}

TEST_F(Wish, WithEveryPetTrainedTheMapFollowsAtOnce)
{
    Begin();
    record().ascentionNumb = 4;
    record().trainedPets.assign(25, true);
    flow()->Ascend();
    EXPECT_FALSE(Shown(p()->trainedPetPanel));
    // No pet is left to present, so the map opens after the same 1.05 seconds that follow the pet
    // panel's Continue button elsewhere.
    scene->RunSeconds(1.05f);
    EXPECT_TRUE(Shown(p()->progressionPanel));
}

TEST_F(Wish, ASecondWishInTheSameSceneIsIgnored)
{
    Begin();
    flow()->Ascend();
    flow()->Ascend();
    EXPECT_EQ(record().ascentionNumb, 1);
    EXPECT_FLOAT_EQ(record().ascensionBonus, 1.2f);
}

using Settings = FlowFixture;

TEST_F(Settings, VibrationStoresTheOppositeOfTheSwitch)
{
    Begin();
    flow()->Vibration(true);
    EXPECT_FALSE(record().vibrations);
    flow()->Vibration(false);
    EXPECT_TRUE(record().vibrations);
}

TEST_F(Settings, RestartDeletesTheSaveAndLoadsTheLoadingScreen)
{
    Begin();
    const auto file = folder / "player.SaveGameFile";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Set in memory after the save that Begin made, so the zeros below show that the restart
    // clears the running record too and not just the file.
    record().jewls = 120;
    record().tapLevel = 7;
    record().ascentionNumb = 2;
    flow()->RestartGaem();
    EXPECT_FALSE(std::filesystem::exists(file));
    scene->Tick();
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(flow(), nullptr);
    // The loading screen lets the game scene in at the end of its animation.
    RunUntil([this] { return flow() != nullptr; });
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_TRUE(SaveManager::Instance->isLoaded);
    // A new player, in memory and in the next save.
    EXPECT_TRUE(SaveManager::Instance->runFirstTime);
    EXPECT_EQ(record().jewls, 0);
    EXPECT_EQ(record().tapLevel, 0);
    EXPECT_EQ(record().ascentionNumb, 0);
    ASSERT_NE(PlayerScript::Instance, nullptr);
    // Forces a save from the new game, then a separate SaveManager reads the file, so the old
    // values cannot return by way of the disk.
    PlayerScript::Instance->OnApplicationPause(true);
    SaveManager reader(folder.string());
    reader.LoadGame();
    EXPECT_EQ(reader.State().jewls, 0);
    EXPECT_EQ(reader.State().ascentionNumb, 0);
}

} // namespace

namespace {

using Loading = FlowFixture;

TEST_F(Loading, TheLoadingScreenHoldsTheGameSceneUntilItsAnimationEnds)
{
    scene = std::make_unique<engine::TestScene>();
    engine::SceneManager::LoadScene(GameScene::LoadingSceneIndex);
    scene->Tick();
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    // The animation ends between 1.0 and 1.3 seconds, as the two waits show. The save record is
    // loaded during that time, before a GameManager exists.
    scene->RunSeconds(1.0f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(GameManager::Instance, nullptr);
    ASSERT_NE(SaveManager::Instance, nullptr);
    EXPECT_TRUE(SaveManager::Instance->isLoaded) << "the record is read while the screen shows";
    scene->RunSeconds(0.3f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    ASSERT_NE(GameManager::Instance, nullptr);
    RunStartUp();
    EXPECT_TRUE(Shown(p()->personalizeAdPanel)) << "a new player's start-up runs in the game scene";
}

} // namespace
