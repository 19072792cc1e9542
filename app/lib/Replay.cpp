/*
 * Plays a recording back through a real engine without a window and checks the ending against the
 * recorded one. Run reads the recording, turns it down if the design data differs, puts the
 * recorded save files into a data folder and sets up the engine's shared state (audio device,
 * network, screen, random seed, clock) before it loads the first scene. Then it ticks once per
 * recorded frame, handing over that frame's events first, and compares the final state and the
 * save's digest. The order matters: saves, seed and clock must be in place before the scene loads,
 * or the game would start from something else.
 */
#include "app/lib/Replay.h"

#include "app/lib/GameRunner.h"
#include "app/lib/Recording.h"
#include "app/lib/TemporaryFolder.h"
#include "core/PanelsScript.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "scene/GameScene.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Replay {
namespace {

namespace fs = std::filesystem;

// An absent value means the recording began without that file, so nothing is created and that
// counts as success. An empty string is different: it leaves an empty file.
bool WriteBytes(const fs::path& path, const std::optional<std::string>& bytes)
{
    if (!bytes)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *bytes;
    // Flushed before the stream is tested, as a full disk may show only when the buffer is written
    // out, and the destructor would report nothing.
    out.flush();
    return static_cast<bool>(out);
}

// "koins: recorded {...}, replayed {...}; taps: ...": each field the two states differ in.
std::string StateDifferences(const std::string& recorded, const std::string& replayed)
{
    // Parsed with exceptions off: text that is not JSON gives a discarded value, which is no
    // object, so the message falls back to both raw texts.
    const auto a = nlohmann::json::parse(recorded, nullptr, false);
    const auto b = nlohmann::json::parse(replayed, nullptr, false);
    if (!a.is_object() || !b.is_object())
        return "recorded " + recorded + ", replayed " + replayed;
    std::string text;
    // A field the replay lacks is compared and printed as null.
    for (const auto& [key, value] : a.items()) {
        const auto other = b.contains(key) ? b[key] : nlohmann::json();
        if (other != value)
            text += (text.empty() ? "" : "; ") + key + ": recorded " + value.dump() + ", replayed " + other.dump();
    }
    return text;
}

// The folder the replay plays in: one given, which must hold no save the replay would
// overwrite, or one of its own.
bool DataFolder(const CommandLine& options, TemporaryFolder& own, fs::path& folder, std::ostream& errors)
{
    std::string error;
    if (options.dataFolder.empty()) {
        if (!own.Make("munch-replay", error, true)) {
            errors << "munch-squad: " << error << " for the replay\n";
            return false;
        }
        folder = own.Path();
        return true;
    }
    folder = options.dataFolder;
    std::error_code fault;
    // The + 1 drops the name's leading slash. With it, the path operator would take the name as
    // absolute and discard the folder: "/tmp/x" / "/player.SaveGameFile" is just
    // "/player.SaveGameFile".
    if (fs::exists(folder / (Recording::SaveFileName + 1), fault) || fs::exists(folder / "player.SaveGameFile.bak", fault)) {
        errors << "munch-squad: --data for a replay is a folder without a save: " << options.dataFolder
               << " has one, which the replay would overwrite\n";
        return false;
    }
    // A folder that exists already is no error here, so an empty one made beforehand is accepted.
    fs::create_directories(folder, fault);
    if (fault) {
        errors << "munch-squad: cannot make " << options.dataFolder << ": " << fault.message() << '\n';
        return false;
    }
    return true;
}

} // namespace

int Run(const CommandLine& options, std::ostream& out, std::ostream& errors)
{
    Recording recording;
    std::string error;
    if (!Recording::Read(options.replay, recording, error)) {
        errors << "munch-squad: " << error << '\n';
        return 1;
    }
    // Compared before any folder is made or file written, so a recording for other data leaves
    // nothing behind.
    const std::string design = Recording::DesignDigest(GameRunner::DesignFolder());
    if (recording.design != design) {
        errors << "munch-squad: " << options.replay << " was recorded with other design data (digest " << recording.design
               << ", this build's " << design << "): it replays only with the data it was made with\n";
        return 1;
    }
    // The moment's frame: the first at the soonest, as nothing is drawn before it.
    const std::int64_t atFrame = options.at ? std::max<std::int64_t>(1, std::llround(*options.at * 60)) : recording.frames;
    // With --at 2.5 the frame is 150, so a recording of 120 frames is refused as ending 2 s in.
    // Without --at the frame is the last one, which always passes.
    if (atFrame > recording.frames) {
        errors << "munch-squad: --at " << *options.at << " is past the recording's end, " << static_cast<double>(recording.frames) / 60
               << " s in\n";
        return 2;
    }
    // Declared before the engine and the guard below, so it is destroyed after them, when the log
    // file in the folder is closed.
    TemporaryFolder own;
    fs::path folder;
    if (!DataFolder(options, own, folder, errors))
        return 2;
    if (!WriteBytes(folder / (Recording::SaveFileName + 1), recording.save)
        || !WriteBytes(folder / "player.SaveGameFile.bak", recording.backup)) {
        errors << "munch-squad: cannot write the recording's save into " << folder.string() << '\n';
        return 1;
    }

    // The game as the recording started it.
    engine::SilentAudioDevice silence;
    engine::AudioDevice::SetCurrent(&silence);
    engine::Platform::SetNetworkReachable(recording.networkReachable);
    engine::Screen::SetSize(recording.width, recording.height);
    // Puts the process-wide settings back on every way out from here. Its place matters: declared
    // after the silent device and before the engine, it runs once the engine is gone and while the
    // device it detaches still exists.
    struct Restore {
        ~Restore()
        {
            engine::Debug::CloseLogFile();
            engine::AudioDevice::SetCurrent(nullptr);
            engine::Platform::SetNetworkReachable(std::nullopt);
            engine::Screen::Reset();
        }
    } restore;
    engine::Engine engine;
    engine::Random::Seed(recording.seed);
    engine::Clock::Fix(recording.start);
    UIManager::graphicsDeviceName = "Headless";
    engine::Application::SetPersistentDataPath(folder.string());
    engine::Debug::SetVerbose(options.verbose);
    const std::string log = folder.string() + "/" + engine::Debug::LogFileName;
    // A log that cannot be opened is only a warning: the replay goes on and its exit status is not
    // touched.
    if (!engine::Debug::OpenLogFile(log, error))
        engine::Debug::LogWarning("Debug log: cannot write " + log + ": " + error);
    GameScene::Options scene { folder.string(), GameRunner::DesignFolder() };
    scene.debug = recording.debug;
    GameScene::Register(scene);
    engine::SceneManager::LoadScene(GameScene::LoadingSceneIndex);
    std::optional<HeadlessPlayer> bot;
    if (recording.bot)
        bot.emplace(recording.bot->tapsPerSecond, false, recording.bot->boosts, recording.bot->strategy);

    int status = 0;
    // A failed screenshot sets the status but does not end the replay, so the ending is still
    // checked.
    auto screenshot = [&] {
        engine::HeadlessBackend backend;
        if (!backend.SaveScreenshot(engine.DrawList(), options.screenshot, error)) {
            errors << "munch-squad: " << error << '\n';
            status = 1;
        }
    };
    // A cursor that moves only forward through the events. It relies on their frame order: the
    // inner loop stops at the first event of another frame, so one out of order would hold back
    // all those after it.
    std::size_t next = 0;
    for (std::int64_t frame = 0; frame < recording.frames; ++frame) {
        bool closing = false;
        for (; next < recording.events.size() && recording.events[next].frame == frame; ++next) {
            const auto& event = recording.events[next];
            switch (event.kind) {
            case Recording::Event::Kind::Screen:
                engine::Screen::SetSize(event.width, event.height);
                break;
            case Recording::Event::Kind::DeveloperKey:
                if (auto* panels = PanelsScript::Instance; panels && panels->debugPanel)
                    panels->DebugPanel(!panels->debugPanel->ActiveSelf());
                break;
            case Recording::Event::Kind::Input:
                // Kept with an or, so an event that follows Quit in the same frame does not clear
                // it.
                closing = closing || event.input.type == engine::InputEvent::Type::Quit;
                engine.QueueEvent(event.input);
                break;
            }
        }
        // The automatic player plays every frame but the closing one, as in its run.
        if (bot && !closing)
            bot->BeforeFrame(engine);
        engine.Tick(1.0f / 60);
        const auto& start = recording.start;
        // Worked out from the start each time rather than by adding a step, so the rounding of a
        // sixtieth of a second does not pile up: after frame 59 the clock is exactly one second
        // past the start. It moves after the tick, so frame 0 runs at the start time itself.
        engine::Clock::Fix({ start.ticks + (frame + 1) * engine::DateTime::TicksPerSecond / 60, start.kind });
        if (!options.screenshot.empty() && frame + 1 == atFrame)
            screenshot();
    }
    // Saves still being written must be finished before the file is digested below, or the digest
    // could be of an older or missing save.
    if (auto* save = SaveManager::Instance)
        save->WaitForSaves();
    const std::string state = GameRunner::StateJson();
    const std::string finalSave = Recording::Digest(Recording::FileBytes((folder / (Recording::SaveFileName + 1)).string()));
    if (options.json)
        out << state << '\n';
    // The state is compared first, as its differences can be named field by field; the save's
    // digest is looked at only when the states agree.
    if (state != recording.state) {
        errors << "munch-squad: the replay of " << options.replay << " ended in another state than the recorded game: "
               << StateDifferences(recording.state, state) << '\n';
        status = 1;
    } else if (finalSave != recording.finalSave) {
        errors << "munch-squad: the replay of " << options.replay << " ended with another save than the recorded game (" << finalSave
               << ", recorded " << recording.finalSave << ")\n";
        status = 1;
    }
    return status;
}

} // namespace Replay
