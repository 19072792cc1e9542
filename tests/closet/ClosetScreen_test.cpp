#include "closet/ClosetFixture.h"
#include "scene/ScreenFixture.h"

#include "engine/Screen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::CanvasRect;

// The closet's item lists as a player sees them, on the design's screen and on a tall one.
class ClosetScreen : public ClosetFixture {
protected:
    // The game on a screen of `width` x `height` pixels, the closet open.
    void OpenOn(int width, int height)
    {
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Play());
        ASSERT_NO_FATAL_FAILURE(OpenCloset());
        Seconds(0.5f);
    }
    // On the design's screen and on a tall one, each category's list in turn, its tab tapped.
    void OnEachScreenAndList(const std::function<void(int cat)>& look)
    {
        for (const auto& [shape, width, height] : { std::tuple { "design", 1080, 1920 }, std::tuple { "tall", 1080, 2400 } }) {
            SCOPED_TRACE(shape);
            ASSERT_NO_FATAL_FAILURE(OpenOn(width, height));
            for (int cat = 0; cat < 4; ++cat) {
                SCOPED_TRACE("category " + std::to_string(cat));
                ASSERT_NO_FATAL_FAILURE(Tab(cat));
                ASSERT_NO_FATAL_FAILURE(look(cat));
            }
            scene.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
    }
    std::unique_ptr<engine::test::Picture> Shot(const std::string& name) { return ShotOf(backend, *scene, folder, name); }
    static engine::ScreenRect OnScreen(const CanvasRect& r) { return OnScreenshot(r); }
    CanvasRect View(int cat) { return closet()->scrollRects[static_cast<std::size_t>(cat)]->gameObject().Rect().WorldRect(); }
    // The cards of a category that lie wholly within its list's view.
    std::vector<CustomizeItemScript*> WhollyShown(int cat)
    {
        std::vector<CustomizeItemScript*> cards;
        const auto view = View(cat);
        for (int n = 0; n < static_cast<int>(closet()->categories[static_cast<std::size_t>(cat)].items.size()); ++n) {
            auto* card = closet()->ItemButton(cat, n);
            if (!card || !card->trans->ActiveInHierarchy())
                continue;
            const auto r = card->trans->Rect().WorldRect();
            if (r.x >= view.x && r.x + r.width <= view.x + view.width)
                cards.push_back(card);
        }
        return cards;
    }
    int LastCard(int cat)
    {
        int last = 0;
        float right = -1e9f;
        for (int n = 0; n < static_cast<int>(closet()->categories[static_cast<std::size_t>(cat)].items.size()); ++n)
            if (auto* card = closet()->ItemButton(cat, n); card && card->trans->ActiveInHierarchy()) {
                const auto r = card->trans->Rect().WorldRect();
                if (r.x + r.width > right) {
                    right = r.x + r.width;
                    last = n;
                }
            }
        return last;
    }

    engine::HeadlessBackend backend;
};

// Every item's name is drawn within its own card, long names ("Rescue helmet",
// "Bow and arrows") on two lines inside it rather than over the card's top edge.
TEST_F(ClosetScreen, EveryItemNameStaysOnItsCard)
{
    int checked = 0;
    OnEachScreenAndList([&](int cat) {
        std::vector<bool> done(closet()->categories[static_cast<std::size_t>(cat)].items.size());
        for (int n = 0; n < static_cast<int>(done.size()); ++n) {
            auto* item = closet()->ItemButton(cat, n);
            if (done[static_cast<std::size_t>(n)] || !item || !item->trans->ActiveInHierarchy())
                continue;
            ASSERT_NO_FATAL_FAILURE(ScrollTo(cat, n));
            // The names of the cards in view, drawn and hidden: every pixel they
            // change lies on the card of the name that changes it.
            std::vector<engine::GameObject*> names;
            std::vector<engine::ScreenRect> cards;
            for (auto& child : closet()->contentTransforms[static_cast<std::size_t>(cat)]->Children())
                if (child->ActiveSelf()) {
                    names.push_back(child->Find("Name"));
                    cards.push_back(OnScreen(child->Find("Back")->Rect().WorldRect()));
                }
            auto with = Shot("closet-" + std::to_string(cat) + "-" + std::to_string(n));
            for (auto* name : names)
                name->SetActive(false);
            auto without = Shot("closet-nameless");
            for (auto* name : names)
                name->SetActive(true);
            ASSERT_TRUE(with->Loaded() && without->Loaded());
            const auto view = OnScreen(View(cat));
            std::vector<int> inside(cards.size());
            int outside = 0;
            for (int y = std::max(0, static_cast<int>(view.y)); y < std::min(with->Height(), static_cast<int>(view.y + view.h)); ++y)
                for (int x = 0; x < with->Width(); ++x) {
                    if (with->At(x, y) == without->At(x, y))
                        continue;
                    bool on = false;
                    for (std::size_t c = 0; c < cards.size() && !on; ++c)
                        if (x >= cards[c].x && x < cards[c].x + cards[c].w && y >= cards[c].y && y < cards[c].y + cards[c].h) {
                            ++inside[c];
                            on = true;
                        }
                    outside += !on;
                }
            EXPECT_EQ(outside, 0) << "names leave their cards in category " << cat << " around item " << n;
            for (auto* card : WhollyShown(cat)) {
                done[static_cast<std::size_t>(card->itemNumb)] = true;
                const auto at = std::find(names.begin(), names.end(), card->trans->Find("Name")) - names.begin();
                EXPECT_GT(inside[static_cast<std::size_t>(at)], 50) << "item " << card->itemNumb << " of category " << cat << " shows no name";
                ++checked;
            }
        }
    });
    EXPECT_GT(checked, 60);
}

// The shadows at the ends of a list lie beside the cards shown whole, at the start
// of each list and once it is scrolled to its end.
TEST_F(ClosetScreen, TheListShadowsKeepOffTheCardsShownWhole)
{
    int shadowsSeen = 0;
    OnEachScreenAndList([&](int cat) {
        for (const bool atEnd : { false, true }) {
            if (atEnd) {
                ASSERT_NO_FATAL_FAILURE(ScrollTo(cat, LastCard(cat)));
            }
            const auto cards = WhollyShown(cat);
            ASSERT_GE(cards.size(), 4u) << "category " << cat;
            for (auto* shadow : { closet()->leftShadowScroll, closet()->rightShadowScroll }) {
                if (!shadow->ActiveInHierarchy())
                    continue;
                ++shadowsSeen;
                for (auto* card : cards)
                    EXPECT_FALSE(Overlaps(shadow->Rect().WorldRect(), card->trans->Find("Back")->Rect().WorldRect()))
                        << shadow->Name() << " lies on item " << card->itemNumb << " of category " << cat << (atEnd ? " at the end" : " at the start");
            }
        }
    });
    EXPECT_GT(shadowsSeen, 8);
}

// Where a list scrolls sideways a bar under it shows how much is in view and where,
// and dragging its handle scrolls the list; at its start, in the middle and at its
// end nothing of the list's edges (the bar, the arrows) lies on any card in view.
TEST_F(ClosetScreen, AScrollbarShowsWhereTheListIsAndNothingLiesOnItsCards)
{
    int scrolled = 0;
    OnEachScreenAndList([&](int cat) {
        auto* page = closet()->panels[static_cast<std::size_t>(cat)];
        auto* bar = page->Find("Scrollbar");
        ASSERT_NE(bar, nullptr);
        auto* track = bar->Find("Track");
        auto* handle = bar->Find("Track/Handle");
        auto* list = closet()->scrollRects[static_cast<std::size_t>(cat)];
        const auto content = closet()->contentTransforms[static_cast<std::size_t>(cat)]->Rect().WorldRect();
        const bool scrolls = content.width > View(cat).width + 1;
        EXPECT_EQ(track->ActiveInHierarchy(), scrolls);
        if (!scrolls)
            return;
        auto check = [&](const char* where) {
            SCOPED_TRACE(where);
            scene->Tick();
            const auto t = track->Rect().WorldRect();
            const auto h = handle->Rect().WorldRect();
            EXPECT_NEAR(h.width / t.width, View(cat).width / content.width, 0.01f);
            EXPECT_NEAR((h.x - t.x) / (t.width - h.width), list->horizontalNormalizedPosition(), 0.01f);
            const auto view = View(cat);
            for (int n = 0; n < static_cast<int>(closet()->categories[static_cast<std::size_t>(cat)].items.size()); ++n) {
                auto* card = closet()->ItemButton(cat, n);
                if (!card || !card->trans->ActiveInHierarchy())
                    continue;
                const auto r = card->trans->Find("Back")->Rect().WorldRect();
                if (r.x + r.width <= view.x || r.x >= view.x + view.width)
                    continue; // out of view
                for (auto* edge : { bar, closet()->leftShadowScroll, closet()->rightShadowScroll }) {
                    if (edge->ActiveInHierarchy()) {
                        EXPECT_FALSE(Overlaps(edge->Rect().WorldRect(), r)) << edge->Name() << " lies on item " << n;
                    }
                }
            }
        };
        check("at the start");
        // The handle dragged a third of the way along.
        const auto t = track->Rect().WorldRect();
        const auto from = handle->Rect().WorldRect().center();
        const float before = list->horizontalNormalizedPosition();
        scene->Drag(from, { from.x + t.width / 3, from.y }, 8);
        EXPECT_GT(list->horizontalNormalizedPosition(), before + 0.2f) << "dragging the handle does not scroll";
        ++scrolled;
        check("in the middle");
        ASSERT_NO_FATAL_FAILURE(ScrollTo(cat, LastCard(cat)));
        check("at the end");
    });
    EXPECT_GT(scrolled, 2);
}

} // namespace
