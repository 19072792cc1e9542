/*
 * Follows SaveManager through whole runs of the game: first start, load, save, restart and
 * deletion. A load reads the record or makes a new one, fills in missing fields and writes the
 * result back, so several tests compare the record in memory with the one on disk. A scope with
 * its own manager stands for one run, and leaving it without a writing save loses the changes. The
 * manager that exists first becomes the shared Instance, which has to be empty again before the
 * next test. The later tests add a scene, a damaged save and a failing write.
 */
#include "FaultyFileSystem.h"
#include "SaveTestFolder.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"
#include "engine/Engine.h"

namespace {

class SaveManagerTest : public SaveTestFolder {
protected:
    std::string SavePath() const { return folder + "//player.SaveGameFile"; }
    PlayerData OnDisk() const
    {
        auto result = PlayerDataFormat::Deserialize(ReadRaw(SavePath()));
        EXPECT_TRUE(result.has_value()) << result.error().ToString();
        return result.value();
    }
    // Writes the bytes without SaveFile, so no backup is made and no field is completed on the
    // way.
    void PutOnDisk(const PlayerData& record) const { WriteRaw(SavePath(), PlayerDataFormat::Serialize(record)); }

    void SetUp() override
    {
        SaveTestFolder::SetUp();
        // Read after the base SetUp, which prepares the clock. Times stamped by the manager can be
        // compared for equality because that clock does not move during a test.
        now = engine::Clock::Now();
    }
    engine::DateTime now;
};

// Everything a completed new record holds beyond its own initial values.
void ExpectCompletedNewRecord(const PlayerData& s, engine::DateTime now)
{
    EXPECT_EQ(s.mealNumb, 1);
    EXPECT_EQ(s.zoneNumber, 1);
    EXPECT_EQ(s.farthesLocation, 1);
    EXPECT_EQ(s.currentSquad, 2);
    EXPECT_EQ(s.ascendAfterMM, 8);
    EXPECT_EQ(s.petsLevels, std::vector<int>(25, 0));
    EXPECT_EQ(s.trainedPets, std::vector<bool>(25, false));
    EXPECT_EQ(s.promoBudleItemsSelected, std::vector<int>(3, 0));
    EXPECT_EQ(s.bestiesLevels, (std::vector<int> { 1, 1 }));
    // Stops this helper before the lines below index the four categories; the calling test itself
    // goes on.
    ASSERT_EQ(s.categories.size(), 4u);
    EXPECT_EQ(s.categories[0].itemsOwned, (std::vector<int> { 0, 5 }));
    EXPECT_EQ(s.categories[1].itemsOwned, (std::vector<int> { 0, 14 }));
    EXPECT_EQ(s.categories[2].itemsOwned, (std::vector<int> { 0, 13 }));
    EXPECT_EQ(s.categories[3].itemsOwned, (std::vector<int> { 0 }));
    EXPECT_EQ(s.charactersCustoms, std::vector<Character>(5, Character { { 0, 0, 0, 0 } }));
    EXPECT_EQ(s.lastTime, now);
    EXPECT_EQ(s.lastTimeRateUs, now);
    EXPECT_EQ(s.boostOnExit, now);
    EXPECT_EQ(s.boostCosts, (std::vector<int> { 25, 25, 25 }));
    EXPECT_EQ(s.boostsCooldownsStarts, std::vector<engine::DateTime>(3, engine::DateTime::MinValue()));
    EXPECT_EQ(s.boostsActivated, std::vector<bool>(3, false));
    EXPECT_EQ(s.boostSecondsLeft, std::vector<int>(3, 0));
    // These two times stay unset in a new record, unlike the three above that start at the current
    // time.
    EXPECT_TRUE(s.personalizeAdLastTimeShown.IsUnset());
    EXPECT_TRUE(s.lastTimePromotionCreated.IsUnset());
    EXPECT_TRUE(s.vibrations && s.sound && s.music);
}

TEST_F(SaveManagerTest, FirstStartCreatesTheFileWithACompletedNewRecord)
{
    SaveManager manager(folder);
    manager.LoadGame();
    // The manager builds this path from the folder it was given, double slash included.
    EXPECT_EQ(manager.path, folder + "//player.SaveGameFile");
    EXPECT_TRUE(manager.runFirstTime);
    ExpectCompletedNewRecord(manager.State(), now);
    // A first start writes its record at once, without waiting for a SaveGame call.
    EXPECT_EQ(OnDisk(), manager.State());
    EXPECT_TRUE(manager.LastSave().has_value());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SaveManagerTest, SetDefaultValuesCompletesANewRecord)
{
    SaveManager manager(folder);
    // No load comes before this, so the record is completed purely in memory.
    manager.SetDefaultValues();
    ExpectCompletedNewRecord(manager.State(), now);
}

// A record whose arrays were never written (null in the file) gets them all; what a
// record already holds is kept.
TEST_F(SaveManagerTest, SetDefaultValuesFillsOnlyWhatIsMissing)
{
    // Three days back, so a field wrongly reset to the current time would show.
    const engine::DateTime earlier { now.ticks - 3 * engine::DateTime::TicksPerDay, engine::DateTime::Kind::Local };
    PlayerData kept;
    kept.petsLevels.assign(25, 4);
    kept.trainedPets.assign(25, true);
    kept.bestiesLevels = { 3, 2 };
    kept.categories = { Category { { 0, 7 } }, Category { { 0 } }, Category { { 0, 2 } }, Category { { 0, 1 } } };
    kept.charactersCustoms.assign(5, Character { { 1, 2, 3, 0 } });
    kept.promoBudleItemsSelected = { 4, 5, 6 };
    kept.lastTime = earlier;
    kept.lastTimeRateUs = earlier;
    kept.boostOnExit = earlier;
    kept.boostCosts = { 30, 40, 50 };
    kept.boostsCooldownsStarts.assign(3, earlier);
    kept.boostsActivated = { true, false, true };
    kept.boostSecondsLeft = { 10, 0, 20 };

    SaveManager manager(folder);
    manager.State() = kept;
    manager.SetDefaultValues();
    // With nothing missing, the call must change nothing.
    EXPECT_EQ(manager.State(), kept);

    // The same record with every array null is completed field by field.
    PlayerData bare = kept;
    // An empty list stands for one that is null in the file. Only some are cleared, so the checks
    // below can tell filled fields from kept ones.
    bare.petsLevels.clear();
    bare.categories.clear();
    bare.boostCosts.clear();
    // An unset time counts as missing as well and is filled with the current time.
    bare.lastTime = {};
    manager.State() = bare;
    manager.SetDefaultValues();
    EXPECT_EQ(manager.State().petsLevels, std::vector<int>(25, 0));
    EXPECT_EQ(manager.State().categories.size(), 4u);
    EXPECT_EQ(manager.State().boostCosts, (std::vector<int> { 25, 25, 25 }));
    EXPECT_EQ(manager.State().lastTime, now);
    EXPECT_EQ(manager.State().charactersCustoms, kept.charactersCustoms);
    EXPECT_EQ(manager.State().lastTimeRateUs, earlier);
}

TEST_F(SaveManagerTest, LoadedRecordIsCompletedAndWrittenBack)
{
    PlayerData saved;
    saved.mealNumb = 123;
    saved.zoneNumber = 3;
    saved.farthesLocation = 3;
    saved.jewls = 77;
    saved.sound = false;
    saved.tutorialNumb = 9;
    saved.firstMegaMealReach = true;
    PutOnDisk(saved); // an older save: every array null

    SaveManager manager(folder);
    manager.LoadGame();
    // Completing an older record does not make its owner a new player.
    EXPECT_FALSE(manager.runFirstTime);
    const PlayerData& s = manager.State();
    EXPECT_EQ(s.mealNumb, 123);
    EXPECT_EQ(s.jewls, 77);
    EXPECT_FALSE(s.sound); // a loaded setting is not reset
    EXPECT_EQ(s.tutorialNumb, 9);
    EXPECT_TRUE(s.firstMegaMealReach);
    EXPECT_EQ(s.boostCosts, (std::vector<int> { 25, 25, 25 }));
    // The completed lists have reached the file although the test never called SaveGame.
    EXPECT_EQ(OnDisk(), s);
}

struct FarthestCase {
    int zone, farthest, expected;
};

TEST_F(SaveManagerTest, FarthestLocationIsRaisedOnlyWhenItWasNeverKept)
{
    // Each round overwrites the save left by the one before. In the first row a farthest location
    // of 1, the value a new record starts with, is raised to the current location 5. In the last
    // row 7 is ahead of location 2 and stays.
    for (auto c : { FarthestCase { 5, 1, 5 }, FarthestCase { 5, 3, 3 }, FarthestCase { 1, 1, 1 }, FarthestCase { 2, 7, 7 } }) {
        PlayerData saved;
        saved.zoneNumber = c.zone;
        saved.farthesLocation = c.farthest;
        PutOnDisk(saved);
        SaveManager manager(folder);
        manager.LoadGame();
        EXPECT_EQ(manager.State().farthesLocation, c.expected) << "zone " << c.zone << ", farthest " << c.farthest;
    }
}

TEST_F(SaveManagerTest, OnlyASaveThatWritesReachesTheFile)
{
    {
        SaveManager manager(folder);
        manager.LoadGame();
        manager.State().sound = false;
        // Passing false leaves the file as the load wrote it, with sound still on.
        manager.SaveGame(false); // e.g. the settings switch
    }
    {
        SaveManager manager(folder); // the application was lost without going to the background
        manager.LoadGame();
        // Also shows that destroying the first manager did not save its record.
        EXPECT_TRUE(manager.State().sound);
        manager.State().sound = false;
        manager.SaveGame(true);
    }
    SaveManager manager(folder);
    manager.LoadGame();
    EXPECT_FALSE(manager.State().sound);
    EXPECT_FALSE(manager.runFirstTime);
}

// A restart is a new player at once, not only at the next start: the old record
// must not come back with the next save.
TEST_F(SaveManagerTest, DeleSaveDataStartsANewPlayerThatTheNextSaveWrites)
{
    SaveManager manager(folder);
    manager.LoadGame();
    manager.State().mealNumb = 42;
    manager.State().zoneNumber = 1;
    manager.State().jewls = 300;
    manager.State().sound = false;
    manager.State().petsLevels[3] = 9;
    manager.SaveGame(true);
    // The first save made the old player the current file; this one makes that file the backup, so
    // both hold the old player.
    manager.SaveGame(true); // a backup of the old player exists too
    // The load at the top set this to true. It is cleared so that the check after the deletion
    // means something.
    manager.runFirstTime = false;

    manager.DeleSaveData();
    EXPECT_FALSE(Exists(SavePath()));
    // A backup left behind would bring the old player back at the next load.
    EXPECT_FALSE(Exists(SavePath() + ".bak"));
    EXPECT_TRUE(manager.runFirstTime);
    ExpectCompletedNewRecord(manager.State(), now);
    EXPECT_EQ(manager.State().jewls, 0);
    // The new record lives only in memory until a save that writes.
    manager.SaveGame(false);
    EXPECT_FALSE(Exists(SavePath()));
    manager.SaveGame(true);
    EXPECT_EQ(OnDisk(), manager.State());
    EXPECT_EQ(OnDisk().mealNumb, 1);
}

TEST_F(SaveManagerTest, DeletedSaveStartsANewPlayerNextTime)
{
    {
        SaveManager manager(folder);
        manager.LoadGame();
        manager.State().mealNumb = 42;
        manager.SaveGame(true);
        manager.SaveGame(true); // now a backup exists too
        manager.DeleSaveData();
    }
    SaveManager manager(folder);
    manager.LoadGame();
    // Neither the save nor the backup may be found, or this run would go on with meal 42.
    EXPECT_TRUE(manager.runFirstTime);
    EXPECT_EQ(manager.State().mealNumb, 1);
}

TEST_F(SaveManagerTest, OnlyTheFirstSaveOwnerIsTheInstance)
{
    // Fails if a manager from an earlier test left the pointer set.
    ASSERT_EQ(SaveManager::Instance, nullptr);
    {
        SaveManager first(folder);
        // Created while `first` is alive, so it must not take over the Instance.
        SaveManager second(folder);
        EXPECT_EQ(SaveManager::Instance, &first);
        EXPECT_TRUE(first.IsInstance());
        EXPECT_FALSE(second.IsInstance());
    }
    // Both managers are gone by now, and the pointer must not refer to a destroyed one.
    EXPECT_EQ(SaveManager::Instance, nullptr);
}

// In a scene: the first save owner keeps its object over scene loads and loads one
// frame after it starts; a second one removes its object.
TEST_F(SaveManagerTest, InASceneTheSaveOwnerLoadsAfterOneFrameAndAloneSurvives)
{
    engine::Engine engine;
    auto& owner = engine.AddRoot("SaveManager");
    auto& manager = owner.AddComponent<SaveManager>(folder);
    // The first Tick removes this object, so the reference must not be used after it.
    auto& copy = engine.AddRoot("SaveManager (copy)");
    copy.AddComponent<SaveManager>(folder);
    EXPECT_EQ(SaveManager::Instance, &manager);
    EXPECT_TRUE(owner.KeptOnLoad());

    engine.Tick(1.0f / 60);
    // The path is filled in by the load, so an empty one shows that the load has not run yet.
    EXPECT_TRUE(manager.path.empty()); // waiting its frame
    EXPECT_FALSE(Exists(SavePath()));
    EXPECT_EQ(engine.Find("SaveManager (copy)"), nullptr);

    // The second frame resumes the waiting start and performs the load, which also writes the new
    // record.
    engine.Tick(1.0f / 60);
    EXPECT_TRUE(manager.runFirstTime);
    EXPECT_EQ(OnDisk(), manager.State());

    // Stands for a scene change: objects not marked as kept are destroyed, and the owner has to
    // outlive it.
    engine.DestroySceneRoots();
    EXPECT_EQ(SaveManager::Instance, &manager);
}

// A damaged save is recovered from the backup and then repaired: the next start
// reads the save itself again.
TEST_F(SaveManagerTest, DamagedSaveFallsBackToTheBackupAndIsRepaired)
{
    {
        SaveManager manager(folder);
        manager.LoadGame();
        manager.State().mealNumb = 60;
        manager.SaveGame(true);
        manager.State().mealNumb = 61;
        // Leaves meal 61 in the save and meal 60 in the backup.
        manager.SaveGame(true);
    }
    WriteRaw(SavePath(), std::vector<std::uint8_t>(512, 0));

    SaveManager manager(folder);
    manager.LoadGame();
    EXPECT_FALSE(manager.runFirstTime);
    // The fallback costs one save: 61 is lost and 60 comes back.
    EXPECT_EQ(manager.State().mealNumb, 60);
    // Read from the save's own path, so the load has put the recovered record back there.
    EXPECT_EQ(OnDisk().mealNumb, 60);
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile.damaged-").size(), 1u);
    EXPECT_FALSE(Warnings().empty());
}

TEST_F(SaveManagerTest, FailingWriteKeepsTheGameAndThePreviousSave)
{
    // Declared before the manager, which goes on using it: faults added later still take effect,
    // so it has to be destroyed last.
    FaultyFileSystem fs;
    SaveManager manager(folder, fs);
    manager.LoadGame();
    manager.State().mealNumb = 7;
    manager.SaveGame(true);

    // Added only now, so the load and the save of meal 7 go through. It fires once, on the sync of
    // the staging file, before the save in place is touched.
    fs.Add({ .call = FaultyFileSystem::Call::Fsync, .pathSuffix = ".tmp", .error = EIO });
    manager.State().mealNumb = 8;
    manager.SaveGame(true);
    EXPECT_FALSE(manager.LastSave().has_value());
    // The failure is reported through LastSave and play goes on with the newer record in memory.
    EXPECT_EQ(manager.State().mealNumb, 8);
    EXPECT_EQ(OnDisk().mealNumb, 7);

    // The fault is used up, so a plain repeat of the call brings the file up to date and clears
    // the reported error.
    manager.SaveGame(true);
    EXPECT_TRUE(manager.LastSave().has_value());
    EXPECT_EQ(OnDisk().mealNumb, 8);
}

} // namespace
