/*
 * Exercises the closet's three-item bundle: how its discount and price are worked out, what it
 * offers, what buying it changes and when it is replaced. The pricing test calls static functions
 * directly. The others start the game with Play, act through taps or by restarting after a set
 * time, and compare the saved record with what the closet shows. Each Reopen is followed by
 * FinishStartUp before the bundle is looked at again.
 */
#include "closet/ClosetFixture.h"
#include "closet/SpriteLayer.h"

#include "engine/Text.h"

namespace {

// In engine ticks, the unit Reopen is given; 24 * 60 of these make the day a bundle lasts.
constexpr std::int64_t Minute = 60 * engine::DateTime::TicksPerSecond;

// An offer is a list of three item indexes whose position is the category: entry 0 belongs to
// category 0, and so on up to 2.
class Bundle : public ClosetFixture {
protected:
    // Returns a copy, so a test can hold on to one offer and compare it with the list after a
    // purchase or a restart.
    std::vector<int> Selected() { return record().promoBudleItemsSelected; }
    // The full price of the offer, before the discount.
    int Sum()
    {
        int sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += closet()->Cost(i, Selected()[static_cast<std::size_t>(i)]);
        return sum;
    }
    // Reads like "23 : 59 : 58". The fields are padded to two digits, so comparing two of these as
    // strings also orders them by time, which the tests rely on.
    std::string Countdown() { return closet()->promoBundleTimeLeft->text(); }
    // Tab 4 is the bundle's page. The first tap only opens the confirmation panel and the tap on
    // its BuyButton pays, so the player must already hold the price or the assertion between them
    // fails.
    void BuyBundle()
    {
        OpenCloset();
        Tab(4);
        Tap(closet()->buyPromoBtn);
        ASSERT_TRUE(Shows(closet()->buyPromoPanel));
        Tap(OnScreen("BuyPromoPanel/Card/BuyButton"));
    }
};

TEST(BundlePrice, TheDiscountDrawAndTheTruncatedPrice)
{
    // The values sit on the edges of each range: 89 is the last to give 15, 90 and 98 bound the
    // 20s, and 99 gives 25.
    const std::vector<std::pair<int, int>> draws = { { 0, 15 }, { 45, 15 }, { 89, 15 }, { 90, 20 }, { 98, 20 }, { 99, 25 } };
    for (auto [r, percent] : draws)
        EXPECT_EQ(CustomizationScript::DiscountFor(r), percent) << "r = " << r;
    struct Case {
        int sum, percent, price;
    };
    // The discount is what gets cut to a whole number, not the price: 15% of 333 is 49.95, so 49
    // comes off and 284 remains, where cutting the price would give 283. For the same reason 25%
    // of 1 takes nothing off.
    for (Case c : { Case { 1000, 15, 850 }, Case { 333, 15, 284 }, Case { 333, 20, 267 }, Case { 333, 25, 250 }, Case { 1, 25, 1 }, Case { 0, 15, 0 } })
        EXPECT_EQ(CustomizationScript::BundlePrice(c.sum, c.percent), c.price) << c.sum << " at " << c.percent << "%";
}

TEST_F(Bundle, ANewPlayerIsOfferedThreeItemsNotOwnedForADay)
{
    Play();
    const auto selected = Selected();
    ASSERT_EQ(selected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const int n = selected[static_cast<std::size_t>(i)];
        // Owned returns a reference, so both iterators belong to the same list.
        EXPECT_EQ(std::count(Owned(i).begin(), Owned(i).end(), n), 0) << "category " << i;
        EXPECT_FALSE(closet()->withheldItems[static_cast<std::size_t>(i)].end()
            != std::find(closet()->withheldItems[static_cast<std::size_t>(i)].begin(), closet()->withheldItems[static_cast<std::size_t>(i)].end(), n));
    }
    const int percent = record().discountPercent;
    EXPECT_TRUE(percent == 15 || percent == 20 || percent == 25) << percent;
    // Worked out again from the items' costs and the recorded percent, so a stored price that does
    // not match the offer is caught.
    EXPECT_EQ(record().promoBundlePrice, CustomizationScript::BundlePrice(Sum(), percent));
    EXPECT_EQ(closet()->oldPricePromoText->text(), std::to_string(Sum()));
    EXPECT_EQ(closet()->newPricePromoText->text(), std::to_string(record().promoBundlePrice));
    EXPECT_EQ(closet()->discountPecentText->text(), std::to_string(percent));
    // Shirts have a separate list of bundle pictures, while the hat below uses the same sprite
    // list as its card.
    EXPECT_EQ(closet()->promoBundleImages[2]->sprite.emoji, closet()->shirtsPromoSprites[static_cast<std::size_t>(selected[2])].emoji)
        << "the shirt shows its own picture";
    EXPECT_EQ(closet()->promoBundleImages[0]->sprite.emoji, closet()->categories[0].itemSprites[static_cast<std::size_t>(selected[0])].emoji);
    EXPECT_EQ(closet()->promoNextInText->text(), "Over in");
    EXPECT_TRUE(closet()->buyPromoBtn->ActiveSelf());
    EXPECT_FALSE(closet()->soldPromoBckgr->ActiveSelf());

    // The countdown ticks each real second, with game time stopped in the closet.
    OpenCloset();
    Tab(4);
    const std::string before = Countdown();
    // Slightly more than two seconds, so at least two whole seconds have turned over wherever the
    // countdown stood.
    Seconds(2.05f);
    EXPECT_NE(Countdown(), before);
    EXPECT_LT(Countdown(), before);
    EXPECT_TRUE(scene->Shows(Countdown()));
}

TEST_F(Bundle, TooFewJewelsOpenNothingAndBuyingMarksTheBundleSold)
{
    Play();
    const auto selected = Selected();
    const int price = record().promoBundlePrice;
    const auto wornBefore = record().charactersCustoms;
    // One jewel short, so the tap must not even open the confirmation panel.
    Give(price - 1);
    OpenCloset();
    Tab(4);
    Tap(closet()->buyPromoBtn);
    EXPECT_FALSE(Shows(closet()->buyPromoPanel));
    CloseCloset();

    Give(price);
    BuyBundle();
    EXPECT_FALSE(Shows(closet()->buyPromoPanel));
    EXPECT_EQ(record().jewls, 0);
    EXPECT_TRUE(record().promotionBought);
    for (int i = 0; i < 3; ++i) {
        // Bought items are appended, so the last entry of each category is the one the bundle
        // added.
        EXPECT_EQ(Owned(i).back(), selected[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(Item(i, selected[static_cast<std::size_t>(i)]).useButton->ActiveSelf()) << "owned, ready to wear";
    }
    EXPECT_EQ(record().charactersCustoms, wornBefore) << "nothing is put on";
    EXPECT_TRUE(closet()->soldPromoBckgr->ActiveSelf());
    EXPECT_FALSE(closet()->buyPromoBtn->ActiveSelf());
    EXPECT_FALSE(closet()->discountPercentBckgr->ActiveSelf());
    EXPECT_EQ(closet()->promoNextInText->text(), "Next in");
    EXPECT_EQ(closet()->promoTimeLeftBckr->Rect().anchoredPosition.y, 60);
    EXPECT_EQ(closet()->promoBundleImages[1]->color, (engine::Color { 102, 102, 102, 255 }));
    EXPECT_EQ(closet()->promoBackgroundImage->sprite, closet()->promoBoughtSprite);
    EXPECT_EQ(ui()->jewelsNumbCustomizePanel->text(), "0");
    EXPECT_EQ(Events("engine", "Daily_Promo_Bought"), 1);
    // A bundle is reported by its own event and must not be counted as an ordinary spend too.
    EXPECT_EQ(Events("engine", "Jewels_Spent"), 0);
    EXPECT_EQ(Played("newPetVO" + std::to_string(static_cast<int>(player()->currentSquad))), 1);

    // Bought once: a second tap on the confirmation's BUY (two quick taps), or a new
    // player's worth of Jewels, buys nothing more.
    Give(10 * price);
    const auto owned = record().categories;
    // Taps the button's position rather than using the fixture's Tap, which would fail because the
    // panel is already closed. The two direct calls after it try both purchase steps without the
    // screen's help.
    scene->Tap(OnScreen("BuyPromoPanel/Card/BuyButton")->Rect().WorldRect().center());
    closet()->TryToBuyPromoBundle();
    closet()->BuyPromoBundle();
    scene->Tick();
    EXPECT_EQ(record().jewls, 10 * price);
    EXPECT_EQ(record().categories, owned);
    EXPECT_FALSE(Shows(closet()->buyPromoPanel));
    EXPECT_EQ(Events("engine", "Daily_Promo_Bought"), 1);
    Give(0);

    // Sold stays sold through a restart within the day.
    CloseCloset();
    Reopen(Minute);
    FinishStartUp();
    EXPECT_EQ(Selected(), selected);
    EXPECT_TRUE(closet()->soldPromoBckgr->ActiveSelf());
    EXPECT_EQ(closet()->promoNextInText->text(), "Next in");
}

TEST_F(Bundle, ABundleItemBoughtOnItsOwnIsOwnedTwiceAndTheFullPriceIsTaken)
{
    Play();
    const int hat = Selected()[0];
    const int price = record().promoBundlePrice;
    // Pays for the hat alone and then the whole bundle. Ending at 0 proves that the bundle's price
    // did not drop for an item already owned.
    Give(closet()->Cost(0, hat) + price);
    OpenCloset();
    BuyItem(0, hat);
    CloseCloset();
    BuyBundle();
    // The owned list can hold the same index twice, so its length is not a count of different
    // items.
    EXPECT_EQ(std::count(Owned(0).begin(), Owned(0).end(), hat), 2);
    EXPECT_EQ(record().jewls, 0);
}

TEST_F(Bundle, ADayOldBundleIsReplacedAtStartUpAndOneAMinuteShortRunsOut)
{
    Play();
    const auto made = record().lastTimePromotionCreated;
    // 23 h 59 min after it was made, then a full day after the new one.
    Reopen(24 * 60 * Minute - Minute);
    FinishStartUp();
    EXPECT_EQ(record().lastTimePromotionCreated, made) << "not yet a day old";
    // Sixty seconds remain at the restart; the lower bound leaves up to five of them for start-up.
    EXPECT_LE(Countdown(), "00 : 01 : 00");
    EXPECT_GE(Countdown(), "00 : 00 : 55");
    // One second more than can be left, so the countdown is sure to run out while the game is
    // open.
    Seconds(61);
    EXPECT_EQ(record().lastTimePromotionCreated, Now()) << "the countdown's end makes a new bundle";
    EXPECT_FALSE(record().promotionBought);
    EXPECT_GE(Countdown(), "23 : 59 : 58") << "a whole day again";

    const auto second = record().lastTimePromotionCreated;
    Reopen(24 * 60 * Minute);
    FinishStartUp();
    EXPECT_EQ(record().lastTimePromotionCreated, Now()) << "a day old at start-up: replaced at once";
    EXPECT_NE(record().lastTimePromotionCreated, second);
    EXPECT_GE(Countdown(), "23 : 59 : 50");
}

TEST_F(Bundle, WithNothingLeftToOfferTheTimeIsRenewedAndTheOldBundleStays)
{
    Play();
    const auto selected = Selected();
    // Owning everything in one category is enough to stop a new bundle, although the hat and shirt
    // on offer are still not owned.
    Owned(1).clear();
    for (int n = 0; n < closet()->ItemCount(1); ++n)
        Owned(1).push_back(n);
    // A new bundle sets this back to false, so finding it still true later shows that the old one
    // was kept.
    record().promotionBought = true;
    Reopen(25 * 60 * Minute);
    FinishStartUp();
    EXPECT_EQ(record().lastTimePromotionCreated, Now());
    EXPECT_EQ(Selected(), selected);
    EXPECT_TRUE(record().promotionBought);
    const std::string shown = Countdown();
    Seconds(3);
    EXPECT_EQ(Countdown(), shown) << "no countdown runs";
}

// A shirt looks the same in its list, in the day's bundle and in the panel that
// buys it: the bundle's picture of each shirt is the one its card shows.
TEST_F(Bundle, EveryShirtLooksTheSameInItsListAndInTheBundle)
{
    Play();
    OpenCloset();
    constexpr int Shirts = 2;
    const int count = closet()->ItemCount(Shirts);
    ASSERT_GT(count, 5);
    int compared = 0;
    // Compares by item index: entry n of the bundle's pictures must match the Picture on the card
    // of shirt n.
    for (int n = 0; n < count; ++n) {
        auto* card = closet()->ItemButton(Shirts, n);
        ASSERT_NE(card, nullptr);
        auto* picture = card->trans->Find("Picture");
        ASSERT_NE(picture, nullptr);
        const std::string grid = picture->GetComponent<SpriteLayer>()->sprite.emoji;
        if (closet()->categories[Shirts].itemSprites[static_cast<std::size_t>(n)].emoji.empty())
            continue; // "Nothing", which no bundle offers, has no picture of its own
        EXPECT_EQ(closet()->shirtsPromoSprites[static_cast<std::size_t>(n)].emoji, grid) << "shirt " << n;
        ++compared;
    }
    // Keeps the test from passing because nearly every shirt was skipped.
    EXPECT_GT(compared, 5);
    // And on the bundle's page, the shirt offered today.
    Tab(4);
    const int offered = Selected()[Shirts];
    const std::string grid = closet()->ItemButton(Shirts, offered)->trans->Find("Picture")->GetComponent<SpriteLayer>()->sprite.emoji;
    if (!grid.empty()) {
        EXPECT_EQ(closet()->promoBundleImages[Shirts]->sprite.emoji, grid);
    }
}

} // namespace
