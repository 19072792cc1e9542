#pragma once

#include "app/lib/Recording.h"

#include <string>

namespace engine {
class Backend;
class Engine;
}

// Records a game as it is played, for --replay: how it starts, each frame's input,
// and how it ends. The game it records plays on frames of 1/60 s with the clock moving
// with them, as a headless run does, so that its replay plays the same frames.
class GameRecorder {
public:
    // Before the game starts: keeps the data folder's save files as they are, and
    // holds the network's answer to what it is now for the whole game.
    GameRecorder(std::string path, const std::string& dataFolder, const std::string& designFolder, engine::DateTime start,
        std::uint64_t seed, bool debug);
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    void PlayedBy(const Recording::Bot& bot) { m_recording.bot = bot; }
    // The screen as the game starts.
    void Screen(int width, int height);

    // Input that arrived for the frame about to be played.
    void Input(const engine::InputEvent& event);
    void DeveloperKey();
    // A frame was played: the clock moves on with it.
    void FramePlayed();
    std::int64_t Frame() const { return m_recording.frames; }

    // The window's loop, recording: events, a frame of 1/60 s, Present, until Quit.
    void PlayWindow(engine::Engine& engine, engine::Backend& backend);

    // After the closing frame: waits for the last save and writes the recording.
    bool Finish(std::string& error);

private:
    void NoteScreen();

    std::string m_path;
    std::string m_dataFolder;
    Recording m_recording;
    int m_width = 0, m_height = 0;
};
