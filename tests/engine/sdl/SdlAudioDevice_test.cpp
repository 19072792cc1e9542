/*
 * Plays short generated tones through a real SDL_mixer device on SDL's dummy driver and checks
 * what sounds, how loud and for how long. The fixture registers a short and a long clip, opens the
 * device and closes it after each test. Tests drive the device by source id, then compare its own
 * answers with the state of the mixer's channels, read directly from SDL_mixer. Log messages are
 * captured to check how missing clips are reported. The last test opens devices without the
 * fixture to cover a failed open.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/AudioClipBank.h"
#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Makes a sine wave of seconds * SampleRate samples. The amplitude of 8000 stays well within the
// 16-bit range.
std::vector<std::int16_t> Tone(float seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * AudioClipBank::SampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
    return samples;
}

// The volumes of the channels sounding now, by channel.
std::vector<int> SoundingVolumes(const SdlAudioDevice& device)
{
    // Passing -1 to Mix_Volume reads a channel's volume without changing it. The number of entries
    // is also the number of channels sounding, and many tests use it for that.
    std::vector<int> volumes;
    for (int ch = 0; ch < device.Channels(); ++ch)
        if (Mix_Playing(ch))
            volumes.push_back(Mix_Volume(ch, -1));
    return volumes;
}

// SDL's dummy driver mixes in real time with no sound card, so clips end as they would.
class SdlAudio : public ::testing::Test {
protected:
    static constexpr int Source = 7;

    void SetUp() override
    {
        // SDL picks its driver from the environment when audio is opened, so this must come before
        // Create.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioClipBank::Register("sdlTestBlip", Tone(0.05f));
        AudioClipBank::Register("sdlTestLong", Tone(3.0f));
        std::string error;
        m_device = SdlAudioDevice::Create(error);
        ASSERT_NE(m_device, nullptr) << error;
        // The capture is cleared once the device is open, so messages from opening it don't count
        // in tests that check the log.
        Debug::SetEcho(false);
        Debug::ClearCapture();
    }
    void TearDown() override
    {
        m_device.reset();
        Debug::SetEcho(true);
        unsetenv("SDL_AUDIODRIVER");
    }
    // Waits for the mixer to finish the source's clip; false if it still sounds after a few seconds.
    bool EndsSoon(int sourceId)
    {
        // Waits at most 300 * 10 ms = 3 seconds, plenty for the 0.05 second blip. It returns as
        // soon as the clip ends, so a passing test waits only briefly.
        for (int i = 0; i < 300 && m_device->IsPlaying(sourceId); ++i)
            SDL_Delay(10);
        return !m_device->IsPlaying(sourceId);
    }
    std::unique_ptr<SdlAudioDevice> m_device;
};

TEST_F(SdlAudio, AClipGivenAsARecipeIsMadeTheFirstTimeItPlays)
{
    // Counts the calls to the recipe: none at registration, one at the first play, and no more for
    // another pitch.
    int made = 0;
    AudioClipBank::RegisterMaker("sdlTestRecipe", [&made] {
        ++made;
        return Tone(0.05f);
    });
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(AudioClipBank::IsMade("sdlTestRecipe"));
    m_device->PlayOneShot(Source, "sdlTestRecipe", 1, 1);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(AudioClipBank::IsMade("sdlTestRecipe"));
    EXPECT_GT(m_device->ClipFrames("sdlTestRecipe", 1), 0u);
    // Another pitch is converted from the clip already made.
    m_device->PlayOneShot(Source, "sdlTestRecipe", 1, 1.5f);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(Debug::Contains("no sound for clip"));
}

TEST_F(SdlAudio, ClipPlaysUntilItEndsOrIsStopped)
{
    EXPECT_FALSE(m_device->IsPlaying(Source));
    m_device->PlayClip(Source, "sdlTestBlip", 1, 1, false);
    EXPECT_TRUE(m_device->IsPlaying(Source));
    EXPECT_TRUE(EndsSoon(Source));

    m_device->PlayClip(Source, "sdlTestLong", 1, 1, false);
    EXPECT_TRUE(m_device->IsPlaying(Source));
    // Playing is tracked for each source, so a neighbouring id must not report this clip.
    EXPECT_FALSE(m_device->IsPlaying(Source + 1));
    m_device->Stop(Source);
    EXPECT_FALSE(m_device->IsPlaying(Source));
    EXPECT_TRUE(SoundingVolumes(*m_device).empty());
}

TEST_F(SdlAudio, LoopPlaysPastItsEndUntilStopped)
{
    m_device->PlayClip(Source, "sdlTestBlip", 1, 1, true);
    SDL_Delay(300); // six times the clip
    EXPECT_TRUE(m_device->IsPlaying(Source));
    m_device->Stop(Source);
    EXPECT_FALSE(m_device->IsPlaying(Source));
}

TEST_F(SdlAudio, NewClipReplacesTheSourcesClipButOneShotsStayApart)
{
    m_device->PlayClip(Source, "sdlTestLong", 1, 1, false);
    // The second PlayClip takes the place of the first, so one channel sounds, not two.
    m_device->PlayClip(Source, "sdlTestLong", 1, 1, false);
    EXPECT_EQ(SoundingVolumes(*m_device).size(), 1u);

    m_device->PlayOneShot(Source, "sdlTestLong", 1, 1);
    m_device->PlayOneShot(Source, "sdlTestLong", 1, 1);
    // One clip plus two one-shots. Stop below ends only the clip and leaves two.
    EXPECT_EQ(SoundingVolumes(*m_device).size(), 3u);
    m_device->Stop(Source);
    EXPECT_FALSE(m_device->IsPlaying(Source));
    EXPECT_EQ(SoundingVolumes(*m_device).size(), 2u) << "one-shots play on after Stop";

    // A one-shot is not a source's clip, even on the channel where its clip ended.
    m_device->PlayOneShot(Source + 1, "sdlTestLong", 1, 1);
    EXPECT_FALSE(m_device->IsPlaying(Source + 1));
    // The blip's end frees a channel that the following one-shot may take over. Source + 2 must
    // not then seem to be playing because its old channel sounds again.
    m_device->PlayClip(Source + 2, "sdlTestBlip", 1, 1, false);
    ASSERT_TRUE(EndsSoon(Source + 2));
    m_device->PlayOneShot(Source + 3, "sdlTestLong", 1, 1);
    EXPECT_FALSE(m_device->IsPlaying(Source + 2));
}

TEST_F(SdlAudio, VolumeReachesTheChannel)
{
    m_device->PlayClip(Source, "sdlTestLong", 0.5f, 1, true);
    // Volumes from 0 to 1 map onto 0..MIX_MAX_VOLUME, which is 128, so 0.5 gives 64 and 0.25 gives
    // 32. The value 3 further down is held at 128.
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ MIX_MAX_VOLUME / 2 }));
    m_device->SetVolume(Source, 0.25f);
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ MIX_MAX_VOLUME / 4 }));
    m_device->SetVolume(Source, 0);
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ 0 })) << "a muted source keeps sounding silently";
    m_device->SetVolume(Source, 3);
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ MIX_MAX_VOLUME }));
    // The clip is stopped so that the one-shot is the only volume listed next: 0.75 * 128 = 96.
    m_device->Stop(Source);

    m_device->PlayOneShot(Source, "sdlTestLong", 0.75f, 1);
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ 96 }));
}

TEST_F(SdlAudio, PitchResamplesTheClip)
{
    const std::size_t normal = m_device->ClipFrames("sdlTestLong", 1);
    // ClipFrames counts frames at the rate the mixer really opened with, which may differ from the
    // bank's. The lambda asks the mixer for it. At 48000 Hz, for example, three seconds would be
    // 144000 frames.
    const double expected = 3.0 * AudioClipBank::SampleRate * ([] {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        return static_cast<double>(rate) / AudioClipBank::SampleRate;
    })();
    EXPECT_NEAR(static_cast<double>(normal), expected, expected * 0.01);

    struct Case {
        float pitch;
        double share; // of the normal length
    };
    // Pitch p divides the length by p. The last two cases cover out-of-range values: 100 gives
    // only a quarter of the length, so pitch is capped at 4, and -1 plays at normal length.
    for (const Case& c : { Case { 2, 0.5 }, Case { 1.3f, 1 / 1.3 }, Case { 0.5f, 2 }, Case { 100, 0.25 }, Case { -1, 1 } }) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(static_cast<double>(m_device->ClipFrames("sdlTestLong", c.pitch)), normal * c.share, normal * 0.01);
    }
}

TEST_F(SdlAudio, PitchChangeKeepsALoopGoingAndLeavesAnEndedClipEnded)
{
    m_device->PlayClip(Source, "sdlTestLong", 0.5f, 1, true);
    m_device->SetPitch(Source, 1.3f);
    EXPECT_TRUE(m_device->IsPlaying(Source));
    // The volume must survive the change of pitch, and one entry shows that the old sound is not
    // left running beside the new one.
    EXPECT_EQ(SoundingVolumes(*m_device), std::vector<int>({ MIX_MAX_VOLUME / 2 }));

    m_device->PlayClip(Source + 1, "sdlTestBlip", 1, 1, false);
    ASSERT_TRUE(EndsSoon(Source + 1));
    // The new pitch must not start the finished clip again.
    m_device->SetPitch(Source + 1, 2);
    EXPECT_FALSE(m_device->IsPlaying(Source + 1));
}

TEST_F(SdlAudio, ClipsRegisteredLaterPlayAndNewDataReplacesOld)
{
    EXPECT_EQ(m_device->ClipFrames("sdlTestLate", 1), 0u);
    m_device->PlayClip(Source, "sdlTestLate", 1, 1, false);
    m_device->PlayOneShot(Source, "sdlTestLate", 1, 1);
    EXPECT_FALSE(m_device->IsPlaying(Source));
    EXPECT_TRUE(SoundingVolumes(*m_device).empty());
    EXPECT_TRUE(Debug::Contains("SdlAudioDevice: no sound for clip \"sdlTestLate\""));
    // ClipFrames, PlayClip and PlayOneShot have each asked for the missing clip by now, yet only
    // one message may be logged.
    EXPECT_EQ(Debug::Captured().size(), 1u) << "a missing clip is reported once";

    // The earlier failed lookups must not be remembered: once data is registered, the same name
    // plays.
    AudioClipBank::Register("sdlTestLate", Tone(1.0f));
    m_device->PlayClip(Source, "sdlTestLate", 1, 1, false);
    EXPECT_TRUE(m_device->IsPlaying(Source));
    const std::size_t oneSecond = m_device->ClipFrames("sdlTestLate", 1);

    // Sounding on the old data while the clip is registered again is safe.
    AudioClipBank::Register("sdlTestLate", Tone(2.0f));
    EXPECT_TRUE(m_device->IsPlaying(Source));
    // The length follows the new data, about twice the one-second clip, even while the source is
    // still sounding.
    EXPECT_NEAR(static_cast<double>(m_device->ClipFrames("sdlTestLate", 1)), 2.0 * oneSecond, oneSecond * 0.01);
    // Registering no samples makes the clip count as having no sound again.
    AudioClipBank::Register("sdlTestLate", {});
    EXPECT_EQ(m_device->ClipFrames("sdlTestLate", 1), 0u);
}

TEST_F(SdlAudio, ManyOneShotsGetMoreChannels)
{
    const int first = m_device->Channels();
    // Asks for five more one-shots than there are channels. The long tone keeps them all sounding
    // until the count, and the looping clip adds one more, so with 8 channels at first the total
    // would be 8 + 5 + 1 = 14.
    for (int i = 0; i < first + 5; ++i)
        m_device->PlayOneShot(Source, "sdlTestLong", 1, 1);
    m_device->PlayClip(Source, "sdlTestLong", 1, 1, true);
    EXPECT_TRUE(m_device->IsPlaying(Source));
    EXPECT_EQ(SoundingVolumes(*m_device).size(), static_cast<std::size_t>(first + 6));
}

TEST_F(SdlAudio, DestroyingTheInstalledDevicePutsBackTheRecordingOne)
{
    // The test keeps ownership and only a plain pointer is installed. The device must therefore
    // uninstall itself when destroyed, or Current() would refer to a dead object.
    AudioDevice::SetCurrent(m_device.get());
    EXPECT_EQ(&AudioDevice::Current(), m_device.get());
    m_device.reset();
    EXPECT_EQ(&AudioDevice::Current(), &RecordingAudioDevice::Default());
}

TEST(SdlAudioOpen, NoSoundDeviceGivesNullAndAReason)
{
    // No audio driver has this name, so opening must fail with a null device and a one-line
    // reason.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    std::string error;
    auto device = SdlAudioDevice::Create(error);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(device, nullptr);
    EXPECT_NE(error.find("sound"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // The failure leaves nothing behind: a later open works.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = SdlAudioDevice::Create(error);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(device, nullptr) << error;
}

} // namespace
} // namespace engine
