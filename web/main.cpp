// The game in a web page: the same scenes and save file as the desktop, on the
// page's canvas, one frame per requestAnimationFrame.

#include "core/PlayerScript.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/web/WebAudioDevice.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebFileExchange.h"
#include "engine/web/WebStorage.h"
#include "scene/GameScene.h"
#include "ui/UIManager.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace {

// Where the page puts the design data (the files beside the page, loaded with it).
constexpr const char* DesignFolder = "/data";

struct Game {
    engine::Engine engine;
    engine::WebBackend backend { "game" };
    engine::WebAudioDevice audio;
    engine::WebFileExchange files;
    double lastFrame = 0;
    bool hidden = false;
};

std::unique_ptr<Game> g_game;

// The last frames' work in milliseconds, for measuring (bench/web/measure.mjs).
constexpr int MeasuredFrames = 600;
double g_frameTimes[MeasuredFrames];
int g_frameCount = 0;

void Frame()
{
    Game& game = *g_game;
    const double now = emscripten_get_now();
    const float dt = game.lastFrame > 0 ? static_cast<float>((now - game.lastFrame) / 1000.0) : 1.0f / 60;
    game.lastFrame = now;
    game.engine.RunFrame(game.backend, dt);
    g_frameTimes[g_frameCount++ % MeasuredFrames] = emscripten_get_now() - now;
}

// Hidden is the phone's background: pause now (which saves), and copy the folder out
// while the page still runs. Shown again is the return, on the next frame.
void Visibility(bool hidden)
{
    Game& game = *g_game;
    if (hidden == game.hidden)
        return;
    game.hidden = hidden;
    game.engine.QueueEvent({ hidden ? engine::InputEvent::Type::Pause : engine::InputEvent::Type::Resume });
    if (hidden) {
        game.engine.Tick(0);
        engine::WebStorage::Flush();
    }
    // The time spent hidden is not a frame: offline earnings count it.
    game.lastFrame = 0;
}

} // namespace

extern "C" {
// For measuring beside the native bench_frame: `frames` frames of 1/60 s back to back,
// the player tapping the meal 10 times a second; `mode` 0 the frame alone, 1 with the
// draw list, 2 with the list painted on the canvas. The milliseconds they took.
EMSCRIPTEN_KEEPALIVE double ms_web_bench(int frames, int mode)
{
    Game& game = *g_game;
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        if (i % 6 == 0)
            if (auto* player = PlayerScript::Instance)
                game.engine.Tap(player->gameObject().Rect().WorldRect().center());
        game.engine.Tick(1.0f / 60);
        if (mode >= 1) {
            const auto& list = game.engine.DrawList();
            if (mode >= 2)
                game.backend.Present(list);
        }
    }
    return emscripten_get_now() - start;
}

EMSCRIPTEN_KEEPALIVE void ms_web_frame_times_reset() { g_frameCount = 0; }
EMSCRIPTEN_KEEPALIVE int ms_web_frame_times_count() { return g_frameCount; }
EMSCRIPTEN_KEEPALIVE double ms_web_frame_time(int i) { return i >= 0 && i < MeasuredFrames ? g_frameTimes[i] : 0; }
}

int main()
{
    engine::Application::SetPersistentDataPath(engine::WebStorage::Folder());
    engine::WebStorage::Start();
    g_game = std::make_unique<Game>();
    engine::AudioDevice::SetCurrent(&g_game->audio);
    engine::FileExchange::SetCurrent(&g_game->files);
    g_game->backend.onVisibility = Visibility;
    engine::Random::Seed(static_cast<std::uint64_t>(engine::Clock::SystemNow().ticks));
    UIManager::graphicsDeviceName = "Canvas 2D";
    GameScene::Register({ engine::WebStorage::Folder(), DesignFolder });
    engine::SceneManager::LoadScene(GameScene::LoadingSceneIndex);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
