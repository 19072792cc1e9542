// The window's drawing of a running game's frames with SDL's software renderer, in
// a window of 540 x 960 as the game first opens: each frame drawn whole, or drawn
// only where it changed onto the picture the frame before left, also copying the
// shapes drawn before, as the window does. Reports the drawing
// time per frame (the game's own frame is not timed) and the share of the window a
// frame draws again.
#include "FrameGame.h"
#include "engine/sdl/SdlPainter.h"

#include <benchmark/benchmark.h>

namespace {

using FrameGame::RunningGame;

constexpr int Width = 540, Height = 960;

template <bool Changes, bool CopyShapes = false>
void PainterFrames(benchmark::State& state)
{
    RunningGame game;
    // The first meals, their pools and the text textures are behind.
    for (int i = 0; i < 600; ++i)
        game.Frame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::string error;
    auto painter = renderer ? engine::SdlPainter::Create(renderer, engine::FontPaths {}, error) : nullptr;
    if (!painter) {
        state.SkipWithError(("no software painter: " + error + SDL_GetError()).c_str());
        return;
    }
    if (CopyShapes)
        painter->CopyShapes(surface->format->format);
    std::vector<SDL_Rect> changed;
    double redrawn = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Frame();
        const auto& commands = game.scene.Draw();
        state.ResumeTiming();
        if constexpr (Changes) {
            painter->DrawChanges(commands, Width, Height, changed);
            for (const SDL_Rect& r : changed)
                redrawn += static_cast<double>(r.w) * r.h;
        } else {
            painter->Draw(commands, Width, Height);
            redrawn += static_cast<double>(Width) * Height;
        }
        SDL_RenderFlush(renderer);
        ++frames;
    }
    state.counters["window_share_drawn"] = redrawn / (static_cast<double>(frames) * Width * Height);
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
void BM_PaintWholeFrame(benchmark::State& state) { PainterFrames<false>(state); }
void BM_PaintChangesOnly(benchmark::State& state) { PainterFrames<true>(state); }
// As the window draws: changes only, and shapes drawn before copied.
void BM_PaintChangesCopyingShapes(benchmark::State& state) { PainterFrames<true, true>(state); }

BENCHMARK(BM_PaintWholeFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintChangesOnly)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintChangesCopyingShapes)->Iterations(1200)->Unit(benchmark::kMicrosecond);

} // namespace
