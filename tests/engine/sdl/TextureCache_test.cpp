#include "engine/sdl/TextureCache.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    SDL_Texture* Make() { return SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 10, 10); }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

TEST_F(TextureCacheTest, EvictsTheLeastRecentlyUsedBeyondItsBudget)
{
    // Room for two 10 x 10 textures (400 bytes of pixels and a little bookkeeping each).
    TextureCache cache(1000);
    cache.Insert("a", Make());
    cache.Insert("b", Make());
    ASSERT_NE(cache.Find("a"), nullptr); // a is now the most recent
    cache.Insert("c", Make());

    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Find("b"), nullptr);
    const auto* c = cache.Find("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 10);
    EXPECT_EQ(c->height, 10);
    EXPECT_LE(cache.Bytes(), 1000u);
}

TEST_F(TextureCacheTest, RemembersKeysThatCannotBeDrawn)
{
    TextureCache cache(1000);
    cache.Insert("broken", nullptr);
    const auto* entry = cache.Find("broken");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->texture, nullptr);
    // Even failures are bounded: a flood of them pushes out the oldest.
    for (int i = 0; i < 100; ++i)
        cache.Insert("missing " + std::to_string(i), nullptr);
    EXPECT_LE(cache.Bytes(), 1000u);
    EXPECT_EQ(cache.Find("broken"), nullptr);
}

} // namespace
} // namespace engine
