/*
 * Checks how AudioManager drives the volume and pitch of its sources, and that SoundSynth's clips
 * are distinct and made only on demand. The manager tests start the whole game, call the manager
 * and let game time pass with Seconds, since some changes are immediate and others take steps. The
 * four effect sources and their start volumes are compared pairwise by index, with music handled
 * apart. The clip tests use the AudioClipBank, which is shared by the whole process.
 */
#include "core/GameFixture.h"

#include "engine/AudioClipBank.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "services/AudioManager.h"
#include "platform/SoundSynth.h"

#include <set>

class AudioTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Start();
        audio = AudioManager::Instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use audio
        // without checking it again.
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(audio->Ready());
    }
    // The order must match StartVolumes, since the tests pair the two lists by index. The music
    // source is left out because it follows its own setting.
    std::vector<engine::AudioSource*> Effects() const
    {
        return { audio->soundsSource, audio->eatSource, audio->eatHelpersSource, audio->evolutionSource };
    }
    std::vector<float> StartVolumes() const
    {
        return { audio->soundStartVolume, audio->eatingStartVolume, audio->eatingHelpersStartVolume, audio->evolutionStartVolume };
    }
    AudioManager* audio = nullptr;
};

// True means off. The sources are still at full volume after 0.15 s and silent after 0.25 s, and
// the record changes with them, not at the call. Turning sound on is checked without any time
// passing.
TEST_F(AudioTest, SoundOffWaitsForTheTogglesClickAndSoundOnIsImmediate)
{
    audio->SoundOnOff(true);
    Seconds(0.15f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Effects()[i]->volume, StartVolumes()[i]) << i;
    EXPECT_TRUE(record().sound);
    Seconds(0.1f);
    for (auto* source : Effects())
        EXPECT_EQ(source->volume, 0.0f);
    EXPECT_FALSE(record().sound);

    audio->SoundOnOff(false);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Effects()[i]->volume, StartVolumes()[i]) << i;
    EXPECT_TRUE(record().sound);
}

TEST_F(AudioTest, MusicFadesOutAndBackInOnGameTime)
{
    const float normal = audio->musicStartVolume;
    audio->FadeInOutMusic(false);
    Seconds(0.5f);
    EXPECT_LT(audio->musicSource->volume, normal);
    EXPECT_GT(audio->musicSource->volume, 0.0f);
    // Allows for steps of 0.01 every 0.05 s, plus a margin: a start volume of 0.5 would need 50
    // steps, or 2.5 s. The end values are compared exactly, so a fade must not stop a rounding
    // error short.
    Seconds(normal / 0.01f * 0.05f + 0.2f);
    EXPECT_EQ(audio->musicSource->volume, 0.0f);

    audio->FadeInOutMusic(true);
    Seconds(normal / 0.01f * 0.05f + 0.2f);
    EXPECT_EQ(audio->musicSource->volume, normal);
}

TEST_F(AudioTest, WithMusicOffFadesAndPausesLeaveTheMusicAlone)
{
    audio->MusicOnOff(true);
    EXPECT_FALSE(record().music);
    EXPECT_EQ(audio->musicSource->volume, 0.0f);
    // These two calls would raise the music if it were on; the second that follows gives any
    // gradual change time to show.
    audio->FadeInOutMusic(true);
    audio->LowerVol(false);
    Seconds(1);
    EXPECT_EQ(audio->musicSource->volume, 0.0f);
    audio->MusicOnOff(false);
    EXPECT_TRUE(record().music);
    EXPECT_EQ(audio->musicSource->volume, audio->musicStartVolume);
}

TEST_F(AudioTest, APauseLowersTheMusicByAnEighthOverAQuarterSecond)
{
    Seconds(0.5f); // the start-up's own resume has raised the music by now
    const float normal = audio->musicSource->volume;
    audio->LowerVol(true);
    // The first step of 0.025 comes with the call itself. Five such steps make the 0.125 checked
    // after 0.3 s, an eighth of full volume and not of the current one.
    EXPECT_NEAR(audio->musicSource->volume, normal - 0.025f, 1e-5f);
    Seconds(0.3f);
    EXPECT_NEAR(audio->musicSource->volume, normal - 0.125f, 1e-5f);
    audio->LowerVol(false);
    Seconds(0.3f);
    EXPECT_NEAR(audio->musicSource->volume, normal, 1e-5f);
}

// No time passes between a call and its checks, so muting and restoring must both be immediate.
TEST_F(AudioTest, AdsMuteEverythingAndRestoreBySettings)
{
    audio->AdsSoundOff(true, true);
    for (auto* source : Effects())
        EXPECT_EQ(source->volume, 0.0f);
    EXPECT_EQ(audio->musicSource->volume, 0.0f);
    audio->AdsSoundOff(false, false);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Effects()[i]->volume, StartVolumes()[i]) << i;
    EXPECT_EQ(audio->musicSource->volume, audio->musicStartVolume);
}

TEST_F(AudioTest, TheMegaMealMusicPitchTogglesBetweenOneAndOnePointThree)
{
    EXPECT_EQ(audio->musicSource->pitch, 1.0f);
    // The call takes no argument, so its effect depends on the current state: a second call goes
    // back to normal.
    audio->ChangeToMegaMealMusic();
    EXPECT_EQ(audio->musicSource->pitch, 1.3f);
    audio->ChangeToMegaMealMusic();
    EXPECT_EQ(audio->musicSource->pitch, 1.0f);
}

TEST(SoundSynthTest, EveryClipIsMadeShortAndDistinct)
{
    SoundSynth::RegisterAll();
    std::set<std::vector<std::int16_t>> seen;
    for (const auto& name : SoundSynth::ClipNames()) {
        const auto* samples = engine::AudioClipBank::Find(name);
        ASSERT_NE(samples, nullptr) << name;
        ASSERT_FALSE(samples->empty()) << name;
        const float seconds = static_cast<float>(samples->size()) / engine::AudioClipBank::SampleRate;
        // The music loop may last about eight seconds, any other clip two.
        EXPECT_LE(seconds, name == "musicLoop" ? 8.1f : 2.0f) << name;
        int peak = 0;
        for (auto s : *samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 1000) << name << " is silent";
        // The set refuses a sample list it already holds, so two clips with identical samples fail
        // here.
        EXPECT_TRUE(seen.insert(*samples).second) << name << " sounds like another clip";
    }
    EXPECT_TRUE(SoundSynth::Make("noSuchClip").empty());
}

// Clips are recipes until a device that really plays asks for one: a run whose
// device only records what is played (as headless runs) makes none.
class ClipsOnDemand : public GameFixture { };

TEST_F(ClipsOnDemand, ARunThatOnlyRecordsPlaysEveryClipWithoutMakingIt)
{
    // Earlier tests in the same process may have made clips or recorded plays, so bank and device
    // are emptied before the game starts and registers its clips again.
    engine::AudioClipBank::Clear();
    auto& device = engine::RecordingAudioDevice::Default();
    device.Clear();
    Start();
    for (int i = 0; i < 20; ++i)
        TapMeal();
    Seconds(3);
    const auto played = device.PlayedClips();
    ASSERT_FALSE(played.empty());
    EXPECT_GT(device.PlayCount("musicLoop"), 0);
    for (const auto& name : SoundSynth::ClipNames()) {
        // Contains tells that a clip is registered, IsMade that its samples exist; playing on the
        // recording device must not lead from one to the other.
        EXPECT_TRUE(engine::AudioClipBank::Contains(name)) << name;
        EXPECT_FALSE(engine::AudioClipBank::IsMade(name)) << name;
    }
    // Asked for, a clip is made once, and is what the synthesiser makes.
    const auto* samples = engine::AudioClipBank::Find("musicLoop");
    ASSERT_NE(samples, nullptr);
    EXPECT_TRUE(engine::AudioClipBank::IsMade("musicLoop"));
    EXPECT_EQ(*samples, SoundSynth::Make("musicLoop"));
    // Compares addresses, not contents: a second request must return the same samples, not a new
    // set.
    EXPECT_EQ(engine::AudioClipBank::Find("musicLoop"), samples);
    EXPECT_FALSE(engine::AudioClipBank::IsMade("coinCollection"));
}
