#include "closet/ClosetFixture.h"
#include "scene/ScreenFixture.h"
#include "support/Contrast.h"

#include "core/PanelsScript.h"
#include "economy/SquadButtonScript.h"
#include "engine/Image.h"
#include "engine/Screen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::GameObject;
using engine::ScreenRect;
using engine::test::Contrast;
using engine::test::Picture;

constexpr int Hats = 0, Shirts = 2;

// One command of a picture, placed within the picture's own bounds (0 to 1), so
// the same picture drawn at another place and size reads the same.
struct Mark {
    DrawCommand::Kind kind;
    std::string text;
    Color color;
    float x, y, w, h;
};

std::ostream& operator<<(std::ostream& out, const Mark& m)
{
    return out << (m.kind == DrawCommand::Kind::Emoji ? "emoji " + m.text : "shape") << " rgba(" << int(m.color.r) << "," << int(m.color.g)
               << "," << int(m.color.b) << "," << int(m.color.a) << ") at " << m.x << "," << m.y << " " << m.w << "x" << m.h;
}

bool Alike(const std::vector<Mark>& a, const std::vector<Mark>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Mark &p = a[i], &q = b[i];
        if (p.kind != q.kind || p.text != q.text || !(p.color == q.color) || std::abs(p.x - q.x) > 0.02f || std::abs(p.y - q.y) > 0.02f
            || std::abs(p.w - q.w) > 0.02f || std::abs(p.h - q.h) > 0.02f)
            return false;
    }
    return true;
}

class Figures : public ClosetFixture {
protected:
    std::unique_ptr<Picture> Shot(const std::string& name) { return ShotOf(backend, *scene, folder, name); }
    static ScreenRect OnScreen(const GameObject& object) { return OnScreenshot(object.Rect().WorldRect()); }

    // What `object` adds to the frame's draw list, shown against hidden; `bounds`
    // gets where on the screen it all lies.
    std::vector<Mark> Drawn(GameObject& object, ScreenRect* bounds = nullptr)
    {
        const bool was = object.ActiveSelf();
        object.SetActive(true);
        const std::vector<DrawCommand> with = scene->Draw();
        std::vector<std::string> texts;
        for (const auto& c : with)
            texts.emplace_back(c.text);
        object.SetActive(false);
        const std::vector<DrawCommand>& hidden = scene->Draw();
        // The object's commands are one run in the tree's order: it starts at the
        // first command that differs (or at the end, for an object drawn last).
        std::size_t first = 0;
        while (first < hidden.size() && hidden[first].kind == with[first].kind && hidden[first].rect.x == with[first].rect.x
            && hidden[first].rect.y == with[first].rect.y && hidden[first].text == texts[first])
            ++first;
        const std::size_t without = hidden.size();
        object.SetActive(was);
        const std::size_t count = with.size() - without;
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (std::size_t i = first; i < first + count; ++i) {
            left = std::min(left, with[i].rect.x);
            top = std::min(top, with[i].rect.y);
            right = std::max(right, with[i].rect.x + with[i].rect.w);
            bottom = std::max(bottom, with[i].rect.y + with[i].rect.h);
        }
        if (bounds)
            *bounds = { left, top, right - left, bottom - top };
        std::vector<Mark> marks;
        for (std::size_t i = first; i < first + count; ++i) {
            const auto& r = with[i].rect;
            marks.push_back({ with[i].kind, texts[i], with[i].color, (r.x - left) / (right - left), (r.y - top) / (bottom - top),
                r.w / (right - left), r.h / (bottom - top) });
        }
        return marks;
    }

    GameObject& AtTable(int member) { return player()->anims[static_cast<std::size_t>(member)]->gameObject(); }
    // What the member's figure at the table draws, alone there: the five sit at one
    // spot, and a figure shown over another would share its first commands.
    std::vector<Mark> DrawnAtTable(int member)
    {
        std::vector<bool> shown;
        for (int m = 0; m < 5; ++m) {
            shown.push_back(AtTable(m).ActiveSelf());
            AtTable(m).SetActive(false);
        }
        auto marks = Drawn(AtTable(member));
        for (int m = 0; m < 5; ++m)
            AtTable(m).SetActive(shown[static_cast<std::size_t>(m)]);
        return marks;
    }
    GameObject& Card(int member) { return *ui()->squadButtonScripts[static_cast<std::size_t>(member)]->gameObject().Find("Face"); }

    // Tries an item on in the closet as a player does: TRY ON, or WEAR for one owned.
    void TryOn(int cat, int n)
    {
        if (!closet()->panels[static_cast<std::size_t>(cat)]->ActiveSelf())
            Tab(cat);
        ScrollTo(cat, n);
        auto* preview = Item(cat, n).previewButton;
        Tap(preview->ActiveSelf() ? preview : Item(cat, n).useButton);
    }
    // Buys an item for the member being dressed, or puts it on when it is owned already.
    void Dress(int cat, int n)
    {
        if (std::count(Owned(cat).begin(), Owned(cat).end(), n) > 0)
            Wear(cat, n);
        else
            BuyItem(cat, n);
        ASSERT_EQ(Worn(closet()->currentSquad)[static_cast<std::size_t>(cat)], n);
    }

    engine::HeadlessBackend backend;
};

// A figure's edge must stand out from whatever lies behind it: at every location,
// the member hungriest there at the table and the two helpers in front of it.
// Along the figure's outer edge, some of the figure's pixels close by contrast
// clearly with the background next to them.
TEST_F(Figures, TheirEdgeStandsOutOnEveryLocationsColours)
{
    Play();
    player()->Boost(0);
    const int locations = static_cast<int>(ui()->art.ZoneNames.size());
    ASSERT_GE(locations, 20);
    for (int zone = 1; zone <= locations; ++zone) {
        SCOPED_TRACE("location " + std::to_string(zone));
        record().zoneNumber = zone;
        ui()->UpdateLocation(zone);
        const int member = PlayerScript::HungriestAt(zone);
        if (static_cast<int>(player()->currentSquad) != member)
            player()->ChangeSquadMember(member + 1);
        Seconds(1.5f);
        if (player()->helpersBoostTimer < 5) {
            record().boostsActivated[0] = false;
            player()->Boost(0);
            Seconds(0.8f);
        }
        std::vector<GameObject*> figures = { &AtTable(member) };
        for (const auto& side : { ui()->helpingSquadsLeft, ui()->helpingSquadsRight })
            for (auto* helper : side)
                if (helper && helper->ActiveInHierarchy())
                    figures.push_back(helper);
        ASSERT_EQ(figures.size(), 3u) << "the member and two helpers";
        // The figure's own edge: what it wears is emoji, with edges of their own.
        for (auto* figure : figures)
            if (auto* dressed = figure->GetComponent<ChracterScript>())
                for (auto* item : dressed->categories)
                    item->gameObject().SetActive(false);
        auto with = Shot("figures-" + std::to_string(zone));
        for (auto* figure : figures)
            figure->SetActive(false);
        auto without = Shot("figures-away");
        for (auto* figure : figures) {
            figure->SetActive(true);
            if (auto* dressed = figure->GetComponent<ChracterScript>())
                for (auto* item : dressed->categories)
                    item->gameObject().SetActive(true);
        }
        ASSERT_TRUE(with->Loaded() && without->Loaded());

        for (auto* figure : figures) {
            const auto box = OnScreen(*figure);
            const int x0 = std::max(1, static_cast<int>(box.x - box.w * 0.3f)), x1 = std::min(with->Width() - 1, static_cast<int>(box.x + box.w * 1.3f));
            const int y0 = std::max(1, static_cast<int>(box.y - box.h * 0.5f)), y1 = std::min(with->Height() - 1, static_cast<int>(box.y + box.h * 1.2f));
            auto drawn = [&](int x, int y) { return !(with->At(x, y) == without->At(x, y)); };
            int edge = 0, clear = 0;
            for (int y = y0 + 8; y < y1 - 8; ++y)
                for (int x = x0 + 8; x < x1 - 8; ++x) {
                    if (drawn(x, y))
                        continue;
                    if (!drawn(x + 1, y) && !drawn(x - 1, y) && !drawn(x, y + 1) && !drawn(x, y - 1))
                        continue;
                    // A background pixel at the figure's edge: what of the figure lies within 8 pixels (past the rim)?
                    ++edge;
                    const Color behind = without->At(x, y);
                    double best = 1;
                    for (int dy = -8; dy <= 8; ++dy)
                        for (int dx = -8; dx <= 8; ++dx)
                            if (drawn(x + dx, y + dy))
                                best = std::max(best, Contrast(with->At(x + dx, y + dy), behind));
                    clear += best >= 3;
                }
            ASSERT_GT(edge, 200) << figure->Name() << " is not on the screen";

            EXPECT_GT(clear, edge * 9 / 10) << figure->Name() << " at " << ui()->art.ZoneNames[static_cast<std::size_t>(zone - 1)]
                                            << ": only " << clear << " of " << edge << " edge pixels stand out from the background";
        }
    }
}

// Every hat, tried on in the closet, sits on the head: it is drawn, it meets the
// top of the head, and nearly all of the face still shows under it.
TEST_F(Figures, EveryHatSitsOnTheHeadAndLeavesTheFaceShowing)
{
    Play();
    Give(100000);
    OpenCloset();
    Seconds(0.5f);
    const int member = closet()->currentSquad;
    ChracterScript& figure = Preview(member);
    GameObject& hat = figure.categories[Hats]->gameObject();
    ASSERT_NE(figure.layers->Find("Head"), nullptr) << "the figure has a head behind its face";
    GameObject& face = *figure.layers->Find("Face");
    GameObject& head = *figure.layers->Find("Head");
    int tried = 0;
    for (int n = 1; n < closet()->ItemCount(Hats); ++n) {
        const auto& withheld = closet()->withheldItems[Hats];
        if (std::find(withheld.begin(), withheld.end(), n) != withheld.end())
            continue;
        SCOPED_TRACE(closet()->categories[Hats].itemSprites[static_cast<std::size_t>(n)].emoji + " (hat " + std::to_string(n) + ")");
        ASSERT_NO_FATAL_FAILURE(TryOn(Hats, n));
        ++tried;
        auto worn = Shot("hat-" + std::to_string(n));
        hat.SetActive(false);
        auto bare = Shot("hat-off");
        face.SetActive(false);
        auto faceless = Shot("hat-off-faceless");
        head.SetActive(false);
        auto headless = Shot("hat-off-headless");
        head.SetActive(true);
        face.SetActive(true);
        hat.SetActive(true);
        ASSERT_TRUE(worn->Loaded() && bare->Loaded() && faceless->Loaded() && headless->Loaded());
        const auto box = OnScreen(*figure.layers);
        int facePixels = 0, covered = 0, hatPixels = 0, hatBottom = -1, headTop = 1 << 30;
        for (int y = std::max(0, static_cast<int>(box.y - box.h)); y < std::min(worn->Height(), static_cast<int>(box.y + box.h)); ++y)
            for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(worn->Width(), static_cast<int>(box.x + box.w)); ++x) {
                const bool ofFace = !(bare->At(x, y) == faceless->At(x, y));
                const bool ofHat = !(worn->At(x, y) == bare->At(x, y));
                facePixels += ofFace;
                covered += ofFace && ofHat;
                hatPixels += ofHat;
                if (ofHat)
                    hatBottom = std::max(hatBottom, y);
                if (!(bare->At(x, y) == headless->At(x, y)))
                    headTop = std::min(headTop, y);
            }
        ASSERT_GT(facePixels, 5000);
        EXPECT_GT(hatPixels, facePixels / 10) << "the hat is drawn";
        EXPECT_LT(covered, facePixels / 12) << covered << " of the face's " << facePixels << " pixels lie under the hat";
        EXPECT_GE(hatBottom, headTop) << "the hat floats above the head";
    }
    EXPECT_GT(tried, 8);
}

// An item is one picture wherever it shows: its card in the closet's list, the
// day's bundle and the figure wearing it draw the same commands, in the same
// places within the picture. The party hat, drawn rather than an emoji, and the
// safety vest are offered in the bundle and worn.
TEST_F(Figures, AnItemIsTheSamePictureInTheListTheBundleAndOnTheFigure)
{
    Play();
    Give(100000);
    constexpr int PartyHat = 10, SafetyVest = 3;
    auto& offered = record().promoBudleItemsSelected;
    offered[Hats] = PartyHat;
    offered[Shirts] = SafetyVest;
    closet()->SetPromoBundle();
    OpenCloset();
    ASSERT_NO_FATAL_FAILURE(Dress(Hats, PartyHat));
    ASSERT_NO_FATAL_FAILURE(Dress(Shirts, SafetyVest));
    const int member = closet()->currentSquad;
    struct Case {
        int cat, item;
        GameObject& worn;
    };
    for (const Case& c : { Case { Hats, PartyHat, Preview(member).categories[Hats]->gameObject() },
             Case { Shirts, SafetyVest, Preview(member).categories[Shirts]->gameObject() } }) {
        SCOPED_TRACE("category " + std::to_string(c.cat));
        Tab(c.cat);
        ScrollTo(c.cat, c.item);
        const auto inList = Drawn(*Item(c.cat, c.item).trans->Find("Picture"));
        const auto onFigure = Drawn(c.worn);
        Tab(4);
        const auto inBundle = Drawn(closet()->promoBundleImages[static_cast<std::size_t>(c.cat)]->gameObject());
        ASSERT_FALSE(inList.empty());
        EXPECT_TRUE(Alike(inList, onFigure)) << ::testing::PrintToString(inList) << "\non the figure\n"
                                             << ::testing::PrintToString(onFigure);
        EXPECT_TRUE(Alike(inList, inBundle)) << ::testing::PrintToString(inList) << "\nin the bundle\n"
                                             << ::testing::PrintToString(inBundle);
    }
    // And a drawn picture is more than a bare shape: the party hat is many.
    Tab(Hats);
    EXPECT_GT(Drawn(*Item(Hats, PartyHat).trans->Find("Picture")).size(), 6u);
}

// The helpers beside the table and the squad list's cards are the members'
// figures, dressed as the members are: each draws what the member's own figure at
// the table draws, item for item.
TEST_F(Figures, HelpersAndSquadCardsWearWhatTheMembersWear)
{
    Play();
    Give(100000);
    OpenCloset();
    // Something on everyone, so whichever two come to help are dressed.
    const std::vector<std::vector<std::pair<int, int>>> outfits = {
        { { Hats, 11 } }, { { Hats, 1 }, { Shirts, 9 } }, { { Hats, 10 }, { Shirts, 3 } }, { { Hats, 3 } }, { { Hats, 8 }, { Shirts, 5 } }
    };
    for (int m = 0; m < 5; ++m) {
        ASSERT_NO_FATAL_FAILURE(DressMember(m));
        for (const auto& [cat, n] : outfits[static_cast<std::size_t>(m)])
            ASSERT_NO_FATAL_FAILURE(Dress(cat, n));
    }
    CloseCloset();
    Seconds(0.5f);

    Tap(scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab1"));
    Seconds(0.5f);
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE("member " + std::to_string(m));
        const auto card = Drawn(Card(m));
        const auto own = DrawnAtTable(m);
        EXPECT_GT(own.size(), 10u);
        EXPECT_TRUE(Alike(card, own)) << "the card draws\n"
                                      << ::testing::PrintToString(card) << "\nthe table's figure\n"
                                      << ::testing::PrintToString(own);
    }
    panels()->BottomPanels(4);
    Seconds(0.5f);

    player()->Boost(0);
    Seconds(1.5f);
    for (bool left : { true, false }) {
        const int helper = left ? ui()->leftHelpingSquadNumb : ui()->rightHelpingSquadNumb;
        SCOPED_TRACE(std::string(left ? "left" : "right") + " helper, member " + std::to_string(helper));
        ASSERT_GE(helper, 0);
        ASSERT_LT(helper, 5);
        auto& figure = *(left ? ui()->helpingSquadsLeft : ui()->helpingSquadsRight)[static_cast<std::size_t>(helper)];
        ASSERT_TRUE(figure.ActiveInHierarchy());
        const auto drawn = Drawn(figure);
        const auto own = DrawnAtTable(helper);
        EXPECT_TRUE(Alike(drawn, own)) << "the helper draws\n"
                                       << ::testing::PrintToString(drawn) << "\nthe table's figure\n"
                                       << ::testing::PrintToString(own);
    }

    // Calling the right helper to the table sends it out, and another member comes
    // back in its place, on the screen and dressed as that member is.
    const int called = ui()->rightHelpingSquadNumb;
    player()->ChangeSquadMember(called + 1);
    Seconds(1.5f);
    const int next = ui()->rightHelpingSquadNumb;
    ASSERT_NE(next, called);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, 5);
    ScreenRect bounds;
    const auto drawn = Drawn(*ui()->helpingSquadsRight[static_cast<std::size_t>(next)], &bounds);
    EXPECT_GE(bounds.x, 0) << "the new helper is off the screen";
    EXPECT_LE(bounds.x + bounds.w, engine::Screen::canvasWidth()) << "the new helper is off the screen";
    EXPECT_TRUE(Alike(drawn, DrawnAtTable(next)));
}

// The gift panel's chest is a drawn picture: it must be there to see, in the
// panel's picture, where the toolbox emoji was.
TEST_F(Figures, TheChestGiftShowsItsPicture)
{
    Play();
    player()->alienRewardNumb = 2;
    player()->alienNew = true;
    player()->ClickOnAlien(true);
    Seconds(1.2f);
    auto* image = panels()->alienGiftImage;
    ASSERT_TRUE(image && image->gameObject().ActiveInHierarchy());
    auto with = Shot("chest");
    image->gameObject().SetActive(false);
    auto without = Shot("chest-away");
    image->gameObject().SetActive(true);
    ASSERT_TRUE(with->Loaded() && without->Loaded());
    const auto box = OnScreen(image->gameObject());
    int drawn = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
            drawn += !(with->At(x, y) == without->At(x, y));
    EXPECT_GT(drawn, static_cast<int>(box.w * box.h) / 3) << "the chest fills much of its picture";
}

} // namespace
