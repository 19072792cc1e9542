#pragma once

#include "core/EnemyScript.h"
#include "core/GameManager.h"
#include "core/PanelsScript.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "support/TestScene.h"
#include "onboarding/StoryScript.h"
#include "scene/GameScene.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The real game screen in a headless engine, with its own data folder, a fixed
// date and a fixed seed. Start() brings it to play the way a player sees it.
class GameFixture : public ::testing::Test {
protected:
    static constexpr engine::DateTime StartDate { 639'000'000'000'000'000, engine::DateTime::Kind::Local };

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("munch-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::Clock::Fix(StartDate);
        engine::Random::Seed(7);
    }

    void TearDown() override
    {
        scene.reset();
        engine::Screen::Reset();
        std::filesystem::remove_all(folder);
    }

    // Builds the game scene and runs frames until play has begun.
    void Start()
    {
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), design, lessons, debug });
        for (int i = 0; i < 1200 && !(player() && player()->Playing()); ++i) {
            AnswerStartPrompts();
            scene->Tick();
        }
        ASSERT_TRUE(player() && player()->Playing()) << "the game never started";
    }

    // As a player in a hurry: accepts the consent prompt, skips the story, puts off
    // the rating and collects offline earnings.
    void AnswerStartPrompts()
    {
        auto* flow = GameManager::Instance;
        auto* p = PanelsScript::Instance;
        if (!flow || !p)
            return;
        if (p->personalizeAdPanel && p->personalizeAdPanel->ActiveSelf())
            flow->PersonalzieAd(true);
        if (auto* story = StoryScript::Instance; story && story->Showing())
            story->ChangeStage(true);
        if (p->rateUsPanel && p->rateUsPanel->ActiveSelf())
            p->RateUs(false);
        if (p->offlineEarningsPanel && p->offlineEarningsPanel->ActiveSelf())
            player()->CollectOfflineEarnings(1);
    }

    // As closing the program does: the game goes to the background, then everything ends.
    void Restart()
    {
        player()->OnApplicationPause(true);
        scene.reset();
        Start();
    }

    // As the platform reports it: the game goes to the background for `ticks` of the
    // clock, then comes back.
    void AwayInTheBackground(std::int64_t ticks)
    {
        scene->engine().QueueEvent({ .type = engine::InputEvent::Type::Pause });
        scene->Tick();
        engine::Clock::Advance(ticks);
        scene->engine().QueueEvent({ .type = engine::InputEvent::Type::Resume });
        scene->Tick();
    }

    PlayerScript* player() { return PlayerScript::Instance; }
    EnemyScript* enemy() { return EnemyScript::Instance; }
    UIManager* ui() { return UIManager::Instance; }
    PanelsScript* panels() { return PanelsScript::Instance; }
    PlayerData& record() { return SaveManager::Instance->State(); }

    void TapMeal() { scene->Tap(player()->gameObject()); }
    // Eats the current meal with one hit of exactly its health.
    void EatMeal()
    {
        enemy()->TakeDamage(enemy()->health, enemy()->healthDecimals, true);
        scene->RunSeconds(0.2f);
    }
    void Seconds(float seconds) { scene->RunSeconds(seconds); }

    std::filesystem::path folder;
    std::unique_ptr<engine::TestScene> scene;
    // The lessons' overlay pauses a new player's game; only the tests of the lessons want it.
    bool lessons = false;
    bool debug = false;               // built with the developer panel
    std::string design = MS_DATA_DIR; // the design data the game is built from (data/)
};
