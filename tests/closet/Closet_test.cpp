/*
 * Runs the whole game against a scratch save folder and checks the closet: what is owned, worn,
 * previewed, bought, listed and restored. Tests act through the fixture's taps and steps, then
 * compare several views of the same state: the record in memory, the cards, the closet's preview
 * figures, the figures at the table and the save file on disk. Items are addressed by category (0
 * hats, 1 accessories, 2 clothes, 3 back items) and by number within it, members by 0 to 4. A test
 * starts the game before it opens the closet, and dresses or buys while the closet is open. Tests
 * about saved state reopen the game and finish its start-up before they look again.
 */
#include "closet/ClosetFixture.h"

#include "core/save/PlayerDataFormat.h"
#include "engine/Debug.h"
#include "engine/DesignData.h"
#include "engine/Text.h"
#include "engine/Time.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The tints of a figure's item layer. Checks use them to tell a layer that shows its sprite from
// one that is there but invisible, because the layer object itself is not switched off.
constexpr engine::Color White { 255, 255, 255, 255 };
constexpr engine::Color Transparent { 0, 0, 0, 0 };

// Adds to the shared fixture what these tests alone need: reading the save back from disk,
// altering the design data, and finding kept files and warnings.
class Closet : public ClosetFixture {
protected:
    // Reads the file on disk, not the record in memory, so a test can tell a change that was made
    // from one that was written. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    PlayerData SavedRecord()
    {
        std::ifstream in(folder / "player.SaveGameFile", std::ios::binary);
        std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        auto read = PlayerDataFormat::Deserialize(bytes);
        EXPECT_TRUE(read.has_value()) << read.error().ToString();
        return read.value();
    }
    // The catalogue's sprite for an item. The fixture's Worn(member) is something else, the item
    // numbers a member wears; this overload would hide it without the using line below.
    const Sprite& Worn(int cat, int n) { return closet()->categories[static_cast<std::size_t>(cat)].itemSprites[static_cast<std::size_t>(n)]; }
    using ClosetFixture::Worn;

    // The shipped design data with category c's list cut to its first counts[c]
    // items (-1 leaves it whole), as an update that drops items would ship it.
    std::string DesignWithCategories(const std::array<int, 4>& counts)
    {
        // The copy sits in the test's own folder, so the shipped data stays as it is. It is made
        // without an overwrite option and would throw on files already there, so call this once
        // per folder.
        const auto copy = folder / "design";
        std::filesystem::copy(MS_DATA_DIR, copy, std::filesystem::copy_options::recursive);
        nlohmann::json root;
        std::string error;
        EXPECT_TRUE(engine::DesignData::ReadFile((copy / "closet.json").string(), root, error)) << error;
        // Cutting to a count drops the highest numbers: a count of 11 keeps items 0 to 10, so item
        // 11 is the first to go. A count above the list's length would pad it with nulls.
        for (std::size_t c = 0; c < counts.size(); ++c)
            if (counts[c] >= 0)
                root["categories"][c]["items"].get_ref<nlohmann::json::array_t&>().resize(static_cast<std::size_t>(counts[c]));
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream((copy / "closet.json").string(), std::ios::trunc) << root.dump(1);
        return copy.string();
    }
    // Paths of the damaged-save copies in the folder. The prefix match ignores whatever follows
    // "damaged-", and the order of the result is unspecified.
    std::vector<std::string> KeptAside() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("player.SaveGameFile.damaged-", 0) == 0)
                names.push_back(entry.path().string());
        return names;
    }
    // A warning line that starts with `start`.
    static bool Warned(const std::string& start)
    {
        // Looks at the lines captured since the last ClearCapture, so clear before the step under
        // test or an earlier warning may match.
        for (const auto& line : engine::Debug::Captured())
            if (line.warning && line.text.rfind(start, 0) == 0)
                return true;
        return false;
    }
};

TEST_F(Closet, ANewPlayerOwnsTheStartingItemsAndTheFiguresWearTheirDefaults)
{
    Play();
    // One row per category. Item 0 is in every row, as it stands for the category's default; the
    // back items start with nothing else.
    const std::vector<std::vector<int>> owned = { { 0, 5 }, { 0, 14 }, { 0, 13 }, { 0 } };
    for (int cat = 0; cat < 4; ++cat) {
        EXPECT_EQ(Owned(cat), owned[static_cast<std::size_t>(cat)]);
        for (int n = 0; n < closet()->ItemCount(cat); ++n) {
            // A card shows either the owned outline or the preview button, so both are checked
            // against the same flag with opposite senses.
            const bool isOwned = std::count(owned[cat].begin(), owned[cat].end(), n) > 0;
            EXPECT_EQ(Item(cat, n).ownedOutline->ActiveSelf(), isOwned) << cat << "/" << n;
            EXPECT_EQ(Item(cat, n).previewButton->ActiveSelf(), !isOwned) << cat << "/" << n;
            EXPECT_EQ(Item(cat, n).priceText->text(), std::to_string(closet()->Cost(cat, n)));
        }
    }
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(Worn(m), std::vector<int>({ 0, 0, 0, 0 }));
        auto& figure = Real(m);
        // defaultClothesSprites holds the body at 0 and the four arms after it, so arm 3 is
        // compared with entry 4.
        EXPECT_EQ(figure.categories[2]->sprite, figure.defaultClothesSprites[0]) << "the undressed body of " << m;
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(figure.arms[static_cast<std::size_t>(a)]->sprite, figure.defaultClothesSprites[static_cast<std::size_t>(a) + 1]);
        // Members 0 and 3 have a hat of their own that shows while they wear item 0. For the
        // others item 0 leaves the hat layer transparent.
        const bool defaultHat = m == 0 || m == 3;
        EXPECT_EQ(figure.categories[0]->color, defaultHat ? White : Transparent) << m;
        if (defaultHat) {
            EXPECT_EQ(figure.categories[0]->sprite.emoji, figure.defaultHat.emoji);
        }
        EXPECT_TRUE(figure.hairFront->ActiveSelf());
        for (std::size_t i = 0; i < figure.blursFront.size(); ++i)
            EXPECT_EQ(figure.blursFront[i]->color, figure.defaultColorOfBlurs[i]);
    }
    EXPECT_EQ(Real(0).categories[0]->sortingOrder, -6) << "Peony's own hat sits behind her face";
}

TEST_F(Closet, OpeningStopsGameTimeAndClosingReportsTheVisit)
{
    Play();
    const int member = static_cast<int>(player()->currentSquad);
    OpenCloset();
    scene->Tick();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(player()->Playing());
    EXPECT_EQ(closet()->currentSquad, member);
    EXPECT_TRUE(Preview(member).gameObject().ActiveSelf());
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(Preview(m).gameObject().ActiveSelf(), m == member);
    EXPECT_EQ(Events("engine", "Customization_Screen_Open"), 0) << "reported when the closet closes";
    EXPECT_EQ(Played("advanceButtonTap"), 1);

    // Kept so that the end of the test can show that the tap made while the closet was open did
    // not move the meals on either.
    const int meal = record().mealNumb;
    TapMeal();
    EXPECT_EQ(enemy()->health, enemy()->maxHealth) << "the closet covers the meal";
    CloseCloset();
    scene->Tick();
    EXPECT_FALSE(Screen()->ActiveSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(player()->Playing());
    EXPECT_EQ(Events("engine", "Customization_Screen_Open"), 1);
    EXPECT_EQ(Events("second", "Customization_Screen_Open"), 1);
    EXPECT_EQ(Played("returnButtonTap"), 1);
    EXPECT_EQ(record().mealNumb, meal);
}

TEST_F(Closet, BuyingWithExactlyThePriceWearsTheItemAndLeavesNoJewels)
{
    Play();
    const int member = static_cast<int>(player()->currentSquad);
    const int price = closet()->Cost(0, 1);
    // Give sets the Jewels rather than adding to them: the test later gives the price and then one
    // less, and expects exactly that lower number.
    Give(price - 1);
    OpenCloset();
    // The preview comes first because it is what brings up the card's buy button in place of the
    // preview button.
    Control(0, 1, "PreviewButton");
    EXPECT_EQ(Preview(member).categories[0]->sprite.emoji, Worn(0, 1).emoji) << "the closet figure tries it on";
    // Holds for a member without a hat of their own. Members 0 and 3 show a default hat in White,
    // so this line depends on who is at the table at the start.
    EXPECT_EQ(Real(member).categories[0]->color, Transparent) << "the figure at the table does not";
    Control(0, 1, "BuyButton");
    EXPECT_FALSE(Shows(OnScreen("BuyItemPanel"))) << "one Jewel short: nothing opens";
    EXPECT_EQ(record().jewls, price - 1);

    Give(price);
    Control(0, 1, "BuyButton");
    ASSERT_TRUE(Shows(OnScreen("BuyItemPanel")));
    EXPECT_EQ(closet()->buyItemPanelPriceText->text(), std::to_string(price));
    EXPECT_EQ(closet()->buyItemPanelImage->sprite.emoji, Worn(0, 1).emoji);

    // The confirmation's own BUY checks the Jewels again: spent meanwhile, nothing is bought.
    Give(price - 1);
    Tap(OnScreen("BuyItemPanel/Card/BuyButton"));
    EXPECT_EQ(record().jewls, price - 1);
    EXPECT_EQ(Owned(0), std::vector<int>({ 0, 5 }));
    EXPECT_TRUE(Shows(OnScreen("BuyItemPanel")));
    EXPECT_TRUE(scene->Shows("Not enough Jewels!"));
    Give(price);
    Tap(OnScreen("BuyItemPanel/Card/BuyButton"));
    EXPECT_FALSE(Shows(OnScreen("BuyItemPanel")));
    EXPECT_EQ(record().jewls, 0);
    EXPECT_EQ(ui()->jewlsNumbText->text(), "0");
    EXPECT_EQ(ui()->jewelsNumbCustomizePanel->text(), "0");
    // A bought item goes to the end of the list. The order is that of buying, not of item numbers,
    // and the comparison is sensitive to it.
    EXPECT_EQ(Owned(0), std::vector<int>({ 0, 5, 1 }));
    EXPECT_EQ(Worn(member)[0], 1);
    EXPECT_EQ(Real(member).categories[0]->sprite.emoji, Worn(0, 1).emoji);
    EXPECT_EQ(Real(member).categories[0]->color, White);
    EXPECT_TRUE(Item(0, 1).useButton->ActiveSelf() == false && Item(0, 1).inUseOutline->ActiveSelf());
    EXPECT_EQ(Item(0, 1).squadNameText->text(), "By " + Item(0, 1).squadNames[static_cast<std::size_t>(member)]);
    EXPECT_EQ(Events("engine", "Customization_Items_Bought"), 1);
    EXPECT_EQ(Events("engine", "Jewels_Spent"), 1);
    // Reading the last event works only while the spending is the final thing reported in a
    // purchase. An event added after it would break this line.
    EXPECT_EQ(analytics->events.back().parameters.at("score"), price) << "the second service hears the price";
    EXPECT_EQ(Played("megaMealAvailable"), 1);
    EXPECT_EQ(Played("newOutfitVO" + std::to_string(member)) >= 1, true);

    // It reaches the save file with the next save that writes.
    EXPECT_EQ(SavedRecord().categories[0].itemsOwned, std::vector<int>({ 0, 5 }));
    // Pausing the application makes the game save. The line above shows that the purchase alone
    // had not yet reached the disk.
    player()->OnApplicationPause(true);
    EXPECT_EQ(SavedRecord().categories[0].itemsOwned, std::vector<int>({ 0, 5, 1 }));
    EXPECT_EQ(SavedRecord().charactersCustoms[static_cast<std::size_t>(member)].itemsInUse[0], 1);
}

// Every category: an item another member wears moves to the member being dressed;
// the other falls back to item 0, which any number of members wear at once.
TEST_F(Closet, AnItemIsWornByOneMemberAtATimeButItemZeroByAny)
{
    Play();
    Give(5000);
    OpenCloset();
    for (int cat = 0; cat < 4; ++cat) {
        SCOPED_TRACE("category " + std::to_string(cat));
        // The chosen items must be ones a new player does not own, since they are bought below.
        // Back item 2 would not do for category 3: it is drawn as two halves and leaves the main
        // layer transparent even when worn, so the check that it was taken off would pass
        // regardless.
        const int item = cat == 3 ? 1 : cat == 2 ? 1
                                                 : 2;
        DressMember(1);
        BuyItem(cat, item);
        ASSERT_EQ(Worn(1)[static_cast<std::size_t>(cat)], item);
        DressMember(3);
        // Worn without buying: items are owned per category for the whole squad, so member 3 can
        // take what was bought while member 1 was being dressed.
        Wear(cat, item);
        EXPECT_EQ(Worn(3)[static_cast<std::size_t>(cat)], item);
        EXPECT_EQ(Worn(1)[static_cast<std::size_t>(cat)], 0) << "taken off the first wearer";
        EXPECT_EQ(Item(cat, item).squadNameText->text(), "By " + Item(cat, item).squadNames[3]);
        // Clothes fall back to the undressed body, a visible sprite, while the other categories
        // fall back to an invisible layer. Member 1 suits this check because she has no default
        // hat.
        if (cat == 2)
            EXPECT_EQ(Real(1).categories[2]->sprite, Real(1).defaultClothesSprites[0]);
        else
            EXPECT_EQ(Real(1).categories[static_cast<std::size_t>(cat)]->color, Transparent) << "Topaz wears nothing there";
        int wearers = 0;
        for (int m = 0; m < 5; ++m)
            wearers += Worn(m)[static_cast<std::size_t>(cat)] == item;
        EXPECT_EQ(wearers, 1);

        // Member 3 is the last one wearing anything here, so after this all five share item 0 and
        // nobody is pushed off it.
        Wear(cat, 0);
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(Worn(m)[static_cast<std::size_t>(cat)], 0) << "member " << m;
    }
}

TEST_F(Closet, HatSixHidesTheHairAndAnyOtherHatShowsItAgain)
{
    Play();
    Give(5000);
    OpenCloset();
    const int member = closet()->currentSquad;
    struct Case {
        int hat;
        bool hair;
    };
    // Each hat that shows the hair follows hat 6, so the hair has to come back and not merely
    // stay. The first 6 and the 1 are bought; the second 6 and the 0 are already owned and go
    // through Wear, which covers both ways of putting a hat on.
    for (Case c : { Case { 6, false }, Case { 1, true }, Case { 6, false }, Case { 0, true } }) {
        if (!std::count(Owned(0).begin(), Owned(0).end(), c.hat))
            BuyItem(0, c.hat);
        else
            Wear(0, c.hat);
        // The figure at the table and the one in the closet are dressed separately, so a change to
        // one could leave the other's hair wrong.
        for (auto* figure : { &Real(member), &Preview(member) }) {
            EXPECT_EQ(figure->hairFront->ActiveSelf(), c.hair) << "hat " << c.hat;
            EXPECT_EQ(figure->hairBack->ActiveSelf(), c.hair) << "hat " << c.hat;
        }
    }
}

TEST_F(Closet, BackItemsTwoAndFiveAreDrawnAsTwoHalves)
{
    Play();
    Give(5000);
    OpenCloset();
    const int member = closet()->currentSquad;
    struct Case {
        int item;
        bool halves;
    };
    // Split and whole items alternate, so the halves must be switched off again as well as on.
    // Item 0 after item 5 checks that taking the item off clears them too.
    for (Case c : { Case { 2, true }, Case { 1, false }, Case { 5, true }, Case { 0, false } }) {
        if (!std::count(Owned(3).begin(), Owned(3).end(), c.item))
            BuyItem(3, c.item);
        else
            Wear(3, c.item);
        auto& figure = Real(member);
        EXPECT_EQ(figure.backUnattached->ActiveSelf(), c.halves) << "back item " << c.item;
        // The main layer is White for item 1 alone: items 2 and 5 are shown by the halves instead,
        // and item 0 shows nothing.
        EXPECT_EQ(figure.categories[3]->color, c.halves || c.item == 0 ? Transparent : White) << "back item " << c.item;
        if (c.halves) {
            EXPECT_EQ(figure.backUnattachedLeft->sprite.emoji, Worn(3, c.item).emoji);
            EXPECT_EQ(figure.backUnattachedRight->sprite.emoji, Worn(3, c.item).emoji);
            EXPECT_LT(figure.backUnattachedRight->gameObject().Rect().localScale.x, 0) << "the right half is mirrored";
        }
    }
}

TEST_F(Closet, AccessoriesThreeFiveTwelveAndFourteenAreDrawnBehindTheFace)
{
    Play();
    // Every accessory but 0 and 14 is bought in a single visit, so the sum must cover all their
    // prices together.
    Give(50000);
    OpenCloset();
    const int member = closet()->currentSquad;
    auto& figure = Real(member);
    const SpriteLayer* face = figure.layers->Find("Face")->GetComponent<SpriteLayer>();
    for (int n = 1; n < closet()->ItemCount(1); ++n) {
        if (!std::count(Owned(1).begin(), Owned(1).end(), n))
            BuyItem(1, n);
        else
            Wear(1, n);
        // Order -6 puts the layer behind the face and -2 in front of it. The numbers alone would
        // not notice a change to the face's own order, so the second check compares with the face
        // layer itself.
        const bool behind = n == 3 || n == 5 || n == 12 || n == 14;
        EXPECT_EQ(figure.categories[1]->sortingOrder, behind ? -6 : -2) << "accessory " << n;
        EXPECT_EQ(DrawnUnder(*figure.categories[1], *face), behind) << "accessory " << n;
    }
}

TEST_F(Closet, SteppingThroughTheMembersWrapsAround)
{
    Play();
    struct Case {
        int atTable;
        bool next;
        int expected;
    };
    // The first two cases cross the ends, 4 to 0 and 0 to 4; the other two are plain steps in the
    // middle.
    for (Case c : { Case { 4, true, 0 }, Case { 0, false, 4 }, Case { 2, true, 3 }, Case { 2, false, 1 } }) {
        // ChangeSquadMember counts members from 1 while currentSquad counts from 0, so asking for
        // 5 puts member 4 at the table.
        player()->ChangeSquadMember(c.atTable + 1);
        Seconds(0.6f);
        OpenCloset();
        ASSERT_EQ(closet()->currentSquad, c.atTable);
        Step(c.next);
        EXPECT_EQ(closet()->currentSquad, c.expected);
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(Preview(m).gameObject().ActiveSelf(), m == c.expected);
        EXPECT_EQ(static_cast<int>(player()->currentSquad), c.atTable) << "the member at the table stays";
        CloseCloset();
    }
    // One click for each of the four steps. Changing the member at the table and opening or
    // closing the closet must not add to it.
    EXPECT_EQ(Played("rouleteClick"), 4);
}

TEST_F(Closet, ListsAreSortedByPriceAndTheOwnedOnlyViewShowsOwnedItems)
{
    Play();
    Owned(0).push_back(4); // a withheld item listed as owned stays hidden
    OpenCloset();
    for (int cat = 0; cat < 4; ++cat) {
        int shown = 0;
        float lastX = 0;
        std::vector<std::pair<float, int>> places;
        for (int n = 0; n < closet()->ItemCount(cat); ++n) {
            const bool withheld = closet()->withheldItems[static_cast<std::size_t>(cat)].end()
                != std::find(closet()->withheldItems[static_cast<std::size_t>(cat)].begin(), closet()->withheldItems[static_cast<std::size_t>(cat)].end(), n);
            EXPECT_EQ(Item(cat, n).trans->ActiveSelf(), !withheld) << cat << "/" << n;
            if (withheld)
                continue;
            const auto at = Item(cat, n).trans->Rect().anchoredPosition;
            // Turns a position into a slot number. Columns are 327 apart starting at x 35, and
            // each holds a top card at y 225 and a bottom one at -150. A card at (362, -150) is in
            // column 1, bottom row: 1 * 2 + 1 = slot 3.
            places.push_back({ (at.x - 35) / 327 * 2 + (at.y == 225 ? 0 : 1), closet()->Cost(cat, n) });
            EXPECT_TRUE(at.y == 225 || at.y == -150);
            lastX = std::max(lastX, at.x);
            ++shown;
        }
        // Once sorted by slot, the k-th card must be in slot k. A withheld item that left a hole,
        // or two cards in one place, would show up as a mismatch.
        std::sort(places.begin(), places.end());
        for (std::size_t k = 0; k < places.size(); ++k) {
            EXPECT_FLOAT_EQ(places[k].first, static_cast<float>(k)) << "category " << cat << ": no gaps";
            if (k > 0) {
                EXPECT_LE(places[k - 1].second, places[k].second) << "category " << cat << ": cheapest first";
            }
        }
        // The content ends one column step past the last card's left edge, so a last column at x
        // 362 gives a width of 689. A width left from a longer list would let the player scroll
        // into empty space.
        EXPECT_FLOAT_EQ(closet()->contentTransforms[static_cast<std::size_t>(cat)]->Rect().sizeDelta.x, lastX + 327);
    }

    Tap(closet()->showOwnedItemsBtn);
    EXPECT_TRUE(closet()->hideOwnedItemsBtn->ActiveSelf());
    EXPECT_FALSE(closet()->showOwnedItemsBtn->ActiveSelf());
    struct Case {
        int cat;
        std::vector<std::pair<int, engine::Vector2>> places;
        float width;
    };
    // The owned cards close up into the first slots, one column here, so the width is 35 + 327 =
    // 362. Hat 4 is in the owned list since the start of this test and must still be missing.
    const std::vector<Case> cases = {
        { 0, { { 0, { 35, 225 } }, { 5, { 35, -150 } } }, 362 },
        { 2, { { 0, { 35, 225 } }, { 13, { 35, -150 } } }, 362 },
        { 3, { { 0, { 35, 225 } } }, 362 },
    };
    for (const auto& c : cases) {
        for (int n = 0; n < closet()->ItemCount(c.cat); ++n) {
            auto found = std::find_if(c.places.begin(), c.places.end(), [n](const auto& p) { return p.first == n; });
            EXPECT_EQ(Item(c.cat, n).trans->ActiveSelf(), found != c.places.end()) << c.cat << "/" << n;
            if (found != c.places.end()) {
                EXPECT_FLOAT_EQ(Item(c.cat, n).trans->Rect().anchoredPosition.x, found->second.x);
                EXPECT_FLOAT_EQ(Item(c.cat, n).trans->Rect().anchoredPosition.y, found->second.y);
            }
        }
        EXPECT_FLOAT_EQ(closet()->contentTransforms[static_cast<std::size_t>(c.cat)]->Rect().sizeDelta.x, c.width);
    }
    CloseCloset();
    OpenCloset();
    // Back item 1 is not owned, so seeing it proves that the owned-only filter was dropped on
    // reopening.
    EXPECT_TRUE(Item(3, 1).trans->ActiveSelf()) << "the closet opens on every item";
    EXPECT_FALSE(Item(0, 4).trans->ActiveSelf());
}

TEST_F(Closet, APreviewEndsWhenTheClosetOpensAgain)
{
    Play();
    OpenCloset();
    const int member = closet()->currentSquad;
    Control(3, 1, "PreviewButton");
    EXPECT_EQ(Preview(member).categories[3]->color, White);
    EXPECT_TRUE(Item(3, 1).buyButton->ActiveSelf());
    CloseCloset();
    OpenCloset();
    EXPECT_EQ(Preview(member).categories[3]->color, Transparent) << "the worn item is back on";
    EXPECT_TRUE(Item(3, 1).previewButton->ActiveSelf());
    EXPECT_FALSE(Item(3, 1).buyButton->ActiveSelf());
    // One number per category for what the closet figure has on. Zeros are right here because this
    // member wears item 0 everywhere; the tried-on back item 1 must not linger.
    EXPECT_EQ(closet()->lastItemsInPrewiew, std::vector<int>({ 0, 0, 0, 0 }));
}

TEST_F(Closet, ScrollingAListMovesItsShadows)
{
    Play();
    OpenCloset();
    Tab(1);
    // The left shadow is on while there is more of the list to scroll to, and the right one once
    // the list has left its start.
    EXPECT_TRUE(closet()->leftShadowScroll->ActiveSelf()) << "at the start of the list";
    EXPECT_FALSE(closet()->rightShadowScroll->ActiveSelf());
    ScrollTo(1, closet()->ItemCount(1) - 1);
    const float p = closet()->scrollRects[1]->horizontalNormalizedPosition();
    // Bringing the last item number into view need not reach the very end, as the list is sorted
    // by price. The expected state is therefore worked out from the actual position: off at 1.0,
    // still on at 0.95.
    EXPECT_EQ(closet()->leftShadowScroll->ActiveSelf(), p < 0.99f);
    EXPECT_TRUE(closet()->rightShadowScroll->ActiveSelf());
    // Tab 4 is not one of the four item lists, so neither shadow has anything to mark.
    Tab(4);
    EXPECT_FALSE(closet()->leftShadowScroll->ActiveSelf());
    EXPECT_FALSE(closet()->rightShadowScroll->ActiveSelf());
    EXPECT_TRUE(closet()->panels[4]->ActiveSelf());
    EXPECT_FALSE(closet()->panels[1]->ActiveSelf());
    EXPECT_EQ(Played("bottomMenuOpening"), 2);
}

TEST_F(Closet, WhatTheMembersWearIsRestoredAtEveryStart)
{
    Play();
    Give(5000);
    OpenCloset();
    // Hat 6, back item 2 and accessory 3 each have a drawing rule of their own (hidden hair, two
    // halves, behind the face), so the restart must apply those rules again and not just set
    // sprites.
    DressMember(0);
    BuyItem(0, 6);
    BuyItem(2, 5);
    DressMember(4);
    BuyItem(3, 2);
    BuyItem(1, 3);
    CloseCloset();
    Reopen();
    FinishStartUp();
    EXPECT_EQ(Worn(0), std::vector<int>({ 6, 0, 5, 0 }));
    EXPECT_EQ(Worn(4), std::vector<int>({ 0, 3, 0, 2 }));
    EXPECT_EQ(Real(0).categories[0]->sprite.emoji, Worn(0, 6).emoji);
    EXPECT_FALSE(Real(0).hairFront->ActiveSelf());
    EXPECT_EQ(Real(0).categories[2]->sprite.emoji, Worn(2, 5).emoji);
    // The blur colours are indexed by clothes number, so outfit 5 gives the figure entry 5.
    EXPECT_EQ(Real(0).blursFront[0]->color, closet()->colorsOfBlursFront[5]);
    EXPECT_TRUE(Real(4).backUnattached->ActiveSelf());
    EXPECT_EQ(Real(4).categories[1]->sortingOrder, -6);
    EXPECT_TRUE(Item(0, 6).inUseOutline->ActiveSelf());
    EXPECT_EQ(Item(0, 6).squadNameText->text(), "By " + Item(0, 6).squadNames[0]);
    EXPECT_TRUE(Item(2, 5).ownedOutline->ActiveSelf());
}

// The save owner keeps item numbers in a sane range; what the catalogue has is the
// closet's to check. Its repairs keep the file as it was aside, as the save owner's do.
TEST_F(Closet, ASaveThatDoesNotFitTheCatalogueIsRepairedWithWarningsAndTheFileKept)
{
    Begin();
    Owned(1).push_back(900);
    // Item 1 is made owned, so the one thing wrong with it is that members 1 and 2 both wear it.
    // The lower member keeps it and the later one falls back to item 0.
    Owned(3) = { 0, 1 };
    Worn(0)[1] = 900;
    Worn(1)[3] = 1;
    Worn(2)[3] = 1;
    record().discountPercent = 60;
    // Drops the lines from the first start, so that the warnings checked below come from loading
    // the altered save.
    engine::Debug::ClearCapture();
    Reopen();
    FinishStartUp();
    EXPECT_EQ(Owned(1), std::vector<int>({ 0, 14, 900 })) << "an item this closet lacks stays owned";
    EXPECT_EQ(Worn(0)[1], 900) << "and worn, unseen";
    EXPECT_EQ(Worn(1)[3], 1);
    EXPECT_EQ(Worn(2)[3], 0) << "one wearer only";
    EXPECT_NE(record().discountPercent, 60);
    EXPECT_EQ(record().lastTimePromotionCreated, Now()) << "a new bundle";

    const auto aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u) << "the file as it was, kept once for both repairs";
    std::ifstream in(aside[0], std::ios::binary);
    auto kept = PlayerDataFormat::Deserialize(std::vector<std::uint8_t> { std::istreambuf_iterator<char>(in), {} });
    ASSERT_TRUE(kept.has_value()) << kept.error().ToString();
    // The kept copy must hold the values from before the repairs: the second wearer still has item
    // 1 and the discount is still 60.
    EXPECT_EQ(kept.value().charactersCustoms[2].itemsInUse[3], 1);
    EXPECT_EQ(kept.value().discountPercent, 60);
    // Appending an empty name gives the folder a trailing separator, and the text adds another, so
    // the expected path has a double slash as in the warning itself. It stops before the part of
    // the file name that varies.
    const std::string where = " (the file as it was is kept as " + (folder / "").string() + "/player.SaveGameFile.damaged-";
    for (const char* repair : { "charactersCustoms[2].itemsInUse[3] = 1 is worn by another member; item 0 is worn instead",
             "the stored promotion bundle does not fit the closet; a new one is made" })
        EXPECT_TRUE(Warned("CustomizationScript: " + std::string(repair) + where)) << repair;
    EXPECT_FALSE(Warned("CustomizationScript: categories[1].itemsOwned")) << "keeping an item is no repair";

    // What is written back is the repaired record, and it is written at once.
    EXPECT_EQ(SavedRecord().charactersCustoms[2].itemsInUse[3], 0);
    EXPECT_EQ(SavedRecord().categories[1].itemsOwned, std::vector<int>({ 0, 14, 900 }));
    // A later, ordinary save must keep item 900 as well, not just the one written by the repair.
    player()->OnApplicationPause(true);
    EXPECT_EQ(SavedRecord().categories[1].itemsOwned, std::vector<int>({ 0, 14, 900 }));
}

// An update whose closet no longer lists items the player bought keeps them owned
// and worn in the record, unseen (the figures wear the category's default), and
// writes nothing lost back: the update that lists them again dresses the members
// as before.
TEST_F(Closet, ItemsAnUpdateDropsStayTheirOwnersAndComeBackWithTheNextUpdate)
{
    Play();
    // Member 0's own hat and member 4's empty back are noted before anything is bought. They are
    // what the figures must fall back to when their items vanish from the catalogue.
    const Sprite undressedHat = Real(0).categories[0]->sprite;
    const engine::Color undressedHatColor = Real(0).categories[0]->color;
    const Sprite undressedBack = Real(4).categories[3]->sprite;
    const engine::Color undressedBackColor = Real(4).categories[3]->color;
    Give(1000);
    OpenCloset();
    DressMember(0);
    BuyItem(0, 11);
    DressMember(4);
    BuyItem(3, 9);
    CloseCloset();
    ASSERT_EQ(Worn(0)[0], 11);
    ASSERT_EQ(Worn(4)[3], 9);

    // Hats are cut to 0 to 10 and back items to 0 to 8, which drops exactly the two items just
    // bought, 11 and 9. The other two categories stay whole. The new path takes effect with the
    // Reopen below.
    design = DesignWithCategories({ 11, -1, -1, 9 });
    engine::Debug::ClearCapture();
    Reopen();
    FinishStartUp();
    ASSERT_EQ(closet()->ItemCount(0), 11);
    ASSERT_EQ(closet()->ItemCount(3), 9);
    EXPECT_EQ(Owned(0), std::vector<int>({ 0, 5, 11 }));
    EXPECT_EQ(Owned(3), std::vector<int>({ 0, 9 }));
    EXPECT_EQ(Worn(0)[0], 11);
    EXPECT_EQ(Worn(4)[3], 9);
    EXPECT_EQ(Real(0).categories[0]->sprite, undressedHat);
    EXPECT_EQ(Real(0).categories[0]->color, undressedHatColor);
    EXPECT_EQ(Real(4).categories[3]->sprite, undressedBack);
    EXPECT_EQ(Real(4).categories[3]->color, undressedBackColor);
    // Items missing from the catalogue are a normal state after an update, so loading must not
    // warn about them as it does for a real repair.
    for (const auto& line : engine::Debug::Captured())
        EXPECT_FALSE(line.warning && (line.text.find("itemsOwned") != std::string::npos || line.text.find("itemsInUse") != std::string::npos))
            << line.text;
    // In the closet too: no card for it, and the member being dressed wears the default.
    OpenCloset();
    DressMember(0);
    EXPECT_EQ(Preview(0).categories[0]->sprite, undressedHat);
    Tap(closet()->showOwnedItemsBtn);
    std::vector<int> shown;
    for (int n = 0; n < closet()->ItemCount(0); ++n)
        if (Item(0, n).trans->ActiveSelf())
            shown.push_back(n);
    // The record still owns 0, 5 and 11. Hat 11 has no card in this catalogue, so the view shows
    // two of the three.
    EXPECT_EQ(shown, std::vector<int>({ 0, 5 })) << "the owned hats this closet has";
    Tap(closet()->hideOwnedItemsBtn);
    CloseCloset();
    // This save is made while the shorter catalogue is loaded, the moment at which the dropped
    // items could be lost for good.
    player()->OnApplicationPause(true);
    EXPECT_EQ(SavedRecord().categories[0].itemsOwned, std::vector<int>({ 0, 5, 11 }));
    EXPECT_EQ(SavedRecord().charactersCustoms[4].itemsInUse[3], 9);

    // With the full catalogue back, the numbers kept in the record find their items again, without
    // buying or dressing anew.
    design = MS_DATA_DIR;
    Reopen();
    FinishStartUp();
    EXPECT_EQ(Real(0).categories[0]->sprite.emoji, Worn(0, 11).emoji);
    EXPECT_EQ(Real(4).categories[3]->sprite.emoji, Worn(3, 9).emoji);
    EXPECT_TRUE(Item(0, 11).inUseOutline->ActiveSelf());
    EXPECT_EQ(Item(3, 9).squadNameText->text(), "By " + Item(3, 9).squadNames[4]);
}

// Operations called before the closet has its record report what is missing and do nothing.
TEST_F(Closet, MissingReferencesAreReportedInTheirOwnWords)
{
    // The scene is built by hand and the usual start-up is skipped, so the closet exists but has
    // no record to work on.
    scene = std::make_unique<engine::TestScene>();
    GameScene::Build({ folder.string(), MS_DATA_DIR });
    ASSERT_NE(closet(), nullptr);
    struct Case {
        const char* operation;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // Each operation reports all its missing references in turn instead of stopping at the first.
    // The lists are compared whole, so the number, order and wording of the warnings all matter;
    // those of SetItemsOwned carry no operation name.
    const std::vector<Case> cases = {
        { "SetItemsOwned", [this] { closet()->SetItemsOwned(); }, { "saveManager is null", "saveManager.State.categories is null" } },
        { "ShowOwnedItems", [this] { closet()->ShowOwnedItems(true); }, { "ShowOwnedItems saveManager is null", "ShowOwnedItems saveManager.State.categories is null" } },
        { "ChangePreviewedItems", [this] { closet()->ChangePreviewedItems(0, 1); },
            { "ChangePreviewedItems saveManager is null", "ChangePreviewedItems saveManager.State.charactersCustoms is null", "ChangePreviewedItems lastItemsInPrewiew is null" } },
        { "ChangeCurrentSquad", [this] { closet()->ChangeCurrentSquad(true); },
            { "ChangeCurrentSquad saveManager is null", "ChangeCurrentSquad previousCharInUseItem is null",
                "ChangeCurrentSquad saveManager.State.charactersCustoms is null", "ChangeCurrentSquad lastItemsInPrewiew is null" } },
    };
    for (const auto& c : cases) {
        closet()->saveManager = nullptr;
        engine::Debug::ClearCapture();
        c.call();
        std::vector<std::string> warnings;
        for (const auto& line : engine::Debug::Captured())
            if (line.warning)
                warnings.push_back(line.text);
        EXPECT_EQ(warnings, c.lines) << c.operation;
    }
    EXPECT_EQ(closet()->currentSquad, 0) << "nothing moved";
}

} // namespace

// A player who scrolled far along the hats and then asks for the owned ones only
// must see them, not the empty end of the longer list.
TEST_F(Closet, TheOwnedOnlyViewAfterScrollingShowsTheOwnedItems)
{
    Play();
    OpenCloset();
    Tab(0);
    auto& view = closet()->scrollRects[0]->gameObject();
    // The view's frame is measured before scrolling. It stays put while the content moves behind
    // it, so it serves for the comparison at the end.
    const auto shown = view.Rect().WorldRect();
    scene->Wheel({ shown.x + shown.width / 2, shown.y + shown.height / 2 }, { 0, -10 });
    // Without this the test could pass with the list still at its start, where the owned cards are
    // in view anyway.
    ASSERT_GT(closet()->scrollRects[0]->horizontalNormalizedPosition(), 0.5f) << "the wheel scrolled the hats along";
    Tap(closet()->showOwnedItemsBtn);
    // Comparing left and right edges is enough, since the list scrolls sideways. If the old scroll
    // offset survived the switch to the short list, the cards would lie left of the view.
    for (int n : Owned(0)) {
        const auto card = Item(0, n).trans->Rect().WorldRect();
        EXPECT_GE(card.x, shown.x) << "owned hat " << n;
        EXPECT_LE(card.x + card.width, shown.x + shown.width) << "owned hat " << n;
    }
}
