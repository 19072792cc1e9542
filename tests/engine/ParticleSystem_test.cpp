/*
 * Checks particle bursts from launch to landing, both as data and as draw commands. The fixture
 * owns an engine with one object carrying the system under test; a test adjusts its public
 * settings, calls Play, steps the engine by fixed times and reads the particle array or the draw
 * list. The random generator is seeded and the log capture emptied before every test, so bursts
 * can be repeated and messages counted.
 */
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Debug::SetEcho(false);
        // The test of bad burst counts expects an exact number of messages, so none may be left
        // from an earlier test.
        Debug::ClearCapture();
        Random::Seed(7);
        // A 100 x 100 object centred at (540, 960) on the canvas.
        sparks.burstCount = 12;
        sparks.lifetime = 0.5f;
        sparks.size = 10;
    }
    // Counts rectangles of the whole draw list, so it equals the number of bits only while nothing
    // else in the scene draws one.
    int RectCommands()
    {
        int count = 0;
        for (const auto& command : engine.DrawList())
            if (command.kind == DrawCommand::Kind::Rect)
                ++count;
        return count;
    }
    // Order matters: the object is made by the engine and the system by the object, and members
    // are initialised in the order of declaration, before SetUp runs.
    Engine engine;
    GameObject& object = engine.AddRoot("Sparks");
    ParticleSystem& sparks = object.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenEnds)
{
    EXPECT_FALSE(sparks.isPlaying());
    sparks.Play();
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(sparks.particleCount(), 12);
    // 29 steps make about 0.483 s, just short of the 0.5 s lifetime. Two more make about 0.517 s;
    // a single one would land on 0.5 s, where rounding decides.
    for (int i = 0; i < 29; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_EQ(sparks.particleCount(), 12);
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_EQ(RectCommands(), 0);
}

TEST_F(ParticleSystemTest, BitsFlyOutAndGravityPullsThemDown)
{
    sparks.spreadDegrees = 0; // straight up
    sparks.gravity = -1000;
    sparks.speed = 500;
    sparks.Play();
    engine.Tick(0.1f);
    const auto* p = sparks.particles();
    float firstHeight = p[0].position.y;
    EXPECT_GT(firstHeight, 0);
    EXPECT_NEAR(p[0].position.x, 0, 1e-3f);
    // One step of 0.1 s at -1000 takes 100 off the launch speed of 500, leaving about 400; the
    // bound of 400.1 allows for rounding.
    EXPECT_LT(p[0].velocity.y, 500 - 99.9f) << "gravity took 100 units per second off";
    // The steps bring the flight to about 1.1 s, past the fixture's 0.5 s, so the lifetime is
    // raised to keep the bits in flight. The rise ends after about 0.5 s, and by 1.1 s they are
    // below the launch point.
    sparks.lifetime = 10;
    for (int i = 0; i < 60; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_LT(sparks.particles()[0].position.y, firstHeight);
}

TEST_F(ParticleSystemTest, DrawsRoundedBitsAboutThePivotOnTheYDownScreen)
{
    sparks.spreadDegrees = 0;
    sparks.gravity = 0;
    sparks.Play();
    engine.Tick(0.1f);
    ASSERT_EQ(RectCommands(), 12);
    float height = sparks.particles()[0].position.y;
    const DrawCommand* first = nullptr;
    for (const auto& command : engine.DrawList())
        if (command.kind == DrawCommand::Kind::Rect && !first)
            first = &command;
    ASSERT_NE(first, nullptr);
    // The pivot is the centre of the canvas: (540, 960) on screen too.
    EXPECT_NEAR(first->rect.x + first->rect.w / 2, 540, 1e-2f);
    EXPECT_NEAR(first->rect.y + first->rect.h / 2, 960 - height, 1e-2f) << "up on the canvas is up on the screen";
    EXPECT_GT(first->cornerRadius, 0);
    EXPECT_LT(first->color.a, sparks.startColor.a) << "bits fade over their life";
}

// Every bit is its own command, at its own place and fading by its own age, in the
// system's colour; like any picture of the object it is turned with the object and cut
// by an enclosing mask, and what is drawn after the bits is not.
TEST_F(ParticleSystemTest, EachBitIsDrawnAtItsPlaceAndAgeUnderTheObjectsTurnAndClip)
{
    GameObject& frame = engine.AddRoot("Frame");
    frame.AddComponent<Mask>();
    // The frame is centred at x 540, so its width of 300 puts the left edge of the clip at 540 -
    // 150 = 390.
    frame.Rect().sizeDelta = { 300, 200 };
    object.SetParent(frame);
    object.Rect().rotation = 90;
    GameObject& after = engine.AddRoot("After");
    after.AddComponent<Image>(Color { 1, 2, 3, 255 });
    sparks.startColor = { 200, 100, 50, 240 };
    // With a lifetime of 1, a bit's age in seconds is also the share of its life that has passed,
    // which the alpha check relies on.
    sparks.lifetime = 1;
    sparks.burstCount = 24;
    sparks.Play();
    engine.Tick(0.1f);
    sparks.burstCount = 12;
    sparks.Play(); // a younger burst takes the places of half the first
    engine.Tick(0.2f);
    ASSERT_EQ(sparks.particleCount(), 24);

    const auto& commands = engine.DrawList();
    // 24 bits and the picture of the later root; the frame with the mask adds no command.
    ASSERT_EQ(commands.size(), 25u);
    const float half = sparks.size / 2;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const DrawCommand& bit = commands[static_cast<std::size_t>(i)];
        const auto& p = sparks.particles()[i];
        EXPECT_EQ(bit.kind, DrawCommand::Kind::Rect);
        EXPECT_NEAR(bit.rect.x + half, 540 + p.position.x, 1e-3f);
        EXPECT_NEAR(bit.rect.y + half, 960 - p.position.y, 1e-3f);
        EXPECT_EQ(bit.rect.w, sparks.size);
        EXPECT_EQ(bit.rect.h, sparks.size);
        EXPECT_FLOAT_EQ(bit.cornerRadius, sparks.size * 0.3f);
        EXPECT_EQ(bit.color.r, 200);
        EXPECT_EQ(bit.color.g, 100);
        EXPECT_EQ(bit.color.b, 50);
        // The older bits are at age 0.3 and the younger at 0.2, so alpha is about 168 and 192. The
        // tolerance covers rounding to a whole number.
        EXPECT_NEAR(bit.color.a, 240 * (1 - p.age), 0.51f);
        // A turn of 90 on the canvas, where y goes up, becomes -90 on the screen, where y goes
        // down.
        EXPECT_NEAR(bit.rotationDegrees, -90, 1e-3f);
        EXPECT_TRUE(bit.clip);
        EXPECT_NEAR(bit.clipRect.x, 390, 1e-3f);
        EXPECT_NEAR(bit.clipRect.w, 300, 1e-3f);
    }
    EXPECT_NE(commands[0].color.a, commands[23].color.a) << "the bursts are of different ages";
    const DrawCommand& last = commands.back();
    EXPECT_EQ(last.color.r, 1);
    EXPECT_FALSE(last.clip);
    EXPECT_EQ(last.rotationDegrees, 0);
}

// Only systems with bits in flight are stepped: one that landed flies again on its
// next burst, and one destroyed in flight is no longer stepped.
TEST_F(ParticleSystemTest, ALandedSystemFliesAgainAndADestroyedOneIsLetGo)
{
    GameObject& other = engine.AddRoot("Other");
    ParticleSystem& smoke = other.AddComponent<ParticleSystem>();
    // Long enough that the smoke is still in flight when its object is destroyed, while the sparks
    // have landed after 40 steps, about 0.67 s.
    smoke.lifetime = 10;
    smoke.Play();
    sparks.Play();
    for (int i = 0; i < 40; ++i)
        engine.Tick(1.0f / 60);
    ASSERT_FALSE(sparks.isPlaying());
    GameObject::Destroy(&other);
    engine.Tick(1.0f / 60);

    sparks.Play();
    engine.Tick(1.0f / 60);
    EXPECT_EQ(sparks.particleCount(), 12);
    // An age of exactly one step shows that the new burst starts from zero and that the system is
    // stepped once per frame after its return.
    EXPECT_NEAR(sparks.particles()[0].age, 1.0f / 60, 1e-6f);
    EXPECT_NE(sparks.particles()[0].position.y, 0.0f);
    for (int i = 0; i < 40; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(ParticleSystemTest, StopClearsAndPausedTimeFreezes)
{
    sparks.Play();
    Time::SetTimeScale(0);
    // Two seconds of frames, four lifetimes, pass without ageing a bit, since scaled time stands
    // still. With unscaled time the same burst then ends within 40 frames.
    for (int i = 0; i < 120; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_EQ(sparks.particleCount(), 12);
    sparks.updateUnscaled = true;
    for (int i = 0; i < 40; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_FALSE(sparks.isPlaying());
    sparks.Play();
    sparks.Stop();
    EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(ParticleSystemTest, RepeatedBurstsReuseTheBuffer)
{
    sparks.lifetime = 10;
    sparks.Play();
    // The count becomes the larger of the bits in flight and the new burst, not their sum: 12 and
    // 12 give 12, then 12 and 50 give 50.
    sparks.Play();
    EXPECT_EQ(sparks.particleCount(), 12) << "a new burst takes the oldest bits' places";
    sparks.burstCount = 50;
    sparks.Play();
    EXPECT_EQ(sparks.particleCount(), 50);
}

TEST_F(ParticleSystemTest, BadBurstCountIsLoggedAndClamped)
{
    sparks.burstCount = -5;
    sparks.Play();
    EXPECT_FALSE(sparks.isPlaying());
    sparks.burstCount = 1'000'000;
    sparks.Play();
    EXPECT_EQ(sparks.particleCount(), 2000);
    // One message for the negative count, which launches nothing, and one for the count cut to
    // 2000.
    EXPECT_EQ(Debug::Captured().size(), 2u);
}

TEST_F(ParticleSystemTest, SameSeedSameBurst)
{
    sparks.Play();
    engine.Tick(0.1f);
    // Taken by value, because the next burst writes into the particle array again.
    Vector2 first = sparks.particles()[3].position;
    sparks.Stop();
    // The first burst has moved the generator on, so it must be seeded again before Play for the
    // positions to match exactly.
    Random::Seed(7);
    sparks.Play();
    engine.Tick(0.1f);
    EXPECT_EQ(sparks.particles()[3].position, first);
}

} // namespace
