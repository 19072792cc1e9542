/*
 * Exercises story dialogues by playing short made-up ones in a running scene and by loading the
 * data file they come from. The scene tests start a dialogue, advance simulated time in frames or
 * seconds, and look at the balloons, animation triggers and controls. They also follow two values
 * that outlive a dialogue: the phase that lets the game flow continue, and the record of the last
 * zone whose story was told. The loader tests check the shipped file's shape and that a faulty
 * file is refused with a useful message and no change to the output.
 */
#include "core/FlowFixture.h"

#include "engine/Image.h"

#include <fstream>

namespace {

class Story : public FlowFixture {
protected:
    // The base fixture and Begin must come first, since the dialogues and the record changed below
    // belong to the game they set up.
    void SetUp() override
    {
        FlowFixture::SetUp();
        Begin();
        // Story 3 of the tests: Peony, Peony again on the other side, then Topaz.
        StoryScript::Dialogues dialogue;
        dialogue.sidesOrder = { 0, 1, 1 };
        dialogue.charOrder = { 0, 0, 1 };
        dialogue.texts = { "Hello there!", "Tasty.", "Yum" };
        story()->dials[3] = dialogue;
        // A dialogue without any lines, used to see one end as soon as it starts.
        story()->dials[4] = {};
        // The zone is one ahead of the last story seen, so this zone's story still counts as
        // untold. Finishing a story that is recorded brings the second number up to 4.
        record().zoneNumber = 4;
        record().lastStorrySeen = 3;
    }
    // The balloon texts are indexed by side, not by speaker: 0 is left and 1 is right.
    engine::Text* Left() { return story()->charTexts[0]; }
    engine::Text* Right() { return story()->charTexts[1]; }
    bool NextShown() { return story()->nextButton->ActiveSelf(); }
};

TEST_F(Story, ALineIsTypedAt25CharactersASecondAfterANewSpeakerArrives)
{
    story()->StartStory(3);
    EXPECT_TRUE(story()->Showing());
    EXPECT_FALSE(player()->Playing());
    EXPECT_TRUE(story()->anim->WasTriggered("Start"));
    EXPECT_TRUE(story()->anim->WasTriggered("0"));
    EXPECT_EQ(story()->topBalloonImages[0]->color, story()->charColors[0]);
    EXPECT_EQ(story()->charsImages[0]->emoji, story()->charsSprites[0]);
    // Stops just short of the one-second wait a new speaker brings, when nothing may be typed yet.
    scene->RunSeconds(0.98f);
    EXPECT_EQ(Left()->text(), "");
    EXPECT_FALSE(story()->finishSentanceButton->ActiveSelf());
    // Typing begins once the second's wait is over, when the finish control shows.
    int frames = 0;
    // Steps frame by frame to the start of typing, so the counts below begin from that frame and
    // not from a rounded second. The limit of 10 ends the loop if typing does not begin.
    while (!story()->finishSentanceButton->ActiveSelf() && frames < 10) {
        scene->Tick();
        ++frames;
    }
    ASSERT_TRUE(story()->finishSentanceButton->ActiveSelf());
    EXPECT_GE(frames, 1) << "typing began before the second was over";
    // k frames later, 25 characters a second have typed 25 k / 60 of them. The frames
    // lie just after one character (5, 17) or just before the next (26), so a rate
    // two percent slower or faster shows.
    const std::string line = "Hello there!";
    int at = 0;
    // The expected counts are 2, 7 and 10, from 2.08, 7.08 and 10.83. Two percent slower gives
    // 6.94 at frame 17, and two percent faster gives 11.05 at frame 26, so each error changes a
    // count.
    for (const int k : { 5, 17, 26 }) {
        scene->Tick(k - at);
        at = k;
        const std::string shown = Left()->text();
        // Text from the colour tag on is the part not yet typed. Without a tag, find returns npos
        // and the whole string is taken.
        const std::string typed = shown.substr(0, shown.find("<color="));
        EXPECT_EQ(typed, line.substr(0, static_cast<std::size_t>(25 * k / 60))) << k << " frames into the line";
        EXPECT_FALSE(NextShown());
    }
    // 12 characters: complete at 0.48 s, within the thirtieth frame.
    scene->Tick(30 - at);
    EXPECT_EQ(Left()->text(), line);
    EXPECT_TRUE(NextShown());
    EXPECT_TRUE(story()->hand->ActiveSelf());
    EXPECT_FALSE(story()->finishSentanceButton->ActiveSelf());
}

TEST_F(Story, TheSameSpeakerGoesOnAtOnceEvenOnTheOtherSide)
{
    story()->StartStory(3);
    // Asked for during the opening wait, before a character is typed. The wait still runs, and
    // then the line appears whole.
    story()->FinishSentance();
    scene->RunSeconds(1.1f);
    ASSERT_TRUE(NextShown()) << "completed as soon as the wait was over";
    EXPECT_EQ(Left()->text(), "Hello there!");
    story()->anim->ClearRecentTriggers();
    // A colour no speaker is given here. If it survives the next line, the balloon was not set up
    // again for a speaker who was already talking.
    Right()->color = { 1, 2, 3, 255 };

    story()->ChangeStage(false);
    EXPECT_FALSE(story()->anim->WasTriggered("1"));
    EXPECT_EQ(Right()->color, (engine::Color { 1, 2, 3, 255 }));
    // Time for seven characters where the line has six, plus a small margin. At 25 a second that
    // is about a third of a second, so a second's wait before typing would make this fail.
    scene->RunSeconds(7 * StoryScript::SecondsPerCharacter + 0.05f);
    EXPECT_EQ(Right()->text(), "Tasty.");

    // The third line stays on the right but passes to another speaker, so it is the change of
    // speaker that brings the trigger and the new colour.
    story()->ChangeStage(false);
    EXPECT_TRUE(story()->anim->WasTriggered("1"));
    EXPECT_EQ(Right()->color, story()->charColors[1]);
    EXPECT_EQ(story()->charsImages[1]->emoji, story()->charsSprites[1]);
}

TEST_F(Story, SkippingEndsTheDialogueAndReleasesTheFlow)
{
    struct Case {
        int story;
        int phase;
        bool recorded;
    };
    // Story 3 leads to phase 1, and 21 and 0 to phase 2. Story 21 leaves the record alone.
    const Case cases[] = { { 3, 1, true }, { 21, 2, false }, { 0, 2, true } };
    for (const auto& c : cases) {
        // Reset in each round, because a 4 left by an earlier case would count as already told and
        // keep a later story from being shown.
        record().lastStorrySeen = 0;
        flow()->phase = 0;
        story()->StartStory(c.story);
        // Long enough to pass the wait, so the skip arrives while characters are still being
        // typed.
        scene->RunSeconds(1.1f);
        story()->ChangeStage(true);
        EXPECT_FALSE(story()->Showing()) << c.story;
        EXPECT_TRUE(player()->Playing()) << c.story;
        EXPECT_TRUE(story()->anim->WasTriggered("Exit"));
        EXPECT_EQ(flow()->phase, c.phase) << c.story;
        EXPECT_EQ(record().lastStorrySeen, c.recorded ? 4 : 0) << c.story;
        // The typing stopped with the dialogue.
        const std::string left = Left()->text();
        scene->RunSeconds(0.5f);
        EXPECT_EQ(Left()->text(), left) << c.story;
    }
}

// Start and exit are both triggered before a frame has passed. After a second of animation the
// exit must have won, with both balloons inactive.
TEST_F(Story, ADialogueSkippedAsItStartsIsHidden)
{
    record().lastStorrySeen = 0;
    story()->StartStory(3);
    story()->ChangeStage(true); // the same frame, before any of its animation ran
    scene->RunSeconds(1);
    EXPECT_FALSE(story()->Showing());
    EXPECT_FALSE(Left()->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Right()->gameObject().ActiveInHierarchy());
}

TEST_F(Story, ADialogueWithNoLinesEndsAtOnce)
{
    record().lastStorrySeen = 0;
    flow()->phase = 0;
    story()->StartStory(4);
    // Checked without a single tick: the dialogue has to end inside StartStory itself. The 4
    // recorded is the zone's number, not the story's, as stories 3 and 0 record 4 too.
    EXPECT_FALSE(story()->Showing());
    EXPECT_EQ(flow()->phase, 1);
    EXPECT_EQ(record().lastStorrySeen, 4);
}

TEST_F(Story, AStoryOfAZoneAlreadyToldIsNotShownButReleasesTheFlow)
{
    record().lastStorrySeen = 4;
    struct Case {
        int story;
        bool shown;
    };
    for (const auto& c : { Case { 3, false }, Case { 20, false }, Case { 22, false }, Case { 21, true } }) {
        flow()->phase = 0;
        story()->StartStory(c.story);
        EXPECT_EQ(story()->Showing(), c.shown) << c.story;
        // A story that is shown releases the flow when it ends, so it has to be skipped before the
        // phase is checked. The ones not shown release it within StartStory.
        if (c.shown)
            story()->ChangeStage(true);
        EXPECT_NE(flow()->phase, 0) << c.story;
    }
    // Stories 20 and 22 do not record their zone.
    record().lastStorrySeen = 2;
    story()->StartStory(20);
    story()->ChangeStage(true);
    EXPECT_EQ(record().lastStorrySeen, 2);
}

TEST_F(Story, NotShownReleasesByTheStoryShownLast)
{
    // The phase follows the dialogue shown last, not the one asked for.
    record().lastStorrySeen = 0;
    // Story 21 is shown and ended first, which makes it the last one shown. Story 3 is then held
    // back by the record, and the phase is 2 where showing story 3 would have given 1.
    story()->StartStory(21);
    story()->ChangeStage(true);
    record().lastStorrySeen = 9;
    flow()->phase = 0;
    story()->StartStory(3);
    EXPECT_EQ(flow()->phase, 2);
}

TEST(StoryData, TheDialoguesAreWholeAndEveryLineHasASpeaker)
{
    std::vector<StoryScript::Dialogues> dialogues;
    std::vector<std::string> sprites;
    std::vector<engine::Color> colors;
    std::string error;
    ASSERT_TRUE(StoryScript::Load(std::string(MS_DATA_DIR) + "/stories.json", dialogues, sprites, colors, error)) << error;
    // Stories are addressed by index, 0 to 22. Sides, speakers and texts are parallel lists, so
    // their lengths must agree for each line to have all three.
    ASSERT_EQ(dialogues.size(), 23u);
    for (std::size_t i = 0; i < dialogues.size(); ++i) {
        const auto& d = dialogues[i];
        EXPECT_GE(d.texts.size(), 2u) << "dialogue " << i;
        EXPECT_EQ(d.sidesOrder.size(), d.texts.size());
        EXPECT_EQ(d.charOrder.size(), d.texts.size());
        // The size is in bytes, so a character outside ASCII uses up more than one of the 90.
        for (const auto& text : d.texts)
            EXPECT_LE(text.size(), 90u) << "a balloon holds a short line: " << text;
    }
}

TEST(StoryData, BadFilesAreRefusedWithTheFieldNamed)
{
    const auto path = std::filesystem::temp_directory_path() / ("stories-" + std::to_string(::getpid()) + ".json");
    const std::string speakers = R"("speakers":[{"picture":"x","color":"#112233"}])";
    // Each entry starts with a comma so that the text can follow any first dialogue and bring the
    // total to 23. The cases below can then be wrong in dialogue 0 alone.
    std::string rest22; // dialogues 1 to 22, each after a comma
    for (int i = 1; i < 23; ++i)
        rest22 += R"(,{"lines":[{"speaker":0,"side":0,"text":"hi"}]})";
    const std::string lines23 = R"({"lines":[]})" + rest22;
    struct Case {
        const char* what;
        std::string json;
        const char* field;
    };
    // With one speaker defined, index 1 is the first that does not exist, and side 2 is the first
    // past left and right.
    const Case cases[] = {
        { "not JSON", "{", "not valid JSON" },
        { "no speakers", R"({"dialogues":[]})", "speakers" },
        { "bad colour", R"({"speakers":[{"picture":"x","color":"red"}],"dialogues":[]})", "speakers[0].color" },
        { "too few dialogues", "{" + speakers + R"(,"dialogues":[]})", "dialogues must be a list of 23" },
        { "unknown speaker", "{" + speakers + R"(,"dialogues":[{"lines":[{"speaker":1,"side":0,"text":"a"}]})" + rest22 + "]}",
            "dialogues[0].lines[0].speaker" },
        { "bad side", "{" + speakers + R"(,"dialogues":[{"lines":[{"speaker":0,"side":2,"text":"a"}]})" + rest22 + "]}",
            "dialogues[0].lines[0].side" },
    };
    for (const auto& c : cases) {
        // The temporary stream replaces the file's contents and closes at the end of this
        // statement, so Load sees the complete text.
        std::ofstream(path) << c.json;
        // Starts with one element so that a refused file which cleared or filled the list would be
        // noticed.
        std::vector<StoryScript::Dialogues> dialogues(1);
        std::vector<std::string> sprites;
        std::vector<engine::Color> colors;
        std::string error;
        EXPECT_FALSE(StoryScript::Load(path.string(), dialogues, sprites, colors, error)) << c.what;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(dialogues.size(), 1u) << "nothing changed on a fault";
    }
    // A dialogue without lines is accepted by the loader, even though the shipped file is held to
    // at least two lines in each.
    std::ofstream(path) << "{" + speakers + ",\"dialogues\":[" + lines23 + "]}";
    std::vector<StoryScript::Dialogues> dialogues;
    std::vector<std::string> sprites;
    std::vector<engine::Color> colors;
    std::string error;
    EXPECT_TRUE(StoryScript::Load(path.string(), dialogues, sprites, colors, error)) << error;
    std::filesystem::remove(path);
}

} // namespace
