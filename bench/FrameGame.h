#pragma once

// The running game the frame benchmarks play: headless, the player taps 10 times
// a second and eats meal after meal (each eaten meal is saved, as in the game).
#include "SteadyPlay.h"
#include "app/lib/HeadlessPlayer.h"
#include "core/EnemyScript.h"
#include "core/PlayerScript.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/TestScene.h"
#include "engine/Time.h"
#include "scene/GameScene.h"

#include <filesystem>

namespace FrameGame {

struct RunningGame {
    explicit RunningGame(const char* folderName = "munch-bench")
        : folder(SteadyPlay::DataFolder(folderName))
    {
        engine::AudioDevice::SetCurrent(&silence);
        engine::Debug::SetEcho(false);
        engine::Time::Reset();
        engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
        engine::Random::Seed(11);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameScene::Build({ folder.string(), MS_DATA_DIR });
        for (int i = 0; i < 600 && !PlayerScript::Instance->Playing(); ++i)
            scene.Tick();
    }
    ~RunningGame() { engine::AudioDevice::SetCurrent(nullptr); }

    // One frame of a player tapping 10 times a second and taking every Mega Meal reward.
    void Frame()
    {
        // Bites of a twentieth of the meal's health: a meal every two seconds, so the
        // run stays within the first locations (the Wish reloads the scene, which is
        // not a steady frame).
        auto* player = PlayerScript::Instance;
        auto* enemy = EnemyScript::Instance;
        player->tapDamage = enemy->maxHealth / 20.0f + 0.01f;
        player->tapDamageDecimals = enemy->maxHealthDecimals;
        bot.BeforeFrame(scene.engine());
        scene.Tick();
    }

    // Removed once the scene is gone: the save writer may still be finishing a file in it.
    struct Folder : std::filesystem::path {
        using std::filesystem::path::path;
        Folder(std::filesystem::path p)
            : std::filesystem::path(std::move(p)) { }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(*this, ignored);
        }
    };

    engine::SilentAudioDevice silence;
    Folder folder;
    engine::TestScene scene;
    HeadlessPlayer bot { 10, false };
};

} // namespace FrameGame
