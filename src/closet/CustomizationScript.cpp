/*
 * Runs the closet: it shows the item lists, previews items on a figure, sells them for Jewels and
 * records what each squad member wears. StartUp waits for the save record, repairs it against the
 * catalogue and then sets up buttons, prices and figures, so SetCatalogue has to come before it. A
 * preview is kept in lastItemsInPrewiew and changes only the closet's figure; UseItem writes the
 * choice into the record, saves it and dresses the game's figures too. Buying goes from
 * TryToBuyItem through the confirmation panel to Buy, which ends in UseItem. PutItemOnSquad is the
 * one place that hands sprites to the figures.
 */
#include "closet/CustomizationScript.h"

#include "closet/ChracterScript.h"
#include "closet/CustomizeItemScript.h"
#include "closet/SpriteLayer.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Required.h"
#include "engine/Screen.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/NullSafe.h"
#include "engine/Random.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "services/AudioManager.h"
#include "services/InsightManager.h"
#include "ui/Notices.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

CustomizationScript* CustomizationScript::Instance = nullptr;

namespace {

using engine::NullSafe::SetActive;

constexpr int CategoryCount = ClosetCatalogue::CategoryCount;
constexpr int SquadCount = ClosetCatalogue::SquadCount;
constexpr int ShirtCategory = ClosetCatalogue::ShirtCategory;
constexpr engine::Color Transparent { 0, 0, 0, 0 };

// The layout of a category list: two rows, filled column by column, top row first.
constexpr float FirstColumnX = 35, ColumnWidth = 327, TopRowY = 225, BottomRowY = -150;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

AudioManager* Audio() { return AudioManager::Instance; }

} // namespace

// Copies the catalogue into lists indexed by category and item number. The costs, pictures and
// buttons of a category must keep the same length, because ItemCount measures the buttons and its
// result bounds access to the other two.
void CustomizationScript::SetCatalogue(const ClosetCatalogue& catalogue)
{
    categories.assign(CategoryCount, {});
    for (int c = 0; c < CategoryCount; ++c) {
        auto& category = categories[static_cast<std::size_t>(c)];
        for (const auto& item : catalogue.items[static_cast<std::size_t>(c)]) {
            category.costs.push_back(item.cost);
            category.itemSprites.push_back(item.sprite);
        }
        // Every button pointer is reset to null here, so buttons have to be entered after this
        // call, and a second call drops those already entered.
        category.items.assign(category.costs.size(), nullptr);
    }
    armsForShirts.clear();
    for (const auto& arms : catalogue.armsForShirts)
        armsForShirts.push_back({ arms });
    shirtsPromoSprites = catalogue.shirtsPromoSprites;
    colorsOfBlursFront = catalogue.colorsOfBlursFront;
    colorsOfBlursBehind = catalogue.colorsOfBlursBehind;
    withheldItems = catalogue.withheld;
}

void CustomizationScript::Awake()
{
    // The first instance stays; a later one removes its whole object and leaves Instance alone.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void CustomizationScript::OnDestroy()
{
    // A duplicate that is being destroyed must not clear the pointer to the instance that stays.
    if (Instance == this)
        Instance = nullptr;
}

void CustomizationScript::Start()
{
    // A duplicate never starts the sequence, so the record is set up by one closet only.
    if (Instance == this)
        gameObject().StartSequence(StartUp());
}

engine::Task CustomizationScript::StartUp()
{
    // The record is read by the save owner in its first frame.
    co_await SaveManager::WaitForLoad();
    saveManager = SaveManager::Instance;

    // A screen less than twice as tall as it is wide has the closet's parts fitted to it.
    const int tallness = engine::Screen::height() / engine::Screen::width();
    // This is an integer division: 1080 x 1920 gives 1 and is fitted, while 1080 x 2160 gives 2
    // and keeps the normal layout.
    if (tallness <= 1) {
        if (panelsTrans)
            panelsTrans->Rect().localScale = { 1, 0.8f };
        if (squadsTrans) {
            squadsTrans->Rect().localScale = { 0.8f, 0.8f };
            squadsTrans->Rect().anchorMin = { 0, -0.08f };
        }
        for (auto* content : contentTransforms)
            if (content)
                content->Rect().localScale = { 0.8f, 1 };
    }
    // Until these two lists have their four entries, TurnOn, Buy and UseItem leave previews and
    // worn items alone, and CheckReferences reports the lists as null. They must be filled before
    // SetThingsOnStart, which can reach code that indexes them.
    lastItemsInPrewiew.assign(CategoryCount, 0);
    previousCharInUseItem.assign(CategoryCount, 0);
    SetThingsOnStart();
    m_started = true;
}

// The order matters: the record is repaired before anything is drawn from it, and the current
// member is known before the worn items are marked. Laying out the lists comes after the buttons
// have their state.
void CustomizationScript::SetThingsOnStart()
{
    RepairRecord();
    auto& record = saveManager->State();
    currentSquad = std::clamp(record.currentSquad, 0, SquadCount - 1);
    SetItemsOwned();
    SetInUseItems(true);
    SetPrices();
    const engine::DateTime now = engine::Clock::Now();
    // 1440 minutes are 24 hours, so a promotion lasts a day: at 86399 seconds the stored one is
    // still shown, at 86400 a new one is made. A bundle that RepairRecord refused has its time set
    // to the minimum and so counts as expired here.
    if (now.SecondsSince(record.lastTimePromotionCreated) / 60 >= 1440 || saveManager->runFirstTime)
        CreatePromoBundle();
    else
        SetPromoBundle();
    SetPositions(true);
    PromoBundleBought(record.promotionBought);
}

// Brings worn items and the stored promotion into a state the rest of the class can rely on: each
// worn item is owned, and apart from item 0 none is worn by two members. It needs the catalogue,
// as ItemCount decides which numbers are known, and does nothing without it.
void CustomizationScript::RepairRecord()
{
    // The save owner has given the lists their lengths and kept item numbers within
    // what any closet could have; what fits this catalogue is checked here.
    if (!saveManager || categories.size() != CategoryCount)
        return;
    auto& record = saveManager->State();
    std::vector<std::string> repairs;
    // Items this catalogue does not have (an update that dropped them) stay owned and
    // worn in the record, unseen, so the update that brings them back restores them:
    // they were paid for.
    for (int c = 0; c < CategoryCount && c < static_cast<int>(record.categories.size()); ++c) {
        std::string unknown;
        for (int n : record.categories[static_cast<std::size_t>(c)].itemsOwned)
            if (n >= ItemCount(c))
                unknown += (unknown.empty() ? "" : ", ") + std::to_string(n);
        if (!unknown.empty())
            engine::Debug::Log("CustomizationScript: categories[" + std::to_string(c) + "].itemsOwned holds items this closet does not have ("
                + unknown + "); they stay owned, unseen, for a closet that has them");
    }
    for (int s = 0; s < SquadCount && s < static_cast<int>(record.charactersCustoms.size()); ++s) {
        auto& worn = record.charactersCustoms[static_cast<std::size_t>(s)].itemsInUse;
        for (int c = 0; c < CategoryCount && c < static_cast<int>(worn.size()); ++c) {
            int& item = worn[static_cast<std::size_t>(c)];
            if (item == 0)
                continue;
            const bool owned = c < static_cast<int>(record.categories.size()) && Contains(record.categories[static_cast<std::size_t>(c)].itemsOwned, item);
            bool wornBefore = false;
            // Only members before this one are compared, so the first wearer keeps the item. If
            // members 1 and 3 both wear hat 4, member 1 keeps it and member 3 gets item 0.
            for (int other = 0; other < s; ++other) {
                const auto* earlier = WornItems(other);
                wornBefore = wornBefore || (earlier && (*earlier)[static_cast<std::size_t>(c)] == item);
            }
            if (!owned || wornBefore) {
                repairs.push_back("charactersCustoms[" + std::to_string(s) + "].itemsInUse[" + std::to_string(c) + "] = " + std::to_string(item)
                    + (owned ? " is worn by another member" : " is not owned") + "; item 0 is worn instead");
                item = 0;
            }
        }
    }
    auto& bundle = record.promoBudleItemsSelected;
    // The bundle holds one item number for each of categories 0, 1 and 2, so entry i is checked
    // against the item count of category i.
    bool bundleFault = bundle.size() != 3;
    for (int i = 0; i < 3 && i < static_cast<int>(bundle.size()); ++i)
        bundleFault = bundleFault || bundle[static_cast<std::size_t>(i)] < 0 || bundle[static_cast<std::size_t>(i)] >= ItemCount(i);
    const int d = record.discountPercent;
    bundleFault = bundleFault || (d != 0 && d != 15 && d != 20 && d != 25) || record.promoBundlePrice < 0;
    // With no promotion time set there is no stored bundle to replace, so nothing is reported as a
    // repair.
    if (bundleFault && !record.lastTimePromotionCreated.IsUnset()) {
        repairs.push_back("the stored promotion bundle does not fit the closet; a new one is made");
        bundle.assign(3, 0);
        record.lastTimePromotionCreated = engine::DateTime::MinValue();
    }
    saveManager->SaveRepairs("CustomizationScript", repairs);
}

// Warns about everything the named operation needs and lacks, then tells whether it can go on. The
// catalogue and the save owner are needed every time, the other lists only when their flag is set.
// All faults are logged before returning, so one call shows them all.
bool CustomizationScript::CheckReferences(const char* operation, bool needsCategories, bool needsCharacters, bool needsPreview, bool needsPrevious)
{
    const std::string prefix = operation[0] ? std::string(operation) + " " : std::string();
    auto warn = [&prefix](const char* what) { engine::Debug::LogWarning(prefix + what); };
    // The record is looked up through the singleton when saveManager is not set yet, so the checks
    // below test the record that would be used after the call.
    SaveManager* owner = saveManager ? saveManager : SaveManager::Instance;
    const PlayerData* record = owner ? &owner->State() : nullptr;
    if (!saveManager)
        warn("saveManager is null");
    if (!SaveManager::Instance)
        warn("SaveManager.Instance is null");
    // Each operation checks its references in its own order.
    const bool missingPrevious = needsPrevious && previousCharInUseItem.empty();
    const bool missingCharacters = needsCharacters && (!record || record->charactersCustoms.empty());
    const bool missingPreview = needsPreview && lastItemsInPrewiew.empty();
    const bool missingCatalogue = categories.empty();
    const bool missingCategories = needsCategories && (!record || record->categories.empty());
    if (missingPrevious)
        warn("previousCharInUseItem is null");
    if (missingCharacters)
        warn("saveManager.State.charactersCustoms is null");
    if (missingPreview)
        warn("lastItemsInPrewiew is null");
    if (missingCatalogue)
        warn("categories is null");
    if (missingCategories)
        warn("saveManager.State.categories is null");
    // The missing pointer is filled in after its warning. The same call can therefore warn that
    // saveManager is null and still return true.
    if (!saveManager)
        saveManager = SaveManager::Instance;
    return saveManager && !missingPrevious && !missingCharacters && !missingPreview && !missingCatalogue && !missingCategories;
}

// Returns null both for numbers outside the catalogue and for items whose button has not been
// entered, so callers need a single test.
CustomizeItemScript* CustomizationScript::ItemButton(int cat, int numb) const
{
    if (cat < 0 || cat >= static_cast<int>(categories.size()))
        return nullptr;
    const auto& items = categories[static_cast<std::size_t>(cat)].items;
    return numb >= 0 && numb < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(numb)] : nullptr;
}

int CustomizationScript::ItemCount(int cat) const
{
    // An unknown category counts as empty. Callers rely on this: numb >= ItemCount(cat) refuses a
    // bad category together with a bad item number.
    return cat >= 0 && cat < static_cast<int>(categories.size()) ? static_cast<int>(categories[static_cast<std::size_t>(cat)].items.size()) : 0;
}

int CustomizationScript::Cost(int cat, int numb) const
{
    // Unknown items cost 0, so a caller that is about to sell something has to check the item
    // number itself.
    if (numb < 0 || numb >= ItemCount(cat))
        return 0;
    return categories[static_cast<std::size_t>(cat)].costs[static_cast<std::size_t>(numb)];
}

// The pointer leads into the save record, so writing through it changes what will be saved. A list
// that does not have exactly four entries gives null, which lets callers index the result by
// category without another check.
std::vector<int>* CustomizationScript::WornItems(int squad)
{
    if (!saveManager)
        return nullptr;
    auto& members = saveManager->State().charactersCustoms;
    if (squad < 0 || squad >= static_cast<int>(members.size()))
        return nullptr;
    auto& worn = members[static_cast<std::size_t>(squad)].itemsInUse;
    return worn.size() == CategoryCount ? &worn : nullptr;
}

void CustomizationScript::SetItemsOwned()
{
    if (!CheckReferences("", true, false, false, false))
        return;
    const auto& owned = saveManager->State().categories;
    for (int c = 0; c < CategoryCount && c < static_cast<int>(owned.size()); ++c)
        for (int n : owned[static_cast<std::size_t>(c)].itemsOwned)
            if (auto* button = ItemButton(c, n))
                button->Owned();
}

void CustomizationScript::SetPrices()
{
    for (int c = 0; c < static_cast<int>(categories.size()); ++c)
        for (int n = 0; n < ItemCount(c); ++n)
            if (auto* button = ItemButton(c, n))
                button->SetPrice(Cost(c, n));
}

// With multipleChar set, this marks and dresses the whole squad, as at start-up. Without it, only
// the buttons and figures of the current member are brought up to date after a switch, and
// previousCharInUseItem must then hold what the member before was wearing.
void CustomizationScript::SetInUseItems(bool multipleChar)
{
    if (!saveManager)
        return;
    if (multipleChar) {
        for (int s = 0; s < SquadCount; ++s) {
            const auto* worn = WornItems(s);
            if (!worn)
                continue;
            for (int c = 0; c < CategoryCount; ++c)
                if (auto* button = ItemButton(c, (*worn)[static_cast<std::size_t>(c)]))
                    button->InUse(s, currentSquad, true);
        }
        // Figures are dressed after all buttons are marked. A member without a main figure in the
        // game scene is skipped here, and the closet's figure of that member along with it.
        for (int c = 0; c < CategoryCount; ++c)
            for (int s = 0; s < SquadCount; ++s)
                if (const auto* worn = WornItems(s); worn && realChars[static_cast<std::size_t>(s)])
                    PutItemOnSquad(c, (*worn)[static_cast<std::size_t>(c)], true, s);
        return;
    }
    const auto* worn = WornItems(currentSquad);
    if (!worn)
        return;
    for (int c = 0; c < CategoryCount; ++c) {
        // The old button is released before the new one is marked. Both members may wear item 0,
        // and then the two are the same button, which has to end up in use.
        const int previous = previousCharInUseItem[static_cast<std::size_t>(c)];
        if (auto* button = ItemButton(c, previous))
            button->UnuseButton(false, previous);
        if (auto* button = ItemButton(c, (*worn)[static_cast<std::size_t>(c)]))
            button->InUse(currentSquad, currentSquad, false);
    }
    for (int c = 0; c < CategoryCount; ++c)
        PutItemOnSquad(c, (*worn)[static_cast<std::size_t>(c)], true, currentSquad);
}

// Decides which items are visible and lays them out again. With normal set that is everything,
// otherwise only owned items; withheld ones stay hidden in both cases.
void CustomizationScript::SetPositions(bool normal)
{
    const auto* record = saveManager ? &saveManager->State() : nullptr;
    auto owns = [record](int c, int n) {
        return record && c < static_cast<int>(record->categories.size()) && Contains(record->categories[static_cast<std::size_t>(c)].itemsOwned, n);
    };
    for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
        for (int n = 0; n < ItemCount(c); ++n)
            if (auto* button = ItemButton(c, n); button && button->trans)
                button->trans->SetActive((normal || owns(c, n)) && !Contains(withheldItems[static_cast<std::size_t>(c)], n));
    }
    for (int c = 0; c < static_cast<int>(categories.size()) && c < CategoryCount; ++c) {
        // The shown items, cheapest first; equal prices keep the catalogue's order.
        std::vector<int> shown;
        // The visibility set in the loop above is read back here, so the two loops cannot be
        // swapped.
        for (int n = 0; n < ItemCount(c); ++n)
            if (auto* button = ItemButton(c, n); button && button->trans && button->trans->ActiveSelf())
                shown.push_back(n);
        std::stable_sort(shown.begin(), shown.end(), [this, c](int a, int b) { return Cost(c, a) < Cost(c, b); });
        float lastX = 0;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            // Two items share a column: k = 0 and 1 both get x = 35, at y = 225 and -150, and k =
            // 2 starts the next column at x = 362.
            const float x = FirstColumnX + ColumnWidth * static_cast<float>(k / 2);
            ItemButton(c, shown[k])->trans->Rect().anchoredPosition = { x, k % 2 == 0 ? TopRowY : BottomRowY };
            lastX = x;
        }
        // The width reaches one column past the last x: three items end at 362, giving 689. An
        // empty list gets width 0.
        if (auto* content = contentTransforms[static_cast<std::size_t>(c)])
            content->Rect().SetWidth(shown.empty() ? 0 : lastX + ColumnWidth);
        // A list scrolled far along and then cut to the owned items would show nothing.
        if (auto* scroll = scrollRects[static_cast<std::size_t>(c)])
            scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition());
    }
}

void CustomizationScript::ShowOwnedItems(bool show)
{
    if (!CheckReferences("ShowOwnedItems", true, false, false, false))
        return;
    const auto& owned = saveManager->State().categories;
    for (int c = 0; c < CategoryCount && c < static_cast<int>(owned.size()); ++c)
        for (int n = 0; n < ItemCount(c); ++n)
            if (!Contains(owned[static_cast<std::size_t>(c)].itemsOwned, n))
                if (auto* button = ItemButton(c, n); button && button->trans)
                    button->trans->SetActive(!show);
    // This has the last word on visibility: it hides withheld items again that the loop above may
    // have switched on, and closes the gaps left by hidden ones.
    SetPositions(!show);
    SetActive(showOwnedItemsBtn, !show);
    SetActive(hideOwnedItemsBtn, show);
}

// Opens the closet on the member the player has selected, with all items listed. Previews left
// from the last visit are dropped and the closet's figure gets back what the record says it wears;
// the game's figures are not touched.
void CustomizationScript::TurnOn()
{
    if (auto* player = engine::Required(PlayerScript::Instance))
        currentSquad = static_cast<int>(player->currentSquad);
    SetCurrentSquad();
    ShowOwnedItems(false);
    if (lastItemsInPrewiew.size() != CategoryCount)
        return;
    const auto* worn = WornItems(currentSquad);
    for (int c = 0; c < CategoryCount; ++c) {
        int& previewed = lastItemsInPrewiew[static_cast<std::size_t>(c)];
        if (previewed != 0)
            if (auto* button = ItemButton(c, previewed))
                button->Unpreview();
        if (worn)
            PutItemOnSquad(c, (*worn)[static_cast<std::size_t>(c)], false, currentSquad);
        // Cleared only after the button of the old preview has been reset, since this entry is a
        // reference and the sole note of which button that was.
        previewed = 0;
    }
}

void CustomizationScript::SetCurrentSquad()
{
    // All figures are hidden first, so an out-of-range currentSquad leaves none showing.
    for (auto* figure : previewChars)
        if (figure)
            figure->gameObject().SetActive(false);
    if (currentSquad >= 0 && currentSquad < SquadCount)
        if (auto* figure = previewChars[static_cast<std::size_t>(currentSquad)])
            figure->gameObject().SetActive(true);
}

void CustomizationScript::ChangeCurrentSquad(bool next)
{
    if (!CheckReferences("ChangeCurrentSquad", false, true, true, true))
        return;
    if (auto* audio = Audio())
        audio->PlaySound(audio->rouleteClick);
    // The worn items are copied before currentSquad changes, because SetInUseItems(false) needs
    // them to release the old member's buttons.
    if (const auto* worn = WornItems(currentSquad))
        previousCharInUseItem = *worn;
    else
        std::fill(previousCharInUseItem.begin(), previousCharInUseItem.end(), 0);
    // The selection wraps around at both ends: next goes from 4 to 0, and back goes from 0 to 4.
    currentSquad = next ? (currentSquad >= SquadCount - 1 ? 0 : currentSquad + 1) : (currentSquad <= 0 ? SquadCount - 1 : currentSquad - 1);
    SetCurrentSquad();
    SetInUseItems(false);
    const int previewed = lastItemsInPrewiew[static_cast<std::size_t>(std::clamp(currentCat, 0, CategoryCount - 1))];
    if (previewed > 0)
        if (auto* button = ItemButton(currentCat, previewed))
            button->Unpreview();
}

void CustomizationScript::ChangePanel(int panelNumb)
{
    if (panelNumb < 0 || panelNumb >= static_cast<int>(panels.size()))
        return;
    if (auto* audio = Audio())
        audio->PlaySound(audio->bottomMenuOpening);
    for (auto* panel : panels)
        SetActive(panel, false);
    for (auto* marker : panelButtons)
        SetActive(marker, false);
    // The page shows first, so its own scroll position sets the shadows.
    SetActive(panelButtons[static_cast<std::size_t>(panelNumb)], true);
    SetActive(panels[static_cast<std::size_t>(panelNumb)], true);
    // Pages 0 to 3 are the category lists. Other pages have no scrolling list, so they switch the
    // shadows off and leave currentCat at the last category visited.
    if (panelNumb < 4) {
        currentCat = panelNumb;
        UpdateScrollRectShadows();
    } else {
        SetActive(leftShadowScroll, false);
        SetActive(rightShadowScroll, false);
    }
}

// Sets the two shadows from the position of the visible list. At p = 0 only leftShadowScroll is
// on, at 0.5 both are, and at 1 only rightShadowScroll is; the margins of 0.01 absorb a position
// that stops just short of an end. The last panel is left out, and writing i + 1 keeps the
// comparison valid for an empty list.
void CustomizationScript::UpdateScrollRectShadows()
{
    for (std::size_t i = 0; i + 1 < panels.size(); ++i) {
        if (!panels[i] || !panels[i]->ActiveSelf() || !scrollRects[i])
            continue;
        const float p = scrollRects[i]->horizontalNormalizedPosition();
        SetActive(leftShadowScroll, p < 0.99f);
        SetActive(rightShadowScroll, p > 0.01f);
    }
}

// Tries an item on the closet's figure without changing the record. The worn item's button gives
// up its mark while the preview shows, and lastItemsInPrewiew remembers the item so that a later
// choice, a purchase or reopening the closet can end the preview.
void CustomizationScript::ChangePreviewedItems(int cat, int item)
{
    if (!CheckReferences("ChangePreviewedItems", false, true, true, false))
        return;
    if (cat < 0 || cat >= CategoryCount)
        return;
    int& previewed = lastItemsInPrewiew[static_cast<std::size_t>(cat)];
    // Choosing the same item again must not reset the button that is being previewed.
    if (previewed != item)
        if (auto* button = ItemButton(cat, previewed))
            button->Unpreview();
    if (const auto* worn = WornItems(currentSquad)) {
        const int wearing = (*worn)[static_cast<std::size_t>(cat)];
        if (auto* button = ItemButton(cat, wearing))
            button->UnuseButton(false, wearing);
    }
    previewed = item;
    PutItemOnSquad(cat, item, false, currentSquad);
}

const Sprite& CustomizationScript::PanelPicture(int cat, int numb) const
{
    // The function returns a reference, so the empty picture has to outlive the call.
    static const Sprite none;
    if (cat == ShirtCategory)
        return numb >= 0 && numb < static_cast<int>(shirtsPromoSprites.size()) ? shirtsPromoSprites[static_cast<std::size_t>(numb)] : none;
    if (numb < 0 || numb >= ItemCount(cat))
        return none;
    return categories[static_cast<std::size_t>(cat)].itemSprites[static_cast<std::size_t>(numb)];
}

void CustomizationScript::TryToBuyItem(int cat, int numb)
{
    if (!saveManager || numb < 0 || numb >= ItemCount(cat))
        return;
    if (saveManager->State().jewls < Cost(cat, numb)) {
        NotEnoughJewels();
        return;
    }
    // The choice is stored before the panel opens, as BuyItemPanel reads its price and picture
    // from these fields and Buy later sells exactly this item.
    categoryToBuy = cat;
    itemToBuy = numb;
    BuyItemPanel(true);
}

void CustomizationScript::NotEnoughJewels()
{
    if (auto* ui = UIManager::Instance)
        ui->ShowNotice(Notices::NotEnoughJewels);
}

void CustomizationScript::BuyItemPanel(bool open)
{
    if (auto* audio = Audio())
        audio->AdvanceReturnButton(open);
    SetActive(buyItemPanel, open);
    if (!open)
        return;
    if (buyItemPanelPriceText)
        buyItemPanelPriceText->SetText(std::to_string(Cost(categoryToBuy, itemToBuy)));
    if (buyItemPanelImage) {
        // A copy is changed, not the catalogue's sprite: the offset and scale place the item on a
        // figure and would shift or resize it in the panel.
        Sprite picture = PanelPicture(categoryToBuy, itemToBuy);
        picture.offset = {};
        picture.scale = 1;
        buyItemPanelImage->sprite = picture;
    }
}

// Completes the purchase chosen in TryToBuyItem. The price and the button are looked up again from
// the stored category and number, so nothing is charged for an item without a button.
void CustomizationScript::Buy()
{
    if (!saveManager || lastItemsInPrewiew.size() != CategoryCount)
        return;
    auto& record = saveManager->State();
    const int price = Cost(categoryToBuy, itemToBuy);
    auto* button = ItemButton(categoryToBuy, itemToBuy);
    // The confirmation opens only with enough Jewels; nothing spends them while it shows.
    if (!button)
        return;
    if (record.jewls < price) {
        NotEnoughJewels();
        return;
    }
    if (auto* audio = Audio()) {
        audio->PlayVoice(audio->newOutfitVOs, currentSquad);
        audio->PlaySound(audio->megaMealAvailable);
    }
    // The preview ends before UseItem runs. Otherwise UseItem would find the bought item still
    // listed there and call Unpreview on the button it is about to mark as worn.
    lastItemsInPrewiew[static_cast<std::size_t>(categoryToBuy)] = 0;
    button->BuyItem();
    // The Jewels are taken before UseItem because that call saves the game; the price and the
    // newly worn item then go into the same save.
    record.jewls -= price;
    if (auto* ui = engine::Required(UIManager::Instance))
        ui->UpdateJewls(record.jewls, record.jewls, false);
    UseItem(categoryToBuy, itemToBuy);
    BuyItemPanel(false);
    if (auto* insight = InsightManager::Instance) {
        insight->CustomizationItemBought();
        insight->JewelsSpent(price);
    }
}

// Makes the current member wear an item for good: it takes the item from any other member, updates
// the buttons, writes and saves the record, and dresses the figures. It does not check ownership
// or price.
void CustomizationScript::UseItem(int cat, int numb)
{
    if (cat < 0 || cat >= CategoryCount || numb < 0 || numb >= ItemCount(cat) || lastItemsInPrewiew.size() != CategoryCount)
        return;
    auto* worn = WornItems(currentSquad);
    if (!worn)
        return;
    if (auto* audio = Audio()) {
        audio->AdvanceReturnButton(true);
        if (engine::Random::Value() < 0.4f)
            audio->PlayVoice(audio->newOutfitVOs, currentSquad);
    }
    // Read before the record is overwritten below, as it tells which button to release.
    const int previous = (*worn)[static_cast<std::size_t>(cat)];
    // Only item 0 may be worn by several members at once.
    for (int j = 0; j < SquadCount; ++j) {
        if (j == currentSquad || numb == 0)
            continue;
        // If member 2 wears hat 4 and member 0 takes it, member 2 falls back to item 0 in the
        // record and on its figures at once.
        if (auto* other = WornItems(j); other && (*other)[static_cast<std::size_t>(cat)] == numb) {
            (*other)[static_cast<std::size_t>(cat)] = 0;
            PutItemOnSquad(cat, 0, true, j);
        }
    }
    const int previewed = lastItemsInPrewiew[static_cast<std::size_t>(cat)];
    if (previewed > 0)
        if (auto* button = ItemButton(cat, previewed))
            button->Unpreview();
    if (auto* button = ItemButton(cat, numb))
        button->InUse(currentSquad, currentSquad, false);
    // Putting on the item already worn must not release the button that was just marked.
    if (numb != previous)
        if (auto* button = ItemButton(cat, previous))
            button->UnuseButton(true, previous);
    (*worn)[static_cast<std::size_t>(cat)] = numb;
    // Saved once all members' lists are final, so the save cannot hold the same item on two
    // members.
    saveManager->SaveGame(false);
    PutItemOnSquad(cat, numb, true, currentSquad);
}

// Hands an item's sprites to the figures of one member. The closet's figure always changes;
// realChar adds the member's figures in the game scene, which is what separates wearing an item
// from previewing it. Null figures are skipped.
void CustomizationScript::PutItemOnSquad(int cat, int numb, bool realChar, int squad)
{
    if (squad < 0 || squad >= SquadCount || numb < 0 || ItemCount(cat) == 0)
        return;
    // An item this catalogue does not have is kept in the record but cannot be
    // drawn: the figure shows the category's default until an update brings it.
    if (numb >= ItemCount(cat))
        numb = 0;
    const auto member = static_cast<std::size_t>(squad);
    // The figures in the game scene first, all alike, then the closet's.
    std::vector<ChracterScript*> real;
    if (realChar) {
        real.push_back(realChars[member]);
        real.insert(real.end(), alikeChars[member].begin(), alikeChars[member].end());
    }
    auto* preview = previewChars[member];
    const auto& category = categories[static_cast<std::size_t>(cat)];
    if (cat != ShirtCategory) {
        const Sprite& sprite = category.itemSprites[static_cast<std::size_t>(numb)];
        for (auto* figure : real)
            if (figure)
                figure->ChangeItem(cat, sprite, numb);
        if (preview)
            preview->ChangeItem(cat, sprite, numb);
        return;
    }
    // Entry 0 is the shirt and entries 1 to 4 are the arms, the layout ChangeItem expects.
    std::array<Sprite, 5> list;
    list[0] = category.itemSprites[static_cast<std::size_t>(numb)];
    const std::vector<Sprite>* arms = nullptr;
    if (numb < static_cast<int>(armsForShirts.size()))
        arms = &armsForShirts[static_cast<std::size_t>(numb)].arms;
    // A shirt without arm pieces of its own borrows those of shirt 0.
    if ((!arms || arms->empty()) && !armsForShirts.empty())
        arms = &armsForShirts[0].arms;
    for (std::size_t i = 0; arms && i < 4 && i < arms->size(); ++i)
        list[i + 1] = (*arms)[i];
    // Shirt 0 passes transparent colours because the figure then uses its own default blurs. The
    // size tests also cover a shirt number without an entry in the colour lists.
    const bool dressed = numb != 0 && numb < static_cast<int>(colorsOfBlursFront.size()) && numb < static_cast<int>(colorsOfBlursBehind.size());
    for (auto* figure : real)
        if (figure)
            figure->ChangeItem(list, numb, dressed ? colorsOfBlursFront[static_cast<std::size_t>(numb)] : Transparent,
                dressed ? colorsOfBlursBehind[static_cast<std::size_t>(numb)] : Transparent, true);
    // The last argument is false, so the closet's figure leaves its blurs alone and the two
    // colours passed here have no effect.
    if (preview)
        preview->ChangeItem(list, numb, Transparent, Transparent, false);
}
