#include "closet/ClosetFixture.h"
#include "core/TapOnScreen.h"

#include "economy/BoostButtonScript.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "ui/NoticeBanner.h"
#include "ui/Notices.h"
#include "ui/PriceLook.h"

#include <functional>
#include <string>

namespace {

// Everything sold for Jewels, as a player short of them meets it: the control looks
// out of reach instead of inviting the tap, and a tap is answered with a notice and
// takes nothing. Once the Jewels are there it looks and works as ever.
class Unaffordable : public ClosetFixture {
protected:
    void SetUp() override
    {
        ClosetFixture::SetUp();
        engine::Platform::SetNetworkReachable(true);
    }
    void TearDown() override
    {
        engine::Platform::SetNetworkReachable(std::nullopt);
        engine::Time::SetTimeScale(1);
        ClosetFixture::TearDown();
    }

    engine::GameObject* Game(const std::string& path) { return scene->engine().Find("GameScene/" + path); }
    static bool Greyed(const engine::GameObject* control)
    {
        const auto* face = control ? control->GetComponent<engine::Image>() : nullptr;
        return face && face->color == PriceLook::Unaffordable;
    }
    bool NoticeShown() { return Shows(Game("Notice/Banner")) && scene->Shows(Notices::NotEnoughJewels); }
};

TEST_F(Unaffordable, AControlShortOfItsJewelsLooksOutOfReachAndATapIsAnsweredWithANotice)
{
    struct Case {
        const char* what;
        // Brings the control on screen and returns it.
        std::function<engine::GameObject*()> open;
        std::function<int()> price;
        // What a tap with enough Jewels brings: the boost running, the confirmation open ...
        std::function<bool()> bought;
    };
    const Case cases[] = {
        { "a boost's Jewel button",
            [this] {
                TapOnScreen(*scene, &player()->boostButtonsScripts[2]->btn->gameObject());
                return p()->boostPanel->Find("Card/BuyButton");
            },
            [this] { return record().boostCosts[2]; }, [this] { return record().boostsActivated[2]; } },
        { "Rocky's upgrade",
            [this] {
                TapOnScreen(*scene, Game("HUD/BestiesButton"));
                auto* card = Game("HUD/BottomMenu/Body/BestiesPanel/Bestie0/UpgradeButton");
                // The card's button shows the price too, and opens the panel that sells the level.
                EXPECT_EQ(Greyed(card), record().jewls < 50) << "the card's UPGRADE";
                TapOnScreen(*scene, card);
                return Game("Panels/UpgradeBestiePanel/Card/UpgradeButton");
            },
            [] { return 50; }, [this] { return record().bestiesLevels[0] == 2; } },
        { "the closet's BUY",
            [this] {
                OpenCloset();
                Control(0, 1, "PreviewButton");
                return Item(0, 1).buyButton;
            },
            [this] { return closet()->Cost(0, 1); }, [this] { return Shows(OnScreen("BuyItemPanel")); } },
        { "the bundle's BUY BUNDLE",
            [this] {
                OpenCloset();
                Tab(4);
                return closet()->buyPromoBtn;
            },
            [this] { return record().promoBundlePrice; }, [this] { return Shows(closet()->buyPromoPanel); } },
    };
    for (const Case& c : cases) {
        for (const int m_short : { 1, 0 }) {
            SCOPED_TRACE(std::string(c.what) + (m_short ? ", one Jewel short" : ", no Jewels at all"));
            scene.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            ASSERT_NO_FATAL_FAILURE(Play());
            const int price = c.price();
            ASSERT_GT(price, 1);
            Give(m_short ? price - 1 : 0);
            engine::GameObject* control = c.open();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NE(control, nullptr);
            scene->Tick();
            const int jewels = record().jewls;
            EXPECT_TRUE(Greyed(control)) << "it looks like an offer it is not";
            EXPECT_FALSE(NoticeShown());

            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, control));
            scene->Tick();
            EXPECT_TRUE(NoticeShown()) << "the tap went unanswered";
            EXPECT_FALSE(c.bought());
            EXPECT_EQ(record().jewls, jewels);
            EXPECT_TRUE(Shows(control)) << "the offer stays for when the Jewels are there";
            Seconds(NoticeBanner::ShownSeconds + 0.1f);
            EXPECT_FALSE(Shows(Game("Notice/Banner"))) << "the notice goes by itself";

            // The Jewels arrive while it shows: it looks like an offer again, and is one.
            Give(price);
            scene->Tick();
            EXPECT_FALSE(Greyed(control));
            ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, control));
            scene->Tick();
            EXPECT_TRUE(c.bought());
            EXPECT_FALSE(NoticeShown());
        }
    }
}

} // namespace
