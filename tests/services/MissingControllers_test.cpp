/*
 * Fires animation events in a scene that has no EnemyScript or UIManager, and checks through the
 * captured log that each one returns with a single warning naming its function.
 */
#include "services/AnimationEventsScript.h"

#include "core/EnemyScript.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "support/TestScene.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The warning names the file and the function the step was skipped in.
bool WarnedAbout(const std::string& function)
{
    // A position of 0 from rfind means the line starts with the file name. The space before the
    // function and the colon after it keep a longer name from matching.
    for (const auto& line : engine::Debug::Captured())
        if (line.warning && line.text.rfind("AnimationEventsScript.cpp:", 0) == 0 && line.text.find(" " + function + ": ") != std::string::npos
            && line.text.find("missing") != std::string::npos)
            return true;
    return false;
}

// An animation event whose controller is not there is skipped, and says so once.
TEST(MissingControllers, AnEventWithoutTheControllerItNeedsWarnsNamingItself)
{
    engine::TestScene scene;
    auto& events = scene.AddRoot("Events").AddComponent<AnimationEventsScript>();
    // The instances are static, so one left by another test would make the events run for real.
    ASSERT_EQ(EnemyScript::Instance, nullptr);
    ASSERT_EQ(UIManager::Instance, nullptr);

    struct Case {
        void (AnimationEventsScript::*event)();
        const char* function;
    };
    const Case cases[] = {
        { &AnimationEventsScript::ShowBoss, "ShowBoss" },
        { &AnimationEventsScript::CollectPopUpPet, "CollectPopUpPet" },
        { &AnimationEventsScript::ChangeFavoritePetImage, "ChangeFavoritePetImage" },
    };
    for (const Case& c : cases) {
        // Emptied for each event, so the size check below counts every line it logged, warning or
        // not.
        engine::Debug::ClearCapture();
        (events.*c.event)();
        EXPECT_TRUE(WarnedAbout(c.function)) << c.function;
        EXPECT_EQ(engine::Debug::Captured().size(), 1u) << c.function;
    }
}

} // namespace
