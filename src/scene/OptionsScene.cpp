/*
 * Lays out the extra controls of the settings card and ties them to one OptionsScript. A change by
 * the player goes out through a callback to a setter of that script, while pointers to the
 * sliders, the toggle and the notation highlights are stored in it. The callbacks hold the script
 * by reference, so it has to outlive the controls.
 */
#include "scene/OptionsScene.h"

#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "scene/Layout.h"
#include "scene/SceneArt.h"
#include "ui/OptionsScript.h"

#include <array>
#include <cmath>
#include <string>

using engine::Color;
using engine::GameObject;
using namespace Layout;
using namespace SceneArt;

namespace OptionsScene {
namespace {

// A volume from 0 to 100 that a finger presses or drags, right of its switch.
engine::Slider& Volume(GameObject& card, const char* name, float y, void (OptionsScript::*set)(int), OptionsScript& options)
{
    auto& box = Box(card, name, { 650, y }, { 300, 56 });
    auto& slider = box.AddComponent<engine::Slider>();
    slider.minValue = 0;
    slider.maxValue = GameOptions::MaxVolume;
    slider.value = GameOptions::MaxVolume;
    slider.fillColor = Green;
    slider.cornerRadius = 28;
    slider.interactable = true;
    // Rounds to the nearest whole volume: 66.6 gives 67, where a bare cast would give 66. The
    // member pointer `set` is captured by value, so one helper serves both sliders.
    slider.onValueChanged = [&options, set](float value) { (options.*set)(static_cast<int>(std::lround(value))); };
    return slider;
}

} // namespace

void Build(GameObject& card, OptionsScript& options, const Rows& rows)
{
    options.soundSlider = &Volume(card, "SoundVolume", rows.sound, &OptionsScript::SetSoundVolume, options);
    options.musicSlider = &Volume(card, "MusicVolume", rows.music, &OptionsScript::SetMusicVolume, options);

    Label(card, "LabelMotion", { 250, rows.motion }, { 400, 80 }, "Less motion", 48, Ink);
    auto& motion = Box(card, "ToggleMotion", { 600, rows.motion }, { 200, 90 });
    Panel(motion, Grey, 45);
    Label(motion, "Off", { 100, 45 }, { 180, 80 }, "OFF", 44, White);
    // The toggle is on while motion is reduced: its graphic covers the switch.
    auto& on = Fill(motion, "On");
    // Added after the OFF label, so it hides that label while active. It takes no touches, which
    // leaves the tap to the switch beneath.
    on.AddComponent<engine::Image>(Green, 45).raycastTarget = false;
    Label(on, "Label", { 100, 45 }, { 180, 80 }, "ON", 44, White);
    auto& toggle = motion.AddComponent<engine::Toggle>(false);
    toggle.graphic = &on;
    // Has to agree with the toggle's starting value, false.
    on.SetActive(false);
    toggle.onValueChanged = [&options](bool reduced) { options.SetReducedMotion(reduced); };
    options.reducedMotionToggle = &toggle;

    // Each segment shows the same amount in its notation.
    Label(card, "LabelNotation", { 160, rows.notation }, { 260, 80 }, "Numbers", 48, Ink);
    constexpr std::array<const char*, 3> examples = { "123K", "1.23e5", "123e3" };
    constexpr std::array<const char*, 3> names = { "NotationSuffixes", "NotationScientific", "NotationEngineering" };
    // `n` is position, array index and Notation value at once, so both arrays must follow the
    // enum's order. Centres fall at 400, 575 and 750; a width of 165 leaves gaps of 10.
    for (int n = 0; n < 3; ++n) {
        const auto i = static_cast<std::size_t>(n);
        auto& segment = Box(card, names[i], { 400 + 175.0f * static_cast<float>(n), rows.notation }, { 165, 84 });
        Panel(segment, Grey, 30);
        auto& chosen = Fill(segment, "Selected");
        chosen.AddComponent<engine::Image>(Green, 30).raycastTarget = false;
        chosen.SetActive(n == 0);
        options.notationSelected[i] = &chosen;
        Label(segment, "Label", { 82, 42 }, { 155, 70 }, examples[i], 36, White);
        const auto notation = static_cast<Notation>(n);
        // The tap only reports the choice; it does not move the highlight itself.
        segment.AddComponent<engine::Button>([&options, notation] { options.SetNotation(notation); });
    }

    Label(card, "Keys", { 430, rows.keys }, { 800, 100 },
        "Space bites · Esc closes a panel or opens this one\nF11 full screen · the wheel scrolls lists and the map", 30,
        Color { 90, 90, 90, 255 }, false);
}

} // namespace OptionsScene
