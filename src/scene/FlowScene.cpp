#include "scene/FlowScene.h"

#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "economy/PetTable.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "onboarding/JourneyImageScript.h"
#include "onboarding/ProgressionMapScript.h"
#include "onboarding/StoryScript.h"
#include "scene/BestiesScene.h"
#include "scene/GiftScene.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"
#include "scene/WishStage.h"
#include "services/AnimationEventsScript.h"
#include "ui/ScreenFitting.h"
#include "ui/UIManager.h"

#include <cassert>

using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace Layout;
using namespace SceneArt;
using namespace Widgets;

namespace FlowScene {
namespace {

// The bar's steps and the event that ends loading are both timed from this value, so changing it
// keeps them together.
constexpr float LoadingSeconds = 1.2f;

// The pets' names and pictures for the Wish panels, from the pets' design data.
PetTable LoadPets(const std::string& path)
{
    PetTable pets;
    std::string error;
    if (!PetTable::Load(path, pets, error)) {
        engine::Debug::LogWarning(error + "; the panels show paw prints");
        // assign replaces whatever the failed load may have left behind, so both lists end up with
        // exactly PetCount entries and an index that is good for one is good for the other.
        pets.images.assign(PetTable::PetCount, "🐾");
        pets.names.assign(PetTable::PetCount, "Pet");
    }
    return pets;
}

void BuildConsentPanel(GameObject& overlay, PanelsScript& panels, GameManager& flow)
{
    auto& card = ModalCard(overlay, "PersonalizeAdPanel", { 900, 900 }, panels.personalizeAdPanel);
    Picture(card, "Cookie", { 450, 760 }, 160, "🍪");
    Label(card, "Title", { 450, 620 }, { 840, 90 }, "YOUR PRIVACY", 68, Ink);
    Label(card, "Text", { 450, 440 }, { 820, 260 },
        "We show a video now and then to give you rewards.\nMay our ad partners tailor the videos\nto what you like? You can change this\nin the settings at any time.",
        38, Ink, false);
    PillButton(card, "AcceptButton", { 450, 200 }, { 600, 120 }, "YES, PERSONALISE", Green, [&flow] { flow.PersonalzieAd(true); });
    PillButton(
        card, "DeclineButton", { 450, 70 }, { 600, 90 }, "NO, THANKS", Grey, [&flow] { flow.PersonalzieAd(false); }, 40);
}

void BuildRateUsPanel(GameObject& overlay, PanelsScript& panels, UIManager& ui)
{
    auto& card = ModalCard(overlay, "RateUsPanel", { 880, 760 }, panels.rateUsPanel);
    Picture(card, "Stars", { 440, 620 }, 150, "⭐");
    Label(card, "Title", { 440, 480 }, { 840, 90 }, "ENJOYING MUNCH SQUAD?", 58, Ink);
    Label(card, "Text", { 440, 360 }, { 800, 120 }, "The squad would love five stars.\nIt takes a few seconds!", 40, Ink, false);
    PillButton(card, "RateButton", { 440, 190 }, { 560, 120 }, "RATE US", Green, [&ui, &panels] {
        ui.OpenLink(5);
        panels.RateUs(false);
    });
    PillButton(
        card, "LaterButton", { 440, 65 }, { 560, 90 }, "LATER", Grey, [&panels] { panels.RateUs(false); }, 40);
}

void BuildOfflinePanel(GameObject& overlay, PanelsScript& panels, PlayerScript& player)
{
    auto& card = ModalCard(overlay, "OfflineEarningsPanel", { 880, 860 }, panels.offlineEarningsPanel);
    Label(card, "Title", { 440, 770 }, { 840, 90 }, "WELCOME BACK!", 70, Ink);
    Picture(card, "Pets", { 440, 640 }, 150, "🐾");
    // One line across the card: wrapped, its last word would run into the line below.
    Label(card, "Text", { 440, 525 }, { 840, 70 }, "Your pets kept eating while you were away", 36, Ink, false);
    panels.offlineAwayText = &Label(card, "Away", { 440, 440 }, { 850, 90 }, "", 27, Ink, false);
    Picture(card, "KoinIcon", { 280, 340 }, 90, "🪙");
    panels.offlineEarningsText = &Label(card, "Amount", { 480, 340 }, { 380, 100 }, "", 70, Ink);
    PillButton(card, "CollectButton", { 440, 200 }, { 560, 110 }, "COLLECT", Green, [&player] { player.CollectOfflineEarnings(1); });
    PillButton(
        card, "DoubleButton", { 440, 70 }, { 560, 100 }, "WATCH A VIDEO: x2", Violet, [&player] { player.DoubleOfflineEarnings(); }, 40);
}

void BuildWishPanels(GameObject& overlay, PanelsScript& panels, GameManager& flow, AnimationEventsScript* events, const PetTable& pets)
{
    auto& card = ModalCard(overlay, "AscendPanel", { 900, 1000 }, panels.ascendPanel);
    Picture(card, "Star", { 450, 820 }, 220, "🌟");
    Label(card, "Title", { 450, 650 }, { 860, 100 }, "MAKE A WISH!", 80, Violet);
    Label(card, "Text", { 450, 540 }, { 840, 70 }, "Start again from the Campground with:", 40, Ink, false);
    panels.ascendRewardText = &Label(card, "Reward", { 450, 380 }, { 860, 230 },
        "a Wish bonus on every bite,\na newly trained pet and Jewels.", 32, Ink, false);
    PillButton(
        card, "WishButton", { 450, 140 }, { 600, 130 }, "WISH!", Violet, [&flow] { flow.Ascend(); }, 60);

    // Around the card, the squad gathers for the Wish: the member below it, the pets above.
    auto stage = WishStage::Build(*card.Parent(), pets.images);
    stage.layers.gameObject().SetSiblingIndex(1); // over the backdrop, under the card
    auto& wishAnim = card.AddComponent<Animator>();
    wishAnim.updateUnscaled = true;
    auto opening = PopIn("Open");
    auto& member = stage.member;
    opening.AddEvent(0, "ShowMember", [&member] {
        const int squad = SaveManager::Instance ? SaveManager::Instance->State().currentSquad : 2;
        WishStage::ShowMember(member, squad >= 0 && squad < static_cast<int>(SquadFaces.size()) ? squad : 2);
    });
    wishAnim.AddState("Open", std::move(opening));
    AnimationClip ascend("Ascend");
    ascend.duration = 1.4f;
    ascend.Scale(0, { 1, 1 }, 0.7f, { 1.15f, 1.15f }, engine::Ease::InOut);
    ascend.Rotate(0.4f, 0, 1.2f, 360, engine::Ease::InOut);
    // The member who makes the Wish stands out before a thickening veil; then the
    // pets, one of whom is about to be trained, come forward as the card fades away.
    auto& layers = stage.layers;
    ascend.AddEvent(0, "MoveBackground", [&layers] { layers.MoveBackground(2); });
    WishStage::BlurRamp(ascend, stage.veil, 0, 0, 0.8f, AnimateBlur::FullSize);
    ascend.AddEvent(0.8f, "MoveBackground", [&layers] { layers.MoveBackground(0); });
    ascend.Fade(0.9f, 1, 1.3f, 0);
    ascend.AddEvent(1.4f, "ChangeToTrainedPet", [events] { events->ChangeToTrainedPet(); });
    wishAnim.AddState("Ascend", std::move(ascend));
    wishAnim.AddTransition("Ascend").OnTrigger("Ascend");
    panels.ascendPanelAnim = &wishAnim;

    auto& petCard = ModalCard(overlay, "TrainedPetPanel", { 900, 1100 }, panels.trainedPetPanel);
    // A warm light behind the card, as wide as the design and as tall as the panel;
    // the screen fitting gives it its own 1080 : 1024 on a tall screen, so it stays round.
    auto& light = Fill(*petCard.Parent(), "TrainedPetBackground");
    light.SetSiblingIndex(1); // over the backdrop, under the card
    for (int ring = 0; ring < 6; ++ring) {
        auto& glow = Fill(light, "Glow" + std::to_string(ring));
        glow.Rect().sizeDelta = { -110.0f * static_cast<float>(ring), -110.0f * static_cast<float>(ring) };
        glow.AddComponent<engine::Image>(Color { 255, 226, 120, 24 }, 1e6f).raycastTarget = false;
    }
    Label(petCard, "Title", { 450, 1000 }, { 860, 90 }, "NEW TRAINED PET!", 60, Green);
    // The pets that were not picked roll past in the dark.
    for (int i = 0; i < 4; ++i)
        panels.siluethes.push_back(&Picture(petCard, "Silhouette" + std::to_string(i), { 120.0f + 150.0f * i, 850 }, 120, "🐾"));
    panels.siluetheRight = &Picture(petCard, "SilhouetteRight", { 780, 850 }, 120, "🐾");
    panels.trainedPetImage = &Picture(petCard, "PetPicture", { 450, 560 }, 340, "🐾");
    panels.trainedPetNameText = &Label(petCard, "PetName", { 450, 340 }, { 800, 90 }, "", 64, Ink);
    Label(petCard, "Bonus", { 450, 250 }, { 800, 70 }, "Eats 1.5 times faster, for good", 40, Ink, false);
    auto& next = PillButton(petCard, "ContinueButton", { 450, 100 }, { 560, 120 }, "CONTINUE", Green, {});
    auto* nextButton = next.GetComponent<engine::Button>();
    // The flow runs once: a second tap while it plays changes nothing.
    nextButton->onClick = [&flow, nextButton] {
        nextButton->interactable = false;
        flow.AfterTrainedPet();
    };
    auto& petAnim = petCard.AddComponent<Animator>();
    petAnim.updateUnscaled = true;
    auto reveal = PopIn("Reveal", 0.5f);
    reveal.AddEvent(0.3f, "TrainedPetRevealed", [events] { events->TrainedPetRevealed(); });
    petAnim.AddState("Reveal", std::move(reveal));
    panels.petImages = pets.images;
    panels.petNames = pets.names;
}

void BuildGoToLocationPanel(GameObject& overlay, PanelsScript& panels, const UIManager& ui)
{
    auto& card = ModalCard(overlay, "GoToLocationPanel", { 860, 700 }, panels.goToLocationPanel);
    Label(card, "Title", { 430, 610 }, { 800, 80 }, "YOUR NEXT WISH WAITS AT", 46, Ink);
    panels.goToLocationImage = &Picture(card, "LocationPicture", { 430, 400 }, 260, "🍖");
    panels.goToLocationNameText = &Label(card, "LocationName", { 430, 200 }, { 800, 90 }, "", 60, Violet);
    panels.goToLocationLevelText = &Label(card, "Level", { 430, 100 }, { 800, 80 }, "", 52, Ink);
    // The game behind blurs as the card comes in, and a star lands on the place with
    // its chime.
    auto& veil = WishStage::Veil(*card.Parent(), "Veil", { 36, 18, 66, 140 });
    veil.gameObject().SetSiblingIndex(1); // over the backdrop, under the card
    auto& star = Picture(card, "Star", { 590, 500 }, 120, "⭐").gameObject();
    star.SetActive(false);
    auto& anim = card.AddComponent<Animator>();
    auto open = PopIn("Open", 0.5f);
    open.AddEvent(0, "HideStar", [&star] { star.SetActive(false); });
    WishStage::BlurRamp(open, veil, 0, 0, 0.5f, AnimateBlur::FullSize);
    open.AddEvent(0.5f, "PlayStarSound", [&star, &veil] {
        star.SetActive(true);
        veil.PlayStarSound();
    });
    anim.AddState("Open", std::move(open));
    for (const auto& location : ui.art.foodImages)
        panels.locationSmallSprites.push_back(location.foods[8].image);
}

void BuildSmallPanels(GameObject& overlay, PanelsScript& panels, GameManager& flow)
{
    auto& wait = ModalCard(overlay, "NoAdsPanel", { 800, 520 }, panels.noAdsPanel);
    Picture(wait, "Clock", { 400, 380 }, 140, "⏳");
    panels.noAdsPanelText = &Label(wait, "Text", { 400, 230 }, { 760, 120 }, "Please wait!", 44, Ink);
    // Kept in a field, like the text above, so the script can change the button while the panel is
    // up.
    panels.noAdsPanelExitButton = &PillButton(wait, "ExitButton", { 400, 80 }, { 400, 100 }, "CLOSE", Grey, [&flow] { flow.ExitNoAdsPanel(); });

    auto& offline = ModalCard(overlay, "NoInternetPanel", { 800, 520 }, panels.noInternetPanel);
    Picture(offline, "Plug", { 400, 380 }, 140, "🔌");
    Label(offline, "Text", { 400, 230 }, { 760, 120 }, "No connection.\nCheck your internet and try again.", 40, Ink, false);
    PillButton(offline, "OkButton", { 400, 80 }, { 400, 100 }, "OK", Sky, [&panels] { panels.NoInternetPanel(false); });
}

void BuildBoostPanel(GameObject& overlay, PanelsScript& panels)
{
    auto& card = ModalCard(overlay, "BoostPanel", { 880, 900 }, panels.boostPanel);
    panels.boostNameText = &Label(card, "Name", { 440, 810 }, { 800, 90 }, "", 64, Ink);
    panels.boostImage = &Picture(card, "Picture", { 440, 620 }, 220, "⚡");
    panels.boostDescriptionText = &Label(card, "Description", { 440, 430 }, { 800, 130 }, "", 38, Ink, false);
    auto& buy = Box(card, "BuyButton", { 250, 240 }, { 340, 120 });
    Panel(buy, Berry, 60);
    buy.AddComponent<engine::Button>(); // the boosts bind it and the video button
    Picture(buy, "Jewel", { 70, 60 }, 70, "💎");
    panels.boostPriceText = &Label(buy, "Price", { 200, 60 }, { 200, 100 }, "25", 52, White);
    // The countdown below is placed on the same spot with the same width, so the script has to
    // show one and hide the other or they overlap.
    panels.boostVideoButton = &PillButton(card, "VideoButton", { 640, 240 }, { 340, 120 }, "FREE VIDEO", Violet, {}, 40);
    panels.boostCountdownText = &Label(card, "Countdown", { 640, 240 }, { 340, 100 }, "", 52, Ink);
    PillButton(card, "CloseButton", { 440, 80 }, { 400, 100 }, "CLOSE", Grey, [&panels] { panels.BoostPanel(4); });
    // This list and the next run in parallel: entry 1 is "DOUBLE BPS" here and its lightning
    // picture there. Add or reorder entries in both at once.
    panels.boostPanelNames = { "SQUAD HELPERS", "DOUBLE BPS", "DOUBLE KOINS" };
    panels.boostPanelSprites = { "🤝", "⚡", "💰" };
}

void BuildMap(GameObject& overlay, PanelsScript& panels, const UIManager& ui)
{
    auto& panel = Fill(overlay, "ProgressionPanel");
    Backdrop(panel, { 40, 60, 90, 255 });
    auto& map = panel.AddComponent<ProgressionMapScript>();
    // The view runs from the bottom of the screen to the close button; the content is
    // as tall as its highest place (zones 19 and 20) needs to show the last tile whole.
    constexpr float ViewHeight = 1750;
    // Comes to 7930. Twenty tiles need 25 + 19 * 400 + 300 = 7925, so the last one ends 5 above
    // the content's bottom, and the content can be raised by 6180 before that bottom meets the
    // view's.
    constexpr float ContentHeight = 6180 + ViewHeight;
    // Centred at y 915, the view reaches from 40 to 1790, which is just where the lower edge of
    // the close button begins (1840 less half of 100).
    auto& view = Box(panel, "View", { 540, 40 + ViewHeight / 2 }, { 1000, ViewHeight });
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    // Hung from the view's top: zone 1 is at the top, and raising the content
    // brings the later zones into view.
    auto& content = Box(view, "Content", { 0, 0 }, { 1000, ContentHeight });
    content.Rect().anchorMin = content.Rect().anchorMax = { 0, 1 };
    content.Rect().pivot = { 0, 1 };
    scroll.content = &content;
    map.contentTrans = &content;
    // A tile: its picture on the left, its name and the eat-more line beside it. It
    // is placed by the middle of its text column at its top edge, so the badge, which
    // comes 226 below a tile's place, pins the current tile's lower text column,
    // where nothing else shows on the current tile.
    constexpr Vector2 TileSize { 700, 300 };
    constexpr float Column = 490; // the text column's middle, from the tile's left
    for (int i = 0; i < 20; ++i) {
        auto& tileObject = Box(content, "Tile" + std::to_string(i + 1), { 150 + Column, ContentHeight - 25 - 400.0f * i }, TileSize);
        // The pivot lies at 490 / 700 = 0.7 of the width and on the top edge, so a tile's position
        // is its column's middle. With x at 640 the tile covers 150 to 850, which leaves equal
        // margins in the 1000 wide content.
        tileObject.Rect().pivot = { Column / TileSize.x, 1 };
        auto& tile = tileObject.AddComponent<JourneyImageScript>();
        Panel(tileObject, { 255, 255, 255, 40 }, 40);
        // There are always twenty tiles, whatever the art holds; a zone beyond the end of the art
        // shows a plate instead of reading past the list.
        const std::string meal = static_cast<std::size_t>(i) < ui.art.foodImages.size() ? ui.art.foodImages[static_cast<std::size_t>(i)].foods[8].image : "🍽️";
        tile.locationImage = &Picture(tileObject, "Picture", { 150, 150 }, 220, meal);
        // The three entries share one picture, so only the tints tell them apart: nearly black,
        // greyed, then full colour. Both lists must stay the same length and order.
        tile.sprites = { meal, meal, meal };
        tile.tints = { Color { 0, 0, 0, 200 }, Color { 200, 200, 200, 255 }, White };
        // Placed in the text column: a place still ahead shows its name above the
        // eat-more line, the others lift it to the top of the tile.
        auto& name = Box(tileObject, "Name", { 0, 0 }, { 420, 80 });
        // With a zero offset this anchor puts the name 110 above the tile's bottom. Being 80 tall
        // it starts at 70, exactly where the eat-more line (centre 40, height 60) ends.
        name.Rect().anchorMin = name.Rect().anchorMax = { Column / TileSize.x, 110 / TileSize.y };
        const std::string zoneName = static_cast<std::size_t>(i) < ui.art.ZoneNames.size() ? ui.art.ZoneNames[static_cast<std::size_t>(i)] : "";
        Label(name, "Text", { 210, 40 }, { 420, 70 }, zoneName, 40, White);
        tile.nameTrans = &name;
        // A passed place is ticked on its picture's corner.
        tile.doneImage = &Picture(tileObject, "Done", { 240, 250 }, 80, "✅").gameObject();
        tile.eatMoreText = &Label(tileObject, "EatMore", { Column, 40 }, { 420, 60 }, "Eat more to get here", 32, { 220, 220, 220, 255 }, false).gameObject();
        map.journeyScripts.push_back(&tile);
    }
    // Starts on the first tile: that tile runs from 7905 down to 7605, and the badge's centre is
    // at 7905 - 226 = 7679. It shares the tiles' x, so moving it to another zone only changes its
    // height.
    auto& badge = Box(content, "Badge", { 150 + Column, ContentHeight - 25 - 226 }, { 160, 120 });
    Picture(badge, "Flag", { 80, 60 }, 110, "📍");
    map.badgeTrans = &badge;
    PillButton(panel, "CloseButton", { 540, 1840 }, { 360, 100 }, "CLOSE", Grey, [&panels] { panels.ProgressionPanel(false); });
    auto& cover = Fill(panel, "Covering");
    cover.AddComponent<CoverScreen>();
    cover.AddComponent<engine::Button>(); // swallows taps while the rewind plays
    // Off by default, since its full-screen button would otherwise take the taps meant for the map
    // and the close button.
    cover.SetActive(false);
    map.coveringButton = &cover;
    auto& fade = Fill(panel, "Fade");
    fade.AddComponent<CoverScreen>();
    map.fadingImage = &fade.AddComponent<engine::Image>(Color { 0, 0, 0, 0 }, 0);
    // The fade fills the screen even while fully transparent, so it must not catch taps or the map
    // beneath would stop answering.
    map.fadingImage->raycastTarget = false;
    panel.SetActive(false);
    panels.progressionPanel = &panel;

    // Opposite the settings gear: the way to the map while playing.
    if (auto* hud = overlay.Parent() ? overlay.Parent()->Find("HUD") : nullptr) {
        // The HUD is looked up beside the overlay, so it has to exist before the map is built;
        // without one the map simply gets no button.
        auto& button = Box(*hud, "MapButton", { 1010, 1700 }, { 100, 100 });
        Panel(button, { 255, 255, 255, 110 }, 50);
        button.AddComponent<engine::Button>([&panels] { panels.ProgressionPanel(true); });
        Picture(button, "Map", { 50, 50 }, 70, "🗺️");
    }
}

void BuildStory(GameObject& root, const GameScene::Options& options)
{
    auto& storyObject = Fill(root, "Story");
    auto& anim = storyObject.AddComponent<Animator>();
    // A dialogue left just before the closet opens (which stops game time) still goes.
    anim.updateUnscaled = true;
    auto& story = storyObject.AddComponent<StoryScript>();
    story.anim = &anim;
    std::string error;
    if (!StoryScript::Load(options.designFolder + "/stories.json", story.dials, story.charsSprites, story.charColors, error)) {
        engine::Debug::LogWarning(error);
        story.dials.assign(23, {});
    }

    auto& panel = Fill(storyObject, "Dialogue");
    Backdrop(panel, { 0, 0, 0, 120 });
    // Tapping anywhere completes the line being typed; once it is complete, the next one.
    auto& finish = Fill(panel, "FinishSentanceButton");
    finish.AddComponent<CoverScreen>();
    finish.AddComponent<engine::Button>([&story] { story.FinishSentance(); });
    story.finishSentanceButton = &finish;
    auto& next = Fill(panel, "NextButton");
    next.AddComponent<CoverScreen>();
    next.AddComponent<engine::Button>([&story] { story.ChangeStage(false); });
    story.nextButton = &next;
    const std::array<Vector2, 2> balloonAt = { Vector2 { 560, 600 }, Vector2 { 520, 1200 } };
    const std::array<Vector2, 2> speakerAt = { Vector2 { 150, 380 }, Vector2 { 930, 1420 } };
    std::array<GameObject*, 2> sides {};
    for (std::size_t side = 0; side < 2; ++side) {
        auto& sideObject = Fill(panel, "Side" + std::to_string(side));
        sides[side] = &sideObject;
        auto& balloon = Box(sideObject, "Balloon" + std::to_string(side), balloonAt[side], { 900, 300 });
        story.topBalloonImages[side] = &Panel(balloon, White, 50);
        story.topBalloonImages[side]->raycastTarget = false;
        auto& inner = Box(balloon, "Inner", { 450, 150 }, { 870, 270 });
        inner.AddComponent<engine::Image>(Cream, 40).raycastTarget = false;
        story.charTexts[side] = &Label(inner, "Text", { 435, 135 }, { 820, 240 }, "", 44, Ink);
        story.charTexts[side]->richText = true; // the line being typed hides its rest in a tag
        story.charsImages[side] = &Picture(sideObject, "Speaker" + std::to_string(side), speakerAt[side], 220, "🐶");
    }
    story.hand = &Picture(panel, "Hand", { 960, 470 }, 110, "👆").gameObject();
    finish.SetActive(false);
    next.SetActive(false);
    story.hand->SetActive(false);
    // Above the boost buttons along the table's front, below the first speaker's balloon.
    PillButton(
        panel, "SkipButton", { 900, 372 }, { 260, 80 }, "SKIP", Grey, [&story] { story.ChangeStage(true); }, 40);

    anim.AddState("Hidden", Still("Hidden"));
    AnimationClip start("Start");
    start.duration = 0.3f;
    start.AddEvent(0, "ShowDialogue", [&panel, sides] {
        panel.SetActive(true);
        for (auto* side : sides)
            side->SetActive(false);
    });
    anim.AddState("Start", std::move(start));
    AnimationClip exit("Exit");
    exit.duration = 0.2f;
    exit.AddEvent(0.2f, "HideDialogue", [&panel] { panel.SetActive(false); });
    anim.AddState("Exit", std::move(exit));
    anim.AddTransition("Start").OnTrigger("Start");
    anim.AddTransition("Exit").OnTrigger("Exit");
    // A side comes in with its first speaker, after the dialogue itself has opened.
    for (int side = 0; side < 2; ++side) {
        AnimationClip enter(std::to_string(side).c_str());
        enter.duration = 0.2f;
        enter.AddEvent(0, "ShowSide", [sides, side] { sides[static_cast<std::size_t>(side)]->SetActive(true); });
        anim.AddState("Side" + std::to_string(side), std::move(enter));
        anim.AddTransition("Side" + std::to_string(side)).OnTrigger(std::to_string(side));
    }
    panel.SetActive(false);
}

// The Mega Meal won panel learns its Wish form: the reward is not collected, the
// Jewels fly in and the flow goes on to the Wish.
void CompleteWonPanel(PanelsScript& panels, AnimationEventsScript* events)
{
    // The panel is made elsewhere and must already be in the field, with a child named "Card".
    // Otherwise nothing is added and megaMealPanelAnim is not set here.
    auto* won = panels.megaMealPanel;
    auto* card = won ? won->Find("Card") : nullptr;
    if (!card)
        return;
    // Either button may be absent, which is why both events below check the pointers before use.
    auto* collect = card->Find("CollectButton");
    auto* doubled = card->Find("DoubleButton");
    // In a row between the trophy and the reward.
    for (int i = 0; i < 3; ++i)
        panels.megaMealPets.push_back(&Picture(*card, "Pet" + std::to_string(i), { 150.0f + 280.0f * i, 420 }, 110, "🐾"));
    auto& wishLabel = Label(*card, "WishLabel", { 430, 80 }, { 800, 90 }, "A WISH AWAITS...", 52, Violet);
    wishLabel.gameObject().SetActive(false);

    // The card pops in; the dimmed screen behind it stays as it is (so for every panel).
    auto& anim = card->AddComponent<Animator>();
    anim.updateUnscaled = true;
    anim.AddState("Won", PopIn("Won"));
    AnimationClip wish("Wish");
    wish.duration = 2.5f;
    // The label takes the place of the buttons, so during the 2.5 s of the Wish form the reward
    // cannot be collected by a tap.
    wish.AddEvent(0, "ShowWish", [collect, doubled, &wishLabel] {
        for (auto* button : { collect, doubled })
            if (button)
                button->SetActive(false);
        wishLabel.gameObject().SetActive(true);
    });
    // The same panel serves ordinary wins too, so its buttons come back and the label goes before
    // it is closed. Only then does the flow go on, so the Wish does not start with this panel
    // still asked to be open.
    wish.AddEvent(2.5f, "BeforeWish", [collect, doubled, &wishLabel, &panels, events] {
        for (auto* button : { collect, doubled })
            if (button)
                button->SetActive(true);
        wishLabel.gameObject().SetActive(false);
        panels.DefeatMegaMealPanel(false, "", "");
        events->BeforeWish();
    });
    anim.AddState("Wish", std::move(wish));
    anim.AddTransition("Wish").OnTrigger("Wish");
    // Returns the card to its normal state after the Wish form, ready for the next win.
    anim.AddTransition("Wish", "Won").AtExitTime();
    panels.megaMealPanelAnim = &anim;
}

} // namespace

void BuildLoading(const GameScene::Options& options)
{
    auto& engine = engine::Engine::Current();
    // Created only if there is none yet, so building the loading screen again keeps the existing
    // save. It gets a root of its own and so does not depend on the loading screen's objects.
    if (!SaveManager::Instance)
        engine.AddRoot("SaveManager").AddComponent<SaveManager>(options.dataFolder);
    auto& root = Stretch(engine.AddRoot("LoadingScene"));
    Panel(root, { 255, 183, 77, 255 }, 0).raycastTarget = false;
    auto& loading = root.AddComponent<LoadingScene>();
    auto& splash = DesignFrame(root.AddChild("Splash"));
    auto& logo = Picture(splash, "Logo", { 540, 1150 }, 360, "🍔");
    // A tall screen gets the tall sandwich, a wide one the wide platter.
    auto& fitting = root.AddComponent<ResizeSplashImage>();
    fitting.image = &logo;
    fitting.sprites = { "🥪", "🍱" };
    Label(splash, "Title", { 540, 880 }, { 1000, 140 }, "MUNCH SQUAD", 110, White);
    auto& barObject = Box(splash, "Bar", { 540, 600 }, { 700, 50 });
    auto& bar = barObject.AddComponent<engine::Slider>();
    bar.fillColor = White;
    bar.backgroundColor = { 0, 0, 0, 60 };
    bar.cornerRadius = 25;
    Label(splash, "Hint", { 540, 500 }, { 1000, 70 }, "Setting the table...", 44, White, false);

    // The bar fills with the animation, and its end lets the game scene in.
    auto& anim = root.AddComponent<Animator>();
    anim.updateUnscaled = true;
    AnimationClip fill("Loading");
    fill.duration = LoadingSeconds;
    // Eleven events, 0.12 s apart, move the bar in tenths: i = 5 fires at 0.6 s and sets it to
    // 0.5. The first resets it to empty.
    for (int i = 0; i <= 10; ++i) {
        const float t = LoadingSeconds * static_cast<float>(i) / 10;
        fill.AddEvent(t, "Fill" + std::to_string(i), [&bar, i] { bar.value = static_cast<float>(i) / 10; });
    }
    // Shares its time with the last fill step and is added after it; the scene is let in only when
    // the bar's time is up.
    fill.AddEvent(LoadingSeconds, "CanLoadNextScene", [&loading] { loading.CanLoadNextScene(); });
    anim.AddState("Loading", std::move(fill));
}

void Build(const GameScene::Options& options, GameObject& root, GameObject& controllers, GameObject& overlay)
{
    auto& flow = controllers.AddComponent<GameManager>();
    // Both scripts are used without a check, so they must be on the controllers before this call.
    // GameManager is the one added here.
    auto& panels = *controllers.GetComponent<PanelsScript>();
    auto& ui = *controllers.GetComponent<UIManager>();
    auto* tapArea = root.Find("Gameplay/TapArea");
    auto* player = tapArea ? tapArea->GetComponent<PlayerScript>() : nullptr;
    assert(player && "the game scene builds the player logic before the flow");
    const PetTable pets = LoadPets(options.designFolder + "/pets.json");
    panels.gameplayAnim = ui.gameplayAnim;

    auto* events = controllers.GetComponent<AnimationEventsScript>();
    // An AnimationEventsScript that is already there is reused, so all the animation events built
    // below reach the same instance.
    if (!events)
        events = &controllers.AddComponent<AnimationEventsScript>();
    CompleteWonPanel(panels, events);
    BuildOfflinePanel(overlay, panels, *player);
    BuildBoostPanel(overlay, panels);
    BestiesScene::Build(root, controllers);
    BestiesScene::BuildUpgradePanel(overlay, panels);
    GiftScene::Build(root, overlay, panels, *player, *events);
    // This panel and the map read ui.art while they are being built, so the art must be filled by
    // now; later changes to it do not reach the pictures already made.
    BuildGoToLocationPanel(overlay, panels, ui);
    BuildMap(overlay, panels, ui);
    BuildWishPanels(overlay, panels, flow, events, pets);
    BuildStory(root, options);
    BuildRateUsPanel(overlay, panels, ui);
    BuildConsentPanel(overlay, panels, flow);
    BuildSmallPanels(overlay, panels, flow);
}

} // namespace FlowScene
