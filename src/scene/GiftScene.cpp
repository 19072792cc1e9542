#include "scene/GiftScene.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Debug.h"
#include "scene/DrawnArt.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"
#include "services/AnimationEventsScript.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::GameObject;
using namespace Layout;
using namespace SceneArt;
using namespace Widgets;

namespace GiftScene {
namespace {

// Where the gift hovers: above the meal's left shoulder, clear of the bars.
constexpr engine::Vector2 HoverAt { 320, 1290 };
constexpr float GiftSize = 170;
constexpr float OffRight = 900; // it comes in from beyond the right edge
constexpr float OffLeft = -560; // and leaves beyond the left one

// The gift flies in from `fromX` (beside where it hovers), tilted by `tilt` degrees.
AnimationClip Arrival(std::string name, float fromX, float tilt, GameObject& gift, AnimationEventsScript& events)
{
    AnimationClip arrive(std::move(name));
    arrive.duration = 1.4f;
    arrive.AddEvent(0, "ShowGift", [&gift] { gift.SetActive(true); });
    arrive.Key(AnimatedProperty::PositionX, 0, fromX);
    arrive.Key(AnimatedProperty::PositionX, 1.4f, 0, engine::Ease::Out);
    arrive.Key(AnimatedProperty::PositionY, 0, 0);
    arrive.Rotate(0, tilt, 1.4f, 0, engine::Ease::Out);
    arrive.AddEvent(1.1f, "GiftAriving", [&events] { events.GiftAriving(); });
    return arrive;
}

void BuildFigure(GameObject& gameplay, PlayerScript& player, AnimationEventsScript& events)
{
    // The flight moves this holder; the gift inside is shown only while it flies.
    auto& flight = Box(gameplay, "FlyingGift", HoverAt, { GiftSize, GiftSize });
    auto& gift = Fill(flight, "Gift");
    gift.AddComponent<engine::Image>("🎁");
    // The gift lies over the meal's tap area: its collider keeps a tap on it from biting.
    gift.AddComponent<engine::BoxCollider>();
    gift.AddComponent<engine::Button>([&player] {
        // Only a gift still in the air, in play, opens; one flying off is gone.
        if (player.alienInPlay && player.Playing())
            player.ClickOnAlien(true);
    });
    auto& mark = Picture(gift, "ExclamationMark", { GiftSize - 20, GiftSize }, 80, "❗");
    mark.gameObject().SetActive(false);
    gift.SetActive(false);
    player.alienExclamationMark = &mark.gameObject();

    auto& animator = flight.AddComponent<Animator>();
    animator.AddState("Away", Still("Away"));
    animator.AddState("Left", Arrival("Left", OffRight, -20, gift, events));
    // On a landscape screen the menu stands beyond the right edge ("Beside", which the
    // screen's layout sets): the gift comes in from the left there, over the table's side.
    animator.AddState("LeftBeside", Arrival("LeftBeside", OffLeft, 20, gift, events));
    AnimationClip hover("Hover", true);
    hover.duration = 2;
    hover.Key(AnimatedProperty::PositionX, 0, 0);
    hover.Key(AnimatedProperty::PositionY, 0, 0);
    hover.Key(AnimatedProperty::PositionY, 1, 24, engine::Ease::InOut);
    hover.Key(AnimatedProperty::PositionY, 2, 0, engine::Ease::InOut);
    hover.Rotate(0, 0, 2, 0);
    animator.AddState("Hover", std::move(hover));
    AnimationClip leave("Exit");
    leave.duration = 0.9f;
    leave.Key(AnimatedProperty::PositionX, 0, 0);
    leave.Key(AnimatedProperty::PositionX, 0.9f, OffLeft, engine::Ease::InOut);
    leave.Key(AnimatedProperty::PositionY, 0, 0);
    leave.Key(AnimatedProperty::PositionY, 0.9f, 260, engine::Ease::InOut);
    leave.Rotate(0, 0, 0.9f, 25);
    leave.AddEvent(0.9f, "HideGift", [&gift] { gift.SetActive(false); });
    animator.AddState("Exit", std::move(leave));
    animator.AddTransition("Left").OnTrigger("Left").OnBool("Beside", false);
    animator.AddTransition("LeftBeside").OnTrigger("Left").OnBool("Beside", true);
    animator.AddTransition("Exit").OnTrigger("Exit");
    animator.AddTransition("Left", "Hover").AtExitTime();
    animator.AddTransition("LeftBeside", "Hover").AtExitTime();
    animator.AddTransition("Exit", "Away").AtExitTime();
    player.alienAnim = &animator;
}

void BuildPanel(GameObject& overlay, PanelsScript& panels, PlayerScript& player, AnimationEventsScript& events)
{
    auto& card = ModalCard(overlay, "AlienPanel", { 880, 960 }, panels.alienPanel);
    panels.alienNameText = &Label(card, "Name", { 440, 870 }, { 800, 90 }, "", 60, Ink);
    auto& silhouette = Picture(card, "Silhouette", { 440, 640 }, 260, "🎁");
    silhouette.color = { 0, 0, 0, 255 };
    panels.alienSilhouetteImage = &silhouette;
    auto& gift = Picture(card, "Gift", { 440, 640 }, 260, "🎁");
    panels.alienGiftImage = &gift;
    panels.alienAmountText = &Label(card, "Amount", { 440, 430 }, { 800, 90 }, "", 60, Ink);
    // The larger gifts are claimed through a video; the small Koin bag's collect button
    // lies over the video button, so that one is collected directly.
    PillButton(
        card, "VideoButton", { 440, 250 }, { 560, 120 }, "▶ WATCH TO CLAIM", Violet, [&player] { player.WatchVideoAlienReward(); }, 44);
    panels.alienCollectButton = &PillButton(card, "CollectButton", { 440, 250 }, { 560, 120 }, "COLLECT", Green,
        [&player] { player.CollectAlienReward(); });
    PillButton(card, "CloseButton", { 440, 90 }, { 400, 100 }, "CLOSE", Grey, [&panels] { panels.ExitAlienPanel(); });

    // Seen for the first time, the gift turns from a shadow into what it holds.
    auto& anim = card.AddComponent<Animator>(); // the card pops in, the dimmed screen stays still
    anim.updateUnscaled = true;
    anim.AddState("Idle", Still("Idle"));
    auto first = PopIn("First", 0.9f);
    first.AddEvent(0, "Shadow", [&silhouette, &gift] {
        silhouette.gameObject().SetActive(true);
        gift.gameObject().SetActive(false);
    });
    first.AddEvent(0.6f, "AlienRewardRevealed", [&silhouette, &gift, &events] {
        silhouette.gameObject().SetActive(false);
        gift.gameObject().SetActive(true);
        events.AlienRewardRevealed();
    });
    anim.AddState("First", std::move(first));
    auto opened = PopIn("Opened", 0.3f);
    opened.AddEvent(0, "Revealed", [&silhouette, &gift] {
        silhouette.gameObject().SetActive(false);
        gift.gameObject().SetActive(true);
    });
    anim.AddState("Opened", std::move(opened));
    anim.AddTransition("First").OnTrigger("First");
    anim.AddTransition("Opened").OnTrigger("Opened");
    panels.alienAnimPanel = &anim;
    panels.alienRewardsNames = { "A BAG OF KOINS", "A CHEST OF KOINS", "A FEW JEWELS", "A PILE OF JEWELS" };
    // No emoji shows a chest: it is drawn.
    panels.alienPanelSiluethesSprites = { "💰", DrawnArt::Chest, "💎", "👑" };
    panels.alienPanelNormalGiiftSprites = { "💰", DrawnArt::Chest, "💎", "👑" };
}

} // namespace

void Build(GameObject& root, GameObject& overlay, PanelsScript& panels, PlayerScript& player, AnimationEventsScript& events)
{
    DrawnArt::Define();
    if (auto* gameplay = root.Find("Gameplay"))
        BuildFigure(*gameplay, player, events);
    else
        engine::Debug::LogWarning("GiftScene needs the Gameplay object");
    BuildPanel(overlay, panels, player, events);
}

} // namespace GiftScene
