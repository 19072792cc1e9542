/*
 * Drives the location map of a running game and checks tile stages, scroll position, the badge and
 * the closing fade. The fixture begins a game before the test body runs, so the map instance and
 * its tiles exist by then. Some tests call the map or a tile directly, one opens the map through
 * its HUD button, and the rewind tests advance scene time in small runs to look at the animation
 * midway.
 */
#include "core/FlowFixture.h"

#include "engine/Image.h"
#include "onboarding/JourneyImageScript.h"
#include "onboarding/ProgressionMapScript.h"

namespace {

class Map : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        Begin();
    }
    ProgressionMapScript& map() { return *ProgressionMapScript::Instance; }
    // Zones count from 1 and the script list from 0. Zone 0 would turn into a huge index, so
    // callers stay within 1 to 20.
    JourneyImageScript& Tile(int zone) { return *map().journeyScripts[static_cast<std::size_t>(zone - 1)]; }
    engine::Vector2 Content() { return map().contentTrans->Rect().anchoredPosition; }
    engine::Vector2 Badge() { return map().badgeTrans->Rect().anchoredPosition; }
    engine::Vector2 BelowTile(int zone)
    {
        auto at = Tile(zone).gameObject().Rect().anchoredPosition;
        return { at.x, at.y - 226 };
    }
};

TEST_F(Map, TilesShowTheirStagesAroundTheCurrentLocation)
{
    struct Case {
        int current, farthest;
        std::vector<int> stages; // by zone 1 to 20
        float contentY;
    };
    std::vector<int> first(20, 0);
    first[0] = 2;
    std::vector<int> fifth = { 3, 3, 3, 3, 2, 1, 1, 1 };
    fifth.resize(20, 0);
    std::vector<int> last(20, 3);
    last[19] = 2;
    // With current 5 and farthest 8, zones 1 to 4 are stage 3, zone 5 is 2, zones 6 to 8 are 1 and
    // the rest are 0.
    const Case cases[] = { { 1, 1, first, 0 }, { 5, 8, fifth, 800 }, { 20, 20, last, 6180 } };
    for (const auto& c : cases) {
        map().SetStatesOfJourneyImages(c.current, c.farthest);
        for (int zone = 1; zone <= 20; ++zone)
            EXPECT_EQ(Tile(zone).Stage(), c.stages[static_cast<std::size_t>(zone - 1)]) << "current " << c.current << ", zone " << zone;
        EXPECT_EQ(Content().y, c.contentY) << c.current;
        EXPECT_EQ(Badge().y, BelowTile(c.current).y);
    }
}

TEST_F(Map, ContentPositions)
{
    // Zones 4 and 18 fit 400 * (zone - 3), which gives 400 and 6000. Zone 19 would give 6400 but
    // is held at 6180, the same as zone 20.
    const std::pair<int, float> cases[] = { { 1, 0 }, { 3, 0 }, { 4, 400 }, { 18, 6000 }, { 19, 6180 }, { 20, 6180 } };
    for (auto [zone, y] : cases)
        EXPECT_EQ(ProgressionMapScript::ContentPosition(zone).y, y) << zone;
}

TEST_F(Map, AStageSetsPictureMarkAndName)
{
    auto& tile = Tile(3);
    tile.SetStage(0);
    EXPECT_TRUE(tile.eatMoreText->ActiveSelf());
    EXPECT_FALSE(tile.doneImage->ActiveSelf());
    EXPECT_EQ(tile.nameTrans->Rect().anchoredPosition.y, 0);
    EXPECT_EQ(tile.locationImage->color, tile.tints[0]);
    tile.SetStage(3);
    EXPECT_TRUE(tile.doneImage->ActiveSelf());
    EXPECT_FALSE(tile.eatMoreText->ActiveSelf());
    EXPECT_EQ(tile.nameTrans->Rect().anchoredPosition.y, 140);
    EXPECT_EQ(tile.locationImage->color, tile.tints[2]);
    tile.SetStage(7);
    EXPECT_EQ(tile.Stage(), 3) << "an unknown stage changes nothing";
}

TEST_F(Map, OpeningTheMapLaysItOutForTheCurrentLocation)
{
    // The farthest zone is set in the record and the current one in the flow, so zone 6 counts as
    // reached but not current and gets stage 1.
    record().farthesLocation = 6;
    flow()->zone = 5;
    auto* button = p()->progressionPanel->Parent()->Parent()->Find("HUD/MapButton");
    ASSERT_NE(button, nullptr);
    scene->Tap(*button);
    EXPECT_TRUE(p()->progressionPanel->ActiveSelf());
    EXPECT_FALSE(player()->Playing());
    EXPECT_EQ(Tile(5).Stage(), 2);
    EXPECT_EQ(Tile(6).Stage(), 1);
    EXPECT_EQ(Tile(7).Stage(), 0);
    EXPECT_EQ(Content().y, 800);
}

TEST_F(Map, TheRewindFromTheLastLocationScrollsOnlyBetweenFourAndNineteen)
{
    p()->ProgressionPanel(true);
    map().AfterTrainedPet(20);
    EXPECT_TRUE(map().coveringButton->ActiveSelf());
    EXPECT_EQ(Content().y, 6180);
    scene->RunSeconds(0.5f);
    // Zone 20 waits 0.2 s without scrolling.
    EXPECT_EQ(Tile(20).Stage(), 1);
    EXPECT_EQ(Tile(19).Stage(), 2);
    EXPECT_EQ(Badge().y, BelowTile(19).y);
    scene->RunSeconds(0.15f);
    EXPECT_EQ(Content().y, 6180);
    // Zones 19 down to 4 each scroll by 400 in 0.2 s; zones 3 and 2 wait.
    scene->RunSeconds(0.05f + 0.2f + 16 * 0.2f + 0.4f + 0.05f);
    // Sixteen scrolls of 400 make 6400, more than the 6180 started from, so the content ends at
    // -220 and is not held at 0.
    EXPECT_EQ(Content().y, 6180 - 16 * 400);
    EXPECT_EQ(Tile(1).Stage(), 2);
    EXPECT_EQ(Badge().y, BelowTile(1).y);
    scene->RunSeconds(1.1f);
    EXPECT_EQ(map().fadingImage->color, (engine::Color { 0, 0, 0, 255 }));
    EXPECT_TRUE(map().coveringButton->ActiveSelf());
}

TEST_F(Map, TheRewindFromTheFirstLocationGoesStraightToTheFade)
{
    p()->ProgressionPanel(true);
    map().AfterTrainedPet(1);
    // About half a second passes before the fade, so at 0.52 s the alpha has just left 0.
    scene->RunSeconds(0.52f);
    EXPECT_GT(map().fadingImage->color.a, 0);
    EXPECT_LT(map().fadingImage->color.a, 255);
    scene->RunSeconds(1.05f);
    EXPECT_EQ(map().fadingImage->color.a, 255);
}

} // namespace
