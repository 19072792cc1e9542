/*
 * Gathers what a replay needs: the starting save files, seed, clock and network answer, then
 * events stamped with a frame number, then the final state. Input for a frame must be noted before
 * FramePlayed moves the count on, and Finish comes last, as it writes the recording. The clock and
 * the network answer are set for the whole process, not just for this object.
 */
#include "app/lib/GameRecorder.h"

#include "app/lib/GameRunner.h"
#include "core/save/SaveManager.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Screen.h"

#include <chrono>
#include <thread>

GameRecorder::GameRecorder(std::string path, const std::string& dataFolder, const std::string& designFolder, engine::DateTime start,
    std::uint64_t seed, bool debug)
    : m_path(std::move(path))
    , m_dataFolder(dataFolder)
{
    m_recording.design = Recording::DesignDigest(designFolder);
    m_recording.start = { start.ticks, engine::DateTime::Kind::Local };
    m_recording.seed = seed;
    m_recording.debug = debug;
    // Read now, before the game can save over them.
    m_recording.save = Recording::FileBytes(dataFolder + Recording::SaveFileName);
    m_recording.backup = Recording::FileBytes(dataFolder + Recording::SaveFileName + ".bak");
    // Whether a video can be had depends on the network: the game keeps the answer it
    // had at its start, and so does its replay.
    m_recording.networkReachable = engine::Platform::NetworkReachable();
    engine::Platform::SetNetworkReachable(m_recording.networkReachable);
    engine::Clock::Fix(m_recording.start);
}

GameRecorder::~GameRecorder()
{
    engine::Platform::SetNetworkReachable(std::nullopt);
}

// Also sets the size NoteScreen compares with; otherwise the first note would differ from 0 by 0
// and add a needless event.
void GameRecorder::Screen(int width, int height)
{
    m_recording.width = m_width = width;
    m_recording.height = m_height = height;
}

// Adds an event only when the size has changed. Input and DeveloperKey call it first, so a resize
// stands before the input that followed it.
void GameRecorder::NoteScreen()
{
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (width == m_width && height == m_height)
        return;
    Recording::Event event;
    event.frame = m_recording.frames;
    event.kind = Recording::Event::Kind::Screen;
    event.width = m_width = width;
    event.height = m_height = height;
    m_recording.events.push_back(event);
}

void GameRecorder::Input(const engine::InputEvent& input)
{
    NoteScreen();
    Recording::Event event;
    // The count of frames played is also the zero-based number of the next one: input before the
    // first frame gets 0.
    event.frame = m_recording.frames;
    event.input = input;
    m_recording.events.push_back(event);
}

void GameRecorder::DeveloperKey()
{
    NoteScreen();
    Recording::Event event;
    event.frame = m_recording.frames;
    event.kind = Recording::Event::Kind::DeveloperKey;
    m_recording.events.push_back(event);
}

void GameRecorder::FramePlayed()
{
    ++m_recording.frames;
    const auto start = m_recording.start;
    // Worked out from the start each time, so rounding does not add up: 60 frames make exactly one
    // second.
    engine::Clock::Fix({ start.ticks + m_recording.frames * engine::DateTime::TicksPerSecond / 60, start.kind });
}

void GameRecorder::PlayWindow(engine::Engine& engine, engine::Backend& backend)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto FrameBudget = std::chrono::microseconds(16'666);
    std::vector<engine::InputEvent> polled;
    while (!engine.quitRequested()) {
        const auto began = Clock::now();
        polled.clear();
        backend.PollEvents(polled);
        // Catches a resize in a frame that brings no input.
        NoteScreen();
        for (const auto& event : polled) {
            Input(event);
            engine.QueueEvent(event);
        }
        // The step is fixed whatever the real time spent, so a slow frame slows the game instead
        // of changing what a replay would play.
        engine.Tick(1.0f / 60);
        FramePlayed();
        backend.Present(engine.DrawList());
        const auto spent = Clock::now() - began;
        if (spent < FrameBudget)
            std::this_thread::sleep_for(FrameBudget - spent);
    }
}

bool GameRecorder::Finish(std::string& error)
{
    // Without this wait, the digest below could be taken before the last save reached the file.
    if (auto* save = SaveManager::Instance)
        save->WaitForSaves();
    m_recording.state = GameRunner::StateJson();
    m_recording.finalSave = Recording::Digest(Recording::FileBytes(m_dataFolder + Recording::SaveFileName));
    return m_recording.Write(m_path, error);
}
