#pragma once

#include "platform/FileSystem.h"
#include "core/save/PlayerData.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveWriter.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>
#include <vector>

// The save owner: holds the only copy of the player record for the whole run,
// reads it at start, completes it and writes it back at the save points.
// Everyone else reads and changes the record in place through Instance->State().
//
// In a scene it starts itself: it registers when created, keeps its object over
// scene loads, and on its first frame starts Load(). Tests and tools may also use
// it without an object and call LoadGame directly.
// Required: a caller that finds it missing warns (engine::Required) instead of skipping in silence.
// Reaches no other controller.
class SaveManager : public engine::Behaviour {
public:
    // The single save owner; a second one stays unregistered (IsInstance false)
    // and, when it is on an object, destroys that object as it wakes.
    static SaveManager* Instance;

    // `dataFolder` is the player's data folder (Application::persistentDataPath).
    explicit SaveManager(std::string dataFolder, FileSystem& fileSystem = FileSystem::Posix());
    ~SaveManager() override;
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    bool IsInstance() const { return Instance == this; }

    void Awake() override;
    void Start() override;
    // Waits one frame, then LoadGame.
    engine::Task Load();
    // The running game's record is loaded (there is a save owner and it has read it).
    static bool Loaded() { return Instance && Instance->isLoaded; }
    // For the controllers that read the record as they start: goes on once Loaded
    // holds, at once when it already does, else checked once a frame.
    static engine::Task WaitForLoad();

    PlayerData& State() { return state; }
    void SetState(PlayerData record) { state = std::move(record); }

    // Writes the record only when `pause` is true; callers that pass false rely on
    // the next real save. A failed write is logged and the game goes on. The record
    // is on disk when this returns (going to the background and quitting rely on
    // it); the disk work itself runs on the writer thread.
    void SaveGame(bool pause);
    // The save after an eaten meal: encodes the record and returns, and the writer
    // thread makes it durable, so the frame never waits for the disk. A newer save
    // replaces one still waiting for its turn.
    void SaveGameInBackground();
    // Returns once every save handed over is written: the last one's result.
    engine::Expected<void> WaitForSaves();
    void LoadGame();
    void SetDefaultValues();
    // Deletes the save and starts a new player in memory; the next save writes it.
    void DeleSaveData();
    // For repairs made after the load by a part that checks the record against design
    // data the save owner does not have (the closet's catalogue): keeps the save file
    // as it was aside as the checks at load do, logs each repair as `who` with where
    // the file went, and writes the repaired record in its place at once.
    void SaveRepairs(const std::string& who, const std::vector<std::string>& repairs);

    bool runFirstTime = false;
    std::string saveFileName = "/player.SaveGameFile";
    std::string path; // set by LoadGame
    // The record has been read (or made), completed and written back: the game may start.
    bool isLoaded = false;
    // Not empty when the save file may hold a sound record larger than this game
    // reads: the game does not start over it (the run ends after the load's frame),
    // nothing is written, and this says where the file is and why.
    const std::string& LoadRefusal() const { return m_refusal; }

    // Whether the last finished write reached the disk (an error before any), and
    // if not why, in a few words ("No space left on device").
    engine::Expected<void> LastSave() const;

private:
    SaveFile& File();
    SaveWriter& Writer();
    engine::Expected<void> WriteNow();
    // Brings the loaded record's values into range, keeping the file they came from.
    void RepairLoaded(SaveFile::Source source);
    // Moves the file the record came from aside and logs each repair, each line
    // `prefix` + repair + where the file was kept.
    void KeepAsideAndLog(SaveFile::Source source, const std::string& prefix, const std::vector<std::string>& repairs);
    void BecomeNewPlayer();

    PlayerData state;
    std::string m_dataFolder;
    FileSystem& m_fs;
    std::unique_ptr<SaveFile> m_file;
    std::vector<std::uint8_t> m_encoded; // the record's bytes, reused by every save
    std::string m_refusal;
    // After m_file: it is stopped, its last write finished, before the file goes.
    std::unique_ptr<SaveWriter> m_writer;
};
