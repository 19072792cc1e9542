/*
 * Turns clip names into 16-bit samples. Make matches a name to a list of notes, written in place
 * or built by Voice, Arpeggio, Music or Crunch, and Render mixes the notes into one buffer.
 * RegisterAll gives the clip bank one maker for each name from ClipNames, and a maker calls Make
 * when it runs. A new clip therefore needs both an entry in ClipNames and a branch in Make.
 */
#include "platform/SoundSynth.h"

#include "engine/AudioClipBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float Rate = static_cast<float>(engine::AudioClipBank::SampleRate);

enum class Wave { Sine,
    Triangle,
    Square,
    Noise };

// Filled by position throughout, so the field order matters to every note list: { 0, 0.07f, 880,
// 1320, W::Sine, 0.5f } sweeps up from 880 to 1320 Hz in 0.07 s and keeps the default attack.
struct Note {
    float start;    // seconds
    float length;   // seconds
    float from, to; // frequency sweep in Hz
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    // Seconds of linear rise to full volume; Render divides by it, so keep it above zero.
    float attack = 0.005f;
};

// A small deterministic noise source, so every run makes the same clips.
struct Noise {
    // Must not be zero: the shifts and xors map zero to itself, and Next would return -1 forever.
    std::uint32_t state = 0x9e3779b9u;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit range to about -1 to 1; a state of 2147483648 gives 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Adds the notes together, so overlapping ones sum. The seconds argument is a minimum length: the
// four bites of eatingLoop end at 0.84 s, and asking for 1 s pads the rest with silence, while
// later notes would lengthen the clip.
std::vector<std::int16_t> Render(const std::vector<Note>& notes, float seconds = 0)
{
    float end = seconds;
    for (const auto& n : notes)
        end = std::max(end, n.start + n.length);
    // One sample more than the truncated length, so even an empty note list gives a buffer of one
    // sample.
    std::vector<float> mix(static_cast<std::size_t>(end * Rate) + 1, 0.0f);
    // Shared by the notes of one clip, so overlapping noise notes draw different values; a fresh
    // one per call keeps the clip repeatable.
    Noise noise;
    for (const auto& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * Rate);
        const auto count = static_cast<std::size_t>(n.length * Rate);
        double phase = 0;
        float low = 0;
        // Start, length and total are each rounded on their own, so the index is also checked
        // against the buffer.
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const float t = static_cast<float>(i) / Rate;
            const float progress = t / n.length;
            const float freq = n.from + (n.to - n.from) * progress;
            // The phase is summed sample by sample because freq * t would overshoot in a sweep:
            // from 880 to 1320 Hz, that product would reach a pitch of 1760 Hz at the end.
            phase += freq / Rate;
            // Only the fraction of a cycle is kept, as the wave shapes below expect p between 0
            // and 1.
            phase -= std::floor(phase);
            const float p = static_cast<float>(phase);
            float v = 0;
            switch (n.wave) {
            case Wave::Sine: v = std::sin(2 * std::numbers::pi_v<float> * p); break;
            // Falls from 1 at p = 0 to -1 at p = 0.5, then rises again.
            case Wave::Triangle: v = 4 * std::abs(p - 0.5f) - 1; break;
            case Wave::Square: v = p < 0.5f ? 0.6f : -0.6f; break;
            // The clamp keeps the blend factor usable: at 1 the noise passes unfiltered, and at
            // 0.01 a very low sweep still lets a little through.
            case Wave::Noise:
                // Noise through a one-pole low-pass whose corner follows the sweep.
                low += (noise.Next() - low) * std::clamp(freq / Rate * 6.0f, 0.01f, 1.0f);
                v = low * 1.5f;
                break;
            }
            // A quick attack and an exponential decay: plucked, never a click.
            const float attack = std::min(1.0f, t / n.attack);
            // The exponential alone would stop at about 0.018 of full level; the cubic factor
            // takes it to zero at the note's end. Halfway through, the result is 0.135 * 0.875,
            // about 0.12.
            const float decay = std::exp(-4.0f * progress) * (1.0f - progress * progress * progress);
            mix[first + i] += v * n.volume * attack * decay;
        }
    }
    std::vector<std::int16_t> out(mix.size());
    // Clamping comes before the cast, since a sum of 1.3 would scale to 33800, beyond the 16-bit
    // limit of 32767. Clamped, it becomes 26000.
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 26000.0f);
    return out;
}

// Twelve steps double the frequency: Semitone(440, 12) is 880, and Semitone(440, -12) is 220.
float Semitone(float base, int steps) { return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

// A new note starts every "each" seconds but lasts two and a half times that, so up to three sound
// together. With 0.06, notes start at 0, 0.06 and 0.12 s, and the first ends at 0.15 s.
std::vector<Note> Arpeggio(float base, std::initializer_list<int> steps, float each, Wave wave, float volume)
{
    std::vector<Note> notes;
    float at = 0;
    for (int s : steps) {
        const float f = Semitone(base, s);
        notes.push_back({ at, each * 2.5f, f, f, wave, volume });
        at += each;
    }
    return notes;
}

// Voice lines: a few syllable blips; the kind sets the melody, the member the pitch.
std::vector<Note> Voice(int kind, int member)
{
    // Rows follow the order of VoiceKinds, because Make passes its index there as kind. The
    // numbers are semitones from the member's base pitch.
    static constexpr int Melodies[7][4] = {
        { 0, 4, 7, 0 },   // ready
        { 0, 7, 12, 12 }, // new pet
        { 4, 0, 7, 0 },   // new outfit
        { 0, 5, 9, 12 },  // after a Wish
        { 7, 4, 0, 12 },  // Mega Meal beaten
        { 0, -2, -5, 0 }, // into a Mega Meal
        { 0, 3, 0, 0 },   // wants more
    };
    // Each member sits 12 percent above the one before: 260 Hz for member 0, about 409 Hz for
    // member 4.
    const float base = 260.0f * std::pow(1.12f, static_cast<float>(member));
    std::vector<Note> notes;
    float at = 0;
    for (int s : Melodies[kind]) {
        const float f = Semitone(base, s);
        // Each syllable is a square tone with a quieter sine an octave above. Lasting 0.12 s at a
        // spacing of 0.11 s, the syllables overlap slightly.
        notes.push_back({ at, 0.12f, f, f * 1.04f, Wave::Square, 0.22f, 0.01f });
        notes.push_back({ at, 0.12f, f * 2, f * 2.08f, Wave::Sine, 0.12f, 0.01f });
        at += 0.11f;
    }
    return notes;
}

std::vector<Note> Music()
{
    // Eight seconds at 120 beats a minute: a walking bass and a light tune in C.
    std::vector<Note> notes;
    // Semitone offsets, one per beat; both tables need an entry for each of the 16 beats.
    constexpr int Bass[16] = { 0, 7, 9, 7, 5, 4, 2, 7, 0, 7, 9, 7, 5, 7, 2, 0 };
    constexpr int Tune[16] = { 12, 16, 19, 16, 17, 16, 14, 11, 12, 16, 19, 21, 19, 17, 14, 12 };
    for (int beat = 0; beat < 16; ++beat) {
        const float t = beat * 0.5f;
        notes.push_back({ t, 0.45f, Semitone(65.4f, Bass[beat]), Semitone(65.4f, Bass[beat]), Wave::Triangle, 0.35f, 0.01f });
        // The tune is written an octave high, so 12 is taken off: the first entry, 12, sounds at
        // 261.6 Hz.
        notes.push_back({ t, 0.4f, Semitone(261.6f, Tune[beat] - 12), Semitone(261.6f, Tune[beat] - 12), Wave::Sine, 0.18f, 0.02f });
        // A short noise tick halfway between this beat and the next.
        notes.push_back({ t + 0.25f, 0.05f, 5000, 4000, Wave::Noise, 0.05f, 0.001f });
    }
    return notes;
}

// Spreads the bites evenly over one second, the length Make asks Render for, so the rhythm stays
// even when the clip repeats: four bites start at 0, 0.25, 0.5 and 0.75 s.
std::vector<Note> Crunch(float pitch, int bites)
{
    std::vector<Note> notes;
    for (int i = 0; i < bites; ++i)
        notes.push_back({ i * (1.0f / static_cast<float>(bites)), 0.09f, pitch, pitch * 0.5f, Wave::Noise, 0.45f, 0.002f });
    return notes;
}

} // namespace

std::vector<std::string> SoundSynth::ClipNames()
{
    // Spellings must match the comparisons in Make letter for letter, or the clip is registered
    // but has no samples.
    std::vector<std::string> names = { "advanceButtonTap", "returnButtonTap", "claimCoins", "boostActivation",
        "milestoneEvolution", "evolution", "megaMealStartWarning", "megaMealTimerRunningOut", "megaMealFailed",
        "megaMealDefeated", "megaMealNameHit", "megaMealBossHit", "excitingPopUpAppearing", "gameOverClip",
        "giftAriwinngFront", "giftArriwingBack", "giftRevealrd", "giftGoingAway", "rouleteClick",
        "revealingTrainedPet", "acceptAscension", "ascendPanelOpen", "goToLocationClip", "jewlsAdding",
        "coinCollection", "rewardDrop", "bottomMenuOpening", "bottomMenuClosing", "megaMealAvailable",
        "popUpPetCollectCoinSound", "eatingLoop", "eatingHelpersLoop", "musicLoop" };
    for (int i = 0; i < 3; ++i)
        names.push_back("bigBite" + std::to_string(i));
    for (int i = 0; i < 4; ++i)
        names.push_back("petSound" + std::to_string(i));
    // Adds 35 names, from readyVO0 to wantMoreVO4.
    for (const char* kind : VoiceKinds)
        for (int member = 0; member < 5; ++member)
            names.push_back(kind + std::to_string(member));
    return names;
}

std::vector<std::int16_t> SoundSynth::Make(const std::string& name)
{
    using W = Wave;
    for (int k = 0; k < 7; ++k) {
        const std::string kind = VoiceKinds[k];
        // The length check allows exactly one digit, and its range keeps the member within the
        // five voices: "readyVO3" gives kind 0 and member 3, while "readyVO12" does not match.
        if (name.size() == kind.size() + 1 && name.starts_with(kind) && name.back() >= '0' && name.back() <= '4')
            return Render(Voice(k, name.back() - '0'));
    }
    if (name.starts_with("bigBite") && name.size() == 8) {
        // A higher number gives a brighter crunch over a deeper thump: the noise starts at 2500,
        // 3100 or 3700 Hz, the sine at 140, 125 or 110 Hz.
        const float v = static_cast<float>(name.back() - '0');
        return Render({ { 0, 0.18f, 2500 + 600 * v, 600, W::Noise, 0.7f, 0.002f },
            { 0, 0.2f, 140 - 15 * v, 60, W::Sine, 0.7f, 0.002f } });
    }
    if (name.starts_with("petSound") && name.size() == 9) {
        const float v = static_cast<float>(name.back() - '0');
        // The four sounds start at 700, 880, 1060 and 1240 Hz; the second note rises for sounds 0
        // and 1 and falls for 2 and 3.
        const float f = 700 + 180 * v;
        return Render({ { 0, 0.12f, f, f * 1.5f, W::Sine, 0.4f }, { 0.1f, 0.14f, f * 1.3f, f * (v > 1 ? 0.9f : 1.8f), W::Sine, 0.35f } });
    }
    if (name == "advanceButtonTap")
        return Render({ { 0, 0.07f, 880, 1320, W::Sine, 0.5f } });
    if (name == "returnButtonTap")
        return Render({ { 0, 0.07f, 1320, 880, W::Sine, 0.5f } });
    if (name == "claimCoins")
        return Render(Arpeggio(988, { 0, 5, 9, 12, 17 }, 0.06f, W::Triangle, 0.4f));
    if (name == "boostActivation")
        return Render({ { 0, 0.4f, 300, 1200, W::Square, 0.25f, 0.02f }, { 0.05f, 0.35f, 600, 2400, W::Sine, 0.2f } });
    if (name == "milestoneEvolution")
        return Render(Arpeggio(523, { 0, 4, 7, 12, 16 }, 0.09f, W::Square, 0.22f));
    if (name == "evolution")
        return Render({ { 0, 0.16f, 660, 990, W::Triangle, 0.5f } });
    if (name == "megaMealStartWarning")
        return Render({ { 0, 0.25f, 220, 200, W::Square, 0.3f }, { 0.3f, 0.35f, 220, 180, W::Square, 0.3f } });
    if (name == "megaMealTimerRunningOut")
        return Render({ { 0, 0.05f, 1800, 1800, W::Square, 0.2f }, { 0.25f, 0.05f, 1800, 1800, W::Square, 0.2f }, { 0.5f, 0.05f, 1800, 1800, W::Square, 0.2f } });
    if (name == "megaMealFailed")
        return Render({ { 0, 0.3f, 392, 370, W::Square, 0.25f }, { 0.3f, 0.3f, 349, 330, W::Square, 0.25f }, { 0.6f, 0.7f, 311, 260, W::Square, 0.25f } });
    if (name == "megaMealDefeated")
        return Render(Arpeggio(392, { 0, 4, 7, 12, 7, 12, 16 }, 0.1f, W::Square, 0.22f));
    if (name == "megaMealNameHit")
        return Render({ { 0, 0.25f, 120, 50, W::Sine, 0.8f, 0.001f } });
    if (name == "megaMealBossHit")
        return Render({ { 0, 0.2f, 3000, 300, W::Noise, 0.5f, 0.001f } });
    if (name == "excitingPopUpAppearing")
        return Render({ { 0, 0.35f, 400, 1600, W::Triangle, 0.35f, 0.02f } });
    if (name == "gameOverClip")
        return Render(Arpeggio(330, { 7, 3, 0, -5 }, 0.22f, W::Triangle, 0.35f));
    if (name == "giftAriwinngFront")
        return Render({ { 0, 0.6f, 400, 3000, W::Noise, 0.35f, 0.2f } });
    if (name == "giftArriwingBack")
        return Render({ { 0, 0.5f, 3000, 500, W::Noise, 0.3f, 0.05f } });
    if (name == "giftRevealrd")
        return Render(Arpeggio(1047, { 0, 4, 7, 11, 14 }, 0.05f, W::Sine, 0.35f));
    if (name == "giftGoingAway")
        return Render({ { 0, 0.5f, 2500, 300, W::Noise, 0.3f, 0.02f }, { 0, 0.4f, 800, 300, W::Sine, 0.2f } });
    if (name == "rouleteClick")
        return Render({ { 0, 0.03f, 2200, 1800, W::Square, 0.3f, 0.001f } });
    if (name == "revealingTrainedPet")
        return Render(Arpeggio(784, { 0, 7, 12, 19, 24 }, 0.07f, W::Sine, 0.35f));
    if (name == "acceptAscension")
        return Render({ { 0, 0.6f, 523, 523, W::Triangle, 0.25f, 0.1f }, { 0, 0.6f, 659, 659, W::Triangle, 0.2f, 0.1f }, { 0, 0.6f, 784, 784, W::Triangle, 0.2f, 0.1f } });
    if (name == "ascendPanelOpen")
        return Render({ { 0, 0.7f, 440, 880, W::Sine, 0.3f, 0.15f }, { 0.1f, 0.6f, 660, 1320, W::Sine, 0.2f, 0.1f } });
    if (name == "goToLocationClip")
        return Render({ { 0, 0.3f, 2093, 2093, W::Sine, 0.3f }, { 0.08f, 0.3f, 2637, 2637, W::Sine, 0.25f }, { 0.16f, 0.35f, 3136, 3136, W::Sine, 0.2f } });
    if (name == "jewlsAdding")
        return Render({ { 0, 0.12f, 2349, 2349, W::Sine, 0.35f }, { 0.03f, 0.12f, 3136, 3136, W::Sine, 0.2f } });
    if (name == "coinCollection")
        return Render({ { 0, 0.08f, 1319, 1319, W::Triangle, 0.4f }, { 0.07f, 0.15f, 1976, 1976, W::Triangle, 0.4f } });
    if (name == "rewardDrop")
        return Render(Arpeggio(1568, { 0, -3, -5, -8 }, 0.05f, W::Triangle, 0.3f));
    if (name == "bottomMenuOpening")
        return Render({ { 0, 0.15f, 500, 900, W::Noise, 0.25f, 0.01f } });
    if (name == "bottomMenuClosing")
        return Render({ { 0, 0.15f, 900, 500, W::Noise, 0.25f, 0.01f } });
    if (name == "megaMealAvailable")
        return Render({ { 0, 0.4f, 1760, 1760, W::Sine, 0.35f }, { 0, 0.4f, 2640, 2640, W::Sine, 0.15f } });
    if (name == "popUpPetCollectCoinSound")
        return Render({ { 0, 0.1f, 1568, 1568, W::Square, 0.2f }, { 0.08f, 0.2f, 2093, 2093, W::Square, 0.2f } });
    if (name == "eatingLoop")
        return Render(Crunch(1800, 4), 1.0f);
    if (name == "eatingHelpersLoop")
        return Render(Crunch(1100, 3), 1.0f);
    // The last note ends at 7.95 s, so the explicit length completes the sixteenth beat and keeps
    // the loop in time.
    if (name == "musicLoop")
        return Render(Music(), 8.0f);
    return {};
}

void SoundSynth::RegisterAll()
{
    // One name stands for the whole set, so a repeated call registers nothing twice.
    if (engine::AudioClipBank::Contains("musicLoop"))
        return;
    // The maker captures its own copy of the name, because the list from ClipNames is gone once
    // this loop ends.
    for (const auto& name : ClipNames())
        engine::AudioClipBank::RegisterMaker(name, [name] { return Make(name); });
}
