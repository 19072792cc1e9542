/*
 * Checks Time's scaled and unscaled clocks as Advance moves them, and how a bad scale is handled.
 * Time is static, so each test starts and ends with Reset. The Debug capture is cleared as well,
 * which lets a test count the warnings it caused itself.
 */
#include "engine/Debug.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

using engine::Time;

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::Reset();
        engine::Debug::SetEcho(false);
        engine::Debug::ClearCapture();
    }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, ScaledAndUnscaledClocksAdvanceApart)
{
    Time::Advance(0.1f);
    Time::SetTimeScale(0.5f);
    // The running frame keeps the delta it started with.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    Time::Advance(0.2f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    Time::SetTimeScale(0);
    Time::Advance(0.3f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Scaled time is 0.1 + 0.2 * 0.5 + 0.3 * 0 = 0.2, while unscaled time is 0.1 + 0.2 + 0.3 =
    // 0.6.
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.6f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.6f);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(TimeTest, LongRunAtSixtyFramesKeepsTheSecondsExact)
{
    // An hour of frames: a float sum would have drifted by a whole frame.
    for (int i = 0; i < 60 * 3600; ++i)
        Time::Advance(1.0f / 60);
    // As a float, 1/60 is rounded up a little; over 216000 frames that adds about 0.0002 s, within
    // the tolerance.
    EXPECT_NEAR(Time::timeAsDouble(), 3600.0, 1e-3);
    EXPECT_EQ(Time::frameCount(), 60 * 3600);
}

TEST_F(TimeTest, BadTimeScaleIsRefusedWithAWarning)
{
    for (float bad : { -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        // Starting from 2 shows that a refused value sets the scale to 0 instead of leaving the
        // old one in place.
        Time::SetTimeScale(2);
        engine::Debug::ClearCapture();
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 0.0f) << bad;
        ASSERT_EQ(engine::Debug::Captured().size(), 1u) << bad;
        EXPECT_TRUE(engine::Debug::Captured()[0].warning);
    }
}

TEST_F(TimeTest, ResetStartsAFreshRun)
{
    Time::SetTimeScale(3);
    Time::Advance(1);
    Time::Reset();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
}

} // namespace
