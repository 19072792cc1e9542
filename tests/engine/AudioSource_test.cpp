/*
 * Checks that an audio source turns its settings and calls into the right device calls, and that
 * its playing state stays in step with them. The fixture installs a recording device as the
 * current one before each source test, and the tests read the recorded calls back. Time passes
 * through engine ticks, which end clips, send volume changes and carry out destruction. A last
 * test covers the fallback used when no device is set.
 */
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = RecordingAudioDevice::Kind;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Debug::SetEcho(false);
        Debug::ClearCapture();
        AudioDevice::SetCurrent(&device);
        source.clip = "music";
    }
    // The device is a member and dies with the fixture, so the global pointer to it is dropped
    // first.
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }
    // Needs at least one recorded call, since back() on an empty list is undefined.
    const RecordingAudioDevice::Call& Last() { return device.Calls().back(); }

    // The order of these members matters: the engine is built after the device and destroyed
    // before it, and each reference is initialised from the member above it.
    RecordingAudioDevice device;
    Engine engine;
    GameObject& object = engine.AddRoot("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlayHandsTheClipAndSettingsToTheDevice)
{
    source.volume = 0.5f;
    source.pitch = 1.5f;
    source.loop = true;
    source.Play();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(Last().kind, Kind::Play);
    EXPECT_EQ(Last().sourceId, source.sourceId());
    EXPECT_EQ(Last().clip, "music");
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    EXPECT_FLOAT_EQ(Last().pitch, 1.5f);
    EXPECT_TRUE(Last().loop);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_EQ(Last().kind, Kind::Stop);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLength)
{
    device.SetClipLength("music", 0.5f);
    source.Play();
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s clip; the thirtieth reaches its
    // end.
    for (int i = 0; i < 29; ++i)
        engine.Tick(1.0f / 60);
    EXPECT_TRUE(source.isPlaying());
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(source.isPlaying());
    // No length was set for this clip, so the source counts as not playing straight after Play.
    source.clip = "unknown length";
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeChangesReachThePlayingClip)
{
    source.loop = true;
    source.mute = true;
    source.Play();
    EXPECT_EQ(Last().volume, 0.0f) << "a muted source plays silently";
    source.mute = false;
    source.volume = 0.8f;
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Last().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(Last().volume, 0.8f);
    std::size_t calls = device.Calls().size();
    engine.Tick(1.0f / 60);
    EXPECT_EQ(device.Calls().size(), calls) << "nothing changed, nothing sent";
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndSkipWhenMuted)
{
    source.volume = 0.5f;
    source.PlayOneShot("coin", 0.5f);
    EXPECT_EQ(Last().kind, Kind::OneShot);
    EXPECT_EQ(Last().clip, "coin");
    // The one-shot's own 0.5 is scaled by the source's 0.5.
    EXPECT_FLOAT_EQ(Last().volume, 0.25f);
    EXPECT_FALSE(source.isPlaying()) << "a one-shot is not the source's clip";
    source.mute = true;
    source.PlayOneShot("coin");
    EXPECT_EQ(device.PlayCount("coin"), 1);
}

TEST_F(AudioSourceTest, BadValuesAreRefusedOrClamped)
{
    source.clip.clear();
    source.Play();
    source.PlayOneShot("");
    EXPECT_TRUE(device.Calls().empty());
    // One line for each refused call; SetUp emptied the capture, so nothing older is counted.
    EXPECT_EQ(Debug::Captured().size(), 2u);
    source.clip = "music";
    source.volume = 3;
    source.pitch = -1;
    source.Play();
    EXPECT_FLOAT_EQ(Last().volume, 1);
    EXPECT_FLOAT_EQ(Last().pitch, 1);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsClip)
{
    source.loop = true;
    source.Play();
    // Read now, because the source is gone once the tick has carried out the destruction.
    int id = source.sourceId();
    GameObject::Destroy(&object);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Last().kind, Kind::Stop);
    EXPECT_EQ(Last().sourceId, id);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(AudioSourceTest, CopiesGetTheirOwnSourceId)
{
    GameObject& copy = GameObject::Instantiate(object, engine.AddRoot("Other"));
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->sourceId(), source.sourceId());
    EXPECT_EQ(copied->clip, "music");
    copied->Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioDeviceTest, DefaultDeviceRecordsWhenNoneIsSet)
{
    AudioDevice::SetCurrent(nullptr);
    EXPECT_EQ(&AudioDevice::Current(), &RecordingAudioDevice::Default());
    // The default device is shared between tests, so earlier calls are cleared first.
    RecordingAudioDevice::Default().Clear();
    AudioDevice::Current().PlayOneShot(1, "bite", 1, 1);
    EXPECT_EQ(RecordingAudioDevice::Default().PlayedClips(), std::vector<std::string> { "bite" });
}

} // namespace
