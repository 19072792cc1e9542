// The game's frame painted through SDL's software renderer (the screenshots, and
// the window where there is no graphics driver) at the phone's 1080 x 1920, with
// the Mega Meal's warning shown over it and without it: what the warning adds to
// a frame.
#include "FrameGame.h"
#include "engine/GameObject.h"
#include "engine/sdl/SdlPainter.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using FrameGame::RunningGame;

template <bool Warning>
void PaintFrames(benchmark::State& state)
{
    constexpr int Width = 1080, Height = 1920;
    RunningGame game("munch-bench-vignette");
    for (int i = 0; i < 600; ++i)
        game.Frame();
    UIManager::Instance->vignette->SetActive(Warning);
    game.scene.Tick();
    // The texts the commands point at stay put while the scene does not move on.
    const std::vector<engine::DrawCommand> commands = game.scene.Draw();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::string error;
    auto painter = renderer ? engine::SdlPainter::Create(renderer, engine::FontPaths {}, error) : nullptr;
    if (!painter) {
        state.SkipWithError(("no software renderer: " + error + SDL_GetError()).c_str());
    } else {
        painter->Draw(commands, Width, Height); // every text and picture in the cache
        SDL_RenderFlush(renderer);
        for (auto _ : state) {
            painter->Draw(commands, Width, Height);
            SDL_RenderFlush(renderer);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["commands"] = static_cast<double>(commands.size());
    }
    painter.reset();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
}
void BM_PaintFrame(benchmark::State& state) { PaintFrames<false>(state); }
void BM_PaintFrameWithTheMegaMealsWarning(benchmark::State& state) { PaintFrames<true>(state); }

BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PaintFrameWithTheMegaMealsWarning)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
