#include "app/lib/GameRunner.h"

#include "app/lib/GameRecorder.h"
#include "app/lib/HeadlessPlayer.h"
#include "app/lib/WindowSettings.h"
#include "core/EnemyScript.h"
#include "core/PanelsScript.h"
#include "engine/GameObject.h"
#include "core/PlayerScript.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileExchange.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DownloadsFolder.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlMessageBox.h"
#include "engine/sdl/SdlWindowBackend.h"
#include "scene/GameScene.h"
#include "ui/UIManager.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace GameRunner {
namespace {

// Taken before anything reads or writes in the data folder, and held for the run.
std::unique_ptr<engine::DataFolderLock> LockDataFolder(const CommandLine& options)
{
    if (!options.dataFolder.empty())
        engine::Application::SetPersistentDataPath(options.dataFolder);
    return std::make_unique<engine::DataFolderLock>(engine::Application::persistentDataPath());
}

// A second copy on a folder in use stops before it touches a file there: what the
// other copy plays is the player's progress. True when this run must stop.
bool FolderInUse(const engine::DataFolderLock& lock, std::ostream& errors, bool window)
{
    if (lock.Result() != engine::DataFolderLock::State::InUse)
        return false;
    const std::string message = "the data folder " + engine::Application::persistentDataPath()
        + " is in use by another running copy of the game: close that copy first, or choose another folder with --data DIR";
    errors << "munch-squad: " << message << '\n';
    if (window)
        engine::ShowErrorMessageBox("Munch Squad", "Munch Squad cannot start: " + message + ".");
    return true;
}

GameScene::Options SceneOptions(const CommandLine& options, const engine::DataFolderLock& lock, bool window)
{
    engine::Debug::SetVerbose(options.verbose);
    // A game that cannot keep its log still plays; the warning says where it looked.
    std::string error;
    const std::string log = engine::Application::persistentDataPath() + "/" + engine::Debug::LogFileName;
    if (!engine::Debug::OpenLogFile(log, error))
        engine::Debug::LogWarning("Debug log: cannot write " + log + ": " + error);
    if (lock.Result() == engine::DataFolderLock::State::Unavailable)
        engine::Debug::LogWarning("Data folder: cannot lock " + lock.Path() + " (" + lock.Error()
            + "); a second copy of the game on this folder would not be noticed");
    GameScene::Options scene { engine::Application::persistentDataPath(), DesignFolder() };
    scene.debug = options.debug;
    scene.desktopNotifications = window || options.desktopNotifications;
    return scene;
}

// A save this game cannot read whole ends the run before a new player could start
// over it. True, once the reason is said (and shown, with a window), when it did.
bool SaveRefused(std::ostream& errors, bool window)
{
    auto* save = SaveManager::Instance;
    if (!save || save->LoadRefusal().empty())
        return false;
    errors << "munch-squad: cannot start: " << save->LoadRefusal() << '\n';
    if (window)
        engine::ShowErrorMessageBox("Munch Squad", "Munch Squad cannot start: " + save->LoadRefusal() + ".");
    return true;
}

// A game whose last save failed has lost progress: the program says so and fails.
int SaveStatus(std::ostream& errors)
{
    auto* save = SaveManager::Instance;
    if (!save || !save->isLoaded)
        return 0;
    const engine::Expected<void> last = save->LastSave();
    if (last)
        return 0;
    errors << "munch-squad: the last save to " << save->path << " failed ("
           << (last.error().message.empty() ? "cannot be written" : last.error().message)
           << "); the progress since the last good save is lost\n";
    return 1;
}

} // namespace

std::string DesignFolder()
{
    if (const char* folder = std::getenv("MUNCH_SQUAD_DATA"); folder && *folder)
        return folder;
    // An installed game keeps its data at the same place relative to itself whatever
    // the prefix; a game run from its build folder reads the source tree's.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = (self.parent_path() / MS_INSTALLED_DATA_DIR).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "locations.json", error))
            return installed.string();
    }
    return MS_DATA_DIR;
}

std::string FoldersText()
{
    return "save folder: " + engine::Application::DefaultPersistentDataPath()
        + " (player.SaveGameFile and the log " + engine::Debug::LogFileName + "; --data DIR changes it)\n"
        + "design data: " + DesignFolder() + "\n";
}

namespace {
// The log file is the run's: it closes with it, so a later run may open another.
struct CloseLogAtEnd {
    ~CloseLogAtEnd() { engine::Debug::CloseLogFile(); }
};
} // namespace

int RunWindow(const CommandLine& options, std::ostream& errors)
{
    // First, and let go of last: the log's final lines are written while it holds.
    const auto folderLock = LockDataFolder(options);
    if (FolderInUse(*folderLock, errors, true))
        return FolderInUseStatus;
    CloseLogAtEnd closeLog;
    std::string error;
    const GameScene::Options sceneOptions = SceneOptions(options, *folderLock, true);
    // The window opens as it was left: its size, or full screen.
    const WindowSettings kept = WindowSettings::Read(sceneOptions.dataFolder);
    engine::SdlWindowBackend::Options windowOptions;
    windowOptions.width = kept.width;
    windowOptions.height = kept.height;
    windowOptions.fullscreen = kept.fullscreen;
    auto backend = engine::SdlWindowBackend::Create(windowOptions, error);
    if (!backend) {
        errors << "munch-squad: " << error << '\n';
        return 1;
    }
    // A machine without sound still plays, silently.
    std::string audioError;
    auto audio = engine::SdlAudioDevice::Create(audioError);
    if (audio)
        engine::AudioDevice::SetCurrent(audio.get());
    else
        errors << "munch-squad: playing without sound: " << audioError << '\n';
    // Export and Import in the settings hand files over through the Downloads folder.
    DownloadsFolder downloads;
    engine::FileExchange::SetCurrent(&downloads);
    struct RestoreExchange {
        ~RestoreExchange() { engine::FileExchange::SetCurrent(nullptr); }
    } restoreExchange;
    engine::Engine engine;
    const std::uint64_t seed = options.seedGiven ? options.seed : static_cast<std::uint64_t>(engine::Clock::SystemNow().ticks);
    engine::Random::Seed(seed);
    if (options.start)
        engine::Clock::Fix(*options.start);
    std::optional<GameRecorder> recorder;
    if (!options.record.empty()) {
        recorder.emplace(options.record, sceneOptions.dataFolder, sceneOptions.designFolder,
            options.start.value_or(engine::Clock::SystemNow()), seed, options.debug);
        recorder->Screen(engine::Screen::width(), engine::Screen::height());
    }
    UIManager::graphicsDeviceName = "SDL2 " + backend->RendererName();
    // Only a game started for development has the developer panel; F12 opens and closes it.
    if (options.debug)
        backend->onDeveloperKey = [&recorder] {
            if (recorder)
                recorder->DeveloperKey();
            auto* panels = PanelsScript::Instance;
            if (panels && panels->debugPanel)
                panels->DebugPanel(!panels->debugPanel->ActiveSelf());
        };
    GameScene::Register(sceneOptions);
    engine::SceneManager::LoadScene(GameScene::LoadingSceneIndex);
    int status = 0;
    if (recorder) {
        recorder->PlayWindow(engine, *backend);
        if (!recorder->Finish(error)) {
            errors << "munch-squad: the game is not recorded: " << error << '\n';
            status = 1;
        }
    } else {
        // For bench/cpu_share.sh: the frames played and drawn so far, in a file, ten times a second.
        if (const char* stats = std::getenv("MUNCH_SQUAD_FRAME_STATS"); stats && *stats) {
            engine.AddLateStep([&engine, path = std::string(stats), ticks = std::int64_t(0),
                                   next = std::chrono::steady_clock::now()]() mutable {
                ++ticks;
                if (std::chrono::steady_clock::now() < next)
                    return;
                next += std::chrono::milliseconds(100);
                // Whole lines only: written aside, then put in place.
                auto* panels = PanelsScript::Instance;
                std::ofstream(path + ".tmp", std::ios::trunc) << ticks << ' ' << engine.FramesDrawn() << ' '
                                                              << (panels && panels->PausingPanelOpen() ? "paused" : "playing") << '\n';
                std::error_code ignored;
                std::filesystem::rename(path + ".tmp", path, ignored);
            });
        }
        engine.RunWindow(*backend);
    }
    if (SaveRefused(errors, true))
        return SaveRefusedStatus;

    WindowSettings left = kept;
    left.fullscreen = backend->Fullscreen();
    // A full-screen window keeps the size it had before, for the run that leaves full screen.
    if (!left.fullscreen)
        backend->WindowSize(left.width, left.height);
    if (!left.Write(sceneOptions.dataFolder, error))
        errors << "munch-squad: the window's size is not kept: " << error << '\n';
    return std::max(status, SaveStatus(errors));
}

int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& errors)
{
    const auto folderLock = LockDataFolder(options);
    if (FolderInUse(*folderLock, errors, false))
        return FolderInUseStatus;
    CloseLogAtEnd closeLog;
    // Headless runs are silent and may last for hours of game time: a device that keeps nothing.
    engine::SilentAudioDevice silence;
    engine::AudioDevice::SetCurrent(&silence);
    struct RestoreAudio {
        ~RestoreAudio() { engine::AudioDevice::SetCurrent(nullptr); }
    } restoreAudio;
    if (options.screenWidth > 0)
        engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    struct RestoreScreen {
        ~RestoreScreen() { engine::Screen::Reset(); }
    } restoreScreen;
    engine::Engine engine;
    engine::Random::Seed(options.seed);
    const engine::DateTime start = options.start.value_or(engine::Clock::SystemNow());
    engine::Clock::Fix(start);
    UIManager::graphicsDeviceName = "Headless";
    const GameScene::Options sceneOptions = SceneOptions(options, *folderLock, false);
    std::optional<GameRecorder> recorder;
    if (!options.record.empty()) {
        recorder.emplace(options.record, sceneOptions.dataFolder, sceneOptions.designFolder, start, options.seed, options.debug);
        recorder->Screen(engine::Screen::width(), engine::Screen::height());
        recorder->PlayedBy({ options.tapsPerSecond, options.strategies.front(), options.boosts });
    }
    GameScene::Register(sceneOptions);
    engine::SceneManager::LoadScene(GameScene::LoadingSceneIndex);

    constexpr float FrameSeconds = 1.0f / 60;
    std::int64_t frame = 0;
    auto tick = [&] {
        engine.Tick(FrameSeconds);
        ++frame;
        // The clock moves with the frames, so the dates a run stores are reproducible.
        if (recorder)
            recorder->FramePlayed();
        else
            engine::Clock::Fix({ start.ticks + frame * engine::DateTime::TicksPerSecond / 60, start.kind });
    };
    // The seconds asked for are seconds of play: first the game starts (the loading
    // screen, and the prompts of the start-up, which the player answers).
    HeadlessPlayer bot(options.tapsPerSecond, true, options.boosts, options.strategies.front());
    constexpr int MaxStartFrames = 600;
    for (int i = 0; i < MaxStartFrames && !(PlayerScript::Instance && PlayerScript::Instance->alreadyInGame); ++i) {
        bot.BeforeFrame(engine);
        tick();
        if (SaveRefused(errors, false))
            return SaveRefusedStatus;
    }
    if (!PlayerScript::Instance || !PlayerScript::Instance->alreadyInGame) {
        errors << "munch-squad: the game did not start\n";
        return 1;
    }
    const auto frames = static_cast<std::int64_t>(std::llround(options.seconds * 60));
    for (std::int64_t played = 0; played < frames; ++played) {
        bot.BeforeFrame(engine);
        tick();
    }
    // Closing: the game goes to the background first, which saves.
    engine.QueueEvent({ engine::InputEvent::Type::Quit });
    if (recorder)
        recorder->Input({ engine::InputEvent::Type::Quit });
    tick();

    int status = 0;
    std::string error;
    if (recorder && !recorder->Finish(error)) {
        errors << "munch-squad: the game is not recorded: " << error << '\n';
        status = 1;
    }
    if (!options.screenshot.empty()) {
        engine::HeadlessBackend backend;
        if (!backend.SaveScreenshot(engine.DrawList(), options.screenshot, error)) {
            errors << "munch-squad: " << error << '\n';
            status = 1;
        }
    }
    if (options.json)
        out << StateJson() << '\n';
    if (SaveStatus(errors) != 0)
        status = 1;
    return status;
}

} // namespace GameRunner
