#pragma once

#include "core/GameFixture.h"

#include "core/GameManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "onboarding/StoryScript.h"

#include <functional>

// The game screen brought up without answering anything, so a test sees each
// prompt of the start-up as the player does.
class FlowFixture : public GameFixture {
protected:
    static constexpr std::int64_t Day = engine::DateTime::TicksPerDay;

    void SetUp() override
    {
        GameFixture::SetUp();
        GameScene::Register({ folder.string(), design, lessons, debug });
    }

    // Builds the game scene and runs until the flow has its references.
    void Open()
    {
        scene = std::make_unique<engine::TestScene>();
        GameScene::Build({ folder.string(), design, lessons, debug });
        RunUntil([this] { return flow() && flow()->saveManager; });
    }
    // Saves and closes the running game, moves the clock on, and opens it again.
    void Reopen(std::int64_t ticksLater = 0)
    {
        player()->OnApplicationPause(true);
        scene.reset();
        // A new run of the program starts with game time running.
        engine::Time::SetTimeScale(1);
        engine::Clock::Advance(ticksLater);
        Open();
    }
    // A player who has been through the first start: consent given, intro skipped.
    void Begin()
    {
        Start();
        Reopen();
        FinishStartUp();
    }
    // Answers what comes up until play has begun.
    void FinishStartUp()
    {
        RunUntil([this] {
            AnswerStartPrompts();
            return flow()->StartUpFinished();
        });
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            scene->Tick();
        }
        ADD_FAILURE() << "the awaited state never came";
        return false;
    }
    // Runs until the start-up has stopped at a prompt or finished.
    void RunStartUp()
    {
        RunUntil([this] { return Shown(p()->personalizeAdPanel) || Shown(p()->rateUsPanel) || Shown(p()->offlineEarningsPanel)
                              || story()->Showing() || flow()->StartUpFinished(); });
    }

    static bool Shown(engine::GameObject* panel) { return panel && panel->ActiveSelf(); }
    static void Click(engine::GameObject* panel, const char* path)
    {
        auto* object = panel->Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    }

    GameManager* flow() { return GameManager::Instance; }
    StoryScript* story() { return StoryScript::Instance; }
    PanelsScript* p() { return PanelsScript::Instance; }
    engine::DateTime Now() { return engine::Clock::Now(); }

    // Moves the player to `meal` and reopens the game there, start-up finished.
    void PlaceAt(int meal)
    {
        record().mealNumb = meal;
        record().zoneNumber = meal % 50 == 0 ? meal / 50 : (meal - 1) / 50 + 1;
        record().farthesLocation = std::max(record().farthesLocation, record().zoneNumber);
        Reopen();
        FinishStartUp();
    }
    void EatUntilMegaMealWon()
    {
        EatMeal();
        RunUntil([this] { return enemy()->IsBoos() && player()->Playing(); });
        EatMeal();
    }
};
