#include "SaveTestFolder.h"
#include "WatchedFileSystem.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"

#include <algorithm>

namespace {

using SaveWriterTest = SaveTestFolder;

// Saves that queue behind a slow disk: the one being written finishes, the newest
// is written next, and the ones between are never written at all.
TEST_F(SaveWriterTest, WhenSavesQueueTheLatestRecordWins)
{
    WatchedFileSystem fs;
    SaveManager manager(folder, fs);
    manager.LoadGame();
    const std::string temporary = manager.path + ".tmp";
    const auto before = fs.Writes();
    const auto writesBefore = std::count(before.begin(), before.end(), temporary);

    fs.Hold();
    manager.State().mealNumb = 2;
    manager.SaveGameInBackground();
    fs.WaitForAHeldFlush(); // meal 2 is being written
    for (int meal = 3; meal <= 9; ++meal) {
        manager.State().mealNumb = meal;
        manager.SaveGameInBackground(); // returns at once, disk or not
    }
    fs.Release();
    EXPECT_TRUE(manager.WaitForSaves());

    const auto writes = fs.Writes();
    EXPECT_EQ(std::count(writes.begin(), writes.end(), temporary) - writesBefore, 2); // meal 2, then meal 9
    auto onDisk = PlayerDataFormat::Deserialize(ReadRaw(manager.path));
    ASSERT_TRUE(onDisk.has_value()) << onDisk.error().ToString();
    EXPECT_EQ(onDisk.value().mealNumb, 9);
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(manager.path + ".bak"));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value().mealNumb, 2);
}

// A save that must be complete (going to the background, quitting) waits for a
// background save still under way and then for its own record.
TEST_F(SaveWriterTest, ACompleteSaveWaitsForTheDiskAndHoldsTheNewestRecord)
{
    WatchedFileSystem fs;
    SaveManager manager(folder, fs);
    manager.LoadGame();
    fs.Hold();
    manager.State().mealNumb = 30;
    manager.SaveGameInBackground();
    fs.WaitForAHeldFlush();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fs.Release();
    });
    manager.State().mealNumb = 31;
    manager.SaveGame(true);
    // Read at once: nothing may still be in flight.
    auto onDisk = PlayerDataFormat::Deserialize(ReadRaw(manager.path));
    releaser.join();
    ASSERT_TRUE(onDisk.has_value()) << onDisk.error().ToString();
    EXPECT_EQ(onDisk.value().mealNumb, 31);
    EXPECT_TRUE(manager.LastSave().has_value());
}

// Destroying the save owner (the program ends) finishes the save under way.
TEST_F(SaveWriterTest, TheLastBackgroundSaveIsFinishedBeforeTheOwnerGoes)
{
    {
        SaveManager manager(folder);
        manager.LoadGame();
        manager.State().mealNumb = 77;
        manager.SaveGameInBackground();
    }
    auto onDisk = PlayerDataFormat::Deserialize(ReadRaw(folder + "//player.SaveGameFile"));
    ASSERT_TRUE(onDisk.has_value()) << onDisk.error().ToString();
    EXPECT_EQ(onDisk.value().mealNumb, 77);
}

} // namespace
