// CustomizationScript's daily promotion bundle: three items not owned yet, one hat,
// one accessory and one shirt, at a discount for a day.
#include "closet/CustomizationScript.h"

#include "closet/CustomizeItemScript.h"
#include "closet/SpriteLayer.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Random.h"
#include "engine/Required.h"
#include "engine/Text.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using engine::NullSafe::SetActive;

// Also the length of promoBundleImages and promoBuyPanelImages, which the loops below index up to
// this count, so the three must change together.
constexpr int BundleSize = 3; // categories 0, 1 and 2
constexpr int SecondsPerDay = 86400;

void SetNumber(engine::Text* text, int value)
{
    if (text)
        text->SetText(std::to_string(value));
}

// Offset and scale are reset on the layer's own copy, so the catalogue's sprite keeps its values.
void ShowPicture(SpriteLayer* image, const Sprite& sprite)
{
    if (!image)
        return;
    image->sprite = sprite;
    image->sprite.offset = {};
    image->sprite.scale = 1;
}

} // namespace

// Draws a discount and one item per category into the record, then shows them. It is also the end
// of each countdown, and through SetPromoBundle it starts the next one.
void CustomizationScript::CreatePromoBundle()
{
    if (!saveManager)
        return;
    auto& record = saveManager->State();
    record.lastTimePromotionCreated = engine::Clock::Now();
    // The size test comes first because the loop indexes the record's categories; the loop stops
    // at the first category that is fully owned.
    bool roomInEveryCategory = static_cast<int>(record.categories.size()) >= BundleSize;
    for (int c = 0; c < BundleSize && roomInEveryCategory; ++c)
        roomInEveryCategory = static_cast<int>(record.categories[static_cast<std::size_t>(c)].itemsOwned.size()) < ItemCount(c);
    if (roomInEveryCategory) {
        // The upper end is exclusive, so r runs from 0 to 99: 90 draws in 100 give 15 percent, 9
        // give 20 and 1 gives 25.
        const int r = engine::Random::Range(0, 100);
        record.discountPercent = DiscountFor(r);
        std::array<std::vector<int>, BundleSize> candidates;
        bool none = false;
        // Withheld items make this second test necessary: with 10 items, 8 owned and the other 2
        // withheld, the count above still finds room, yet there is no candidate.
        for (int c = 0; c < BundleSize; ++c) {
            const auto& owned = record.categories[static_cast<std::size_t>(c)].itemsOwned;
            const auto& withheld = withheldItems[static_cast<std::size_t>(c)];
            for (int n = 0; n < ItemCount(c); ++n)
                if (std::find(withheld.begin(), withheld.end(), n) == withheld.end() && std::find(owned.begin(), owned.end(), n) == owned.end())
                    candidates[static_cast<std::size_t>(c)].push_back(n);
            none = none || candidates[static_cast<std::size_t>(c)].empty();
        }
        // Each list must have an entry here, since the draw below indexes it with a number from 0
        // to size - 1.
        if (!none) {
            record.promoBudleItemsSelected.resize(BundleSize, 0);
            for (int c = 0; c < BundleSize; ++c) {
                const auto& list = candidates[static_cast<std::size_t>(c)];
                record.promoBudleItemsSelected[static_cast<std::size_t>(c)] = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
            }
            record.promotionBought = false;
            PromoBundleBought(false);
            SetPromoBundle();
        }
    }
    // Saved even when no bundle was drawn, so the new creation time is kept.
    saveManager->SaveGame(false);
}

// Shows the bundle in the record and works out its price from the catalogue's current costs. The
// price is stored in the record because both purchase steps read it from there.
void CustomizationScript::SetPromoBundle()
{
    if (!saveManager)
        return;
    auto& record = saveManager->State();
    record.promoBudleItemsSelected.resize(BundleSize, 0);
    int sum = 0;
    for (int i = 0; i < BundleSize; ++i) {
        const int item = record.promoBudleItemsSelected[static_cast<std::size_t>(i)];
        ShowPicture(promoBundleImages[static_cast<std::size_t>(i)], PanelPicture(i, item));
        sum += Cost(i, item);
    }
    SetNumber(oldPricePromoText, sum);
    SetNumber(discountPecentText, record.discountPercent);
    // The discount is rounded down to whole Jewels: 15 percent of 250 is 37, so the price is 213.
    const int price = BundlePrice(sum, record.discountPercent);
    record.promoBundlePrice = price;
    SetNumber(newPricePromoText, price);
    // A creation time ahead of the clock (the clock was set back) still leaves at most a day.
    const long long elapsed = engine::Clock::Now().SecondsSince(record.lastTimePromotionCreated);
    // With 80000 seconds elapsed, 6400 are left. With 90000 elapsed the result is -3600, which is
    // raised to 0 below, and the countdown then goes straight to a new bundle.
    const long long sec = std::min<long long>(SecondsPerDay, SecondsPerDay - elapsed);
    gameObject().StartSequence(PromoPanelCountdown(static_cast<int>(std::max<long long>(sec, 0))));
}

// The clamps keep each number to two digits, so the text is 12 characters and its terminator,
// within the 16 allowed. 1, 5 and 9 give "01 : 05 : 09".
void CustomizationScript::FormatCountdown(int hours, int minutes, int seconds, char* out)
{
    std::snprintf(out, 16, "%02d : %02d : %02d", std::clamp(hours, 0, 99), std::clamp(minutes, 0, 59), std::clamp(seconds, 0, 59));
}

// Splits the seconds once, then counts down in real time: 6400 becomes 1 hour, 46 minutes and 40
// seconds.
engine::Task CustomizationScript::PromoPanelCountdown(int sec)
{
    int minutes = sec / 60;
    int seconds = sec - 60 * minutes;
    int hours = minutes / 60;
    minutes -= 60 * hours;
    // Zero is not displayed: after "00 : 00 : 01" the loop ends and the next bundle is made.
    while (hours > 0 || minutes > 0 || seconds > 0) {
        FormatCountdown(hours, minutes, seconds, m_countdownText);
        if (promoBundleTimeLeft)
            promoBundleTimeLeft->SetText(m_countdownText);
        co_await engine::WaitRealSeconds(1);
        seconds -= 1;
        // Borrows from the larger unit: one second after 01 : 00 : 00 comes 00 : 59 : 59.
        if (seconds < 0) {
            seconds = 59;
            minutes -= 1;
            if (minutes < 0) {
                minutes = 59;
                hours -= 1;
            }
        }
    }
    CreatePromoBundle();
}

// Changes the look only; the callers set promotionBought in the record themselves.
void CustomizationScript::PromoBundleBought(bool bought)
{
    SetActive(soldPromoBckgr, bought);
    SetActive(discountPercentBckgr, !bought);
    SetActive(buyPromoBtn, !bought);
    if (promoTimeLeftBckr)
        promoTimeLeftBckr->Rect().anchoredPosition = { 0, bought ? 60.0f : 95.0f };
    if (promoNextInText)
        promoNextInText->SetText(bought ? "Next in" : "Over in");
    if (promoBackgroundImage)
        promoBackgroundImage->sprite = bought ? promoBoughtSprite : promoBckgrSprite;
    const engine::Color tint = bought ? engine::Color { 102, 102, 102, 255 } : engine::Color { 255, 255, 255, 255 };
    for (auto* image : promoBundleImages)
        if (image)
            image->color = tint;
}

// Charges nothing: it only decides between the confirmation and the answer for too few Jewels.
void CustomizationScript::TryToBuyPromoBundle()
{
    if (!saveManager)
        return;
    const auto& record = saveManager->State();
    // A bundle is sold once: its confirmation does not open again.
    if (record.promotionBought)
        return;
    if (record.jewls < record.promoBundlePrice) {
        NotEnoughJewels();
        return;
    }
    BuyPromoPanel();
}

// A toggle: TryToBuyPromoBundle calls it to open the confirmation, and BuyPromoBundle calls it
// again to close it.
void CustomizationScript::BuyPromoPanel()
{
    if (auto* audio = AudioManager::Instance)
        audio->AdvanceReturnButton(false);
    if (!buyPromoPanel)
        return;
    if (buyPromoPanel->ActiveSelf()) {
        buyPromoPanel->SetActive(false);
        return;
    }
    // Filled before the panel is activated, so it opens with the current bundle's pictures and
    // price.
    if (saveManager) {
        const auto& record = saveManager->State();
        for (int i = 0; i < BundleSize && i < static_cast<int>(record.promoBudleItemsSelected.size()); ++i)
            ShowPicture(promoBuyPanelImages[static_cast<std::size_t>(i)], PanelPicture(i, record.promoBudleItemsSelected[static_cast<std::size_t>(i)]));
        SetNumber(promoBuyPanelPriceText, record.promoBundlePrice);
    }
    buyPromoPanel->SetActive(true);
}

void CustomizationScript::BuyPromoBundle()
{
    // The preview list is empty until the closet has started, so nothing can be bought before
    // then, and the loop below can index it.
    if (!saveManager || lastItemsInPrewiew.size() < BundleSize)
        return;
    auto& record = saveManager->State();
    // The confirmation opens only with enough Jewels, and a bundle is bought once.
    if (record.promotionBought || record.promoBudleItemsSelected.size() < BundleSize)
        return;
    // Tested again at the moment of payment, so the balance cannot drop below zero; a balance
    // equal to the price is enough.
    if (record.jewls < record.promoBundlePrice) {
        NotEnoughJewels();
        return;
    }
    if (auto* audio = AudioManager::Instance)
        if (auto* player = engine::Required(PlayerScript::Instance))
            audio->PlayVoice(audio->newPetVOs, static_cast<int>(player->currentSquad));
    // Clears the preview in the three bundle categories and lets each item's button record its
    // ownership.
    for (int i = 0; i < BundleSize; ++i) {
        lastItemsInPrewiew[static_cast<std::size_t>(i)] = 0;
        if (auto* button = ItemButton(i, record.promoBudleItemsSelected[static_cast<std::size_t>(i)]))
            button->BuyItem();
    }
    // The items, the payment and the sold flag are all in the record before the single save, so
    // they are stored together.
    record.jewls -= record.promoBundlePrice;
    record.promotionBought = true;
    saveManager->SaveGame(false);
    PromoBundleBought(true);
    BuyPromoPanel();
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpdateJewls(record.jewls, record.jewls, false);
    if (auto* insight = InsightManager::Instance)
        insight->DailyPromoBought();
}
