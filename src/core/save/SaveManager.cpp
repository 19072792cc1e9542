#include "core/save/SaveManager.h"

#include "core/save/PlayerDataFormat.h"
#include "core/save/RecordRepair.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

SaveManager* SaveManager::Instance = nullptr;

using namespace PlayerDataShape;

SaveManager::SaveManager(std::string dataFolder, FileSystem& fileSystem)
    : m_dataFolder(std::move(dataFolder))
    , m_fs(fileSystem)
{
    if (!Instance)
        Instance = this;
}

SaveManager::~SaveManager()
{
    if (Instance == this)
        Instance = nullptr;
}

void SaveManager::Awake()
{
    if (!IsInstance()) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
}

void SaveManager::Start()
{
    if (!IsInstance())
        return;
    state = PlayerData {};
    gameObject().StartSequence(Load());
}

engine::Task SaveManager::Load()
{
    co_await engine::WaitFrame();
    LoadGame();
    // The advertising service sees the record ready and starts for a known player.
}

engine::Task SaveManager::WaitForLoad()
{
    if (!Loaded())
        co_await engine::WaitUntil(&SaveManager::Loaded);
}

SaveFile& SaveManager::File()
{
    // The path is fixed by LoadGame; a save before any load uses the same path.
    if (path.empty())
        path = m_dataFolder + "/" + saveFileName;
    if (!m_file || m_file->Path() != path) {
        m_writer.reset();
        m_file = std::make_unique<SaveFile>(path, m_fs);
    }
    return *m_file;
}

SaveWriter& SaveManager::Writer()
{
    SaveFile& file = File();
    if (!m_writer)
        m_writer = std::make_unique<SaveWriter>(file);
    return *m_writer;
}

engine::Expected<void> SaveManager::LastSave() const
{
    if (!m_writer)
        return engine::Error { "nothing has been saved yet" };
    return m_writer->LastResult();
}

engine::Expected<void> SaveManager::WaitForSaves()
{
    return m_writer ? m_writer->Wait() : LastSave();
}

engine::Expected<void> SaveManager::WriteNow()
{
    if (!m_refusal.empty())
        return engine::Error { m_refusal }; // never over a record this game could not read whole
    PlayerDataFormat::SerializeInto(state, m_encoded);
    Writer().Submit(m_encoded);
    return Writer().Wait();
}

void SaveManager::SaveGameInBackground()
{
    if (!m_refusal.empty())
        return;
    PlayerDataFormat::SerializeInto(state, m_encoded);
    Writer().Submit(m_encoded);
}

void SaveManager::LoadGame()
{
    // The name already begins with a separator; the doubled one is harmless.
    path = m_dataFolder + "/" + saveFileName;
    WaitForSaves(); // the file is the writer's while it writes
    engine::Expected<SaveFile::Loaded> read = File().Load();
    if (!read) {
        // A new player would overwrite it: the game stops here instead.
        m_refusal = read.error().message;
        engine::Debug::LogWarning("Save not loaded, and the game does not start: " + m_refusal);
        engine::Application::Quit();
        return;
    }
    SaveFile::Loaded& loaded = *read;
    if (loaded.source != SaveFile::Source::None) {
        state = std::move(loaded.record);
    } else {
        WriteNow();
        BecomeNewPlayer();
    }
    SetDefaultValues();
    RepairLoaded(loaded.source);
    SaveGame(true);
    isLoaded = true;
}

void SaveManager::RepairLoaded(SaveFile::Source source)
{
    const std::vector<std::string> repairs = RecordRepair::Repair(state, engine::Clock::Now());
    // The file as it was goes aside before the repaired record replaces it, and so
    // never becomes the backup either.
    KeepAsideAndLog(source, "Save value out of range repaired: ", repairs);
}

void SaveManager::SaveRepairs(const std::string& who, const std::vector<std::string>& repairs)
{
    if (repairs.empty())
        return;
    WaitForSaves(); // the file is the writer's while it writes
    // The load has written the record back already, so the save holds it as it was
    // before these repairs.
    KeepAsideAndLog(SaveFile::Source::Save, who + ": ", repairs);
    WriteNow();
}

void SaveManager::KeepAsideAndLog(SaveFile::Source source, const std::string& prefix, const std::vector<std::string>& repairs)
{
    if (repairs.empty())
        return;
    std::string aside;
    if (source != SaveFile::Source::None)
        aside = File().KeepAside(source);
    std::string where = aside.empty() ? std::string() : " (the file as it was is kept as " + aside + ")";
    for (const std::string& repair : repairs)
        engine::Debug::LogWarning(prefix + repair + where);
}

void SaveManager::SetDefaultValues()
{
    PlayerData& s = state;
    if (s.petsLevels.empty())
        s.petsLevels.assign(PetCount, 0);
    if (s.trainedPets.empty())
        s.trainedPets.assign(PetCount, false);
    if (s.promoBudleItemsSelected.empty())
        s.promoBudleItemsSelected.assign(PromotionItems, 0);
    if (s.bestiesLevels.empty())
        s.bestiesLevels = { 1, 1 };

    if (s.categories.empty()) {
        s.categories.assign(CategoryCount, Category { { 0 } });
        // The closet's three starting items.
        s.categories[0].itemsOwned.push_back(5);
        s.categories[1].itemsOwned.push_back(14);
        s.categories[2].itemsOwned.push_back(13);
    }
    if (s.charactersCustoms.empty())
        s.charactersCustoms.assign(SquadCount, Character { std::vector<int>(ItemsPerCharacter, 0) });

    const engine::DateTime now = engine::Clock::Now();
    if (s.lastTime.IsUnset())
        s.lastTime = now;
    if (s.lastTimeRateUs.IsUnset())
        s.lastTimeRateUs = now;

    // Records from before the farthest location was kept.
    if (s.farthesLocation == 1 && s.zoneNumber > 1)
        s.farthesLocation = s.zoneNumber;

    if (s.boostCosts.empty())
        s.boostCosts.assign(BoostCount, 25);
    if (s.boostsCooldownsStarts.empty())
        s.boostsCooldownsStarts.assign(BoostCount, engine::DateTime::MinValue());
    if (s.boostsActivated.empty())
        s.boostsActivated.assign(BoostCount, false);
    if (s.boostSecondsLeft.empty())
        s.boostSecondsLeft.assign(BoostCount, 0);

    if (s.boostOnExit.IsUnset())
        s.boostOnExit = now;
}

void SaveManager::SaveGame(bool pause)
{
    if (!pause)
        return;
    WriteNow();
}

void SaveManager::DeleSaveData()
{
    if (!m_refusal.empty())
        return;
    WaitForSaves(); // or a write still under way would bring the file back
    File().Delete();
    // A restart is a new player: the record in memory goes too, or the next save
    // would write the old one back. The new record is what a first start makes; it
    // reaches the file with the next save.
    state = PlayerData {};
    BecomeNewPlayer();
    SetDefaultValues();
}

void SaveManager::BecomeNewPlayer()
{
    runFirstTime = true;
    state.vibrations = true;
    state.sound = true;
    state.music = true;
}
