/*
 * Builds the closet screen and turns the squad's emoji pictures around the game into layered
 * figures that can be dressed. Build loads the catalogue, creates the CustomizationScript that
 * runs the closet, swaps the pictures for figures, and then builds the screen and the HUD button
 * that opens it. The builders store pointers to what they create in the controller's slots, by
 * category, item, member or page index. Presses travel back through callbacks that hold references
 * to the closet or the UIManager, so both must live as long as the buttons. The HUD and the player
 * logic have to exist first.
 */
#include "scene/ClosetScene.h"

#include "closet/ChracterScript.h"
#include "closet/ClosetCatalogue.h"
#include "closet/CustomizationScript.h"
#include "closet/CustomizeItemScript.h"
#include "closet/SpriteLayer.h"
#include "core/PlayerScript.h"
#include "economy/SquadButtonScript.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "scene/ClosetFigure.h"
#include "scene/DrawnArt.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "core/save/SaveManager.h"
#include "ui/PriceLook.h"
#include "ui/UIManager.h"

#include <array>
#include <functional>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;

namespace ClosetScene {
namespace {

constexpr Color Lilac { 240, 228, 248, 255 };
constexpr Color Plum { 94, 53, 177, 255 };
constexpr Color Orange { 255, 140, 0, 255 };
constexpr Vector2 ItemSize { 292, 340 };
// A page is 200 taller than its list, and the list is centred, which leaves 100 free above it and
// 100 below it for the scrollbar.
constexpr float PagesHeight = 1000, ListHeight = 800;
constexpr float BarY = 50; // the scrollbar, in the margin under the list
// The order is that of the pages: the categories 0 to 3 (hat, accessory, shirt, back) and then the
// bundle. Moving an icon does not move its page.
constexpr std::array<const char*, 5> TabIcons = { "🎩", "👓", "👕", "🎒", "🎁" };

// A corner radius of half the height rounds the ends fully: a 250 by 56 button gets 28, and a
// square one such as 110 by 110 becomes a disc.
GameObject& ButtonBox(GameObject& parent, std::string name, Vector2 center, Vector2 size, Color color, const char* text,
    float fontSize, std::function<void()> click)
{
    auto& box = Box(parent, std::move(name), center, size);
    Panel(box, color, size.y / 2);
    Label(box, "Label", { size.x / 2, size.y / 2 }, size, text, fontSize, White);
    box.AddComponent<engine::Button>(std::move(click));
    return box;
}

// The sprite is left empty here: a caller fills it at once, as for an item's card, or hands the
// layer to the closet to fill later.
SpriteLayer& PictureLayer(GameObject& parent, std::string name, Vector2 center, float size)
{
    auto& layer = Box(parent, std::move(name), center, { size, size }).AddComponent<SpriteLayer>();
    layer.KeepLayout();
    return layer;
}

// The squad members' place on the closet screen is shrunk towards the top of the
// screen to fit (see the closet's start-up): places here are given where they end up.
Vector2 InSquads(Vector2 canvas)
{
    // This undoes the shrink: the distance from the pivot (the middle of the top edge) is divided
    // by the scale, and the shift is taken off. On a canvas 1080 by 1920 the shift is -153.6, so y
    // 1400 becomes -520 / 0.8 + 1920 + 153.6 = 1423.6. If the closet's shrink changes, these two
    // numbers must change with it, or the figures miss their places.
    constexpr float scale = 0.8f, bottom = -0.08f * engine::CanvasHeight;
    const float top = engine::CanvasHeight;
    return { engine::CanvasWidth / 2 + (canvas.x - engine::CanvasWidth / 2) / scale,
        (canvas.y - top) / scale + top - bottom };
}

// Builds one card and registers it with the closet. `cat` and `n` index the catalogue and the
// closet's own arrays alike without a check, so both must have that slot.
CustomizeItemScript& BuildItem(GameObject& content, CustomizationScript& closet, const ClosetCatalogue& catalogue, int cat, int n)
{
    const ClosetItem& item = catalogue.items[static_cast<std::size_t>(cat)][static_cast<std::size_t>(n)];
    auto& card = content.AddChild("Item" + std::to_string(n));
    auto& rect = card.Rect();
    rect.anchorMin = rect.anchorMax = { 0, 0.5f };
    rect.pivot = { 0, 0.5f };
    rect.sizeDelta = ItemSize;
    auto& button = card.AddComponent<CustomizeItemScript>();
    button.category = cat;
    button.itemNumb = n;
    button.trans = &card;
    button.squadNames = catalogue.squadNames;

    // The ring is 8 pixels wider than the card on each side, and its radius of 38 is the card's 30
    // plus those 8, so the rim is equally wide round the corners. Both rings are added before the
    // white back, which covers their middles and leaves just the rim to see.
    auto outline = [&card](const char* name, Color color) {
        auto& ring = Box(card, name, { ItemSize.x / 2, ItemSize.y / 2 }, { ItemSize.x + 16, ItemSize.y + 16 });
        ring.AddComponent<engine::Image>(color, 38).raycastTarget = false;
        ring.SetActive(false);
        return &ring;
    };
    button.ownedOutline = outline("OwnedOutline", Green);
    button.inUseOutline = outline("InUseOutline", Gold);
    Panel(Box(card, "Back", { ItemSize.x / 2, ItemSize.y / 2 }, ItemSize), White, 30).raycastTarget = false;
    // Room for a name on two lines inside the card: the list is squeezed to 0.8 of
    // its width and height on most screens, where the longer names wrap.
    Label(card, "Name", { ItemSize.x / 2, 300 }, { ItemSize.x - 16, 76 }, item.name, 26, Ink);
    auto& picture = PictureLayer(card, "Picture", { ItemSize.x / 2, 200 }, 120);
    // The list shows the picture at its own spot and size, not where the figure wears it.
    picture.sprite.emoji = n == 0 ? "🚫" : item.sprite.emoji;
    // Copied for item 0 too, whose emoji is replaced by the sign above whatever its catalogue
    // entry says.
    picture.sprite.fill = item.sprite.fill;
    button.squadNameText = &Label(card, "Wearer", { ItemSize.x / 2, 128 }, { ItemSize.x - 16, 40 }, "", 28, Berry);

    auto& price = Box(card, "PriceBackground", { ItemSize.x / 2, 84 }, { 200, 52 });
    Panel(price, { 237, 231, 246, 255 }, 26).raycastTarget = false;
    Picture(price, "Jewel", { 40, 26 }, 40, "💎");
    button.priceText = &Label(price, "Price", { 120, 26 }, { 130, 48 }, "0", 34, Plum);
    button.priceBackground = &price;

    // The three buttons below lie on the same spot, so no more than one should be active at a
    // time. A new card starts with TRY ON.
    auto* self = &button;
    button.previewButton = &ButtonBox(card, "PreviewButton", { ItemSize.x / 2, 32 }, { 250, 56 }, Sky, "TRY ON", 32, [self] { self->Preview(); });
    button.buyButton = &ButtonBox(card, "BuyButton", { ItemSize.x / 2, 32 }, { 250, 56 }, Orange, "BUY", 32, [self] { self->TryToBuyItem(); });
    button.useButton = &ButtonBox(card, "UseButton", { ItemSize.x / 2, 32 }, { 250, 56 }, Green, "WEAR", 32, [self] { self->Use(); });
    // The cost is copied into the callback: `item` points into the catalogue that is local to
    // Build, which is gone by the time the price is asked for.
    PriceLook::Attach(*button.buyButton, [price = item.cost] { return price; });
    button.buyButton->SetActive(false);
    button.useButton->SetActive(false);
    closet.categories[static_cast<std::size_t>(cat)].items[static_cast<std::size_t>(n)] = &button;
    return button;
}

// Builds one category's list with its cards and scrollbar. The content is pinned by its left edge,
// so giving it a width makes it grow to the right, and the cards' places count from that same
// edge.
void BuildCategoryPage(GameObject& page, CustomizationScript& closet, const ClosetCatalogue& catalogue, int cat)
{
    // The whole width: the cards then leave a margin at both ends of the list, where
    // the shadows lie (see the shadows below).
    auto& view = Box(page, "List", { 540, PagesHeight / 2 }, { 1080, ListHeight });
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    auto& content = view.AddChild("Content");
    auto& rect = content.Rect();
    rect.anchorMin = rect.anchorMax = { 0, 0.5f };
    rect.pivot = { 0, 0.5f };
    rect.sizeDelta = { 0, ListHeight };
    scroll.content = &content;
    // Each scroll movement refreshes the two arrows, which depend on how far the list can still go
    // either way.
    scroll.onValueChanged = [&closet](Vector2) { closet.UpdateScrollRectShadows(); };
    for (int n = 0; n < static_cast<int>(catalogue.items[static_cast<std::size_t>(cat)].size()); ++n)
        BuildItem(content, closet, catalogue, cat, n);
    closet.scrollRects[static_cast<std::size_t>(cat)] = &scroll;
    closet.contentTransforms[static_cast<std::size_t>(cat)] = &content;

    // Under the list, where it scrolls sideways: how much of it shows, and where.
    auto& bar = Box(page, "Scrollbar", { 540, BarY }, { 900, 22 });
    auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
    scrollbar.view = &scroll;
    scrollbar.track = &Fill(bar, "Track");
    scrollbar.track->AddComponent<engine::Image>(Color { 94, 53, 177, 50 }, 11).raycastTarget = false;
    // It starts at the track's left end with no width, so nothing of it shows until it is given
    // one.
    scrollbar.handle = &Box(*scrollbar.track, "Handle", { 0, 11 }, { 0, 22 });
    scrollbar.handle->AddComponent<engine::Image>(Plum, 11).raycastTarget = false;
}

// Builds the daily bundle's page. The zeros and the empty pictures hold places: the closet reaches
// them through the pointers stored here.
void BuildPromoPage(GameObject& page, CustomizationScript& closet)
{
    auto& card = Box(page, "Card", { 540, PagesHeight / 2 }, { 1000, 900 });
    auto& background = card.AddComponent<SpriteLayer>();
    background.cornerRadius = 50;
    closet.promoBckgrSprite.fill = { 255, 236, 179, 255 };
    closet.promoBoughtSprite.fill = { 215, 215, 220, 255 };
    // Both fills are set before this line, as the card takes its look from the first one here. The
    // grey one waits in the closet for a bought bundle.
    background.sprite = closet.promoBckgrSprite;
    closet.promoBackgroundImage = &background;
    Label(card, "Title", { 500, 830 }, { 900, 90 }, "DAILY BUNDLE", 64, Plum);
    for (int i = 0; i < 3; ++i) {
        // The centres are 200, 500 and 800, so slots 260 wide stand 40 apart and leave 70 at
        // either side of the card.
        auto& slot = Box(card, "Slot" + std::to_string(i), { 200.0f + 300.0f * i, 640 }, { 260, 260 });
        Panel(slot, White, 40).raycastTarget = false;
        closet.promoBundleImages[static_cast<std::size_t>(i)] = &PictureLayer(slot, "Picture", { 130, 130 }, 200);
    }
    Label(card, "Was", { 330, 470 }, { 160, 60 }, "was", 40, Grey, false);
    closet.oldPricePromoText = &Label(card, "OldPrice", { 450, 470 }, { 160, 60 }, "0", 44, Grey);
    Picture(card, "OldJewel", { 550, 470 }, 44, "💎");
    closet.newPricePromoText = &Label(card, "NewPrice", { 470, 370 }, { 260, 100 }, "0", 80, Plum);
    Picture(card, "NewJewel", { 640, 370 }, 80, "💎");

    auto& badge = Box(card, "DiscountBadge", { 880, 820 }, { 190, 190 });
    Panel(badge, Berry, 95).raycastTarget = false;
    closet.discountPecentText = &Label(badge, "Percent", { 80, 110 }, { 120, 80 }, "0", 64, White);
    Label(badge, "Sign", { 150, 110 }, { 60, 80 }, "%", 48, White);
    Label(badge, "Off", { 95, 50 }, { 160, 50 }, "OFF", 38, White);
    closet.discountPercentBckgr = &badge;

    // This press calls TryToBuyPromoBundle, while the BUY button of the confirmation panel calls
    // BuyPromoBundle: keep the two apart, or the question is skipped.
    closet.buyPromoBtn = &ButtonBox(card, "BuyPromoButton", { 500, 250 }, { 420, 110 }, Orange, "BUY BUNDLE", 48,
        [&closet] { closet.TryToBuyPromoBundle(); });
    // Unlike an item's cost, the bundle's price is read from the save on each call, so a new
    // bundle needs no new button. Without a save manager it counts as 0.
    PriceLook::Attach(*closet.buyPromoBtn, [] { return SaveManager::Instance ? SaveManager::Instance->State().promoBundlePrice : 0; });
    // Added after the slots and centred on their row, so that the stamp lies across the three
    // pictures.
    auto& sold = Box(card, "Sold", { 500, 640 }, { 760, 200 });
    Panel(sold, { 198, 40, 40, 220 }, 40).raycastTarget = false;
    Label(sold, "Label", { 380, 100 }, { 760, 180 }, "SOLD", 120, White);
    sold.Rect().rotation = 12;
    sold.SetActive(false);
    closet.soldPromoBckgr = &sold;

    auto& timeLeft = card.AddChild("TimeLeft");
    auto& rect = timeLeft.Rect();
    rect.anchorMin = rect.anchorMax = { 0.5f, 0 };
    rect.pivot = { 0.5f, 0 };
    rect.sizeDelta = { 620, 70 };
    // Anchor and pivot are both the middle of the bottom edge, so the strip spans 95 to 165 above
    // the card's lower edge, 30 under the buy button, which starts at 195.
    rect.anchoredPosition = { 0, 95 };
    Panel(timeLeft, { 255, 255, 255, 200 }, 35).raycastTarget = false;
    closet.promoNextInText = &Label(timeLeft, "Label", { 150, 35 }, { 240, 60 }, "Over in", 38, Ink, false);
    closet.promoBundleTimeLeft = &Label(timeLeft, "Countdown", { 420, 35 }, { 320, 60 }, "24 : 00 : 00", 40, Ink);
    closet.promoTimeLeftBckr = &timeLeft;
}

// Builds a hidden purchase question and returns its panel. `priceText` is a reference to the
// closet's own pointer, which is set here, so the closet can write the price later. The space
// between the title and the price stays free for the pictures that the caller adds.
GameObject& Confirmation(GameObject& screen, const char* name, const char* title, engine::Text*& priceText,
    std::function<void()> buy, std::function<void()> close)
{
    auto& panel = Fill(screen, name);
    Backdrop(panel, Dim);
    // The callers look this child up by the name "Card" and use the result without a null check,
    // so the name must stay.
    auto& card = Box(panel, "Card", { 540, 1000 }, { 860, 820 });
    Panel(card, Cream, 60);
    Label(card, "Title", { 430, 730 }, { 800, 90 }, title, 60, Ink);
    priceText = &Label(card, "Price", { 400, 250 }, { 240, 90 }, "0", 72, Plum);
    Picture(card, "Jewel", { 560, 250 }, 72, "💎");
    ButtonBox(card, "BuyButton", { 430, 100 }, { 420, 110 }, Orange, "BUY", 56, std::move(buy));
    ButtonBox(card, "CloseButton", { 800, 760 }, { 90, 90 }, Grey, "X", 44, std::move(close));
    panel.SetActive(false);
    return panel;
}

// Builds the whole screen under `overlay` and leaves it hidden. Later children are drawn over
// earlier ones, so the order matters: the backdrop first, the confirmation panels last, over
// everything else.
void BuildScreen(GameObject& overlay, CustomizationScript& closet, const ClosetCatalogue& catalogue, UIManager& ui)
{
    auto& screen = Fill(overlay, "ClosetScreen");
    Backdrop(screen, Lilac); // it covers the game and takes its touches
    ui.customizeCanvas = &screen;

    auto& squads = Fill(screen, "Squads");
    // InSquads counts on this pivot: the shrink has to pull towards the middle of the top edge.
    squads.Rect().pivot = { 0.5f, 1 };
    closet.squadsTrans = &squads;
    // The stage behind the figure.
    auto& stage = Box(squads, "Stage", InSquads({ 540, 1230 }), { 640, 150 });
    Panel(stage, { 209, 196, 233, 255 }, 80).raycastTarget = false;
    for (int m = 0; m < ClosetCatalogue::SquadCount; ++m) {
        // Standing on the stage, with room above for a hat under the top bar. Its feet
        // stand `Lift` above where a figure 1.8 units tall stood, its head stays where
        // that one's was, and the name rises less: the lilac between them keeps the
        // name's letters off the seat's rim.
        constexpr float Tall = ClosetFigure::Height * 1.8f, Lift = 60, NameRise = 20;
        // Tall is 504, so Side is 444 and Unit about 1.59. Measured from the old centre, the
        // figure reached from -252 to 252; moved up by 30 and 222 to each side of its centre, it
        // reaches from -192 to 252: the feet rise by 60 and the head stays.
        constexpr float Side = Tall - Lift, Unit = Side / ClosetFigure::Height;
        auto& figure = Box(squads, "Figure" + std::to_string(m), InSquads({ 540, 1106 + Tall / 2 }) + engine::Vector2 { 0, Lift / 2 }, { Side, Side });
        Label(figure, "Name", { Side / 2, -30 - Lift + NameRise }, { 500, 70 }, catalogue.squadNames[static_cast<std::size_t>(m)], 64, Plum);
        closet.previewChars[static_cast<std::size_t>(m)] = &ClosetFigure::Build(figure, m, catalogue.figures[static_cast<std::size_t>(m)],
            SquadFaces[static_cast<std::size_t>(m)], Unit);
        // Each member has a figure on the same spot, so they start hidden and the closet shows the
        // one being dressed.
        figure.SetActive(false);
    }
    // Beside the figure, inside the screen both at full size (on screens at least twice
    // as tall as wide) and shrunk towards the middle with it (on the others).
    const float memberY = InSquads({ 540, 1400 }).y;
    // The x is in the squads' own units, not passed through InSquads: shrunk to 0.8 on a canvas
    // 1080 wide, the centre 130 lands at 540 - 410 * 0.8 = 212.
    ButtonBox(squads, "PreviousMember", { 130, memberY }, { 170, 170 }, Plum, "<", 90, [&closet] { closet.ChangeCurrentSquad(false); });
    ButtonBox(squads, "NextMember", { 950, memberY }, { 170, 170 }, Plum, ">", 90, [&closet] { closet.ChangeCurrentSquad(true); });

    auto& top = Box(screen, "TopBar", { 540, 1840 }, { 1040, 130 });
    Panel(top, { 255, 255, 255, 150 }, 40).raycastTarget = false;
    Label(top, "Title", { 520, 65 }, { 500, 100 }, "CLOSET", 72, Plum);
    Picture(top, "JewelIcon", { 70, 65 }, 80, "💎");
    ui.jewelsNumbCustomizePanel = &Label(top, "Jewels", { 220, 65 }, { 220, 90 }, "0", 56, Ink);
    ui.jewelsNumbCustomizePanel->align = engine::TextAlign::Left;
    ui.jewelsNumbCustomizePanel->richText = true;
    ButtonBox(top, "CloseButton", { 975, 65 }, { 110, 110 }, Grey, "X", 56, [&ui] { ui.CustomizationScreen(); });

    // The two filter buttons share one spot, and each names what its press will do, not the
    // present state. The list starts unfiltered, so SHOW ALL is hidden below.
    closet.showOwnedItemsBtn = &ButtonBox(screen, "ShowOwnedItems", { 900, 1130 }, { 300, 80 }, Plum, "OWNED ONLY", 34,
        [&closet] { closet.ShowOwnedItems(true); });
    closet.hideOwnedItemsBtn = &ButtonBox(screen, "ShowAllItems", { 900, 1130 }, { 300, 80 }, Grey, "SHOW ALL", 34,
        [&closet] { closet.ShowOwnedItems(false); });
    closet.hideOwnedItemsBtn->SetActive(false);

    auto& tabs = Box(screen, "Tabs", { 540, 1000 }, { 1080, 130 });
    for (int t = 0; t < 5; ++t) {
        auto& tab = Box(tabs, "Tab" + std::to_string(t), { 118.0f + 211.0f * t, 65 }, { 190, 120 });
        Panel(tab, { 179, 157, 219, 255 }, 30);
        auto& marker = Fill(tab, "Selected");
        marker.AddComponent<engine::Image>(Plum, 30).raycastTarget = false;
        marker.SetActive(t == 0);
        Picture(tab, "Icon", { 95, 60 }, 86, TabIcons[static_cast<std::size_t>(t)]);
        tab.AddComponent<engine::Button>([&closet, t] { closet.ChangePanel(t); });
        // The closet gets the tab's marker, not the tab itself: switching this object off removes
        // the highlight, while the tab stays visible and can still be pressed.
        closet.panelButtons[static_cast<std::size_t>(t)] = &marker;
    }

    auto& pages = Box(screen, "Pages", { 540, 40 }, { 1080, PagesHeight });
    // With the pivot on the bottom edge, the 40 above is the height of that edge and not of the
    // centre, and a shrink of the pages keeps the edge in place.
    pages.Rect().pivot = { 0.5f, 0 };
    closet.panelsTrans = &pages;
    for (int p = 0; p < 5; ++p) {
        auto& page = Fill(pages, "Page" + std::to_string(p));
        // Pages 0 to 3 use their index as the category, and the last one is the bundle. A fifth
        // category would need this limit, the icons and the page count changed together.
        if (p < 4)
            BuildCategoryPage(page, closet, catalogue, p);
        else
            BuildPromoPage(page, closet);
        page.SetActive(p == 0);
        closet.panels[static_cast<std::size_t>(p)] = &page;
    }
    // At the scrollbar's ends, clear of the cards: an arrow to the side where more
    // items are. The closet shows the "left" one while the list can go further
    // right, and the "right" one while it can go back left.
    auto arrow = [&pages](const char* name, float x, const char* glyph) {
        // The arrows belong to the pages' box and not to a single page, so one pair serves the
        // four lists. The bar spans 90 to 990, and the arrows' 60 pixel boxes end 20 short of it
        // on either side.
        auto& label = Label(pages, name, { x, BarY }, { 60, 60 }, glyph, 52, Plum);
        return &label.gameObject();
    };
    closet.leftShadowScroll = arrow("LeftShadow", 1040, "›");
    closet.rightShadowScroll = arrow("RightShadow", 40, "‹");

    closet.buyItemPanel = &Confirmation(
        screen, "BuyItemPanel", "Buy this item?", closet.buyItemPanelPriceText,
        [&closet] { closet.Buy(); }, [&closet] { closet.BuyItemPanel(false); });
    closet.buyItemPanelImage = &PictureLayer(*closet.buyItemPanel->Find("Card"), "Picture", { 430, 480 }, 300);
    closet.buyPromoPanel = &Confirmation(
        screen, "BuyPromoPanel", "Buy the bundle?", closet.promoBuyPanelPriceText,
        [&closet] { closet.BuyPromoBundle(); }, [&closet] { closet.BuyPromoPanel(); });
    // The centres are 180, 430 and 680, which puts the middle picture in the middle of the 860
    // wide card with gaps of 50.
    for (int i = 0; i < 3; ++i)
        closet.promoBuyPanelImages[static_cast<std::size_t>(i)] = &PictureLayer(*closet.buyPromoPanel->Find("Card"), "Picture" + std::to_string(i),
            { 180.0f + 250.0f * i, 480 }, 200);
    screen.SetActive(false);
}

void BuildHudButton(GameObject& hud, UIManager& ui)
{
    // The tutorial's closet lesson points at this button once the tutorial joins the game.
    auto& button = Box(hud, "ClosetButton", { 80, 1110 }, { 130, 130 });
    Panel(button, { 255, 255, 255, 130 }, 65);
    Picture(button, "Icon", { 65, 72 }, 86, "👗");
    Label(button, "Label", { 65, 18 }, { 130, 36 }, "CLOSET", 28, Ink);
    // The closet's X button makes the same call without arguments, so CustomizationScreen has to
    // both open and close the screen.
    button.AddComponent<engine::Button>([&ui] { ui.CustomizationScreen(); });
}

// A squad member's picture in the game scene (an emoji face in its square) turned
// into the dressed figure, scaled to the square.
ChracterScript& DressedFigure(GameObject& picture, int member, const ClosetCatalogue& catalogue)
{
    // The face is switched off, not the object: the figure's layers become children of this same
    // object, so what moves or hides the picture moves or hides the figure too.
    if (auto* face = picture.GetComponent<engine::Image>())
        face->enabled = false;
    // A square 140 pixels tall gives a unit of 0.5, which halves the ink rim as well. The size
    // delta is taken as the real height, so the picture must have a fixed size, not stretched
    // anchors.
    const float unit = picture.Rect().sizeDelta.y / ClosetFigure::Height;
    return ClosetFigure::Build(picture, member, catalogue.figures[static_cast<std::size_t>(member)], SquadFaces[static_cast<std::size_t>(member)], unit);
}

} // namespace

// Adds the closet to a game that is already built. If the HUD, the player logic or the catalogue
// is not there, it logs a warning and returns before any picture is changed, so the game goes on
// with its emoji faces and no closet button.
void Build(const GameScene::Options& options, const Parts& parts)
{
    auto* ui = parts.controllers.GetComponent<UIManager>();
    auto* player = PlayerScript::Instance;
    if (!ui || !player) {
        engine::Debug::LogWarning("ClosetScene needs the HUD and the player logic");
        return;
    }
    DrawnArt::Define(); // the catalogue may name drawn pictures
    ClosetCatalogue catalogue;
    std::string error;
    if (!ClosetCatalogue::Load(options.designFolder + "/closet.json", catalogue, error)) {
        engine::Debug::LogWarning(error);
        return;
    }
    auto& object = parts.controllers.AddChild("Closet");
    auto& closet = object.AddComponent<CustomizationScript>();
    // The closet gets the catalogue before the builders below write into its arrays.
    closet.SetCatalogue(catalogue);

    // The figures at the table are drawn in layers, so they can be dressed; the
    // helpers beside it, the squad list's cards and the one on the Wish's stage are
    // the same figures, smaller or bigger.
    for (int m = 0; m < ClosetCatalogue::SquadCount; ++m) {
        const auto member = static_cast<std::size_t>(m);
        // Each place is optional and passed over if it is not there. The table, the helpers, the
        // squad list and the Wish's stage must therefore be built before this runs, or their
        // pictures keep the emoji without a warning. The table's figure is the member's real one;
        // the others are collected as its likenesses.
        if (auto* animator = player->anims[member])
            closet.realChars[member] = &DressedFigure(animator->gameObject(), m, catalogue);
        for (auto* side : { ui->helpingSquadsLeft[member], ui->helpingSquadsRight[member] })
            if (side)
                closet.alikeChars[member].push_back(&DressedFigure(*side, m, catalogue));
        if (auto* card = ui->squadButtonScripts[member])
            if (auto* face = card->gameObject().Find("Face"))
                closet.alikeChars[member].push_back(&DressedFigure(*face, m, catalogue));
        if (auto* wish = parts.overlay.Find("AscendPanel/WishStage/Characters/Member/Figure" + std::to_string(m)))
            closet.alikeChars[member].push_back(&DressedFigure(*wish, m, catalogue));
    }
    BuildScreen(parts.overlay, closet, catalogue, *ui);
    BuildHudButton(parts.hud, *ui);
}

} // namespace ClosetScene
