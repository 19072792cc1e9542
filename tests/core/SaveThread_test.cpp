#include "core/GameFixture.h"
#include "core/save/WatchedFileSystem.h"

#include "core/save/PlayerDataFormat.h"

#include <fstream>
#include <iterator>

namespace {

// The disk's work never runs on the frame's thread: meals are saved by the writer
// thread while play goes on, and going to the background is saved completely
// before the pause has been handled.
class SaveThread : public GameFixture {
protected:
    PlayerData OnDisk()
    {
        std::ifstream in(folder / "player.SaveGameFile", std::ios::binary);
        std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        auto read = PlayerDataFormat::Deserialize(bytes);
        EXPECT_TRUE(read.has_value()) << read.error().ToString();
        return read.value();
    }
    WatchedFileSystem fs;
};

TEST_F(SaveThread, NoFlushRunsOnTheFrameThreadAndAPauseIsSavedBeforeItIsHandled)
{
    scene = std::make_unique<engine::TestScene>();
    scene->AddRoot("SaveManager").AddComponent<SaveManager>(folder.string(), fs);
    GameScene::Build({ folder.string(), MS_DATA_DIR });
    for (int i = 0; i < 1200 && !(player() && player()->Playing()); ++i) {
        AnswerStartPrompts();
        scene->Tick();
    }
    ASSERT_TRUE(player() && player()->Playing());

    // A slow disk: the meal's save waits on it while the frames go on.
    fs.Hold();
    const int meal = record().mealNumb;
    for (int i = 0; i < 200 && record().mealNumb == meal; ++i)
        TapMeal();
    ASSERT_EQ(record().mealNumb, meal + 1);
    fs.WaitForAHeldFlush();
    scene->Tick(30);
    EXPECT_TRUE(player()->Playing());
    fs.Release();

    for (int i = 0; i < 200 && record().mealNumb == meal + 1; ++i)
        TapMeal();
    ASSERT_EQ(record().mealNumb, meal + 2);
    scene->engine().QueueEvent({ engine::InputEvent::Type::Pause });
    scene->Tick();
    EXPECT_EQ(OnDisk().mealNumb, meal + 2); // at once: nothing of the pause's save is left to do

    const auto threads = fs.FsyncThreads();
    EXPECT_GE(threads.size(), 4u); // at least the start's, two meals' and the pause's
    for (const auto& thread : threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

} // namespace
