// The closet screen: building it (the catalogue read and checked, the lists, the
// figures and the bundle tab) and opening it in a running game (every list laid
// out again, the figure dressed in what the member wears, then closed, with the
// frame that follows each).
#include "SteadyPlay.h"
#include "core/PlayerScript.h"
#include "engine/Animator.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "scene/ClosetScene.h"
#include "scene/GameScene.h"
#include "scene/Layout.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

void BM_BuildClosetScreen(benchmark::State& state)
{
    engine::SilentAudioDevice silence;
    engine::AudioDevice::SetCurrent(&silence);
    engine::Debug::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::TestScene>();
        auto& root = Layout::Stretch(scene->AddRoot("GameScene"));
        auto& controllers = Layout::Fill(root, "Controllers");
        controllers.AddComponent<UIManager>();
        auto& table = Layout::Fill(root, "Table");
        auto& player = table.AddComponent<PlayerScript>();
        for (int m = 0; m < 5; ++m)
            player.anims[static_cast<std::size_t>(m)] = &Layout::Box(table, "Squad" + std::to_string(m), { 150, 800 }, { 280, 280 }).AddComponent<engine::Animator>();
        auto& hud = Layout::Fill(root, "HUD");
        auto& overlay = Layout::Fill(root, "Panels");
        state.ResumeTiming();
        ClosetScene::Build({ "", MS_DATA_DIR }, { controllers, hud, overlay });
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    engine::AudioDevice::SetCurrent(nullptr);
}
BENCHMARK(BM_BuildClosetScreen)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseTheCloset(benchmark::State& state)
{
    engine::SilentAudioDevice silence;
    engine::AudioDevice::SetCurrent(&silence);
    engine::Debug::SetEcho(false);
    engine::Time::Reset();
    engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
    engine::Random::Seed(5);
    const auto folder = SteadyPlay::DataFolder("munch-bench-closet");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        engine::TestScene scene;
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        for (int i = 0; i < 600 && !PlayerScript::Instance->alreadyInGame; ++i)
            scene.Tick();
        auto* ui = UIManager::Instance;
        // A frame after each, as a player's taps have: the fades they start run and end.
        for (auto _ : state) {
            ui->CustomizationScreen();
            scene.Tick();
            ui->CustomizationScreen();
            scene.Tick();
        }
    }
    std::filesystem::remove_all(folder);
    engine::AudioDevice::SetCurrent(nullptr);
}
BENCHMARK(BM_OpenAndCloseTheCloset)->Unit(benchmark::kMicrosecond);

} // namespace
