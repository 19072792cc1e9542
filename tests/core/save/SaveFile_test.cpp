/*
 * Exercises SaveFile on a real folder, with FaultyFileSystem making chosen system calls fail. A
 * write goes through a staging file, then turns the current save into the backup, renames the
 * staging file into place and finally syncs the folder; the tests break this chain at each step
 * and check which record survives. A load tries the save first and the backup second, moving
 * unreadable files aside. Records are built from a meal number, so a single number tells which
 * write a file came from. Results are mostly read back through a fresh SaveFile or straight from
 * the bytes.
 */
#include "FaultyFileSystem.h"
#include "SaveTestFolder.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveFile.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using Call = FaultyFileSystem::Call;
using Source = SaveFile::Source;

namespace {

// The fields set here derive from the meal, so a mix of two records cannot pass for either. Meal
// 40 gives location 1, 120 Jewels and pets at level 5; meal 39 gives 117 Jewels and level 4. Most
// other lists stay empty, which is fine here because SaveFile does not complete a record.
PlayerData RecordAtMeal(int meal)
{
    PlayerData record;
    record.mealNumb = meal;
    record.zoneNumber = 1 + meal / 50;
    record.jewls = meal * 3;
    record.petsLevels.assign(25, meal % 7);
    record.categories = { Category { { 0, meal } } };
    return record;
}

class SaveFileTest : public SaveTestFolder {
protected:
    void SetUp() override
    {
        // The base class has to go first, as the path below is built from its folder.
        SaveTestFolder::SetUp();
        savePath = folder + "/player.SaveGameFile";
    }
    // Reads with a new SaveFile on the default file system, so neither injected faults nor state
    // kept by the writing object can affect the answer. It also expects the save itself to be the
    // source: a silent fall back to the backup counts as a failure.
    int LoadedMeal()
    {
        SaveFile reader(savePath);
        auto loaded = reader.Load();
        EXPECT_EQ(loaded->source, Source::Save);
        return loaded->record.mealNumb;
    }
    std::string savePath;
};

TEST_F(SaveFileTest, WriteThenLoadGivesTheRecordAndTheBackupHoldsThePreviousOne)
{
    SaveFile file(savePath);
    ASSERT_TRUE(file.Write(RecordAtMeal(10)));
    EXPECT_FALSE(Exists(file.BackupPath())); // nothing to back up yet
    ASSERT_TRUE(file.Write(RecordAtMeal(11)));

    auto loaded = SaveFile(savePath).Load();
    EXPECT_EQ(loaded->source, Source::Save);
    EXPECT_EQ(loaded->record, RecordAtMeal(11));
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(file.BackupPath()));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value(), RecordAtMeal(10));
    // The exact list also proves that no staging file and no damaged copy stayed behind.
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile"),
        (std::vector<std::string> { "player.SaveGameFile", "player.SaveGameFile.bak" }));
    EXPECT_TRUE(Warnings().empty());
}

// One failing step of a write. The two flags place the failure in the chain and so fix what must
// be on disk afterwards.
struct StepFault {
    const char* name;
    // A fault given without `once` fires a single time, so the write after the failed one can
    // succeed without a Clear.
    std::vector<FaultyFileSystem::Fault> faults;
    const char* step;       // as the warning names it
    // Can differ from the path the fault hit: a failing link to ".bak.tmp" is reported for ".bak".
    // "<folder>" stands in for the test folder, whose path is not known when the table is built.
    const char* pathSuffix; // of the path the warning names
    bool backupUpdated;     // the failure came after the backup step
    // The folder steps come after the rename. Write then reports failure although the new record
    // is already in place, because without the folder sync the rename might not outlive a power
    // loss.
    bool saveReplaced;      // the failure came after the new save was in place
};

// GoogleTest finds this through the namespace of the type and prints the name; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const StepFault& fault, std::ostream* out) { *out << fault.name; }

class SaveFileStepFault : public SaveFileTest, public ::testing::WithParamInterface<StepFault> { };

TEST_P(SaveFileStepFault, PreviousSaveSurvivesAndTheNextSaveSucceeds)
{
    const StepFault& param = GetParam();
    FaultyFileSystem fs;
    SaveFile file(savePath, fs);
    ASSERT_TRUE(file.Write(RecordAtMeal(1)));
    // Two writes give both files a known content before the fault: the save holds meal 2 and the
    // backup meal 1.
    ASSERT_TRUE(file.Write(RecordAtMeal(2)));
    engine::Debug::ClearCapture();

    // Taken by value, since the parameter is const and the placeholder has to be replaced.
    for (auto fault : param.faults) {
        if (fault.pathSuffix == "<folder>")
            fault.pathSuffix = folder;
        fs.Add(fault);
    }
    EXPECT_FALSE(file.Write(RecordAtMeal(3)));
    // Shows that each fault was really reached. For the short write this means that the writer
    // went on after the partial write and met the full disk on the next one.
    EXPECT_EQ(fs.faultsHit, static_cast<int>(param.faults.size()));

    auto warnings = Warnings();
    // One failed save gives one warning, whichever step failed.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string(param.step) + " failed for "), std::string::npos) << warnings[0];
    std::string named = param.pathSuffix[0] == '<' ? folder : savePath + param.pathSuffix;
    // The " (" after the path keeps ".bak" from also matching ".bak.tmp".
    EXPECT_NE(warnings[0].find(" for " + named + " ("), std::string::npos) << warnings[0];

    // With the backup check below, three outcomes are possible, as save and backup: 2 and 1 if the
    // failure came before the backup was replaced, 2 and 2 if the final rename failed, 3 and 2 if
    // only the folder step did.
    EXPECT_EQ(LoadedMeal(), param.saveReplaced ? 3 : 2);
    EXPECT_FALSE(Exists(file.TemporaryPath()));
    EXPECT_FALSE(Exists(file.BackupPath() + ".tmp"));
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(file.BackupPath()));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value().mealNumb, param.backupUpdated ? 2 : 1);

    // The same object writes again, so a failed save must leave nothing in it or on disk that
    // blocks the next.
    ASSERT_TRUE(file.Write(RecordAtMeal(4)));
    EXPECT_EQ(LoadedMeal(), 4);
}

// The lambda turns the row names into test names, which GoogleTest limits to letters, digits and
// underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P(EachStep, SaveFileStepFault,
    ::testing::Values(
        StepFault { "open", { { Call::Open, ".tmp", EACCES } }, "open", ".tmp", false, false },
        StepFault { "write", { { Call::Write, ".tmp", EIO } }, "write", ".tmp", false, false },
        StepFault { "short_write_then_full_disk",
            { { .call = Call::Write, .pathSuffix = ".tmp", .partial = 10 }, { Call::Write, ".tmp", ENOSPC } }, "write",
            ".tmp", false, false },
        StepFault { "fsync", { { Call::Fsync, ".tmp", EIO } }, "fsync", ".tmp", false, false },
        StepFault { "close", { { Call::Close, ".tmp", EIO } }, "close", ".tmp", false, false },
        StepFault { "backup_link", { { Call::Link, ".bak.tmp", EIO } }, "backup", ".bak", false, false },
        StepFault { "backup_rename", { { Call::Rename, ".bak", EIO } }, "backup", ".bak", false, false },
        StepFault { "rename", { { Call::Rename, "player.SaveGameFile", EIO } }, "rename", "", true, false },
        StepFault { "folder_open", { { Call::Open, "<folder>", EMFILE } }, "folder open", "<folder>", true, true },
        StepFault { "folder_fsync", { { Call::Fsync, "<folder>", EIO } }, "folder fsync", "<folder>", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A crash between the backup step and the final rename leaves the backup and the
// save as two names of one file; the next save must still leave no staging file.
TEST_F(SaveFileTest, BackupThatIsTheSaveItselfIsReplacedCleanly)
{
    SaveFile file(savePath);
    ASSERT_TRUE(file.Write(RecordAtMeal(7)));
    // Makes both names point to one file. Under POSIX, renaming one name of a file onto another
    // name of the same file does nothing and leaves both, so a ".bak.tmp" linked to the save would
    // survive its rename onto ".bak".
    ASSERT_EQ(link(savePath.c_str(), file.BackupPath().c_str()), 0);
    ASSERT_TRUE(file.Write(RecordAtMeal(8)));
    // This is the check that would show such a leftover.
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile"),
        (std::vector<std::string> { "player.SaveGameFile", "player.SaveGameFile.bak" }));
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(file.BackupPath()));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value(), RecordAtMeal(7));
    EXPECT_EQ(LoadedMeal(), 8);
}

TEST_F(SaveFileTest, ShortWritesAndInterruptedCallsStillWriteTheWholeRecord)
{
    FaultyFileSystem fs;
    // A record is far longer than seven bytes, so the writer has to continue from where each short
    // write stopped.
    fs.maxWrite = 7;
    fs.interrupt = true;
    SaveFile file(savePath, fs);
    ASSERT_TRUE(file.Write(RecordAtMeal(5)));
    ASSERT_TRUE(file.Write(RecordAtMeal(6)));
    // Reading goes through the same file system, so the load has to cope with interrupted calls as
    // well.
    auto loaded = SaveFile(savePath, fs).Load();
    EXPECT_EQ(loaded->source, Source::Save);
    EXPECT_EQ(loaded->record, RecordAtMeal(6));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SaveFileTest, FullDiskFailsEverySaveUntilThereIsRoomAgain)
{
    FaultyFileSystem fs;
    SaveFile file(savePath, fs);
    ASSERT_TRUE(file.Write(RecordAtMeal(20)));
    // With `once` false the fault stays until Clear, like a disk that remains full over several
    // saves.
    fs.Add({ .call = Call::Write, .pathSuffix = "", .error = ENOSPC, .once = false });
    for (int meal = 21; meal < 24; ++meal) {
        const engine::Expected<void> written = file.Write(RecordAtMeal(meal));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, "No space left on device");
    }
    // One warning for each of meals 21, 22 and 23: repeated failures are not merged.
    EXPECT_EQ(Warnings().size(), 3u);
    EXPECT_NE(Warnings()[0].find("No space left on device"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(LoadedMeal(), 20);
    EXPECT_FALSE(Exists(file.TemporaryPath()));

    fs.Clear();
    ASSERT_TRUE(file.Write(RecordAtMeal(24)));
    EXPECT_EQ(LoadedMeal(), 24);
}

// Something that is not a file in the save's place (a named pipe would hold the
// read until a writer came) is refused at once and moved aside like a damaged save.
TEST_F(SaveFileTest, APipeOrAFolderAtTheSavePathIsRefusedAtOnce)
{
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "named pipe" : "folder");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (pipe)
            ASSERT_EQ(mkfifo(savePath.c_str(), 0644), 0);
        else
            std::filesystem::create_directory(savePath);
        // The load runs on its own thread, because opening a pipe for reading can wait forever.
        // The async policy matters: a deferred task would not start until get() and would never
        // count as ready here.
        auto loading = std::async(std::launch::async, [&] { return SaveFile(savePath).Load(); });
        // The future of std::async waits for its thread when destroyed, so merely failing would
        // hang the test. Opening the write end releases the reader, and O_NONBLOCK keeps that open
        // from blocking when nobody reads.
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked read go, so the test ends with its failure.
            int fd = ::open(savePath.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(fd);
            FAIL() << "loading blocked";
        }
        auto loaded = loading.get();
        EXPECT_EQ(loaded->source, Source::None);
        ASSERT_FALSE(Warnings().empty());
        EXPECT_NE(Warnings()[0].find(pipe ? "not a regular file" : "a folder, not a file"), std::string::npos) << Warnings()[0];
        EXPECT_EQ(FilesStartingWith("player.SaveGameFile.damaged-").size(), 1u);
        SaveFile file(savePath);
        // Works only if the odd entry is really gone from the save's path.
        ASSERT_TRUE(file.Write(RecordAtMeal(5)));
        EXPECT_EQ(LoadedMeal(), 5);
        // The next round looks at the first warning, which must be its own.
        engine::Debug::ClearCapture();
    }
}

TEST_F(SaveFileTest, WithoutHardLinksTheBackupIsACopy)
{
    FaultyFileSystem fs;
    // EPERM is what link() gives on a file system without hard links, and it leads to a copy. The
    // EIO in the step table is a real failure and ends the save instead.
    fs.Add({ .call = Call::Link, .pathSuffix = ".bak.tmp", .error = EPERM, .once = false });
    SaveFile file(savePath, fs);
    ASSERT_TRUE(file.Write(RecordAtMeal(30)));
    ASSERT_TRUE(file.Write(RecordAtMeal(31)));
    // Proves that a link was tried, so the backup below did not come about the usual way.
    EXPECT_GT(fs.faultsHit, 0);
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(file.BackupPath()));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value(), RecordAtMeal(30));
    EXPECT_EQ(LoadedMeal(), 31);
}

// What is on disk before a load, and what the load must make of it.
struct DiskState {
    const char* name;
    // Empty is kept apart from the damaged kinds: such a file has no bytes worth keeping, so it is
    // expected to vanish without a copy set aside.
    enum Content { None,
        Valid,
        Empty,
        Zeros,
        Garbage,
        Truncated } save,
        backup;
    Source expected;
    bool saveSetAside; // a damaged-* copy of the save must exist afterwards
    // Stays false for a damaged backup beside a valid save, because a load that succeeds with the
    // save has no need of the backup.
    bool backupSetAside;
};

void PrintTo(const DiskState& state, std::ostream* out) { *out << state.name; }

class SaveFileLoad : public SaveFileTest, public ::testing::WithParamInterface<DiskState> {
protected:
    // None writes nothing, so the path stays absent. Truncated keeps the first half of a valid
    // file, which starts correctly and breaks off inside the record.
    void Put(const std::string& file, DiskState::Content content, int meal)
    {
        auto valid = PlayerDataFormat::Serialize(RecordAtMeal(meal));
        switch (content) {
        case DiskState::None: return;
        case DiskState::Valid: WriteRaw(file, valid); return;
        case DiskState::Empty: WriteRaw(file, {}); return;
        case DiskState::Zeros: WriteRaw(file, std::vector<std::uint8_t>(4096, 0)); return;
        case DiskState::Garbage: WriteRaw(file, { 'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e' }); return;
        case DiskState::Truncated:
            valid.resize(valid.size() / 2);
            WriteRaw(file, valid);
            return;
        }
    }
};

TEST_P(SaveFileLoad, FallsBackKeepsDamagedFilesAsideAndLeavesNoneInPlace)
{
    const DiskState& state = GetParam();
    SaveFile file(savePath);
    // Different meals, 40 and 39, tell which of the two files a loaded record came from.
    Put(savePath, state.save, 40);
    Put(file.BackupPath(), state.backup, 39);
    WriteRaw(file.TemporaryPath(), { 1, 2, 3 }); // left by a crash mid-save
    WriteRaw(file.BackupPath() + ".tmp", { 4 });
    auto damagedSave = std::vector<std::uint8_t>();
    // Read before the load, which moves the file away.
    if (Exists(savePath))
        damagedSave = ReadRaw(savePath);

    auto loaded = file.Load();
    EXPECT_EQ(loaded->source, state.expected);
    if (state.expected == Source::Save) {
        EXPECT_EQ(loaded->record, RecordAtMeal(40));
    } else if (state.expected == Source::Backup) {
        EXPECT_EQ(loaded->record, RecordAtMeal(39));
    }
    EXPECT_FALSE(Exists(file.TemporaryPath()));
    EXPECT_FALSE(Exists(file.BackupPath() + ".tmp"));

    auto asideSaves = FilesStartingWith("player.SaveGameFile.damaged-");
    auto asideBackups = FilesStartingWith("player.SaveGameFile.bak.damaged-");
    // These two stop the test on a wrong count, as the entries are indexed below.
    ASSERT_EQ(asideSaves.size(), state.saveSetAside ? 1u : 0u);
    ASSERT_EQ(asideBackups.size(), state.backupSetAside ? 1u : 0u);
    if (state.saveSetAside) {
        // The stamp comes from the test's fixed clock, so the full name can be compared. Changing
        // the format of the stamp breaks this line.
        EXPECT_EQ(asideSaves[0], "player.SaveGameFile.damaged-20240305-060708-009");
        EXPECT_EQ(ReadRaw(folder + "/" + asideSaves[0]), damagedSave); // kept as it was
        bool named = false;
        for (const auto& line : Warnings())
            named |= line.find(folder + "/" + asideSaves[0]) != std::string::npos;
        EXPECT_TRUE(named) << "no warning names the set-aside file";
    }
    // Whatever stays in place under the save's name is readable or gone.
    if (state.expected != Source::Save) {
        // An unreadable file left here would be turned into the backup by the next save, over the
        // good one.
        EXPECT_FALSE(Exists(savePath));
    }

    // A second load of the same folder changes nothing more.
    engine::Debug::ClearCapture();
    // Loading from the backup does not recreate the save, so the second load has to reach the same
    // source again, without setting anything more aside.
    auto again = SaveFile(savePath).Load();
    EXPECT_EQ(again->source, state.expected);
    EXPECT_EQ(FilesStartingWith("player.SaveGameFile.damaged-").size(), asideSaves.size());
}

INSTANTIATE_TEST_SUITE_P(DiskStates, SaveFileLoad,
    ::testing::Values(
        DiskState { "nothing", DiskState::None, DiskState::None, Source::None, false, false },
        DiskState { "valid_save", DiskState::Valid, DiskState::Valid, Source::Save, false, false },
        DiskState { "valid_save_damaged_backup", DiskState::Valid, DiskState::Garbage, Source::Save, false, false },
        DiskState { "empty_save_no_backup", DiskState::Empty, DiskState::None, Source::None, false, false },
        DiskState { "empty_save_with_backup", DiskState::Empty, DiskState::Valid, Source::Backup, false, false },
        DiskState { "missing_save_with_backup", DiskState::None, DiskState::Valid, Source::Backup, false, false },
        DiskState { "zero_filled_save", DiskState::Zeros, DiskState::Valid, Source::Backup, true, false },
        DiskState { "garbage_save", DiskState::Garbage, DiskState::None, Source::None, true, false },
        DiskState { "truncated_save", DiskState::Truncated, DiskState::Valid, Source::Backup, true, false },
        DiskState { "both_damaged", DiskState::Zeros, DiskState::Truncated, Source::None, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A file sound as far as it reads, but more than the reader takes (past one of its
// bounds, or past the largest file it reads), may be the player's whole progress:
// the load is refused, naming the file, and nothing is moved, not even to a backup
// that reads, which the next save would then write over it.
TEST_F(SaveFileTest, ARecordLargerThanTheGameReadsIsRefusedAndLeftInPlace)
{
    PlayerData manyPets = RecordAtMeal(40);
    manyPets.trainedPets.assign(5'000'000, false); // 5 MB, past the 4M elements read
    PlayerData longList = RecordAtMeal(40);
    // Serialize applies none of the reader's bounds, which is what allows a file like this to be
    // made.
    longList.categories.assign(4, Category { { 0 } });
    longList.categories[2].itemsOwned.assign(5'000'000, 13); // 32 MB
    struct Case {
        const char* name;
        std::vector<std::uint8_t> save, backup;
        // In the third case the damaged save is moved aside as usual, and the refusal concerns
        // only the backup.
        bool refusesTheSave; // else the backup
    };
    const Case cases[] = {
        { "the save past a bound, a backup that reads", PlayerDataFormat::Serialize(manyPets), PlayerDataFormat::Serialize(RecordAtMeal(39)), true },
        { "the save too large, a backup that reads", PlayerDataFormat::Serialize(longList), PlayerDataFormat::Serialize(RecordAtMeal(39)), true },
        { "a damaged save, the backup too large", { 'n', 'o' }, PlayerDataFormat::Serialize(longList), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SaveFile file(savePath);
        WriteRaw(savePath, c.save);
        WriteRaw(file.BackupPath(), c.backup);
        auto loaded = file.Load();
        // A refusal is an error and not Source::None, so a caller can tell it from a missing save
        // and does not start a new record over it.
        ASSERT_FALSE(loaded.has_value());
        const std::string refused = c.refusesTheSave ? savePath : file.BackupPath();
        // rfind with position 0 equal to 0 means that the message starts with this text.
        EXPECT_EQ(loaded.error().message.rfind("the save file " + refused + " holds more than this game reads (", 0), 0u) << loaded.error().message;
        EXPECT_EQ(ReadRaw(file.BackupPath()), c.backup);
        if (c.refusesTheSave) {
            EXPECT_EQ(ReadRaw(savePath), c.save);
        }
        EXPECT_EQ(FilesStartingWith("player.SaveGameFile.damaged-").size(), c.refusesTheSave ? 0u : 1u);
        EXPECT_TRUE(FilesStartingWith("player.SaveGameFile.bak.damaged-").empty());
    }
}

TEST_F(SaveFileTest, SetAsideNeverOverwritesAnEarlierDamagedCopy)
{
    // The clock stands still, so both rounds ask for the same stamped name and the second has to
    // find another.
    for (std::uint8_t junk = 1; junk <= 2; ++junk) {
        WriteRaw(savePath, { junk, junk, junk });
        EXPECT_EQ(SaveFile(savePath).Load()->source, Source::None);
    }
    auto aside = FilesStartingWith("player.SaveGameFile.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    // The listing is expected to give the earlier copy first, so the names must sort in the order
    // they were made.
    EXPECT_EQ(ReadRaw(folder + "/" + aside[0]), (std::vector<std::uint8_t> { 1, 1, 1 }));
    EXPECT_EQ(ReadRaw(folder + "/" + aside[1]), (std::vector<std::uint8_t> { 2, 2, 2 }));
}

TEST_F(SaveFileTest, AnUnreadableSaveThatCannotBeMovedNeverBecomesTheBackup)
{
    FaultyFileSystem fs;
    SaveFile file(savePath, fs);
    WriteRaw(file.BackupPath(), PlayerDataFormat::Serialize(RecordAtMeal(50)));
    WriteRaw(savePath, { 9, 9, 9 });
    // Together with the rename fault below, this blocks both ways of moving the unreadable save,
    // which therefore stays in place.
    fs.Add({ .call = Call::Link, .pathSuffix = "", .error = EIO, .once = false });
    fs.Add({ .call = Call::Rename, .pathSuffix = "", .error = EIO });

    auto loaded = file.Load();
    ASSERT_EQ(loaded->source, Source::Backup);
    fs.Clear();
    // Written by the object that did the load. An ordinary write would make the file in place the
    // backup, and here that would replace the good record with three junk bytes.
    ASSERT_TRUE(file.Write(loaded->record));
    EXPECT_EQ(LoadedMeal(), 50);
    auto backup = PlayerDataFormat::Deserialize(ReadRaw(file.BackupPath()));
    ASSERT_TRUE(backup.has_value()) << backup.error().ToString();
    EXPECT_EQ(backup.value().mealNumb, 50);
}

TEST_F(SaveFileTest, DeleteRemovesSaveAndBackup)
{
    SaveFile file(savePath);
    ASSERT_TRUE(file.Write(RecordAtMeal(1)));
    ASSERT_TRUE(file.Write(RecordAtMeal(2)));
    EXPECT_TRUE(file.Delete());
    EXPECT_TRUE(FilesStartingWith("player.SaveGameFile").empty());
    EXPECT_TRUE(file.Delete()); // nothing there is not a failure
    // Delete has to take the backup too: if it stayed, this load would bring the old record back.
    EXPECT_EQ(SaveFile(savePath).Load()->source, Source::None);
}

} // namespace
