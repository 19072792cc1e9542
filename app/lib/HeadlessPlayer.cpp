#include "app/lib/HeadlessPlayer.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "onboarding/StoryScript.h"

namespace {

// Clicks the button at `path` under `panel` when the panel and the button are showing.
bool Press(engine::GameObject* panel, const char* path)
{
    if (!panel || !panel->ActiveInHierarchy())
        return false;
    auto* object = panel->Find(path);
    if (!object || !object->ActiveInHierarchy())
        return false;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->interactable)
        return false;
    button->Click();
    return true;
}

} // namespace

void HeadlessPlayer::BeforeFrame(engine::Engine& engine)
{
    tapCredit_ += tapsPerSecond_ / 60.0;
    // A tap is down for one frame and up the next, so taps come at most every other frame.
    if (fingerDown_) {
        fingerDown_ = false;
        return;
    }
    if (auto* panels = PanelsScript::Instance) {
        // A patient player: says yes to the prompts, reads no stories, takes every
        // reward as it is and makes every Wish.
        if (Press(panels->personalizeAdPanel, "Card/AcceptButton"))
            return;
        if (auto* story = StoryScript::Instance; story && story->Showing()) {
            story->ChangeStage(true);
            return;
        }
        if (Press(panels->rateUsPanel, "Card/LaterButton") || Press(panels->offlineEarningsPanel, "Card/CollectButton")
            || Press(panels->megaMealPanel, "Card/CollectButton") || Press(panels->ascendPanel, "Card/WishButton")
            || Press(panels->trainedPetPanel, "Card/ContinueButton"))
            return;
    }
    auto* player = PlayerScript::Instance;
    if (tapCredit_ >= 1.0 && player && player->coll) {
        tapCredit_ -= 1.0;
        engine.Tap(player->gameObject().Rect().WorldRect().center());
        fingerDown_ = true;
    }
}
