#include "app/lib/HeadlessPlayer.h"
#include "core/PlayerScript.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/sdl/SdlPainter.h"
#include "scene/GameScene.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// The software-drawn window keeps its picture, draws each frame only where it
// changed and copies the shapes it drew before: over real play (a player tapping the meal ten times a second, the pets
// eating, coins and numbers flying) every frame must be the picture a whole
// redraw gives.
class WindowPicture : public ::testing::Test {
protected:
    static constexpr int Width = 540, Height = 960;

    struct Output {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<engine::SdlPainter> painter;
        ~Output()
        {
            painter.reset();
            if (renderer)
                SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    };
    static void Open(Output& out)
    {
        out.surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
        out.renderer = SDL_CreateSoftwareRenderer(out.surface);
        ASSERT_NE(out.renderer, nullptr) << SDL_GetError();
        std::string error;
        out.painter = engine::SdlPainter::Create(out.renderer, engine::FontPaths {}, error);
        ASSERT_NE(out.painter, nullptr) << error;
    }

    void SetUp() override
    {
        engine::AudioDevice::SetCurrent(&m_silence);
        engine::Debug::SetEcho(false);
        engine::Time::Reset();
        engine::Clock::Fix({ 639'000'000'000'000'000, engine::DateTime::Kind::Local });
        engine::Random::Seed(11);
        m_folder = std::filesystem::temp_directory_path() / ("munch-picture-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Open(m_kept);
        Open(m_whole);
        // As the window draws: shapes seen before are copied. The whole redraw fills them.
        m_kept.painter->CopyShapes(m_kept.surface->format->format);
    }
    void TearDown() override
    {
        engine::AudioDevice::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    engine::SilentAudioDevice m_silence;
    std::filesystem::path m_folder;
    Output m_kept, m_whole;
};

TEST_F(WindowPicture, EveryFrameOfPlayDrawnWhereItChangedIsTheWholeRedrawsPicture)
{
    engine::TestScene scene;
    GameScene::Build({ m_folder.string(), MS_DATA_DIR });
    HeadlessPlayer player(10, false);
    std::vector<SDL_Rect> changed;
    long long redrawn = 0, frames = 0;
    int differing = 0, firstDiffering = -1;
    for (int frame = 0; frame < 600; ++frame) {
        player.BeforeFrame(scene.engine());
        scene.Tick();
        // The first start's story and lessons play before the meal; every fourth frame
        // of them is enough.
        const bool playing = PlayerScript::Instance && PlayerScript::Instance->Playing();
        if (!playing && frame % 4 != 0)
            continue;
        const auto& commands = scene.Draw();
        m_kept.painter->DrawChanges(commands, Width, Height, changed);
        SDL_RenderFlush(m_kept.renderer);
        m_whole.painter->Draw(commands, Width, Height);
        SDL_RenderFlush(m_whole.renderer);
        if (std::memcmp(m_kept.surface->pixels, m_whole.surface->pixels, static_cast<std::size_t>(m_kept.surface->pitch) * Height) != 0) {
            ++differing;
            if (firstDiffering < 0)
                firstDiffering = frame;
        }
        for (const SDL_Rect& r : changed)
            redrawn += static_cast<long long>(r.w) * r.h;
        ++frames;
    }
    EXPECT_EQ(differing, 0) << "the first at frame " << firstDiffering;
    ASSERT_TRUE(PlayerScript::Instance && PlayerScript::Instance->Playing()) << "the play reached the meal";
    EXPECT_LT(redrawn, frames * Width * Height / 2) << "most of the window is left as it is";
}

} // namespace
