#include "core/GameFixture.h"
#include "core/TapOnScreen.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "services/AudioManager.h"
#include "ui/GameOptions.h"
#include "ui/OptionsScript.h"
#include "ui/UpgradeButtonScript.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* Card = "GameScene/Panels/SettingsPanel/Card/";

class Options : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        Seconds(1); // the skipped story leaves
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        engine::ParticleSystem::burstScale = 1;
    }

    engine::GameObject* Control(const std::string& name) { return scene->engine().Find(Card + name); }
    void OpenSettings()
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, scene->engine().Find("GameScene/HUD/SettingsButton")));
        Seconds(0.5f);
        ASSERT_TRUE(Control("CloseButton")->ActiveInHierarchy());
    }
    void CloseSettings()
    {
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("CloseButton")));
        Seconds(0.5f);
    }
    // A tap `share` of the way along a slider, from its left end.
    void TapAlong(const std::string& name, float share)
    {
        auto* slider = Control(name);
        ASSERT_TRUE(slider && slider->ActiveInHierarchy());
        const auto r = slider->Rect().WorldRect();
        scene->Tap(engine::Vector2 { r.x + r.width * share, r.y + r.height / 2 });
        scene->Tick();
    }
    nlohmann::json File()
    {
        std::ifstream file(folder / "options.json");
        return nlohmann::json::parse(file, nullptr, false);
    }
    void Koins(float mantissa, int exponent)
    {
        player()->coins = record().coins = mantissa;
        player()->coinsDecimals = record().coinsDecimals = exponent;
        ui()->UpdateCoins(mantissa, exponent);
    }
};

// Each notation is chosen by its segment, every amount on screen reads in it (the
// counter, the Bite Power, a row's price) and it is the one the next start uses.
TEST_F(Options, TheNotationChosenReadsEverywhereAndStays)
{
    struct Case {
        const char* segment;
        const char* name;
        const char* koins; // 123,456,000 Koins
        char mark;         // in the bite row's price of thousands of Koins: the exponent's e, or the suffix K
    };
    const Case cases[] = {
        { "NotationScientific", "scientific", "1.23e8", 'e' },
        { "NotationEngineering", "engineering", "123e6", 'e' },
        { "NotationSuffixes", "suffixes", "123M", 'K' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control(c.segment)));
        scene->Tick();
        EXPECT_TRUE(Control(std::string(c.segment) + "/Selected")->ActiveSelf());
        EXPECT_EQ(File()["notation"], c.name);
        ASSERT_NO_FATAL_FAILURE(CloseSettings());
        player()->tapLevel = 150; // a price of thousands of Koins
        record().tapLevel = 150;
        player()->CalculateTapDamage();
        Koins(123.456f, 2);
        EXPECT_EQ(ui()->coinsText->text(), c.koins);
        EXPECT_NE(ui()->upgradeButtonsScripts[0]->costToUpgrade->text().find(c.mark), std::string::npos)
            << ui()->upgradeButtonsScripts[0]->costToUpgrade->text();

        Restart();
        Seconds(1);
        EXPECT_EQ(ui()->coinsText->text(), c.koins) << "after a restart";
        EXPECT_TRUE(Control(std::string(c.segment) + "/Selected")->ActiveSelf()) << "after a restart";
    }
}

// The sliders set the volumes from 0 to 100 under the switches: what the sound device
// is told is the game's own level times the player's, and a switch off still silences.
TEST_F(Options, VolumeSlidersScaleTheSoundAndStay)
{
    auto& device = engine::RecordingAudioDevice::Default();
    auto* audio = AudioManager::Instance;
    ASSERT_NE(audio, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(TapAlong("MusicVolume", 0.25f));
    ASSERT_NO_FATAL_FAILURE(TapAlong("SoundVolume", 0.6f));
    const int music = File()["musicVolume"], sound = File()["soundVolume"];
    EXPECT_NEAR(music, 25, 2);
    EXPECT_NEAR(sound, 60, 2);
    ASSERT_NO_FATAL_FAILURE(CloseSettings());

    auto lastVolume = [&](int source, engine::RecordingAudioDevice::Kind kind) {
        float volume = -1;
        for (const auto& call : device.Calls())
            if (call.sourceId == source && call.kind == kind)
                volume = call.volume;
        return volume;
    };
    EXPECT_NEAR(lastVolume(audio->musicSource->sourceId(), engine::RecordingAudioDevice::Kind::Volume),
        audio->musicSource->volume * music / 100.0f, 1e-4);
    // Every sound a bite makes, at the player's share of its source's own level.
    const std::pair<engine::AudioSource*, float> sources[] = { { audio->soundsSource, audio->soundStartVolume },
        { audio->eatSource, audio->eatingStartVolume }, { audio->evolutionSource, audio->evolutionStartVolume } };
    device.Clear();
    for (int i = 0; i < 5; ++i)
        TapMeal();
    Seconds(0.5f);
    int sounds = 0;
    for (const auto& call : device.Calls())
        for (const auto& [source, startVolume] : sources) {
            if (call.sourceId != source->sourceId() || call.kind == engine::RecordingAudioDevice::Kind::Stop
                || call.kind == engine::RecordingAudioDevice::Kind::Pitch)
                continue;
            ++sounds;
            EXPECT_LE(call.volume, startVolume * sound / 100.0f + 1e-4) << call.clip;
        }
    EXPECT_GT(sounds, 0) << "bites make sounds";

    // The music switch off: silent whatever the slider says.
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("ToggleMusic")));
    Seconds(0.5f);
    EXPECT_EQ(lastVolume(audio->musicSource->sourceId(), engine::RecordingAudioDevice::Kind::Volume), 0);
    ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("ToggleMusic")));
    ASSERT_NO_FATAL_FAILURE(CloseSettings());

    Restart();
    Seconds(1);
    EXPECT_FLOAT_EQ(AudioManager::Instance->musicSource->gain, music / 100.0f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->soundsSource->gain, sound / 100.0f);
    EXPECT_FLOAT_EQ(OptionsScript::Instance->musicSlider->value, static_cast<float>(music));
}

// Less motion: the entrance of a Mega Meal shakes nothing and lights no red frame,
// and a burst of crumbs has a quarter of its bits; off again, all of it comes back.
TEST_F(Options, LessMotionStillsTheScreen)
{
    auto* crumbs = ui()->crumbsParticles;
    ASSERT_NE(crumbs, nullptr);
    for (bool reduced : { true, false }) {
        SCOPED_TRACE(reduced ? "less motion" : "all motion");
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        ASSERT_NO_FATAL_FAILURE(TapOnScreen(*scene, Control("ToggleMotion")));
        scene->Tick();
        EXPECT_EQ(File()["reducedMotion"], reduced);
        ASSERT_NO_FATAL_FAILURE(CloseSettings());

        ui()->vignette->SetActive(false);
        enemy()->ShakeScren(); // as the Mega Meal's entrance does
        scene->Tick();
        EXPECT_EQ(ui()->vignette->ActiveSelf(), !reduced);
        EXPECT_EQ(ui()->gameplayAnim->CurrentStateName() == "Shake", !reduced);
        ui()->vignette->SetActive(false);

        Seconds(2); // the bits of before are gone
        crumbs->Play();
        EXPECT_EQ(crumbs->particleCount(), reduced ? std::max(1, crumbs->burstCount / 4) : crumbs->burstCount);

        Restart();
        Seconds(1);
        EXPECT_EQ(OptionsScript::Instance->reducedMotionToggle->isOn(), reduced) << "after a restart";
        crumbs = ui()->crumbsParticles;
    }
}

// A value out of range or of the wrong kind is put back to its default with a warning
// naming the file and the field; the values beside it are kept.
TEST_F(Options, BadValuesInTheFileAreRepairedAndNamed)
{
    struct Case {
        const char* file;
        const char* warning; // in the log, after the file's name
        Notation notation;
        int music, sound;
        bool reduced;
    };
    const Case cases[] = {
        { R"({"notation":"roman","musicVolume":40,"soundVolume":30,"reducedMotion":true})", "notation must be", Notation::Suffixes, 40, 30, true },
        { R"({"notation":"scientific","musicVolume":140,"soundVolume":-1,"reducedMotion":false})", "musicVolume must be a whole number from 0 to 100, not 140", Notation::Scientific, 100, 100, false },
        { R"({"notation":"engineering","musicVolume":12.5,"reducedMotion":"yes"})", "reducedMotion must be true or false", Notation::Engineering, 100, 100, false },
        { R"([1,2,3])", "not a JSON object", Notation::Suffixes, 100, 100, false },
        { "{\"musicVolume\":", "not a JSON object", Notation::Suffixes, 100, 100, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        player()->OnApplicationPause(true);
        scene.reset();
        engine::Debug::ClearCapture();
        std::ofstream(folder / "options.json") << c.file;
        ASSERT_NO_FATAL_FAILURE(Start());
        const auto& options = OptionsScript::Instance->Options();
        EXPECT_EQ(options.notation, c.notation);
        EXPECT_EQ(options.musicVolume, c.music);
        EXPECT_EQ(options.soundVolume, c.sound);
        EXPECT_EQ(options.reducedMotion, c.reduced);
        const std::string named = (folder / "options.json").string() + ": " + c.warning;
        bool warned = false;
        for (const auto& line : engine::Debug::Captured())
            warned = warned || (line.warning && line.text.rfind(named, 0) == 0 && line.text.ends_with("; using the default"));
        EXPECT_TRUE(warned) << named;
        EXPECT_EQ(ui()->notation, c.notation);
    }
}

TEST_F(Options, TheSettingsListTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    const auto* keys = Control("Keys")->GetComponent<engine::Text>();
    ASSERT_NE(keys, nullptr);
    for (const char* key : { "Space", "Esc", "F11", "wheel" })
        EXPECT_NE(keys->text().find(key), std::string::npos) << key;
    EXPECT_TRUE(scene->Shows(keys->text()));
}

} // namespace
