/*
 * Checks three engine services reached through static calls: the scene registry, physics raycasts
 * and the persistent data folder. The scene tests register builders by index, request a load and
 * then tick, because the load takes effect in the tick and not in the call. The raycast test lays
 * out overlapping boxes and compares the object hit at chosen points. The folder tests change the
 * process environment, so their fixture keeps the old values and puts them back.
 */
#include "engine/Application.h"
#include "engine/BoxCollider.h"
#include "engine/Debug.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Keeps the order of Roots(), so comparing the result checks sibling order as well as which roots
// survived.
std::vector<std::string> RootNames(Engine& engine)
{
    std::vector<std::string> names;
    for (const auto& r : engine.Roots())
        names.push_back(r->Name());
    return names;
}

class Scenes : public testing::Test {
protected:
    TestScene scene;
    int builds = 0;
    void SetUp() override
    {
        SceneManager::RegisterScene(0, [this] { ++builds; scene.AddRoot("Loading"); });
        SceneManager::RegisterScene(1, [this] { ++builds; scene.AddRoot("Game"); });
    }
    // The builders capture `this`, so they must leave the static registry before the fixture dies.
    void TearDown() override { SceneManager::ClearScenes(); }
};

TEST_F(Scenes, LoadReplacesTheRootsAtTheEndOfTheFrameButKeepsMarkedOnes)
{
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    scene.AddRoot("SaveManager").DontDestroyOnLoad();
    SceneManager::LoadScene(0);
    // The request alone builds nothing; the builder first runs inside the following Tick.
    EXPECT_EQ(builds, 0);
    scene.Tick();
    EXPECT_EQ(RootNames(scene.engine()), (std::vector<std::string> { "SaveManager", "Loading" }));
    SceneManager::LoadScene(1);
    scene.Tick();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(RootNames(scene.engine()), (std::vector<std::string> { "SaveManager", "Game" }));
    SceneManager::LoadScene(1); // a reload builds the scene again
    scene.Tick();
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(RootNames(scene.engine()), (std::vector<std::string> { "SaveManager", "Game" }));
}

TEST_F(Scenes, AsyncLoadWaitsForActivation)
{
    SceneManager::LoadScene(0);
    scene.Tick();
    AsyncOperation& op = SceneManager::LoadSceneAsync(1);
    // Has to be set before the next Tick, or the scene would activate there. While it is false,
    // progress holds at 0.9 and the old roots stay.
    op.allowSceneActivation = false;
    scene.Tick(5);
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_EQ(RootNames(scene.engine()), std::vector<std::string> { "Loading" });
    op.allowSceneActivation = true;
    scene.Tick();
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1);
    EXPECT_EQ(RootNames(scene.engine()), std::vector<std::string> { "Game" });
}

TEST_F(Scenes, AnUnknownSceneIsRefusedAndTheCurrentOneStays)
{
    SceneManager::LoadScene(0);
    scene.Tick();
    SceneManager::LoadScene(7);
    AsyncOperation& op = SceneManager::LoadSceneAsync(8);
    scene.Tick();
    // A refused load still hands back a finished operation, so code that waits for isDone() does
    // not hang on a bad index.
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(RootNames(scene.engine()), std::vector<std::string> { "Loading" });
    EXPECT_TRUE(Debug::Contains("LoadScene: scene 7 is not registered"));
    EXPECT_TRUE(Debug::Contains("LoadSceneAsync: scene 8 is not registered"));
}

TEST(Physics, RaycastFindsTheTopmostActiveCollider)
{
    TestScene scene;
    GameObject& root = scene.AddRoot("Root");
    root.Rect().anchorMin = root.Rect().anchorMax = root.Rect().pivot = { 0, 0 };
    // Meal spans 100 to 400 on both axes and Gift 300 to 500. The point (350, 350) lies in both,
    // and Gift wins as the later sibling.
    GameObject& meal = TestScene::AddBox(root, "Meal", { 100, 100, 300, 300 });
    BoxCollider& mealArea = meal.AddComponent<BoxCollider>();
    GameObject& gift = TestScene::AddBox(root, "Gift", { 300, 300, 200, 200 });
    gift.AddComponent<BoxCollider>();
    // A small box on a big object: only the box counts.
    GameObject& pet = TestScene::AddBox(root, "Pet", { 600, 600, 400, 400 });
    pet.AddComponent<BoxCollider>(Vector2 { 100, 100 }, Vector2 { 200, 200 }); // box centre relative to the pivot

    RaycastHit hit;
    struct Case {
        Vector2 point;
        const GameObject* expected;
    };
    // `hit` is reused on purpose: (50, 50) follows a hit on Gift, so a miss has to clear the old
    // result. (620, 620) is inside Pet's 600 to 1000 area but outside its collider box.
    for (Case c : { Case { { 150, 150 }, &meal }, Case { { 350, 350 }, &gift }, Case { { 50, 50 }, nullptr },
             Case { { 620, 620 }, nullptr }, Case { { 800, 800 }, &pet } }) {
        bool found = Physics::Raycast(c.point, hit);
        EXPECT_EQ(found, c.expected != nullptr) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.gameObject(), c.expected) << c.point.x << "," << c.point.y;
    }
    ASSERT_TRUE(Physics::Raycast({ 150, 150 }, hit));
    EXPECT_EQ(hit.collider, &mealArea);
    EXPECT_EQ(hit.point, (Vector2 { 150, 150 }));

    // Peels the overlap apart: an inactive Gift uncovers Meal, and a disabled collider on Meal
    // then leaves nothing to hit.
    gift.SetActive(false);
    ASSERT_TRUE(Physics::Raycast({ 350, 350 }, hit));
    EXPECT_EQ(hit.gameObject(), &meal);
    mealArea.enabled = false;
    EXPECT_FALSE(Physics::Raycast({ 350, 350 }, hit));
    EXPECT_EQ(hit.collider, nullptr);
}

class DataPath : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ms-datapath-" + std::to_string(::getpid()));
    // getenv gives null for an unset variable, which std::string must not be built from. The copy
    // is needed because a later setenv may invalidate the pointer.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        ::setenv("HOME", oldHome.c_str(), 1);
        Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(DataPath, FollowsXdgThenHomeAndCreatesTheFolder)
{
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "munch-squad").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "munch-squad"));

    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "home" / ".local/share/munch-squad").string());

    // A path given explicitly is used as it stands, with no application folder appended, and it is
    // created too.
    Application::SetPersistentDataPath((dir / "given").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "given").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "given"));
    EXPECT_EQ(Application::identifier(), "com.munchsquad.game");
}

TEST_F(DataPath, AFolderThatCannotBeMadeIsAWarning)
{
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary, so the file is written and closed here. A regular file in the
        // place of a parent folder makes creating "sub" fail.
        std::ofstream(dir / "file") << "x";
    }
    Debug::SetEcho(false);
    // Empties the capture so that the last message looked at below comes from this test. The path
    // is still reported although its folder could not be made.
    Debug::ClearCapture();
    Application::SetPersistentDataPath((dir / "file" / "sub").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "file" / "sub").string());
    ASSERT_FALSE(Debug::Captured().empty());
    EXPECT_TRUE(Debug::Captured().back().warning);
}

} // namespace
} // namespace engine
