/*
 * Works the closet screen through taps and drags, and reads the outcome from the saved record, the
 * widgets, the recorded events and the recorded sounds. The actions are layered: Tap insists that
 * a control is showing, Control opens the right tab and scrolls to the card before tapping, and
 * BuyItem chains three such taps. Play has to come first, as it starts the game and installs the
 * recorder that Events counts from. OpenCloset comes before taps on the closet's own controls.
 */
#pragma once

#include "core/FlowFixture.h"

#include "closet/ChracterScript.h"
#include "closet/CustomizationScript.h"
#include "closet/CustomizeItemScript.h"
#include "closet/SpriteLayer.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "engine/ScrollRect.h"
#include "services/InsightManager.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingPush.h"

#include <algorithm>
#include <memory>
#include <string>

// The game screen with the closet, driven by taps on its controls.
class ClosetFixture : public FlowFixture {
protected:
    // A player past the first start, playing; analytics recorded in memory.
    void Play()
    {
        Begin();
        Listen();
    }
    void Listen()
    {
        // One recorder fills both analytics places, which is why Events also matches on the
        // service name.
        InsightManager::Instance->SetServices(analytics, analytics, std::make_unique<RecordingPush>());
        InsightManager::Instance->instatiated = true;
        // Cleared after the services are swapped in, so the counts start from zero and leave out
        // what start-up reported.
        analytics->events.clear();
        engine::RecordingAudioDevice::Default().Clear();
    }
    CustomizationScript* closet() { return CustomizationScript::Instance; }
    ChracterScript& Real(int member) { return *closet()->realChars[static_cast<std::size_t>(member)]; }
    ChracterScript& Preview(int member) { return *closet()->previewChars[static_cast<std::size_t>(member)]; }
    CustomizeItemScript& Item(int cat, int n) { return *closet()->ItemButton(cat, n); }
    std::vector<int>& Worn(int member) { return record().charactersCustoms[static_cast<std::size_t>(member)].itemsInUse; }
    // A reference into the live record: changing the list changes what the player owns.
    std::vector<int>& Owned(int cat) { return record().categories[static_cast<std::size_t>(cat)].itemsOwned; }

    engine::GameObject* Screen() { return ui()->customizeCanvas; }
    engine::GameObject* OnScreen(const std::string& path) { return Screen()->Find(path); }

    // A failed ASSERT leaves only this function. The failure is recorded, but the calling helper
    // or test carries on with its next line.
    void Tap(engine::GameObject* object)
    {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name() << " is not showing";
        scene->Tap(*object);
    }
    // Sets the balance instead of adding to it, and refreshes the number on screen, which a change
    // to the record alone is not relied on to do.
    void Give(int jewels)
    {
        record().jewls = jewels;
        ui()->UpdateJewls(jewels, jewels, false);
    }
    void OpenCloset()
    {
        Tap(scene->engine().Find("GameScene/HUD/ClosetButton"));
        ASSERT_TRUE(Screen()->ActiveSelf());
    }
    void CloseCloset() { Tap(OnScreen("TopBar/CloseButton")); }
    void Tab(int t) { Tap(OnScreen("Tabs/Tab" + std::to_string(t))); }
    void Step(bool next) { Tap(OnScreen(next ? "Squads/NextMember" : "Squads/PreviousMember")); }
    // Drags the category's list until the item's card is wholly in view.
    void ScrollTo(int cat, int n)
    {
        auto& view = closet()->scrollRects[static_cast<std::size_t>(cat)]->gameObject();
        // The positions are read again on each pass because the previous drag moved the list.
        // Eight tries bound the search, so an unreachable card fails the test instead of looping
        // for ever.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const auto shown = view.Rect().WorldRect();
            const auto card = Item(cat, n).trans->Rect().WorldRect();
            if (card.x >= shown.x && card.x + card.width <= shown.x + shown.width)
                return;
            const float y = shown.y + shown.height / 2;
            const float shift = (card.x + card.width / 2) - (shown.x + shown.width / 2);
            // Starts 40 units inside the edge on the card's side, which leaves the most room to
            // pull towards the other side.
            const float from = shift > 0 ? shown.x + shown.width - 40 : shown.x + 40;
            // Drags a tenth further than the distance to the centre: a card 300 to the right is
            // pulled 330 to the left. The clamp limits one drag to 990, so distant cards take
            // several passes.
            scene->Drag({ from, y }, { from - std::clamp(shift, -900.0f, 900.0f) * 1.1f, y }, 8);
        }
        FAIL() << "item " << n << " of category " << cat << " never came into view";
    }
    // Taps one of an item card's controls, with its category's tab open.
    void Control(int cat, int n, const char* control)
    {
        if (!closet()->panels[static_cast<std::size_t>(cat)]->ActiveSelf())
            Tab(cat);
        ScrollTo(cat, n);
        Tap(Item(cat, n).trans->Find(control));
    }
    // Previews, buys and confirms an item for the member being dressed.
    void BuyItem(int cat, int n)
    {
        // The order matters: the card's BuyButton only leads to the confirmation panel, and the
        // button there completes the purchase.
        Control(cat, n, "PreviewButton");
        Control(cat, n, "BuyButton");
        Tap(OnScreen("BuyItemPanel/Card/BuyButton"));
    }
    void Wear(int cat, int n) { Control(cat, n, "UseButton"); }
    // Steps the closet's member forward until it is `member`.
    void DressMember(int member)
    {
        // Five steps at most, so a member that is never reached ends in the assertion below.
        for (int i = 0; i < 5 && closet()->currentSquad != member; ++i)
            Step(true);
        ASSERT_EQ(closet()->currentSquad, member);
    }

    int Events(const std::string& service, const std::string& name) const
    {
        return static_cast<int>(std::count_if(analytics->events.begin(), analytics->events.end(),
            [&](const auto& e) { return e.service == service && e.name == name; }));
    }
    static int Played(const std::string& clip) { return engine::RecordingAudioDevice::Default().PlayCount(clip); }
    bool Shows(engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    // The order in which the draw list paints two layers of a figure: true when `a` is under `b`.
    bool DrawnUnder(const SpriteLayer& a, const SpriteLayer& b)
    {
        // A layer is found by its emoji and by a position within one unit. World rectangles
        // measure y upwards and draw commands downwards, so y is flipped first: a layer at y 100
        // with height 50 has its top at CanvasHeight - 150. Later commands paint over earlier
        // ones, so the smaller index lies underneath.
        const auto& commands = scene->Draw();
        auto at = [&](const SpriteLayer& layer) {
            const auto r = layer.gameObject().Rect().WorldRect();
            const float top = engine::CanvasHeight - (r.y + r.height);
            for (std::size_t i = 0; i < commands.size(); ++i)
                if (commands[i].kind == engine::DrawCommand::Kind::Emoji && commands[i].text == layer.sprite.emoji
                    && std::abs(commands[i].rect.x - r.x) < 1 && std::abs(commands[i].rect.y - top) < 1)
                    return static_cast<long>(i);
            return -1L;
        };
        // An index of -1 means the layer was not drawn. It would count as lying under everything,
        // so the two checks below report it.
        const long ia = at(a), ib = at(b);
        EXPECT_GE(ia, 0) << a.gameObject().Name() << " is not drawn";
        EXPECT_GE(ib, 0) << b.gameObject().Name() << " is not drawn";
        return ia < ib;
    }

    // Shared with the game's services, so the test reads the very events they record.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};
