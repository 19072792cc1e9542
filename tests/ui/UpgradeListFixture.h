#pragma once

#include "core/GameFixture.h"
#include "core/TapOnScreen.h"
#include "ui/BulkBuy.h"
#include "ui/UpgradeButtonScript.h"

// The game with the upgrade list open, as a player opens it with its tab, and the
// list's buying mode forgotten before and after, so no test inherits another's.
class UpgradeListFixture : public GameFixture {
protected:
    static constexpr const char* Switch = "GameScene/HUD/BottomMenu/Body/UpgradePanel/BulkSwitch/";

    void SetUp() override
    {
        BulkBuy::ForgetMode();
        GameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(1); // the skipped story leaves
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/BottomMenu/Tabs/Tab0")));
        scene->Tick(10);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        BulkBuy::ForgetMode();
    }

    UpgradeButtonScript* row(int n) { return ui()->upgradeButtonsScripts[static_cast<std::size_t>(n)]; }
};
