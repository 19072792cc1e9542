#include "app/lib/HeadlessPlayer.h"

#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void HeadlessPlayer::BeforeFrame(engine::Engine& engine)
{
    tapCredit_ += tapsPerSecond_ / 60.0;
    // A tap is down for one frame and up the next, so taps come at most every other frame.
    if (fingerDown_) {
        fingerDown_ = false;
        return;
    }
    if (auto* panels = PanelsScript::Instance; panels && panels->megaMealPanel && panels->megaMealPanel->ActiveSelf()) {
        if (auto* collect = panels->megaMealPanel->Find("Card/CollectButton"))
            if (auto* button = collect->GetComponent<engine::Button>())
                button->Click();
        return;
    }
    auto* player = PlayerScript::Instance;
    if (tapCredit_ >= 1.0 && player && player->coll) {
        tapCredit_ -= 1.0;
        engine.Tap(player->gameObject().Rect().WorldRect().center());
        fingerDown_ = true;
    }
}
