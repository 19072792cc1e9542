#include "closet/ClosetFixture.h"

#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/Picture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::CanvasRect;

// The closet's item lists as a player sees them, on the design's screen and on a tall one.
class ClosetScreen : public ClosetFixture {
protected:
    void OpenOn(int width, int height)
    {
        engine::Screen::SetSize(width, height);
        ASSERT_NO_FATAL_FAILURE(Play());
        ASSERT_NO_FATAL_FAILURE(OpenCloset());
        Seconds(0.5f);
    }
    std::unique_ptr<engine::test::Picture> Shot(const std::string& name)
    {
        const std::string path = (folder / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(backend.SaveScreenshot(scene->Draw(), path, error)) << error;
        if (const char* keep = std::getenv("MUNCH_SHOTS"); keep && *keep) {
            std::error_code ignored;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                std::filesystem::copy_options::overwrite_existing, ignored);
        }
        return std::make_unique<engine::test::Picture>(path);
    }
    static engine::ScreenRect OnScreen(const CanvasRect& r)
    {
        return { r.x, engine::Screen::canvasHeight() - r.y - r.height, r.width, r.height };
    }
    static bool Overlap(const CanvasRect& a, const CanvasRect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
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

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape Shapes[] = { { "design", 1080, 1920 }, { "tall", 1080, 2400 } };

// Every item's name is drawn within its own card, long names ("Rescue helmet",
// "Bow and arrows") on two lines inside it rather than over the card's top edge.
TEST_F(ClosetScreen, EveryItemNameStaysOnItsCard)
{
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_NO_FATAL_FAILURE(OpenOn(shape.width, shape.height));
        int checked = 0;
        for (int cat = 0; cat < 4; ++cat) {
            Tab(cat);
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
                auto with = Shot(std::string("closet-") + shape.name + "-" + std::to_string(cat) + "-" + std::to_string(n));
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
        }
        EXPECT_GT(checked, 30);
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

// The shadows at the ends of a list lie beside the cards shown whole, at the start
// of each list and once it is scrolled to its end.
TEST_F(ClosetScreen, TheListShadowsKeepOffTheCardsShownWhole)
{
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_NO_FATAL_FAILURE(OpenOn(shape.width, shape.height));
        int shadowsSeen = 0;
        for (int cat = 0; cat < 4; ++cat) {
            Tab(cat);
            for (const bool atEnd : { false, true }) {
                if (atEnd)
                    ASSERT_NO_FATAL_FAILURE(ScrollTo(cat, LastCard(cat)));
                const auto cards = WhollyShown(cat);
                ASSERT_GE(cards.size(), 4u) << "category " << cat;
                for (auto* shadow : { closet()->leftShadowScroll, closet()->rightShadowScroll }) {
                    if (!shadow->ActiveInHierarchy())
                        continue;
                    ++shadowsSeen;
                    for (auto* card : cards)
                        EXPECT_FALSE(Overlap(shadow->Rect().WorldRect(), card->trans->Find("Back")->Rect().WorldRect()))
                            << shadow->Name() << " lies on item " << card->itemNumb << " of category " << cat << (atEnd ? " at the end" : " at the start");
                }
            }
        }
        EXPECT_GT(shadowsSeen, 4);
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
}

} // namespace
